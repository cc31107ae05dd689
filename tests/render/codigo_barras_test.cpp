#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/apoio_ferramentas.hpp"
#include "render/apoio_html.hpp"
#include "render/primitivas.hpp"

namespace dorvane::render {
namespace {

using teste::lerFragmento;

constexpr const char* kChave = "35240112345678000199550010000012341000012345";
// The key of an issuer whose CNPJ has letters (positions 7 to 20).
constexpr const char* kChaveAlfa = "352607XT9CDVWJ000172550010000012341000012345";

struct CasoGeometria {
  const char* nome;
  std::string valor;
  int altura;
  std::string largura;  // the svg width attribute
  int modulos;          // start + one symbol per pair + check + stop
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoGeometria& c, std::ostream* os) {
  *os << c.nome;
}

class CodigoBarrasGeometria : public ::testing::TestWithParam<CasoGeometria> {};

TEST_P(CodigoBarrasGeometria, AtributosEBarras) {
  const auto& c = GetParam();
  const auto f = lerFragmento(CodigoBarras(c.valor, c.altura).str());
  const auto svg = f->doc.child("svg");
  ASSERT_TRUE(svg);
  const std::string alto = std::to_string(c.altura);
  EXPECT_STREQ(svg.attribute("class").value(), "barcode");
  EXPECT_EQ(std::string(svg.attribute("width").value()), c.largura + "px");
  EXPECT_EQ(std::string(svg.attribute("height").value()), alto + "px");
  EXPECT_STREQ(svg.attribute("x").value(), "0px");
  EXPECT_STREQ(svg.attribute("y").value(), "0px");
  EXPECT_EQ(std::string(svg.attribute("viewBox").value()), "0 0 " + c.largura + " " + alto);
  EXPECT_STREQ(svg.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
  EXPECT_STREQ(svg.attribute("version").value(), "1.1");

  // White ground over the whole area, then the bars in one black group.
  const auto fundo = svg.first_child();
  EXPECT_STREQ(fundo.name(), "rect");
  EXPECT_STREQ(fundo.attribute("fill").value(), "#ffffff");
  EXPECT_STREQ(fundo.attribute("x").value(), "0");
  EXPECT_STREQ(fundo.attribute("y").value(), "0");
  EXPECT_EQ(std::string(fundo.attribute("width").value()), c.largura);
  EXPECT_EQ(std::string(fundo.attribute("height").value()), alto);
  const auto grupo = fundo.next_sibling();
  EXPECT_STREQ(grupo.name(), "g");
  EXPECT_STREQ(grupo.attribute("fill").value(), "#000000");
  EXPECT_STREQ(grupo.attribute("transform").value(), "translate(0, 0)");
  EXPECT_FALSE(grupo.next_sibling());

  // Bars are whole modules, separated by at least one light module; the
  // symbol opens and closes with a bar, so they span all the modules.
  double fimAnterior = -1.6;
  int escuros = 0;
  for (const auto r : grupo.children()) {
    EXPECT_STREQ(r.name(), "rect");
    const double x = r.attribute("x").as_double();
    const double w = r.attribute("width").as_double();
    EXPECT_STREQ(r.attribute("y").value(), "0");
    EXPECT_EQ(std::string(r.attribute("height").value()), alto);
    const double modulosX = x / 1.6, modulosW = w / 1.6;
    EXPECT_NEAR(modulosX, std::round(modulosX), 1e-9) << x;
    EXPECT_NEAR(modulosW, std::round(modulosW), 1e-9) << w;
    EXPECT_GE(w, 1.6 - 1e-9);
    EXPECT_LE(w, 4 * 1.6 + 1e-9);  // no Code 128 bar is wider than 4 modules
    EXPECT_GE(x - fimAnterior, 1.6 - 1e-9) << "bars touch at " << x;
    fimAnterior = x + w;
    escuros += static_cast<int>(std::lround(modulosW));
  }
  EXPECT_DOUBLE_EQ(grupo.first_child().attribute("x").as_double(), 0.0);
  EXPECT_NEAR(fimAnterior, c.modulos * 1.6, 1e-9);
  // The bars of every Code 128 symbol cover an even number of modules.
  EXPECT_EQ(escuros % 2, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CodigoBarrasGeometria,
    ::testing::Values(
        // 277 modules × 1.6 = 443.2, rounded up.
        CasoGeometria{"Chave44Altura50", kChave, 50, "444", 277},
        CasoGeometria{"Chave44Altura34", kChave, 34, "444", 277},
        CasoGeometria{"UmPar", "00", 50, "74", 46},
        // 90 modules give exactly 144 units: no rounding up past a whole number.
        CasoGeometria{"CincoParesLarguraExata", "0123456789", 50, "144", 90},
        // START C, 352607, CODE B, XT9CDVWJ, CODE C, 15 pairs: 28 data symbols.
        CasoGeometria{"ChaveComLetras", kChaveAlfa, 50, "549", 11 + 28 * 11 + 11 + 13},
        // One digit cannot go in set C: START B and the digit.
        CasoGeometria{"UmDigito", "7", 50, "74", 46},
        // An odd run of digits: START C, 21 pairs, CODE B, the last digit.
        CasoGeometria{"Chave43", std::string(kChave).substr(0, 43), 50, "461", 11 + 23 * 11 + 24}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// The symbol module by module (1 dark, 0 light), read back from the bars.
std::string modulosDesenhados(const std::string& svg) {
  const auto f = lerFragmento(svg);
  std::string m;
  for (const auto r : f->doc.child("svg").child("g").children()) {
    const auto x = static_cast<std::size_t>(std::lround(r.attribute("x").as_double() / 1.6));
    const auto w = static_cast<std::size_t>(std::lround(r.attribute("width").as_double() / 1.6));
    m.resize(x, '0');
    m.append(w, '1');
  }
  return m;
}

// Whole symbols, written out from the symbology's tables: the start code,
// the data symbols, the check symbol and the stop pattern.
TEST(CodigoBarras, ConjuntosEscolhidos) {
  struct Caso {
    const char* valor;
    const char* modulos;
  } casos[] = {
      // START C, 00, 50, check 2, stop: a value of digits is all set C.
      {"0050", "110100111001101100110011000101110111101011101100011101011"},
      // START B, "A", "1", check 68, stop.
      {"A1", "110100100001010001100010011100110100001001101100011101011"},
      // START C, 12, 34, 56, CODE B, "A", "B": three pairs save two symbols.
      {"123456AB",
       "110100111001011001110010001011000111000101101011110111010100011000100010110001010111100011"
       "00011101011"},
      // "12AB34": set C saves nothing here, so set B alone, with no switch.
      {"12AB34",
       "110100100001001110011011001110010101000110001000101100011001011100110010011101010111100011"
       "00011101011"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(modulosDesenhados(CodigoBarras(c.valor).str()), c.modulos);
  }
}

class CodigoBarrasInvalido : public ::testing::TestWithParam<std::string> {};

TEST_P(CodigoBarrasInvalido, SvgVazioSemAtributos) {
  EXPECT_EQ(CodigoBarras(GetParam()).str(), "<svg class=\"barcode\"></svg>");
  EXPECT_EQ(CodigoBarras(GetParam(), 34).str(), "<svg class=\"barcode\"></svg>");
}

INSTANTIATE_TEST_SUITE_P(Casos, CodigoBarrasInvalido,
                         ::testing::Values("", "1234 5678", "XT9C-DVWJ", "Ç1", " 1234", "1234\n",
                                           "-1234", "12.34",
                                           "\xEF\xBC\x91\xEF\xBC\x92",  // full-width digits "１２"
                                           std::string("12\0"
                                                       "34",
                                                       5)));

// Decoded back by an independent reader: rendered to a bitmap with a wide
// white margin (the reader needs a quiet zone, the symbol has none).
class CodigoBarrasLeitura : public ::testing::TestWithParam<std::pair<std::string, int>> {};

TEST_P(CodigoBarrasLeitura, ZbarLeOsMesmosDigitos) {
  if (!teste::temFerramenta("rsvg-convert") || !teste::temFerramenta("zbarimg")) {
    GTEST_SKIP() << "rsvg-convert or zbarimg not installed";
  }
  const auto& [valor, altura] = GetParam();
  teste::PastaTemporaria pasta;
  ASSERT_TRUE(pasta.valida());
  const std::string svg = CodigoBarras(valor, altura).str();
  const auto f = lerFragmento(svg);
  const int largura = f->doc.child("svg").attribute("width").as_int();
  const std::string entrada = pasta.gravar("codigo.svg", svg);
  const std::string png = entrada + ".png";
  const int zoom = 3, margem = 60;
  const std::string converter =
      "rsvg-convert -z " + std::to_string(zoom) + " -b white --page-width " +
      std::to_string(largura * zoom + 2 * margem) + "px --page-height " +
      std::to_string(altura * zoom + 2 * margem) + "px --left " + std::to_string(margem) +
      "px --top " + std::to_string(margem) + "px -o " + teste::aspas(png) + " " +
      teste::aspas(entrada) + " 2>&1";
  const auto conv = teste::rodar(converter);
  ASSERT_TRUE(conv.ok) << conv.texto;
  const auto lido = teste::rodar("zbarimg --raw -q " + teste::aspas(png) + " 2>/dev/null");
  ASSERT_TRUE(lido.ok) << "zbarimg found no code";
  EXPECT_EQ(teste::semQuebraFinal(lido.texto), valor);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CodigoBarrasLeitura,
    ::testing::Values(
        std::pair<std::string, int>{kChave, 50}, std::pair<std::string, int>{kChave, 34},
        std::pair<std::string, int>{"53240299999999000191650010000000011000000017", 34},
        std::pair<std::string, int>{"00", 50}, std::pair<std::string, int>{"99999999", 50},
        std::pair<std::string, int>{"0102030405060708091011121314151617181920", 50},
        std::pair<std::string, int>{"2122232425262728293031323334353637383940", 50},
        std::pair<std::string, int>{"4142434445464748495051525354555657585960", 50},
        std::pair<std::string, int>{"6162636465666768697071727374757677787980", 50},
        std::pair<std::string, int>{"8182838485868788899091929394959697989900", 50},
        // Check symbols 100, 101 and 102: (105 + 98) mod 103 = 100 ...
        std::pair<std::string, int>{"98", 50}, std::pair<std::string, int>{"99", 50},
        std::pair<std::string, int>{"0050", 50},
        // Letters go in set B, runs of digits in set C.
        std::pair<std::string, int>{kChaveAlfa, 50}, std::pair<std::string, int>{kChaveAlfa, 34},
        std::pair<std::string, int>{"532607ABCDEFGHIJ0164650010000000011000000017", 50},
        std::pair<std::string, int>{"352607A1B2C3D4E5F635550010000012341000012345", 50},
        std::pair<std::string, int>{"xt9cdvwj000172", 50},
        std::pair<std::string, int>{std::string(kChave).substr(0, 43), 50},
        std::pair<std::string, int>{"7", 50}, std::pair<std::string, int>{"123", 50},
        std::pair<std::string, int>{"A", 50}, std::pair<std::string, int>{"1234A", 50}));

}  // namespace
}  // namespace dorvane::render
