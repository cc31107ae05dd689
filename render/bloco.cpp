#include "render/bloco.hpp"

#include <string>

namespace dorvane::render {

Html marcado(const Bloco& b) {
  const std::string& s = b.html.str();
  // After the outer element's name: "<section class=..." or "<div>".
  const auto fim = s.find_first_of(" />", 1);
  if (s.empty() || s.front() != '<' || fim == std::string::npos) return b.html;
  return Html::confiavel(s.substr(0, fim) + " data-altura=\"" + comprimentoCss(b.altura, 2, "") +
                         "\"" + s.substr(fim));
}

}  // namespace dorvane::render
