// The splash window's geometry: where it stands, how its arc turns.
#include "src/regras/splash.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace dorvane::host::splash;

TEST(Splash, CentradoNaTelaComDivisaoTruncada) {
  const struct {
    int largura, altura;
    Ponto esperado;
  } casos[] = {
      {1920, 1080, {740, 400}},
      {1025, 769, {292, 244}},  // odd remainders truncate
      {300, 200, {-70, -40}},   // smaller than the window: toward zero
  };
  for (const auto& c : casos)
    EXPECT_EQ(posicao(c.largura, c.altura), c.esperado) << c.largura << "x" << c.altura;
}

TEST(Splash, FaseDaUmaVoltaESegueSemSalto) {
  unsigned fase = 0;
  for (int i = 0; i < 14; ++i) fase = proximaFase(fase);
  EXPECT_EQ(fase, 5880u);
  fase = proximaFase(fase);
  EXPECT_EQ(fase, 17u);  // 6300 mod 6283
  EXPECT_EQ(proximaFase(6282), 419u);
}

TEST(Splash, ArcoDeUmQuartoComPontasTruncadas) {
  const int cx = 220;
  const struct {
    unsigned fase;
    Ponto inicio, fim;
  } casos[] = {
      {0, {236, 194}, {220, 178}},     // θ = 0: right of the centre; end at the top
      {1571, {220, 209}, {235, 194}},  // θ ≈ π/2: 15.99… truncates to 15
      {420, {234, 200}, {226, 180}},
  };
  for (const auto& c : casos) {
    const auto a = arco(cx, c.fase);
    EXPECT_EQ(a.inicio, c.inicio) << c.fase;
    EXPECT_EQ(a.fim, c.fim) << c.fase;
  }
}

TEST(Splash, MarcaDentroDasCaixas) {
  const int cx = 220;
  for (const auto& v : hexagono(cx).v) {
    EXPECT_LE(std::abs(v.x - cx), 26);
    EXPECT_GE(v.y, 49);
    EXPECT_LE(v.y, 107);
  }
  for (const auto& p : monograma(cx).p) {
    EXPECT_LE(std::abs(p.x - cx), 12);
    EXPECT_GE(p.y, 67);
    EXPECT_LE(p.y, 89);
  }
}

}  // namespace
