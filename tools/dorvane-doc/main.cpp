// dorvane-doc: reads a fiscal XML document and prints it as JSON or as a
// standalone HTML page of its printed form.
//
//   dorvane-doc json ARQUIVO.xml   the normalized document, one JSON object
//   dorvane-doc html ARQUIVO.xml   the printed form with its stylesheet
//
// "-" reads standard input. Exit status 0 on success; 1 with the reason alone
// on standard error when the file cannot be read or is not a supported
// document; 2 on wrong usage.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "model/documento_json.hpp"
#include "model/formatar.hpp"
#include "model/leitor.hpp"
#include "render/formularios.hpp"
#include "src/nucleo/arquivos.hpp"

namespace {

constexpr std::string_view kUso =
    "Uso: dorvane-doc json|html ARQUIVO.xml\n"
    "  json  imprime o documento normalizado em JSON\n"
    "  html  imprime uma página HTML com o documento impresso\n"
    "  ARQUIVO \"-\" lê a entrada padrão\n";

std::string nomeDoArquivo(const std::string& caminho) {
  const auto barra = caminho.find_last_of("/\\");
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dorvane;
  if (argc != 3 || (std::string_view(argv[1]) != "json" && std::string_view(argv[1]) != "html")) {
    std::cerr << kUso;
    return 2;
  }
  const std::string comando = argv[1];
  const std::string caminho = argv[2];

  // Read as the host reads a file, so the tool sees the same text as the viewer.
  auto texto =
      caminho == "-" ? host::ler_descritor(STDIN_FILENO, caminho) : host::ler_arquivo(caminho);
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
