// The channel between the page and the host: one dispatcher for every call
// the page may make, commands ({comando, argumentos}) and platform services
// ({servico, argumentos}) alike, and the one guard that answers each call
// exactly once. The calls themselves (names, argument keys and types,
// answers) are declared once in contrato/contrato.json, from which the build
// writes the `Servicos` interface (src/regras/contrato.hpp, one body per
// call) and the dispatcher's table; this part knows nothing of windows or
// threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace dorvane::host {

// One answer: the call's JSON value (null when it gives nothing back) or
// one error text, shown by the page as written.
using Resposta = tl::expected<nlohmann::json, std::string>;

// Delivers the answer of one call back to the page.
using Responder = std::function<void(Resposta)>;

// The window whose page sent the call. Opaque here: only the windowing layer
// knows what it stands for.
enum class JanelaId : std::uint64_t {};

// Text of a call dropped without an answer.
inline constexpr std::string_view kCanalFechado = "Canal fechado antes de concluir o PDF.";

// Answers one call exactly once, from any thread. Copies share the call: the
// first answer goes to the page and later ones are dropped. If the last copy
// goes away unanswered, the page gets `kCanalFechado`, so a call is never
// left without an answer.
class Conclusao {
 public:
  explicit Conclusao(Responder responder);

  void operator()(Resposta resposta) const;

 private:
  struct Estado;
  std::shared_ptr<Estado> estado_;
};

// The two roads of the channel; each has its own names and its own words in
// the channel's errors.
enum class Via { Comando, Servico };

// JSON types an argument may take.
enum class TipoArgumento {
  Texto,          // a JSON string
  Booleano,       // true or false
  ListaDeTextos,  // an array of strings
  TextoOpcional,  // a JSON string; a missing key or null leave it absent
};

struct Argumento {
  std::string_view chave;
  TipoArgumento tipo;
};

struct DescricaoChamada {
  std::string_view nome;
  std::span<const Argumento> argumentos;  // in decoding order
  bool assincrono;                        // the body answers through its `Conclusao`
  std::string_view resposta;              // the answer's declared shape
};

// Every command, and every platform service, the page may call; no other
// name is answered on that road.
std::span<const DescricaoChamada> comandos();
std::span<const DescricaoChamada> servicos();

// Errors of the channel itself: the call does not run. A service names a
// missing key as one of the wrong type.
std::string erroChamadaDesconhecida(Via via, std::string_view nome);
std::string erroArgumentoAusente(Via via, std::string_view nome, std::string_view chave,
                                 TipoArgumento esperado);
std::string erroTipoInvalido(Via via, std::string_view nome, std::string_view chave,
                             TipoArgumento esperado);

// Whether `valor` has the shape `tipo` declares in contrato/contrato.json
// ("texto", "texto?", "texto[]", "booleano", "nulo", a record, a list of
// records): a record has exactly its fields. Holds the bodies to the table.
bool respostaConfere(std::string_view tipo, const nlohmann::json& valor);

class Servicos;  // src/regras/contrato.hpp, written by the build

// Runs one call from the page: finds it by its exact name on its road,
// decodes `argumentos` (a JSON object; keys not listed are ignored, anything
// but an object counts as one without keys) and runs the body. `conclusao`
// answers the call: before returning for every call whose body returns its
// answer, and when the body answers for an asynchronous one (an
// `erro_headless` that ends the process answers nothing). A call with a
// channel error never reaches `servicos`.
class Despachante {
 public:
  explicit Despachante(Servicos& servicos) : servicos_(servicos) {}

  void despachar(Via via, std::string_view nome, const nlohmann::json& argumentos, JanelaId janela,
                 const Conclusao& conclusao) const;

 private:
  Servicos& servicos_;
};

}  // namespace dorvane::host
