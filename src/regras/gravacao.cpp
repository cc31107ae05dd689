#include "src/regras/gravacao.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

namespace dorvane::host {

namespace fs = std::filesystem;

namespace {

bool escreverTudo(int fd, std::string_view texto) {
  while (!texto.empty()) {
    const ssize_t n = ::write(fd, texto.data(), texto.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    texto.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

tl::expected<void, int> gravarInteiro(const fs::path& pasta, std::string_view nome,
                                      std::string_view texto) {
  std::error_code erro;
  fs::create_directories(pasta, erro);  // a failure here makes the open fail

  static std::atomic<unsigned> contador{0};
  const fs::path destino = pasta / nome;
  fs::path temporario;
  int fd = -1;
  for (int tentativa = 0; fd < 0 && tentativa < 8; ++tentativa) {
    temporario = pasta / ("." + std::string(nome) + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(contador++));
    // O_EXCL: never write through a stale temporary or a link placed there.
    fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return tl::unexpected(errno);
  }
  if (fd < 0) return tl::unexpected(EEXIST);
  int falha = 0;
  if (!escreverTudo(fd, texto) || ::fsync(fd) != 0) falha = errno;
  if (::close(fd) != 0 && falha == 0) falha = errno;
  if (falha == 0 && ::rename(temporario.c_str(), destino.c_str()) != 0) falha = errno;
  if (falha != 0) {
    ::unlink(temporario.c_str());
    return tl::unexpected(falha);
  }
  // Makes the rename itself survive a crash; best effort.
  const int dir = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

namespace {

// The process id of a name ".{nome}.tmp-{pid}-{n}", or 0 for other names.
long pidDoTemporario(std::string_view nome) {
  if (!nome.starts_with('.')) return 0;
  const auto marca = nome.rfind(".tmp-");
  if (marca == std::string_view::npos || marca == 0) return 0;
  const auto resto = nome.substr(marca + 5);
  const auto traco = resto.find('-');
  if (traco == std::string_view::npos || traco == 0 || traco + 1 == resto.size()) return 0;
  for (std::size_t i = 0; i < resto.size(); ++i)
    if (i != traco && (resto[i] < '0' || resto[i] > '9')) return 0;
  long pid = 0;
  for (char c : resto.substr(0, traco)) pid = pid < 100000000 ? pid * 10 + (c - '0') : pid;
  return pid;
}

}  // namespace

int limparTemporariosVelhos(const fs::path& pasta, std::chrono::seconds idade) {
  std::error_code erro;
  int removidos = 0;
  const auto agora = fs::file_time_type::clock::now();
  for (const auto& entrada : fs::directory_iterator(pasta, erro)) {
    const long pid = pidDoTemporario(entrada.path().filename().string());
    if (pid <= 0 || !entrada.is_regular_file(erro)) continue;
    const auto escrito = entrada.last_write_time(erro);
    if (erro || agora - escrito < idade) continue;
    // Still being written by a live process (of this program or another).
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (fs::remove(entrada.path(), erro)) ++removidos;
  }
  return removidos;
}

tl::expected<std::string, int> criarTemporarioAoLado(const std::string& destino) {
  static std::atomic<unsigned> contador{0};
  const fs::path d(destino);
  for (int tentativa = 0; tentativa < 8; ++tentativa) {
    const std::string caminho =
        (d.parent_path() / ("." + d.filename().string() + "." + std::to_string(::getpid()) + "-" +
                            std::to_string(contador++) + ".tmp"))
            .string();
    // Mode 0666 less the umask, as the finished file will keep.
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return caminho;
    }
    if (errno != EEXIST) return tl::unexpected(errno);
  }
  return tl::unexpected(EEXIST);
}

namespace {

std::mutex travaDosTemporarios;
std::set<std::string> temporariosPendentes;

}  // namespace

void anotarTemporario(const std::string& caminho) {
  const std::lock_guard trava(travaDosTemporarios);
  temporariosPendentes.insert(caminho);
}

void esquecerTemporario(const std::string& caminho) {
  const std::lock_guard trava(travaDosTemporarios);
  temporariosPendentes.erase(caminho);
}

void removerTemporariosPendentes() {
  const std::lock_guard trava(travaDosTemporarios);
  for (const auto& c : temporariosPendentes) ::unlink(c.c_str());
  temporariosPendentes.clear();
}

}  // namespace dorvane::host
