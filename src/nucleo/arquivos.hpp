// The host's file commands: reading one file, listing the XML files of a
// folder, checking which paths exist, and the files given at start-up.
// Paths are used exactly as received: never made absolute or normalised.
#pragma once

#include <mutex>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "model/leitor.hpp"

namespace dorvane::host {

// Most bytes an XML file the reader accepts can have: each of its characters
// takes at most 4 bytes in any encoding it may come in.
inline constexpr std::size_t kMaximoDeBytesXml = 4 * model::kMaximoDeCaracteres;

// The error number for a path that names no regular file (a FIFO, a device,
// a socket): reading one could block or never end.
inline constexpr int kNaoEhArquivoComum = -1;

// The whole file's bytes, or an error number: EFBIG when it holds more than
// `limite` bytes (decided from its size before reading, and never reading
// past limite + 1), EISDIR for a folder, `kNaoEhArquivoComum`, or the
// system's.
tl::expected<std::string, int> ler_bytes(const std::string& caminho,
                                         std::size_t limite = kMaximoDeBytesXml);
tl::expected<std::string, int> ler_bytes_descritor(int fd, std::size_t limite = kMaximoDeBytesXml);

// The whole file as text (`model::textoDeBytes`). A file too large for the
// reader gives its size message without being read; other failures give
// "Falha ao ler {caminho}: {erro} (os error {n})".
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
