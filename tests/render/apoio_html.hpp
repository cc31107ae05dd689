// Test support: parse a rendered fragment back (it is well-formed XML) and
// query it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace dorvane::teste {

struct FragmentoLido {
  pugi::xml_document doc;
  pugi::xml_parse_result resultado;
};

// Parses the fragment; fails the current test when it is not well-formed.
inline std::unique_ptr<FragmentoLido> lerFragmento(const std::string& html) {
  auto f = std::make_unique<FragmentoLido>();
  f->resultado = f->doc.load_buffer(
      html.data(), html.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  EXPECT_TRUE(f->resultado) << f->resultado.description() << " at offset " << f->resultado.offset
                            << "\n"
                            << html;
  return f;
}

// XPath predicate for "has the class c" on the context element.
inline std::string temClasse(const std::string& c) {
  return "contains(concat(' ', normalize-space(@class), ' '), ' " + c + " ')";
}

// Every element with the class, in document order.
inline std::vector<pugi::xml_node> porClasse(const pugi::xml_node& raiz, const std::string& c) {
  std::vector<pugi::xml_node> r;
  for (const auto& x : raiz.select_nodes(("descendant-or-self::*[" + temClasse(c) + "]").c_str())) {
    r.push_back(x.node());
  }
  return r;
}

// The first element with the class (an empty node when there is none).
inline pugi::xml_node primeiroPorClasse(const pugi::xml_node& raiz, const std::string& c) {
  auto v = porClasse(raiz, c);
  return v.empty() ? pugi::xml_node() : v.front();
}

// All text inside the node, concatenated in document order (<br/> gives "\n").
inline std::string textoTodo(const pugi::xml_node& no) {
  std::string s;
  for (auto filho : no.children()) {
    if (filho.type() == pugi::node_pcdata || filho.type() == pugi::node_cdata) {
      s += filho.value();
    } else if (filho.type() == pugi::node_element) {
      if (std::string(filho.name()) == "br") s += '\n';
      s += textoTodo(filho);
    }
  }
  return s;
}

// Map of field label -> value text for every "campo" box under `raiz`
// (the last box wins when a label repeats).
inline std::vector<std::pair<std::string, std::string>> campos(const pugi::xml_node& raiz) {
  std::vector<std::pair<std::string, std::string>> r;
  for (const auto& c : porClasse(raiz, "campo")) {
    r.emplace_back(textoTodo(primeiroPorClasse(c, "campo-rotulo")),
                   textoTodo(primeiroPorClasse(c, "campo-valor")));
  }
  return r;
}

}  // namespace dorvane::teste
