// The paper a printed form takes. The A4 forms print on A4 inside the
// stylesheet's 8 mm. The receipt prints on a strip of its own width, as long
// as the receipt: the view measures the receipt as print lays it out (its
// copies, in CSS pixels) and the paper follows from that height.
#pragma once

namespace dorvane::host {

struct Papel {
  double larguraMm = 0;
  double alturaMm = 0;
  double margemMm = 0;  // on every side
  bool a4 = true;
};

// The receipt's paper width, its 3 mm inside the edges being the form's own.
inline constexpr double kLarguraDoCupomMm = 80;
// A page no longer than PDF readers show (200 inches); a receipt longer than
// that goes on as many pages of this length, none splitting an item row.
inline constexpr double kAlturaMaximaDoCupomMm = 5000;

// The paper for a page whose printed receipt is `alturaDoCupomPx` CSS
// pixels high from the page's top (0, negative or not a number: no receipt,
// so A4).
Papel papelDaPagina(double alturaDoCupomPx);

}  // namespace dorvane::host
