// Reading benchmarks: lerDocumento against the bare parse of the same text,
// on a generated 12 MB NF-e, a 300-item NF-e and the bundled sample. After the
// timings it prints the reading/parse ratio and the peak memory of one read.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "model/leitor.hpp"

namespace {

std::string lerExemplo() {
  std::ifstream f(DORVANE_EXEMPLOS "/nfe-exemplo.xml", std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The sample NF-e with its items repeated until the text reaches `alvo`
// bytes (or `itens` items, whichever is given).
std::string nfeGerada(std::size_t alvo, int itens = 0) {
  const std::string base = lerExemplo();
  const auto ini = base.find("<det nItem=\"1\">");
  const auto fim = base.find("</det>", ini) + 6;
  const std::string det = base.substr(ini, fim - ini);
  const auto ultimo = base.rfind("</det>") + 6;
  std::string miolo;
  for (int n = 1; (itens > 0 ? n <= itens : base.size() + miolo.size() + det.size() < alvo); ++n) {
    std::string d = det;
    d.replace(d.find("\"1\""), 3, "\"" + std::to_string(n) + "\"");
    miolo += d;
  }
  return base.substr(0, ini) + miolo + base.substr(ultimo);
}

const std::string& texto12mb() {
  static const std::string t = nfeGerada(12U * 1024U * 1024U - 4096U);
  return t;
}
const std::string& texto300() {
  static const std::string t = nfeGerada(0, 300);
  return t;
}
const std::string& textoTipico() {
  static const std::string t = lerExemplo();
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

// Peak resident memory added by one read, measured in a child process so
// that nothing else of this process counts.
long picoDeMemoriaKb(const std::string& t) {
  int canal[2];
  if (pipe(canal) != 0) return -1;
  const pid_t filho = fork();
  if (filho == 0) {
    rusage antes{};
    getrusage(RUSAGE_SELF, &antes);
    auto d = dorvane::model::lerDocumento(t);
    benchmark::DoNotOptimize(d);
    rusage depois{};
    getrusage(RUSAGE_SELF, &depois);
    const long kb = depois.ru_maxrss - antes.ru_maxrss;
    (void)!write(canal[1], &kb, sizeof kb);
    _exit(0);
  }
  long kb = -1;
  (void)!read(canal[0], &kb, sizeof kb);
  waitpid(filho, nullptr, 0);
  close(canal[0]);
  close(canal[1]);
  return kb;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto& t = texto12mb();
  const double ler =
      melhorTempo([&] { benchmark::DoNotOptimize(dorvane::model::lerDocumento(t)); }, 5);
  const double parse = melhorTempo(
      [&] {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer(t.data(), t.size(), pugi::parse_default, pugi::encoding_utf8));
      },
      5);
  const auto doc = dorvane::model::lerDocumento(t);
  const auto itens = doc ? std::get<dorvane::model::DocumentoNfe>(*doc).itens.size() : 0;
  const long kb = picoDeMemoriaKb(t);
  std::printf("\n12 MB NF-e: %zu bytes, %zu items\n", t.size(), itens);
  std::printf("lerDocumento %.1f ms, bare parse %.1f ms, ratio %.2f (target <= 3)\n", ler * 1e3,
              parse * 1e3, ler / parse);
  std::printf("peak memory of one read: %.1f MB, %.1f x the input (target < 15)\n",
              static_cast<double>(kb) / 1024.0,
              static_cast<double>(kb) * 1024.0 / static_cast<double>(t.size()));
  return 0;
}
