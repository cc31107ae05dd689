// The DACTE fragment read back as XML: block order, labels, values and the
// blocks that depend on the document.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/documento.hpp"
#include "render/apoio_formulario_a4.hpp"
#include "render/formularios.hpp"

namespace dorvane {
namespace {

using teste::blocos;
using teste::Caixa;
using teste::porClasse;
using teste::primeiroPorClasse;
using teste::temClasseNo;
using teste::Texto;

model::Parte parte(std::string nome, std::string documento, model::Endereco endereco) {
  model::Parte p;
  p.nome = std::move(nome);
  p.documento = std::move(documento);
  p.endereco = std::move(endereco);
  return p;
}

model::DocumentoCte conhecimentoBase() {
  model::DocumentoCte d;
  d.chave = "35240112345678000199570010000001231000001234";
  d.numero = "000000123";
  d.serie = "1";
  d.modelo = "57";
  d.cfop = "5353";
  d.naturezaOperacao = "PRESTACAO DE SERVICO DE TRANSPORTE";
  d.dataEmissao = "2024-01-05T09:30:00-03:00";
  d.ambiente = "1";
  d.modal = "01";
  d.origem = {"São Paulo", "SP"};
  d.destino = {"Curitiba", "PR"};
  d.emitente = parte("TRANSPORTADORA EMITENTE SA", "12345678000199",
                     {"Rua A", "10", "Galpão 2", "Centro", "São Paulo", "SP", "01234567", "", ""});
  d.emitente->ie = "123456789012";
  d.remetente = parte("REMETENTE LTDA", "11222333000181",
                      {"Rua A", "10", "Sala 2", "Vila X", "Campinas", "SP", "13000000", "", ""});
  d.remetente->ie = "ISENTO";
  d.destinatario =
      parte("DESTINO PF", "12345678909", {"Rua C", "", "", "", "Curitiba", "PR", "", "", ""});
  d.expedidor = parte("EXPEDIDOR SA", "", {});
  d.recebedor = parte("RECEBEDOR SA", "", {});
  d.tomador = "Remetente";
  d.valorTotalPrestacao = "1500";
  d.valorReceber = "1450.5";
  d.componentes = {{"FRETE PESO", "1200.00"}, {"PEDAGIO", "300"}};
  d.impostos = {.icmsCst = "00", .bcIcms = "1500.00", .aliqIcms = "12.00", .valorIcms = "180"};
  d.carga = {.valorCarga = "25000.00",
             .produtoPredominante = "ELETRONICOS",
             .quantidades = {{"PESO BRUTO", "01", "1500.0000"}, {"", "03", "12"}}};
  d.observacoes = "A: 1\nB: 2\nTexto";
  d.protocolo = model::Protocolo{"135240000012345", "2024-01-05T10:00:00-03:00",
                                 "100 - Autorizado o uso do CT-e"};
  d.qrCode =
      "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=3524011234567800019957001"
      "0000001231000001234&tpAmb=1";
  return d;
}

struct Caso {
  std::string nome;
  std::function<void(model::DocumentoCte&)> ajuste = [](model::DocumentoCte&) {};
  std::string blocos{};  // "" when the case does not look at the order
  std::vector<Caixa> caixas{};
  std::vector<Texto> textos{};
  std::vector<std::string> ausentes{};  // selectors that must match nothing
};

const std::string kCarga = "DADOS DA CARGA";
const std::string kIcms = "INFORMAÇÕES RELATIVAS AO ICMS";
const std::string kComponentes = "//table[@class='itens']/tbody/tr/td";
const std::string kQuantidades =
    "//section[h2='DADOS DA CARGA']/div[@class='linha'][2]/div/span[@class='campo-rotulo']";
const std::string kFinal =
    "DADOS DA CARGA | COMPONENTES DO VALOR DA PRESTAÇÃO | INFORMAÇÕES RELATIVAS AO ICMS | "
    "OBSERVAÇÕES";

std::vector<Caso> casos() {
  return {
      {.nome = "ConhecimentoCompleto",
       .blocos = "cabecalho | linha | linha | linha | REMETENTE | DESTINATÁRIO | EXPEDIDOR | "
                 "RECEBEDOR | " +
                 kFinal,
       .caixas =
           {
               {"", "NATUREZA DA OPERAÇÃO", "PRESTACAO DE SERVICO DE TRANSPORTE", "cresce"},
               {"", "CFOP", "5353", ""},
               {"", "EMISSÃO", "05/01/2024 09:30:00", ""},
               {"", "TOMADOR DO SERVIÇO", "Remetente", ""},
               {"", "ORIGEM DA PRESTAÇÃO", "São Paulo / SP", "cresce"},
               {"", "DESTINO DA PRESTAÇÃO", "Curitiba / PR", "cresce"},
               {"", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135240000012345  05/01/2024 10:00:00",
                "cresce"},
               {"", "SITUAÇÃO", "100 - Autorizado o uso do CT-e", ""},
               {"REMETENTE", "NOME / RAZÃO SOCIAL", "REMETENTE LTDA", "cresce"},
               {"REMETENTE", "CNPJ / CPF", "11.222.333/0001-81", ""},
               {"REMETENTE", "INSCRIÇÃO ESTADUAL", "ISENTO", ""},
               {"REMETENTE", "ENDEREÇO", "Rua A, 10 - Sala 2", "cresce"},
               {"REMETENTE", "MUNICÍPIO", "Campinas", ""},
               {"REMETENTE", "UF", "SP", ""},
               {"REMETENTE", "CEP", "13000-000", ""},
               {"DESTINATÁRIO", "NOME / RAZÃO SOCIAL", "DESTINO PF", ""},
               {"DESTINATÁRIO", "CNPJ / CPF", "123.456.789-09", ""},
               {"DESTINATÁRIO", "ENDEREÇO", "Rua C", ""},
               {"DESTINATÁRIO", "CEP", "", ""},
               {"EXPEDIDOR", "NOME / RAZÃO SOCIAL", "EXPEDIDOR SA", ""},
               {"RECEBEDOR", "NOME / RAZÃO SOCIAL", "RECEBEDOR SA", ""},
               {kCarga, "VALOR TOTAL DA CARGA", "25.000,00", "campo-num"},
               {kCarga, "PRODUTO PREDOMINANTE", "ELETRONICOS", "cresce"},
               {kCarga, "PESO BRUTO", "1.500", "campo-num"},
               {kCarga, "03", "12", "campo-num"},
               {kIcms, "SITUAÇÃO TRIBUTÁRIA", "00", ""},
               {kIcms, "BASE DE CÁLCULO", "1.500,00", "campo-num"},
               {kIcms, "ALÍQ. ICMS", "12", "campo-num"},
               {kIcms, "VALOR ICMS", "180,00", "campo-num"},
               {kIcms, "VALOR A RECEBER", "1.450,50", "campo-num destaque"},
           },
       .textos =
           {
               {"cab-mini-label", "IDENTIFICAÇÃO DO EMITENTE"},
               {"emit-nome", "TRANSPORTADORA EMITENTE SA"},
               {"emit-ender",
                "Rua A, 10 - Centro\nSão Paulo - SP\nCNPJ 12.345.678/0001-99 — IE 123.456.789.012"},
               {"danfe-titulo", "DACTE"},
               {"danfe-sub", "Documento Auxiliar do Conhecimento de Transporte Eletrônico"},
               {"danfe-nf", "Nº 000000123\nSÉRIE 1\nMODAL: Rodoviário\nFOLHA 1/1"},
               {"//div[@class='cab-chave']/*[1]/@height", "50px"},
               {"chave-label", "CHAVE DE ACESSO"},
               {"chave-valor", "3524 0112 3456 7800 0199 5700 1000 0001 2310 0000 1234"},
               {"//div[@class='cab-chave']/div[@class='dacte-qr']/img[@class='qrcode']/@width",
                "92"},
               {"//div[@class='cab-chave']/*[last()]/@class", "dacte-qr"},
               {"//table[@class='itens']/thead/tr/th", "NOME|VALOR"},
               {"//table[@class='itens']/thead/tr/th[@class='desc']", "NOME"},
               {kComponentes,
                "FRETE PESO|1.200,00|PEDAGIO|300,00|VALOR TOTAL DA PRESTAÇÃO DO SERVIÇO|1.500,00"},
               {"//table[@class='itens']/tbody/tr/td[@class='num']", "1.200,00|300,00|1.500,00"},
               {"//table[@class='itens']/tbody/tr[last()]/@class", "total-linha"},
               {"//section[h2='OBSERVAÇÕES']/p[@class='obs']", "A: 1\nB: 2\nTexto"},
           },
       .ausentes = {"aviso-homologacao", "canhoto", "duplicatas"}},

      {.nome = "ModalForaDaTabela",
       .ajuste = [](auto& d) { d.modal = "07"; },
       .textos = {{"danfe-nf", "Nº 000000123\nSÉRIE 1\nMODAL: 07\nFOLHA 1/1"}}},

      {.nome = "ModalVazio",
       .ajuste = [](auto& d) { d.modal = ""; },
       .textos = {{"danfe-nf", "Nº 000000123\nSÉRIE 1\nMODAL: \nFOLHA 1/1"}}},

      {.nome = "ModalMultimodal",
       .ajuste = [](auto& d) { d.modal = "06"; },
       .textos = {{"danfe-nf", "Nº 000000123\nSÉRIE 1\nMODAL: Multimodal\nFOLHA 1/1"}}},

      {.nome = "SemProtocolo",
       .ajuste = [](auto& d) { d.protocolo.reset(); },
       .blocos = "cabecalho | linha | linha | REMETENTE | DESTINATÁRIO | EXPEDIDOR | "
                 "RECEBEDOR | " +
                 kFinal,
       .caixas = {{"", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "(nenhuma)", ""},
                  {"", "SITUAÇÃO", "(nenhuma)", ""}}},

      {.nome = "SemExpedidorNemRecebedor",
       .ajuste =
           [](auto& d) {
             d.expedidor.reset();
             d.recebedor.reset();
           },
       .blocos = "cabecalho | linha | linha | linha | REMETENTE | DESTINATÁRIO | " + kFinal},

      {.nome = "SoRecebedor",
       .ajuste =
           [](auto& d) {
             d.remetente.reset();
             d.destinatario.reset();
             d.expedidor.reset();
           },
       .blocos = "cabecalho | linha | linha | linha | RECEBEDOR | " + kFinal},

      {.nome = "CteOs",
       .ajuste =
           [](auto& d) {
             d.remetente.reset();
             d.destinatario.reset();
             d.expedidor.reset();
             d.recebedor.reset();
             d.tomador = "";
             d.carga = {};
           },
       .blocos = "cabecalho | linha | linha | linha | " + kFinal,
       .caixas = {{"", "TOMADOR DO SERVIÇO", "", ""},
                  {kCarga, "VALOR TOTAL DA CARGA", "", ""},
                  {kCarga, "PRODUTO PREDOMINANTE", "", ""}}},

      {.nome = "QuantidadeSemTipoUsaUnidade", .textos = {{kQuantidades, "PESO BRUTO|03"}}},

      {.nome = "SemQuantidadesLinhaVazia",
       .ajuste = [](auto& d) { d.carga.quantidades.clear(); },
       .textos = {{"//section[h2='DADOS DA CARGA']/div[@class='linha'][2]", ""}},
       .ausentes = {"//section[h2='DADOS DA CARGA']/div[@class='linha'][2]/*"}},

      {.nome = "AliquotaFracionada",
       .ajuste = [](auto& d) { d.impostos.aliqIcms = "12.5"; },
       .caixas = {{kIcms, "ALÍQ. ICMS", "12,5", ""}}},

      {.nome = "IcmsSemValores",
       .ajuste =
           [](auto& d) {
             d.impostos = {"40", "", "", ""};
           },
       .caixas = {{kIcms, "SITUAÇÃO TRIBUTÁRIA", "40", ""},
                  {kIcms, "BASE DE CÁLCULO", "", ""},
                  {kIcms, "ALÍQ. ICMS", "", ""},
                  {kIcms, "VALOR ICMS", "", ""}}},

      {.nome = "Homologacao",
       .ajuste = [](auto& d) { d.ambiente = "2"; },
       .blocos = "cabecalho | aviso-homologacao | linha | linha | linha | REMETENTE | "
                 "DESTINATÁRIO | EXPEDIDOR | RECEBEDOR | " +
                 kFinal,
       .textos = {{"aviso-homologacao", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"}}},

      {.nome = "SemQrCode",
       .ajuste = [](auto& d) { d.qrCode = ""; },
       .textos = {{"//div[@class='cab-chave']/*[last()]/@class", "chave-valor"}},
       .ausentes = {"dacte-qr", "qrcode"}},

      {.nome = "SemEmitente",
       .ajuste = [](auto& d) { d.emitente.reset(); },
       .textos = {{"emit-nome", ""},
                  {"emit-ender", "\n - \nCNPJ  — IE "},
                  {"cab-mini-label", "IDENTIFICAÇÃO DO EMITENTE"}}},

      {.nome = "SemComponentes",
       .ajuste = [](auto& d) { d.componentes.clear(); },
       .textos = {{kComponentes, "VALOR TOTAL DA PRESTAÇÃO DO SERVIÇO|1.500,00"},
                  {"//table[@class='itens']/tbody/tr/@class", "total-linha"}}},

      {.nome = "LugaresVazios",
       .ajuste =
           [](auto& d) {
             d.origem = {};
             d.destino = {"Curitiba", ""};
           },
       .caixas = {{"", "ORIGEM DA PRESTAÇÃO", " / ", ""},
                  {"", "DESTINO DA PRESTAÇÃO", "Curitiba / ", ""}}},

      {.nome = "ObservacoesNormalizadas",
       .ajuste = [](auto& d) { d.observacoes = "  A: 1  \r\n\r\n  B: 2\rTexto  "; },
       .textos = {{"//section[h2='OBSERVAÇÕES']/p[@class='obs']", "A: 1\n  B: 2\nTexto"}}},

      {.nome = "SemObservacoes",
       .ajuste = [](auto& d) { d.observacoes = ""; },
       .textos = {{"//section[h2='OBSERVAÇÕES']/p[@class='obs']", ""}}},

      {.nome = "ValoresSaoTexto",
       .ajuste =
           [](auto& d) {
             d.emitente->nome = "Irmãos <A&B> \"Ltda\"";
             d.observacoes = "<script>x</script> & y";
             d.numero = "1<br/>";
           },
       .textos = {{"emit-nome", "Irmãos <A&B> \"Ltda\""},
                  {"//p[@class='obs']", "<script>x</script> & y"},
                  {"danfe-nf", "Nº 1<br/>\nSÉRIE 1\nMODAL: Rodoviário\nFOLHA 1/1"}},
       .ausentes = {"//script"}},
  };
}

// What holds for every DACTE: one sheet of the right classes, one header
// frame, a components table ending with its total row, observations last
// but for the homologation notice.
void verificarEstrutura(const pugi::xml_document& doc) {
  auto folha = doc.document_element();
  EXPECT_STREQ(folha.name(), "div");
  EXPECT_TRUE(temClasseNo(folha, "dacte") && temClasseNo(folha, "folha-a4"));
  EXPECT_FALSE(folha.next_sibling());
  EXPECT_EQ(porClasse(doc, "dacte").size(), 1u);
  EXPECT_EQ(porClasse(doc, "cabecalho").size(), 1u);
  auto ultimaLinha = doc.select_node("//table[@class='itens']/tbody/tr[last()]").node();
  EXPECT_TRUE(temClasseNo(ultimaLinha, "total-linha"));
  auto obs = primeiroPorClasse(doc, "dacte-obs-cresce");
  ASSERT_TRUE(obs);
  EXPECT_STREQ(obs.name(), "section");
  EXPECT_TRUE(temClasseNo(obs, "secao"));
}

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class Dacte : public ::testing::TestWithParam<Caso> {};

TEST_P(Dacte, Formulario) {
  const Caso& caso = GetParam();
  model::DocumentoCte cte = conhecimentoBase();
  caso.ajuste(cte);
  auto lido = teste::lerFragmento(render::renderizarDacte(cte));
  ASSERT_TRUE(lido->resultado);
  const auto& doc = lido->doc;

  verificarEstrutura(doc);
  if (!caso.blocos.empty()) {
    EXPECT_EQ(blocos(doc.document_element()), caso.blocos);
  }
  teste::verificarCaixas(doc.document_element(), caso.caixas);
  teste::verificarTextos(doc, caso.textos, caso.ausentes);
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso>& p) {
  return p.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, Dacte, ::testing::ValuesIn(casos()), nomeDoCaso);

}  // namespace
}  // namespace dorvane
