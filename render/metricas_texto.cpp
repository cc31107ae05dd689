#include "render/metricas_texto.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dorvane::render::metricas {

namespace {

struct LarguraGlifo {
  char32_t codigo;
  std::uint16_t normal;
  std::uint16_t negrito;
};

#include "render/larguras_fonte.inc"

// Characters outside the table (other scripts, symbols) count as an "M",
// the widest letter, so that an estimate errs towards more lines.
constexpr LarguraGlifo kDesconhecido{0, 1821, 1933};

// The Latin-1 part is looked up directly; the rest by binary search.
struct Tabela {
  std::array<LarguraGlifo, 256> latin1{};
  constexpr Tabela() {
    for (auto& g : latin1) g = kDesconhecido;
    for (const auto& g : kLarguras) {
      if (g.codigo < 256) latin1[g.codigo] = g;
    }
  }
};
constexpr Tabela kTabela;

const LarguraGlifo& glifo(char32_t c) {
  if (c < 256) return kTabela.latin1[c];
  const auto* fim = std::end(kLarguras);
  const auto* it = std::lower_bound(std::begin(kLarguras), fim, c,
                                    [](const LarguraGlifo& g, char32_t x) { return g.codigo < x; });
  return it != fim && it->codigo == c ? *it : kDesconhecido;
}

// Decodes the code point at `i` and moves past it; a malformed byte counts
// as one unknown character.
char32_t proximo(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (n < 0 || (n > 0 && i + n >= s.size())) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = n == 0 ? b : b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n + 1;
  return c;
}

double avanco(char32_t c, bool negrito) {
  const auto& g = glifo(c);
  return negrito ? g.negrito : g.normal;
}

}  // namespace

double largura(std::string_view texto, double pt, bool negrito) {
  double unidades = 0;
  for (std::size_t i = 0; i < texto.size();) unidades += avanco(proximo(texto, i), negrito);
  return unidades / kUnidadesPorEm * pt * kMmPorPt;
}

std::vector<std::size_t> inicioDasLinhas(std::string_view texto, double larguraMm, double pt,
                                         bool negrito, bool quebrasDuras) {
  const double limite = larguraMm / (pt * kMmPorPt) * kUnidadesPorEm;
  const double espaco = avanco(U' ', negrito);
  std::vector<std::size_t> inicios{0};
  double linha = 0;        // width of the current line up to the last word
  bool linhaVazia = true;  // no word on the current line yet
  std::size_t i = 0;
  while (i < texto.size()) {
    const char ch = texto[i];
    if (ch == '\n' && quebrasDuras) {
      ++i;
      inicios.push_back(i);
      linha = 0;
      linhaVazia = true;
      continue;
    }
    if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    // One word: up to the next white space.
    const std::size_t inicio = i;
    double palavra = 0;
    std::size_t j = i;
    while (j < texto.size() && texto[j] != ' ' && texto[j] != '\n' && texto[j] != '\t' &&
           texto[j] != '\r') {
      palavra += avanco(proximo(texto, j), negrito);
    }
    const double comEspaco = linhaVazia ? palavra : linha + espaco + palavra;
    if (comEspaco <= limite) {
      linha = comEspaco;
      linhaVazia = false;
      i = j;
      continue;
    }
    if (!linhaVazia) {
      inicios.push_back(inicio);
      linha = 0;
      linhaVazia = true;
      if (palavra <= limite) {
        linha = palavra;
        linhaVazia = false;
        i = j;
        continue;
      }
    }
    // A word wider than a whole line breaks between characters.
    std::size_t k = inicio;
    double parte = 0;
    while (k < j) {
      std::size_t antes = k;
      const double a = avanco(proximo(texto, k), negrito);
      if (parte + a > limite && parte > 0) {
        inicios.push_back(antes);
        parte = 0;
      }
      parte += a;
    }
    linha = parte;
    linhaVazia = false;
    i = j;
  }
  return inicios;
}

}  // namespace dorvane::render::metricas
