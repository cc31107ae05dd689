// dorvane-nucleo-tempo ARQUIVO...: the native side of bench/web_bench.mjs.
// For each file the core reads, one line "ARQUIVO LER LER_E_RENDER": the best
// of 5 runs in milliseconds of the facade's calls, as the wasm module makes
// them (bytes decoded, document read to JSON; that JSON drawn).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fachada/fachada.hpp"
#include "model/unicode.hpp"

namespace {

template <typename F>
double melhorMs(F&& f) {
  double melhor = 1e300;
  for (int i = 0; i < 5; ++i) {
    const auto a = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - a;
    melhor = std::min(melhor, d.count());
  }
  return melhor;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fachada = dorvane::fachada;
  for (int i = 1; i < argc; ++i) {
    std::ifstream f(argv[i], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    if (!fachada::lerDocumento(dorvane::model::textoDeBytes(bytes))) continue;
    const double ler =
        melhorMs([&] { (void)fachada::lerDocumento(dorvane::model::textoDeBytes(bytes)); });
    const double tudo = melhorMs([&] {
      const auto json = fachada::lerDocumento(dorvane::model::textoDeBytes(bytes));
      (void)fachada::renderizarDocumento(*json);
    });
    std::printf("%s %.4f %.4f\n", argv[i], ler, tudo);
  }
  return 0;
}
