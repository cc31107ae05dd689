// The main window is revealed once, by whichever of its three moments comes
// first, and never in a hidden PDF export.
#include "src/host/revelacao.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dorvane::host {
namespace {

struct Registro {
  std::mutex trava;
  std::vector<std::string> linhas;
  std::atomic<int> mostrada{0};
};

Traco tracoPara(Registro& r) {
  return Traco([] { return std::chrono::steady_clock::time_point{}; },
               [&r](std::string_view linha) {
                 const std::lock_guard<std::mutex> g(r.trava);
                 r.linhas.emplace_back(linha);
               });
}

TEST(Revelacao, SoAPrimeiraOrigemRevela) {
  Registro r;
  auto traco = tracoPara(r);
  Revelacao revelacao(false, traco, [&r] { ++r.mostrada; });
  revelacao.revelar(kViaPaginaCarregada);
  revelacao.revelar(kViaAppPronto);  // a reload or a late app_pronto changes nothing
  revelacao.revelar(kViaRede);
  EXPECT_EQ(r.mostrada, 1);
  ASSERT_EQ(r.linhas.size(), 1U);
  EXPECT_NE(r.linhas[0].find(textoRevelar(kViaPaginaCarregada)), std::string::npos) << r.linhas[0];
}

TEST(Revelacao, DuasThreadsAoMesmoTempoRevelamUmaVez) {
  for (int volta = 0; volta < 200; ++volta) {
    Registro r;
    auto traco = tracoPara(r);
    Revelacao revelacao(false, traco, [&r] { ++r.mostrada; });
    std::thread rede([&] { revelacao.revelar(kViaRede); });
    revelacao.revelar(kViaAppPronto);
    rede.join();
    ASSERT_EQ(r.mostrada, 1);
    ASSERT_EQ(r.linhas.size(), 1U);
  }
}

TEST(Revelacao, ExportacaoOcultaNuncaMostra) {
  Registro r;
  auto traco = tracoPara(r);
  Revelacao revelacao(true, traco, [&r] { ++r.mostrada; });
  for (auto origem : {kViaPaginaCarregada, kViaAppPronto, kViaRede}) revelacao.revelar(origem);
  EXPECT_EQ(r.mostrada, 0);
  EXPECT_TRUE(r.linhas.empty());
}

}  // namespace
}  // namespace dorvane::host
