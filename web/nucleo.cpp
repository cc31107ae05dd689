// The page's four core calls for the WebAssembly module: C functions of
// UTF-8 bytes that the loader's wrapper (nucleo_api.js) calls. Each leaves
// its answer, a value or the message to throw, for the wrapper to copy.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "fachada/fachada.hpp"
#include "model/unicode.hpp"

namespace {

namespace fachada = dorvane::fachada;

std::string resposta;

// 1 for a value, 0 for a message.
int guardar(const fachada::Resposta& r) {
  resposta = r ? *r : r.error();
  return r ? 1 : 0;
}

std::string_view texto(const char* dados, std::size_t tamanho) {
  return {dados != nullptr ? dados : "", dados != nullptr ? tamanho : 0};
}

}  // namespace

extern "C" {

// A file's bytes go through the core's own encoding detection (UTF-8, UTF-16
// with its mark, ISO-8859-1, windows-1252), as the desktop reads a file;
// a script's text arrives as UTF-8 and is read as it is.
EMSCRIPTEN_KEEPALIVE int dorvane_ler_documento(const char* dados, std::size_t tamanho,
                                               int ehBytes) {
  const auto entrada = texto(dados, tamanho);
  if (ehBytes != 0) return guardar(fachada::lerDocumento(dorvane::model::textoDeBytes(entrada)));
  return guardar(fachada::lerDocumento(entrada));
}

EMSCRIPTEN_KEEPALIVE int dorvane_renderizar_documento(const char* json, std::size_t tamanho) {
  return guardar(fachada::renderizarDocumento(texto(json, tamanho)));
}

EMSCRIPTEN_KEEPALIVE int dorvane_titulo_documento(const char* json, std::size_t tamanho,
                                                  const char* nome, std::size_t tamanhoNome) {
  return guardar(fachada::tituloDocumento(texto(json, tamanho), texto(nome, tamanhoNome)));
}

EMSCRIPTEN_KEEPALIVE int dorvane_qr_data_url(const char* dados, std::size_t tamanho, double lado) {
  resposta = fachada::qrDataUrl(texto(dados, tamanho), lado);
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* dorvane_resposta() {
  return resposta.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t dorvane_tamanho_da_resposta() {
  return resposta.size();
}

}  // extern "C"
