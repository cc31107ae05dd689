#include "render/formularios.hpp"

#include <gtest/gtest.h>

#include <string>

#include "render/apoio_html.hpp"

namespace dorvane::render {
namespace {

using teste::lerFragmento;

struct CasoTipo {
  const char* nome;
  model::Documento doc;
  std::string classes;
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoTipo& c, std::ostream* os) {
  *os << c.nome;
}

model::DocumentoNfe nfe(const char* tipo) {
  model::DocumentoNfe d;
  d.tipo = tipo;
  return d;
}

class RenderizarDocumento : public ::testing::TestWithParam<CasoTipo> {};

TEST_P(RenderizarDocumento, FormaPeloTipo) {
  const auto& c = GetParam();
  const auto f = lerFragmento(renderizarDocumento(c.doc));
  const auto raiz = f->doc.first_child();
  EXPECT_STREQ(raiz.name(), "div");
  EXPECT_EQ(std::string(raiz.attribute("class").value()), c.classes);
  EXPECT_FALSE(raiz.next_sibling());
}

INSTANTIATE_TEST_SUITE_P(Casos, RenderizarDocumento,
                         ::testing::Values(CasoTipo{"Nfce", nfe("nfce"), "nfce cupom"},
                                           CasoTipo{"Nfe", nfe("nfe"), "danfe folha-a4"},
                                           CasoTipo{"Cte", model::DocumentoCte{},
                                                    "dacte folha-a4"}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST(PaginaCompleta, PaginaAutonomaComTituloEscapado) {
  const std::string titulo = "</title><script>alert(1)</script> & \"NFC-e 1.234\"";
  const std::string pagina = paginaCompleta(nfe("nfce"), titulo);
  EXPECT_EQ(pagina.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_EQ(pagina.find("<script"), std::string::npos);

  // The page is well-formed too, so it can be read back whole.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(pagina.data(), pagina.size()));
  const auto html = doc.child("html");
  EXPECT_STREQ(html.attribute("lang").value(), "pt-BR");
  const auto head = html.child("head");
  EXPECT_STREQ(head.child("meta").attribute("charset").value(), "utf-8");
  EXPECT_EQ(std::string(head.child("title").text().get()), titulo);
  EXPECT_NE(std::string(head.child("style").text().get()).find(folhaDeEstilo()), std::string::npos);
  EXPECT_STREQ(html.child("body").child("div").attribute("class").value(), "nfce cupom");
}

}  // namespace
}  // namespace dorvane::render
