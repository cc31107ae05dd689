// The main window's size and position between runs: one small JSON file in
// the program data folder, written whole like the session. A missing,
// unreadable or malformed file, or one whose figures make no sense, gives
// the defaults (the window opens maximized, as on a first start).
#pragma once

#include <optional>
#include <string>

#include "src/regras/sessao.hpp"

namespace dorvane::host {

inline constexpr std::string_view kArquivoJanela = "janela.json";

struct Geometria {
  // Logical pixels. The position is absent where the desktop keeps it to
  // itself (Wayland) or when it was never known.
  int largura = 1100, altura = 820;
  std::optional<int> x, y;
  bool maximizada = true;

  bool operator==(const Geometria&) const = default;
};

// Sizes outside [minimum, kLadoMaximo] are not believed.
inline constexpr int kLadoMaximo = 32768;

// The text of the file and back; `geometriaDeTexto` answers the defaults
// (sizes at least the minimum given) for anything it cannot trust.
std::string textoDaGeometria(const Geometria& g);
Geometria geometriaDeTexto(std::string_view texto, int larguraMinima, int alturaMinima);

Geometria lerGeometria(const PastaDados& pasta, int larguraMinima, int alturaMinima);
// Failures are dropped: the size is a preference.
void gravarGeometria(const PastaDados& pasta, const Geometria& g);

}  // namespace dorvane::host
