// Code 128 bar code of the access key. Set C carries two digits per symbol,
// set B one character: a key of digits only is all set C, and the letters of
// a key whose issuer has an alphanumeric CNPJ go in set B.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/primitivas.hpp"

namespace dorvane::render {

namespace {

// Bar/space widths in modules of the 107 Code 128 symbol values (ISO/IEC
// 15417), bar first; each symbol spans 11 modules. The stop pattern, 13
// modules with its final bar, is kept apart.
constexpr std::array<const char*, 106> kPadroes = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr int kCodigoC = 99;   // in set B: switch to set C
constexpr int kCodigoB = 100;  // in set C: switch to set B
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr const char* kParada = "2331112";

// Lengths are kept in tenths of a unit (a module is 1.6 = 16 tenths) so that
// rounding the width up never suffers from binary fractions.
constexpr int kModuloDecimos = 16;

std::string decimos(long long d) {
  std::string s = std::to_string(d / 10);
  if (d % 10 != 0) {
    s += '.';
    s += static_cast<char>('0' + d % 10);
  }
  return s;
}

bool ehDigito(char c) {
  return c >= '0' && c <= '9';
}

// What a key can hold: ASCII letters and digits, and at least one.
bool codificavel(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v) {
    if (!ehDigito(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return false;
  }
  return true;
}

// Cost of encoding the rest of the value: symbols first, then code-set
// switches, so that among the shortest encodings the one that switches least
// is chosen.
struct Custo {
  int simbolos = 0, trocas = 0;
  // clang-tidy 14 reads the defaulted comparison as a 0 literal.
  auto operator<=>(const Custo&) const = default;  // NOLINT(modernize-use-nullptr)
  Custo mais(int s, int t) const { return {simbolos + s, trocas + t}; }
};

enum Conjunto : std::size_t { kB = 0, kC = 1 };

// Symbol values (start and data; no check) of the shortest Code 128 encoding
// with sets B and C: set C takes pairs of digits, set B one character each.
// A value of digits only and of even length is START C and its pairs.
std::vector<int> simbolos(std::string_view v) {
  const std::size_t n = v.size();
  const auto par = [&v, n](std::size_t i) {
    return i + 1 < n && ehDigito(v[i]) && ehDigito(v[i + 1]);
  };
  constexpr Custo kInviavel{1 << 20, 0};
  // custo[i][c]: the rest from position i while in set c.
  std::vector<std::array<Custo, 2>> custo(n + 1, {Custo{}, Custo{}});
  for (std::size_t i = n; i-- > 0;) {
    const Custo emB = custo[i + 1][kB].mais(1, 0);
    const Custo emC = par(i) ? custo[i + 2][kC].mais(1, 0) : kInviavel;
    custo[i][kB] = std::min(emB, emC.mais(1, 1));
    custo[i][kC] = std::min(emC, emB.mais(1, 1));
  }

  std::vector<int> r;
  Conjunto atual = par(0) && custo[0][kC] <= custo[0][kB] ? kC : kB;
  r.push_back(atual == kC ? kStartC : kStartB);
  for (std::size_t i = 0; i < n;) {
    // Stay in the current set whenever that is as cheap as switching.
    const Custo ficar = atual == kB ? custo[i + 1][kB].mais(1, 0)
                        : par(i)    ? custo[i + 2][kC].mais(1, 0)
                                    : kInviavel;
    if (ficar != custo[i][atual]) {
      r.push_back(atual == kC ? kCodigoB : kCodigoC);
      atual = atual == kC ? kB : kC;
    }
    if (atual == kC) {
      r.push_back((v[i] - '0') * 10 + (v[i + 1] - '0'));
      i += 2;
    } else {
      r.push_back(v[i] - ' ');
      i += 1;
    }
  }
  return r;
}

// The dark/light module sequence of the whole symbol.
std::vector<bool> modulos(std::string_view valor) {
  std::vector<bool> m;
  auto acrescentar = [&m](const char* larguras) {
    bool escuro = true;
    for (const char* p = larguras; *p; ++p, escuro = !escuro) {
      m.insert(m.end(), static_cast<std::size_t>(*p - '0'), escuro);
    }
  };
  const std::vector<int> s = simbolos(valor);
  long long soma = s.front();
  for (std::size_t i = 0; i < s.size(); ++i) {
    soma += static_cast<long long>(s[i]) * static_cast<long long>(i);
    acrescentar(kPadroes[static_cast<std::size_t>(s[i])]);
  }
  acrescentar(kPadroes[static_cast<std::size_t>(soma % 103)]);
  acrescentar(kParada);
  return m;
}

}  // namespace

Html CodigoBarras(std::string_view valor, int altura) {
  if (!codificavel(valor)) return elemento("svg", "barcode");

  const std::vector<bool> m = modulos(valor);
  const long long larguraDecimos = static_cast<long long>(m.size()) * kModuloDecimos;
  const std::string largura = std::to_string((larguraDecimos + 9) / 10);
  const std::string alto = std::to_string(altura);

  std::string barras;
  for (std::size_t i = 0; i < m.size();) {
    if (!m[i]) {
      ++i;
      continue;
    }
    std::size_t fim = i;
    while (fim < m.size() && m[fim]) ++fim;
    barras += "<rect x=\"" + decimos(static_cast<long long>(i) * kModuloDecimos) +
              R"(" y="0" width=")" + decimos(static_cast<long long>(fim - i) * kModuloDecimos) +
              "\" height=\"" + alto + "\"/>";
    i = fim;
  }

  const std::string viewBox = "0 0 " + largura + " " + alto;
  const std::string larguraPx = largura + "px";
  const std::string altoPx = alto + "px";
  Html conteudo =
      elementoVazio(
          "rect", {},
          {{"x", "0"}, {"y", "0"}, {"width", largura}, {"height", alto}, {"fill", "#ffffff"}}) +
      elemento("g", {}, Html::confiavel(std::move(barras)),
               {{"fill", "#000000"}, {"transform", "translate(0, 0)"}});
  return elemento("svg", "barcode", conteudo,
                  {{"width", larguraPx},
                   {"height", altoPx},
                   {"x", "0px"},
                   {"y", "0px"},
                   {"viewBox", viewBox},
                   {"xmlns", "http://www.w3.org/2000/svg"},
                   {"version", "1.1"}});
}

}  // namespace dorvane::render
