#include "src/plataforma/gtk/aparencia.hpp"

#include <cstring>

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

}  // namespace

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
