// The DANFE fragment read back as XML: block order, labels, values and the
// blocks and columns that depend on the document.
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

// ---- the cases ----------------------------------------------------------

model::Item item(std::string codigo, std::string descricao) {
  return teste::itemComum(1, std::move(codigo), std::move(descricao));
}

model::DocumentoNfe notaBase() {
  model::DocumentoNfe d;
  d.tipo = "nfe";
  d.chave = "35240312345678000199550010000012341000012345";
  d.numero = "000001234";
  d.serie = "1";
  d.modelo = "55";
  d.naturezaOperacao = "VENDA DE MERCADORIA";
  d.tipoOperacao = "1";
  d.dataEmissao = "2024-03-05T10:15:00-03:00";
  d.dataSaidaEntrada = "2024-03-05T14:30:00-03:00";
  d.ambiente = "1";
  d.emitente.documento = "12345678000199";
  d.emitente.nome = "EMPRESA EMITENTE LTDA";
  d.emitente.ie = "123456789012";
  d.emitente.im = "998877";
  d.emitente.endereco = {.logradouro = "Rua A",
                         .numero = "10",
                         .complemento = "Sala 1",
                         .bairro = "Centro",
                         .municipio = "São Paulo",
                         .uf = "SP",
                         .cep = "01234567",
                         .fone = "1133334444",
                         .pais = "Brasil"};
  d.destinatario.documento = "12345678909";
  d.destinatario.nome = "CLIENTE FINAL";
  d.destinatario.ie = "ISENTO";
  d.destinatario.endereco = {.logradouro = "Av. B",
                             .numero = "200",
                             .complemento = "Apto 3",
                             .bairro = "Jardim",
                             .municipio = "Rio de Janeiro",
                             .uf = "RJ",
                             .cep = "20000000",
                             .fone = "21987654321",
                             .pais = "Brasil"};
  d.itens = {item("P001", "PARAFUSO")};
  d.totais.bcIcms = "31.5";
  d.totais.valorIcms = "5.67";
  d.totais.bcIcmsSt = "0";
  d.totais.valorProdutos = "1234.5";
  d.totais.valorFrete = "10";
  d.totais.valorSeguro = "0.00";
  d.totais.valorDesconto = "2.675";
  d.totais.valorOutros = "0.00";
  d.totais.valorIpi = "0.00";
  d.totais.valorTotal = "1234.5";
  d.totais.valorTributos = "0.00";
  d.transporte = {.modalidade = "0",
                  .transportador = "TRANSPORTES X",
                  .documento = "98765432000110",
                  .ie = "123456789012",
                  .endereco = "Rod. BR 101, km 5",
                  .municipio = "Campinas",
                  .uf = "SP",
                  .placa = "ABC1D23",
                  .ufPlaca = "RJ",
                  .rntc = "12345678",
                  .volumes = {{.quantidade = "2",
                               .especie = "CAIXA",
                               .marca = "M",
                               .numeracao = "1-2",
                               .pesoLiquido = "12.5",
                               .pesoBruto = "13"}}};
  d.protocolo = model::Protocolo{"135240000012345", "2024-03-05T10:15:00-03:00",
                                 "100 - Autorizado o uso da NF-e"};
  d.infoComplementar = "Pedido 42";
  return d;
}

struct Caso {
  std::string nome;
  std::function<void(model::DocumentoNfe&)> ajuste = [](model::DocumentoNfe&) {};
  std::string blocos{};  // "" when the case does not look at the order
  std::vector<Caixa> caixas{};
  std::vector<Texto> textos{};
  std::vector<std::string> ausentes{};  // selectors that must match nothing
  int linhasItens = -1;                 // body rows of the item table, filler included
};

const std::string kSemOpcionais =
    "cabecalho | linha | linha | DESTINATÁRIO / REMETENTE | CÁLCULO DO IMPOSTO | "
    "TRANSPORTADOR / VOLUMES TRANSPORTADOS | DADOS DOS PRODUTOS / SERVIÇOS | DADOS ADICIONAIS | "
    "canhoto-sep | canhoto";

const std::string kCabecalhos11 =
    "CÓDIGO PRODUTO|DESCRIÇÃO DO PRODUTO / SERVIÇO|NCM/SH|O/CST|CFOP|UNID|QUANT|VALOR UNIT|"
    "VALOR TOTAL|B.CÁLC ICMS|VALOR ICMS";
const std::string kColunas12 = kCabecalhos11 + "|ALÍQ. ICMS";
const std::string kColunas12Simples =
    "CÓDIGO PRODUTO|DESCRIÇÃO DO PRODUTO / SERVIÇO|NCM/SH|O/CSOSN|CFOP|UNID|QUANT|VALOR UNIT|"
    "VALOR TOTAL|B.CÁLC ICMS|VALOR ICMS|ALÍQ. ICMS";
const std::string kColunasSt = kCabecalhos11 + "|VALOR ICMS ST|ALÍQ. ICMS";
const std::string kColunasIpi = kCabecalhos11 + "|VALOR IPI|ALÍQ. ICMS|ALÍQ. IPI";
const std::string kColunasStIpi = kCabecalhos11 + "|VALOR ICMS ST|VALOR IPI|ALÍQ. ICMS|ALÍQ. IPI";

const std::string kComCobranca =
    "cabecalho | linha | linha | DESTINATÁRIO / REMETENTE | FATURA / DUPLICATAS | "
    "CÁLCULO DO IMPOSTO | TRANSPORTADOR / VOLUMES TRANSPORTADOS | DADOS DOS PRODUTOS / SERVIÇOS | "
    "DADOS ADICIONAIS | canhoto-sep | canhoto";

const std::string kRotulosImposto = "//section[h2='CÁLCULO DO IMPOSTO']/div[@class='linha']";
const std::string kCabecalhosTabela = "//thead/tr/th";
const std::string kPrimeiroItem = "//tbody/tr[1]/td";
const std::string kInformacoes = "//div[@class='dados-adic-col'][1]/p";

const std::string kRecibo =
    "RECEBEMOS DE EMPRESA EMITENTE LTDA OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA FISCAL "
    "ELETRÔNICA Nº 1.234. EMISSÃO: 05/03/2024 VALOR TOTAL: 1.234,50 DESTINATÁRIO: CLIENTE FINAL - ";

std::vector<Caso> casos() {
  const std::string dest = "DESTINATÁRIO / REMETENTE";
  const std::string imp = "CÁLCULO DO IMPOSTO";
  const std::string transp = "TRANSPORTADOR / VOLUMES TRANSPORTADOS";
  return {
      {.nome = "NotaCompleta",
       .blocos = kSemOpcionais,
       .caixas =
           {
               {"", "NATUREZA DA OPERAÇÃO", "VENDA DE MERCADORIA", "cresce"},
               {"", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135240000012345  05/03/2024 10:15:00",
                "cresce"},
               {"", "INSCRIÇÃO ESTADUAL", "123.456.789.012", ""},
               {"", "INSCRIÇÃO ESTADUAL DO SUBST. TRIBUT.", "", ""},
               {"", "CNPJ", "12.345.678/0001-99", "w-cnpj"},
               {dest, "NOME / RAZÃO SOCIAL", "CLIENTE FINAL", "cresce"},
               {dest, "CNPJ / CPF", "123.456.789-09", "w-cnpj"},
               {dest, "DATA DA EMISSÃO", "05/03/2024", "w-data"},
               {dest, "ENDEREÇO", "Av. B, 200 - Apto 3", "cresce"},
               {dest, "BAIRRO / DISTRITO", "Jardim", ""},
               {dest, "CEP", "20000-000", "w-cep"},
               {dest, "DATA DA SAÍDA", "05/03/2024", "w-data"},
               {dest, "MUNICÍPIO", "Rio de Janeiro", "cresce"},
               {dest, "FONE / FAX", "(21) 98765-4321", ""},
               {dest, "UF", "RJ", "w-uf"},
               {dest, "INSCRIÇÃO ESTADUAL", "ISENTO", "w-cnpj"},
               {dest, "HORA DA SAÍDA", "14:30:00", "w-data"},
               {imp, "BASE DE CÁLCULO DO ICMS", "31,50", "campo-num"},
               {imp, "VALOR DO ICMS", "5,67", "campo-num"},
               {imp, "BASE DE CÁLC. ICMS ST", "0,00", "campo-num"},
               {imp, "VALOR DO ICMS ST", "", "campo-num"},
               {imp, "V. TOTAL DOS PRODUTOS", "1.234,50", "campo-num"},
               {imp, "VALOR DO FRETE", "10,00", "campo-num"},
               {imp, "VALOR DO SEGURO", "0,00", "campo-num"},
               {imp, "DESCONTO", "2,68", "campo-num"},
               {imp, "OUTRAS DESPESAS", "0,00", "campo-num"},
               {imp, "VALOR DO IPI", "0,00", "campo-num"},
               {imp, "VALOR TOTAL DA NOTA", "1.234,50", "campo-num destaque"},
               {transp, "NOME / RAZÃO SOCIAL", "TRANSPORTES X", "cresce"},
               {transp, "FRETE POR CONTA", "0-Emitente", "w-frete"},
               {transp, "CÓDIGO ANTT", "12345678", "w-antt"},
               {transp, "PLACA DO VEÍCULO", "ABC1D23", "w-placa"},
               {transp, "UF", "RJ|SP", "w-uf"},
               {transp, "CNPJ / CPF", "98.765.432/0001-10", "w-cnpj"},
               {transp, "ENDEREÇO", "Rod. BR 101, km 5", "cresce"},
               {transp, "MUNICÍPIO", "Campinas", ""},
               {transp, "INSCRIÇÃO ESTADUAL", "123.456.789.012", "w-cnpj"},
               {transp, "QUANTIDADE", "2", "campo-num"},
               {transp, "ESPÉCIE", "CAIXA", ""},
               {transp, "MARCA", "M", ""},
               {transp, "NUMERAÇÃO", "1-2", ""},
               {transp, "PESO BRUTO", "13,000", "campo-num"},
               {transp, "PESO LÍQUIDO", "12,500", "campo-num"},
               {".canhoto-assinatura", "DATA DO RECEBIMENTO", " ", ""},
               {".canhoto-assinatura", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", " ", ""},
           },
       .textos =
           {
               {"cab-mini-label", "IDENTIFICAÇÃO DO EMITENTE"},
               {"emit-nome", "EMPRESA EMITENTE LTDA"},
               {"emit-ender", "Rua A, 10 - Centro\n01234-567 São Paulo - SP\nFone (11) 3333-4444"},
               {"danfe-titulo", "DANFE"},
               {"danfe-sub", "Documento Auxiliar da Nota Fiscal Eletrônica"},
               {"danfe-tipo-legenda", "0 - ENTRADA\n1 - SAÍDA"},
               {"danfe-tipo-box", "1"},
               {"danfe-nf", "Nº 1.234\nSÉRIE 1\nFOLHA 1/1"},
               {"//div[@class='cab-chave']/*[1]/@height", "68px"},
               {"chave-label", "CHAVE DE ACESSO"},
               {"chave-valor", "3524 0312 3456 7800 0199 5500 1000 0012 3410 0001 2345"},
               {"chave-consulta",
                "Consulta de autenticidade no portal nacional da NF-e\n"
                "www.nfe.fazenda.gov.br/portal\nou no site da Sefaz Autorizadora"},
               {kCabecalhosTabela, kColunas12},
               {"//thead/tr/th[@class='desc']", "DESCRIÇÃO DO PRODUTO / SERVIÇO"},
               {kPrimeiroItem, "P001|PARAFUSO|73181500|000|5102|UN|3|10,50|31,50|31,50|5,67|18"},
               {"//tbody/tr[1]/td[@class='num']", "3|10,50|31,50|31,50|5,67|18"},
               {"//tbody/tr[1]/td[@class='desc']", "PARAFUSO"},
               {"//div[@class='dados-adic-col'][1]/span[@class='campo-rotulo']",
                "INFORMAÇÕES COMPLEMENTARES"},
               {kInformacoes, "Pedido 42"},
               {"//div[@class='dados-adic-col'][2]", "RESERVADO AO FISCO"},
               {"canhoto-recibo", kRecibo + "Av. B, 200, Jardim, 20000-000-Rio de Janeiro-RJ"},
               {"//div[@class='canhoto-recibo']/strong", "EMPRESA EMITENTE LTDA"},
               {"canhoto-nf", "NF-eNº 1.234\nSÉRIE 1"},
               {"canhoto-nf-num", "Nº 1.234\nSÉRIE 1"},
           },
       .ausentes = {"duplicatas", "aviso-homologacao", "item-info",
                    "//div[@class='dados-adic-col'][2]/p"},
       .linhasItens = 2},

      {.nome = "Entrada",
       .ajuste = [](auto& d) { d.tipoOperacao = "0"; },
       .caixas = {{dest, "DATA DA ENTRADA", "05/03/2024", "w-data"},
                  {dest, "HORA DA ENTRADA", "14:30:00", "w-data"},
                  {dest, "DATA DA SAÍDA", "(nenhuma)", ""}},
       .textos = {{"danfe-tipo-box", "0"}}},

      {.nome = "TipoVazioEhSaida",
       .ajuste = [](auto& d) { d.tipoOperacao = ""; },
       .caixas = {{dest, "DATA DA SAÍDA", "05/03/2024", ""},
                  {dest, "HORA DA SAÍDA", "14:30:00", ""},
                  {dest, "HORA DA ENTRADA", "(nenhuma)", ""}},
       .textos = {{"danfe-tipo-box", ""}}},

      {.nome = "SemProtocolo",
       .ajuste = [](auto& d) { d.protocolo.reset(); },
       .caixas = {{"", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "—", ""}}},

      {.nome = "SemDataDeSaida",
       .ajuste = [](auto& d) { d.dataSaidaEntrada = ""; },
       .caixas = {{dest, "DATA DA SAÍDA", "", ""}, {dest, "HORA DA SAÍDA", "", ""}}},

      {.nome = "Duplicatas",
       .ajuste =
           [](auto& d) {
             d.duplicatas = {{"001", "2024-04-05", "100"}, {"002", "2024-05-05", "1134.5"}};
           },
       .blocos = "cabecalho | linha | linha | DESTINATÁRIO / REMETENTE | FATURA / DUPLICATAS | "
                 "CÁLCULO DO IMPOSTO | TRANSPORTADOR / VOLUMES TRANSPORTADOS | "
                 "DADOS DOS PRODUTOS / SERVIÇOS | DADOS ADICIONAIS | canhoto-sep | canhoto",
       .textos = {{"//div[@class='duplicatas']/div[@class='dup']/span",
                   "Nº 001|Venc. 05/04/2024|R$ 100,00|Nº 002|Venc. 05/05/2024|R$ 1.134,50"}}},

      {.nome = "IpiZeradoSemColunas",
       .ajuste =
           [](auto& d) {
             d.itens[0].valorIpi = "0.00";
             d.itens[0].aliqIpi = "0.00";
             d.itens[0].valorIcmsSt = "0.00";
             d.itens[0].bcIcmsSt = "0.00";
           },
       .textos = {{kCabecalhosTabela, kColunas12}},
       .linhasItens = 2},

      {.nome = "AliquotaIpiEmUmItem",
       .ajuste =
           [](auto& d) {
             d.itens.push_back(item("P002", "PORCA"));
             d.itens[1].aliqIpi = "10.00";
             d.itens[1].valorIpi = "0.00";
           },
       .textos = {{kCabecalhosTabela, kColunasIpi},
                  {kPrimeiroItem,
                   "P001|PARAFUSO|73181500|000|5102|UN|3|10,50|31,50|31,50|5,67||18|"},
                  {"//tbody/tr[2]/td[12]", "0,00"},
                  {"//tbody/tr[2]/td[14]", "10"}},
       .linhasItens = 3},

      {.nome = "BaseStCriaColunaSt",
       .ajuste = [](auto& d) { d.itens[0].bcIcmsSt = "40.00"; },
       .textos = {{kCabecalhosTabela, kColunasSt}}},

      {.nome = "StEIpi",
       .ajuste =
           [](auto& d) {
             d.itens[0].valorIcmsSt = "1.20";
             d.itens[0].valorIpi = "3.15";
           },
       .textos = {{kCabecalhosTabela, kColunasStIpi},
                  {kPrimeiroItem,
                   "P001|PARAFUSO|73181500|000|5102|UN|3|10,50|31,50|31,50|5,67|1,20|3,15|18|"}}},

      {.nome = "TributosAproximados",
       .ajuste = [](auto& d) { d.totais.valorTributos = "12.34"; },
       .textos = {{kInformacoes,
                   "Pedido 42\nValor Aproximado dos Tributos: R$ 12,34 (Lei 12.741/2012)"}}},

      {.nome = "InformacoesAdicionaisCompletas",
       .ajuste =
           [](auto& d) {
             d.infoFisco = "Fisco diz";
             d.infoComplementar = "Linha 1  \r\n\r\n  Linha 2";
             d.notasReferenciadas = {"35240312345678000199550010000000011000000019",
                                     "NFe35240312345678000199550010000000021000000028"};
             d.totais.valorTributos = "1";
           },
       .textos = {{kInformacoes,
                   "Fisco diz\nLinha 1\n  Linha 2\n"
                   "NF-e REF: 35240312345678000199550010000000011000000019\n"
                   "NF-e REF: 35240312345678000199550010000000021000000028\n"
                   "Valor Aproximado dos Tributos: R$ 1,00 (Lei 12.741/2012)"}},
       .ausentes = {"//div[@class='dados-adic-col'][2]/p"}},

      {.nome = "SemInformacoesAdicionais",
       .ajuste = [](auto& d) { d.infoComplementar = ""; },
       .textos = {{kInformacoes, ""}}},

      {.nome = "NotaDoItem",
       .ajuste =
           [](auto& d) {
             d.itens.push_back(item("P002", "PORCA"));
             d.itens.push_back(item("P003", "ARRUELA"));
             // A batch with nothing says nothing.
             d.itens[0].lotes = {{.numero = "A"}, {}};
             d.itens[0].infoAdic = "X";
             d.itens[1].infoAdic = "Só info";
             d.itens[2].lotes = {{.numero = "B", .validade = "2025-01-31", .quantidade = "12.5"},
                                 {.fabricacao = "2024-12-01"},
                                 {.quantidade = "abc"}};
           },
       .textos = {{"//tbody/tr/td[@class='desc']/div[@class='item-info']",
                   "Lote=A — X|Só info|Lote=B Val=31/01/2025 Qtd=12,5 | Fab=01/12/2024 | Qtd="},
                  {"//tbody/tr[1]/td[@class='desc']/text()", "PARAFUSO"}},
       .linhasItens = 4},

      {.nome = "Homologacao",
       .ajuste = [](auto& d) { d.ambiente = "2"; },
       .blocos = "cabecalho | avisos | linha | linha | DESTINATÁRIO / REMETENTE | "
                 "CÁLCULO DO IMPOSTO | TRANSPORTADOR / VOLUMES TRANSPORTADOS | "
                 "DADOS DOS PRODUTOS / SERVIÇOS | DADOS ADICIONAIS | canhoto-sep | canhoto",
       .textos = {{"aviso-homologacao", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"}}},

      {.nome = "IssqnZeradoOuVazio",
       .ajuste =
           [](auto& d) {
             d.totais.valorServicos = "0.00";
             d.totais.bcIssqn = "";
             d.totais.valorIssqn = "0";
           },
       .blocos = kSemOpcionais},

      {.nome = "Issqn",
       .ajuste = [](auto& d) { d.totais.valorServicos = "100.00"; },
       .blocos = "cabecalho | linha | linha | DESTINATÁRIO / REMETENTE | CÁLCULO DO IMPOSTO | "
                 "TRANSPORTADOR / VOLUMES TRANSPORTADOS | DADOS DOS PRODUTOS / SERVIÇOS | "
                 "CÁLCULO DO ISSQN | DADOS ADICIONAIS | canhoto-sep | canhoto",
       .caixas = {{"CÁLCULO DO ISSQN", "INSCRIÇÃO MUNICIPAL", "998877", "cresce"},
                  {"CÁLCULO DO ISSQN", "VALOR TOTAL DOS SERVIÇOS", "100,00", "campo-num"},
                  {"CÁLCULO DO ISSQN", "BASE DE CÁLCULO DO ISSQN", "", "campo-num"},
                  {"CÁLCULO DO ISSQN", "VALOR DO ISSQN", "", "campo-num"}}},

      {.nome = "DestinatarioSemEndereco",
       .ajuste = [](auto& d) { d.destinatario.endereco = {}; },
       .caixas = {{dest, "ENDEREÇO", "", ""}, {dest, "CEP", "", ""}},
       .textos = {{"canhoto-recibo", kRecibo + "--"}}},

      {.nome = "EnderecoDoCanhotoParcial",
       .ajuste =
           [](auto& d) {
             d.destinatario.endereco.numero = "";
             d.destinatario.endereco.cep = "";
           },
       .textos = {{"canhoto-recibo", kRecibo + "Av. B, Jardim, -Rio de Janeiro-RJ"}}},

      {.nome = "UltimaLinhaDaFolha",
       .ajuste =
           [](auto& d) {
             d.itens.assign(12, item("P", "ITEM"));
             d.itens.back().valorIpi = "1";
           },
       .blocos = kSemOpcionais,
       .textos = {{"danfe-nf", "Nº 1.234\nSÉRIE 1\nFOLHA 1/1"}, {kCabecalhosTabela, kColunasIpi}},
       .linhasItens = 13},

      {.nome = "VariosVolumes",
       .ajuste =
           [](auto& d) {
             d.transporte.volumes = {
                 {"10", "CAIXA", "M", "1-10", "100.5", "110.25"},
                 {"23", "PALETE", "M", "11-33 LOTE DO CLIENTE", "0.5", "1.755"},
                 {"", "CAIXA", "", "", "", ""},
             };
           },
       .caixas = {{transp, "QUANTIDADE", "33", "campo-num"},
                  {transp, "ESPÉCIE", "CAIXA, PALETE", ""},
                  {transp, "MARCA", "M", ""},
                  {transp, "NUMERAÇÃO", "DIVERSAS", ""},
                  {transp, "PESO BRUTO", "112,005", "campo-num"},
                  {transp, "PESO LÍQUIDO", "101,000", "campo-num"}}},

      {.nome = "SemVolumes",
       .ajuste = [](auto& d) { d.transporte.volumes.clear(); },
       .caixas = {{transp, "QUANTIDADE", "", "campo-num"},
                  {transp, "ESPÉCIE", "", ""},
                  {transp, "PESO BRUTO", "", "campo-num"}}},

      {.nome = "InscricaoDoSubstituto",
       .ajuste = [](auto& d) { d.emitente.iest = "987654321098"; },
       .caixas = {{"", "INSCRIÇÃO ESTADUAL DO SUBST. TRIBUT.", "987.654.321.098", ""}}},

      // The second bar code holds the recipient's state and CPF, the total in
      // cents, own ICMS charged (1), no ST (2), the day and the check digit.
      {.nome = "ContingenciaFsDa",
       .ajuste =
           [](auto& d) {
             d.tipoEmissao = "5";
             d.protocolo.reset();
           },
       .caixas = {{"", "DADOS DA NF-e", "3350 0012 3456 7890 9000 0000 0123 4501 2051", "cresce"},
                  {"", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "(nenhuma)", ""}},
       .textos = {{"//div[@class='dados-nfe']/*[1]/@class", "barcode"},
                  {"//div[@class='cab-chave']/*[name()='svg']/@class", "barcode"}},
       .ausentes = {"chave-consulta", "aviso-sem-protocolo"}},

      {.nome = "ContingenciaSvcSemSegundoCodigo",
       .ajuste = [](auto& d) { d.tipoEmissao = "6"; },
       .caixas = {{"", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135240000012345  05/03/2024 10:15:00",
                   ""}},
       .ausentes = {"dados-nfe"}},

      {.nome = "ProtocoloDeRejeicao",
       .ajuste =
           [](auto& d) {
             d.protocolo = model::Protocolo{"", "2024-03-05T10:16:00-03:00",
                                            "204 - Rejeição: Duplicidade de NF-e", "204"};
           },
       .blocos = "cabecalho | avisos | linha | linha | DESTINATÁRIO / REMETENTE | "
                 "CÁLCULO DO IMPOSTO | TRANSPORTADOR / VOLUMES TRANSPORTADOS | "
                 "DADOS DOS PRODUTOS / SERVIÇOS | DADOS ADICIONAIS | canhoto-sep | canhoto",
       .caixas = {{"", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
                   "05/03/2024 10:16:00 — 204 - Rejeição: Duplicidade de NF-e", ""}},
       .textos = {{"aviso-sem-protocolo",
                   "PROTOCOLO SEM AUTORIZAÇÃO DE USO — documento sem valor fiscal"
                   "204 - Rejeição: Duplicidade de NF-e"},
                  {"carimbo", "REJEITADA"}}},

      {.nome = "UsoDenegado",
       .ajuste =
           [](auto& d) {
             d.protocolo = model::Protocolo{"135240000099999", "2024-03-05T10:16:00-03:00",
                                            "110 - Uso Denegado", "110"};
           },
       .caixas = {{"", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
                   "135240000099999  05/03/2024 10:16:00 — 110 - Uso Denegado", ""}},
       .textos = {{"carimbo", "USO DENEGADO"}},
       .ausentes = {"aviso-sem-protocolo"}},

      {.nome = "AutorizadaForaDePrazo",
       .ajuste = [](auto& d) { d.protocolo->codigoSituacao = "150"; },
       .blocos = kSemOpcionais},

      {.nome = "Devolucao",
       .ajuste = [](auto& d) { d.finalidade = "4"; },
       .caixas = {{"", "FINALIDADE DA EMISSÃO", "4 - Devolução de mercadoria", "w-finalidade"}}},

      {.nome = "NotaDeDebito",
       .ajuste = [](auto& d) { d.finalidade = "6"; },
       .caixas = {{"", "FINALIDADE DA EMISSÃO", "6 - Nota de débito", "w-finalidade"}}},

      {.nome = "FinalidadeNormalNaoAparece",
       .ajuste = [](auto& d) { d.finalidade = "1"; },
       .caixas = {{"", "FINALIDADE DA EMISSÃO", "(nenhuma)", ""}}},

      {.nome = "SimplesNacional",
       .ajuste =
           [](auto& d) {
             d.regimeTributario = "4";
             d.itens[0].cst = "0102";
           },
       .textos = {{kCabecalhosTabela, kColunas12Simples}, {"//tbody/tr[1]/td[4]", "0102"}}},

      {.nome = "ExcessoDeSublimiteUsaCst",
       .ajuste = [](auto& d) { d.regimeTributario = "2"; },
       .textos = {{kCabecalhosTabela, kColunas12}}},

      // Every optional box present: 21 boxes in four rows, the longer last,
      // the document's total last.
      {.nome = "ImpostoCompleto",
       .ajuste =
           [](auto& d) {
             auto& t = d.totais;
             t.valorII = "1";
             t.valorIcmsUfRemet = "2";
             t.valorFcpUfDest = "3";
             t.valorIcmsUfDest = "4";
             t.valorFcp = "5";
             t.valorFcpSt = "6";
             t.valorPis = "7";
             t.valorCofins = "8";
             t.valorTributos = "9";
             t.valorTotalComIbsCbs = "1300";
           },
       .caixas = {{imp, "V. IMP. IMPORTAÇÃO", "1,00", "campo-num"},
                  {imp, "V. ICMS UF REMET.", "2,00", "campo-num"},
                  {imp, "V. FCP UF DEST.", "3,00", "campo-num"},
                  {imp, "V. ICMS UF DEST.", "4,00", "campo-num"},
                  {imp, "VALOR DO FCP", "5,00", "campo-num"},
                  {imp, "VALOR DO FCP ST", "6,00", "campo-num"},
                  {imp, "VALOR DO PIS", "7,00", "campo-num"},
                  {imp, "VALOR DA COFINS", "8,00", "campo-num"},
                  {imp, "V. APROX. TRIBUTOS", "9,00", "campo-num"},
                  {imp, "V. TOTAL C/ IBS/CBS", "1.300,00", "campo-num"},
                  {imp, "VALOR TOTAL DA NOTA", "1.234,50", "campo-num destaque"}},
       .textos =
           {{kRotulosImposto + "[1]/div/span[1]",
             "BASE DE CÁLCULO DO ICMS|VALOR DO ICMS|BASE DE CÁLC. ICMS ST|VALOR DO ICMS ST|"
             "V. IMP. IMPORTAÇÃO"},
            {kRotulosImposto + "[2]/div/span[1]",
             "V. ICMS UF REMET.|V. FCP UF DEST.|V. ICMS UF DEST.|VALOR DO FCP|VALOR DO FCP ST"},
            {kRotulosImposto + "[3]/div/span[1]",
             "VALOR DO PIS|VALOR DA COFINS|V. TOTAL DOS PRODUTOS|VALOR DO FRETE|"
             "VALOR DO SEGURO"},
            {kRotulosImposto + "[4]/div/span[1]",
             "DESCONTO|OUTRAS DESPESAS|VALOR DO IPI|V. APROX. TRIBUTOS|V. TOTAL C/ IBS/CBS|"
             "VALOR TOTAL DA NOTA"}}},

      {.nome = "ImpostoSemOpcionais",
       .ajuste =
           [](auto& d) {
             d.totais.valorPis = "0.00";
             d.totais.valorII = "";
           },
       .caixas = {{imp, "VALOR DO PIS", "(nenhuma)", ""},
                  {imp, "V. IMP. IMPORTAÇÃO", "(nenhuma)", ""}},
       .textos = {{kRotulosImposto + "[1]/div/span[1]",
                   "BASE DE CÁLCULO DO ICMS|VALOR DO ICMS|BASE DE CÁLC. ICMS ST|"
                   "VALOR DO ICMS ST|V. TOTAL DOS PRODUTOS"}},
       .ausentes = {kRotulosImposto + "[3]"}},

      {.nome = "FaturaSemDuplicatas",
       .ajuste =
           [](auto& d) {
             d.fatura = {"FAT-1", "1300", "65.5", "1234.5"};
           },
       .blocos = kComCobranca,
       .caixas = {{"FATURA / DUPLICATAS", "NÚMERO DA FATURA", "FAT-1", "cresce"},
                  {"FATURA / DUPLICATAS", "VALOR ORIGINAL", "1.300,00", "campo-num"},
                  {"FATURA / DUPLICATAS", "VALOR DO DESCONTO", "65,50", "campo-num"},
                  {"FATURA / DUPLICATAS", "VALOR LÍQUIDO", "1.234,50", "campo-num"}},
       .ausentes = {"duplicatas"}},

      {.nome = "FaturaEDuplicatas",
       .ajuste =
           [](auto& d) {
             d.fatura.numero = "FAT-1";
             d.duplicatas = {{"001", "2024-04-05", "100"}};
           },
       .blocos = kComCobranca,
       .textos = {{"//section[h2='FATURA / DUPLICATAS']/div/@class", "linha|duplicatas"}}},

      {.nome = "RetiradaEEntrega",
       .ajuste =
           [](auto& d) {
             d.retirada = model::Parte{};
             d.retirada->documento = "11222333000181";
             d.retirada->nome = "DEPÓSITO CENTRAL";
             d.retirada->endereco.logradouro = "Rua R";
             d.retirada->endereco.numero = "5";
             d.retirada->endereco.municipio = "Osasco";
             d.retirada->endereco.cep = "06000000";
             d.entrega = model::Parte{};
             d.entrega->endereco.logradouro = "Av. E";
             d.entrega->endereco.fone = "5511987654321";
           },
       .blocos = "cabecalho | linha | linha | DESTINATÁRIO / REMETENTE | "
                 "INFORMAÇÕES DO LOCAL DE RETIRADA | INFORMAÇÕES DO LOCAL DE ENTREGA | "
                 "CÁLCULO DO IMPOSTO | TRANSPORTADOR / VOLUMES TRANSPORTADOS | "
                 "DADOS DOS PRODUTOS / SERVIÇOS | DADOS ADICIONAIS | canhoto-sep | canhoto",
       .caixas = {{"INFORMAÇÕES DO LOCAL DE RETIRADA", "NOME / RAZÃO SOCIAL", "DEPÓSITO CENTRAL",
                   "cresce"},
                  {"INFORMAÇÕES DO LOCAL DE RETIRADA", "CNPJ / CPF", "11.222.333/0001-81",
                   "w-cnpj"},
                  {"INFORMAÇÕES DO LOCAL DE RETIRADA", "ENDEREÇO", "Rua R, 5", "cresce"},
                  {"INFORMAÇÕES DO LOCAL DE RETIRADA", "CEP", "06000-000", "w-cep"},
                  {"INFORMAÇÕES DO LOCAL DE RETIRADA", "MUNICÍPIO", "Osasco", ""},
                  {"INFORMAÇÕES DO LOCAL DE ENTREGA", "ENDEREÇO", "Av. E", "cresce"},
                  {"INFORMAÇÕES DO LOCAL DE ENTREGA", "FONE / FAX", "+55 (11) 98765-4321", ""}}},

      {.nome = "ValoresSaoTexto",
       .ajuste =
           [](auto& d) {
             d.emitente.nome = "Irmãos <A&B> \"Ltda\" 'X'";
             d.itens[0].descricao = "<b>negrito</b> & cia";
             d.serie = "1<br/>";
           },
       .textos = {{"emit-nome", "Irmãos <A&B> \"Ltda\" 'X'"},
                  {"//div[@class='canhoto-recibo']/strong", "Irmãos <A&B> \"Ltda\" 'X'"},
                  {"//tbody/tr[1]/td[@class='desc']", "<b>negrito</b> & cia"},
                  {"danfe-nf", "Nº 1.234\nSÉRIE 1<br/>\nFOLHA 1/1"}},
       .ausentes = {"//b"}},
  };
}

// ---- the checks ---------------------------------------------------------

// What holds for every DANFE: one sheet of the right classes, one header
// frame, and an item table whose rows all have one cell per column, ending
// with an empty filler row.
void verificarEstrutura(const pugi::xml_document& doc) {
  auto folha = doc.document_element();
  EXPECT_STREQ(folha.name(), "div");
  EXPECT_TRUE(temClasseNo(folha, "danfe") && temClasseNo(folha, "folha-a4"));
  EXPECT_FALSE(folha.next_sibling());
  EXPECT_EQ(porClasse(doc, "danfe").size(), 1u);
  EXPECT_EQ(porClasse(doc, "cabecalho").size(), 1u);
  auto fim = folha.last_child();
  EXPECT_TRUE(temClasseNo(fim, "canhoto") && temClasseNo(fim, "canhoto-rodape"));

  auto secao = primeiroPorClasse(doc, "secao-itens");
  ASSERT_TRUE(secao);
  EXPECT_STREQ(secao.name(), "section");
  auto tabela = secao.select_node("div[@class='itens-wrap']/table[@class='itens']").node();
  ASSERT_TRUE(tabela);
  const auto colunas = tabela.select_nodes("thead/tr/th").size();
  const auto linhas = tabela.select_nodes("tbody/tr");
  ASSERT_FALSE(linhas.empty());
  for (const auto& tr : linhas) EXPECT_EQ(tr.node().select_nodes("td").size(), colunas);
  auto filler = linhas[linhas.size() - 1].node();
  EXPECT_TRUE(temClasseNo(filler, "itens-filler"));
  for (auto td : filler.children("td")) EXPECT_TRUE(td.first_child().empty());
}

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class Danfe : public ::testing::TestWithParam<Caso> {};

TEST_P(Danfe, Formulario) {
  const Caso& caso = GetParam();
  model::DocumentoNfe nota = notaBase();
  caso.ajuste(nota);
  const std::string html = render::renderizarDanfe(nota);
  auto lido = teste::lerFragmento(html);
  ASSERT_TRUE(lido->resultado);
  const auto& doc = lido->doc;
  auto folha = doc.document_element();

  verificarEstrutura(doc);
  if (!caso.blocos.empty()) {
    EXPECT_EQ(blocos(folha), caso.blocos);
  }

  teste::verificarCaixas(folha, caso.caixas);
  teste::verificarTextos(doc, caso.textos, caso.ausentes);
  if (caso.linhasItens >= 0) {
    EXPECT_EQ(doc.select_nodes("//table[@class='itens']/tbody/tr").size(),
              static_cast<std::size_t>(caso.linhasItens));
  }
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso>& p) {
  return p.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, Danfe, ::testing::ValuesIn(casos()), nomeDoCaso);

}  // namespace
}  // namespace dorvane
