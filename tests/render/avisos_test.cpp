// The notices block of the A4 sheets and of the receipt, where the forms put
// it, and the samples that carry a contingency or a cancellation.
#include "render/avisos.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"
#include "model/unicode.hpp"
#include "render/apoio_html.hpp"
#include "render/formularios.hpp"

namespace dorvane::render {
namespace {

using model::Estado;
using teste::lerFragmento;
using teste::porClasse;
using teste::primeiroPorClasse;
using teste::textoTodo;

// Every element of the block, in order, as "class: its own text".
std::vector<std::string> linhas(const Html& bloco) {
  std::vector<std::string> r;
  if (bloco.vazio()) return r;
  const auto f = lerFragmento(bloco.str());
  const auto raiz = f->doc.first_child();
  EXPECT_STREQ(raiz.attribute("class").value(), "avisos");
  for (const auto& x : raiz.select_nodes("descendant::*")) {
    std::string proprio;
    for (auto t : x.node().children()) {
      if (t.type() == pugi::node_pcdata) proprio += t.value();
    }
    r.push_back(std::string(x.node().attribute("class").value()) + ": " + proprio);
  }
  return r;
}

TEST(Avisos, BlocoDaFolhaEDoCupom) {
  const model::Contingencia fsda{"FS-DA", "2024-03-05T10:15:00-03:00", "<b>Queda & falha</b>",
                                 true};
  struct Caso {
    const char* nome;
    std::function<void(model::Situacao&)> ajuste;
    std::vector<std::string> folha, cupom;
  };
  const std::string detalhe =
      "aviso-detalhe: Entrada em contingência: 05/03/2024 10:15:00 — Justificativa: <b>Queda & "
      "falha</b>";
  const std::string semProtocolo =
      "aviso-sem-protocolo: DOCUMENTO SEM PROTOCOLO DE AUTORIZAÇÃO — sem valor fiscal até ser "
      "autorizado";
  const Caso casos[] = {
      {"regular", [](auto&) {}, {}, {}},
      {"homologacao",
       [](auto& s) { s.homologacao = true; },
       {"aviso-homologacao: AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
       {"aviso-homologacao: EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"}},
      {"contingencia pendente",
       [&](auto& s) {
         s.contingencia = fsda;
         s.comProtocolo = false;
       },
       {"aviso-contingencia: EMITIDA EM CONTINGÊNCIA — FS-DA", detalhe},
       {"aviso-contingencia: EMITIDA EM CONTINGÊNCIA — Pendente de autorização", detalhe}},
      {"contingencia autorizada",
       [&](auto& s) { s.contingencia = fsda; },
       {"aviso-contingencia: EMITIDA EM CONTINGÊNCIA — FS-DA", detalhe},
       {"aviso-contingencia: EMITIDA EM CONTINGÊNCIA — FS-DA", detalhe}},
      {"so justificativa",
       [](auto& s) {
         s.contingencia = model::Contingencia{"SVC-AN", "", "Manutenção", false};
       },
       {"aviso-contingencia: EMITIDA EM CONTINGÊNCIA — SVC-AN",
        "aviso-detalhe: Justificativa: Manutenção"},
       {"aviso-contingencia: EMITIDA EM CONTINGÊNCIA — SVC-AN",
        "aviso-detalhe: Justificativa: Manutenção"}},
      {"sem detalhe",
       [](auto& s) {
         s.contingencia = model::Contingencia{"SCAN", "", "", false};
       },
       {"aviso-contingencia: EMITIDA EM CONTINGÊNCIA — SCAN"},
       {"aviso-contingencia: EMITIDA EM CONTINGÊNCIA — SCAN"}},
      {"sem protocolo",
       [](auto& s) {
         s.comProtocolo = false;
         s.semProtocolo = true;
       },
       {semProtocolo},
       {semProtocolo}},
      {"cancelada",
       [](auto& s) { s.estado = Estado::Cancelado; },
       {"carimbo: CANCELADA"},
       {"carimbo: CANCELADA"}},
      {"denegada",
       [](auto& s) { s.estado = Estado::Denegado; },
       {"carimbo: USO DENEGADO"},
       {"carimbo: USO DENEGADO"}},
      {"tudo junto, nesta ordem",
       [](auto& s) {
         s.homologacao = true;
         s.contingencia = model::Contingencia{"SVC-RS", "", "", false};
         s.comProtocolo = false;
         s.semProtocolo = true;
         s.estado = Estado::Cancelado;
       },
       {"aviso-homologacao: AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
        "aviso-contingencia: EMITIDA EM CONTINGÊNCIA — SVC-RS", semProtocolo, "carimbo: CANCELADA"},
       {"aviso-homologacao: EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
        "aviso-contingencia: EMITIDA EM CONTINGÊNCIA — Pendente de autorização", semProtocolo,
        "carimbo: CANCELADA"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    model::Situacao s;
    s.comProtocolo = true;
    caso.ajuste(s);
    EXPECT_EQ(linhas(avisosFolha(s)), caso.folha);
    EXPECT_EQ(linhas(avisosCupom(s)), caso.cupom);
  }
}

model::Documento lerFixture(const std::string& nome) {
  const auto doc =
      model::lerDocumento(teste::lerArquivoDeTeste(std::string(DORVANE_FIXTURES) + "/" + nome));
  EXPECT_TRUE(doc) << doc.error();
  return doc ? *doc : model::Documento{};
}

std::string valorDaCaixa(const pugi::xml_node& raiz, const std::string& rotulo) {
  for (const auto& [r, v] : teste::campos(raiz)) {
    if (r == rotulo) return v;
  }
  return "(nenhuma)";
}

TEST(Avisos, LogoAbaixoDoCabecalhoDasFolhas) {
  auto nfe = std::get<model::DocumentoNfe>(lerFixture("nfe-cancelada-evento.xml"));
  auto cte = std::get<model::DocumentoCte>(lerFixture("cte-cancelado-evento.xml"));
  for (const auto& html : {renderizarDanfe(nfe), renderizarDacte(cte)}) {
    const auto f = lerFragmento(html);
    const auto avisos = porClasse(f->doc, "avisos");
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_STREQ(avisos[0].previous_sibling().attribute("class").value(), "cabecalho");
    EXPECT_EQ(textoTodo(primeiroPorClasse(avisos[0], "carimbo")), "CANCELADA");
  }

  // The cancelled CT-e's protocol row keeps the authorization number but no
  // longer says it is authorized.
  const auto f = lerFragmento(renderizarDacte(cte));
  EXPECT_EQ(valorDaCaixa(f->doc, "SITUAÇÃO"),
            "Cancelado - Prot. 135240000054999 em 05/01/2024 16:45:00");
  EXPECT_EQ(renderizarDacte(cte).find("Autorizado"), std::string::npos);

  // A regular document keeps the markup it had: no block at all.
  nfe.cancelamento.reset();
  cte.cancelamento.reset();
  EXPECT_EQ(renderizarDanfe(nfe).find("avisos"), std::string::npos);
  EXPECT_EQ(renderizarDacte(cte).find("avisos"), std::string::npos);
}

TEST(Avisos, CupomOffLine) {
  const auto nfce = std::get<model::DocumentoNfe>(lerFixture("nfce-offline.xml"));
  const auto f = lerFragmento(renderizarNfce(nfce));
  // Both copies, the consumer's and the shop's, carry it.
  const auto blocos = f->doc.select_nodes("/div[@class='cupons']/div/div[@class='avisos']");
  ASSERT_EQ(blocos.size(), 2U) << "the block stands directly in each copy";
  for (const auto& bloco : blocos) {
    EXPECT_EQ(textoTodo(bloco.node()),
              "EMITIDA EM CONTINGÊNCIA — Pendente de autorização"
              "Entrada em contingência: 05/03/2024 10:15:00 — Justificativa: Sem conexao com a "
              "internet na loja");
  }
}

// The shared samples named for a contingency or a cancellation, read and drawn.
TEST(Avisos, AmostrasDoCorpus) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(DORVANE_CORPUS)) GTEST_SKIP() << "no corpus at " << DORVANE_CORPUS;
  struct Esperado {
    const char* trecho;  // of the file name
    Estado estado;
    const char* aviso;  // text the form must hold
  };
  // The NF-e sample "cancelled" holds a cancellation event of another key:
  // it does not cancel this document, so it matches the first row.
  const Esperado esperados[] = {
      {"nfe-proc-v310-hom-cancelled", Estado::Regular, "AMBIENTE DE HOMOLOGAÇÃO"},
      {"cancelled", Estado::Cancelado, "CANCELADA"},
      {"svcan", Estado::Regular, "EMITIDA EM CONTINGÊNCIA — SVC-AN"},
      {"epec", Estado::Regular, "EMITIDA EM CONTINGÊNCIA — DPEC/EPEC"},
      {"dpec", Estado::Regular, "EMITIDA EM CONTINGÊNCIA — DPEC/EPEC"},
      {"fsda", Estado::Regular, "EMITIDA EM CONTINGÊNCIA — FS-DA"},
      {"offline", Estado::Regular, "EMITIDA EM CONTINGÊNCIA — Pendente de autorização"},
  };
  int vistos = 0;
  for (const auto& e : fs::directory_iterator(DORVANE_CORPUS)) {
    const auto nome = e.path().filename().string();
    if (e.path().extension() != ".xml" || nome.starts_with("event-")) continue;
    const Esperado* esperado = nullptr;
    for (const auto& x : esperados) {
      if (nome.find(x.trecho) != std::string::npos) {
        esperado = &x;
        break;
      }
    }
    if (esperado == nullptr) continue;
    SCOPED_TRACE(nome);
    ++vistos;
    const auto doc =
        model::lerDocumento(model::textoDeBytes(teste::lerArquivoDeTeste(e.path().string())));
    ASSERT_TRUE(doc) << doc.error();
    const auto s = std::visit([](const auto& d) { return model::situacaoDe(d); }, *doc);
    EXPECT_EQ(s.estado, esperado->estado);
    const auto html = renderizarDocumento(*doc);
    EXPECT_NE(html.find(esperado->aviso), std::string::npos) << esperado->aviso;
    if (s.estado == Estado::Cancelado) {
      EXPECT_EQ(html.find("Autorizado"), std::string::npos);
    }
  }
  EXPECT_GT(vistos, 0);
}

}  // namespace
}  // namespace dorvane::render
