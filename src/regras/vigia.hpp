// The watchdog of the automated runs and the start-up trace lines, both
// written to standard error.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace dorvane::host {

// Limit of an automated run in seconds: 20, plus 10 per hidden-export job
// (a print run has none, so 20).
int limiteDoVigia(std::size_t trabalhos);

// How long a second of the run's time limits (the watchdog's, the PDF
// print's) lasts: one second, unless the test seam DORVANE_TESTE_SEGUNDO_MS
// names from 1 to 1000 milliseconds, so the end-to-end tests check the
// limits without waiting them out. Read once.
std::chrono::milliseconds segundoDosLimites();

// `limite` in the time of the limits.
inline std::chrono::milliseconds duracaoDoLimite(std::chrono::seconds limite) {
  return limite.count() * segundoDosLimites();
}

// "[watchdog] modo oculto excedeu {N}s — encerrando" and a line feed.
std::string linhaDoVigia(int segundos);

// Writes a whole line to standard error in one call and flushes it.
void escreverNoErroPadrao(std::string_view linha);

// What the watchdog does, replaceable so tests need not wait or exit.
struct AcoesDoVigia {
  std::function<void(std::chrono::seconds)> dormir = [](std::chrono::seconds s) {
    std::this_thread::sleep_for(duracaoDoLimite(s));
  };
  std::function<void(std::string_view)> escrever = escreverNoErroPadrao;
  std::function<void(int)> encerrar = encerrarJa;

  // Ends the process with the status, cleaning nothing up but the temporary
  // files of PDFs still in print.
  [[noreturn]] static void encerrarJa(int status);
};

// Sleeps for the limit on its own thread, then writes its line and ends the
// process with status 1. It is never cancelled: a run that finishes earlier
// ends the process under it, so the thread is detached.
class Vigia {
 public:
  static constexpr int kStatus = 1;

  // Starts the thread; a failure to start it throws std::system_error.
  static void iniciar(int segundos, AcoesDoVigia acoes = {});
};

// ---- Start-up trace ----

inline constexpr std::string_view kTracoInicio = "run() inicio";
inline constexpr std::string_view kTracoSplash = "splash spawn";
inline constexpr std::string_view kTracoSetup = "setup: janela main";
// "revelar (via {origem})"
std::string textoRevelar(std::string_view origem);

// "[t+{ms}ms] {texto}" and a line feed; {ms} right-aligned in five places,
// wider numbers in full.
std::string linhaDeTraco(std::chrono::milliseconds desdeOInicio, std::string_view texto);

// Writes trace lines timed from the first one written. Safe from any thread.
class Traco {
 public:
  using Relogio = std::function<std::chrono::steady_clock::time_point()>;

  explicit Traco(Relogio agora = std::chrono::steady_clock::now,
                 std::function<void(std::string_view)> escrever = escreverNoErroPadrao)
      : agora_(std::move(agora)), escrever_(std::move(escrever)) {}

  void operator()(std::string_view texto);

 private:
  Relogio agora_;
  std::function<void(std::string_view)> escrever_;
  std::mutex trava_;
  std::optional<std::chrono::steady_clock::time_point> inicio_;
};

}  // namespace dorvane::host
