// Cutting the fonts of PDFs as the web view prints them (whole fonts
// embedded). Takes the PDFs on the command line (bench/pdf_bench.sh prints
// the samples' forms and passes them); times the cut in memory and in place
// on a copy, then prints each file's size before and after.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "melhor_tempo.hpp"
#include "src/pdf/compactar_fontes.hpp"

namespace {

namespace fs = std::filesystem;
namespace pdf = dorvane::pdf;

std::string ler(const fs::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void emMemoria(benchmark::State& st, const std::string& bytes) {
  for (auto _ : st) {
    auto r = pdf::compactarFontesDe(bytes);
    if (!r) st.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(r);
  }
}

// Read, cut, write beside, flush and rename: what the export adds.
void noLugar(benchmark::State& st, const fs::path& original, const fs::path& copia) {
  for (auto _ : st) {
    st.PauseTiming();
    fs::copy_file(original, copia, fs::copy_options::overwrite_existing);
    st.ResumeTiming();
    auto r = pdf::compactarFontes(copia);
    if (!r) st.SkipWithError(r.error().c_str());
  }
  fs::remove(copia);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<fs::path> pdfs(argv + 1, argv + argc);
  if (pdfs.empty()) {
    std::fprintf(stderr, "usage: %s [benchmark flags] PDF...\n", argv[0]);
    return 2;
  }
  std::vector<std::string> conteudos;
  for (const auto& p : pdfs) conteudos.push_back(ler(p));
  for (std::size_t i = 0; i < pdfs.size(); ++i) {
    const auto nome = pdfs[i].stem().string();
    benchmark::RegisterBenchmark(("compactarFontesDe/" + nome).c_str(), emMemoria, conteudos[i])
        ->Unit(benchmark::kMillisecond);
    const auto copia = fs::temp_directory_path() / ("dorvane-bench-" + nome + ".pdf");
    benchmark::RegisterBenchmark(("compactarFontes/" + nome).c_str(), noLugar, pdfs[i], copia)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nfile                 before       after   fonts   best cut (ms)\n");
  for (std::size_t i = 0; i < pdfs.size(); ++i) {
    const auto r = pdf::compactarFontesDe(conteudos[i]);
    const double t = dorvane::bench::melhorTempo(
        [&] { benchmark::DoNotOptimize(pdf::compactarFontesDe(conteudos[i])); }, 10);
    if (r)
      std::printf("%-16s %10zu  %10zu   %5d   %13.1f\n", pdfs[i].filename().c_str(),
                  conteudos[i].size(), r->bytes.size(), r->fontes, t * 1e3);
    else
      std::printf("%-16s %10zu  not cut: %s\n", pdfs[i].filename().c_str(), conteudos[i].size(),
                  r.error().c_str());
  }
  return 0;
}
