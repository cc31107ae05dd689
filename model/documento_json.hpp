// The normalized document as JSON, with the field names of the document:
// texts as strings, the item number as a number, absent records as null.
#pragma once

#include <string>

#include "model/documento.hpp"

namespace dorvane::model {

// One compact JSON object (invalid UTF-8 in a value is replaced by U+FFFD).
std::string documentoParaJson(const Documento& doc);

}  // namespace dorvane::model
