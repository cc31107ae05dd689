#include "src/regras/piscina.hpp"

#include <algorithm>
#include <utility>

namespace dorvane::host {

std::size_t tamanhoDaPiscina(unsigned nucleos) {
  return std::clamp<std::size_t>(nucleos, 1, 2);
}

Piscina::Piscina(std::size_t lugares) : lugares_(std::max<std::size_t>(lugares, 1)) {}

unsigned Piscina::entrar() {
  if (++ultimo_ == 0) ++ultimo_;
  fila_.push_back(ultimo_);
  return ultimo_;
}

std::vector<Piscina::Inicio> Piscina::distribuir() {
  std::vector<Inicio> inicios;
  for (std::size_t i = 0; i < lugares_.size() && !fila_.empty(); ++i) {
    auto& lugar = lugares_[i];
    if (lugar.trabalho != 0) continue;
    lugar.trabalho = fila_.front();
    fila_.pop_front();
    inicios.push_back({lugar.trabalho, i, !lugar.temVisao});
    lugar.temVisao = true;
  }
  return inicios;
}

void Piscina::terminar(unsigned trabalho, bool visaoSaudavel) {
  for (auto& lugar : lugares_) {
    if (lugar.trabalho != trabalho || trabalho == 0) continue;
    lugar.trabalho = 0;
    if (!visaoSaudavel) lugar.temVisao = false;
  }
}

bool Piscina::retirar(unsigned trabalho) {
  const auto it = std::find(fila_.begin(), fila_.end(), trabalho);
  if (it == fila_.end()) return false;
  fila_.erase(it);
  return true;
}

std::optional<std::size_t> Piscina::lugarDe(unsigned trabalho) const {
  for (std::size_t i = 0; i < lugares_.size(); ++i)
    if (trabalho != 0 && lugares_[i].trabalho == trabalho) return i;
  return std::nullopt;
}

std::size_t Piscina::pendentes() const {
  return fila_.size() + std::size_t(std::count_if(lugares_.begin(), lugares_.end(),
                                                  [](const Lugar& l) { return l.trabalho != 0; }));
}

std::vector<std::size_t> Piscina::liberarOciosas() {
  std::vector<std::size_t> livres;
  if (pendentes() != 0) return livres;
  for (std::size_t i = 0; i < lugares_.size(); ++i)
    if (std::exchange(lugares_[i].temVisao, false)) livres.push_back(i);
  return livres;
}

}  // namespace dorvane::host
