// The queue that makes finished PDFs smaller beside the next export. The
// rewrite is a stand-in here: what matters is order, waiting and the end.
#include "src/pdf/fila_de_compactacao.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dorvane::pdf::FilaDeCompactacao;

struct Registro {
  std::mutex trava;
  std::vector<std::string> feitos;
  void anotar(const fs::path& c) {
    const std::lock_guard t(trava);
    feitos.push_back(c.filename().string());
  }
};

TEST(FilaDeCompactacao, TerminaCadaArquivoDaFilaAntesDeSair) {
  Registro registro;
  {
    FilaDeCompactacao fila([&](const fs::path& c) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      registro.anotar(c);
    });
    for (const char* nome : {"a.pdf", "b.pdf", "c.pdf"})
      fila.agendar(fs::temp_directory_path() / nome);
  }
  EXPECT_EQ(registro.feitos, (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf"}));
}

TEST(FilaDeCompactacao, EsperarUmArquivoSoVoltaQuandoAReescritaTermina) {
  const auto pasta = fs::temp_directory_path();
  std::promise<void> soltar;
  auto solto = soltar.get_future().share();
  std::atomic<bool> terminou{false};
  FilaDeCompactacao fila([&](const fs::path&) {
    solto.wait();
    terminou = true;
  });
  fila.agendar(pasta / "nota.pdf");

  // Another file is never held up by it.
  fila.aguardar(pasta / "outra.pdf");
  EXPECT_FALSE(terminou);

  // The same file, spelt another way, waits for the rewrite.
  auto espera = std::async(std::launch::async, [&] {
    fila.aguardar(pasta / "sub" / ".." / "nota.pdf");
    return terminou.load();
  });
  EXPECT_EQ(espera.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  soltar.set_value();
  EXPECT_TRUE(espera.get());
}

TEST(FilaDeCompactacao, UmaReescritaQueFalhaNaoParaAProxima) {
  Registro registro;
  {
    FilaDeCompactacao fila([&](const fs::path& c) {
      if (c.filename() == "quebrado.pdf") throw std::runtime_error("pdf ilegível");
      registro.anotar(c);
    });
    fila.agendar(fs::temp_directory_path() / "quebrado.pdf");
    fila.agendar(fs::temp_directory_path() / "nota.pdf");
  }
  EXPECT_EQ(registro.feitos, (std::vector<std::string>{"nota.pdf"}));
}

}  // namespace
