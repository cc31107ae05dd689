#include "render/formularios.hpp"

#include <string>
#include <type_traits>
#include <variant>

#include "render/html.hpp"

namespace dorvane::render {

std::string renderizarDocumento(const model::Documento& doc) {
  return std::visit(
      [](const auto& d) -> std::string {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, model::DocumentoCte>) {
          return renderizarDacte(d);
        } else {
          // The model sets "nfce" for model 65 and "nfe" for everything else
          // of this family.
          return d.tipo == "nfce" ? renderizarNfce(d) : renderizarDanfe(d);
        }
      },
      doc);
}

std::string paginaCompleta(const model::Documento& doc, std::string_view titulo) {
  return paginaCom(titulo, renderizarDocumento(doc));
}

std::string paginaCom(std::string_view titulo, std::string_view corpo) {
  std::string p =
      "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
  p += escapar(titulo);
  p += "</title>\n<style>\n";
  p += folhaDeEstilo();
  // The page's own margin would push a full-height sheet onto a second page.
  p += "\n@media print { body { margin: 0; } }\n</style>\n</head>\n<body>\n";
  p += corpo;
  p += "\n</body>\n</html>\n";
  return p;
}

}  // namespace dorvane::render
