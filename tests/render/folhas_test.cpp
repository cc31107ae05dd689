// Sheets: the splitter on its own, the text metrics it relies on, and DANFE
// and DACTE documents by size read back sheet by sheet.
#include "render/folhas.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <string>
#include <vector>

#include "model/documento.hpp"
#include "model/formatar.hpp"
#include "render/apoio_formulario_a4.hpp"
#include "render/formularios.hpp"
#include "render/metricas_texto.hpp"

namespace dorvane {
namespace {

using render::folhas::dividir;
using render::folhas::Entrada;
using render::folhas::Parte;
using teste::porClasse;
using teste::primeiroPorClasse;
using teste::temClasseNo;
using teste::textoTodo;
namespace metricas = render::metricas;

// ---- the splitter ---------------------------------------------------------

// Each sheet as "part:first-last" ranges, sheets separated by " / ".
std::string plano(const Entrada& e) {
  std::string r;
  for (const auto& f : dividir(e)) {
    if (!r.empty()) r += " / ";
    std::string folha;
    for (const auto& t : f.trechos) {
      if (!folha.empty()) folha += ' ';
      folha += std::to_string(t.parte) + ":" + std::to_string(t.inicio) + "-" +
               std::to_string(t.fim - 1);
    }
    r += folha;
  }
  return r;
}

struct CasoPlano {
  const char* nome;
  Entrada entrada;
  std::string esperado;
};

TEST(Folhas, DivideOFluxoEmFolhas) {
  const std::vector<CasoPlano> casos = {
      {"CabeNumaFolha", {100, 20, {{{30}}, {{10, 10, 10}}}}, "0:0-0 1:0-2"},
      {"NadaAColocar", {100, 20, {}}, ""},
      {"LinhasContinuam", {100, 20, {{{40}}, {{20, 20, 20, 20}}}}, "0:0-0 1:0-1 / 1:2-3"},
      // The part's head (its titles) goes with its first slice on each sheet.
      {"CabecaDaParteRepete",
       {100, 20, {{{10, 10, 10, 10, 10, 10, 10, 10, 10}, 15}}},
       "0:0-5 / 0:6-8"},
      // A part kept whole starts the next sheet when only that is missing...
      {"InteiraVaiParaAProxima", {100, 20, {{{50}}, {{10, 10, 10}, 5, true}}}, "0:0-0 / 1:0-2"},
      // ... and is split when no sheet holds it.
      {"InteiraMaiorQueUmaFolha",
       {100, 20, {{{50}}, {{20, 20, 20, 20, 20}, 5, true}}},
       "0:0-0 1:0-0 / 1:1-3 / 1:4-4"},
      // A slice taller than a sheet stands alone and nothing is lost.
      {"FatiaMaiorQueAFolha", {100, 20, {{{10, 500, 10}}}}, "0:0-0 / 0:1-1 / 0:2-2"},
      {"ParteVaziaNaoOcupaLugar", {100, 20, {{{}}, {{80}}}}, "1:0-0"},
      // The first sheet's foot is kept free; the sheets after have no foot.
      {"PeDaPrimeiraFolha", {100, 20, {{{10, 10, 10, 10, 10}}}, 50}, "0:0-2 / 0:3-4"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(plano(c.entrada), c.esperado);
  }
}

// ---- text metrics ---------------------------------------------------------

TEST(Folhas, LargurasDaFonte) {
  // Times' figures are half an em; "M" 0.889 em; bold is wider.
  EXPECT_NEAR(metricas::largura("0123456789", 10), 10 * 5 * metricas::kMmPorPt, 1e-9);
  EXPECT_NEAR(metricas::largura("M", 72), 0.889 * 25.4, 0.01);
  EXPECT_GT(metricas::largura("ABC", 8, true), metricas::largura("ABC", 8));
  EXPECT_EQ(metricas::largura("", 8), 0);
  // A character outside the table counts as the widest letter.
  EXPECT_NEAR(metricas::largura("漢", 72), metricas::largura("M", 72), 1e-9);
}

TEST(Folhas, QuebraDeLinhas) {
  struct Caso {
    const char* nome;
    std::string texto;
    double largura;  // mm, at 10 pt a figure is 1.764 mm
    bool duras;
    std::vector<std::size_t> inicios;
  };
  const std::vector<Caso> casos = {
      {"Vazio", "", 10, false, {0}},
      {"CabeInteiro", "00 00", 10, false, {0}},
      {"QuebraNoEspaco", "0000 0000", 10, false, {0, 5}},
      {"PalavraLongaPartida", "0000000000000", 10, false, {0, 5, 10}},
      {"PalavraAposOutra", "00 0000000000", 10, false, {0, 3, 8}},
      {"QuebraDura", "00\n00", 10, true, {0, 3}},
      {"QuebraDuraComoEspaco", "00\n00", 10, false, {0}},
      {"LinhaVaziaConta", "0\n\n0", 10, true, {0, 2, 3}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(metricas::inicioDasLinhas(c.texto, c.largura, 10, false, c.duras), c.inicios);
  }
}

// ---- forms by size --------------------------------------------------------

model::Item item(int n) {
  return teste::itemComum(n, "P" + std::to_string(n), "ITEM " + std::to_string(n));
}

model::DocumentoNfe nota(int itens, std::size_t adicionais = 0) {
  model::DocumentoNfe d;
  d.tipo = "nfe";
  d.chave = "35240312345678000199550010000012341000012345";
  d.numero = "1234";
  d.serie = "1";
  d.tipoOperacao = "1";
  d.ambiente = "2";
  d.emitente.nome = "EMPRESA EMITENTE LTDA";
  d.destinatario.nome = "CLIENTE";
  d.duplicatas = {{"001", "2024-04-05", "10.00"}};
  for (int n = 1; n <= itens; ++n) d.itens.push_back(item(n));
  for (std::size_t n = 0; d.infoComplementar.size() < adicionais; ++n) {
    d.infoComplementar += "palavra" + std::to_string(n % 10) + (n % 40 == 39 ? "\n" : " ");
  }
  return d;
}

struct Lido {
  std::unique_ptr<teste::FragmentoLido> lido;
  std::vector<pugi::xml_node> folhas;
};

// The sheets of a form; a form of one sheet is that sheet alone, several
// stand in a "folhas" wrapper.
Lido folhasDe(const std::string& html, const char* classe) {
  Lido l{teste::lerFragmento(html), {}};
  EXPECT_TRUE(l.lido->resultado);
  auto raiz = l.lido->doc.document_element();
  if (temClasseNo(raiz, "folhas")) {
    for (auto f : raiz.children()) {
      EXPECT_TRUE(temClasseNo(f, classe) && temClasseNo(f, "folha-a4"));
      l.folhas.push_back(f);
    }
  } else {
    EXPECT_TRUE(temClasseNo(raiz, classe) && temClasseNo(raiz, "folha-a4"));
    l.folhas.push_back(raiz);
  }
  return l;
}

// Every sheet: the header frame with "FOLHA n/N" and the key, the notice
// right under it, the operation lines.
void verificarCabecalhos(const std::vector<pugi::xml_node>& folhas, const std::string& chave) {
  const std::string total = std::to_string(folhas.size());
  for (std::size_t n = 0; n < folhas.size(); ++n) {
    SCOPED_TRACE("folha " + std::to_string(n + 1));
    const auto f = folhas[n];
    ASSERT_EQ(porClasse(f, "cabecalho").size(), 1u);
    // The DACTE's receipt stub stands above the first sheet's header.
    const auto todos = f.select_nodes("*");
    std::vector<pugi::xml_node> filhos;
    for (const auto& x : todos) {
      if (!temClasseNo(x.node(), "dacte-canhoto") && !temClasseNo(x.node(), "canhoto-sep"))
        filhos.push_back(x.node());
    }
    ASSERT_GE(filhos.size(), 3u);
    EXPECT_TRUE(temClasseNo(filhos[0], "cabecalho"));
    EXPECT_TRUE(temClasseNo(filhos[1], "avisos"));
    EXPECT_TRUE(temClasseNo(filhos[1].first_child(), "aviso-homologacao"));
    EXPECT_EQ(textoTodo(filhos[2]).rfind("NATUREZA DA OPERAÇÃO", 0), 0u);
    const std::string nf = textoTodo(primeiroPorClasse(f, "danfe-nf"));
    EXPECT_NE(nf.find("FOLHA " + std::to_string(n + 1) + "/" + total), std::string::npos) << nf;
    EXPECT_EQ(textoTodo(primeiroPorClasse(f, "chave-valor")), chave);
    EXPECT_EQ(f.select_nodes(".//svg[@class='barcode']/*").size(), 2u);
  }
}

struct CasoNfe {
  const char* nome;
  int itens;
  std::size_t adicionais;
  std::size_t minimo, maximo;  // sheets
};

TEST(Folhas, DanfePorTamanho) {
  const std::vector<CasoNfe> casos = {
      {"UmItem", 1, 0, 1, 1},
      {"DozeItens", 12, 0, 1, 1},
      {"TrezeItens", 13, 0, 1, 1},
      {"QuarentaECincoItens", 45, 0, 2, 2},
      {"QuarentaESeisItens", 46, 0, 2, 2},
      {"TrezentosItens", 300, 0, 5, 7},
      {"MilItens", 1000, 0, 17, 21},
      {"AdicionaisLongos", 1, 6000, 2, 3},
  };
  const std::string chave = "3524 0312 3456 7800 0199 5500 1000 0012 3410 0001 2345";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto doc = nota(c.itens, c.adicionais);
    const auto l = folhasDe(render::renderizarDanfe(doc), "danfe");
    const auto& folhas = l.folhas;
    EXPECT_GE(folhas.size(), c.minimo);
    EXPECT_LE(folhas.size(), c.maximo);
    verificarCabecalhos(folhas, chave);

    // Items once each, in order, across the sheets; column titles and the
    // filler row on every sheet that has items, and on the first. A sheet
    // after the last items holds the rest of the additional data.
    std::vector<std::string> codigos;
    for (const auto& f : folhas) {
      if (&f != &folhas.front() && porClasse(f, "secao-itens").empty()) {
        EXPECT_EQ(porClasse(f, "dados-adic-cresce").size(), 1u);
        continue;
      }
      ASSERT_EQ(porClasse(f, "secao-itens").size(), 1u);
      EXPECT_EQ(f.select_nodes(".//table[@class='itens']/thead/tr/th").size(), 12u);
      const auto linhas = f.select_nodes(".//table[@class='itens']/tbody/tr[not(@class)]/td[1]");
      for (std::size_t i = 0; i < linhas.size(); ++i) {
        const auto td = linhas[i].node();
        codigos.push_back(textoTodo(td));
        // Each row's printed rule: along its bottom, and its top too but on
        // the sheet's first row.
        const auto traco = td.select_nodes("svg[@class='traco']");
        ASSERT_EQ(traco.size(), 1u);
        EXPECT_EQ(traco.first().node().select_nodes("use").size(), i == 0 ? 1u : 2u);
      }
      EXPECT_EQ(f.select_nodes(".//tr[@class='itens-filler']").size(), 1u);
      // The path the rules draw, once in the form.
      EXPECT_EQ(f.select_nodes(".//svg[@class='tracos']/defs/path[@id='traco-itens-danfe']").size(),
                &f == &folhas.front() ? 1u : 0u);
    }
    ASSERT_EQ(codigos.size(), static_cast<std::size_t>(c.itens));
    for (int n = 0; n < c.itens; ++n) EXPECT_EQ(codigos[n], "P" + std::to_string(n + 1));

    // Parties, invoice, tax and transport on sheet 1 only; the receipt stub
    // once, at the end of the first sheet, under the additional data.
    for (const char* t : {"DESTINATÁRIO / REMETENTE", "FATURA / DUPLICATAS", "CÁLCULO DO IMPOSTO",
                          "TRANSPORTADOR / VOLUMES TRANSPORTADOS"}) {
      const std::string xp = std::string(".//section[h2='") + t + "']";
      EXPECT_EQ(folhas.front().select_nodes(xp.c_str()).size(), 1u) << t;
      for (std::size_t n = 1; n < folhas.size(); ++n) {
        EXPECT_TRUE(folhas[n].select_nodes(xp.c_str()).empty()) << t;
      }
    }
    for (std::size_t n = 0; n < folhas.size(); ++n) {
      EXPECT_EQ(porClasse(folhas[n], "canhoto").size(), n == 0 ? 1u : 0u);
    }
    EXPECT_TRUE(temClasseNo(folhas.front().last_child(), "canhoto"));
    EXPECT_EQ(folhas.front().select_nodes(".//section[h2='DADOS ADICIONAIS']").size(), 1u);

    // The additional text, continued or not, is all there once.
    std::string adicionais;
    for (const auto& f : folhas) {
      for (const auto& p : f.select_nodes(".//div[@class='dados-adic-col']/p")) {
        if (!adicionais.empty()) adicionais += ' ';
        adicionais += textoTodo(p.node());
      }
    }
    std::string esperado = doc.infoComplementar;
    for (auto& ch : esperado) ch = ch == '\n' ? ' ' : ch;
    for (auto& ch : adicionais) ch = ch == '\n' ? ' ' : ch;
    while (!esperado.empty() && esperado.back() == ' ') esperado.pop_back();
    EXPECT_EQ(adicionais, esperado);
  }
}

// The head is drawn once and numbered per sheet; a control character in a
// value must not move the number.
TEST(Folhas, CabecalhoComCaractereDeControle) {
  auto doc = nota(80);
  doc.emitente.nome = "EMPRESA \x01 LTDA";
  const auto l = folhasDe(render::renderizarDanfe(doc), "danfe");
  ASSERT_GE(l.folhas.size(), 2u);
  for (const auto& f : l.folhas) {
    EXPECT_EQ(textoTodo(primeiroPorClasse(f, "emit-nome")), "EMPRESA \x01 LTDA");
  }
  verificarCabecalhos(l.folhas, "3524 0312 3456 7800 0199 5500 1000 0012 3410 0001 2345");
}

// 60 components, 60 source documents and 6,000 characters of observations.
TEST(Folhas, DacteLongo) {
  model::DocumentoCte d;
  d.chave = "35240112345678000199570010000001231000001234";
  d.numero = "123";
  d.ambiente = "2";
  d.qrCode = "https://exemplo/qr?chCTe=35240112345678000199570010000001231000001234";
  for (int n = 1; n <= 60; ++n) {
    d.componentes.push_back({"COMPONENTE " + std::to_string(n), std::to_string(n) + ".00"});
  }
  d.valorTotalPrestacao = "1830.00";
  // 60 source documents: NF-e keys that differ in their number.
  std::vector<std::string> chaves;
  for (int n = 1; n <= 60; ++n) {
    std::string numero = std::to_string(100000000 + n).substr(1);
    d.documentos.push_back(
        {.grupo = "infNFe", .chave = "352401123456780001995500100" + numero + "10000" + "1234"});
    chaves.push_back(model::formatarChave(d.documentos.back().chave));
  }
  for (int n = 0; d.observacoes.size() < 6000; ++n) d.observacoes += "observação ";

  const auto l = folhasDe(render::renderizarDacte(d), "dacte");
  const auto& folhas = l.folhas;
  ASSERT_GE(folhas.size(), 2u);
  EXPECT_LE(folhas.size(), 4u);
  verificarCabecalhos(folhas, "3524 0112 3456 7800 0199 5700 1000 0001 2310 0000 1234");

  std::vector<std::string> nomes;
  std::string obs;
  for (const auto& f : folhas) {
    for (const auto& td : f.select_nodes(".//table[@class='itens']/tbody/tr/td[1]")) {
      nomes.push_back(textoTodo(td.node()));
    }
    for (const auto& p : f.select_nodes(".//p[@class='obs']")) obs += textoTodo(p.node()) + " ";
    // a list that continues brings its column titles along
    EXPECT_EQ(f.select_nodes(".//table[@class='itens']/tbody/tr").size() > 0,
              f.select_nodes(".//table[@class='itens']/thead/tr").size() == 1);
  }
  // Every source document once, in order; a list that continues brings its
  // column titles along.
  std::vector<std::string> lidas;
  for (const auto& f : folhas) {
    const auto linhas = f.select_nodes(".//table[@class='dacte-docs']/tbody/tr");
    EXPECT_EQ(linhas.size() > 0,
              f.select_nodes(".//table[@class='dacte-docs']/thead/tr").size() == 1);
    for (const auto& td :
         f.select_nodes(".//table[@class='dacte-docs']/tbody/tr/td[@class='desc']")) {
      if (const std::string t = textoTodo(td.node()); !t.empty()) lidas.push_back(t);
    }
  }
  EXPECT_EQ(lidas, chaves);
  ASSERT_EQ(nomes.size(), 61u);
  for (int n = 0; n < 60; ++n) EXPECT_EQ(nomes[n], "COMPONENTE " + std::to_string(n + 1));
  EXPECT_EQ(nomes.back(), "VALOR TOTAL DA PRESTAÇÃO DO SERVIÇO");
  EXPECT_EQ(obs, d.observacoes);
  // the observations fill the last sheet
  EXPECT_EQ(porClasse(folhas.back(), "dacte-obs-cresce").size(), 1u);
}

// ---- item columns ---------------------------------------------------------

// "--col-N:12.34mm" of the table's style, in mm; "--itens-fonte" in pt.
double propriedade(const std::string& estilo, const std::string& nome) {
  const auto i = estilo.find(nome + ":");
  if (i == std::string::npos) return -1;
  double v = -1;
  const char* inicio = estilo.data() + i + nome.size() + 1;
  std::from_chars(inicio, estilo.data() + estilo.size(), v);
  return v;
}

TEST(Folhas, ColunasDosItensCabemNosValores) {
  struct Caso {
    const char* nome;
    model::Item item;
    double fonteMin, fonteMax;
    double descricao;  // least width left to the description, mm
  };
  model::Item extremo = item(1);
  extremo.codigo = std::string(60, 'C');
  extremo.descricao = std::string(120, 'D');
  extremo.quantidade = "1234567.8901";
  extremo.valorUnitario = "12345.1234567891";
  extremo.valorTotal = extremo.bcIcms = "9999999999.99";
  extremo.valorIcms = extremo.valorIpi = "1799999999.99";
  // Every value at the schema's widest, the ST and IPI columns drawn.
  model::Item maximo = item(1);
  maximo.codigo = std::string(60, 'W');
  maximo.descricao = std::string(120, 'D');
  maximo.unidade = "UNIDAD";
  maximo.quantidade = "99999999999.9999";
  maximo.valorUnitario = "99999999999.9999999999";
  maximo.valorTotal = maximo.bcIcms = maximo.valorIcms = maximo.valorIcmsSt = maximo.valorIpi =
      "9999999999999.99";
  maximo.aliqIcms = maximo.aliqIpi = "99.9999";
  const std::vector<Caso> casos = {
      {"Comum", item(1), 7, 7, 48},
      // wide values: the description keeps a narrow column at 6 pt
      {"Extremo", extremo, 6, 6, 20},
      // the widest: 5 pt, and the description keeps what is left
      {"Maximo", maximo, 5, 5, 8},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto doc = nota(0);
    doc.itens = {c.item};
    const auto l = folhasDe(render::renderizarDanfe(doc), "danfe");
    const auto tabela = l.folhas[0].select_node(".//table[@class='itens']").node();
    const std::string estilo = tabela.attribute("style").value();
    const double fonte = propriedade(estilo, "--itens-fonte");
    EXPECT_GE(fonte, c.fonteMin);
    EXPECT_LE(fonte, c.fonteMax);

    // Each column but the description is wider than its value and the
    // widest word of its title, plus the cell's padding; all within 194 mm.
    // A long code wraps in a column of at least 10 mm.
    const double folga = (2 * propriedade(estilo, "--itens-folga") + 1) * metricas::kMmPorPx;
    const double espaco = propriedade(estilo, "--itens-espaco") * metricas::kMmPorPx;
    double soma = 0;
    const auto ths = tabela.select_nodes("thead/tr/th");
    const auto tds = tabela.select_nodes("tbody/tr[1]/td");
    ASSERT_EQ(ths.size(), tds.size());
    for (std::size_t i = 0; i < tds.size(); ++i) {
      if (i == 1) continue;
      const double largura = propriedade(estilo, "--col-" + std::to_string(i + 1));
      SCOPED_TRACE(textoTodo(ths[i].node()));
      const std::string valor = textoTodo(tds[i].node());
      if (i == 0) {
        EXPECT_GE(largura, 10.0);
      } else {
        EXPECT_GT(largura, metricas::largura(valor, fonte) + folga +
                               espaco * static_cast<double>(valor.size()));
      }
      soma += largura;
    }
    EXPECT_LE(soma, 194.0 - c.descricao);
  }
}

// The page's process runs under the user's locale, where printf writes
// "12,5": the lengths must still be CSS.
TEST(Folhas, LargurasNaoDependemDoLocale) {
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) GTEST_SKIP() << "sem o locale pt_BR.UTF-8";
  const std::string html = render::renderizarDanfe(nota(1));
  std::setlocale(LC_ALL, antes.c_str());
  const auto l = folhasDe(html, "danfe");
  const std::string estilo =
      l.folhas[0].select_node(".//table[@class='itens']").node().attribute("style").value();
  EXPECT_EQ(estilo.find(','), std::string::npos) << estilo;
  EXPECT_NE(estilo.find("--itens-fonte:7.0pt"), std::string::npos) << estilo;
}

}  // namespace
}  // namespace dorvane
