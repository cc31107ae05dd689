// The document as JSON and back: what the page hands the renderer must be the
// document the reader made.
#include "model/documento_json.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"

namespace dorvane::model {
namespace {

namespace fs = std::filesystem;

// json → document → json for the document read from `xml`.
void confereIdaEVolta(const std::string& xml) {
  const auto doc = lerDocumento(xml);
  ASSERT_TRUE(doc) << doc.error();
  const auto json = documentoParaJson(*doc);
  const auto volta = documentoDeJson(json);
  ASSERT_TRUE(volta) << volta.error();
  EXPECT_EQ(documentoParaJson(*volta), json);
  EXPECT_EQ(volta->index(), doc->index());
}

TEST(DocumentoDeJson, CadaExemploVoltaIgual) {
  for (const char* nome :
       {"nfe-exemplo.xml", "nfce-exemplo.xml", "cte-exemplo.xml", "cteos-exemplo.xml"}) {
    SCOPED_TRACE(nome);
    confereIdaEVolta(teste::exemplo(nome));
  }
}

// The IBS/CBS of items and of a CT-e go to the page and come back whole.
TEST(DocumentoDeJson, GruposIbsCbsVoltamIguais) {
  for (const char* nome : {"nfe-cnpj-alfanumerico-ibscbs.xml", "nfce-cnpj-alfanumerico-ibscbs.xml",
                           "cte-cnpj-alfanumerico-ibscbs.xml"}) {
    SCOPED_TRACE(nome);
    const auto xml = teste::lerArquivoDeTeste(std::string(DORVANE_FIXTURES) + "/" + nome);
    confereIdaEVolta(xml);
    const auto json = documentoParaJson(*lerDocumento(xml));
    EXPECT_NE(json.find("\"ibsCbs\":{\"cst\":\"000\",\"classificacao\":\"000001\""),
              std::string::npos)
        << json;
  }
}

// Each modal's data, the referenced CT-e and the fisco's notes go to the page
// and come back whole.
TEST(DocumentoDeJson, DadosDoCteVoltamIguais) {
  const struct {
    const char* nome;
    const char* trecho;  // of the JSON: the field is written
  } casos[] = {
      {"cte-aereo-completo.xml", R"("perigosos":[{"onu":"1845","embalagens":"4")"},
      {"cte-aereo-completo.xml", R"("observacoesFisco":"Regime especial: Processo 2024/000123)"},
      {"cte-aereo-completo.xml",
       R"("cteSubstituido":"35231212345678000199570010000004401000004409")"},
      {"cte-aquaviario-completo.xml", R"("balsas":["Balsa Tapajós 1","Balsa Tapajós 2")"},
      {"cte-multimodal-seguro.xml", R"("apolice":"AP-778899","averbacao":"AV-2024-0001")"},
      {"cte-ferroviario.xml", R"("tipoTrafego":"1","valorFrete":"980.00")"},
      {"cte-dutoviario.xml", R"("valorTarifaDuto":"3.7500")"},
      {"cte-complementar.xml",
       R"("ctesComplementados":["35231212345678000199570010000004401000004409",)"},
      {"cteos-passageiros.xml", R"("renavam":"00123456789","tipoFretamento":"1")"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto xml = teste::lerArquivoDeTeste(std::string(DORVANE_FIXTURES) + "/" + c.nome);
    confereIdaEVolta(xml);
    const auto json = documentoParaJson(*lerDocumento(xml));
    EXPECT_NE(json.find(c.trecho), std::string::npos) << json;
  }
}

// Volumes, places, invoice, IEST, RNTC and the interstate ICMS totals go to
// the page and come back whole.
TEST(DocumentoDeJson, CamposDoDanfeVoltamIguais) {
  const auto xml =
      teste::lerArquivoDeTeste(std::string(DORVANE_FIXTURES) + "/nfe-fsda-volumes-locais.xml");
  confereIdaEVolta(xml);
  const auto json = documentoParaJson(*lerDocumento(xml));
  for (const char* trecho :
       {R"("regimeTributario":"1")", R"("iest":"330012345678")",
        R"("retirada":{"documento":"11222333000181","nome":"Depósito Horizonte Azul")",
        R"("entrega":{"documento":"12345678909")", R"("valorII":"12.34")",
        R"("valorIcmsUfDest":"80.40")", R"("valorFcp":"40.00")",
        R"("fatura":{"numero":"1234","valorOriginal":"2150.00","desconto":"40.00")",
        R"("rntc":"012345678","volumes":[{"quantidade":"12")",
        R"({"quantidade":"20","especie":"CAIXA","marca":"HORIZONTE","numeracao":"14 a 33")"}) {
    EXPECT_NE(json.find(trecho), std::string::npos) << trecho;
  }
}

// The receipt's own fields: the description of a payment "99" and the
// consumer's address reach the page and come back.
TEST(DocumentoDeJson, PagamentoOutrosEEnderecoDoConsumidorVoltam) {
  const auto xml =
      teste::lerArquivoDeTeste(std::string(DORVANE_FIXTURES) + "/nfce-consumidor-pix.xml");
  confereIdaEVolta(xml);
  const auto doc = lerDocumento(xml);
  ASSERT_TRUE(doc) << doc.error();
  const auto volta = documentoDeJson(documentoParaJson(*doc));
  ASSERT_TRUE(volta) << volta.error();
  const auto& nfce = std::get<DocumentoNfe>(*volta);
  ASSERT_EQ(nfce.pagamentos.size(), 2U);
  EXPECT_EQ(nfce.pagamentos[0].descricao, "Vale troca da loja");
  EXPECT_EQ(nfce.pagamentos[1].descricao, "");
  EXPECT_EQ(nfce.destinatario.endereco.complemento, "Apto 42");
}

TEST(DocumentoDeJson, CadaArquivoDoCorpusVoltaIgual) {
  // The corpus holds the IBS/CBS groups kept as read, in their own order.
  if (!fs::is_directory(DORVANE_CORPUS)) GTEST_SKIP() << "no corpus at " << DORVANE_CORPUS;
  int lidos = 0;
  for (const auto& e : fs::directory_iterator(DORVANE_CORPUS)) {
    if (e.path().extension() != ".xml") continue;
    const auto xml = teste::lerArquivoDeTeste(e.path().string());
    if (!lerDocumento(xml)) continue;  // files that fail to read are the reader's tests
    SCOPED_TRACE(e.path().filename().string());
    confereIdaEVolta(xml);
    ++lidos;
  }
  EXPECT_GT(lidos, 0);
}

TEST(DocumentoDeJson, CamposQueFaltamFicamVazios) {
  struct Caso {
    const char* nome;
    std::string json;
    Documento esperado;
  };
  DocumentoNfe nfce;
  nfce.tipo = "nfce";
  DocumentoNfe numeroErrado;
  numeroErrado.tipo = "nfe";
  numeroErrado.itens.emplace_back();  // "numero" as text is no number
  numeroErrado.itens.back().descricao = "Caneta";
  DocumentoCte cteComEmitente;
  cteComEmitente.emitente = Parte{};
  cteComEmitente.emitente->nome = "Transportes";
  DocumentoNfe comArvore;
  comArvore.tipo = "nfe";
  comArvore.reformaTributaria.total = ValorArvore{};
  comArvore.reformaTributaria.total->forma = ValorArvore::Forma::Registro;
  comArvore.reformaTributaria.total->entradas.push_back({"vBC", {}});
  comArvore.reformaTributaria.total->entradas.back().valor.texto = "1.00";

  const Caso casos[] = {
      {"objeto vazio", "{}", DocumentoNfe{}},
      {"nfce so com o tipo", R"({"tipo":"nfce"})", nfce},
      {"cte com registros nulos",
       R"({"tipo":"cte","remetente":null,"protocolo":null,"dadosTomador":null,
        "documentos":[1,null],"dadosModal":null,"ufsPercurso":[2,null]})",
       DocumentoCte{}},
      {"tipos errados", R"({"tipo":"nfe","chave":35,"emitente":"x","itens":[{"numero":"1",
        "descricao":"Caneta"},null,7],"notasReferenciadas":[1,null],"protocolo":false})",
       numeroErrado},
      {"cte com uma parte", R"({"tipo":"cte","emitente":{"nome":"Transportes"}})", cteComEmitente},
      {"arvore mantida", R"({"tipo":"nfe","reformaTributaria":{"total":{"vBC":"1.00"}}})",
       comArvore},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto doc = documentoDeJson(c.json);
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(documentoParaJson(*doc), documentoParaJson(c.esperado));
  }
}

TEST(DocumentoDeJson, SoUmObjetoEhDocumento) {
  for (const char* json : {"", "nao", "null", "[]", "\"nfe\"", "{\"tipo\":", "12"}) {
    SCOPED_TRACE(json);
    const auto doc = documentoDeJson(json);
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.error(), "Documento inválido.");
  }
}

}  // namespace
}  // namespace dorvane::model
