// Fuzz target: any text as the JSON document the page sends back, then its
// form. The page's object is outside input to the core.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/documento_json.hpp"
#include "render/formularios.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace dorvane;
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
  const auto doc = model::documentoDeJson(texto);
  if (doc) (void)render::renderizarDocumento(*doc);
  return 0;
}
