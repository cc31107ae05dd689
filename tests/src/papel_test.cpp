// The paper of a print: A4 without a receipt, else a strip as long as the
// receipt measured, up to a bound that only an absurd measure reaches.
#include "src/regras/papel.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using dorvane::host::papelDaPagina;

TEST(Papel, A4SemCupomEFaixaDoComprimentoDoCupom) {
  struct Caso {
    const char* nome;
    double alturaPx;
    double larguraMm, alturaMm, margemMm;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinito = std::numeric_limits<double>::infinity();
  for (const Caso& c : {
           Caso{"sem cupom", 0, 210, 297, 8},
           Caso{"altura negativa", -5, 210, 297, 8},
           Caso{"medida que falhou", nan, 210, 297, 8},
           Caso{"infinita", infinito, 210, 297, 8},
           // 96 px are an inch: 25.4 mm, rounded up with the 2 mm of slack.
           Caso{"uma polegada", 96, 80, 28, 0},
           Caso{"cupom de 150 itens", 7000, 80, 1855, 0},
           Caso{"medida absurda", 1e7, 80, 20000, 0},
       }) {
    SCOPED_TRACE(c.nome);
    const auto p = papelDaPagina(c.alturaPx);
    EXPECT_EQ(p.a4, c.larguraMm == 210);
    EXPECT_DOUBLE_EQ(p.larguraMm, c.larguraMm);
    EXPECT_DOUBLE_EQ(p.alturaMm, c.alturaMm);
    EXPECT_DOUBLE_EQ(p.margemMm, c.margemMm);
  }
}

}  // namespace
