// Text widths and line wraps estimated from the advance widths of Liberation
// Serif (metric-compatible with Times New Roman, the forms' first font), so
// that the core knows how high a wrapped text will be without a layout
// engine. Kerning is ignored; callers keep a margin.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace dorvane::render::metricas {

inline constexpr double kMmPorPt = 25.4 / 72.0;
inline constexpr double kMmPorPx = 25.4 / 96.0;

// Width in mm of `texto` (UTF-8) on one line at `pt` points.
double largura(std::string_view texto, double pt, bool negrito = false);

// Where each line of `texto` starts (byte offsets, the first is 0) when it is
// wrapped into `larguraMm` at `pt` points: at spaces, or between characters
// when a word alone is wider than the line. With `quebrasDuras` a line feed
// starts a new line (white-space:pre-wrap); otherwise it counts as a space.
// An empty text is one empty line.
std::vector<std::size_t> inicioDasLinhas(std::string_view texto, double larguraMm, double pt,
                                         bool negrito = false, bool quebrasDuras = false);

inline std::size_t linhas(std::string_view texto, double larguraMm, double pt, bool negrito = false,
                          bool quebrasDuras = false) {
  return inicioDasLinhas(texto, larguraMm, pt, negrito, quebrasDuras).size();
}

}  // namespace dorvane::render::metricas
