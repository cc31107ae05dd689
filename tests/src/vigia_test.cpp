#include "src/regras/vigia.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace dorvane::host {
namespace {

using namespace std::chrono_literals;

TEST(Vigia, Limite) {
  struct Caso {
    std::size_t trabalhos;
    int segundos;
  };
  for (const auto c : {Caso{0, 20}, Caso{1, 30}, Caso{5, 70}}) {
    EXPECT_EQ(limiteDoVigia(c.trabalhos), c.segundos) << c.trabalhos;
  }
}

TEST(Vigia, Linha) {
  // "—" written as bytes: the text must not depend on the compiler's charset.
  EXPECT_EQ(linhaDoVigia(70), "[watchdog] modo oculto excedeu 70s \xE2\x80\x94 encerrando\n");
}

// The thread sleeps for the whole limit, then writes its line and ends the
// process with status 1, in that order.
TEST(Vigia, DisparaDepoisDoLimite) {
  struct Registro {
    std::vector<std::string> passos;
    std::promise<void> fim;
  };
  auto r = std::make_shared<Registro>();
  auto fim = r->fim.get_future();
  AcoesDoVigia acoes;
  acoes.dormir = [r](std::chrono::seconds s) {
    r->passos.push_back("dormir " + std::to_string(s.count()));
  };
  acoes.escrever = [r](std::string_view linha) { r->passos.emplace_back(linha); };
  acoes.encerrar = [r](int status) {
    r->passos.push_back("encerrar " + std::to_string(status));
    r->fim.set_value();
  };
  Vigia::iniciar(30, acoes);
  fim.wait();
  EXPECT_EQ(r->passos, (std::vector<std::string>{"dormir 30", linhaDoVigia(30), "encerrar 1"}));
}

TEST(Traco, FormatoDaLinha) {
  struct Caso {
    std::chrono::milliseconds ms;
    const char* esperado;
  };
  const Caso casos[] = {
      {0ms, "[t+    0ms] run() inicio\n"},
      {7ms, "[t+    7ms] run() inicio\n"},
      {12345ms, "[t+12345ms] run() inicio\n"},
      {123456ms, "[t+123456ms] run() inicio\n"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(linhaDeTraco(c.ms, kTracoInicio), c.esperado);
  }
}

// The first line fixes the start instant; later ones count from it.
TEST(Traco, ContaDaPrimeiraLinha) {
  using Instante = std::chrono::steady_clock::time_point;
  std::vector<Instante> leituras = {Instante(5000ms), Instante(5250ms), Instante(9999ms)};
  std::size_t proxima = 0;
  std::string saida;
  Traco traco([&] { return leituras.at(proxima++); },
              [&](std::string_view linha) { saida += linha; });
  traco(kTracoInicio);
  traco(kTracoSplash);
  traco(textoRevelar("app_pronto"));
  EXPECT_EQ(saida,
            "[t+    0ms] run() inicio\n"
            "[t+  250ms] splash spawn\n"
            "[t+ 4999ms] revelar (via app_pronto)\n");
  EXPECT_EQ(kTracoSetup, "setup: janela main");
}

}  // namespace
}  // namespace dorvane::host
