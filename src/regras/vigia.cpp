#include "src/regras/vigia.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "src/regras/gravacao.hpp"

namespace dorvane::host {

int limiteDoVigia(std::size_t trabalhos) {
  return 20 + 10 * static_cast<int>(trabalhos);
}

std::chrono::milliseconds segundoDosLimites() {
  static const std::chrono::milliseconds segundo = [] {
    const char* v = std::getenv("DORVANE_TESTE_SEGUNDO_MS");
    int ms = 0;
    if (v != nullptr) {
      const std::string_view texto(v);
      const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), ms);
      if (erro != std::errc() || fim != texto.data() + texto.size()) ms = 0;
    }
    return std::chrono::milliseconds(ms >= 1 && ms <= 1000 ? ms : 1000);
  }();
  return segundo;
}

std::string linhaDoVigia(int segundos) {
  return "[watchdog] modo oculto excedeu " + std::to_string(segundos) + "s — encerrando\n";
}

void escreverNoErroPadrao(std::string_view linha) {
  std::fwrite(linha.data(), 1, linha.size(), stderr);
  std::fflush(stderr);
}

void AcoesDoVigia::encerrarJa(int status) {
  removerTemporariosPendentes();
  std::_Exit(status);
}

void Vigia::iniciar(int segundos, AcoesDoVigia acoes) {
  std::thread([segundos, acoes = std::move(acoes)] {
    acoes.dormir(std::chrono::seconds(segundos));
    acoes.escrever(linhaDoVigia(segundos));
    acoes.encerrar(kStatus);
  }).detach();
}

std::string textoRevelar(std::string_view origem) {
  return "revelar (via " + std::string(origem) + ")";
}

std::string linhaDeTraco(std::chrono::milliseconds desdeOInicio, std::string_view texto) {
  auto ms = std::to_string(desdeOInicio.count());
  if (ms.size() < 5) ms.insert(0, 5 - ms.size(), ' ');
  return "[t+" + ms + "ms] " + std::string(texto) + "\n";
}

void Traco::operator()(std::string_view texto) {
  std::lock_guard trava(trava_);
  const auto agora = agora_();
  if (!inicio_) inicio_ = agora;
  escrever_(
      linhaDeTraco(std::chrono::duration_cast<std::chrono::milliseconds>(agora - *inicio_), texto));
}

}  // namespace dorvane::host
