// The host's file commands: reading one file, listing the XML files of a
// folder, checking which paths exist, and the files given at start-up.
// Paths are used exactly as received: never made absolute or normalised.
#pragma once

#include <mutex>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace dorvane::host {

// The whole file's bytes, or the system's error number.
tl::expected<std::string, int> ler_bytes(const std::string& caminho);
tl::expected<std::string, int> ler_bytes_descritor(int fd);

// The whole file as text: the bytes unchanged when they are valid UTF-8 (a
// byte order mark stays), otherwise each byte as the ISO-8859-1 character of
// the same number. On failure "Falha ao ler {caminho}: {erro} (os error {n})".
tl::expected<std::string, std::string> ler_arquivo(const std::string& caminho);

// As `ler_arquivo`, for a descriptor that is already open (standard input of
// a command-line tool, for one). `caminho` names it in the failure message;
// the descriptor is not closed.
tl::expected<std::string, std::string> ler_descritor(int fd, const std::string& caminho);

// The XML files directly inside `pasta` (links followed, folders left out),
// as full paths sorted case-insensitively. An unreadable folder gives an
// empty list.
std::vector<std::string> listar_xmls(const std::string& pasta);

// UTF-8 paths sorted by their Unicode lower-case forms compared byte by
// byte; paths with equal forms keep their order.
std::vector<std::string> ordenar_sem_caixa(std::vector<std::string> caminhos);

// True when the system can read the attributes of the path (links followed),
// whatever it names.
bool existe(const std::string& caminho);

// Those of `caminhos` that exist, in their order, duplicates kept.
std::vector<std::string> ja_existem(const std::vector<std::string>& caminhos);

// Text from the system (a file name) in UTF-8: each byte that does not start
// well-formed UTF-8 becomes U+FFFD.
std::string utf8_com_substituicao(std::string bytes);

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
