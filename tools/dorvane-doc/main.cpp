// dorvane-doc: reads a fiscal XML document and prints it as JSON or as a
// standalone HTML page of its printed form.
//
//   dorvane-doc json ARQUIVO.xml   the normalized document, one JSON object
//   dorvane-doc html ARQUIVO.xml   the printed form with its stylesheet
//   dorvane-doc nucleo             one call of the page's core (below)
//
// "-" reads standard input. Exit status 0 on success; 1 with the reason alone
// on standard error when the file cannot be read or is not a supported
// document; 2 on wrong usage.
//
// `nucleo` answers one request on standard input,
//   {"funcao": "lerDocumento" | "renderizarDocumento" | "tituloDocumento" | "qrDataUrl",
//    "argumentos": [...]}
// (lerDocumento's argument may also be a file's bytes as an array of numbers,
// decoded as a file is, for the page's reads of browser files) with {"valor": ...} or {"erro":
// "message"} (exit 0 either way; 2 for a request it cannot understand). It calls the core's facade,
// as the web process extension does, so the page's tests run what the page runs.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "fachada/fachada.hpp"
#include "leitura/leitura.hpp"
#include "model/documento_json.hpp"
#include "model/formatar.hpp"
#include "model/leitor.hpp"
#include "model/unicode.hpp"
#include "render/formularios.hpp"

namespace {

constexpr std::string_view kUso =
    "Uso: dorvane-doc json|html ARQUIVO.xml\n"
    "  json  imprime o documento normalizado em JSON\n"
    "  html  imprime uma página HTML com o documento impresso\n"
    "  ARQUIVO \"-\" lê a entrada padrão\n"
    "Uso: dorvane-doc nucleo < PEDIDO.json\n"
    "  uma chamada do núcleo da página: {\"funcao\": ..., \"argumentos\": [...]}\n";

std::string nomeDoArquivo(const std::string& caminho) {
  const auto barra = caminho.find_last_of("/\\");
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

using Json = nlohmann::json;

// The answer to one core request, or nothing when the request is malformed.
std::optional<Json> responder(const Json& pedido) {
  namespace fachada = dorvane::fachada;
  if (!pedido.is_object() || !pedido.contains("funcao") || !pedido["funcao"].is_string() ||
      !pedido.contains("argumentos") || !pedido["argumentos"].is_array())
    return std::nullopt;
  const auto funcao = pedido["funcao"].get<std::string>();
  const Json& args = pedido["argumentos"];
  const auto texto = [&](std::size_t i) { return args.size() > i && args[i].is_string(); };
  const auto responderCom = [](const fachada::Resposta& r, bool ehJson) -> Json {
    if (!r) return Json{{"erro", r.error()}};
    return Json{{"valor", ehJson ? Json::parse(*r) : Json(*r)}};
  };

  if (funcao == "lerDocumento") {
    if (args.size() > 0 && args[0].is_array()) {
      std::string bytes;
      for (const auto& b : args[0]) {
        if (!b.is_number_unsigned() || b.get<unsigned>() > 255) return std::nullopt;
        bytes.push_back(static_cast<char>(b.get<unsigned>()));
      }
      return responderCom(fachada::lerDocumento(dorvane::model::textoDeBytes(bytes)), true);
    }
    if (!texto(0)) return std::nullopt;
    return responderCom(fachada::lerDocumento(args[0].get<std::string>()), true);
  }
  if (funcao == "qrDataUrl") {
    if (!texto(0) || args.size() < 2 || !args[1].is_number()) return std::nullopt;
    return Json{{"valor", fachada::qrDataUrl(args[0].get<std::string>(), args[1].get<double>())}};
  }
  if (funcao != "renderizarDocumento" && funcao != "tituloDocumento") return std::nullopt;
  if (args.empty()) return std::nullopt;
  // The document comes back as the page holds it, through JSON; anything
  // but an object is no document.
  const std::string doc = args[0].is_object() ? args[0].dump() : std::string();
  if (funcao == "renderizarDocumento")
    return responderCom(fachada::renderizarDocumento(doc), false);
  return responderCom(fachada::tituloDocumento(doc, texto(1) ? args[1].get<std::string>() : ""),
                      false);
}

int nucleo() {
  const std::string entrada{std::istreambuf_iterator<char>(std::cin), {}};
  const auto pedido = Json::parse(entrada, nullptr, false);
  const auto resposta = pedido.is_discarded() ? std::nullopt : responder(pedido);
  if (!resposta) {
    std::cerr << kUso;
    return 2;
  }
  std::cout << resposta->dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace

namespace {

int executar(int argc, char** argv) {
  using namespace dorvane;
  if (argc == 2 && std::string_view(argv[1]) == "nucleo") return nucleo();
  if (argc != 3 || (std::string_view(argv[1]) != "json" && std::string_view(argv[1]) != "html")) {
    std::cerr << kUso;
    return 2;
  }
  const std::string comando = argv[1];
  const std::string caminho = argv[2];

  // Read as the host reads a file, so the tool sees the same text as the viewer.
  auto texto =
      caminho == "-" ? leitura::lerDescritor(STDIN_FILENO, caminho) : leitura::lerArquivo(caminho);
  if (!texto) {
    std::cerr << texto.error() << '\n';
    return 1;
  }
  auto documento = model::lerDocumento(*texto);
  if (!documento) {
    std::cerr << documento.error() << '\n';
    return 1;
  }
  if (comando == "json") {
    std::cout << model::documentoParaJson(*documento) << '\n';
  } else {
    const auto titulo =
        model::tituloDocumento(*documento, caminho == "-" ? "" : nomeDoArquivo(caminho));
    std::cout << render::paginaCompleta(*documento, titulo);
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Anything thrown (out of memory, say) is a message and status 1, never
  // an abort.
  try {
    return executar(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "dorvane-doc: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "dorvane-doc: falha inesperada\n";
  }
  return 1;
}
