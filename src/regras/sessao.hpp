// The user's session and recent-files list: two small JSON files in the
// program data folder, read on every command and written back whole. None of
// these operations fails: unreadable or malformed files read as the defaults
// and writes that fail are dropped.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace dorvane::host {

// Absent when the environment names no data folder: then reading gives the
// defaults and nothing is written.
using PastaDados = std::optional<std::filesystem::path>;

inline constexpr std::string_view kNomePastaDados = "br.com.tavorin.dorvane";
inline constexpr std::string_view kArquivoSessao = "sessao.json";
inline constexpr std::string_view kArquivoRecentes = "recentes.json";
inline constexpr std::size_t kMaxRecentes = 5;
// The page opens at most this many tabs, so it never saves more paths.
inline constexpr std::size_t kMaxAbas = 5;

// The program data folder "br.com.tavorin.dorvane": under $APPDATA when it is
// set (as on Windows), else under the XDG config folder ($XDG_CONFIG_HOME when
// it is an absolute path, else $HOME/.config); none when neither can be found.
PastaDados pastaDeDados();
PastaDados pastaDeDados(const char* appdata, const char* xdgConfigHome, const char* home);

struct Sessao {
  bool autoRestaurar = false;
  std::vector<std::string> caminhos;
  bool verificarAtualizacao = true;

  bool operator==(const Sessao&) const = default;
};

// The record as the page receives it and as the file holds it.
nlohmann::json sessaoParaJson(const Sessao& s);
// The compact file text, keys in the record's order.
std::string sessaoParaTexto(const Sessao& s);
std::string recentesParaTexto(const std::vector<std::string>& recentes);
// The record or the list of a file's text; nothing for anything malformed.
std::optional<Sessao> sessaoDeTexto(const std::string& texto);
std::optional<std::vector<std::string>> recentesDeTexto(const std::string& texto);

Sessao carregarSessao(const PastaDados& pasta);
void salvarSessao(const PastaDados& pasta, const Sessao& s);
std::vector<std::string> carregarRecentes(const PastaDados& pasta);
void salvarRecentes(const PastaDados& pasta, const std::vector<std::string>& recentes);

// The commands. `oculto` is the hidden automation mode, in which the
// automation's files never reach the user's session or recent list.
Sessao sessaoObter(const PastaDados& pasta, bool oculto);
void sessaoSalvarCaminhos(const PastaDados& pasta, bool oculto, std::vector<std::string> caminhos);
void sessaoDefinirAuto(const PastaDados& pasta, bool automatico);
void sessaoDefinirAtualizacao(const PastaDados& pasta, bool valor);
void recentesRegistrar(const PastaDados& pasta, bool oculto, const std::string& caminho);
std::vector<std::string> recentesListar(const PastaDados& pasta);
void recentesLimpar(const PastaDados& pasta);

}  // namespace dorvane::host
