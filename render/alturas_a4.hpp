// Heights of the A4 forms' shared blocks, from the stylesheet's sizes (CSS
// px, 96 to the inch), for the sheet splitter. Field-box values that wrap
// add lines, estimated with the font's advance widths. Private to render/.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "render/metricas_texto.hpp"

namespace dorvane::render::alturas {

inline constexpr double kPx = metricas::kMmPorPx;
inline constexpr double kLarguraFolha = 194.0;
// Estimated widths grow by this factor (kerning, hinting, rounding).
inline constexpr double kFolgaLargura = 1.05;

// The forms' line height, a number as the stylesheet gives it
// (--entrelinha), which the build reads from there.
inline constexpr double kEntrelinha = DORVANE_ENTRELINHA;

// One line of text at `pt` points: print lays lines out in whole pixels, the
// line height cut down (base.css), in WebKit and in Chromium alike.
constexpr double linha(double pt, double entrelinha = kEntrelinha) {
  return static_cast<double>(static_cast<long long>(pt * 96.0 / 72.0 * entrelinha)) * kPx;
}

// A row of field boxes: padding, the label's line (6pt), the value's line
// (8.5pt, 10pt when highlighted), rule.
inline constexpr double kValor = linha(8.5);
inline constexpr double kRotulo = linha(6);
inline constexpr double kLinhaCampos = (4 + 1) * kPx + kRotulo + kValor;
inline constexpr double kLinhaDestaque = (4 + 1) * kPx + kRotulo + linha(10);
// A section's title (6.5pt, padding and rule) and its closing rule.
inline constexpr double kTituloSecao = (2 + 1) * kPx + linha(6.5);
inline constexpr double kFimSecao = 1 * kPx;
inline constexpr double kAviso = (12.3 + 6 + 1) * kPx;

// How a row shares its width: fixed boxes keep theirs (mm), the rest is
// split by flex shares (a plain box 1, a "cresce" box 3).
struct Caixa {
  std::string_view valor;
  double largura = 0;  // fixed width in mm, or 0
  double partes = 1;   // flex shares when not fixed
};

// Height of a row of boxes: the value that wraps most sets it.
inline double linhaDeCampos(std::initializer_list<Caixa> caixas) {
  double fixas = 0, partes = 0;
  for (const auto& c : caixas) {
    if (c.largura > 0) {
      fixas += c.largura;
    } else {
      partes += c.partes;
    }
  }
  const double parte = partes > 0 ? (kLarguraFolha - fixas) / partes : 0;
  std::size_t linhas = 1;
  for (const auto& c : caixas) {
    if (c.valor.empty()) continue;
    const double largura = (c.largura > 0 ? c.largura : parte * c.partes) - 9 * kPx;
    linhas = std::max(linhas, metricas::linhas(c.valor, largura / kFolgaLargura, 8.5, false, true));
  }
  return kLinhaCampos + static_cast<double>(linhas - 1) * kValor;
}

}  // namespace dorvane::render::alturas
