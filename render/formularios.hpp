// The printed forms as HTML fragments, and the stylesheet they are drawn with.
#pragma once

#include <string>
#include <string_view>

#include "model/documento.hpp"

namespace dorvane::render {

// DANFE of an NF-e (A4).
std::string renderizarDanfe(const model::DocumentoNfe& doc);
// DANFE NFC-e receipt (80 mm).
std::string renderizarNfce(const model::DocumentoNfe& doc);
// DACTE of a CT-e or CT-e OS (A4).
std::string renderizarDacte(const model::DocumentoCte& doc);

// The form for the document's kind: "nfce" gives the receipt, "nfe" the
// DANFE, "cte" the DACTE.
std::string renderizarDocumento(const model::Documento& doc);

// The forms' stylesheet (screen and print), as loaded by the page.
std::string_view folhaDeEstilo();

// A standalone UTF-8 page (lang="pt-BR") holding the form and its stylesheet.
std::string paginaCompleta(const model::Documento& doc, std::string_view titulo);
// The same page around `corpo` (a form's HTML, or nothing).
std::string paginaCom(std::string_view titulo, std::string_view corpo);

}  // namespace dorvane::render
