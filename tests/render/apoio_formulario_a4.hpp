// Test support for the A4 forms (DANFE, DACTE): reading a rendered sheet back
// block by block and checking the expectations of a table of cases.
#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/documento.hpp"
#include "render/apoio_html.hpp"

namespace dorvane::teste {

// An ordinary taxed item (3 units of 10,50, ICMS 18 %).
inline model::Item itemComum(long long numero, std::string codigo, std::string descricao) {
  model::Item i;
  i.numero = numero;
  i.codigo = std::move(codigo);
  i.descricao = std::move(descricao);
  i.ncm = "73181500";
  i.cst = "000";
  i.cfop = "5102";
  i.unidade = "UN";
  i.quantidade = "3.0000";
  i.valorUnitario = "10.5000000000";
  i.valorTotal = "31.50";
  i.bcIcms = "31.50";
  i.valorIcms = "5.67";
  i.aliqIcms = "18.00";
  return i;
}

inline bool temClasseNo(const pugi::xml_node& no, const std::string& classe) {
  std::istringstream lista(no.attribute("class").value());
  for (std::string c; lista >> c;) {
    if (c == classe) return true;
  }
  return false;
}

// Text of the node without the field boxes inside it (the DANFE's receipt
// text holds the signature boxes after the sentence); <br/> gives "\n".
inline std::string textoSemCampos(const pugi::xml_node& no) {
  if (no.type() == pugi::node_pcdata) return no.value();
  std::string s;
  for (auto filho : no.children()) {
    if (filho.type() == pugi::node_pcdata) {
      s += filho.value();
    } else if (filho.type() == pugi::node_element && !temClasseNo(filho, "campo")) {
      if (std::string(filho.name()) == "br") s += '\n';
      s += textoSemCampos(filho);
    }
  }
  return s;
}

inline std::string tituloDaSecao(const pugi::xml_node& secao) {
  auto h2 = secao.child("h2");
  return temClasseNo(h2, "secao-titulo") ? textoTodo(h2) : std::string();
}

// The sheet's children in order, joined by " | ": a section by its title,
// anything else by its first class.
inline std::string blocos(const pugi::xml_node& folha) {
  std::string r;
  for (auto filho : folha.children()) {
    if (filho.type() != pugi::node_element) continue;
    std::string nome = tituloDaSecao(filho);
    if (nome.empty()) {
      std::string c = filho.attribute("class").value();
      nome = c.substr(0, c.find(' '));
    }
    r += (r.empty() ? "" : " | ") + nome;
  }
  return r;
}

// Field boxes of a block: "" the rows standing directly in the sheet,
// ".classe" the first element of that class, else the section with that title.
inline std::vector<pugi::xml_node> caixasDoBloco(const pugi::xml_node& folha,
                                                 const std::string& bloco) {
  std::vector<pugi::xml_node> r;
  auto juntarDe = [&r](const pugi::xml_node& no) {
    for (auto c : porClasse(no, "campo")) r.push_back(c);
  };
  if (bloco.empty()) {
    for (auto filho : folha.children()) {
      if (temClasseNo(filho, "linha")) juntarDe(filho);
    }
  } else if (bloco[0] == '.') {
    if (auto no = primeiroPorClasse(folha, bloco.substr(1))) juntarDe(no);
  } else {
    for (auto s : porClasse(folha, "secao")) {
      if (tituloDaSecao(s) == bloco) juntarDe(s);
    }
  }
  return r;
}

inline std::string juntarTextos(const std::vector<std::string>& v) {
  std::string r;
  for (std::size_t i = 0; i < v.size(); ++i) r += (i ? "|" : "") + v[i];
  return r;
}

// A class name, or an XPath when it starts with "/": the text (or attribute
// value) of every match, in document order.
inline std::vector<std::string> textosDe(const pugi::xml_document& doc,
                                         const std::string& seletor) {
  std::vector<std::string> r;
  if (!seletor.empty() && seletor[0] == '/') {
    for (const auto& x : doc.select_nodes(seletor.c_str())) {
      r.push_back(x.attribute() ? std::string(x.attribute().value()) : textoSemCampos(x.node()));
    }
  } else {
    for (auto no : porClasse(doc, seletor)) r.push_back(textoSemCampos(no));
  }
  return r;
}

// A field box expected in a block: its value (all boxes of that label in the
// block, joined by "|"; "(nenhuma)" when there is none) and the classes the
// first of them carries.
struct Caixa {
  std::string bloco, rotulo, valor;
  std::string classes;  // space-separated; "" checks none
};

// The texts of a selector (see textosDe), joined by "|".
struct Texto {
  std::string seletor, texto;
};

inline void verificarCaixas(const pugi::xml_node& folha, const std::vector<Caixa>& caixas) {
  for (const auto& c : caixas) {
    SCOPED_TRACE("[" + c.bloco + "] " + c.rotulo);
    std::vector<std::string> valores;
    pugi::xml_node primeira;
    for (auto caixa : caixasDoBloco(folha, c.bloco)) {
      if (textoTodo(primeiroPorClasse(caixa, "campo-rotulo")) != c.rotulo) continue;
      if (!primeira) primeira = caixa;
      valores.push_back(textoTodo(primeiroPorClasse(caixa, "campo-valor")));
    }
    EXPECT_EQ(valores.empty() ? "(nenhuma)" : juntarTextos(valores), c.valor);
    std::istringstream classes(c.classes);
    for (std::string cl; classes >> cl;) EXPECT_TRUE(temClasseNo(primeira, cl)) << cl;
  }
}

inline void verificarTextos(const pugi::xml_document& doc, const std::vector<Texto>& textos,
                            const std::vector<std::string>& ausentes) {
  for (const auto& t : textos) {
    SCOPED_TRACE(t.seletor);
    auto achados = textosDe(doc, t.seletor);
    EXPECT_FALSE(achados.empty()) << "nothing matches";
    EXPECT_EQ(juntarTextos(achados), t.texto);
  }
  for (const auto& a : ausentes) EXPECT_TRUE(textosDe(doc, a).empty()) << a;
}

}  // namespace dorvane::teste
