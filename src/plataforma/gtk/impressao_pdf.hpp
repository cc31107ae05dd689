// One home for how a web view becomes a PDF: GTK's "Print to File" printer,
// A4 with the stylesheet's margins, and no trace outside the file (no entry
// in the desktop's recent files, no query of the system's printers).
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "src/plataforma/plataforma.hpp"

namespace dorvane::plataforma::gtk {

// Prints what `visao` shows to a PDF at `caminho`. `fim` runs once on the
// main thread, after the print has ended (nothing when the test seam holds
// prints back).
void imprimirEmPdf(WebKitWebView* visao, const std::string& caminho, FimDoPdf fim);

// Before the print dialog: the real printers come back into view.
void mostrarImpressorasDoSistema();

}  // namespace dorvane::plataforma::gtk
