// Benchmark inputs: the bundled samples' text and NF-e texts grown from the
// sample by repeating its first item, so that both benchmark programs time
// the very same documents.
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace dorvane::bench {

// The text of one file of the samples folder (DORVANE_EXEMPLOS).
inline std::string lerExemplo(std::string_view nome) {
  std::ifstream f(std::string(DORVANE_EXEMPLOS) + "/" + std::string(nome), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The sample NF-e with its items repeated until the text reaches `alvo`
// bytes (or `itens` items, whichever is given).
inline std::string nfeGerada(std::size_t alvo, int itens = 0) {
  const std::string base = lerExemplo("nfe-exemplo.xml");
  const auto ini = base.find("<det nItem=\"1\">");
  const auto fim = base.find("</det>", ini) + 6;
  const std::string det = base.substr(ini, fim - ini);
  const auto ultimo = base.rfind("</det>") + 6;
  std::string miolo;
  for (int n = 1; (itens > 0 ? n <= itens : base.size() + miolo.size() + det.size() < alvo); ++n) {
    std::string d = det;
    d.replace(d.find("\"1\""), 3, "\"" + std::to_string(n) + "\"");
    miolo += d;
  }
  return base.substr(0, ini) + miolo + base.substr(ultimo);
}

}  // namespace dorvane::bench
