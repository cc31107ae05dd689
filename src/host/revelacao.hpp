// The main window's reveal: exactly once per process, at the first of page
// loaded, `app_pronto` and the safety timer; never in a hidden PDF export.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>

#include "src/regras/vigia.hpp"

namespace dorvane::host {

inline constexpr std::string_view kViaAppPronto = "app_pronto";
inline constexpr std::string_view kViaPaginaCarregada = "on_page_load";
inline constexpr std::string_view kViaRede = "rede 4s";

class Revelacao {
 public:
  // `mostrar` puts the window on screen and closes the splash; it runs at
  // most once.
  Revelacao(bool modoPdf, Traco& traco, std::function<void()> mostrar)
      : modoPdf_(modoPdf), traco_(traco), mostrar_(std::move(mostrar)) {}

  // Safe from any thread.
  void revelar(std::string_view origem) {
    if (modoPdf_ || revelada_.exchange(true)) return;
    traco_(textoRevelar(origem));
    mostrar_();
  }

 private:
  const bool modoPdf_;
  Traco& traco_;
  std::function<void()> mostrar_;
  std::atomic<bool> revelada_{false};
};

}  // namespace dorvane::host
