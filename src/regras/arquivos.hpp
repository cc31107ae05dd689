// The host's file commands: reading one file, listing the XML files of a
// folder, checking which paths exist, and the files given at start-up.
// Paths are used exactly as received: never made absolute or normalised.
#pragma once

#include <mutex>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "leitura/leitura.hpp"

namespace dorvane::host {

// Reading one file lives beside the core, where the command-line tool reads
// the same way.
using leitura::kMaximoDeBytesXml;
using leitura::kNaoEhArquivoComum;
using leitura::lerArquivo;
using leitura::lerBytes;
using leitura::lerBytesDescritor;
using leitura::lerDescritor;

// Whether a path names a regular file, following links; false when the
// test fails.
bool ehArquivoRegular(const std::string& caminho);

// The XML files directly inside `pasta` (links followed, folders left out),
// as full paths sorted case-insensitively. An unreadable folder gives an
// empty list.

std::vector<std::string> listarXmls(const std::string& pasta);

// UTF-8 paths sorted by their Unicode lower-case forms compared byte by
// byte; paths with equal forms keep their order.
std::vector<std::string> ordenarSemCaixa(std::vector<std::string> caminhos);

// True when the system can read the attributes of the path (links followed),
// whatever it names.
bool existe(const std::string& caminho);

// Those of `caminhos` that exist, in their order, duplicates kept.
std::vector<std::string> jaExistem(const std::vector<std::string>& caminhos);

// Text from the system (a file name) in UTF-8: each byte that does not start
// well-formed UTF-8 becomes U+FFFD.
std::string utf8ComSubstituicao(std::string bytes);

// The files handed to the program at start-up. Filled once before the page
// asks; the page takes the content once, later calls get an empty list.
class ArquivoInicial {
 public:
  explicit ArquivoInicial(std::vector<std::string> caminhos = {})
      : caminhos_(std::move(caminhos)) {}

  std::vector<std::string> tomar();

 private:
  std::mutex mutex_;
  std::vector<std::string> caminhos_;
};

}  // namespace dorvane::host
