// Where the PDFs of a hidden export go: the destination made from the XML
// path, the free numbered name ("nota (1).pdf") and the decision taken when
// PDFs of the export already exist. The dialogs themselves belong to the
// platform layer; this file has their texts and what their answers mean.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane::host {

// One job of the hidden PDF export, as `pdf_auto` hands it to the page.
struct TrabalhoPdf {
  std::string origem;   // XML path
  std::string destino;  // PDF path
  bool operator==(const TrabalhoPdf&) const = default;
};

// A job while start-up builds it. `derivado` is true when `destino` was made
// from `origem`; an explicit destination (first job only) is overwritten
// without asking, so only derived ones can conflict.
struct TrabalhoEmMontagem {
  TrabalhoPdf trabalho;
  bool derivado = true;
};

// Answers whether something exists at a path. A failed test must answer
// false.
using ConsultaExiste = std::function<bool(const std::string&)>;

// True when the name exists on disk: anything at all, a dangling link
// included, so that "keep both" never writes through one. Errors count as
// absent.
bool existeNoDisco(const std::string& caminho);

// Creates an empty file at `caminho` only if nothing is there (O_EXCL): true
// when this call created it.
bool reservarNoDisco(const std::string& caminho);

// A path at which nothing exists: the path itself when free, otherwise the
// first free "{pasta}/{stem} ({n}).{ext}" for n = 1..999; the given path
// when all 999 are taken. The folder is "." when the path has none; a stem
// that is empty or not UTF-8 becomes "arquivo", such an extension "pdf".
std::string caminhoLivre(std::string_view caminho, const ConsultaExiste& existe);

// ---- The question about existing PDFs ----

enum class DesfechoConflito { Substituir, ManterOsDois, NaoFazerNada };

// What the question is about: how many jobs conflict and, for a single one,
// the last component of its destination.
struct PerguntaConflito {
  std::size_t quantidade = 0;
  std::string nome;  // only when quantidade == 1
};

using Perguntar = std::function<DesfechoConflito(const PerguntaConflito&)>;

// Decides the jobs of a hidden export against the PDFs already on disk.
// Asks only when some derived destination exists, and then exactly once.
// Answers the jobs to run, in the same order, or nothing when the user
// chose to do nothing (the process then ends with status 0).
// With "keep both", each conflicting job moves to `caminhoLivre`; a name is
// also treated as taken when another job of the run writes there, so two
// jobs never share a PDF.
// `reservar`, when given, claims each new name as it is chosen (true when it
// was free and is now taken), so that runs at the same time never choose the
// same name.
std::optional<std::vector<TrabalhoPdf>> resolverConflitos(
    const std::vector<TrabalhoEmMontagem>& trabalhos, const ConsultaExiste& existe,
    const Perguntar& perguntar, const ConsultaExiste& reservar = {});

// Texts of the question, shown by the platform as a warning dialog titled
// "Dorvane" with two command links (caption and note) and a Cancel button.
inline constexpr std::string_view kTituloDialogo = "Dorvane";
inline constexpr int kBotaoSubstituir = 101;  // also the default button
inline constexpr int kBotaoManterOsDois = 102;

struct BotaoDeComando {
  int id = 0;
  std::string legenda;
  std::string nota;
};

struct TextosPergunta {
  std::string instrucao;
  std::string conteudo;
  BotaoDeComando substituir;
  BotaoDeComando manterOsDois;
};

TextosPergunta textosDaPergunta(const PerguntaConflito& pergunta);

// Text of the Yes/No/Cancel message box shown when the single-file dialog
// cannot be shown.
std::string textoDaCaixaAlternativa(std::string_view nome);

enum class RespostaCaixa { Sim, Nao, Cancelar };

// The platform's two native dialogs.
struct DialogosDeConflito {
  // Shows the question; answers the id of the chosen button (anything other
  // than the two command links means cancelled), or nothing when the dialog
  // cannot be shown.
  std::function<std::optional<int>(const TextosPergunta&)> pergunta;
  // Shows the fallback message box.
  std::function<RespostaCaixa(std::string_view texto)> caixa;
};

// Asks through the dialogs and maps the answer. Cancel means do nothing; a
// dialog that cannot be shown falls back to the message box for one file
// and means do nothing for several.
DesfechoConflito perguntarConflito(const PerguntaConflito& pergunta,
                                   const DialogosDeConflito& dialogos);

}  // namespace dorvane::host
