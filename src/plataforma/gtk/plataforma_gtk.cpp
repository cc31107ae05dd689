// The GTK 3 / WebKitGTK 4.1 backend: one GtkApplication, the main window
// with its web view, the page-file scheme, the command channel, print and
// PDF through WebKitPrintOperation.
#include <gtk/gtk.h>
#include <sys/random.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "src/plataforma/gtk/aparencia.hpp"
#include "src/plataforma/gtk/dialogos_gtk.hpp"
#include "src/plataforma/gtk/impressao_pdf.hpp"
#include "src/plataforma/gtk/objeto.hpp"
#include "src/plataforma/gtk/piscina_gtk.hpp"
#include "src/plataforma/gtk/soltura.hpp"
#include "src/plataforma/gtk/splash_gtk.hpp"
#include "src/plataforma/plataforma.hpp"
#include "src/regras/origem.hpp"
#include "src/regras/placa_de_video.hpp"
#include "src/regras/vigia.hpp"

namespace dorvane::plataforma {

namespace {

using gtk::Erro;
using gtk::Objeto;
using gtk::Texto;

constexpr const char* kCanal = "dorvane";
constexpr const char* kListaDeUris = "text/uri-list";

// 128 random bits in hexadecimal: the pass the command channel asks of every
// message (see the extension). Empty only if the system gives no randomness,
// and then no message is answered.
std::string novaFicha() {
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string ficha;
  for (const unsigned char b : bytes) {
    ficha += kHex[b >> 4];
    ficha += kHex[b & 0xF];
  }
  return ficha;
}

// Runs `tarefa` on a later turn of the main loop.
void numaVoltaOciosa(std::function<void()> tarefa) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      +[](gpointer p) -> gboolean {
        (*static_cast<std::function<void()>*>(p))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(tarefa)),
      +[](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

// Files dragged in from another program (a file manager) carrying a URI
// list. A drag that starts inside the program stays WebKit's.
bool arrastoDeArquivos(GdkDragContext* contexto) {
  if (gtk_drag_get_source_widget(contexto) != nullptr) return false;
  const GdkAtom lista = gdk_atom_intern_static_string(kListaDeUris);
  for (GList* alvo = gdk_drag_context_list_targets(contexto); alvo != nullptr; alvo = alvo->next)
    if (GDK_POINTER_TO_ATOM(alvo->data) == lista) return true;
  return false;
}

// True when the point lies on one of the display's monitors.
bool pontoNumMonitor(int x, int y) {
  GdkDisplay* tela = gdk_display_get_default();
  if (tela == nullptr) return false;
  for (int i = 0; i < gdk_display_get_n_monitors(tela); ++i) {
    GdkRectangle r;
    gdk_monitor_get_geometry(gdk_display_get_monitor(tela, i), &r);
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  }
  return false;
}

// One page call waiting for its answer. The `host::Conclusao` around it
// writes it once, and settles the page's promise even for a call dropped
// unanswered.
class ChamadaPendente {
 public:
  ChamadaPendente(WebKitScriptMessageReply* resposta, JSCContext* contexto)
      : resposta_(webkit_script_message_reply_ref(resposta)),
        contexto_(JSC_CONTEXT(g_object_ref(contexto))) {}
  ChamadaPendente(const ChamadaPendente&) = delete;
  ChamadaPendente& operator=(const ChamadaPendente&) = delete;
  ~ChamadaPendente() {
    webkit_script_message_reply_unref(resposta_);
    g_object_unref(contexto_);
  }

  void responder(const host::Resposta& r) {
    if (!r) {
      webkit_script_message_reply_return_error_message(resposta_, r.error().c_str());
      return;
    }
    // Never NULL: the reply would crash; null and undefined are values.
    const auto json = r->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Objeto<JSCValue> valor(jsc_value_new_from_json(contexto_, json.c_str()));
    if (!valor) valor.reset(jsc_value_new_null(contexto_));
    webkit_script_message_reply_return_value(resposta_, valor.get());
  }

 private:
  WebKitScriptMessageReply* resposta_;
  JSCContext* contexto_;
};

struct LiberaLaco {
  void operator()(GMainLoop* l) const { g_main_loop_unref(l); }
};
using Laco = std::unique_ptr<GMainLoop, LiberaLaco>;

class PlataformaGtk final : public Plataforma {
 public:
  bool iniciarInterface(bool acessivel) override {
    // GTK reads these when it starts; the web processes inherit them. With
    // nothing on screen, GL is not needed either: GDK would load the GL
    // driver (and with it LLVM) at start, and WebKit would set up EGL for
    // its DMA-BUF renderer before launching the first web process, both on
    // the way to the first print. The pool's views never composite. WebKit
    // also asks EGL for the GPU's render node to hand its web processes,
    // loading the GL driver here after all: a node that names no device
    // gives them none, as on a machine without GPU, and they draw in memory.
    if (!acessivel) g_setenv("NO_AT_BRIDGE", "1", FALSE);
    // Without a GPU the window draws in memory too (see criarJanela), and
    // GL would only be Mesa's software rasterizer loaded into every process.
    if (!acessivel || !comGpu_) {
      g_setenv("GDK_GL", "disable", FALSE);
      g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
      g_setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null", FALSE);
    }
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }

  int executar(const Opcoes& opcoes, Chamadas chamadas) override {
    opcoes_ = opcoes;
    chamadas_ = std::move(chamadas);
    if (opcoes_.semJanela) {
      // No window and nothing to hand over: a plain main loop, without the
      // application's session bus.
      Laco laco(g_main_loop_new(nullptr, FALSE));
      laco_ = laco.get();
      if (chamadas_.semJanela) numaVoltaOciosa(chamadas_.semJanela);
      g_main_loop_run(laco_);
      laco_ = nullptr;
      return 0;
    }
    auto flags = G_APPLICATION_HANDLES_COMMAND_LINE;
    if (!opcoes_.instanciaUnica) flags = GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE);
    Objeto<GtkApplication> app(gtk_application_new(opcoes_.idAplicacao.c_str(), flags));
    app_ = app.get();
    g_signal_connect(app_, "command-line", G_CALLBACK(aoLinhaDeComando), this);
    // The arguments are read by the host; GApplication only carries them to
    // a running instance.
    std::vector<char*> argv;
    for (auto& a : opcoes_.argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int status = g_application_run(G_APPLICATION(app_), int(argv.size() - 1), argv.data());
    app_ = nullptr;
    return status;
  }

  void encerrar() override {
    if (laco_ != nullptr) g_main_loop_quit(laco_);
  }

  void noLacoPrincipal(std::function<void()> tarefa) override {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        +[](gpointer p) -> gboolean {
          (*static_cast<std::function<void()>*>(p))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(tarefa)),
        +[](gpointer p) { delete static_cast<std::function<void()>*>(p); });
  }

  unsigned apos(std::chrono::milliseconds espera, std::function<void()> tarefa) override {
    return g_timeout_add_full(
        G_PRIORITY_DEFAULT, guint(espera.count()),
        +[](gpointer p) -> gboolean {
          (*static_cast<std::function<void()>*>(p))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(tarefa)),
        +[](gpointer p) { delete static_cast<std::function<void()>*>(p); });
  }

  void cancelar(unsigned temporizador) override {
    if (temporizador != 0) g_source_remove(temporizador);
  }

  void definirTitulo(JanelaId j, std::string_view titulo) override {
    if (auto* w = janela(j)) gtk_window_set_title(w, std::string(titulo).c_str());
  }

  void mostrarSplash() override { gtk::mostrarSplash(); }
  void fecharSplash() override { gtk::fecharSplash(); }

  void mostrar(JanelaId j) override {
    if (auto* w = janela(j)) gtk_widget_show_all(GTK_WIDGET(w));
  }

  void focar(JanelaId j) override {
    if (auto* w = janela(j)) gtk_window_present(w);
  }

  void fechar(JanelaId j) override {
    if (auto* w = janela(j)) gtk_widget_destroy(GTK_WIDGET(w));
  }

  void emitir(JanelaId j, std::string_view evento, const nlohmann::json& dado) override {
    if (janela(j) == nullptr) return;
    const auto script =
        "window.dispatchEvent(new CustomEvent(" + nlohmann::json(evento).dump() +
        ",{detail:" + dado.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}));";
    webkit_web_view_evaluate_javascript(visao_, script.c_str(), gssize(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  }

  void imprimirPdf(JanelaId j, const std::string& caminho, FimDoPdf fim) override;
  unsigned imprimirFormularioPdf(const std::string& moldura, std::string titulo, std::string corpo,
                                 const std::string& caminho, FimDoPdf fim) override {
    if (!piscina_)
      piscina_ = std::make_unique<gtk::PiscinaGtk>(
          host::tamanhoDaPiscina(std::thread::hardware_concurrency()));
    return piscina_->imprimir(moldura, std::move(titulo), std::move(corpo), caminho,
                              std::move(fim));
  }
  void desistirDaImpressao(unsigned trabalho, const std::string& motivo) override {
    if (piscina_) piscina_->desistir(trabalho, motivo);
  }
  tl::expected<void, std::string> abrirDialogoImpressao(JanelaId j,
                                                        TipoDialogoImpressao tipo) override;

  // True while the view shows a page of the program's own scheme.
  bool mostraPaginaPropria() const {
    const char* uri = visao_ != nullptr ? webkit_web_view_get_uri(visao_) : nullptr;
    return host::mesmaOrigem(uri != nullptr ? uri : "", opcoes_.paginaInicial);
  }

  bool abrirLink(std::string_view url) override {
    const std::string u(url);
    Texto esquema(g_uri_parse_scheme(u.c_str()));
    if (!esquema) return false;
    const std::string_view e = esquema.get();
    if (e != "http" && e != "https" && e != "mailto" && e != "tel") return false;
    GError* erro = nullptr;
    const bool ok = gtk_show_uri_on_window(janela(kJanelaPrincipal), u.c_str(), GDK_CURRENT_TIME,
                                           &erro) != FALSE;
    Erro dono(erro);
    return ok;
  }

  std::optional<int> perguntarConflito(const host::TextosPergunta& t) override {
    return gtk::perguntarConflito(t);
  }
  host::RespostaCaixa caixaSimNaoCancelar(std::string_view texto) override {
    return gtk::caixaSimNaoCancelar(texto);
  }
  void aviso(std::string_view texto) override { gtk::aviso(texto); }
  std::vector<std::string> abrirArquivos(JanelaId j, const std::string& pasta) override {
    return gtk::abrirArquivos(janela(j), pasta);
  }
  std::optional<std::string> escolherPasta(JanelaId j, std::string_view titulo,
                                           const std::string& pasta) override {
    return gtk::escolherPasta(janela(j), titulo, pasta);
  }
  std::optional<std::string> salvarArquivo(JanelaId j, std::string_view nome,
                                           const std::string& pasta) override {
    return gtk::salvarArquivo(janela(j), nome, pasta);
  }
  bool abrirCaminho(const std::string& caminho) override {
    return gtk::abrirCaminho(janela(kJanelaPrincipal), caminho);
  }

 private:
  GtkWindow* janela(JanelaId j) const {
    return j == kJanelaPrincipal && janela_ != nullptr ? GTK_WINDOW(janela_) : nullptr;
  }

  static int aoLinhaDeComando(GApplication*, GApplicationCommandLine* linha, gpointer p) {
    auto* self = static_cast<PlataformaGtk*>(p);
    if (g_application_command_line_get_is_remote(linha)) {
      int n = 0;
      gchar** argv = g_application_command_line_get_arguments(linha, &n);
      std::vector<std::string> argumentos(argv, argv + n);
      g_strfreev(argv);
      const gchar* cwd = g_application_command_line_get_cwd(linha);
      if (self->chamadas_.repasse)
        self->chamadas_.repasse(std::move(argumentos), cwd != nullptr ? cwd : "");
      return 0;
    }
    if (self->janela_ == nullptr) self->criarJanela();
    return 0;
  }

  WebKitWebContext* criarContexto();
  void criarJanela();
  void receberSolturas();
  void seguirGeometria();
  static gboolean aoMudarEstado(GtkWidget*, GdkEventWindowState* e, gpointer p);
  static gboolean aoConfigurar(GtkWidget* w, GdkEventConfigure*, gpointer p);

  static void aoPedidoDeArquivo(WebKitURISchemeRequest* pedido, gpointer p);
  static gboolean aoComando(WebKitUserContentManager*, JSCValue* valor,
                            WebKitScriptMessageReply* resposta, gpointer p);
  static gboolean aoDecidir(WebKitWebView*, WebKitPolicyDecision* decisao,
                            WebKitPolicyDecisionType tipo, gpointer p);

  Opcoes opcoes_;
  Chamadas chamadas_;
  GtkApplication* app_ = nullptr;
  GMainLoop* laco_ = nullptr;                 // the run without window
  std::unique_ptr<gtk::PiscinaGtk> piscina_;  // made by the first page print
  GtkWidget* janela_ = nullptr;
  WebKitWebView* visao_ = nullptr;
  // The window's last size and position while neither maximized nor
  // fullscreen, and whether it is maximized: what the next start restores.
  host::Geometria geometria_;
  // The drop asked for the dragged URI list, which has not arrived yet.
  bool soltando_ = false;
  const std::string ficha_ = novaFicha();
  // Whether the window composites with GL: only on a GPU, never software.
  const bool comGpu_ = host::temPlacaDeVideo();
};

WebKitWebContext* PlataformaGtk::criarContexto() {
  WebKitWebContext* ctx = webkit_web_context_new();
  // Before any view exists: the page's process loads the extension when it
  // starts. The extension learns the page's origin, the only one it serves.
  if (!opcoes_.pastaDaExtensao.empty()) {
    webkit_web_context_set_web_extensions_directory(ctx, opcoes_.pastaDaExtensao.c_str());
    webkit_web_context_set_web_extensions_initialization_user_data(
        ctx, g_variant_new("(ssb)", host::origemDe(opcoes_.paginaInicial).c_str(), ficha_.c_str(),
                           gboolean(opcoes_.automacao)));
  }
  webkit_web_context_register_uri_scheme(ctx, opcoes_.esquema.c_str(), aoPedidoDeArquivo, this,
                                         nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(ctx), opcoes_.esquema.c_str());
  // The page is local and reaches out only to the maker's site: no proxy.
  webkit_website_data_manager_set_network_proxy_settings(
      webkit_web_context_get_website_data_manager(ctx), WEBKIT_NETWORK_PROXY_MODE_NO_PROXY,
      nullptr);
  if (opcoes_.automacao) {
    webkit_web_context_set_automation_allowed(ctx, TRUE);
    g_signal_connect(
        ctx, "automation-started",
        G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* sessao, gpointer p) {
          WebKitApplicationInfo* info = webkit_application_info_new();
          webkit_application_info_set_name(info, "Dorvane");
          webkit_automation_session_set_application_info(sessao, info);
          webkit_application_info_unref(info);
          // The session drives the main view rather than a new one.
          g_signal_connect(sessao, "create-web-view",
                           G_CALLBACK(+[](WebKitAutomationSession*, gpointer q) -> WebKitWebView* {
                             return static_cast<PlataformaGtk*>(q)->visao_;
                           }),
                           p);
        }),
        this);
  }
  return ctx;
}

void PlataformaGtk::criarJanela() {
  const auto& cfg = opcoes_.janela;
  Objeto<WebKitWebContext> ctx(criarContexto());
  Objeto<WebKitUserContentManager> conteudo(webkit_user_content_manager_new());
  g_signal_connect(conteudo.get(),
                   (std::string("script-message-with-reply-received::") + kCanal).c_str(),
                   G_CALLBACK(aoComando), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(conteudo.get(), kCanal,
                                                                         nullptr);
  WebKitSettings* ajustes = webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, nullptr);
  // Without a GPU, GL would be software: the page draws faster and in less
  // memory without it, as the pool's views do.
  if (!comGpu_)
    webkit_settings_set_hardware_acceleration_policy(ajustes,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  visao_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", ctx.get(), "user-content-manager", conteudo.get(),
      "settings", ajustes, "is-controlled-by-automation", gboolean(opcoes_.automacao), nullptr));
  g_object_unref(ajustes);

  g_signal_connect(visao_, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer p) {
                     auto* self = static_cast<PlataformaGtk*>(p);
                     if (e == WEBKIT_LOAD_FINISHED && self->chamadas_.paginaCarregada)
                       self->chamadas_.paginaCarregada(kJanelaPrincipal);
                   }),
                   this);
  // window.close() from the page, or the automation session ending.
  g_signal_connect(visao_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer p) {
                     auto* self = static_cast<PlataformaGtk*>(p);
                     if (self->janela_ != nullptr) gtk_widget_destroy(self->janela_);
                   }),
                   this);
  g_signal_connect(visao_, "decide-policy", G_CALLBACK(aoDecidir), this);
  receberSolturas();
  gtk::conterMenuDeContexto(visao_);

  janela_ = gtk_application_window_new(app_);
  gtk::seguirEsquemaDeCores(janela_);
  gtk::seguirFundo(janela_, visao_, cfg.corDeFundo, cfg.corDeFundoEscura);
  gtk_window_set_default_size(GTK_WINDOW(janela_), cfg.largura, cfg.altura);
  GdkGeometry minimo{};
  minimo.min_width = cfg.larguraMinima;
  minimo.min_height = cfg.alturaMinima;
  gtk_window_set_geometry_hints(GTK_WINDOW(janela_), nullptr, &minimo, GDK_HINT_MIN_SIZE);
  // A position saved on a monitor that is gone would put the window out of
  // sight: the window manager places it then.
  if (cfg.x && cfg.y && pontoNumMonitor(*cfg.x, *cfg.y))
    gtk_window_move(GTK_WINDOW(janela_), *cfg.x, *cfg.y);
  if (cfg.maximizada) gtk_window_maximize(GTK_WINDOW(janela_));
  geometria_ = {cfg.largura, cfg.altura, cfg.x, cfg.y, cfg.maximizada};
  seguirGeometria();
  gtk_window_set_title(GTK_WINDOW(janela_), cfg.titulo.c_str());
  gtk_container_add(GTK_CONTAINER(janela_), GTK_WIDGET(visao_));
  g_signal_connect(janela_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
                     auto* self = static_cast<PlataformaGtk*>(p);
                     self->janela_ = nullptr;
                     self->visao_ = nullptr;
                     if (self->chamadas_.janelaFechada)
                       self->chamadas_.janelaFechada(self->geometria_);
                   }),
                   this);

  // The cloak: realized, so the page starts, but not mapped.
  gtk_widget_show(GTK_WIDGET(visao_));
  gtk_widget_realize(janela_);
  webkit_web_view_load_uri(visao_, opcoes_.paginaInicial.c_str());
  if (chamadas_.configurar) chamadas_.configurar(kJanelaPrincipal);
}

// Without a window manager nothing answers the maximize request, so the
// state changes only when the desktop says so; the size and position only
// count while the window is in its normal state.
void PlataformaGtk::seguirGeometria() {
  g_signal_connect(janela_, "window-state-event", G_CALLBACK(aoMudarEstado), this);
  g_signal_connect(janela_, "configure-event", G_CALLBACK(aoConfigurar), this);
}

gboolean PlataformaGtk::aoMudarEstado(GtkWidget*, GdkEventWindowState* e, gpointer p) {
  auto* self = static_cast<PlataformaGtk*>(p);
  if ((e->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) != 0)
    self->geometria_.maximizada = (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  return FALSE;
}

gboolean PlataformaGtk::aoConfigurar(GtkWidget* w, GdkEventConfigure*, gpointer p) {
  auto* self = static_cast<PlataformaGtk*>(p);
  const auto estado = gdk_window_get_state(gtk_widget_get_window(w));
  constexpr auto kFora =
      GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED;
  if ((estado & kFora) != 0 || !gtk_widget_get_mapped(w)) return FALSE;
  auto& g = self->geometria_;
  gtk_window_get_size(GTK_WINDOW(w), &g.largura, &g.altura);
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(w), &x, &y);
  // Wayland keeps positions to itself and answers 0, 0.
  if (std::string_view(G_OBJECT_TYPE_NAME(gtk_widget_get_display(w))) == "GdkX11Display") {
    g.x = x;
    g.y = y;
  }
  return FALSE;
}

// Files dropped from outside go to the page as "dorvane-soltar" events. Left
// to WebKit, a dropped file would be handed to the page as a navigation to
// it. The handlers run before WebKit's own and end the signal for such drags;
// any other drag (text, or one inside the page) is left to WebKit.
void PlataformaGtk::receberSolturas() {
  g_signal_connect(
      visao_, "drag-motion",
      G_CALLBACK(+[](GtkWidget*, GdkDragContext* contexto, gint, gint, guint tempo,
                     gpointer) -> gboolean {
        if (!arrastoDeArquivos(contexto)) return FALSE;
        const bool copia = (gdk_drag_context_get_actions(contexto) & GDK_ACTION_COPY) != 0;
        gdk_drag_status(contexto,
                        copia ? GDK_ACTION_COPY : gdk_drag_context_get_suggested_action(contexto),
                        tempo);
        return TRUE;
      }),
      nullptr);
  g_signal_connect(visao_, "drag-leave",
                   G_CALLBACK(+[](GtkWidget* w, GdkDragContext* contexto, guint, gpointer) {
                     // WebKit never saw this drag enter.
                     if (arrastoDeArquivos(contexto))
                       g_signal_stop_emission_by_name(w, "drag-leave");
                   }),
                   nullptr);
  g_signal_connect(visao_, "drag-drop",
                   G_CALLBACK(+[](GtkWidget* w, GdkDragContext* contexto, gint, gint, guint tempo,
                                  gpointer p) -> gboolean {
                     if (!arrastoDeArquivos(contexto)) return FALSE;
                     static_cast<PlataformaGtk*>(p)->soltando_ = true;
                     gtk_drag_get_data(w, contexto, gdk_atom_intern_static_string(kListaDeUris),
                                       tempo);
                     return TRUE;
                   }),
                   this);
  g_signal_connect(visao_, "drag-data-received",
                   G_CALLBACK(+[](GtkWidget* w, GdkDragContext* contexto, gint, gint,
                                  GtkSelectionData* dados, guint, guint tempo, gpointer p) {
                     auto* self = static_cast<PlataformaGtk*>(p);
                     if (!self->soltando_) return;
                     self->soltando_ = false;
                     g_signal_stop_emission_by_name(w, "drag-data-received");
                     const guchar* bytes = gtk_selection_data_get_data(dados);
                     const gint tamanho = gtk_selection_data_get_length(dados);
                     const auto caminhos =
                         bytes != nullptr && tamanho > 0
                             ? gtk::caminhosDaListaDeUris(std::string_view(
                                   reinterpret_cast<const char*>(bytes), std::size_t(tamanho)))
                             : std::vector<std::string>{};
                     gtk_drag_finish(contexto, TRUE, FALSE, tempo);
                     self->emitir(kJanelaPrincipal, "dorvane-soltar",
                                  nlohmann::json{{"tipo", "drop"}, {"caminhos", caminhos}});
                   }),
                   this);
}

void PlataformaGtk::aoPedidoDeArquivo(WebKitURISchemeRequest* pedido, gpointer p) {
  auto* self = static_cast<PlataformaGtk*>(p);
  // Only the page's own host is served under the scheme.
  const char* endereco = webkit_uri_scheme_request_get_uri(pedido);
  if (!host::mesmaOrigem(endereco != nullptr ? endereco : "", self->opcoes_.paginaInicial)) {
    GError* erro = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Endereço desconhecido.");
    webkit_uri_scheme_request_finish_error(pedido, erro);
    g_error_free(erro);
    return;
  }
  const char* caminho = webkit_uri_scheme_request_get_path(pedido);
  auto arquivo = self->chamadas_.arquivo(caminho != nullptr && *caminho ? caminho : "/");
  const auto tamanho = gint64(arquivo.corpo.size());
  GBytes* bytes = g_bytes_new(arquivo.corpo.data(), arquivo.corpo.size());
  Objeto<GInputStream> fluxo(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  Objeto<WebKitURISchemeResponse> resposta(webkit_uri_scheme_response_new(fluxo.get(), tamanho));
  webkit_uri_scheme_response_set_status(resposta.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(resposta.get(), arquivo.tipo.c_str());
  // With headers set, the content type must be among them too, or scripts
  // and stylesheets are refused.
  SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(cabecalhos, "Content-Type", arquivo.tipo.c_str());
  soup_message_headers_append(cabecalhos, "Content-Security-Policy",
                              self->opcoes_.politicaDeConteudo.c_str());
  soup_message_headers_append(cabecalhos, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(resposta.get(), cabecalhos);
  webkit_uri_scheme_request_finish_with_response(pedido, resposta.get());
}

gboolean PlataformaGtk::aoComando(WebKitUserContentManager*, JSCValue* valor,
                                  WebKitScriptMessageReply* resposta, gpointer p) {
  auto* self = static_cast<PlataformaGtk*>(p);
  auto pendente = std::make_shared<ChamadaPendente>(resposta, jsc_value_get_context(valor));
  Texto texto(jsc_value_to_json(valor, 0));
  auto mensagem = nlohmann::json::parse(texto ? texto.get() : "null", nullptr, false);
  const auto nomeEm = [&mensagem](const char* chave) -> const std::string* {
    return mensagem.is_object() && mensagem.contains(chave)
               ? mensagem[chave].get_ptr<const std::string*>()
               : nullptr;
  };
  const auto* servico = nomeEm("servico");
  const auto via = servico != nullptr ? host::Via::Servico : host::Via::Comando;
  // Services answer on the main loop, where they run; commands may answer
  // from another thread.
  const host::Conclusao conclusao([self, pendente, via](host::Resposta r) {
    if (via == host::Via::Servico) return pendente->responder(r);
    self->noLacoPrincipal([pendente, r = std::move(r)] { pendente->responder(r); });
  });
  // The calls read and write the user's files: only the program's own
  // page may make them, never a page the view was led to.
  if (!self->mostraPaginaPropria()) {
    conclusao(tl::unexpected(std::string("Chamada recusada: página de fora do programa.")));
    return TRUE;
  }
  // A frame inside the page reaches the same handler: only the top frame's
  // script holds the pass.
  const auto* ficha = nomeEm("ficha");
  if (self->ficha_.empty() || ficha == nullptr || *ficha != self->ficha_) {
    conclusao(
        tl::unexpected(std::string("Chamada recusada: fora da página principal do programa.")));
    return TRUE;
  }
  const auto* nome = servico != nullptr ? servico : nomeEm("comando");
  if (nome == nullptr) {
    conclusao(tl::unexpected(std::string("Chamada sem nome de comando.")));
    return TRUE;
  }
  auto argumentos = mensagem.value("argumentos", nlohmann::json::object());
  if (via == host::Via::Comando) {
    self->chamadas_.chamada(via, *nome, argumentos, kJanelaPrincipal, conclusao);
    return TRUE;
  }
  // Dialogs run a nested main loop: never inside WebKit's dispatch of
  // this message.
  numaVoltaOciosa([self, via, conclusao, nome = *nome, argumentos = std::move(argumentos)] {
    self->chamadas_.chamada(via, nome, argumentos, kJanelaPrincipal, conclusao);
  });
  return TRUE;
}

gboolean PlataformaGtk::aoDecidir(WebKitWebView*, WebKitPolicyDecision* decisao,
                                  WebKitPolicyDecisionType tipo, gpointer p) {
  auto* self = static_cast<PlataformaGtk*>(p);
  if (tipo != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      tipo != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* acao = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
  const bool nosso = host::mesmaOrigem(uri != nullptr ? uri : "", self->opcoes_.paginaInicial);
  // Links leaving the page go to the system's handler, never into the view;
  // the view itself never leaves the program's own page.
  if (tipo == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !nosso) {
    if (webkit_navigation_action_get_navigation_type(acao) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
      self->abrirLink(uri != nullptr ? uri : "");
    webkit_policy_decision_ignore(decisao);
    return TRUE;
  }
  return FALSE;
}

void PlataformaGtk::imprimirPdf(JanelaId j, const std::string& caminho, FimDoPdf fim) {
  if (janela(j) == nullptr || visao_ == nullptr)
    return fim(tl::unexpected(std::string("Janela não encontrada.")));
  gtk::imprimirEmPdf(visao_, caminho, std::move(fim));
}

tl::expected<void, std::string> PlataformaGtk::abrirDialogoImpressao(JanelaId j,
                                                                     TipoDialogoImpressao tipo) {
  if (janela(j) == nullptr || visao_ == nullptr)
    return tl::unexpected(std::string("Janela não encontrada."));
  struct Pedido {
    PlataformaGtk* self;
    TipoDialogoImpressao tipo;
  };
  // WebKitGTK has one print dialog, GTK's, which both kinds open. It runs
  // a nested loop, so it is shown after the command has been answered.
  g_idle_add_once(
      +[](gpointer p) {
        const std::unique_ptr<Pedido> pedido(static_cast<Pedido*>(p));
        auto* self = pedido->self;
        if (self->visao_ == nullptr) return;
        if (gtk::emTeste()) {
          // Both kinds open the same dialog here: the seam tells them apart.
          const bool navegador = pedido->tipo == TipoDialogoImpressao::Navegador;
          host::escreverNoErroPadrao(std::string("[dialogo] impressao: ") +
                                     (navegador ? "browser" : "system") + "\n");
          return;
        }
        // The dialog offers the form's paper: A4, or the receipt's strip.
        gtk::comPaginaDoFormulario(self->visao_, [self](GtkPageSetup* pagina) {
          if (self->visao_ == nullptr) return;
          gtk::mostrarImpressorasDoSistema();
          WebKitPrintOperation* op = webkit_print_operation_new(self->visao_);
          webkit_print_operation_set_page_setup(op, pagina);
          const auto r = webkit_print_operation_run_dialog(op, GTK_WINDOW(self->janela_));
          if (r == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT)
            g_signal_connect(op, "finished", G_CALLBACK(g_object_unref), nullptr);
          else
            g_object_unref(op);
        });
      },
      new Pedido{this, tipo});
  return {};
}

}  // namespace

std::unique_ptr<Plataforma> criarPlataforma() {
  return std::make_unique<PlataformaGtk>();
}

}  // namespace dorvane::plataforma
