// The splash window's picture: sizes, colours, texts and the turning arc,
// free of any toolkit so the geometry can be checked. The window is
// 440 × 280, centred on the primary screen, and redraws every 70 ms while
// the main window loads.
#pragma once

#include <cstdint>
#include <string_view>

#include "src/regras/versao.hpp"

namespace dorvane::host::splash {

inline constexpr int kLargura = 440;
inline constexpr int kAltura = 280;
inline constexpr int kRaioDoCanto = 8;  // corner ellipses 16 × 16
inline constexpr int kPeriodoMs = 70;

// Thousandths of a radian, always below this.
inline constexpr unsigned kVoltaCompleta = 6283;
inline constexpr unsigned kPasso = 420;

struct Cor {
  std::uint8_t r, g, b;
};
inline constexpr Cor kFundo{0xE4, 0xE4, 0xE7};
inline constexpr Cor kBorda{0xC4, 0xC4, 0xC8};
inline constexpr Cor kMarca{0x5F, 0xD4, 0x34};  // hexagon and turning arc
inline constexpr Cor kMonograma{0x06, 0x0D, 0x19};
inline constexpr Cor kProduto{0x18, 0x18, 0x1B};
inline constexpr Cor kEmpresa{0x71, 0x71, 0x7A};
inline constexpr Cor kCarregando{0x52, 0x52, 0x5B};
inline constexpr Cor kVersao{0x9A, 0x9A, 0xA2};
inline constexpr Cor kTrilho{0xD1, 0xD1, 0xD5};

struct Ponto {
  int x, y;
  bool operator==(const Ponto&) const = default;
};

struct LinhaDeTexto {
  int topo;  // each line is centred in the band (0, topo)–(W, topo + 30)
  std::string_view texto;
  Cor cor;
  int alturaPx;
  bool negrito;
};
inline constexpr int kAlturaDaFaixa = 30;
inline constexpr LinhaDeTexto kTextos[] = {
    {128, "Dorvane", kProduto, 17, true},
    {152, "Tavorin", kEmpresa, 12, true},
    {226, "Carregando…", kCarregando, 12, false},
    {250, host::kVersaoEData, kVersao, 10, false},
};
inline constexpr std::string_view kFonte = "Segoe UI";

// Top-left corner that centres the window on a screen of that size
// (integer division, truncating toward zero).
Ponto posicao(int larguraDaTela, int alturaDaTela);

// The phase after one 70 ms tick.
unsigned proximaFase(unsigned fase);

// Hexagon around (cx, 78) and the maker's monogram (a "T", four points of
// one polyline, pen 5 px) for the client width's centre cx.
struct Hexagono {
  Ponto v[6];
};
Hexagono hexagono(int cx);
struct Monograma {
  Ponto p[4];
};
Monograma monograma(int cx);
inline constexpr int kPenaMonograma = 5;

// The arc's circle: the box (cx − 16, 178)–(cx + 16, 210), centre y 194.
inline constexpr int kRaioDoArco = 16;
inline constexpr int kCentroYDoArco = 194;
inline constexpr int kPenaTrilho = 3;
inline constexpr int kPenaArco = 4;

// Start and end points of the turning arc for a phase: angle θ = fase/1000
// and θ + 3π/2, coordinates truncated toward zero. The arc runs from the
// start point counter-clockwise (as seen on the screen) to the end point: a
// quarter of the circle, which turns clockwise as the phase grows.
struct Arco {
  Ponto inicio, fim;
};
Arco arco(int cx, unsigned fase);

}  // namespace dorvane::host::splash
