#include "src/plataforma/gtk/dialogos_gtk.hpp"

#include <cstdlib>
#include <string>

#include "src/plataforma/gtk/objeto.hpp"
#include "src/regras/vigia.hpp"

namespace dorvane::plataforma::gtk {

namespace {

constexpr const char* kVariavelDeTeste = "DORVANE_TESTE_DIALOGOS";
const char* const kTitulo = "Dorvane";

void registrarTeste(std::string_view qual, std::string_view texto) {
  host::escreverNoErroPadrao("[dialogo] " + std::string(qual) + ": " + std::string(texto) + "\n");
}

std::vector<std::string> separar(std::string_view texto, char separador) {
  std::vector<std::string> partes;
  std::size_t inicio = 0;
  while (inicio <= texto.size()) {
    const auto fim = texto.find(separador, inicio);
    partes.emplace_back(texto.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio));
    if (fim == std::string_view::npos) break;
    inicio = fim + 1;
  }
  return partes;
}

// A button carrying a caption and a smaller note below it, like a command
// link of a task dialog.
GtkWidget* botaoDeComando(const host::BotaoDeComando& b) {
  GtkWidget* caixa = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  GtkWidget* legenda = gtk_label_new(nullptr);
  Texto marcada(g_markup_printf_escaped("<b>%s</b>", b.legenda.c_str()));
  gtk_label_set_markup(GTK_LABEL(legenda), marcada.get());
  gtk_label_set_xalign(GTK_LABEL(legenda), 0);
  GtkWidget* nota = gtk_label_new(b.nota.c_str());
  gtk_label_set_xalign(GTK_LABEL(nota), 0);
  gtk_label_set_line_wrap(GTK_LABEL(nota), TRUE);
  gtk_style_context_add_class(gtk_widget_get_style_context(nota), "dim-label");
  gtk_box_pack_start(GTK_BOX(caixa), legenda, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(caixa), nota, FALSE, FALSE, 0);
  GtkWidget* botao = gtk_button_new();
  gtk_container_add(GTK_CONTAINER(botao), caixa);
  return botao;
}

// The chooser starts in `pasta` when it is a folder that exists.
void comecarEm(GtkFileChooser* d, const std::string& pasta) {
  if (!pasta.empty() && g_file_test(pasta.c_str(), G_FILE_TEST_IS_DIR))
    gtk_file_chooser_set_current_folder(d, pasta.c_str());
}

// The seam's line for where a chooser would start.
void registrarPasta(std::string_view qual, const std::string& pasta) {
  if (!pasta.empty()) registrarTeste(std::string(qual) + " em", pasta);
}

std::optional<std::string> escolherUm(GtkWindow* dono, GtkFileChooserAction acao,
                                      std::string_view titulo, const char* rotulo,
                                      std::string_view nome, GtkFileFilter* filtro,
                                      const std::string& pasta) {
  GtkFileChooserNative* d =
      gtk_file_chooser_native_new(std::string(titulo).c_str(), dono, acao, rotulo, nullptr);
  if (filtro != nullptr) gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(d), filtro);
  comecarEm(GTK_FILE_CHOOSER(d), pasta);
  if (acao == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(d), TRUE);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(d), std::string(nome).c_str());
  }
  std::optional<std::string> escolhido;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
    Texto caminho(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d)));
    if (caminho) escolhido = caminho.get();
  }
  g_object_unref(d);
  return escolhido;
}

GtkFileFilter* filtro(const char* nome, const char* padrao) {
  GtkFileFilter* f = gtk_file_filter_new();
  gtk_file_filter_set_name(f, nome);
  gtk_file_filter_add_pattern(f, padrao);
  return f;
}

}  // namespace

bool emTeste() {
  return std::getenv(kVariavelDeTeste) != nullptr;
}

std::optional<std::string> respostaDeTeste(std::string_view chave) {
  const char* valor = std::getenv(kVariavelDeTeste);
  if (valor == nullptr) return std::nullopt;
  for (const auto& par : separar(valor, ';')) {
    const auto igual = par.find('=');
    if (igual != std::string::npos && std::string_view(par).substr(0, igual) == chave)
      return par.substr(igual + 1);
  }
  return std::string();
}

std::optional<int> perguntarConflito(const host::TextosPergunta& textos) {
  if (emTeste()) {
    registrarTeste("conflito", textos.instrucao + " / " + textos.conteudo);
    const auto r = respostaDeTeste("conflito").value_or("");
    if (r == "substituir") return textos.substituir.id;
    if (r == "manter") return textos.manterOsDois.id;
    if (r == "indisponivel") return std::nullopt;
    return GTK_RESPONSE_CANCEL;
  }
  // Asked before the application exists: the display may still be closed.
  if (!gtk_init_check(nullptr, nullptr)) return std::nullopt;
  GtkWidget* d = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(d), kTitulo);
  gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(d), FALSE);
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(d));
  gtk_container_set_border_width(GTK_CONTAINER(area), 12);
  gtk_box_set_spacing(GTK_BOX(area), 8);

  GtkWidget* instrucao = gtk_label_new(nullptr);
  Texto marcada(g_markup_printf_escaped("<span size='large' weight='bold'>%s</span>",
                                        textos.instrucao.c_str()));
  gtk_label_set_markup(GTK_LABEL(instrucao), marcada.get());
  gtk_label_set_xalign(GTK_LABEL(instrucao), 0);
  GtkWidget* conteudo = gtk_label_new(textos.conteudo.c_str());
  gtk_label_set_xalign(GTK_LABEL(conteudo), 0);
  gtk_label_set_line_wrap(GTK_LABEL(conteudo), TRUE);
  gtk_box_pack_start(GTK_BOX(area), instrucao, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(area), conteudo, FALSE, FALSE, 0);
  for (const auto* b : {&textos.substituir, &textos.manterOsDois}) {
    GtkWidget* botao = botaoDeComando(*b);
    const int id = b->id;
    g_object_set_data(G_OBJECT(botao), "resposta", GINT_TO_POINTER(id));
    g_signal_connect(botao, "clicked", G_CALLBACK(+[](GtkWidget* w, gpointer dialogo) {
                       gtk_dialog_response(GTK_DIALOG(dialogo), GPOINTER_TO_INT(g_object_get_data(
                                                                    G_OBJECT(w), "resposta")));
                     }),
                     d);
    gtk_box_pack_start(GTK_BOX(area), botao, FALSE, FALSE, 0);
    if (id == host::kBotaoSubstituir) {
      gtk_widget_set_can_default(botao, TRUE);
      gtk_window_set_default(GTK_WINDOW(d), botao);
    }
  }
  gtk_dialog_add_button(GTK_DIALOG(d), "Cancelar", GTK_RESPONSE_CANCEL);
  gtk_widget_show_all(d);
  const int resposta = gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
  return resposta;
}

host::RespostaCaixa caixaSimNaoCancelar(std::string_view texto) {
  if (emTeste()) {
    registrarTeste("caixa", texto);
    const auto r = respostaDeTeste("caixa").value_or("");
    if (r == "sim") return host::RespostaCaixa::Sim;
    if (r == "nao") return host::RespostaCaixa::Nao;
    return host::RespostaCaixa::Cancelar;
  }
  if (!gtk_init_check(nullptr, nullptr)) return host::RespostaCaixa::Cancelar;
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                        GTK_BUTTONS_NONE, "%s", std::string(texto).c_str());
  gtk_window_set_title(GTK_WINDOW(d), kTitulo);
  gtk_dialog_add_buttons(GTK_DIALOG(d), "Sim", GTK_RESPONSE_YES, "Não", GTK_RESPONSE_NO, "Cancelar",
                         GTK_RESPONSE_CANCEL, nullptr);
  const int r = gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
  if (r == GTK_RESPONSE_YES) return host::RespostaCaixa::Sim;
  if (r == GTK_RESPONSE_NO) return host::RespostaCaixa::Nao;
  return host::RespostaCaixa::Cancelar;
}

void aviso(std::string_view texto) {
  if (emTeste()) return registrarTeste("aviso", texto);
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                        GTK_BUTTONS_OK, "%s", std::string(texto).c_str());
  gtk_window_set_title(GTK_WINDOW(d), kTitulo);
  gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
  gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
}

std::vector<std::string> abrirArquivos(GtkWindow* dono, const std::string& pasta) {
  if (emTeste()) {
    registrarTeste("abrir", "");
    registrarPasta("abrir", pasta);
    auto r = respostaDeTeste("abrir").value_or("");
    return r.empty() ? std::vector<std::string>{} : separar(r, '|');
  }
  GtkFileChooserNative* d = gtk_file_chooser_native_new(
      "Abrir XML fiscal", dono, GTK_FILE_CHOOSER_ACTION_OPEN, "Abrir", nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(d), TRUE);
  comecarEm(GTK_FILE_CHOOSER(d), pasta);
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(d), filtro("XML fiscal", "*.[xX][mM][lL]"));
  std::vector<std::string> caminhos;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
    GSList* lista = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(d));
    for (GSList* i = lista; i != nullptr; i = i->next) {
      caminhos.emplace_back(static_cast<char*>(i->data));
      g_free(i->data);
    }
    g_slist_free(lista);
  }
  g_object_unref(d);
  return caminhos;
}

std::optional<std::string> escolherPasta(GtkWindow* dono, std::string_view titulo,
                                         const std::string& pasta) {
  if (emTeste()) {
    registrarTeste("pasta", titulo);
    registrarPasta("pasta", pasta);
    auto r = respostaDeTeste("pasta").value_or("");
    return r.empty() ? std::nullopt : std::optional(r);
  }
  return escolherUm(dono, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, titulo, "Selecionar", "", nullptr,
                    pasta);
}

std::optional<std::string> salvarArquivo(GtkWindow* dono, std::string_view nome,
                                         const std::string& pasta) {
  if (emTeste()) {
    registrarTeste("salvar", nome);
    registrarPasta("salvar", pasta);
    auto r = respostaDeTeste("salvar").value_or("");
    return r.empty() ? std::nullopt : std::optional(r);
  }
  return escolherUm(dono, GTK_FILE_CHOOSER_ACTION_SAVE, "Salvar PDF", "Salvar", nome,
                    filtro("PDF", "*.[pP][dD][fF]"), pasta);
}

bool abrirCaminho(GtkWindow* dono, const std::string& caminho) {
  if (!g_path_is_absolute(caminho.c_str()) || !g_file_test(caminho.c_str(), G_FILE_TEST_EXISTS))
    return false;
  if (emTeste()) {
    registrarTeste("abrir caminho", caminho);
    return true;
  }
  Texto uri(g_filename_to_uri(caminho.c_str(), nullptr, nullptr));
  if (!uri) return false;
  GError* erro = nullptr;
  const bool ok = gtk_show_uri_on_window(dono, uri.get(), GDK_CURRENT_TIME, &erro) != FALSE;
  Erro donoDoErro(erro);
  return ok;
}

}  // namespace dorvane::plataforma::gtk
