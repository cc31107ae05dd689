// One home for how a web view becomes a PDF: GTK's "Print to File" printer,
// the form's paper (A4 with the stylesheet's margins, or the receipt's strip
// as long as the receipt), and no trace outside the file (no entry in the
// desktop's recent files, no query of the system's printers).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "src/plataforma/plataforma.hpp"

namespace dorvane::plataforma::gtk {

// Prints what `visao` shows to a PDF at `caminho`. `fim` runs once on the
// main thread, after the print has ended (nothing when the test seam holds
// prints back).
void imprimirEmPdf(WebKitWebView* visao, const std::string& caminho, FimDoPdf fim);

// Measures what `visao` shows and hands `seguir` the page setup of its
// paper (src/regras/papel), on the main thread; the setup lives for the call.
void comPaginaDoFormulario(WebKitWebView* visao, std::function<void(GtkPageSetup*)> seguir);

// Before the print dialog: the real printers come back into view.
void mostrarImpressorasDoSistema();

}  // namespace dorvane::plataforma::gtk
