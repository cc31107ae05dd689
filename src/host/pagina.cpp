#include "src/host/pagina.hpp"

#include <brotli/decode.h>

#include <array>
#include <utility>

#include "src/regras/relatorio_de_falha.hpp"

namespace dorvane::host {

namespace {

// The maker's site, which serves the update manifest (a setting). Besides
// it the page can reach only the error-reporting service, when one is set.
constexpr std::string_view kSiteDoFabricante = "https://tavorin.com.br";

bool terminaCom(std::string_view texto, std::string_view fim) {
  return texto.size() >= fim.size() && texto.substr(texto.size() - fim.size()) == fim;
}

}  // namespace

std::string_view tipoDeConteudo(std::string_view caminho) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTipos{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".wasm", "application/wasm"},
  }};
  for (const auto& [extensao, tipo] : kTipos)
    if (terminaCom(caminho, extensao)) return tipo;
  return "application/octet-stream";
}

plataforma::ArquivoServido servirArquivo(std::string_view caminho) {
  const ArquivoEmbutido* achado = nullptr;
  const ArquivoEmbutido* indice = nullptr;
  for (const auto& a : arquivosEmbutidos()) {
    if (a.caminho == caminho) achado = &a;
    if (a.caminho == "/index.html") indice = &a;
  }
  if (achado == nullptr) achado = indice;
  if (achado == nullptr) falhar("index.html não está embutido");
  std::string corpo(achado->tamanho, '\0');
  std::size_t tamanho = corpo.size();
  if (BrotliDecoderDecompress(achado->comprimido.size(), achado->comprimido.data(), &tamanho,
                              reinterpret_cast<std::uint8_t*>(corpo.data())) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      tamanho != corpo.size())
    falhar("arquivo embutido corrompido: " + std::string(achado->caminho));
  return {std::string(tipoDeConteudo(achado->caminho)), std::move(corpo)};
}

std::string politicaDeConteudo(std::string_view origemDosRelatorios) {
  std::string conexoes = std::string(kEsquema) + ": " + std::string(kSiteDoFabricante);
  if (!origemDosRelatorios.empty()) conexoes += " " + std::string(origemDosRelatorios);
  return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
         "img-src 'self' data:; font-src 'self'; connect-src 'self' " +
         conexoes + "; object-src 'none'; base-uri 'self'";
}

}  // namespace dorvane::host
