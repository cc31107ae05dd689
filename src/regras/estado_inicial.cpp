#include "src/regras/estado_inicial.hpp"

#include <utility>

namespace dorvane::host {

std::vector<TrabalhoPdf> PdfAuto::tomar() {
  std::lock_guard trava(trava_);
  return std::exchange(trabalhos_, {});
}

std::optional<std::string> PrintAuto::tomar() {
  std::lock_guard trava(trava_);
  return std::exchange(tipo_, std::nullopt);
}

}  // namespace dorvane::host
