// Fuzz target: any text through the reader, every form, the title and the
// JSON round trip back to a form. Any crash, leak or sanitizer report is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/documento_json.hpp"
#include "model/formatar.hpp"
#include "model/leitor.hpp"
#include "render/formularios.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace dorvane;
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  const auto doc = model::lerDocumento(texto);
  if (!doc) return 0;
  (void)render::renderizarDocumento(*doc);
  (void)render::paginaCompleta(*doc, model::tituloDocumento(*doc, "nota.xml"));
  if (const auto* nfe = std::get_if<model::DocumentoNfe>(&*doc)) {
    // Both NF-e forms, whatever the model says.
    (void)render::renderizarDanfe(*nfe);
    (void)render::renderizarNfce(*nfe);
  }
  const auto devolta = model::documentoDeJson(model::documentoParaJson(*doc));
  if (devolta) (void)render::renderizarDocumento(*devolta);
  return 0;
}
