#include "leitura/leitura.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "model/unicode.hpp"

namespace dorvane::leitura {

std::string textoDoErro(int erro) {
  char buffer[256];
  // GNU strerror_r: thread-safe, may return a static text instead of `buffer`.
  const char* texto = ::strerror_r(erro, buffer, sizeof buffer);
  return std::string(texto) + " (os error " + std::to_string(erro) + ")";
}

namespace {

std::string falhaDeLeitura(const std::string& caminho, int erro) {
  return "Falha ao ler " + caminho + ": " + textoDoErro(erro);
}

}  // namespace

tl::expected<std::string, int> lerBytesDescritor(int fd, std::size_t limite) {
  std::string bytes;
  char bloco[1 << 16];
  for (;;) {
    const ssize_t lidos = ::read(fd, bloco, sizeof bloco);
    if (lidos < 0) {
      if (errno == EINTR) continue;
      return tl::unexpected(errno);
    }
    if (lidos == 0) return bytes;
    bytes.append(bloco, static_cast<std::size_t>(lidos));
    if (bytes.size() > limite) return tl::unexpected(EFBIG);
  }
}

tl::expected<std::string, int> lerBytes(const std::string& caminho, std::size_t limite) {
  // Non-blocking, so that opening a FIFO without writer returns at once.
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return tl::unexpected(errno);
  struct stat st {};
  tl::expected<std::string, int> bytes;
  if (::fstat(fd, &st) != 0) {
    bytes = tl::unexpected(errno);
  } else if (S_ISDIR(st.st_mode)) {
    bytes = tl::unexpected(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    bytes = tl::unexpected(kNaoEhArquivoComum);
  } else if (static_cast<std::uintmax_t>(st.st_size) > limite) {
    bytes = tl::unexpected(EFBIG);
  } else {
    // The file may still grow while it is read: the read stops past the limit.
    bytes = lerBytesDescritor(fd, limite);
  }
  ::close(fd);
  return bytes;
}

namespace {

std::string mensagemDeLeitura(const std::string& caminho, int erro) {
  if (erro == EFBIG) return std::string(model::kMsgMuitoGrande);
  if (erro == kNaoEhArquivoComum)
    return "Falha ao ler " + caminho + ": não é um arquivo comum (fila, dispositivo ou soquete)";
  return falhaDeLeitura(caminho, erro);
}

}  // namespace

tl::expected<std::string, std::string> lerDescritor(int fd, const std::string& caminho) {
  auto bytes = lerBytesDescritor(fd);
  if (!bytes) return tl::unexpected(mensagemDeLeitura(caminho, bytes.error()));
  return model::textoDeBytes(*bytes);
}

tl::expected<std::string, std::string> lerArquivo(const std::string& caminho) {
  auto bytes = lerBytes(caminho);
  if (!bytes) return tl::unexpected(mensagemDeLeitura(caminho, bytes.error()));
  return model::textoDeBytes(*bytes);
}

}  // namespace dorvane::leitura
