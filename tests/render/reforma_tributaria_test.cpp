// IBS, CBS and IS on the three forms: drawn from the document's groups when
// it has them, and nothing at all when it has not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"
#include "model/unicode.hpp"
#include "render/apoio_formulario_a4.hpp"
#include "render/apoio_html.hpp"
#include "render/formularios.hpp"

namespace dorvane::render {
namespace {

namespace fs = std::filesystem;
using teste::lerFragmento;
using teste::porClasse;
using teste::primeiroPorClasse;
using teste::textoTodo;

using Pares = std::vector<std::pair<std::string, std::string>>;

model::Documento ler(const std::string& caminho) {
  auto doc = model::lerDocumento(model::textoDeBytes(teste::lerArquivoDeTeste(caminho)));
  EXPECT_TRUE(doc) << doc.error();
  return doc ? *doc : model::Documento{};
}

model::Documento fixture(const std::string& nome) {
  return ler(std::string(DORVANE_FIXTURES) + "/" + nome);
}

// The section of that title, or an empty node.
pugi::xml_node secao(const pugi::xml_node& raiz, const std::string& titulo) {
  for (const auto& s : porClasse(raiz, "secao")) {
    if (teste::tituloDaSecao(s) == titulo) return s;
  }
  return {};
}

constexpr const char* kDanfe = "CÁLCULO DO IBS / CBS / IS";
constexpr const char* kDacte = "INFORMAÇÕES RELATIVAS AO IBS / CBS";

TEST(ReformaTributaria, DanfeSecaoLogoAposOImposto) {
  const auto f = lerFragmento(renderizarDocumento(fixture("nfe-cnpj-alfanumerico-ibscbs.xml")));
  const std::string b = teste::blocos(f->doc.document_element());
  EXPECT_NE(b.find("CÁLCULO DO IMPOSTO | CÁLCULO DO IBS / CBS / IS | TRANSPORTADOR"),
            std::string::npos)
      << b;
  // Zero credits and deferrals are left out; the positive one has its box.
  const Pares esperado = {{"BASE DE CÁLCULO IBS/CBS", "885,00"},
                          {"VALOR DO IBS UF", "0,89"},
                          {"VALOR DO IBS MUNICIPAL", "0,00"},
                          {"VALOR TOTAL DO IBS", "0,89"},
                          {"VALOR DA CBS", "7,97"},
                          {"VALOR DO IS", "3,40"},
                          {"CRÉD. PRESUMIDO IBS", "1,25"}};
  EXPECT_EQ(teste::campos(secao(f->doc, kDanfe)), esperado);
}

TEST(ReformaTributaria, DanfeCreditosEDiferimentosEmLinhasDeSeis) {
  model::DocumentoNfe d;
  d.tipo = "nfe";
  model::ValorArvore t;
  t.forma = model::ValorArvore::Forma::Registro;
  auto registro = [](const std::vector<std::pair<std::string, std::string>>& folhas) {
    model::ValorArvore r;
    r.forma = model::ValorArvore::Forma::Registro;
    for (auto& [nome, texto] : folhas) {
      model::ValorArvore v;
      v.texto = texto;
      r.entradas.push_back({nome, v});
    }
    return r;
  };
  model::ValorArvore gIbs = registro({{"vIBS", "10"}, {"vCredPres", "1"}});
  gIbs.entradas.push_back(
      {"gIBSUF", registro({{"vDif", "2"}, {"vDevTrib", "3"}, {"vIBSUF", "6"}})});
  t.entradas.push_back({"gIBS", gIbs});
  t.entradas.push_back(
      {"gCBS", registro({{"vDif", "4"}, {"vCBS", "9"}, {"vCredPresCondSus", "0.00"}})});
  t.entradas.push_back(
      {"gMono", registro({{"vIBSMono", "5"}, {"vCBSMono", "7"}, {"vCBSMonoReten", "8"}})});
  d.reformaTributaria.total = t;
  const auto f = lerFragmento(renderizarDanfe(d));
  const auto s = secao(f->doc, kDanfe);
  const auto linhas = porClasse(s, "linha");
  ASSERT_EQ(linhas.size(), 3U);
  // No IS total in the document: no IS box.
  EXPECT_EQ(teste::campos(linhas[0]).size(), 5U);
  const Pares segunda = {{"IBS UF DIFERIDO", "2,00"},     {"IBS UF DEVOLVIDO", "3,00"},
                         {"CRÉD. PRESUMIDO IBS", "1,00"}, {"CBS DIFERIDA", "4,00"},
                         {"IBS MONOFÁSICO", "5,00"},      {"CBS MONOFÁSICA", "7,00"}};
  EXPECT_EQ(teste::campos(linhas[1]), segunda);
  const Pares terceira = {{"CBS MONOF. RETENÇÃO", "8,00"}};
  EXPECT_EQ(teste::campos(linhas[2]), terceira);
}

TEST(ReformaTributaria, NotaDoItemNumaLinha) {
  const auto f = lerFragmento(renderizarDocumento(fixture("nfe-cnpj-alfanumerico-ibscbs.xml")));
  const auto notas = porClasse(f->doc, "item-info");
  ASSERT_EQ(notas.size(), 2U);
  // A sphere with neither rate nor value (IBS municipal here) is left out.
  EXPECT_EQ(textoTodo(notas[0]),
            "IBS/CBS CST 000 cClassTrib 000001 BC 800,00 | IBS UF 0,1% 0,80 | CBS 0,9% 7,20");
  EXPECT_EQ(textoTodo(notas[1]),
            "IBS/CBS CST 000 cClassTrib 000001 BC 85,00 | IBS UF 0,1% 0,09 | CBS 0,9% 0,77 | "
            "IS 4% 3,40");
}

TEST(ReformaTributaria, NotaDoItemJuntaLoteEInformacao) {
  model::DocumentoNfe d;
  d.tipo = "nfe";
  model::Item so;  // IS without IBS/CBS
  so.aliqIs = "2";
  so.valorIs = "1.5";
  model::Item tudo;
  tudo.lotes = {{.numero = "A"}};
  tudo.infoAdic = "X";
  tudo.ibsCbs = model::IbsCbs{};
  tudo.ibsCbs->classificacao = "200001";
  tudo.ibsCbs->aliqCbs = "0.9";
  tudo.ibsCbs->valorCbs = "9";
  d.itens = {so, tudo};
  const auto f = lerFragmento(renderizarDanfe(d));
  const auto notas = porClasse(f->doc, "item-info");
  ASSERT_EQ(notas.size(), 2U);
  EXPECT_EQ(textoTodo(notas[0]), "IS 2% 1,50");
  EXPECT_EQ(textoTodo(notas[1]), "Lote=A — X — IBS/CBS cClassTrib 200001 | CBS 0,9% 9,00");
}

TEST(ReformaTributaria, CupomLinhasDoTotal) {
  const auto f = lerFragmento(renderizarDocumento(fixture("nfce-cnpj-alfanumerico-ibscbs.xml")));
  const auto bloco = primeiroPorClasse(f->doc, "nfce-ibscbs");
  ASSERT_TRUE(bloco);
  EXPECT_STREQ(bloco.previous_sibling().attribute("class").value(), "nfce-totais");
  Pares linhas;
  for (auto l : bloco.children()) {
    linhas.emplace_back(textoTodo(l.first_child()), textoTodo(l.last_child()));
  }
  const Pares esperado = {{"Base de cálculo IBS/CBS", "R$ 15,00"},
                          {"Valor do IBS", "R$ 0,02"},
                          {"Valor da CBS", "R$ 0,14"}};
  EXPECT_EQ(linhas, esperado);
}

TEST(ReformaTributaria, DacteSecaoAposOIcms) {
  const auto f = lerFragmento(renderizarDocumento(fixture("cte-cnpj-alfanumerico-ibscbs.xml")));
  const std::string b = teste::blocos(f->doc.document_element());
  EXPECT_NE(b.find("INFORMAÇÕES RELATIVAS AO ICMS | INFORMAÇÕES RELATIVAS AO IBS / CBS | "
                   "OBSERVAÇÕES"),
            std::string::npos)
      << b;
  const Pares esperado = {{"CST IBS / CBS", "000"},
                          {"CLASSIFICAÇÃO TRIBUTÁRIA", "000001"},
                          {"BASE DE CÁLCULO IBS / CBS", "221,19"},
                          {"VALOR TOTAL DO IBS", "0,22"},
                          {"VALOR TOTAL DO DOCUMENTO", "223,40"},
                          {"ALÍQ. IBS UF", "0,1"},
                          {"VALOR IBS UF", "0,22"},
                          {"ALÍQ. IBS MUNICIPAL", "0"},
                          {"VALOR IBS MUNICIPAL", "0,00"},
                          {"ALÍQ. CBS", "0,9"},
                          {"VALOR DA CBS", "1,99"}};
  EXPECT_EQ(teste::campos(secao(f->doc, kDacte)), esperado);
}

// Documents without the groups print exactly as before: no section, no line,
// no note.
TEST(ReformaTributaria, SemOGrupoNadaAMais) {
  for (const char* nome :
       {"nfe-exemplo.xml", "nfce-exemplo.xml", "cte-exemplo.xml", "cteos-exemplo.xml"}) {
    SCOPED_TRACE(nome);
    const std::string html = renderizarDocumento(ler(std::string(DORVANE_EXEMPLOS) + "/" + nome));
    for (const char* marca : {"IBS", "CBS", "nfce-ibscbs", "secao-ibscbs"}) {
      EXPECT_EQ(html.find(marca), std::string::npos) << marca;
    }
  }
}

// The shared samples of the reform: every one shows its form's IBS/CBS part.
TEST(ReformaTributaria, AmostrasDoCorpus) {
  if (!fs::is_directory(DORVANE_CORPUS)) GTEST_SKIP() << "no corpus at " << DORVANE_CORPUS;
  int vistos = 0;
  for (const auto& e : fs::directory_iterator(DORVANE_CORPUS)) {
    const std::string nome = e.path().filename().string();
    if (nome.find("ibscbs") == std::string::npos || e.path().extension() != ".xml") continue;
    SCOPED_TRACE(nome);
    const auto doc = ler(e.path().string());
    const auto f = lerFragmento(renderizarDocumento(doc));
    if (model::tipoDe(doc) == "cte") {
      EXPECT_TRUE(secao(f->doc, kDacte)) << "no IBS/CBS box";
    } else {
      const auto s = secao(f->doc, kDanfe);
      ASSERT_TRUE(s) << "no IBS/CBS section";
      EXPECT_FALSE(porClasse(f->doc, "item-info").empty()) << "no item line";
      // Values are money: "885,00", never the raw "885.00".
      for (const auto& [rotulo, valor] : teste::campos(s)) {
        if (!valor.empty()) {
          EXPECT_NE(valor.find(','), std::string::npos) << rotulo << " = " << valor;
        }
      }
    }
    ++vistos;
  }
  EXPECT_GT(vistos, 0);
}

}  // namespace
}  // namespace dorvane::render
