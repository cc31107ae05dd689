// The normalized document as JSON, with the field names of the document:
// texts as strings, the item number as a number, absent records as null.
#pragma once

#include <string>
#include <tl/expected.hpp>

#include "model/documento.hpp"

namespace dorvane::model {

// One compact JSON object (invalid UTF-8 in a value is replaced by U+FFFD).
std::string documentoParaJson(const Documento& doc);

// The inverse, for a document that travelled as JSON (the page keeps it as a
// script object). Tolerant: a missing or mistyped field is empty, a null
// record absent; "tipo" "cte" gives a CT-e, anything else an NF-e family
// document. Fails only when the text is not a JSON object.
tl::expected<Documento, std::string> documentoDeJson(const std::string& json);

}  // namespace dorvane::model
