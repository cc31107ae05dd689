#include "src/regras/comandos.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "src/regras/contrato.hpp"

namespace dorvane::host {

struct Conclusao::Estado {
  explicit Estado(Responder r) : responder(std::move(r)) {}
  // Runs on whichever thread drops the last copy.
  ~Estado() {
    if (!respondida.exchange(true)) responder(tl::unexpected(std::string(kCanalFechado)));
  }

  Responder responder;
  std::atomic<bool> respondida{false};
};

Conclusao::Conclusao(Responder responder)
    : estado_(std::make_shared<Estado>(std::move(responder))) {}

void Conclusao::operator()(Resposta resposta) const {
  if (!estado_->respondida.exchange(true)) estado_->responder(std::move(resposta));
}

namespace {

using Valor = std::variant<std::string, bool, std::vector<std::string>, std::optional<std::string>>;
using Valores = std::vector<Valor>;
// Runs the body with the decoded arguments.
using Executar = void (*)(Servicos&, JanelaId, Valores&, const Conclusao&);

struct Entrada {
  DescricaoChamada descricao;
  Executar executar;
};

const std::string& texto(Valores& v, std::size_t i) {
  return std::get<std::string>(v[i]);
}
bool booleano(Valores& v, std::size_t i) {
  return std::get<bool>(v[i]);
}
const std::vector<std::string>& lista(Valores& v, std::size_t i) {
  return std::get<std::vector<std::string>>(v[i]);
}
const std::optional<std::string>& opcional(Valores& v, std::size_t i) {
  return std::get<std::optional<std::string>>(v[i]);
}

// The fields of an answer's record.
struct Campo {
  std::string_view chave;
  std::string_view tipo;
};

struct Registro {
  std::string_view nome;
  std::span<const Campo> campos;
};

// kRegistros, and kComandos and kServicos, one entry per call of
// contrato/contrato.json.
#include "src/regras/contrato_tabela.inc"

template <std::size_t N>
constexpr auto descricoes(const Entrada (&entradas)[N]) {
  std::array<DescricaoChamada, N> d{};
  for (std::size_t i = 0; i < N; ++i) d[i] = entradas[i].descricao;
  return d;
}
constexpr auto kDescricoesDosComandos = descricoes(kComandos);
constexpr auto kDescricoesDosServicos = descricoes(kServicos);

const Entrada* procurar(Via via, std::string_view nome) {
  const std::span<const Entrada> entradas = via == Via::Comando
                                                ? std::span<const Entrada>(kComandos)
                                                : std::span<const Entrada>(kServicos);
  for (const auto& e : entradas)
    if (e.descricao.nome == nome) return &e;
  return nullptr;
}

bool listaDeTextos(const nlohmann::json& v) {
  if (!v.is_array()) return false;
  for (const auto& item : v)
    if (!item.is_string()) return false;
  return true;
}

// Decodes the arguments in the listed order; the first that cannot be
// decoded gives the error and stops.
std::optional<std::string> decodificar(Via via, const DescricaoChamada& c,
                                       const nlohmann::json& args, Valores& saida) {
  for (const auto& a : c.argumentos) {
    const nlohmann::json* v = nullptr;
    if (args.is_object()) {
      const auto it = args.find(a.chave);
      if (it != args.end()) v = &*it;
    }
    if (a.tipo == TipoArgumento::TextoOpcional && (v == nullptr || v->is_null())) {
      saida.emplace_back(std::optional<std::string>());
      continue;
    }
    if (v == nullptr) return erroArgumentoAusente(via, c.nome, a.chave, a.tipo);
    switch (a.tipo) {
      case TipoArgumento::Texto:
        if (!v->is_string()) return erroTipoInvalido(via, c.nome, a.chave, a.tipo);
        saida.emplace_back(v->get<std::string>());
        break;
      case TipoArgumento::TextoOpcional:
        if (!v->is_string()) return erroTipoInvalido(via, c.nome, a.chave, a.tipo);
        saida.emplace_back(std::optional<std::string>(v->get<std::string>()));
        break;
      case TipoArgumento::Booleano:
        if (!v->is_boolean()) return erroTipoInvalido(via, c.nome, a.chave, a.tipo);
        saida.emplace_back(v->get<bool>());
        break;
      case TipoArgumento::ListaDeTextos:
        if (!listaDeTextos(*v)) return erroTipoInvalido(via, c.nome, a.chave, a.tipo);
        saida.emplace_back(v->get<std::vector<std::string>>());
        break;
    }
  }
  return std::nullopt;
}

std::string_view nomeDoTipo(TipoArgumento t) {
  switch (t) {
    case TipoArgumento::Texto:
      return "um texto";
    case TipoArgumento::Booleano:
      return "um booleano";
    case TipoArgumento::ListaDeTextos:
      return "uma lista de textos";
    case TipoArgumento::TextoOpcional:
      return "um texto ou null";
  }
  return "";
}

std::string chamada(Via via, std::string_view nome) {
  return (via == Via::Comando ? "Comando “" : "Serviço “") + std::string(nome) + "”";
}

}  // namespace

bool respostaConfere(std::string_view tipo, const nlohmann::json& valor) {
  if (tipo.ends_with("[]")) {
    const auto item = tipo.substr(0, tipo.size() - 2);
    return valor.is_array() && std::all_of(valor.begin(), valor.end(),
                                           [&](const auto& v) { return respostaConfere(item, v); });
  }
  if (tipo == "nulo") return valor.is_null();
  if (tipo == "texto") return valor.is_string();
  if (tipo == "texto?") return valor.is_string() || valor.is_null();
  if (tipo == "booleano") return valor.is_boolean();
  for (const auto& r : kRegistros) {
    if (r.nome != tipo) continue;
    if (!valor.is_object() || valor.size() != r.campos.size()) return false;
    return std::all_of(r.campos.begin(), r.campos.end(), [&](const Campo& c) {
      const auto it = valor.find(c.chave);
      return it != valor.end() && respostaConfere(c.tipo, *it);
    });
  }
  return false;
}

std::span<const DescricaoChamada> comandos() {
  return kDescricoesDosComandos;
}

std::span<const DescricaoChamada> servicos() {
  return kDescricoesDosServicos;
}

std::string erroChamadaDesconhecida(Via via, std::string_view nome) {
  return (via == Via::Comando ? "Comando desconhecido: “" : "Serviço desconhecido: “") +
         std::string(nome) + "”.";
}

std::string erroArgumentoAusente(Via via, std::string_view nome, std::string_view chave,
                                 TipoArgumento esperado) {
  if (via == Via::Servico) return erroTipoInvalido(via, nome, chave, esperado);
  return chamada(via, nome) + ": falta o argumento “" + std::string(chave) + "”.";
}

std::string erroTipoInvalido(Via via, std::string_view nome, std::string_view chave,
                             TipoArgumento esperado) {
  return chamada(via, nome) + ": o argumento “" + std::string(chave) + "” deve ser " +
         std::string(nomeDoTipo(esperado)) + ".";
}

void Despachante::despachar(Via via, std::string_view nome, const nlohmann::json& argumentos,
                            JanelaId janela, const Conclusao& conclusao) const {
  const Entrada* e = procurar(via, nome);
  if (e == nullptr) return conclusao(tl::unexpected(erroChamadaDesconhecida(via, nome)));
  Valores valores;
  if (auto erro = decodificar(via, e->descricao, argumentos, valores))
    return conclusao(tl::unexpected(std::move(*erro)));
  e->executar(servicos_, janela, valores, conclusao);
}

}  // namespace dorvane::host
