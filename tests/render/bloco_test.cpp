// Blocks drawn and measured from one description: the row of field boxes,
// its height, and the fixed widths it shares with the stylesheet.
#include "render/bloco.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "render/metricas_texto.hpp"

namespace dorvane::render {
namespace {

constexpr double kPx = metricas::kMmPorPx;

std::string estilos() {
  std::string tudo;
  for (const char* parte : {"base.css", "danfe.css"}) {
    std::ifstream f(std::string(DORVANE_FONTES) + "/render/estilo/" + parte);
    std::ostringstream s;
    s << f.rdbuf();
    tudo += s.str();
  }
  return tudo;
}

TEST(Bloco, LargurasFixasSaoAsDaFolhaDeEstilo) {
  const std::string css = estilos();
  for (Largura l : {Largura::Cnpj, Largura::Uf, Largura::Data, Largura::Cep, Largura::Antt,
                    Largura::Placa, Largura::Frete, Largura::Finalidade}) {
    const std::string classe(classeDaLargura(l));
    SCOPED_TRACE(classe);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        css, m, std::regex("\\.campo\\." + classe + " \\{ flex: 0 0 ([0-9.]+)mm; width: \\1mm;")));
    EXPECT_DOUBLE_EQ(std::stod(m[1]), mmDaLargura(l));
  }
}

TEST(Bloco, AlturaDaLinhaVemDosMesmosCampos) {
  // 4 px of padding and a rule, the 6pt label's 9 px line, the value's lines
  // (8.5pt: 13 px; 10pt highlighted: 15 px).
  const double umaLinha = (5 + 9 + 13) * kPx;
  const std::string longo(400, 'x');
  struct Caso {
    const char* nome;
    std::vector<DefCampo> campos;
    double minimo, maximo;
  };
  const std::vector<Caso> casos = {
      {"Curto", {{"NOME", "Ana"}, {"UF", "SP", Largura::Uf}}, umaLinha, umaLinha},
      {"SemValor", {{"ASSINATURA", std::nullopt}}, umaLinha, umaLinha},
      // a long text wraps in its share and adds lines
      {"TextoLongoQuebra",
       {{"NOME", longo, Largura::Cresce}, {"UF", "SP"}},
       umaLinha + 13 * kPx,
       umaLinha + 10 * 13 * kPx},
      // a number never wraps, however long
      {"NumeroNaoQuebra", {{"VALOR", longo, Largura::Uf, true}}, umaLinha, umaLinha},
      {"Destaque", {{"TOTAL", "1,00", {}, true, true}}, umaLinha + 2 * kPx, umaLinha + 2 * kPx},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const Bloco b = camposEmLinha(c.campos);
    EXPECT_GE(b.altura, c.minimo - 1e-9);
    EXPECT_LE(b.altura, c.maximo + 1e-9);
  }
  // The same fields make the markup: classes, the numeric flag, the space of
  // an always-blank box.
  const std::string html =
      camposEmLinha({{"CNPJ", "1", Largura::Cnpj}, {"T", "2", {}, true, true}, {"A", std::nullopt}})
          .html.str();
  EXPECT_NE(html.find(R"(<div class="campo w-cnpj">)"), std::string::npos) << html;
  EXPECT_NE(html.find(R"(<div class="campo campo-num destaque">)"), std::string::npos) << html;
  EXPECT_NE(html.find(R"(<span class="campo-valor"> </span>)"), std::string::npos) << html;
}

TEST(Bloco, SecaoSomaTituloLinhasEFecho) {
  const Bloco linha = camposEmLinha({{"NOME", "Ana"}});
  const Bloco s = secaoDeBlocos("DESTINATÁRIO", "", {linha, linha});
  // title: 6.5pt line (9 px), padding and rule; closing rule
  EXPECT_NEAR(s.altura, 2 * linha.altura + (9 + 3 + 1) * kPx, 1e-9);
  EXPECT_EQ(s.html.str().rfind(R"(<section class="secao"><h2 class="secao-titulo">)", 0), 0u);
}

TEST(Bloco, MarcadoLevaAEstimativaNoElementoDeFora) {
  EXPECT_EQ(
      marcado({Html::confiavel("<section class=\"secao\"><div></div></section>"), 12.345}).str(),
      "<section data-altura=\"12.35\" class=\"secao\"><div></div></section>");
  EXPECT_EQ(marcado({Html::confiavel("<div>x</div>"), 1}).str(),
            "<div data-altura=\"1.00\">x</div>");
  EXPECT_TRUE(marcado({}).vazio());
}

}  // namespace
}  // namespace dorvane::render
