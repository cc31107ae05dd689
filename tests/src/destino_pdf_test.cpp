#include "src/regras/destino_pdf.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace dorvane::host {
namespace {

// Written as bytes so that the tests do not depend on the compiler's
// execution character set.
#define ABRE "\xE2\x80\x9C"   // “
#define FECHA "\xE2\x80\x9D"  // ”
#define A_AGUDO "\xC3\xA1"    // á
#define A_TIL "\xC3\xA3"      // ã
#define O_AGUDO "\xC3\xB3"    // ó

using Disco = std::set<std::string>;

ConsultaExiste em(const Disco& disco) {
  return [&disco](const std::string& c) { return disco.count(c) > 0; };
}

TEST(CaminhoLivre, Nomes) {
  struct Caso {
    const char* caminho;
    Disco disco;
    const char* esperado;
  };
  const Caso casos[] = {
      {"/d/nota.pdf", {}, "/d/nota.pdf"},
      {"/d/nota.pdf", {"/d/nota.pdf"}, "/d/nota (1).pdf"},
      {"/d/nota.pdf", {"/d/nota.pdf", "/d/nota (1).pdf"}, "/d/nota (2).pdf"},
      {"/d/nota.pdf", {"/d/nota.pdf", "/d/nota (2).pdf"}, "/d/nota (1).pdf"},
      {"/d/a.b.PDF", {"/d/a.b.PDF"}, "/d/a.b (1).PDF"},
      {"/d/nota", {"/d/nota"}, "/d/nota (1).pdf"},
      {"/d/.pdf", {"/d/.pdf"}, "/d/.pdf (1).pdf"},
      {"/d/\xff\xfe.pdf", {"/d/\xff\xfe.pdf"}, "/d/arquivo (1).pdf"},
      {"/d/nota.\xff", {"/d/nota.\xff"}, "/d/nota (1).pdf"},
      {"/nota.pdf", {"/nota.pdf"}, "/nota (1).pdf"},
      {"nota.pdf", {"nota.pdf"}, "./nota (1).pdf"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    EXPECT_EQ(caminhoLivre(c.caminho, em(c.disco)), c.esperado);
  }
}

TEST(CaminhoLivre, NoveCentasENoventaENoveTentativas) {
  const auto tudoMenos = [](const std::string& livre) {
    return [livre](const std::string& c) { return c != livre; };
  };
  EXPECT_EQ(caminhoLivre("/d/n.pdf", tudoMenos("/d/n (999).pdf")), "/d/n (999).pdf");
  EXPECT_EQ(caminhoLivre("/d/n.pdf", tudoMenos("/d/n (1000).pdf")), "/d/n.pdf");
}

TEST(CaminhoLivre, DiscoDeVerdade) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("dorvane-livre-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "nota (2).pdf");
  std::ofstream(dir / "nota.pdf") << "%PDF";
  // A dangling link still takes the name: writing there would follow it.
  fs::create_symlink(dir / "sumiu", dir / "nota (1).pdf");

  EXPECT_TRUE(existeNoDisco((dir / "nota (1).pdf").string()));
  EXPECT_FALSE(existeNoDisco((dir / "nota (4).pdf").string()));
  EXPECT_EQ(caminhoLivre((dir / "nota.pdf").string(), existeNoDisco),
            (dir / "nota (3).pdf").string());
  fs::remove_all(dir);
}

TrabalhoEmMontagem derivado(std::string xml, std::string pdf) {
  return {{xml, pdf}, true};
}

// Records the questions and gives a fixed answer.
struct Usuario {
  DesfechoConflito resposta;
  std::vector<PerguntaConflito> perguntas;
  Perguntar perguntar() {
    return [this](const PerguntaConflito& p) {
      perguntas.push_back(p);
      return resposta;
    };
  }
};

TEST(ResolverConflitos, SemConflitoNaoPergunta) {
  const Disco disco = {"/d/fixo.pdf"};
  const std::vector<TrabalhoEmMontagem> trabalhos = {
      {{"/d/a.xml", "/d/fixo.pdf"}, false},  // explicit: overwritten without asking
      derivado("/d/b.xml", "/d/b.pdf")};
  Usuario u{DesfechoConflito::NaoFazerNada, {}};
  const auto r = resolverConflitos(trabalhos, em(disco), u.perguntar());
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (std::vector<TrabalhoPdf>{{"/d/a.xml", "/d/fixo.pdf"}, {"/d/b.xml", "/d/b.pdf"}}));
  EXPECT_TRUE(u.perguntas.empty());
}

TEST(ResolverConflitos, TresDesfechos) {
  const Disco disco = {"/d/nota.pdf", "/d/nota (1).pdf"};
  const std::vector<TrabalhoEmMontagem> trabalhos = {derivado("/d/nota.xml", "/d/nota.pdf"),
                                                     derivado("/d/novo.xml", "/d/novo.pdf")};
  struct Caso {
    DesfechoConflito resposta;
    std::optional<std::vector<TrabalhoPdf>> esperado;
  };
  const Caso casos[] = {
      {DesfechoConflito::Substituir,
       std::vector<TrabalhoPdf>{{"/d/nota.xml", "/d/nota.pdf"}, {"/d/novo.xml", "/d/novo.pdf"}}},
      {DesfechoConflito::ManterOsDois, std::vector<TrabalhoPdf>{{"/d/nota.xml", "/d/nota (2).pdf"},
                                                                {"/d/novo.xml", "/d/novo.pdf"}}},
      {DesfechoConflito::NaoFazerNada, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.resposta));
    Usuario u{c.resposta, {}};
    EXPECT_EQ(resolverConflitos(trabalhos, em(disco), u.perguntar()), c.esperado);
    ASSERT_EQ(u.perguntas.size(), 1u);
    EXPECT_EQ(u.perguntas[0].quantidade, 1u);
    EXPECT_EQ(u.perguntas[0].nome, "nota.pdf");
  }
}

TEST(ResolverConflitos, ContaSoOsConflitantes) {
  const Disco disco = {"/d/a.pdf", "/d/b.pdf", "/d/c.pdf"};
  Usuario u{DesfechoConflito::Substituir, {}};
  resolverConflitos({derivado("/d/a.xml", "/d/a.pdf"), derivado("/d/b.xml", "/d/b.pdf"),
                     derivado("/d/c.xml", "/d/c.pdf"), derivado("/d/novo.xml", "/d/novo.pdf")},
                    em(disco), u.perguntar());
  ASSERT_EQ(u.perguntas.size(), 1u);
  EXPECT_EQ(u.perguntas[0].quantidade, 3u);
}

// Two jobs of one run never end on one PDF: not the same file twice, nor a
// new name that another job writes anyway.
TEST(ResolverConflitos, ManterOsDoisNaoJuntaTrabalhos) {
  const Disco disco = {"/d/a.pdf"};
  const std::vector<TrabalhoEmMontagem> trabalhos = {{{"/d/x.xml", "/d/a (2).pdf"}, false},
                                                     derivado("/d/a.xml", "/d/a.pdf"),
                                                     derivado("/d/a (1).xml", "/d/a (1).pdf"),
                                                     derivado("/d/a.xml", "/d/a.pdf")};
  Usuario u{DesfechoConflito::ManterOsDois, {}};
  const auto r = resolverConflitos(trabalhos, em(disco), u.perguntar());
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (std::vector<TrabalhoPdf>{{"/d/x.xml", "/d/a (2).pdf"},
                                          {"/d/a.xml", "/d/a (3).pdf"},
                                          {"/d/a (1).xml", "/d/a (1).pdf"},
                                          {"/d/a.xml", "/d/a (4).pdf"}}));
  EXPECT_EQ(u.perguntas.at(0).quantidade, 2u);
}

// Runs started together each claim their new name on the disk: three of
// them never pick the same "nota (n).pdf".
TEST(ResolverConflitos, ManterOsDoisReservaNomesNoDisco) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("dorvane-reserva-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "nota.pdf") << "antigo";
  const std::string xml = (dir / "nota.xml").string(), pdf = (dir / "nota.pdf").string();

  std::vector<std::string> escolhidos(3);
  std::vector<std::thread> execucoes;
  execucoes.reserve(escolhidos.size());
  for (auto& escolhido : escolhidos) {
    execucoes.emplace_back([&] {
      Usuario u{DesfechoConflito::ManterOsDois, {}};
      const auto r =
          resolverConflitos({derivado(xml, pdf)}, existeNoDisco, u.perguntar(), reservarNoDisco);
      if (r) escolhido = r->at(0).destino;
    });
  }
  for (auto& t : execucoes) t.join();
  EXPECT_EQ(std::set<std::string>(escolhidos.begin(), escolhidos.end()),
            (std::set<std::string>{(dir / "nota (1).pdf").string(), (dir / "nota (2).pdf").string(),
                                   (dir / "nota (3).pdf").string()}));
  std::ifstream antigo(dir / "nota.pdf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(antigo), {}), "antigo");
  fs::remove_all(dir);
}

TEST(PerguntaConflito, Textos) {
  const auto um = textosDaPergunta({1, "nota.pdf"});
  EXPECT_EQ(um.instrucao, "J" A_AGUDO " existe um PDF com esse nome");
  EXPECT_EQ(um.conteudo, ABRE "nota.pdf" FECHA " est" A_AGUDO " nesta pasta.");
  EXPECT_EQ(um.substituir.id, 101);
  EXPECT_EQ(um.substituir.legenda, "Substituir");
  EXPECT_EQ(um.substituir.nota, "Apaga o PDF atual e grava o novo no lugar");

  const auto tres = textosDaPergunta({3, {}});
  EXPECT_EQ(tres.instrucao, "3 PDFs j" A_AGUDO " existem nesta pasta");
  EXPECT_EQ(tres.conteudo, "O que fazer com eles? A escolha vale para todos.");
  EXPECT_EQ(tres.substituir.id, 101);
  EXPECT_EQ(tres.substituir.legenda, "Substituir");
  EXPECT_EQ(tres.substituir.nota, "Apaga os PDFs atuais e grava os novos no lugar");

  for (const auto& t : {um, tres}) {
    EXPECT_EQ(t.manterOsDois.id, 102);
    EXPECT_EQ(t.manterOsDois.legenda, "Manter os dois");
    EXPECT_EQ(t.manterOsDois.nota, "Salva com outro nome, ex.: " ABRE "nome (1).pdf" FECHA);
  }
  EXPECT_EQ(textoDaCaixaAlternativa("nota.pdf"),
            ABRE "nota.pdf" FECHA " j" A_AGUDO " existe.\n\nSim = substituir\nN" A_TIL
                 "o = salvar como c" O_AGUDO "pia\nCancelar = n" A_TIL "o fazer nada");
  EXPECT_EQ(kTituloDialogo, "Dorvane");
}

TEST(PerguntaConflito, RespostasDosDialogos) {
  const auto S = DesfechoConflito::Substituir;
  const auto M = DesfechoConflito::ManterOsDois;
  const auto N = DesfechoConflito::NaoFazerNada;
  struct Caso {
    std::size_t quantidade;
    std::optional<int> botao;  // nothing: the dialog cannot be shown
    RespostaCaixa caixa;
    DesfechoConflito esperado;
    bool mostraCaixa;
  };
  const Caso casos[] = {
      {1, 101, RespostaCaixa::Nao, S, false},
      {1, 102, RespostaCaixa::Sim, M, false},
      {1, 2, RespostaCaixa::Sim, N, false},  // Cancel, Escape or the close box
      {1, std::nullopt, RespostaCaixa::Sim, S, true},
      {1, std::nullopt, RespostaCaixa::Nao, M, true},
      {1, std::nullopt, RespostaCaixa::Cancelar, N, true},
      {2, 101, RespostaCaixa::Nao, S, false},
      {2, 102, RespostaCaixa::Nao, M, false},
      {2, std::nullopt, RespostaCaixa::Sim, N, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.quantidade << " botao " << c.botao.value_or(-1));
    std::optional<std::string> caixaMostrada;
    std::string instrucao;
    const DialogosDeConflito dialogos{[&](const TextosPergunta& t) {
                                        instrucao = t.instrucao;
                                        return c.botao;
                                      },
                                      [&](std::string_view texto) {
                                        caixaMostrada = std::string(texto);
                                        return c.caixa;
                                      }};
    const PerguntaConflito p{c.quantidade, c.quantidade == 1 ? "n.pdf" : ""};
    EXPECT_EQ(perguntarConflito(p, dialogos), c.esperado);
    EXPECT_EQ(instrucao, textosDaPergunta(p).instrucao);
    EXPECT_EQ(caixaMostrada.has_value(), c.mostraCaixa);
    if (caixaMostrada) {
      EXPECT_EQ(*caixaMostrada, textoDaCaixaAlternativa("n.pdf"));
    }
  }
}

}  // namespace
}  // namespace dorvane::host
