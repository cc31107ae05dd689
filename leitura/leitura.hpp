// Reading one fiscal document's file: its bytes, bounded before they are
// read, and its text. Shared by the program and the command-line tool, and
// free of any toolkit.
#pragma once

#include <cstddef>
#include <string>
#include <tl/expected.hpp>

#include "model/leitor.hpp"

namespace dorvane::leitura {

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
tl::expected<std::string, int> lerBytes(const std::string& caminho,
                                        std::size_t limite = kMaximoDeBytesXml);
tl::expected<std::string, int> lerBytesDescritor(int fd, std::size_t limite = kMaximoDeBytesXml);

// The whole file as text (`model::textoDeBytes`). A file too large for the
// reader gives its size message without being read; other failures give
// "Falha ao ler {caminho}: {erro} (os error {n})".
tl::expected<std::string, std::string> lerArquivo(const std::string& caminho);

// As `ler_arquivo`, for a descriptor that is already open (standard input of
// a command-line tool, for one). `caminho` names it in the failure message;
// the descriptor is not closed.
tl::expected<std::string, std::string> lerDescritor(int fd, const std::string& caminho);

// "{the system's text} (os error {n})".
std::string textoDoErro(int erro);

}  // namespace dorvane::leitura
