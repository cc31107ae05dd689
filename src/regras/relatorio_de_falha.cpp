#include "src/regras/relatorio_de_falha.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>

#include "model/unicode.hpp"
#include "src/regras/versao.hpp"

namespace dorvane::host {

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01, both UTC.
constexpr std::uint64_t kIntervalosAte1970 = 116444736000000000ULL;

// Output of the report's text. Both the ordinary one and the signal
// handler's fixed buffer go through `compor`, so the format lives once.
struct TextoLivre {
  std::string& s;
  void anexar(std::string_view v) { s.append(v); }
};

// No allocation: usable inside a signal handler. Text beyond its size is cut.
class TextoFixo {
 public:
  void anexar(std::string_view v) {
    const std::size_t n = std::min(v.size(), sizeof(dados_) - tamanho_);
    std::memcpy(dados_ + tamanho_, v.data(), n);
    tamanho_ += n;
  }
  std::string_view texto() const { return {dados_, tamanho_}; }

 private:
  char dados_[1024];
  std::size_t tamanho_ = 0;
};

template <class Saida>
void compor(Saida& saida, std::uint64_t quando, std::string_view local, std::string_view mensagem) {
  char numero[24];
  const auto fim = std::to_chars(numero, numero + sizeof(numero), quando).ptr;
  saida.anexar("versao=");
  saida.anexar(kVersao);
  saida.anexar("\nquando=SystemTime { intervals: ");
  saida.anexar(std::string_view(numero, static_cast<std::size_t>(fim - numero)));
  saida.anexar(" }\nlocal=");
  saida.anexar(local);
  saida.anexar("\nmensagem=");
  saida.anexar(mensagem);
  saida.anexar("\n");
}

// Creates the folder and its missing parents; errors are left to the open
// that follows.
void criarPastas(const char* pasta) {
  char p[PATH_MAX];
  const std::size_t n = std::strlen(pasta);
  if (n >= sizeof(p)) return;
  std::memcpy(p, pasta, n + 1);
  for (std::size_t i = 1; i < n; ++i) {
    if (p[i] != '/') continue;
    p[i] = '\0';
    ::mkdir(p, 0700);
    p[i] = '/';
  }
  ::mkdir(p, 0700);
}

// Only async-signal-safe calls, for the signal handler's sake.
void gravarBruto(const char* pasta, const char* temporario, const char* destino,
                 std::string_view dados) {
  criarPastas(pasta);
  const int fd = ::open(temporario, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  bool ok = true;
  while (ok && !dados.empty()) {
    const ssize_t n = ::write(fd, dados.data(), dados.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) dados.remove_prefix(static_cast<std::size_t>(n));
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temporario, destino) != 0) ::unlink(temporario);
}

std::string nomeTemporario(long pid) {
  return std::string(kArquivoRelatorioDeFalha) + "." + std::to_string(pid) + ".tmp";
}

// --- The hook -------------------------------------------------------------

// Set by the first fault that writes a report. After a terminate the runtime
// aborts, and the SIGABRT that follows must not replace the report that
// knows the exception. So of two faults at once, the first one's report
// stays.
std::atomic<bool> g_relatado{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::terminate_handler g_terminar_anterior = nullptr;

struct SinalFatal {
  int sinal;
  const char* mensagem;
};

constexpr SinalFatal kSinais[] = {
    {SIGSEGV, "sinal SIGSEGV (acesso inválido à memória)"},
    {SIGABRT, "sinal SIGABRT (programa abortado)"},
    {SIGFPE, "sinal SIGFPE (erro aritmético)"},
    {SIGBUS, "sinal SIGBUS (erro de barramento)"},
    {SIGILL, "sinal SIGILL (instrução ilegal)"},
};

struct sigaction g_acoes_anteriores[std::size(kSinais)];

// The report's paths, fixed at installation for the signal handler.
struct CaminhosFixos {
  bool prontos = false;
  char pasta[PATH_MAX];
  char temporario[PATH_MAX];
  char destino[PATH_MAX];
};
CaminhosFixos g_caminhos;

// Room for the handler when the fault is a stack overflow. Only the
// installing thread (the main one) gets it; an overflow on another thread
// ends the process without a report.
alignas(16) char g_pilha_de_sinal[64 * 1024];

bool copiar(char (&destino)[PATH_MAX], const std::string& origem) {
  if (origem.size() >= PATH_MAX) return false;
  std::memcpy(destino, origem.c_str(), origem.size() + 1);
  return true;
}

void prepararCaminhos() {
  const PastaDados pasta = pastaDeDados();
  if (!pasta) return;
  g_caminhos.prontos =
      copiar(g_caminhos.pasta, pasta->string()) &&
      copiar(g_caminhos.temporario, (*pasta / nomeTemporario(::getpid())).string()) &&
      copiar(g_caminhos.destino, (*pasta / kArquivoRelatorioDeFalha).string());
}

void aoSinal(int sinal) {
  std::size_t i = 0;
  while (i + 1 < std::size(kSinais) && kSinais[i].sinal != sinal) ++i;
  if (!g_relatado.exchange(true) && g_caminhos.prontos) {
    TextoFixo texto;
    compor(texto, tempoDeArquivoAgora(), kLocalDesconhecido, kSinais[i].mensagem);
    gravarBruto(g_caminhos.pasta, g_caminhos.temporario, g_caminhos.destino, texto.texto());
  }
  // Back to the action in place before the hook (the default one when the
  // signal was ignored, so the fault still ends the process) and raise the
  // signal again: it is delivered as soon as this handler returns.
  struct sigaction anterior = g_acoes_anteriores[i];
  if ((anterior.sa_flags & SA_SIGINFO) == 0 && anterior.sa_handler == SIG_IGN)
    anterior.sa_handler = SIG_DFL;
  ::sigaction(sinal, &anterior, nullptr);
  ::raise(sinal);
}

Falha falhaDaExcecaoAtual() {
  Falha f{tempoDeArquivoAgora(), std::string(kLocalDesconhecido), std::nullopt};
  const std::exception_ptr atual = std::current_exception();
  if (!atual) return f;
  try {
    std::rethrow_exception(atual);
  } catch (const FalhaDoPrograma& e) {
    f.local = localDe(e.onde());
    f.mensagem = e.what();
  } catch (const std::exception& e) {
    f.mensagem = e.what();
  } catch (...) {
  }
  return f;
}

void aoTerminar() {
  if (!g_relatado.exchange(true)) {
    try {
      gravarRelatorio(pastaDeDados(), textoDoRelatorio(falhaDaExcecaoAtual()));
    } catch (...) {
      // Out of memory while reporting: the fault goes on without a report.
    }
  }
  if (g_terminar_anterior != nullptr) g_terminar_anterior();
  std::abort();
}

}  // namespace

std::uint64_t tempoDeArquivoAgora() {
  timespec agora{};
  ::clock_gettime(CLOCK_REALTIME, &agora);
  return kIntervalosAte1970 + static_cast<std::uint64_t>(agora.tv_sec) * 10'000'000U +
         static_cast<std::uint64_t>(agora.tv_nsec) / 100U;
}

std::string localDe(const LocalNoCodigo& onde) {
  return std::string(onde.arquivo) + ":" + std::to_string(onde.linha);
}

std::string textoDoRelatorio(const Falha& falha) {
  std::string s;
  TextoLivre saida{s};
  compor(saida, falha.quando, falha.local, falha.mensagem ? *falha.mensagem : "panic");
  return s;
}

void gravarRelatorio(const PastaDados& pasta, std::string_view texto) {
  if (!pasta) return;
  gravarBruto(pasta->c_str(), (*pasta / nomeTemporario(::getpid())).c_str(),
              (*pasta / kArquivoRelatorioDeFalha).c_str(), texto);
}

std::optional<std::string> tomarRelatorio(const PastaDados& pasta) {
  if (!pasta) return std::nullopt;
  const auto caminho = *pasta / kArquivoRelatorioDeFalha;
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string texto;
  char bloco[4096];
  ssize_t n;
  while ((n = ::read(fd, bloco, sizeof(bloco))) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    texto.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (n < 0 || !model::utf8Valido(texto)) return std::nullopt;
  ::unlink(caminho.c_str());
  return texto;
}

nlohmann::json crashAnterior(const PastaDados& pasta) {
  auto texto = tomarRelatorio(pasta);
  return texto ? nlohmann::json(std::move(*texto)) : nlohmann::json(nullptr);
}

void falhar(const std::string& mensagem, LocalNoCodigo onde) noexcept {
  // Terminating from inside the handler keeps the exception current, so
  // both the hook and the runtime's handler see it.
  try {
    throw FalhaDoPrograma(mensagem, onde);
  } catch (...) {
    std::terminate();
  }
}

void registrarFalha(std::optional<std::string_view> mensagem, LocalNoCodigo onde) {
  Falha f{tempoDeArquivoAgora(), localDe(onde), std::nullopt};
  if (mensagem) f.mensagem = std::string(*mensagem);
  gravarRelatorio(pastaDeDados(), textoDoRelatorio(f));
}

void instalarGanchoDeFalha() {
  static std::atomic<bool> instalado{false};
  if (instalado.exchange(true)) return;

  prepararCaminhos();
  g_terminar_anterior = std::set_terminate(aoTerminar);

  stack_t pilha{};
  pilha.ss_sp = g_pilha_de_sinal;
  pilha.ss_size = sizeof(g_pilha_de_sinal);
  ::sigaltstack(&pilha, nullptr);

  for (std::size_t i = 0; i < std::size(kSinais); ++i) {
    struct sigaction acao {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_ONSTACK;
    ::sigaction(kSinais[i].sinal, &acao, &g_acoes_anteriores[i]);
  }
}

}  // namespace dorvane::host
