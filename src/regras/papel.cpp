#include "src/regras/papel.hpp"

#include <algorithm>
#include <cmath>

namespace dorvane::host {

namespace {

// The stylesheet's margins around an A4 sheet.
constexpr double kMargemA4Mm = 8;
constexpr double kMmPorPx = 25.4 / 96;
// The measure is the layout's own; this covers the rounding of the page's
// height to whole device pixels and a line box a pixel taller in print,
// never a page more.
constexpr double kFolgaMm = 2;

}  // namespace

Papel papelDaPagina(double alturaDoCupomPx) {
  if (!std::isfinite(alturaDoCupomPx) || alturaDoCupomPx <= 0) return {210, 297, kMargemA4Mm, true};
  const double altura = std::ceil(alturaDoCupomPx * kMmPorPx + kFolgaMm);
  return {kLarguraDoCupomMm, std::min(altura, kAlturaMaximaDoCupomMm), 0, false};
}

}  // namespace dorvane::host
