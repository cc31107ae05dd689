// Rendering benchmarks: document to HTML fragment for a typical NF-e, a
// 300-item NF-e, an NFC-e with its QR image and a DACTE, plus the QR + PNG
// step alone. Documents are read once, outside the timed loops, except in
// the 1000-item case, which times reading and rendering together (what
// opening a long document costs, sheets included). After the timings it
// compares the 300-item DANFE render with the read of its text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "bench/gerar_nfe.hpp"
#include "melhor_tempo.hpp"
#include "model/leitor.hpp"
#include "render/formularios.hpp"
#include "render/primitivas.hpp"

namespace {

using dorvane::bench::lerExemplo;
using dorvane::bench::nfeGerada;
namespace model = dorvane::model;
namespace render = dorvane::render;

const std::string& texto300() {
  static const std::string t = nfeGerada(0, 300);
  return t;
}

// A benchmark with a document that fails to read would time nothing useful,
// so the program stops there instead.
model::Documento lido(const std::string& texto) {
  auto d = model::lerDocumento(texto);
  if (!d) {
    std::fprintf(stderr, "could not read a benchmark document: %s\n", d.error().c_str());
    std::exit(1);
  }
  return std::move(*d);
}

const model::Documento& nfeTipica() {
  static const model::Documento d = lido(lerExemplo("nfe-exemplo.xml"));
  return d;
}
const model::Documento& nfe300() {
  static const model::Documento d = lido(texto300());
  return d;
}
const model::Documento& nfce() {
  static const model::Documento d = lido(lerExemplo("nfce-exemplo.xml"));
  return d;
}
const model::Documento& cte() {
  static const model::Documento d = lido(lerExemplo("cte-exemplo.xml"));
  return d;
}

void renderizar(benchmark::State& st, const model::Documento& doc) {
  std::size_t bytes = 0;
  for (auto _ : st) {
    auto html = render::renderizarDocumento(doc);
    bytes = html.size();
    benchmark::DoNotOptimize(html);
  }
  st.counters["html_bytes"] = static_cast<double>(bytes);
}

const std::string& texto1000() {
  static const std::string t = nfeGerada(0, 1000);
  return t;
}

const model::Documento& nfe1000() {
  static const model::Documento d = lido(texto1000());
  return d;
}

void lerERenderizar(benchmark::State& st, const std::string& texto) {
  for (auto _ : st) {
    auto html = render::renderizarDocumento(lido(texto));
    benchmark::DoNotOptimize(html);
  }
}

void qrPng(benchmark::State& st) {
  const std::string& valor = std::get<model::DocumentoNfe>(nfce()).qrCode;
  for (auto _ : st) {
    auto url = render::qrDataUrl(valor, 130);
    if (url.empty()) st.SkipWithError("the NFC-e QR text could not be encoded");
    benchmark::DoNotOptimize(url);
  }
}

BENCHMARK_CAPTURE(renderizar, danfe_exemplo, nfeTipica())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderizar, danfe_300_itens, nfe300())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderizar, danfe_1000_itens, nfe1000())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lerERenderizar, danfe_1000_itens, texto1000())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderizar, nfce_com_qr, nfce())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderizar, dacte, cte())->Unit(benchmark::kMicrosecond);
BENCHMARK(qrPng)->Name("qrDataUrl/nfce_130")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Opening a 300-item document is one read followed by one render; the
  // render should not be the larger half.
  const auto& t = texto300();
  const auto& doc = nfe300();
  const double ler =
      dorvane::bench::melhorTempo([&] { benchmark::DoNotOptimize(model::lerDocumento(t)); }, 20);
  const double ren = dorvane::bench::melhorTempo(
      [&] { benchmark::DoNotOptimize(render::renderizarDocumento(doc)); }, 20);
  std::printf(
      "\n300-item NF-e (%zu bytes): DANFE render %.0f us, lerDocumento %.0f us, "
      "render/read %.2f (target < 1)\n",
      t.size(), ren * 1e6, ler * 1e6, ren / ler);
  return 0;
}
