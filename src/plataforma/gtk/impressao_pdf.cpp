#include "src/plataforma/gtk/impressao_pdf.hpp"

#include <glib/gi18n.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "src/plataforma/gtk/dialogos_gtk.hpp"
#include "src/plataforma/gtk/medir_cupom.hpp"
#include "src/plataforma/gtk/objeto.hpp"
#include "src/regras/papel.hpp"

namespace dorvane::plataforma::gtk {

namespace {

// WebKitGTK places the page by the page setup's margins and ignores those
// of CSS @page.
Objeto<GtkPageSetup> paginaDe(const host::Papel& papel) {
  Objeto<GtkPageSetup> pagina(gtk_page_setup_new());
  GtkPaperSize* tamanho = nullptr;
  if (papel.a4) {
    tamanho = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  } else {
    char nome[64];
    char exibido[64];
    std::snprintf(nome, sizeof nome, "dorvane-cupom-80x%.0f", papel.alturaMm);
    std::snprintf(exibido, sizeof exibido, "Cupom 80 × %.0f mm", papel.alturaMm);
    tamanho =
        gtk_paper_size_new_custom(nome, exibido, papel.larguraMm, papel.alturaMm, GTK_UNIT_MM);
  }
  gtk_page_setup_set_paper_size(pagina.get(), tamanho);
  gtk_paper_size_free(tamanho);
  gtk_page_setup_set_orientation(pagina.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_top_margin(pagina.get(), papel.margemMm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(pagina.get(), papel.margemMm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(pagina.get(), papel.margemMm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(pagina.get(), papel.margemMm, GTK_UNIT_MM);
  return pagina;
}

struct Impressao {
  FimDoPdf fim;
  std::optional<std::string> falha;
};

// GTK's file printer adds every file it writes to the desktop's recent
// files, and finding a printer by name asks every backend, the system's
// print server included, for its printers. The program's own PDFs are
// neither the user's documents nor meant for a printer: only the file
// backend is asked, and the entry of each file printed is taken out again as
// soon as it appears (switching recent files off instead would empty the
// user's list).
std::optional<std::string> backendsDoSistema;

void soArquivo() {
  GtkSettings* s = gtk_settings_get_default();
  if (s == nullptr) return;
  if (!backendsDoSistema) {
    gchar* atuais = nullptr;
    g_object_get(s, "gtk-print-backends", &atuais, nullptr);
    Texto dono(atuais);
    backendsDoSistema = atuais != nullptr ? atuais : "";
  }
  g_object_set(s, "gtk-print-backends", "file", nullptr);
}

// Files printed whose entry has not been taken out yet. The printer adds it
// on its own time, after the print ended (it asks the file's type first).
std::set<std::string> naoRecentes;

void aoMudarRecentes(GtkRecentManager* recentes, gpointer) {
  bool tirou = false;
  for (auto it = naoRecentes.begin(); it != naoRecentes.end();) {
    if (gtk_recent_manager_has_item(recentes, it->c_str()) == FALSE) {
      ++it;
      continue;
    }
    gtk_recent_manager_remove_item(recentes, it->c_str(), nullptr);
    it = naoRecentes.erase(it);
    tirou = true;
  }
  // Written now rather than on the list's next turn, which a program about
  // to end would never see.
  if (tirou) g_signal_emit_by_name(recentes, "changed");
}

void esquecerNosRecentes(const std::string& uri) {
  static const bool vigiando = [] {
    g_signal_connect(gtk_recent_manager_get_default(), "changed", G_CALLBACK(aoMudarRecentes),
                     nullptr);
    return true;
  }();
  (void)vigiando;
  naoRecentes.insert(uri);
}

void imprimirNaPagina(WebKitWebView* visao, const std::string& uri, GtkPageSetup* pagina,
                      FimDoPdf fim) {
  Objeto<GtkPrintSettings> ajustes(gtk_print_settings_new());
  // GTK names its file printer in the user's language.
  gtk_print_settings_set_printer(ajustes.get(), g_dgettext("gtk30", "Print to File"));
  gtk_print_settings_set(ajustes.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(ajustes.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.c_str());
  gtk_print_settings_set_orientation(ajustes.get(), GTK_PAGE_ORIENTATION_PORTRAIT);

  soArquivo();
  esquecerNosRecentes(uri);
  WebKitPrintOperation* op = webkit_print_operation_new(visao);
  webkit_print_operation_set_print_settings(op, ajustes.get());
  webkit_print_operation_set_page_setup(op, pagina);
  auto* estado = new Impressao{std::move(fim), std::nullopt};
  g_signal_connect(op, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* falha, gpointer p) {
                     static_cast<Impressao*>(p)->falha = descreverErro(falha);
                   }),
                   estado);
  // "finished" always comes, after "failed" when there was one.
  g_signal_connect(op, "finished", G_CALLBACK(+[](WebKitPrintOperation* o, gpointer p) {
                     std::unique_ptr<Impressao> impressao(static_cast<Impressao*>(p));
                     if (impressao->falha)
                       impressao->fim(tl::unexpected("PrintToPdf falhou: " + *impressao->falha));
                     else
                       impressao->fim({});
                     g_object_unref(o);
                   }),
                   estado);
  webkit_print_operation_print(op);
}

}  // namespace

void mostrarImpressorasDoSistema() {
  if (!backendsDoSistema) return;
  if (GtkSettings* s = gtk_settings_get_default())
    g_object_set(s, "gtk-print-backends", backendsDoSistema->c_str(), nullptr);
}

void comPaginaDoFormulario(WebKitWebView* visao, std::function<void(GtkPageSetup*)> seguir) {
  webkit_web_view_call_async_javascript_function(
      visao, kMedirCupom, -1, nullptr, nullptr, nullptr, nullptr,
      +[](GObject* v, GAsyncResult* resultado, gpointer p) {
        const std::unique_ptr<std::function<void(GtkPageSetup*)>> continuacao(
            static_cast<std::function<void(GtkPageSetup*)>*>(p));
        GError* e = nullptr;
        JSCValue* valor = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(v),
                                                                                resultado, &e);
        Erro erro(e);
        // A measure that failed prints on A4, as every form did before.
        double altura = 0;
        if (valor != nullptr) {
          if (jsc_value_is_number(valor)) altura = jsc_value_to_double(valor);
          g_object_unref(valor);
        }
        const auto pagina = paginaDe(host::papelDaPagina(altura));
        (*continuacao)(pagina.get());
      },
      new std::function<void(GtkPageSetup*)>(std::move(seguir)));
}

void imprimirEmPdf(WebKitWebView* visao, const std::string& caminho, FimDoPdf fim) {
  GError* e = nullptr;
  Texto uri(g_filename_to_uri(caminho.c_str(), nullptr, &e));
  Erro erro(e);
  if (!uri) return fim(tl::unexpected(std::string(erro->message)));
  if (respostaDeTeste("impressao") == "nunca") return;
  comPaginaDoFormulario(visao, [visao, uri = std::string(uri.get()),
                                fim = std::move(fim)](GtkPageSetup* pagina) mutable {
    imprimirNaPagina(visao, uri, pagina, std::move(fim));
  });
}

}  // namespace dorvane::plataforma::gtk

// WebKit hands every print's page setup to the web process as a variant from
// GTK's gtk_page_setup_to_gvariant, which in GTK 3.24 (up to .38 at least)
// keeps an extra reference to each entry it copies from the paper size: about
// 1.5 KB stayed in the program per PDF, steadily growing over a large folder.
// This definition writes the same variant and keeps nothing; the program's
// own symbols come first in the dynamic linker's lookup, so it serves WebKit
// and GTK alike (the build exports it, `gtk_page_setup_to_gvariant` in
// src/CMakeLists.txt).
extern "C" GVariant* gtk_page_setup_to_gvariant(GtkPageSetup* setup) {
  GVariantBuilder dicionario;
  g_variant_builder_init(&dicionario, G_VARIANT_TYPE_VARDICT);
  GVariant* papel =
      g_variant_ref_sink(gtk_paper_size_to_gvariant(gtk_page_setup_get_paper_size(setup)));
  GVariantIter entradas;
  g_variant_iter_init(&entradas, papel);
  while (GVariant* entrada = g_variant_iter_next_value(&entradas)) {
    g_variant_builder_add_value(&dicionario, entrada);
    g_variant_unref(entrada);
  }
  g_variant_unref(papel);
  const auto margem = [&](const char* chave, double mm) {
    g_variant_builder_add(&dicionario, "{sv}", chave, g_variant_new_double(mm));
  };
  margem("MarginTop", gtk_page_setup_get_top_margin(setup, GTK_UNIT_MM));
  margem("MarginBottom", gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_MM));
  margem("MarginLeft", gtk_page_setup_get_left_margin(setup, GTK_UNIT_MM));
  margem("MarginRight", gtk_page_setup_get_right_margin(setup, GTK_UNIT_MM));
  auto* classe = static_cast<GEnumClass*>(g_type_class_ref(GTK_TYPE_PAGE_ORIENTATION));
  if (const GEnumValue* v = g_enum_get_value(classe, gtk_page_setup_get_orientation(setup)))
    g_variant_builder_add(&dicionario, "{sv}", "Orientation", g_variant_new_string(v->value_nick));
  g_type_class_unref(classe);
  return g_variant_builder_end(&dicionario);
}
