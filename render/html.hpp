// Markup of the printed forms. Document values only enter through
// `Html::texto`, which escapes them; the forms' own fixed markup is built
// with `elemento` and the literals below. The output is well-formed XML
// (void elements are written "<br/>"), which HTML parsers accept as is.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane::render {

// Escapes & < > " ' for use in text and in double-quoted attribute values.
std::string escapar(std::string_view texto);

class Html {
 public:
  Html() = default;
  // A document value or fixed text, escaped.
  static Html texto(std::string_view t) { return Html(escapar(t)); }
  // Markup produced by the renderer itself (never from document values).
  static Html confiavel(std::string markup) { return Html(std::move(markup)); }

  Html& operator+=(const Html& outro) {
    s_ += outro.s_;
    return *this;
  }
  friend Html operator+(Html a, const Html& b) { return a += b; }

  const std::string& str() const { return s_; }
  bool vazio() const { return s_.empty(); }

 private:
  explicit Html(std::string s) : s_(std::move(s)) {}
  std::string s_;
};

// An attribute written into a start tag; the value is escaped.
struct Atributo {
  std::string_view nome;
  std::string_view valor;
};

// <tag class="classes" attrs...>conteudo</tag>; no class attribute when
// `classes` is empty.
Html elemento(std::string_view tag, std::string_view classes, const Html& conteudo = {},
              std::initializer_list<Atributo> atributos = {});
// <tag class="classes" attrs.../> for void elements (img, br).
Html elementoVazio(std::string_view tag, std::string_view classes = {},
                   std::initializer_list<Atributo> atributos = {});
// "<br/>"
Html quebra();
// Concatenation of a list of pieces.
Html juntar(const std::vector<Html>& partes);
// A CSS length with `casas` decimals, whatever the process's locale (the
// page's process runs under the user's, where printf writes a comma).
std::string comprimentoCss(double v, int casas, std::string_view unidade);

}  // namespace dorvane::render
