#include "src/regras/sessao.hpp"

#include <cstdlib>
#include <set>
#include <string_view>
#include <system_error>

#include "model/unicode.hpp"
#include "src/regras/arquivos.hpp"
#include "src/regras/gravacao.hpp"

namespace dorvane::host {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Strings in UTF-8 as they are, only what JSON requires escaped; a path that
// is not UTF-8 gets U+FFFD rather than failing the write.
std::string compacto(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One JSON value and nothing but white space after it, in well-formed UTF-8.
// Keys that the top-level object repeats go to `repetidas`.
std::optional<Json> analisar(const std::string& texto, std::set<std::string>& repetidas) {
  // The parser would skip a byte order mark; the files never hold one.
  if (texto.starts_with("\xEF\xBB\xBF") || !model::utf8Valido(texto)) return std::nullopt;
  std::set<std::string> vistas;
  auto aoLer = [&](int profundidade, Json::parse_event_t evento, Json& valor) {
    if (evento == Json::parse_event_t::key && profundidade == 1 && valor.is_string() &&
        !vistas.insert(valor.get<std::string>()).second)
      repetidas.insert(valor.get<std::string>());
    return true;
  };
  Json j = Json::parse(texto, aoLer, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

bool listaDeTextos(const Json& j, std::vector<std::string>& saida) {
  if (!j.is_array()) return false;
  std::vector<std::string> textos;
  textos.reserve(j.size());
  for (const auto& e : j) {
    if (!e.is_string()) return false;
    textos.push_back(e.get<std::string>());
  }
  saida = std::move(textos);
  return true;
}

bool booleano(const Json& j, bool& saida) {
  if (!j.is_boolean()) return false;
  saida = j.get<bool>();
  return true;
}

std::optional<std::string> lerTexto(const PastaDados& pasta, std::string_view nome) {
  if (!pasta) return std::nullopt;
  auto bytes = lerBytes((*pasta / nome).string());
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// Every failure is dropped: the session is a preference.
void gravar(const PastaDados& pasta, std::string_view nome, const std::string& texto) {
  if (pasta) (void)gravarInteiro(*pasta, nome, texto);
}

}  // namespace

PastaDados pastaDeDados(const char* appdata, const char* xdgConfigHome, const char* home) {
  if (appdata != nullptr && appdata[0] != '\0') return fs::path(appdata) / kNomePastaDados;
  // Relative values of XDG_CONFIG_HOME are invalid and ignored.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
    return fs::path(xdgConfigHome) / kNomePastaDados;
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".config" / kNomePastaDados;
  return std::nullopt;
}

PastaDados pastaDeDados() {
  return pastaDeDados(std::getenv("APPDATA"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

Json sessaoParaJson(const Sessao& s) {
  // Object keys sort alphabetically here, which is also the record's order.
  return Json{{"autoRestaurar", s.autoRestaurar},
              {"caminhos", s.caminhos},
              {"verificarAtualizacao", s.verificarAtualizacao}};
}

std::string sessaoParaTexto(const Sessao& s) {
  nlohmann::ordered_json j;
  j["autoRestaurar"] = s.autoRestaurar;
  j["caminhos"] = s.caminhos;
  j["verificarAtualizacao"] = s.verificarAtualizacao;
  return compacto(j);
}

std::string recentesParaTexto(const std::vector<std::string>& recentes) {
  return compacto(nlohmann::ordered_json(recentes));
}

std::optional<Sessao> sessaoDeTexto(const std::string& texto) {
  std::set<std::string> repetidas;
  const auto j = analisar(texto, repetidas);
  if (!j) return std::nullopt;
  Sessao s;
  if (j->is_object()) {
    // Unknown keys are ignored, repeated or not; a known key counts once.
    for (const char* chave : {"autoRestaurar", "caminhos", "verificarAtualizacao"})
      if (repetidas.contains(chave)) return std::nullopt;
    if (const auto it = j->find("autoRestaurar"); it != j->end() && !booleano(*it, s.autoRestaurar))
      return std::nullopt;
    if (const auto it = j->find("caminhos"); it != j->end() && !listaDeTextos(*it, s.caminhos))
      return std::nullopt;
    if (const auto it = j->find("verificarAtualizacao");
        it != j->end() && !booleano(*it, s.verificarAtualizacao))
      return std::nullopt;
    return s;
  }
  // The record's values by position, in the order of its fields; values left
  // out take their defaults, values beyond the third make it malformed.
  if (j->is_array() && j->size() <= 3) {
    if (j->size() > 0 && !booleano((*j)[0], s.autoRestaurar)) return std::nullopt;
    if (j->size() > 1 && !listaDeTextos((*j)[1], s.caminhos)) return std::nullopt;
    if (j->size() > 2 && !booleano((*j)[2], s.verificarAtualizacao)) return std::nullopt;
    return s;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> recentesDeTexto(const std::string& texto) {
  std::set<std::string> repetidas;
  const auto j = analisar(texto, repetidas);
  std::vector<std::string> recentes;
  if (!j || !listaDeTextos(*j, recentes)) return std::nullopt;
  return recentes;
}

Sessao carregarSessao(const PastaDados& pasta) {
  const auto texto = lerTexto(pasta, kArquivoSessao);
  if (!texto) return {};
  return sessaoDeTexto(*texto).value_or(Sessao{});
}

void salvarSessao(const PastaDados& pasta, const Sessao& s) {
  gravar(pasta, kArquivoSessao, sessaoParaTexto(s));
}

std::vector<std::string> carregarRecentes(const PastaDados& pasta) {
  const auto texto = lerTexto(pasta, kArquivoRecentes);
  if (!texto) return {};
  return recentesDeTexto(*texto).value_or(std::vector<std::string>{});
}

void salvarRecentes(const PastaDados& pasta, const std::vector<std::string>& recentes) {
  gravar(pasta, kArquivoRecentes, recentesParaTexto(recentes));
}

Sessao sessaoObter(const PastaDados& pasta, bool oculto) {
  if (oculto) return {};
  Sessao s = carregarSessao(pasta);
  // A file edited by hand (or damaged) may list far more than a session can
  // hold: the rest would only keep the page busy.
  if (s.caminhos.size() > kMaxAbas) s.caminhos.resize(kMaxAbas);
  s.caminhos = jaExistem(s.caminhos);
  return s;
}

void sessaoSalvarCaminhos(const PastaDados& pasta, bool oculto, std::vector<std::string> caminhos) {
  if (oculto) return;
  Sessao s = carregarSessao(pasta);
  s.caminhos = std::move(caminhos);
  salvarSessao(pasta, s);
}

void sessaoDefinirAuto(const PastaDados& pasta, bool automatico) {
  Sessao s = carregarSessao(pasta);
  s.autoRestaurar = automatico;
  salvarSessao(pasta, s);
}

void sessaoDefinirAtualizacao(const PastaDados& pasta, bool valor) {
  Sessao s = carregarSessao(pasta);
  s.verificarAtualizacao = valor;
  salvarSessao(pasta, s);
}

void recentesRegistrar(const PastaDados& pasta, bool oculto, const std::string& caminho) {
  if (oculto) return;
  auto recentes = carregarRecentes(pasta);
  std::erase(recentes, caminho);
  recentes.insert(recentes.begin(), caminho);
  if (recentes.size() > kMaxRecentes) recentes.resize(kMaxRecentes);
  salvarRecentes(pasta, recentes);
}

std::vector<std::string> recentesListar(const PastaDados& pasta) {
  auto recentes = carregarRecentes(pasta);
  if (recentes.size() > kMaxRecentes) recentes.resize(kMaxRecentes);
  return jaExistem(recentes);
}

void recentesLimpar(const PastaDados& pasta) {
  salvarRecentes(pasta, {});
}

}  // namespace dorvane::host
