#include "src/regras/splash.hpp"

#include <cmath>

namespace dorvane::host::splash {

namespace {

constexpr double kTresQuartosDeVolta = 4.71238898038469;  // 3π/2

// Truncates toward zero; a value that is not a number gives 0.
int truncar(double v) {
  return std::isnan(v) ? 0 : static_cast<int>(std::trunc(v));
}

Ponto pontoDoCirculo(int cx, double angulo) {
  return {cx + truncar(kRaioDoArco * std::cos(angulo)),
          kCentroYDoArco + truncar(kRaioDoArco * std::sin(angulo))};
}

}  // namespace

Ponto posicao(int larguraDaTela, int alturaDaTela) {
  return {(larguraDaTela - kLargura) / 2, (alturaDaTela - kAltura) / 2};
}

unsigned proximaFase(unsigned fase) {
  return (fase + kPasso) % kVoltaCompleta;
}

Hexagono hexagono(int cx) {
  return {{{cx, 49}, {cx + 26, 65}, {cx + 26, 91}, {cx, 107}, {cx - 26, 91}, {cx - 26, 65}}};
}

Monograma monograma(int cx) {
  // The bar drawn left to right, back to the middle, then the stem down.
  return {{{cx - 12, 67}, {cx + 12, 67}, {cx, 67}, {cx, 89}}};
}

Arco arco(int cx, unsigned fase) {
  const double theta = fase / 1000.0;
  return {pontoDoCirculo(cx, theta), pontoDoCirculo(cx, theta + kTresQuartosDeVolta)};
}

}  // namespace dorvane::host::splash
