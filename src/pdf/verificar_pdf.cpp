#include "src/pdf/verificar_pdf.hpp"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace dorvane::pdf {

bool pdfInteiro(const std::string& caminho) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // A truncated file has no trailer at its end; qpdf would rebuild the
    // cross-reference table and read what survived.
    pdf.setAttemptRecovery(false);
    pdf.processFile(caminho.c_str());
    return !QPDFPageDocumentHelper(pdf).getAllPages().empty() && !pdf.anyWarnings();
  } catch (...) {
    return false;
  }
}

}  // namespace dorvane::pdf
