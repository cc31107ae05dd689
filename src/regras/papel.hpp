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
// A receipt is always one page: WebKitGTK paginates a strip by 1.25 times
// the page it draws, so rows fell out between a long receipt's pages. Its
// 4,000-item test receipt printed whole on 13.9 m; this bound only keeps a
// measure gone wrong from asking for absurd paper (990 items, the most an
// NFC-e holds, of three lines each stay well under it).
inline constexpr double kAlturaMaximaDoCupomMm = 20000;

// The paper for a page whose printed receipt is `alturaDoCupomPx` CSS
// pixels high from the page's top (0, negative or not a number: no receipt,
// so A4).
Papel papelDaPagina(double alturaDoCupomPx);

}  // namespace dorvane::host
