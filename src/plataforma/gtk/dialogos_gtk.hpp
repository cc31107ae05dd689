// The native dialogs of the GTK backend, and their test seam: when the
// environment variable DORVANE_TESTE_DIALOGOS is set, no dialog is shown and
// each answers from it ("chave=valor" pairs separated by ";"):
//   conflito=substituir|manter|cancelar|indisponivel  the conflict question
//   caixa=sim|nao|cancelar                            the Yes/No/Cancel box
//   abrir=/a.xml|/b.xml   pasta=/dir   salvar=/x.pdf  the file choosers
//                         (empty: cancelled)
//   impressao=nunca       PDF prints never complete (the time limit's case)
// Warnings are acknowledged at once. Each seam answer writes a line
// "[dialogo] {qual}: {texto}" to standard error so tests see what was asked;
// a file chooser that would start in a known folder also writes
// "[dialogo] {qual} em: {pasta}". Files and folders the program would hand
// to the desktop (`abrirCaminho`) are not opened: "[dialogo] abrir caminho:
// {caminho}" is written instead.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/regras/destino_pdf.hpp"

namespace dorvane::plataforma::gtk {

// The seam's value for `chave`, when the seam is on.
std::optional<std::string> respostaDeTeste(std::string_view chave);
bool emTeste();

std::optional<int> perguntarConflito(const host::TextosPergunta& textos);
host::RespostaCaixa caixaSimNaoCancelar(std::string_view texto);
void aviso(std::string_view texto);
// The file choosers start in `pasta` when it is an existing folder.
std::vector<std::string> abrirArquivos(GtkWindow* dono, const std::string& pasta);
std::optional<std::string> escolherPasta(GtkWindow* dono, std::string_view titulo,
                                         const std::string& pasta);
std::optional<std::string> salvarArquivo(GtkWindow* dono, std::string_view nome,
                                         const std::string& pasta);
// A local file or folder in the desktop's default program for its type.
bool abrirCaminho(GtkWindow* dono, const std::string& caminho);

}  // namespace dorvane::plataforma::gtk
