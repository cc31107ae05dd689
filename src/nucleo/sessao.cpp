#include "src/nucleo/sessao.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <string_view>
#include <system_error>

#include "model/unicode.hpp"
#include "src/nucleo/arquivos.hpp"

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
  auto ao_ler = [&](int profundidade, Json::parse_event_t evento, Json& valor) {
    if (evento == Json::parse_event_t::key && profundidade == 1 && valor.is_string() &&
        !vistas.insert(valor.get<std::string>()).second)
      repetidas.insert(valor.get<std::string>());
    return true;
  };
  Json j = Json::parse(texto, ao_ler, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

bool lista_de_textos(const Json& j, std::vector<std::string>& saida) {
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

std::optional<std::string> ler_texto(const PastaDados& pasta, std::string_view nome) {
  if (!pasta) return std::nullopt;
  auto bytes = ler_bytes((*pasta / nome).string());
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

bool escrever_tudo(int fd, std::string_view texto) {
  while (!texto.empty()) {
    const ssize_t n = ::write(fd, texto.data(), texto.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    texto.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The whole file is written beside the old one and renamed over it, so a
// crash or a full disk leaves either the old content or the new, never a
// truncated file. Every failure is dropped.
void gravar(const PastaDados& pasta, std::string_view nome, const std::string& texto) {
  if (!pasta) return;
  std::error_code erro;
  fs::create_directories(*pasta, erro);  // a failure here makes the open fail

  static std::atomic<unsigned> contador{0};
  const fs::path destino = *pasta / nome;
  fs::path temporario;
  int fd = -1;
  for (int tentativa = 0; fd < 0 && tentativa < 8; ++tentativa) {
    temporario = *pasta / ("." + std::string(nome) + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(contador++));
    // O_EXCL: never write through a stale temporary or a link placed there.
    fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return;
  }
  if (fd < 0) return;
  const bool escrito = escrever_tudo(fd, texto) && ::fsync(fd) == 0;
  const bool fechado = ::close(fd) == 0;
  if (!escrito || !fechado || ::rename(temporario.c_str(), destino.c_str()) != 0) {
    ::unlink(temporario.c_str());
    return;
  }
  // Makes the rename itself survive a crash; best effort.
  const int dir = ::open(pasta->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

PastaDados pasta_de_dados(const char* appdata, const char* xdg_config_home, const char* home) {
  if (appdata != nullptr && appdata[0] != '\0') return fs::path(appdata) / kNomePastaDados;
  // Relative values of XDG_CONFIG_HOME are invalid and ignored.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/')
    return fs::path(xdg_config_home) / kNomePastaDados;
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".config" / kNomePastaDados;
  return std::nullopt;
}

PastaDados pasta_de_dados() {
  return pasta_de_dados(std::getenv("APPDATA"), std::getenv("XDG_CONFIG_HOME"),
                        std::getenv("HOME"));
}

Json sessao_para_json(const Sessao& s) {
  // Object keys sort alphabetically here, which is also the record's order.
  return Json{{"autoRestaurar", s.autoRestaurar},
              {"caminhos", s.caminhos},
              {"verificarAtualizacao", s.verificarAtualizacao}};
}

std::string sessao_para_texto(const Sessao& s) {
  nlohmann::ordered_json j;
  j["autoRestaurar"] = s.autoRestaurar;
  j["caminhos"] = s.caminhos;
  j["verificarAtualizacao"] = s.verificarAtualizacao;
  return compacto(j);
}

std::string recentes_para_texto(const std::vector<std::string>& recentes) {
  return compacto(nlohmann::ordered_json(recentes));
}

std::optional<Sessao> sessao_de_texto(const std::string& texto) {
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
    if (const auto it = j->find("caminhos"); it != j->end() && !lista_de_textos(*it, s.caminhos))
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
    if (j->size() > 1 && !lista_de_textos((*j)[1], s.caminhos)) return std::nullopt;
    if (j->size() > 2 && !booleano((*j)[2], s.verificarAtualizacao)) return std::nullopt;
    return s;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> recentes_de_texto(const std::string& texto) {
  std::set<std::string> repetidas;
  const auto j = analisar(texto, repetidas);
  std::vector<std::string> recentes;
  if (!j || !lista_de_textos(*j, recentes)) return std::nullopt;
  return recentes;
}

Sessao carregar_sessao(const PastaDados& pasta) {
  const auto texto = ler_texto(pasta, kArquivoSessao);
  if (!texto) return {};
  return sessao_de_texto(*texto).value_or(Sessao{});
}

void salvar_sessao(const PastaDados& pasta, const Sessao& s) {
  gravar(pasta, kArquivoSessao, sessao_para_texto(s));
}

std::vector<std::string> carregar_recentes(const PastaDados& pasta) {
  const auto texto = ler_texto(pasta, kArquivoRecentes);
  if (!texto) return {};
  return recentes_de_texto(*texto).value_or(std::vector<std::string>{});
}

void salvar_recentes(const PastaDados& pasta, const std::vector<std::string>& recentes) {
  gravar(pasta, kArquivoRecentes, recentes_para_texto(recentes));
}

Sessao sessao_obter(const PastaDados& pasta, bool oculto) {
  if (oculto) return {};
  Sessao s = carregar_sessao(pasta);
  s.caminhos = ja_existem(s.caminhos);
  return s;
}

void sessao_salvar_caminhos(const PastaDados& pasta, bool oculto,
                            std::vector<std::string> caminhos) {
  if (oculto) return;
  Sessao s = carregar_sessao(pasta);
  s.caminhos = std::move(caminhos);
  salvar_sessao(pasta, s);
}

void sessao_definir_auto(const PastaDados& pasta, bool automatico) {
  Sessao s = carregar_sessao(pasta);
  s.autoRestaurar = automatico;
  salvar_sessao(pasta, s);
}

void sessao_definir_atualizacao(const PastaDados& pasta, bool valor) {
  Sessao s = carregar_sessao(pasta);
  s.verificarAtualizacao = valor;
  salvar_sessao(pasta, s);
}

void recentes_registrar(const PastaDados& pasta, bool oculto, const std::string& caminho) {
  if (oculto) return;
  auto recentes = carregar_recentes(pasta);
  std::erase(recentes, caminho);
  recentes.insert(recentes.begin(), caminho);
  if (recentes.size() > kMaxRecentes) recentes.resize(kMaxRecentes);
  salvar_recentes(pasta, recentes);
}

std::vector<std::string> recentes_listar(const PastaDados& pasta) {
  return ja_existem(carregar_recentes(pasta));
}

void recentes_limpar(const PastaDados& pasta) {
  salvar_recentes(pasta, {});
}

}  // namespace dorvane::host
