#include "src/plataforma/gtk/splash_gtk.hpp"

#include <gtk/gtk.h>

#include <cmath>
#include <string>

#include "src/regras/splash.hpp"

namespace dorvane::plataforma::gtk {

namespace {

namespace s = host::splash;

GtkWidget* janela = nullptr;
guint temporizador = 0;
unsigned fase = 0;  // kept for the life of the process

void cor(cairo_t* cr, s::Cor c) {
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void retanguloArredondado(cairo_t* cr, double largura, double altura, double raio) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, largura - raio, raio, raio, -G_PI / 2, 0);
  cairo_arc(cr, largura - raio, altura - raio, raio, 0, G_PI / 2);
  cairo_arc(cr, raio, altura - raio, raio, G_PI / 2, G_PI);
  cairo_arc(cr, raio, raio, raio, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

void texto(cairo_t* cr, int largura, const s::LinhaDeTexto& linha) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* fonte = pango_font_description_new();
  // "Segoe UI" where installed, else the system's sans serif.
  pango_font_description_set_family(fonte, (std::string(s::kFonte) + ",sans-serif").c_str());
  pango_font_description_set_absolute_size(fonte, linha.alturaPx * PANGO_SCALE);
  pango_font_description_set_weight(fonte, linha.negrito ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, fonte);
  pango_layout_set_text(layout, linha.texto.data(), static_cast<int>(linha.texto.size()));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  cor(cr, linha.cor);
  cairo_move_to(cr, (largura - w) / 2.0, linha.topo + (s::kAlturaDaFaixa - h) / 2.0);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(fonte);
  g_object_unref(layout);
}

gboolean desenhar(GtkWidget* widget, cairo_t* cr, gpointer) {
  const int w = gtk_widget_get_allocated_width(widget);
  const int h = gtk_widget_get_allocated_height(widget);
  const int cx = w / 2;

  cor(cr, s::kFundo);
  cairo_paint(cr);
  cor(cr, s::kBorda);
  cairo_set_line_width(cr, 1);
  retanguloArredondado(cr, w, h, s::kRaioDoCanto);
  cairo_stroke(cr);

  const auto hex = s::hexagono(cx);
  cairo_move_to(cr, hex.v[0].x, hex.v[0].y);
  for (const auto& v : hex.v) cairo_line_to(cr, v.x, v.y);
  cairo_close_path(cr);
  cor(cr, s::kMarca);
  cairo_fill(cr);

  const auto mono = s::monograma(cx);
  cairo_move_to(cr, mono.p[0].x, mono.p[0].y);
  for (const auto& p : mono.p) cairo_line_to(cr, p.x, p.y);
  cor(cr, s::kMonograma);
  cairo_set_line_width(cr, s::kPenaMonograma);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);

  for (const auto& linha : s::kTextos) texto(cr, w, linha);

  cor(cr, s::kTrilho);
  cairo_set_line_width(cr, s::kPenaTrilho);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, s::kCentroYDoArco, s::kRaioDoArco, 0, 2 * G_PI);
  cairo_stroke(cr);

  // From the start point counter-clockwise on the screen to the end point,
  // which in cairo's clockwise direction is from the end to the start.
  const auto a = s::arco(cx, fase);
  const double inicio = std::atan2(a.inicio.y - s::kCentroYDoArco, a.inicio.x - cx);
  const double fim = std::atan2(a.fim.y - s::kCentroYDoArco, a.fim.x - cx);
  cor(cr, s::kMarca);
  cairo_set_line_width(cr, s::kPenaArco);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, s::kCentroYDoArco, s::kRaioDoArco, fim, inicio);
  cairo_stroke(cr);
  return TRUE;
}

gboolean passo(gpointer) {
  fase = s::proximaFase(fase);
  if (janela != nullptr) gtk_widget_queue_draw(janela);
  return G_SOURCE_CONTINUE;
}

// The rounded shape, so the corners let the desktop show through.
void recortar(GtkWidget* widget) {
  cairo_surface_t* mascara = cairo_image_surface_create(CAIRO_FORMAT_A1, s::kLargura, s::kAltura);
  cairo_t* cr = cairo_create(mascara);
  retanguloArredondado(cr, s::kLargura + 1, s::kAltura + 1, s::kRaioDoCanto);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_region_t* regiao = gdk_cairo_region_create_from_surface(mascara);
  gtk_widget_shape_combine_region(widget, regiao);
  cairo_region_destroy(regiao);
  cairo_surface_destroy(mascara);
}

}  // namespace

void mostrarSplash() {
  if (janela != nullptr) return;
  // A popup window: no frame, no taskbar entry, above the others, and it
  // never takes the focus from the window that has it.
  janela = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_set_title(GTK_WINDOW(janela), "Dorvane");
  gtk_window_set_type_hint(GTK_WINDOW(janela), GDK_WINDOW_TYPE_HINT_SPLASHSCREEN);
  gtk_window_set_accept_focus(GTK_WINDOW(janela), FALSE);
  gtk_widget_set_size_request(janela, s::kLargura, s::kAltura);
  gtk_widget_set_app_paintable(janela, TRUE);

  int x = 0, y = 0;
  GdkDisplay* tela = gdk_display_get_default();
  GdkMonitor* monitor = tela != nullptr ? gdk_display_get_primary_monitor(tela) : nullptr;
  if (monitor == nullptr && tela != nullptr) monitor = gdk_display_get_monitor(tela, 0);
  if (monitor != nullptr) {
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    const auto p = s::posicao(area.width, area.height);
    x = area.x + p.x;
    y = area.y + p.y;
  }
  gtk_window_move(GTK_WINDOW(janela), x, y);
  g_signal_connect(janela, "draw", G_CALLBACK(desenhar), nullptr);
  recortar(janela);
  gtk_widget_show(janela);
  temporizador = g_timeout_add(s::kPeriodoMs, passo, nullptr);
  // Paint now: the main loop only starts once the application is built.
  while (gtk_events_pending() != FALSE) gtk_main_iteration_do(FALSE);
}

void fecharSplash() {
  if (temporizador != 0) g_source_remove(temporizador);
  temporizador = 0;
  if (janela != nullptr) gtk_widget_destroy(janela);
  janela = nullptr;
}

}  // namespace dorvane::plataforma::gtk
