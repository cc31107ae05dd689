#include "arquivo.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/unicode.hpp"

namespace dorvane::doc {

namespace {

std::string falha(const std::string& caminho, int erro) {
  return "Falha ao ler " + caminho + ": " + std::strerror(erro) + " (os error " +
         std::to_string(erro) + ")";
}

}  // namespace

tl::expected<std::string, std::string> lerArquivo(const std::string& caminho) {
  const bool entrada = caminho == "-";
  const int fd = entrada ? STDIN_FILENO : ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return tl::unexpected(falha(caminho, errno));
  std::string bytes;
  char bloco[1 << 16];
  for (;;) {
    const ssize_t lidos = ::read(fd, bloco, sizeof bloco);
    if (lidos < 0) {
      if (errno == EINTR) continue;
      const int erro = errno;
      if (!entrada) ::close(fd);
      return tl::unexpected(falha(caminho, erro));
    }
    if (lidos == 0) break;
    bytes.append(bloco, static_cast<std::size_t>(lidos));
  }
  if (!entrada) ::close(fd);
  return model::textoDeBytes(bytes);
}

}  // namespace dorvane::doc
