// The page files embedded in the executable (Brotli-compressed at build
// time), how they are served, and the policy that goes with them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "src/plataforma/plataforma.hpp"

namespace dorvane::host {

struct ArquivoEmbutido {
  std::string_view caminho;  // "/index.html"
  std::span<const unsigned char> comprimido;
  std::size_t tamanho;  // decompressed
};

// The table, made at build time.
std::span<const ArquivoEmbutido> arquivosEmbutidos();

// Scheme and address of the page.
inline constexpr std::string_view kEsquema = "dorvane";
inline constexpr std::string_view kPaginaInicial = "dorvane://app/index.html";

// Content type by the path's extension; "application/octet-stream" for
// unknown ones.
std::string_view tipoDeConteudo(std::string_view caminho);

// The file at `caminho` decompressed, "/index.html" for a path not in the
// table. A file that does not decompress is a program fault.
plataforma::ArquivoServido servirArquivo(std::string_view caminho);

// The Content-Security-Policy of every page file; connections may also go to
// the error-reporting service's origin when there is one.
std::string politicaDeConteudo(std::string_view origemDosRelatorios = {});

}  // namespace dorvane::host
