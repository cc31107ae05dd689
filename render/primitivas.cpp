#include "render/primitivas.hpp"

#include <string>

namespace dorvane::render {

namespace {

std::string classesDoCampo(const OpcoesCampo& opcoes) {
  std::string c = "campo";
  if (opcoes.num) c += " campo-num";
  if (!opcoes.classes.empty()) {
    c += ' ';
    c += opcoes.classes;
  }
  return c;
}

}  // namespace

Html Campo(std::string_view rotulo, std::optional<std::string_view> valor, OpcoesCampo opcoes) {
  // A box that never receives a value (always-blank fields) holds one space;
  // a value that is merely empty stays empty and the box keeps its height
  // through the stylesheet.
  return CampoComConteudo(rotulo, Html::texto(valor ? *valor : std::string_view(" ")), opcoes);
}

Html CampoComConteudo(std::string_view rotulo, const Html& conteudo, OpcoesCampo opcoes) {
  return elemento("div", classesDoCampo(opcoes),
                  elemento("span", "campo-rotulo", Html::texto(rotulo)) +
                      elemento("span", "campo-valor", conteudo));
}

Html Linha(const std::vector<Html>& campos) {
  return elemento("div", "linha", juntar(campos));
}

Html Secao(std::string_view titulo, std::string_view classes, const Html& conteudo) {
  std::string c = "secao";
  if (!classes.empty()) {
    c += ' ';
    c += classes;
  }
  Html corpo;
  if (!titulo.empty()) corpo += elemento("h2", "secao-titulo", Html::texto(titulo));
  corpo += conteudo;
  return elemento("section", c, corpo);
}

}  // namespace dorvane::render
