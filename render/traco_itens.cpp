#include <algorithm>
#include <string>

#include "render/html.hpp"
#include "render/primitivas.hpp"

namespace dorvane::render {

namespace {

// One horizontal stroke, 1 px thick along y = 0.5: `traco` px drawn, `vao` px
// left blank, the last dash cut where the row ends.
std::string caminho(const TracoDeItens& t) {
  std::string d = "M0 .5";
  for (int x = 0; x < t.comprimento; x += t.traco + t.vao) {
    if (x > 0) d += "m" + std::to_string(t.vao) + " 0";
    d += "h" + std::to_string(std::min(t.traco, t.comprimento - x));
  }
  return d;
}

}  // namespace

Html definicaoDoTraco(const TracoDeItens& t) {
  const std::string d = caminho(t);
  return elemento("svg", "tracos",
                  elemento("defs", {}, elementoVazio("path", {}, {{"id", t.id}, {"d", d}})),
                  {{"aria-hidden", "true"}});
}

Html tracoDaLinha(const TracoDeItens& t, bool emCima) {
  const std::string href = "#" + std::string(t.id);
  Html usos = emCima ? elementoVazio("use", {}, {{"href", href}}) : Html{};
  usos +=
      elementoVazio("use", {}, {{"href", href}, {"y", "100%"}, {"transform", "translate(0 -1)"}});
  return elemento("svg", "traco", usos, {{"aria-hidden", "true"}});
}

}  // namespace dorvane::render
