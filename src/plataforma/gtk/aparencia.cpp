#include "src/plataforma/gtk/aparencia.hpp"

#include <cstring>
#include <string>
#include <string_view>

#include "src/plataforma/gtk/objeto.hpp"

namespace dorvane::plataforma::gtk {

namespace {

constexpr const char* kEsquema = "org.gnome.desktop.interface";
constexpr const char* kChave = "color-scheme";

void aplicarEsquema(GSettings* ajustes) {
  gchar* valor = g_settings_get_string(ajustes, kChave);
  const gboolean escuro = std::strcmp(valor, "prefer-dark") == 0;
  g_free(valor);
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", escuro, nullptr);
}

bool acaoDeEdicao(WebKitContextMenuAction acao) {
  switch (acao) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
      return true;
    default:
      return false;
  }
}

// WebKitGTK 4.1's signal passes the event before the hit test (6.0 dropped
// it); a menu asked for from the keyboard came with a key event there.
gboolean aoMenuDeContexto(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                          WebKitHitTestResult* alvo, gpointer) {
  if (!webkit_hit_test_result_context_is_editable(alvo)) return TRUE;
  for (GList* i = webkit_context_menu_get_items(menu); i != nullptr;) {
    auto* item = static_cast<WebKitContextMenuItem*>(i->data);
    i = i->next;
    if (!webkit_context_menu_item_is_separator(item) &&
        !acaoDeEdicao(webkit_context_menu_item_get_stock_action(item)))
      webkit_context_menu_remove(menu, item);
  }
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

// GTK is dark when the application asks for the dark variant or the theme
// itself is one ("Adwaita:dark", "Arc-Dark"): the cases in which the web view
// tells the page prefers-color-scheme: dark.
bool temaEscuro() {
  gboolean preferirEscuro = FALSE;
  gchar* nome = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &preferirEscuro,
               "gtk-theme-name", &nome, nullptr);
  const std::string tema = nome != nullptr ? nome : "";
  g_free(nome);
  const auto terminaEm = [&](std::string_view fim) {
    return tema.size() >= fim.size() && g_ascii_strcasecmp(tema.c_str() + tema.size() - fim.size(),
                                                           std::string(fim).c_str()) == 0;
  };
  return preferirEscuro != FALSE || terminaEm(":dark") || terminaEm("-dark");
}

struct Fundo {
  WebKitWebView* visao;
  std::string claro, escuro;
  GtkCssProvider* css;
};

void aplicarFundo(const Fundo& f) {
  const std::string& cor = temaEscuro() ? f.escuro : f.claro;
  GdkRGBA rgba{};
  if (gdk_rgba_parse(&rgba, cor.c_str())) webkit_web_view_set_background_color(f.visao, &rgba);
  const auto regra = "window { background-color: " + cor + "; }";
  gtk_css_provider_load_from_data(f.css, regra.c_str(), -1, nullptr);
}

void aoMudarTema(GtkSettings*, GParamSpec*, gpointer janela) {
  aplicarFundo(*static_cast<Fundo*>(g_object_get_data(G_OBJECT(janela), "dorvane-fundo")));
}

}  // namespace

void seguirFundo(GtkWidget* janela, WebKitWebView* visao, const std::string& claro,
                 const std::string& escuro) {
  auto* fundo = new Fundo{visao, claro, escuro, gtk_css_provider_new()};
  gtk_style_context_add_provider(gtk_widget_get_style_context(janela),
                                 GTK_STYLE_PROVIDER(fundo->css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_set_data_full(
      G_OBJECT(janela), "dorvane-fundo", fundo, +[](gpointer p) {
        auto* f = static_cast<Fundo*>(p);
        g_object_unref(f->css);
        delete f;
      });
  aplicarFundo(*fundo);
  // Connected to the window, so the handlers go with it.
  GtkSettings* ajustes = gtk_settings_get_default();
  for (const char* sinal : {"notify::gtk-application-prefer-dark-theme", "notify::gtk-theme-name"})
    g_signal_connect_object(ajustes, sinal, G_CALLBACK(aoMudarTema), janela, GConnectFlags{});
}

void seguirEsquemaDeCores(GtkWidget* janela) {
  GSettingsSchemaSource* fonte = g_settings_schema_source_get_default();
  GSettingsSchema* esquema =
      fonte == nullptr ? nullptr : g_settings_schema_source_lookup(fonte, kEsquema, TRUE);
  if (esquema == nullptr) return;
  const bool temChave = g_settings_schema_has_key(esquema, kChave) != FALSE;
  g_settings_schema_unref(esquema);
  if (!temChave) return;
  GSettings* ajustes = g_settings_new(kEsquema);
  aplicarEsquema(ajustes);
  g_signal_connect(ajustes, "changed::color-scheme",
                   G_CALLBACK(+[](GSettings* a, const gchar*, gpointer) { aplicarEsquema(a); }),
                   nullptr);
  g_object_set_data_full(G_OBJECT(janela), "dorvane-esquema-de-cores", ajustes, g_object_unref);
}

void conterMenuDeContexto(WebKitWebView* visao) {
  g_signal_connect(visao, "context-menu", G_CALLBACK(aoMenuDeContexto), nullptr);
}

}  // namespace dorvane::plataforma::gtk
