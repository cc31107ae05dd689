#include "leitura/leitura.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "model/unicode.hpp"

namespace dorvane::leitura {

std::string texto_do_erro(int erro) {
  char buffer[256];
  // GNU strerror_r: thread-safe, may return a static text instead of `buffer`.
  const char* texto = ::strerror_r(erro, buffer, sizeof buffer);
  return std::string(texto) + " (os error " + std::to_string(erro) + ")";
}

namespace {

std::string falha_de_leitura(const std::string& caminho, int erro) {
  return "Falha ao ler " + caminho + ": " + texto_do_erro(erro);
}

}  // namespace

tl::expected<std::string, int> ler_bytes_descritor(int fd, std::size_t limite) {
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

tl::expected<std::string, int> ler_bytes(const std::string& caminho, std::size_t limite) {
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
    bytes = ler_bytes_descritor(fd, limite);
  }
  ::close(fd);
  return bytes;
}

namespace {

std::string mensagem_de_leitura(const std::string& caminho, int erro) {
  if (erro == EFBIG) return std::string(model::kMsgMuitoGrande);
  if (erro == kNaoEhArquivoComum)
    return "Falha ao ler " + caminho + ": não é um arquivo comum (fila, dispositivo ou soquete)";
  return falha_de_leitura(caminho, erro);
}

}  // namespace

tl::expected<std::string, std::string> ler_descritor(int fd, const std::string& caminho) {
  auto bytes = ler_bytes_descritor(fd);
  if (!bytes) return tl::unexpected(mensagem_de_leitura(caminho, bytes.error()));
  return model::textoDeBytes(*bytes);
}

tl::expected<std::string, std::string> ler_arquivo(const std::string& caminho) {
  auto bytes = ler_bytes(caminho);
  if (!bytes) return tl::unexpected(mensagem_de_leitura(caminho, bytes.error()));
  return model::textoDeBytes(*bytes);
}

}  // namespace dorvane::leitura
