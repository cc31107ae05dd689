// Reading benchmarks: lerDocumento against the bare parse of the same text,
// on a generated 12 MB NF-e, a 300-item NF-e and the bundled sample. After the
// timings it prints the reading/parse ratio and the peak memory of one read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "bench/gerar_nfe.hpp"
#include "melhor_tempo.hpp"
#include "model/leitor.hpp"

namespace {

using dorvane::bench::lerExemplo;
using dorvane::bench::nfeGerada;

const std::string& texto12mb() {
  static const std::string t = nfeGerada(12U * 1024U * 1024U - 4096U);
  return t;
}
const std::string& texto300() {
  static const std::string t = nfeGerada(0, 300);
  return t;
}
const std::string& textoTipico() {
  static const std::string t = lerExemplo("nfe-exemplo.xml");
  return t;
}

void lerDoc(benchmark::State& st, const std::string& t) {
  for (auto _ : st) {
    auto d = dorvane::model::lerDocumento(t);
    if (!d) st.SkipWithError(d.error().c_str());
    benchmark::DoNotOptimize(d);
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(t.size()));
}

void parseNu(benchmark::State& st, const std::string& t) {
  for (auto _ : st) {
    pugi::xml_document doc;
    auto r = doc.load_buffer(t.data(), t.size(), pugi::parse_default, pugi::encoding_utf8);
    benchmark::DoNotOptimize(r);
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(t.size()));
}

BENCHMARK_CAPTURE(lerDoc, nfe_12mb, texto12mb())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseNu, nfe_12mb, texto12mb())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lerDoc, nfe_300_itens, texto300())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseNu, nfe_300_itens, texto300())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lerDoc, nfe_exemplo, textoTipico())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseNu, nfe_exemplo, textoTipico())->Unit(benchmark::kMicrosecond);

long lerStatusKb(const char* campo) {
  std::ifstream f("/proc/self/status");
  std::string linha;
  const std::string prefixo = std::string(campo) + ":";
  while (std::getline(f, linha)) {
    if (linha.rfind(prefixo, 0) == 0) return std::stol(linha.substr(prefixo.size()));
  }
  return -1;
}

// Peak resident memory added by one read: the peak mark is reset (Linux
// clear_refs "5") so that earlier work of this process does not count.
long picoDeMemoriaKb(const std::string& t) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long antes = lerStatusKb("VmRSS");
  {
    auto d = dorvane::model::lerDocumento(t);
    benchmark::DoNotOptimize(d);
  }
  return lerStatusKb("VmHWM") - antes;
}

}  // namespace

int main(int argc, char** argv) {
  // The memory figure comes from a fresh process, where no earlier work has
  // left freed memory resident.
  if (argc > 1 && std::string(argv[1]) == "--memoria") {
    const auto& t = texto12mb();
    const long kb = picoDeMemoriaKb(t);
    std::printf("peak memory of one read: %.1f MB, %.1f x the input (target < 15)\n",
                static_cast<double>(kb) / 1024.0,
                static_cast<double>(kb) * 1024.0 / static_cast<double>(t.size()));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto& t = texto12mb();
  const double ler = dorvane::bench::melhorTempo(
      [&] { benchmark::DoNotOptimize(dorvane::model::lerDocumento(t)); }, 5);
  const double parse = dorvane::bench::melhorTempo(
      [&] {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer(t.data(), t.size(), pugi::parse_default, pugi::encoding_utf8));
      },
      5);
  const auto doc = dorvane::model::lerDocumento(t);
  const auto itens = doc ? std::get<dorvane::model::DocumentoNfe>(*doc).itens.size() : 0;
  std::printf("\n12 MB NF-e: %zu bytes, %zu items\n", t.size(), itens);
  std::printf("lerDocumento %.1f ms, bare parse %.1f ms, ratio %.2f (target <= 3)\n", ler * 1e3,
              parse * 1e3, ler / parse);
  std::fflush(stdout);
  return std::system(("'" + std::string(argv[0]) + "' --memoria").c_str()) == 0 ? 0 : 1;
}
