// The page setup every print hands to WebKit, as a variant: the program's
// serializer, which takes the place of GTK's in the whole process, writes
// what GTK writes and keeps nothing of it.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include <memory>
#include <string>

namespace dorvane::plataforma::gtk {
namespace {

using Serializador = GVariant* (*)(GtkPageSetup*);

struct Caso {
  const char* papel;  // a paper name, or nullptr for a custom size
  GtkPageOrientation orientacao;
  double margem;  // mm, every side
};

GtkPageSetup* novaPagina(const Caso& c) {
  GtkPageSetup* pagina = gtk_page_setup_new();
  GtkPaperSize* papel = c.papel != nullptr
                            ? gtk_paper_size_new(c.papel)
                            : gtk_paper_size_new_custom("bobina", "Bobina", 80, 200, GTK_UNIT_MM);
  gtk_page_setup_set_paper_size(pagina, papel);
  gtk_paper_size_free(papel);
  gtk_page_setup_set_orientation(pagina, c.orientacao);
  gtk_page_setup_set_top_margin(pagina, c.margem, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(pagina, c.margem, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(pagina, c.margem, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(pagina, c.margem, GTK_UNIT_MM);
  return pagina;
}

std::string texto(GVariant* v) {
  const std::unique_ptr<gchar, decltype(&g_free)> t(g_variant_print(v, TRUE), g_free);
  return t.get();
}

TEST(PaginaEmVariante, WebKitChegaAoDoProgramaQueEscreveOMesmoQueOGtk) {
  // What WebKit's call finds is the program's definition; GTK's own comes
  // after it.
  const auto proprio = reinterpret_cast<void*>(&gtk_page_setup_to_gvariant);
  ASSERT_EQ(dlsym(RTLD_DEFAULT, "gtk_page_setup_to_gvariant"), proprio);
  const auto doGtk = reinterpret_cast<Serializador>(dlsym(RTLD_NEXT, "gtk_page_setup_to_gvariant"));
  ASSERT_NE(doGtk, nullptr);
  ASSERT_NE(reinterpret_cast<void*>(doGtk), proprio);

  const Caso casos[] = {
      {GTK_PAPER_NAME_A4, GTK_PAGE_ORIENTATION_PORTRAIT, 8.0},
      {GTK_PAPER_NAME_LETTER, GTK_PAGE_ORIENTATION_LANDSCAPE, 0.0},
      {nullptr, GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT, 2.5},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.papel != nullptr ? c.papel : "custom");
    GtkPageSetup* pagina = novaPagina(c);
    GVariant* nosso = g_variant_ref_sink(gtk_page_setup_to_gvariant(pagina));
    GVariant* deles = g_variant_ref_sink(doGtk(pagina));
    EXPECT_EQ(texto(nosso), texto(deles));
    EXPECT_TRUE(g_variant_equal(nosso, deles));
    // And it reads back as the same page.
    GtkPageSetup* lida = gtk_page_setup_new_from_gvariant(nosso);
    EXPECT_TRUE(gtk_paper_size_is_equal(gtk_page_setup_get_paper_size(lida),
                                        gtk_page_setup_get_paper_size(pagina)));
    EXPECT_EQ(gtk_page_setup_get_orientation(lida), c.orientacao);
    EXPECT_DOUBLE_EQ(gtk_page_setup_get_left_margin(lida, GTK_UNIT_MM), c.margem);
    g_object_unref(lida);
    g_variant_unref(deles);
    g_variant_unref(nosso);
    g_object_unref(pagina);
  }
}

// WebKit serializes the page setup once per print: GTK's kept about 1.5 KB
// each time, 3 MB over these 2,000.
TEST(PaginaEmVariante, NaoGuardaNadaDeUmaImpressaoParaOutra) {
  GtkPageSetup* pagina = novaPagina({GTK_PAPER_NAME_A4, GTK_PAGE_ORIENTATION_PORTRAIT, 8.0});
  const auto serializar = [&](int vezes) {
    for (int i = 0; i < vezes; ++i)
      g_variant_unref(g_variant_ref_sink(gtk_page_setup_to_gvariant(pagina)));
  };
  serializar(200);  // GLib's caches fill first
  const auto antes = mallinfo2().uordblks;
  serializar(2000);
  const auto depois = mallinfo2().uordblks;
  EXPECT_LT(depois, antes + 64UL * 1024) << "cresceu " << (depois - antes) << " bytes";
  g_object_unref(pagina);
}

}  // namespace
}  // namespace dorvane::plataforma::gtk
