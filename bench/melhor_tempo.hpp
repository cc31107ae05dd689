// The best of several timed runs, for the figures printed after the
// benchmarks (the best run is the one least disturbed by the machine).
#pragma once

#include <algorithm>
#include <chrono>

namespace dorvane::bench {

template <typename F>
double melhorTempo(F&& f, int vezes) {
  double melhor = 1e300;
  for (int i = 0; i < vezes; ++i) {
    const auto a = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - a;
    melhor = std::min(melhor, d.count());
  }
  return melhor;
}

}  // namespace dorvane::bench
