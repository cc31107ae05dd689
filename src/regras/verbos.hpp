// The file-manager actions "Exportar PDF (Dorvane)" and "Imprimir (Dorvane)"
// on XML files, and the program's registration as an application that opens
// XML files: freedesktop desktop entries in the user's own applications
// folder, so nothing needs administrator rights and other users are not
// affected. File managers offer the two actions for XML files ("Abrir com");
// they start the program with the files and --pdf or --print.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

namespace dorvane::host {

// "$XDG_DATA_HOME/applications" when that is an absolute path, else
// "$HOME/.local/share/applications"; none when neither is known.
using PastaAplicacoes = std::optional<std::filesystem::path>;
PastaAplicacoes pastaDeAplicacoes();
PastaAplicacoes pastaDeAplicacoes(const char* xdgDataHome, const char* home);

enum class Verbo { ExportarPdf, Imprimir };

// The entries' file names. The actions count as installed while the
// ExportarPdf entry exists; the Imprimir entry is not looked at for that.
inline constexpr std::string_view kArquivoExportarPdf = "Tavorin.Dorvane.ExportarPdf.desktop";
inline constexpr std::string_view kArquivoImprimir = "Tavorin.Dorvane.Imprimir.desktop";
inline constexpr std::string_view kArquivoAplicacao = "br.com.tavorin.dorvane.desktop";
// What file managers read to offer programs under "Abrir com" (the output
// of update-desktop-database, written by the program itself).
inline constexpr std::string_view kArquivoCacheDeTipos = "mimeinfo.cache";
inline constexpr std::string_view kLinhaMigracao =
    "[migracao] verbos de menu de contexto reescritos no formato novo\n";

// The program path as one argument of an Exec line: quoted, with the
// characters the format reserves escaped, so no path can add an argument or
// a field code.
std::string argumentoExec(std::string_view caminho);

// The whole text of each entry for the program at `exe`.
std::string entradaDoVerbo(Verbo verbo, std::string_view exe);
std::string entradaDaAplicacao(std::string_view exe);

// The value of `chave` in the "[Desktop Entry]" group of an entry's text.
std::optional<std::string> valorDaEntrada(std::string_view texto, std::string_view chave);

// The text of "mimeinfo.cache" for the entries of one applications folder
// (file name, text): each MIME type with the entries that open it, both
// sorted; hidden entries left out.
std::string cacheDeTipos(const std::vector<std::pair<std::string, std::string>>& entradas);
// Rewrites the folder's cache from the entries it holds, when that changes
// it; failures dropped.
void atualizarCacheDeTipos(const std::filesystem::path& pasta);

// The running program's path; the failure is the system's text.
tl::expected<std::string, std::string> caminhoDoPrograma();

// Writes both action entries (overwriting, which also repairs an old path).
// The first failure ends it with the system's text.
tl::expected<void, std::string> registrarVerbos(const PastaAplicacoes& pasta, std::string_view exe);

bool menuContextoEstado(const PastaAplicacoes& pasta);
// On: writes the entries for `exe`. Off: removes both entries; one that does
// not exist is no error. Failures are the system's text.
tl::expected<void, std::string> menuContextoDefinir(const PastaAplicacoes& pasta, bool ativo,
                                                    std::string_view exe);

// At every start, failures dropped: the application entry, written only
// when its text changed.
void registrarAplicacao(const PastaAplicacoes& pasta, std::string_view exe);
// At every start, after the registration: installed action entries of an
// older form (an Icon with a quotation mark, no
// X-Dorvane-MultiSelectModel=Player, or shown in the menus) are written again. True when they were.
bool migrarVerbos(const PastaAplicacoes& pasta, std::string_view exe);

}  // namespace dorvane::host
