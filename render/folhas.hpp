// Splitting an A4 form into sheets. The form describes itself as a flow of
// parts, each made of slices of known height (a block that cannot be split
// is one slice; an item table has one slice per row; a long text one per
// line); every sheet repeats the same head (header frame, notices, the lines
// under it). The splitter fills each sheet in order and answers which slices
// of which part stand on which sheet. Heights are in mm.
#pragma once

#include <cstddef>
#include <vector>

namespace dorvane::render::folhas {

// Printable height of an A4 sheet in print, less a margin for the error of
// the height estimates.
inline constexpr double kAlturaFolha = 279.0;
inline constexpr double kMargemEstimativa = 6.0;

struct Parte {
  std::vector<double> fatias;
  // Height added where the part begins on a sheet (its section title, its
  // column titles): on the sheet it starts on and on each it continues on.
  double cabeca = 0;
  // A part kept whole: one that does not fit in what is left of the current
  // sheet starts the next one, unless no sheet holds it either.
  bool inteira = false;
};

// Short parts are kept whole; a long one may continue on the next sheet
// rather than leave most of a sheet blank.
inline constexpr double kParteCurta = 70.0;
inline double soma(const Parte& p) {
  double t = p.cabeca;
  for (double f : p.fatias) t += f;
  return t;
}

struct Entrada {
  double altura = kAlturaFolha - kMargemEstimativa;
  double cabeca = 0;  // on every sheet
  std::vector<Parte> partes;
  // Kept free at the foot of the first sheet for the blocks the form draws
  // there whatever the flow holds (the DANFE's additional data and stub).
  double pePrimeira = 0;
};

// Slices [inicio, fim) of part `parte`.
struct Trecho {
  std::size_t parte = 0;
  std::size_t inicio = 0;
  std::size_t fim = 0;
};

struct Folha {
  std::vector<Trecho> trechos;  // in the order of the parts
  // The slices of `parte` on this sheet; an empty range when it has none.
  Trecho de(std::size_t parte) const;
};

// At least one sheet. A slice taller than a whole sheet stands alone on its
// sheet (and overflows it); nothing is ever dropped.
std::vector<Folha> dividir(const Entrada& entrada);

}  // namespace dorvane::render::folhas
