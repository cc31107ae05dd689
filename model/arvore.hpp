// The document tree: the XML text read into local-named values.
//
// The tree is a light view over the parsed XML, so reading a 12 MB document
// costs little more than the parse itself. A `Valor` is one of:
//  - nothing (a missing path),
//  - a text (an element with no attributes and no child elements, an
//    attribute, or a record's "#text"),
//  - a record (any other element: "@_" attributes, "#text", one entry per
//    distinct child name),
//  - a list (the children of one record that share a name, in order).
// Values stay valid as long as the `Arvore` they came from.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "model/documento.hpp"

namespace dorvane::model {

class Valor {
 public:
  Valor() = default;

  bool existe() const { return tipo_ != Tipo::Nada; }
  bool ehLista() const { return tipo_ == Tipo::Lista; }
  bool ehRegistro() const;
  bool ehTexto() const { return existe() && !ehLista() && !ehRegistro(); }

  // Entry of a record: "@_nome" (attribute), "#text" (own text, only when not
  // empty) or a child name. Nothing for any other shape or a missing entry.
  Valor operator[](std::string_view nome) const;

  // The value's text: its own text for an element, the attribute's value,
  // the empty text for nothing or a list.
  std::string texto() const;

  // The members of a list; a single value gives itself; nothing, none.
  std::vector<Valor> itens() const;

  // The value of the first entry (attributes, then children in document
  // order) whose name begins with `prefixo`.
  Valor primeiroComPrefixo(std::string_view prefixo) const;

  // A copy of this part of the tree that no longer needs the `Arvore`.
  ValorArvore copiar() const;

 private:
  friend class Arvore;
  friend class Registro;
  enum class Tipo : std::uint8_t { Nada, Elemento, Atributo, TextoProprio, Lista };

  Tipo tipo_ = Tipo::Nada;
  pugi::xml_node no_;             // the element, or the first member of a list
  pugi::xml_attribute atributo_;  // Tipo::Atributo
};

// A record's entries indexed once, for reading many fields of the same
// record: each lookup then costs a scan of the distinct child names instead of
// a scan of all children. Reads exactly like `Valor::operator[]`.
class Registro {
 public:
  explicit Registro(const Valor& v);
  Valor operator[](std::string_view nome) const;
  const Valor& valor() const { return valor_; }

 private:
  struct Entrada {
    std::string_view nome;
    pugi::xml_node primeiro;
    bool repetido;
  };
  // Fiscal records have a few dozen distinct child names at most; larger
  // ones spill into `demais_`.
  static constexpr std::size_t kNaPilha = 32;
  Valor valor_;
  std::array<Entrada, kNaPilha> filhos_;  // only the first `quantos_` are set
  std::size_t quantos_ = 0;
  std::vector<Entrada> demais_;
};

// textoDe, comoLista and primeiroComPrefixo: the three ways the mappings read
// the tree.
inline std::string textoDe(const Valor& v) {
  return v.texto();
}
inline std::vector<Valor> comoLista(const Valor& v) {
  return v.itens();
}
inline Valor primeiroComPrefixo(const Valor& registro, std::string_view prefixo) {
  return registro.primeiroComPrefixo(prefixo);
}

// Elements opened with a start and an end tag at this depth or deeper (the
// document element being depth 1) make the text unreadable.
inline constexpr int kProfundidadeMaxima = 101;

class Arvore {
 public:
  // Parses `texto` (UTF-8, already checked to begin with "<"). `linhaInicial`
  // is the line of the text's first character in what the user gave, so that
  // error positions point into the user's file. On failure, the parser's
  // message with line and column.
  static tl::expected<std::unique_ptr<Arvore>, std::string> ler(std::string_view texto,
                                                                int linhaInicial = 1);

  // The top of the tree: a record holding the document element.
  Valor topo() const;

 private:
  Arvore() = default;
  pugi::xml_document doc_;
};

}  // namespace dorvane::model
