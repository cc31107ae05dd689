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
PastaDados pasta_de_dados();
PastaDados pasta_de_dados(const char* appdata, const char* xdg_config_home, const char* home);

struct Sessao {
  bool autoRestaurar = false;
  std::vector<std::string> caminhos;
  bool verificarAtualizacao = true;

  bool operator==(const Sessao&) const = default;
};

// The record as the page receives it and as the file holds it.
nlohmann::json sessao_para_json(const Sessao& s);
// The compact file text, keys in the record's order.
std::string sessao_para_texto(const Sessao& s);
std::string recentes_para_texto(const std::vector<std::string>& recentes);
// The record or the list of a file's text; nothing for anything malformed.
std::optional<Sessao> sessao_de_texto(const std::string& texto);
std::optional<std::vector<std::string>> recentes_de_texto(const std::string& texto);

Sessao carregar_sessao(const PastaDados& pasta);
void salvar_sessao(const PastaDados& pasta, const Sessao& s);
std::vector<std::string> carregar_recentes(const PastaDados& pasta);
void salvar_recentes(const PastaDados& pasta, const std::vector<std::string>& recentes);

// The commands. `oculto` is the hidden automation mode, in which the
// automation's files never reach the user's session or recent list.
Sessao sessao_obter(const PastaDados& pasta, bool oculto);
void sessao_salvar_caminhos(const PastaDados& pasta, bool oculto,
                            std::vector<std::string> caminhos);
void sessao_definir_auto(const PastaDados& pasta, bool automatico);
void sessao_definir_atualizacao(const PastaDados& pasta, bool valor);
void recentes_registrar(const PastaDados& pasta, bool oculto, const std::string& caminho);
std::vector<std::string> recentes_listar(const PastaDados& pasta);
void recentes_limpar(const PastaDados& pasta);

}  // namespace dorvane::host
