#include "render/folhas.hpp"

namespace dorvane::render::folhas {

Trecho Folha::de(std::size_t parte) const {
  for (const auto& t : trechos) {
    if (t.parte == parte) return t;
  }
  return {parte, 0, 0};
}

std::vector<Folha> dividir(const Entrada& entrada) {
  std::vector<Folha> folhas(1);
  double usado = entrada.cabeca + entrada.pePrimeira;
  bool vazia = true;  // no slice on the current sheet yet
  for (std::size_t p = 0; p < entrada.partes.size(); ++p) {
    const Parte& parte = entrada.partes[p];
    bool comecada = false;  // the part has a range on the current sheet
    if (parte.inteira && !vazia && !parte.fatias.empty()) {
      const double toda = soma(parte);
      if (usado + toda > entrada.altura && entrada.cabeca + toda <= entrada.altura) {
        folhas.emplace_back();
        usado = entrada.cabeca;
        vazia = true;
      }
    }
    for (std::size_t i = 0; i < parte.fatias.size(); ++i) {
      double precisa = parte.fatias[i] + (comecada ? 0 : parte.cabeca);
      if (usado + precisa > entrada.altura && !vazia) {
        folhas.emplace_back();
        usado = entrada.cabeca;
        vazia = true;
        comecada = false;
        precisa = parte.fatias[i] + parte.cabeca;
      }
      if (!comecada) {
        folhas.back().trechos.push_back({p, i, i});
        comecada = true;
      }
      folhas.back().trechos.back().fim = i + 1;
      usado += precisa;
      vazia = false;
    }
  }
  return folhas;
}

}  // namespace dorvane::render::folhas
