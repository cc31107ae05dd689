// Drags one file from another program onto the screen, as a file manager
// would: a small window at the right edge offers the file's URI
// (text/uri-list), and XTest presses the mouse on it, moves to (X, Y) and
// releases. Usage: arrastar CAMINHO X Y. Exits 0 once the drag has ended.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

namespace {

struct Arrasto {
  std::string uri;
  int alvoX = 0, alvoY = 0;
  int origemX = 0, origemY = 0;
  int passo = 0;
};

constexpr int kEspera = 40;      // steps before the press: the window shows first
constexpr int kMovimentos = 30;  // pointer moves from the window to the target

gboolean avancar(gpointer p) {
  auto* a = static_cast<Arrasto*>(p);
  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const int passo = a->passo++ - kEspera;
  if (passo < 0) return G_SOURCE_CONTINUE;
  if (passo == 0) {
    XTestFakeMotionEvent(d, -1, a->origemX, a->origemY, 0);
  } else if (passo == 1) {
    XTestFakeButtonEvent(d, 1, True, 0);
  } else if (passo <= kMovimentos + 1) {
    const int i = passo - 1;
    XTestFakeMotionEvent(d, -1, a->origemX + (a->alvoX - a->origemX) * i / kMovimentos,
                         a->origemY + (a->alvoY - a->origemY) * i / kMovimentos, 0);
  } else if (passo == kMovimentos + 3) {
    XTestFakeButtonEvent(d, 1, False, 0);
  } else if (passo > kMovimentos + 30) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  XFlush(d);
  return G_SOURCE_CONTINUE;
}

void darUri(GtkWidget*, GdkDragContext*, GtkSelectionData* dados, guint, guint, gpointer p) {
  gchar* uris[] = {static_cast<Arrasto*>(p)->uri.data(), nullptr};
  gtk_selection_data_set_uris(dados, uris);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || !gtk_init_check(&argc, &argv)) return 2;
  Arrasto arrasto;
  gchar* uri = g_filename_to_uri(argv[1], nullptr, nullptr);
  if (uri == nullptr) return 2;
  arrasto.uri = uri;
  g_free(uri);
  arrasto.alvoX = std::atoi(argv[2]);
  arrasto.alvoY = std::atoi(argv[3]);

  GdkRectangle tela{};
  gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &tela);
  arrasto.origemX = tela.width - 60;
  arrasto.origemY = 60;

  GtkWidget* janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_move(GTK_WINDOW(janela), tela.width - 120, 0);
  gtk_window_set_default_size(GTK_WINDOW(janela), 120, 120);
  GtkWidget* origem = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(janela), origem);
  GtkTargetEntry alvo{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(origem, GDK_BUTTON1_MASK, &alvo, 1, GDK_ACTION_COPY);
  g_signal_connect(origem, "drag-data-get", G_CALLBACK(darUri), &arrasto);
  gtk_widget_show_all(janela);
  g_timeout_add(40, avancar, &arrasto);
  gtk_main();
  return 0;
}
