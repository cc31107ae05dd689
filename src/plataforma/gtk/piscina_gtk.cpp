#include "src/plataforma/gtk/piscina_gtk.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "src/plataforma/gtk/dialogos_gtk.hpp"
#include "src/plataforma/gtk/impressao_pdf.hpp"
#include "src/plataforma/gtk/objeto.hpp"
#include "src/regras/vigia.hpp"

namespace dorvane::plataforma::gtk {

namespace {

// The size of the main window: the forms lay out as they do there.
constexpr int kLargura = 1100;
constexpr int kAltura = 820;

constexpr std::string_view kProcessoTerminou = "O processo que imprime o PDF terminou.";
constexpr std::string_view kPaginaNaoCarregou = "A página do PDF não carregou: ";

// Test seam "impressao=encerrar:{name}": the view printing to the PDF named
// {name} loses its web process before it prints, as in a crash.
bool encerrarParaTeste(const std::string& temporario) {
  const auto seam = respostaDeTeste("impressao");
  constexpr std::string_view kPrefixo = "encerrar:";
  if (!seam || !seam->starts_with(kPrefixo)) return false;
  // The print goes to ".{name}.{pid}-{n}.tmp" beside the PDF.
  const auto nome = std::filesystem::path(temporario).filename().string();
  return nome.starts_with("." + seam->substr(kPrefixo.size()) + ".");
}

}  // namespace

struct PiscinaGtk::Lugar {
  PiscinaGtk* piscina;
  std::size_t indice;
  GtkWidget* janela = nullptr;
  WebKitWebView* visao = nullptr;
  unsigned trabalho = 0;    // 0: free
  bool pronta = false;      // the frame page is loaded
  bool imprimindo = false;  // the job's form is going in, or printing
};

PiscinaGtk::PiscinaGtk(std::size_t lugares) : piscina_(lugares) {
  for (std::size_t i = 0; i < piscina_.lugares(); ++i)
    lugares_.push_back(std::make_unique<Lugar>(Lugar{this, i}));
}

PiscinaGtk::~PiscinaGtk() {
  if (ociosa_ != 0) g_source_remove(ociosa_);
  for (auto& l : lugares_)
    if (l->janela != nullptr) gtk_widget_destroy(l->janela);
  if (contexto_ != nullptr) g_object_unref(contexto_);
}

unsigned PiscinaGtk::imprimir(const std::string& moldura, std::string titulo, std::string corpo,
                              std::string caminho, FimDoPdf fim) {
  moldura_ = moldura;
  if (ociosa_ != 0) g_source_remove(std::exchange(ociosa_, 0));
  const unsigned id = piscina_.entrar();
  trabalhos_.emplace(
      id, Trabalho{std::move(titulo), std::move(corpo), std::move(caminho), std::move(fim)});
  distribuir();
  return id;
}

void PiscinaGtk::desistir(unsigned trabalho, const std::string& motivo) {
  if (piscina_.retirar(trabalho)) {
    auto t = trabalhos_.extract(trabalho);
    if (!t.empty()) t.mapped().fim(tl::unexpected(motivo));
    vigiarOciosidade();
    return;
  }
  if (const auto lugar = piscina_.lugarDe(trabalho))
    concluir(*lugares_[*lugar], tl::unexpected(motivo), false);
}

void PiscinaGtk::distribuir() {
  for (const auto& inicio : piscina_.distribuir())
    comecar(inicio.trabalho, inicio.lugar, inicio.visaoNova);
}

void PiscinaGtk::comecar(unsigned trabalho, std::size_t indice, bool visaoNova) {
  auto& lugar = *lugares_[indice];
  lugar.trabalho = trabalho;
  lugar.imprimindo = false;
  if (visaoNova || lugar.visao == nullptr) {
    lugar.pronta = false;
    criarVisao(lugar);
    return;
  }
  preparar(lugar);
}

// The job's form goes into the body, as the page puts a document on its
// stage. A face of the forms' fonts loads when text first asks for it, a
// turn after the layout did, and an image decodes on its own time: printed
// before, that text or image would be left out. So every face is loaded and
// every image decoded, and any font still loading waited for, before the
// print.
constexpr const char* kPreparar =
    "document.title = titulo; document.body.innerHTML = corpo;"
    "const cargas = [];"
    "document.fonts.forEach((f) => cargas.push(f.load().catch(() => {})));"
    "for (const i of document.images) cargas.push(i.decode().catch(() => {}));"
    "await Promise.all(cargas); await document.fonts.ready;";

void PiscinaGtk::carregou(Lugar& lugar) {
  if (lugar.pronta) return;
  lugar.pronta = true;
  if (lugar.trabalho != 0) preparar(lugar);
}

void PiscinaGtk::preparar(Lugar& lugar) {
  if (lugar.imprimindo) return;
  lugar.imprimindo = true;
  struct Espera {
    Lugar* lugar;
    unsigned trabalho;
  };
  auto& t = trabalhos_.at(lugar.trabalho);
  GVariantDict argumentos;
  g_variant_dict_init(&argumentos, nullptr);
  g_variant_dict_insert(&argumentos, "titulo", "s", t.titulo.c_str());
  g_variant_dict_insert(&argumentos, "corpo", "s", t.corpo.c_str());
  // The view has its own copy now.
  t.corpo = {};
  // WebKit neither sinks nor frees the arguments: left floating, each job's
  // form stayed in the program's memory.
  GVariant* valores = g_variant_ref_sink(g_variant_dict_end(&argumentos));
  webkit_web_view_call_async_javascript_function(
      lugar.visao, kPreparar, -1, valores, nullptr, nullptr, nullptr,
      +[](GObject* visao, GAsyncResult* resultado, gpointer p) {
        const std::unique_ptr<Espera> espera(static_cast<Espera*>(p));
        GError* e = nullptr;
        JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(visao),
                                                                            resultado, &e);
        if (v != nullptr) g_object_unref(v);
        Erro erro(e);
        // A job given up meanwhile was already answered.
        auto& l = *espera->lugar;
        if (l.trabalho != espera->trabalho || l.visao == nullptr) return;
        if (erro)
          return l.piscina->concluir(
              l, tl::unexpected(std::string(kPaginaNaoCarregou) + descreverErro(erro.get())),
              false);
        l.piscina->imprimirPreparada(l);
      },
      new Espera{&lugar, lugar.trabalho});
  g_variant_unref(valores);
}

void PiscinaGtk::imprimirPreparada(Lugar& lugar) {
  const unsigned id = lugar.trabalho;
  const auto& caminho = trabalhos_.at(id).caminho;
  if (encerrarParaTeste(caminho)) {
    webkit_web_view_terminate_web_process(lugar.visao);
    return;
  }
  imprimirEmPdf(lugar.visao, caminho, [this, &lugar, id](tl::expected<void, std::string> r) {
    // A job given up meanwhile was already answered.
    if (lugar.trabalho == id) concluir(lugar, std::move(r), true);
  });
}

void PiscinaGtk::concluir(Lugar& lugar, tl::expected<void, std::string> r, bool visaoSaudavel) {
  const unsigned id = std::exchange(lugar.trabalho, 0);
  lugar.imprimindo = false;
  piscina_.terminar(id, visaoSaudavel);
  if (!visaoSaudavel) descartarVisao(lugar);
  auto t = trabalhos_.extract(id);
  if (!t.empty()) t.mapped().fim(std::move(r));
  distribuir();
  vigiarOciosidade();
}

void PiscinaGtk::vigiarOciosidade() {
  if (piscina_.pendentes() != 0 || ociosa_ != 0) return;
  ociosa_ = g_timeout_add(
      guint(host::duracaoDoLimite(host::kPiscinaOciosa).count()),
      +[](gpointer p) -> gboolean {
        auto* self = static_cast<PiscinaGtk*>(p);
        self->ociosa_ = 0;
        for (const auto lugar : self->piscina_.liberarOciosas())
          self->descartarVisao(*self->lugares_[lugar]);
        return G_SOURCE_REMOVE;
      },
      this);
}

// The view goes with its web process; the place's next job gets a new one.
// It may be in one of its own signals: it is unhooked now and destroyed on
// a later turn of the main loop.
void PiscinaGtk::descartarVisao(Lugar& lugar) {
  if (lugar.janela == nullptr) return;
  g_signal_handlers_disconnect_by_data(lugar.visao, &lugar);
  lugar.visao = nullptr;
  g_idle_add_once(
      +[](gpointer janela) { gtk_widget_destroy(GTK_WIDGET(janela)); },
      std::exchange(lugar.janela, nullptr));
}

void PiscinaGtk::criarVisao(Lugar& lugar) {
  descartarVisao(lugar);
  if (contexto_ == nullptr) {
    Objeto<WebKitWebsiteDataManager> dados(webkit_website_data_manager_new_ephemeral());
    webkit_website_data_manager_set_network_proxy_settings(
        dados.get(), WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    contexto_ = webkit_web_context_new_with_website_data_manager(dados.get());
    webkit_web_context_set_cache_model(contexto_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  }
  WebKitSettings* ajustes = webkit_settings_new_with_settings(
      "enable-javascript-markup", FALSE, "enable-developer-extras", FALSE, "enable-page-cache",
      FALSE, "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
  lugar.visao = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto_, "settings", ajustes, nullptr));
  g_object_unref(ajustes);
  g_signal_connect(lugar.visao, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer p) {
                     auto* l = static_cast<Lugar*>(p);
                     if (e == WEBKIT_LOAD_FINISHED) l->piscina->carregou(*l);
                   }),
                   &lugar);
  g_signal_connect(
      lugar.visao, "load-failed",
      G_CALLBACK(
          +[](WebKitWebView*, WebKitLoadEvent, gchar*, GError* erro, gpointer p) -> gboolean {
            auto* l = static_cast<Lugar*>(p);
            if (l->trabalho != 0)
              l->piscina->concluir(
                  *l, tl::unexpected(std::string(kPaginaNaoCarregou) + descreverErro(erro)), false);
            return TRUE;
          }),
      &lugar);
  g_signal_connect(lugar.visao, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer p) {
                     auto* l = static_cast<Lugar*>(p);
                     if (l->trabalho != 0)
                       l->piscina->concluir(*l, tl::unexpected(std::string(kProcessoTerminou)),
                                            false);
                   }),
                   &lugar);
  // The page with the stylesheet and its fonts, read once per view. Loading
  // it launches the view's web process, which then starts while GTK sets up
  // the window below (in a run without window, the first one: its theme).
  webkit_web_view_load_html(lugar.visao, moldura_.c_str(), nullptr);
  // Off screen and never mapped: laid out at the main window's size for the
  // print, but with no screen frames painted between jobs (a fifth of the
  // pool's CPU when the window was shown).
  lugar.janela = gtk_offscreen_window_new();
  gtk_widget_set_size_request(lugar.janela, kLargura, kAltura);
  gtk_container_add(GTK_CONTAINER(lugar.janela), GTK_WIDGET(lugar.visao));
  gtk_widget_show(GTK_WIDGET(lugar.visao));
  gtk_widget_realize(lugar.janela);
}

}  // namespace dorvane::plataforma::gtk
