#include "render/primitivas.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/apoio_html.hpp"

namespace dorvane::render {
namespace {

using teste::lerFragmento;
using teste::primeiroPorClasse;
using teste::textoTodo;

struct CasoCampo {
  const char* nome;
  std::optional<std::string_view> valor;
  OpcoesCampo opcoes;
  std::string classesEsperadas;
  std::string valorEsperado;
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoCampo& c, std::ostream* os) {
  *os << c.nome;
}

class CampoPrimitiva : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(CampoPrimitiva, MontaRotuloValorEClasses) {
  const auto& c = GetParam();
  const auto f = lerFragmento(Campo("UF", c.valor, c.opcoes).str());
  const auto raiz = f->doc.first_child();
  EXPECT_STREQ(raiz.name(), "div");
  EXPECT_EQ(std::string(raiz.attribute("class").value()), c.classesEsperadas);

  // Exactly the label span then the value span, nothing else.
  const auto rotulo = raiz.first_child();
  const auto valor = rotulo.next_sibling();
  EXPECT_STREQ(rotulo.name(), "span");
  EXPECT_STREQ(rotulo.attribute("class").value(), "campo-rotulo");
  EXPECT_EQ(textoTodo(rotulo), "UF");
  EXPECT_STREQ(valor.name(), "span");
  EXPECT_STREQ(valor.attribute("class").value(), "campo-valor");
  EXPECT_EQ(textoTodo(valor), c.valorEsperado);
  EXPECT_FALSE(valor.next_sibling());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CampoPrimitiva,
    ::testing::Values(
        CasoCampo{"ComValor", "SP", {}, "campo", "SP"},
        // A box without value keeps a single space; an empty value stays empty.
        CasoCampo{"SemValor", std::nullopt, {}, "campo", " "},
        CasoCampo{"ValorVazio", "", {}, "campo", ""},
        CasoCampo{"Numerico", "1,00", {.num = true}, "campo campo-num", "1,00"},
        CasoCampo{"NumericoComClasses",
                  "9",
                  {.classes = "w-uf destaque", .num = true},
                  "campo campo-num w-uf destaque",
                  "9"},
        CasoCampo{
            "QuebrasDeLinhaFicamNoTexto", "a\nb", {.classes = "cresce"}, "campo cresce", "a\nb"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(CampoComConteudo, ConteudoSubstituiOValor) {
  const auto f = lerFragmento(
      CampoComConteudo("CHAVE", elemento("b", "x", Html::texto("1 & 2")), {.classes = "cresce"})
          .str());
  const auto valor = primeiroPorClasse(f->doc, "campo-valor");
  ASSERT_TRUE(valor);
  EXPECT_STREQ(valor.first_child().name(), "b");
  EXPECT_EQ(textoTodo(valor), "1 & 2");
}

TEST(CampoRotulo, RotuloEhEscapado) {
  const std::string html = Campo("<b>&", std::string_view("x")).str();
  EXPECT_NE(html.find("&lt;b&gt;&amp;"), std::string::npos) << html;
  const auto f = lerFragmento(html);
  EXPECT_EQ(textoTodo(primeiroPorClasse(f->doc, "campo-rotulo")), "<b>&");
}

TEST(LinhaPrimitiva, GuardaOsCamposEmOrdem) {
  const auto f =
      lerFragmento(Linha({Campo("A", std::string_view("1")), Campo("B", std::nullopt)}).str());
  const auto linha = f->doc.first_child();
  EXPECT_STREQ(linha.attribute("class").value(), "linha");
  const auto campos = teste::campos(linha);
  ASSERT_EQ(campos.size(), 2u);
  EXPECT_EQ(campos[0], (std::pair<std::string, std::string>{"A", "1"}));
  EXPECT_EQ(campos[1], (std::pair<std::string, std::string>{"B", " "}));
}

TEST(LinhaPrimitiva, VaziaEhSoODiv) {
  EXPECT_EQ(Linha({}).str(), "<div class=\"linha\"></div>");
}

struct CasoSecao {
  const char* nome;
  std::string_view titulo;
  std::string_view classes;
  std::string classesEsperadas;
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoSecao& c, std::ostream* os) {
  *os << c.nome;
}

class SecaoPrimitiva : public ::testing::TestWithParam<CasoSecao> {};

TEST_P(SecaoPrimitiva, TituloSoQuandoDado) {
  const auto& c = GetParam();
  const auto f = lerFragmento(Secao(c.titulo, c.classes, Html::texto("corpo")).str());
  const auto secao = f->doc.first_child();
  EXPECT_STREQ(secao.name(), "section");
  EXPECT_EQ(std::string(secao.attribute("class").value()), c.classesEsperadas);
  const auto primeiro = secao.first_child();
  if (c.titulo.empty()) {
    EXPECT_EQ(primeiro.type(), pugi::node_pcdata);
    EXPECT_FALSE(secao.child("h2"));
  } else {
    EXPECT_STREQ(primeiro.name(), "h2");
    EXPECT_STREQ(primeiro.attribute("class").value(), "secao-titulo");
    EXPECT_EQ(textoTodo(primeiro), std::string(c.titulo));
    EXPECT_EQ(primeiro.next_sibling().type(), pugi::node_pcdata);
  }
  EXPECT_EQ(std::string(secao.last_child().value()), "corpo");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SecaoPrimitiva,
    ::testing::Values(CasoSecao{"ComTitulo", "DESTINATÁRIO / REMETENTE", "", "secao"},
                      CasoSecao{"SemTitulo", "", "", "secao"},
                      CasoSecao{"ComClasses", "ITENS", "secao-itens", "secao secao-itens"},
                      CasoSecao{"SemTituloComClasses", "", "dacte-obs-cresce",
                                "secao dacte-obs-cresce"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace dorvane::render
