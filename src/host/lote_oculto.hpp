// The hidden PDF export (--pdf), run by the host itself: no window and no
// page to load. Each job goes to the print pool, as many at a time as the
// pool has views; the run ends when every job has answered. What became of
// each file is in the host's report (`RelatorioDoLote`).
#pragma once

#include <cstddef>
#include <vector>

#include "src/plataforma/plataforma.hpp"
#include "src/regras/contrato.hpp"
#include "src/regras/destino_pdf.hpp"

namespace dorvane::host {

class LoteOculto {
 public:
  LoteOculto(std::vector<TrabalhoPdf> trabalhos, std::size_t emParalelo, Servicos& servicos,
             plataforma::Plataforma& plataforma)
      : trabalhos_(std::move(trabalhos)),
        emParalelo_(emParalelo == 0 ? 1 : emParalelo),
        servicos_(servicos),
        plataforma_(plataforma) {}

  // Main thread, once the application runs.
  void iniciar() { seguir(); }

 private:
  void seguir();

  std::vector<TrabalhoPdf> trabalhos_;
  const std::size_t emParalelo_;
  Servicos& servicos_;
  plataforma::Plataforma& plataforma_;
  std::size_t seguinte_ = 0;
  std::size_t emCurso_ = 0;
};

}  // namespace dorvane::host
