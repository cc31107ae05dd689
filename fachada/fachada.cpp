#include "fachada/fachada.hpp"

#include "model/documento_json.hpp"
#include "model/formatar.hpp"
#include "model/leitor.hpp"
#include "render/formularios.hpp"
#include "render/primitivas.hpp"

namespace dorvane::fachada {

Resposta lerDocumento(std::string_view xml) {
  const auto doc = model::lerDocumento(std::string(xml));
  if (!doc) return tl::unexpected(doc.error());
  return model::documentoParaJson(*doc);
}

Resposta renderizarDocumento(std::string_view documentoJson) {
  const auto doc = model::documentoDeJson(std::string(documentoJson));
  if (!doc) return tl::unexpected(doc.error());
  return render::renderizarDocumento(*doc);
}

Resposta tituloDocumento(std::string_view documentoJson, std::string_view nomeDoArquivo) {
  const auto doc = model::documentoDeJson(std::string(documentoJson));
  if (!doc) return tl::unexpected(doc.error());
  return model::tituloDocumento(*doc, nomeDoArquivo);
}

std::string qrDataUrl(std::string_view texto, double lado) {
  // Checked here so the conversion to int stays defined (NaN fails both).
  const int px = lado > 0 && lado <= render::kLadoMaximoQr ? int(lado) : 0;
  return render::qrDataUrl(texto, px);
}

}  // namespace dorvane::fachada
