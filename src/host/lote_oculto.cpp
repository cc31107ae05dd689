#include "src/host/lote_oculto.hpp"

namespace dorvane::host {

void LoteOculto::seguir() {
  while (emCurso_ < emParalelo_ && seguinte_ < trabalhos_.size()) {
    const auto& t = trabalhos_[seguinte_++];
    ++emCurso_;
    // A file that is no document answers at once: the next job starts from
    // the main loop, not from inside this one.
    servicos_.exportarPdfDe(t.origem, t.destino, Conclusao([this](const Resposta&) {
                              plataforma_.noLacoPrincipal([this] {
                                --emCurso_;
                                seguir();
                              });
                            }));
  }
  if (emCurso_ == 0 && seguinte_ == trabalhos_.size()) plataforma_.encerrar();
}

}  // namespace dorvane::host
