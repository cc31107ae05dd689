// The crash report: when the host meets a fault it cannot go on from, it
// leaves "ultimo-crash.txt" in the program data folder; the next run hands
// it to the page once (`crash_anterior`) and deletes it.
//
// What a fault is on Linux: std::terminate (an uncaught exception, an
// exception leaving a noexcept function, `falhar`) and the fatal
// signals SIGSEGV, SIGABRT (so assert and abort too), SIGFPE, SIGBUS and
// SIGILL. The hook writes the report and then lets the fault run its course
// through whatever handled it before (the runtime's terminate handler, which
// prints the exception to standard error, or the signal's default action).
// `falhar` is how the code itself raises a fault.
//
// The report lives in the program data folder (`pastaDeDados`: APPDATA,
// else the XDG config folder), looked up each time it is needed,
// except by the signal handler (see `instalarGanchoDeFalha`). The time
// stays the Windows file time, so reports read the same on every system.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "src/regras/sessao.hpp"

namespace dorvane::host {

inline constexpr std::string_view kArquivoRelatorioDeFalha = "ultimo-crash.txt";

// `local` of a fault whose source location is not known: an exception that
// does not come from `falhar`, or a signal.
inline constexpr std::string_view kLocalDesconhecido = "desconhecido:0";

struct Falha {
  std::uint64_t quando;                 // Windows file time, see `tempoDeArquivoAgora`
  std::string local;                    // "{arquivo}:{linha}"
  std::optional<std::string> mensagem;  // absent: "panic"
};

// The current system time as the report writes it: 100-nanosecond intervals
// since 1 January 1601 UTC.
std::uint64_t tempoDeArquivoAgora();

// A place in the source: the file as the compiler saw it, and the line.
// `aqui()` as a default argument gives the caller's place (GCC and clang
// fill the builtins at the call site).
struct LocalNoCodigo {
  const char* arquivo = "";
  unsigned linha = 0;

  static constexpr LocalNoCodigo aqui(const char* arquivo = __builtin_FILE(),
                                      unsigned linha = __builtin_LINE()) noexcept {
    return {arquivo, linha};
  }
};

// "{arquivo}:{linha}" of a place in the source.
std::string localDe(const LocalNoCodigo& onde);

// The report's text: four "key=value" lines, each ended by a line feed; a
// message holding line feeds is written unchanged.
std::string textoDoRelatorio(const Falha& falha);

// Writes the report into the folder (created when missing), replacing the
// file whole: written to a temporary file that is then renamed, so a reader
// never sees half a report. Failures are dropped; without a folder nothing
// is written.
void gravarRelatorio(const PastaDados& pasta, std::string_view texto);

// The report's text, taken once: the file is deleted after a read (a failed
// delete is ignored). Nothing when there is no folder or file, or the file
// cannot be read or is not valid UTF-8; such a file stays where it is.
std::optional<std::string> tomarRelatorio(const PastaDados& pasta);

// The command `crash_anterior`: the text of `tomarRelatorio`, or null.
nlohmann::json crashAnterior(const PastaDados& pasta);

// A fault raised by the program itself (a broken invariant, an operation
// that must not fail and did). It carries where it was raised, which the
// report records.
class FalhaDoPrograma : public std::runtime_error {
 public:
  FalhaDoPrograma(const std::string& mensagem, LocalNoCodigo onde)
      : std::runtime_error(mensagem), onde_(onde) {}

  const LocalNoCodigo& onde() const noexcept { return onde_; }

 private:
  LocalNoCodigo onde_;
};

// Ends the program with a fault: std::terminate with a FalhaDoPrograma as
// the current exception. It cannot be caught on the way.
[[noreturn]] void falhar(const std::string& mensagem,
                         LocalNoCodigo onde = LocalNoCodigo::aqui()) noexcept;

// Writes a report now, for a fault that the caller ends itself (the
// application cannot be built: the process exits with status 101).
void registrarFalha(std::optional<std::string_view> mensagem,
                    LocalNoCodigo onde = LocalNoCodigo::aqui());

// Installs the hook in front of the handlers already in place: the terminate
// handler and the actions of the fatal signals. Call once at start-up, on
// the main thread, before other threads exist; later calls do nothing. The
// data folder for signals is fixed here, since a signal handler may not
// allocate or read the environment; terminate looks it up when it runs.
void instalarGanchoDeFalha();

}  // namespace dorvane::host
