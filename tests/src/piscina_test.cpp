#include "src/regras/piscina.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace dorvane::host {

void PrintTo(const Piscina::Inicio& i, std::ostream* os) {
  *os << "{" << i.trabalho << " em " << i.lugar << (i.visaoNova ? ", nova}" : "}");
}

namespace {

using Inicio = Piscina::Inicio;

TEST(Piscina, TamanhoPelosNucleos) {
  struct Caso {
    unsigned nucleos;
    std::size_t visoes;
  };
  // 0: the core count is unknown.
  for (const auto& c : {Caso{0, 1}, Caso{1, 1}, Caso{2, 2}, Caso{8, 2}}) {
    SCOPED_TRACE(c.nucleos);
    EXPECT_EQ(tamanhoDaPiscina(c.nucleos), c.visoes);
  }
}

TEST(Piscina, UmTrabalhoPorLugarNaOrdemDeChegada) {
  Piscina p(2);
  const unsigned a = p.entrar(), b = p.entrar(), c = p.entrar();
  EXPECT_EQ(p.distribuir(), (std::vector<Inicio>{{a, 0, true}, {b, 1, true}}));
  EXPECT_TRUE(p.distribuir().empty()) << "no free place";
  EXPECT_EQ(p.pendentes(), 3u);
  // The second place frees first: the next job goes there, on its view.
  p.terminar(b, true);
  EXPECT_EQ(p.distribuir(), (std::vector<Inicio>{{c, 1, false}}));
  p.terminar(a, true);
  p.terminar(c, true);
  EXPECT_EQ(p.pendentes(), 0u);
  EXPECT_TRUE(p.distribuir().empty());
}

TEST(Piscina, UmaVisaoQueFalhouESubstituidaESoEla) {
  Piscina p(2);
  const unsigned a = p.entrar(), b = p.entrar();
  p.distribuir();
  p.terminar(a, false);
  const unsigned c = p.entrar();
  EXPECT_EQ(p.distribuir(), (std::vector<Inicio>{{c, 0, true}}));
  EXPECT_EQ(p.lugarDe(b), 1u) << "the other job goes on";
  p.terminar(b, true);
  const unsigned d = p.entrar();
  EXPECT_EQ(p.distribuir(), (std::vector<Inicio>{{d, 1, false}}));
}

TEST(Piscina, DesistirNaFilaOuEmCurso) {
  Piscina p(1);
  const unsigned a = p.entrar(), b = p.entrar(), c = p.entrar();
  p.distribuir();
  EXPECT_FALSE(p.retirar(a)) << "running, not queued";
  EXPECT_TRUE(p.retirar(b));
  EXPECT_FALSE(p.retirar(b));
  EXPECT_EQ(p.lugarDe(a), 0u);
  EXPECT_EQ(p.lugarDe(b), std::nullopt);
  p.terminar(a, false);
  p.terminar(a, true);  // already ended: ignored
  EXPECT_EQ(p.distribuir(), (std::vector<Inicio>{{c, 0, true}}));
}

TEST(Piscina, OciosaDevolveAsVisoesEFazOutrasDepois) {
  Piscina p(2);
  const unsigned a = p.entrar(), b = p.entrar();
  p.distribuir();
  p.terminar(a, true);
  EXPECT_TRUE(p.liberarOciosas().empty()) << "a job still runs";
  p.terminar(b, false);
  EXPECT_EQ(p.liberarOciosas(), (std::vector<std::size_t>{0})) << "place 1 lost its view already";
  EXPECT_TRUE(p.liberarOciosas().empty()) << "nothing left to give back";
  const unsigned c = p.entrar();
  EXPECT_TRUE(p.liberarOciosas().empty()) << "a job waits";
  EXPECT_EQ(p.distribuir(), (std::vector<Inicio>{{c, 0, true}}));
}

}  // namespace
}  // namespace dorvane::host
