#pragma once

// Whether a PDF the web view wrote is whole. The print reports success even
// when the disk filled up under it and the file stops short, so a PDF is only
// handed to the user after this check.

#include <string>

namespace dorvane::pdf {

// True when qpdf reads the file without repairing it and finds at least one
// page; false for a truncated or otherwise damaged file.
bool pdfInteiro(const std::string& caminho);

}  // namespace dorvane::pdf
