#include "src/regras/placa_de_video.hpp"

#include <unistd.h>

#include <system_error>

namespace dorvane::host {

bool temPlacaDeVideo(const std::filesystem::path& pastaDri) {
  std::error_code erro;
  for (std::filesystem::directory_iterator it(pastaDri, erro), fim; !erro && it != fim;
       it.increment(erro)) {
    const auto& caminho = it->path();
    if (caminho.filename().string().starts_with("renderD") &&
        ::access(caminho.c_str(), R_OK | W_OK) == 0)
      return true;
  }
  return false;
}

}  // namespace dorvane::host
