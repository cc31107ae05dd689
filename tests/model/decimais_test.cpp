// Property test of the number formatters against an exact decimal reference
// (Python's decimal module), on random texts of up to 30 digits.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/formatar.hpp"
#include "tests/render/apoio_ferramentas.hpp"

namespace dorvane::model {
namespace {

std::string textoAleatorio(std::mt19937_64& gerador) {
  auto ate = [&gerador](int n) { return static_cast<int>(gerador() % static_cast<unsigned>(n)); };
  auto digitos = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + ate(10));
    return d;
  };
  std::string t = ate(5) == 0 ? "-" : "";
  t += digitos(1 + ate(16));
  // Halves at the rounding place are the case binary doubles get wrong.
  if (ate(4) != 0) t += (ate(8) == 0 ? "," : ".") + digitos(ate(14)) + (ate(3) == 0 ? "5" : "");
  if (ate(10) == 0) t += "e" + std::to_string(ate(30) - 15);
  return t;
}

TEST(Decimais, IguaisAReferenciaExata) {
  if (!teste::temFerramenta("python3")) GTEST_SKIP() << "python3 ausente";
  const teste::PastaTemporaria pasta;
  ASSERT_TRUE(pasta.valida());

  std::mt19937_64 gerador(20261216);
  constexpr int kCasos = 100000;
  constexpr int kFaixas[][2] = {{2, 2}, {0, 4}, {2, 10}, {3, 3}, {0, 0}};
  std::string linhas;
  for (int i = 0; i < kCasos; ++i) {
    const std::string texto = textoAleatorio(gerador);
    const auto& [minimo, maximo] = kFaixas[i % 5];
    const std::string saida = minimo == 2 && maximo == 2
                                  ? formatarMoeda(texto)
                                  : formatarQuantidade(texto, minimo, maximo);
    for (const auto& campo : {texto, std::to_string(minimo), std::to_string(maximo), saida})
      linhas.append(campo).append(1, '\t');
    linhas.back() = '\n';
  }
  const std::string entrada = pasta.gravar("casos.tsv", linhas);
  const auto r =
      teste::rodar("python3 " + teste::aspas(DORVANE_FONTES "/tests/model/referencia_decimal.py") +
                   " < " + teste::aspas(entrada));
  EXPECT_TRUE(r.ok) << r.texto;
}

}  // namespace
}  // namespace dorvane::model
