// What the host needs from the desktop: one application with its main
// window and web view, the command channel, page files, print and PDF, native
// dialogs, links and the single-instance hand-over. The host's rules never
// include a toolkit; each backend (GTK/WebKitGTK here) implements this.
//
// Threads: `executar` runs the event loop on the calling (main) thread.
// Every callback in `Chamadas` runs on that thread. Of the methods, only
// `noLacoPrincipal` may be called from another thread; the rest belong to
// the main thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "src/regras/comandos.hpp"
#include "src/regras/destino_pdf.hpp"
#include "src/regras/geometria.hpp"

namespace dorvane::plataforma {

using host::JanelaId;

// The only window so far, labelled "main".
inline constexpr JanelaId kJanelaPrincipal{1};

// One page file as the web view receives it.
struct ArquivoServido {
  std::string tipo;  // content type
  std::string corpo;
};

struct ConfiguracaoJanela {
  std::string titulo;
  int largura = 0, altura = 0;              // logical pixels
  int larguraMinima = 0, alturaMinima = 0;  // logical pixels
  // The page's background, light and dark ("#RRGGBB"): the window's until
  // the page paints.
  std::string corDeFundo, corDeFundoEscura;
  // Maximized before it first shows, so it appears once at its final size.
  bool maximizada = false;
  // Where the window stood last time, when known; else the desktop places it.
  std::optional<int> x, y;
};

struct Opcoes {
  std::string idAplicacao;
  // The process's arguments, program path first: a later start sends them
  // to the running instance.
  std::vector<std::string> argumentos;
  // One instance per session bus; a later start hands its command line over.
  bool instanciaUnica = true;
  // Controlled by WebDriver.
  bool automacao = false;
  // No main window nor page (the hidden PDF export): no application either
  // (no single instance, no session bus); `Chamadas::semJanela` runs once
  // the event loop is up, which lasts until `encerrar`.
  bool semJanela = false;
  // Scheme under which the page files are served, registered as secure.
  std::string esquema;
  std::string paginaInicial;  // full URL
  // Content-Security-Policy sent with every page file.
  std::string politicaDeConteudo;
  // Folder of the web process extension that gives pages of `esquema` the
  // core; empty for none.
  std::string pastaDaExtensao;
  ConfiguracaoJanela janela;
};

struct Chamadas {
  // One call from the page of `janela`, a command or a platform service
  // ({servico, argumentos} on the same channel), answered once by
  // `conclusao`. Services run from an idle turn of the main loop, never
  // inside the web view's message dispatch, so a modal dialog's nested loop
  // goes on answering the page's other calls.
  std::function<void(host::Via via, std::string_view nome, const nlohmann::json& argumentos,
                     JanelaId janela, const host::Conclusao& conclusao)>
      chamada;
  // A page file by path ("/index.html").
  std::function<ArquivoServido(std::string_view caminho)> arquivo;
  // The main window exists, realized but not on screen.
  std::function<void(JanelaId)> configurar;
  // A page of the window finished loading.
  std::function<void(JanelaId)> paginaCarregada;
  // The application is up in a run without window.
  std::function<void()> semJanela;
  // A later start's arguments (program path first) and working directory.
  std::function<void(std::vector<std::string> argumentos, std::string diretorio)> repasse;
  // The main window is going: its last size (the one it had before it was
  // maximized, if it is), position when known, and whether it is maximized.
  std::function<void(const host::Geometria&)> janelaFechada;
};

enum class TipoDialogoImpressao { Navegador, Sistema };

using FimDoPdf = std::function<void(tl::expected<void, std::string>)>;

class Plataforma {
 public:
  virtual ~Plataforma() = default;

  // Opens the display. False when there is none: no window can be shown.
  // `acessivel` false: nobody will see a window (the hidden PDF export), so
  // the accessibility bus is not joined and GL is not set up. Only the first
  // call counts.
  virtual bool iniciarInterface(bool acessivel) = 0;

  // Runs the application until its last window closes; answers the exit
  // status (0 also for a start that handed its command line over).
  virtual int executar(const Opcoes& opcoes, Chamadas chamadas) = 0;

  // Ends a run without window: `executar` returns.
  virtual void encerrar() = 0;

  // Safe from any thread.
  virtual void noLacoPrincipal(std::function<void()> tarefa) = 0;
  // Runs `tarefa` once after `espera` on the main loop; answers a handle
  // for `cancelar`.
  virtual unsigned apos(std::chrono::milliseconds espera, std::function<void()> tarefa) = 0;
  virtual void cancelar(unsigned temporizador) = 0;

  virtual void definirTitulo(JanelaId janela, std::string_view titulo) = 0;
  // Puts the window on screen (the end of the cloak). Off-screen windows
  // stay where they are.
  virtual void mostrar(JanelaId janela) = 0;
  virtual void focar(JanelaId janela) = 0;

  // The splash of an interactive start: on screen at once (after
  // `iniciarInterface`), animating until closed. `fecharSplash` may come
  // before or without `mostrarSplash`; main thread only.
  virtual void mostrarSplash() = 0;
  virtual void fecharSplash() = 0;
  virtual void fechar(JanelaId janela) = 0;
  // Delivers `evento` with its payload to the window's page. Files dropped
  // on the web view arrive the same way, by the backend itself, as
  // "dorvane-soltar" with {tipo: "drop", caminhos: [full paths]}; the view
  // never opens them.
  virtual void emitir(JanelaId janela, std::string_view evento, const nlohmann::json& dado) = 0;

  // Prints the page the window shows to a PDF at `caminho` (as received) on
  // A4 inside the print stylesheet's margins. Returns at once; `fim` runs
  // once on the main thread with success or the failure text.
  virtual void imprimirPdf(JanelaId janela, const std::string& caminho, FimDoPdf fim) = 0;
  // Prints a form to a PDF at `caminho` like `imprimirPdf`, in the print
  // pool: offscreen views, each in a web process of its own, that print at
  // the same time, one job each; further jobs wait their turn. A view loads
  // `moldura` (a standalone page with the forms' stylesheet and fonts and an
  // empty body, the same for every job) once; each job then puts `corpo`
  // (the form's HTML) in its body and `titulo` in its title. Answers the
  // job's id at once; `fim` runs once on the main thread.
  virtual unsigned imprimirFormularioPdf(const std::string& moldura, std::string titulo,
                                         std::string corpo, const std::string& caminho,
                                         FimDoPdf fim) = 0;
  // Gives a job up: `fim` gets `motivo` at once, and a view that was
  // printing it is replaced with its web process. A job already ended is
  // ignored.
  virtual void desistirDaImpressao(unsigned trabalho, const std::string& motivo) = 0;
  // Asks for the print dialog and returns without waiting for the user;
  // the failure text when it cannot be asked for.
  virtual tl::expected<void, std::string> abrirDialogoImpressao(JanelaId janela,
                                                                TipoDialogoImpressao tipo) = 0;

  // http, https, mailto and tel links go to the system's handler; other
  // schemes are refused (false).
  virtual bool abrirLink(std::string_view url) = 0;
  // A local file or folder in the desktop's program for it (a PDF in the PDF
  // viewer, a folder in the file manager); false when it cannot be opened.
  virtual bool abrirCaminho(const std::string& caminho) = 0;

  // ---- Native dialogs, modal ----
  // Usable before `executar`. The conflict question: the chosen button's
  // id, or nothing when it cannot be shown.
  virtual std::optional<int> perguntarConflito(const host::TextosPergunta& textos) = 0;
  virtual host::RespostaCaixa caixaSimNaoCancelar(std::string_view texto) = 0;
  // A warning with one OK button; returns when dismissed.
  virtual void aviso(std::string_view texto) = 0;
  // The file choosers start in `pasta` when it is not empty. Paths chosen,
  // empty when cancelled.
  virtual std::vector<std::string> abrirArquivos(JanelaId janela, const std::string& pasta) = 0;
  virtual std::optional<std::string> escolherPasta(JanelaId janela, std::string_view titulo,
                                                   const std::string& pasta) = 0;
  virtual std::optional<std::string> salvarArquivo(JanelaId janela, std::string_view nome,
                                                   const std::string& pasta) = 0;
};

// The backend of this system.
std::unique_ptr<Plataforma> criarPlataforma();

}  // namespace dorvane::plataforma
