// The command line: which XML files were given, the "--pdf" and "--print"
// switches, and from them the kind of run and its start-up state.
//
// Accepted arguments, in any order, the program's own path first:
//  - an XML path: ends in ".xml" (any case) and names a regular file, a link
//    followed; everything else that is not one of the switches is ignored;
//  - "--pdf" [destination ending in ".pdf", any case]: hidden PDF export;
//  - "--print" ["browser"]: print run, kind "browser" or "system";
//  - "--automation": set when WebDriver starts the program; only a flag.
// Switches are exact and case-sensitive; only their first occurrence counts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/regras/destino_pdf.hpp"

namespace dorvane::host {

// Answers whether a path names a regular file, following links. A failed
// test must answer false.
using ConsultaArquivo = std::function<bool(const std::string&)>;

inline constexpr std::string_view kImpressaoSistema = "system";
inline constexpr std::string_view kImpressaoNavegador = "browser";

struct LinhaDeComando {
  // Accepted XML paths, absolute, in command-line order; repeats are kept.
  std::vector<std::string> xmls;
  bool pdf = false;
  // The argument right after "--pdf" when it ends in ".pdf", absolute; it
  // need not exist.
  std::optional<std::string> destinoExplicito;
  // Print kind, present when "--print" was given.
  std::optional<std::string> impressao;
  bool automacao = false;
  // Arguments that name no usable XML file, each as "{argumento}: {motivo}"
  // in command-line order; a run without window reports them.
  std::vector<std::string> recusados;
};

// Why `caminho`, which ends in ".xml", is no file to open: not found, a
// folder, or not a regular file; the empty text when it is one.
std::string motivoDaRecusa(const std::string& caminho);

// Reads the arguments (program path first) of a start in `diretorio`, the
// working directory. Relative paths are joined to it and "." and ".."
// components resolved by name; the file query sees those absolute paths.
// Arguments that are not UTF-8 are skipped: the page could not receive them.
// Skipped arguments are listed in `recusados`, their reason for a path that
// ends in ".xml" given by `motivo`.
LinhaDeComando lerLinhaDeComando(
    const std::vector<std::string>& argumentos, std::string_view diretorio,
    const ConsultaArquivo& ehArquivo,
    const std::function<std::string(const std::string&)>& motivo = motivoDaRecusa);

// The XML paths of a command line handed over by a second start: the same
// XML rule, the first argument skipped. A relative path is taken from the
// sender's working directory `diretorio` (a shell in another folder passes
// "nota.xml"); an absolute one stays as written. Switches have no effect.
std::vector<std::string> xmlsRepassados(const std::vector<std::string>& argumentos,
                                        std::string_view diretorio,
                                        const ConsultaArquivo& ehArquivo);

// `diretorio` joined with a relative path, "." and ".." resolved by name and
// repeated slashes collapsed; an absolute path is only normalized.
std::string caminhoAbsoluto(std::string_view caminho, std::string_view diretorio);

// One job per XML path when "--pdf" was given, in order. The first takes the
// explicit destination if there is one; the others, and the first without
// one, go next to their XML with the extension "pdf".
std::vector<TrabalhoEmMontagem> montarTrabalhos(const LinhaDeComando& linha);

enum class TipoDeExecucao { Interativa, Impressao, ExportacaoPdf };

// What start-up fixes once the jobs have passed the conflict step.
struct Execucao {
  TipoDeExecucao tipo = TipoDeExecucao::Interativa;
  bool modoPdf = false;     // there are jobs
  bool oculto = false;      // modoPdf, or "--print" given
  bool comArquivo = false;  // at least one XML path accepted
  bool automacao = false;
  std::vector<std::string> arquivoInicial;  // empty in a hidden PDF export
  std::vector<TrabalhoPdf> pdfAuto;
  std::optional<std::string> printAuto;
};

// `trabalhos` is the answer of the conflict step (empty without "--pdf").
Execucao decidirExecucao(const LinhaDeComando& linha, std::vector<TrabalhoPdf> trabalhos);

}  // namespace dorvane::host
