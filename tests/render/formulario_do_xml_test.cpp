// From the XML file to the printed form: the project's own fixtures, then
// every NFC-e, CT-e and CT-e OS of the shared corpus when it is present.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "apoio_arquivos.hpp"
#include "model/formatar.hpp"
#include "model/leitor.hpp"
#include "model/unicode.hpp"
#include "render/apoio_formulario_a4.hpp"
#include "render/formularios.hpp"

namespace dorvane {
namespace {

namespace fs = std::filesystem;
using teste::lerFragmento;
using teste::primeiroPorClasse;
using teste::textoTodo;

model::Documento ler(const std::string& caminho) {
  auto r = model::lerDocumento(model::textoDeBytes(teste::lerArquivoDeTeste(caminho)));
  EXPECT_TRUE(r) << (r ? "" : r.error());
  return r ? *r : model::Documento{};
}

std::string fixture(const std::string& nome) {
  return std::string(DORVANE_FIXTURES) + "/" + nome;
}

// "rotulo=valor" of each line of the receipt's totals.
std::vector<std::string> linhasDosTotais(const pugi::xml_node& totais) {
  std::vector<std::string> r;
  for (auto linha : totais.children("div")) {
    const auto rotulo = linha.child("span");
    r.push_back(textoTodo(rotulo) + "=" + textoTodo(rotulo.next_sibling("span")));
  }
  return r;
}

// Layout 3.10 repeats pag for each payment; the fiscal note joins the
// issuer's; nobody identified.
TEST(FormularioDoXml, NfceDaVersao310) {
  const auto doc = ler(fixture("nfce-v310-pagamentos.xml"));
  const auto f = lerFragmento(render::renderizarDocumento(doc));
  EXPECT_EQ(linhasDosTotais(primeiroPorClasse(f->doc, "nfce-totais")),
            (std::vector<std::string>{"Qtd. total de itens=1", "Valor total R$=50,00",
                                      "Desconto R$=5,00", "Outras despesas R$=1,00",
                                      "Valor a pagar R$=46,00", "FORMA DE PAGAMENTO=VALOR PAGO R$",
                                      "Dinheiro=30,00", "Cartão de Crédito=16,00"}));
  EXPECT_EQ(textoTodo(primeiroPorClasse(f->doc, "nfce-ident")),
            "NFC-e nº 77 Série 2 20/08/2015 18:40:05Via consumidor");
  EXPECT_EQ(textoTodo(primeiroPorClasse(f->doc, "nfce-emit").child("div").next_sibling("div")),
            "IE 244.123.456.119");
  EXPECT_EQ(textoTodo(primeiroPorClasse(f->doc, "nfce-consumidor")), "CONSUMIDOR NÃO IDENTIFICADO");
  EXPECT_EQ(textoTodo(primeiroPorClasse(f->doc, "nfce-info")),
            "EMPRESA OPTANTE PELO SIMPLES NACIONAL\nVolte sempre");
}

// The paying company is none of the parties: its own data fill the taker's
// block; each key is listed, two to a row.
TEST(FormularioDoXml, DacteComTomadorDeFora) {
  const auto doc = ler(fixture("cte-tomador-outros.xml"));
  const auto f = lerFragmento(render::renderizarDocumento(doc));
  const auto folha = f->doc.document_element();
  teste::verificarCaixas(
      folha, {{"", "TOMADOR DO SERVIÇO", "Outros", ""},
              {"TOMADOR DO SERVIÇO", "NOME / RAZÃO SOCIAL", "PAGADORA DE FRETES LTDA", ""},
              {"TOMADOR DO SERVIÇO", "CNPJ / CPF", "11.222.333/0001-81", ""},
              {"TOMADOR DO SERVIÇO", "ENDEREÇO", "RUA DO PORTO, 900", ""},
              {"TOMADOR DO SERVIÇO", "MUNICÍPIO", "CUIABA", ""},
              {"TOMADOR DO SERVIÇO", "CEP", "78000-000", ""},
              {"TOMADOR DO SERVIÇO", "FONE", "(65) 3333-4444", ""},
              {"DADOS DA CARGA", "PESO LIQUIDO", "1.056,88 KG|1,0568 TON", ""},
              {"DADOS DA CARGA", "OUTRAS CARACTERÍSTICAS", "CAIXAS", ""},
              {"DADOS DO MODAL RODOVIÁRIO", "RNTRC DA EMPRESA", "23920392", ""}});
  teste::verificarTextos(
      f->doc,
      {{"//table[@class='dacte-docs']/tbody/tr/td[@class='desc']",
        "4224 0322 3334 4400 0155 5500 1000 0000 0110 0000 0011|"
        "4224 0322 3334 4400 0155 5500 1000 0000 0210 0000 0022|"
        "4224 0322 3334 4400 0155 5500 1000 0000 0310 0000 0033|"
        "4224 0322 3334 4400 0155 5500 1000 0000 0410 0000 0044|"
        "4224 0322 3334 4400 0155 5500 1000 0000 0510 0000 0055|"},
       {"dacte-tipos", "TIPO DO CT-E: Normal\nTIPO DO SERVIÇO: Redespacho\nRNTRC: 23920392"},
       {"emit-ender",
        "RODOVIA BR 101, 1000 - DISTRITO INDUSTRIAL\nJOINVILLE - SC\nCEP 89200-000 — FONE (47) "
        "3456-1234\nCNPJ 12.345.678/0001-99 — IE 254123456"}},
      {});
  EXPECT_EQ(f->doc.select_nodes("//table[@class='dacte-docs']/tbody/tr").size(), 3U);
}

// The text of the form's element (or of the whole form).
std::string textoDe(const pugi::xml_node& no) {
  return no ? textoTodo(no) : std::string();
}

bool contem(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

// The parts a reader looks for in each receipt and DACTE of the corpus:
// the receipt's number and consumer, the DACTE's taker and every source
// document.
TEST(FormularioDoXml, CadaNfceECteDoCorpus) {
  if (!fs::is_directory(DORVANE_CORPUS)) GTEST_SKIP() << "no corpus at " << DORVANE_CORPUS;
  int receitas = 0, dactes = 0, chaves = 0;
  for (const auto& e : fs::directory_iterator(DORVANE_CORPUS)) {
    const auto nome = e.path().filename().string();
    if (e.path().extension() != ".xml" ||
        !(nome.starts_with("nfce-") || nome.starts_with("cte-") || nome.starts_with("cteos-")))
      continue;
    SCOPED_TRACE(nome);
    const auto doc = ler(e.path().string());
    const auto f = lerFragmento(render::renderizarDocumento(doc));
    const auto folha = f->doc.document_element();
    if (const auto* n = std::get_if<model::DocumentoNfe>(&doc)) {
      ++receitas;
      EXPECT_TRUE(contem(textoDe(primeiroPorClasse(folha, "nfce-ident")),
                         "NFC-e nº " + model::formatarNumeroDoc(n->numero) + " Série " + n->serie));
      // The consumer's line; an address, when the sample has one, follows.
      const auto consumidor = textoDe(primeiroPorClasse(folha, "nfce-consumidor").first_child());
      EXPECT_EQ(consumidor,
                n->destinatario.documento.empty()
                    ? std::string("CONSUMIDOR NÃO IDENTIFICADO")
                    : "CONSUMIDOR: " + model::formatarCnpjCpf(n->destinatario.documento) + " " +
                          n->destinatario.nome);
      EXPECT_FALSE(n->pagamentos.empty()) << "every sample receipt records its payments";
      continue;
    }
    const auto& c = std::get<model::DocumentoCte>(doc);
    ++dactes;
    EXPECT_EQ(textoDe(primeiroPorClasse(folha, "danfe-titulo")),
              model::ehCteOs(c) ? "DACTE OS" : "DACTE");
    // Every sample names its taker, and the block shows it.
    ASSERT_TRUE(c.dadosTomador.has_value());
    std::string tomador;
    for (auto s : teste::porClasse(folha, "secao")) {
      if (teste::tituloDaSecao(s) == "TOMADOR DO SERVIÇO") tomador = textoTodo(s);
    }
    EXPECT_TRUE(contem(tomador, c.dadosTomador->nome)) << tomador;
    EXPECT_TRUE(contem(tomador, model::formatarCnpjCpf(c.dadosTomador->documento))) << tomador;
    const auto documentos = textoDe(f->doc.select_node("//table[@class='dacte-docs']").node());
    for (const auto& d : c.documentos) {
      const auto esperado = d.chave.empty() ? d.numero : model::formatarChave(d.chave);
      EXPECT_TRUE(contem(documentos, esperado)) << esperado;
      if (d.grupo == "infNFe") ++chaves;
    }
  }
  EXPECT_GT(receitas, 0);
  EXPECT_GT(dactes, 0);
  std::cout << "[corpus] " << receitas << " receipts, " << dactes << " DACTEs, " << chaves
            << " NF-e keys shown\n";
}

}  // namespace
}  // namespace dorvane
