#include "render/html.hpp"

#include <charconv>

namespace dorvane::render {

std::string escapar(std::string_view t) {
  std::string s;
  s.reserve(t.size());
  for (char c : t) {
    switch (c) {
      case '&':
        s += "&amp;";
        break;
      case '<':
        s += "&lt;";
        break;
      case '>':
        s += "&gt;";
        break;
      case '"':
        s += "&quot;";
        break;
      case '\'':
        s += "&#39;";
        break;
      default:
        s += c;
    }
  }
  return s;
}

namespace {

std::string abertura(std::string_view tag, std::string_view classes,
                     std::initializer_list<Atributo> atributos) {
  std::string s = "<";
  s += tag;
  if (!classes.empty()) {
    s += " class=\"";
    s += escapar(classes);
    s += '"';
  }
  for (const auto& a : atributos) {
    s += ' ';
    s += a.nome;
    s += "=\"";
    s += escapar(a.valor);
    s += '"';
  }
  return s;
}

}  // namespace

Html elemento(std::string_view tag, std::string_view classes, const Html& conteudo,
              std::initializer_list<Atributo> atributos) {
  std::string s = abertura(tag, classes, atributos);
  s += '>';
  s += conteudo.str();
  s += "</";
  s += tag;
  s += '>';
  return Html::confiavel(std::move(s));
}

Html elementoVazio(std::string_view tag, std::string_view classes,
                   std::initializer_list<Atributo> atributos) {
  return Html::confiavel(abertura(tag, classes, atributos) + "/>");
}

Html quebra() {
  return Html::confiavel("<br/>");
}

Html juntar(const std::vector<Html>& partes) {
  Html h;
  for (const auto& p : partes) h += p;
  return h;
}

std::string comprimentoCss(double v, int casas, std::string_view unidade) {
  char b[32];
  auto [fim, erro] = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, casas);
  return std::string(b, erro == std::errc() ? fim : b) + std::string(unidade);
}

}  // namespace dorvane::render
