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
  d.emitente->endereco.fone = "1133334444";
  d.remetente = parte("REMETENTE LTDA", "11222333000181",
                      {"Rua A", "10", "Sala 2", "Vila X", "Campinas", "SP", "13000000", "", ""});
  d.remetente->ie = "ISENTO";
  d.remetente->endereco.fone = "1933334444";
  d.destinatario =
      parte("DESTINO PF", "12345678909", {"Rua C", "", "", "", "Curitiba", "PR", "", "", ""});
  d.expedidor = parte("EXPEDIDOR SA", "", {});
  d.recebedor = parte("RECEBEDOR SA", "", {});
  d.tomador = "0";
  d.dadosTomador = d.remetente;
  d.tipoCte = "0";
  d.tipoServico = "0";
  d.valorTotalPrestacao = "1500";
  d.valorReceber = "1450.5";
  d.componentes = {{"FRETE PESO", "1200.00"}, {"PEDAGIO", "300"}};
  d.impostos = {.icmsCst = "00", .bcIcms = "1500.00", .aliqIcms = "12.00", .valorIcms = "180"};
  d.carga = {.valorCarga = "25000.00",
             .produtoPredominante = "ELETRONICOS",
             .outrasCaracteristicas = "FRAGIL",
             .quantidades = {{"PESO BRUTO", "01", "1500.0000"}, {"", "03", "12"}}};
  d.documentos = {{.grupo = "infNFe", .chave = "35240111222333000181550010000012341000012345"},
                  {.grupo = "infNFe", .chave = "35240111222333000181550010000012351000012346"},
                  {.grupo = "infOutros", .modelo = "99", .numero = "77", .valor = "10.5"}};
  d.dadosModal.rntrc = "12345678";
  d.observacoes = "A: 1\nB: 2\nTexto";
  d.protocolo = model::Protocolo{"135240000012345", "2024-01-05T10:00:00-03:00",
                                 "100 - Autorizado o uso do CT-e"};
  d.qrCode =
      "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=3524011234567800019957001"
      "0000001231000001234&tpAmb=1";
  return d;
}

// Room on the sheet for the taller blocks.
void semExpedidorNemRecebedor(model::DocumentoCte& d) {
  d.expedidor.reset();
  d.recebedor.reset();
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
const std::string kServicoOs = "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO";
const std::string kChaveBpe = "35240111222333000181630010000012341000012345";
const std::string kChaveBpeFormatada = "3524 0111 2223 3300 0181 6300 1000 0012 3410 0001 2345";
const std::string kIcms = "INFORMAÇÕES RELATIVAS AO ICMS";
const std::string kComponentes = "//table[@class='itens']/tbody/tr/td";
const std::string kQuantidades =
    "//section[h2='DADOS DA CARGA']/div[@class='linha'][2]/div/span[@class='campo-rotulo']";
const std::string kDocs = "//table[@class='dacte-docs']/tbody/tr/td";
const std::string kModal = "DADOS DO MODAL RODOVIÁRIO";
const std::string kAereo = "//section[h2='DADOS DO MODAL AÉREO']";
const std::string kTomador = "TOMADOR DO SERVIÇO";
// The stub above the header frame.
const std::string kInicio = "dacte-canhoto | canhoto-sep | cabecalho";
// The values and taxes before the source documents, the modal's data under
// the observations.
const std::string kFinal =
    "DADOS DA CARGA | COMPONENTES DO VALOR DA PRESTAÇÃO | INFORMAÇÕES RELATIVAS AO ICMS | "
    "DOCUMENTOS ORIGINÁRIOS | OBSERVAÇÕES | DADOS DO MODAL RODOVIÁRIO";
const std::string kPartes = "REMETENTE | DESTINATÁRIO | EXPEDIDOR | RECEBEDOR | TOMADOR DO SERVIÇO";
const std::string kChaveA = "3524 0111 2223 3300 0181 5500 1000 0012 3410 0001 2345";
const std::string kChaveB = "3524 0111 2223 3300 0181 5500 1000 0012 3510 0001 2346";

std::vector<Caso> casos() {
  return {
      {.nome = "ConhecimentoCompleto",
       .blocos = kInicio + " | linha | linha | linha | " + kPartes + " | " + kFinal,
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
               {kCarga, "OUTRAS CARACTERÍSTICAS", "FRAGIL", "cresce"},
               {kCarga, "PESO BRUTO", "1.500 KG", "campo-num"},
               {kCarga, "03", "12 UNIDADE", "campo-num"},
               {kTomador, "NOME / RAZÃO SOCIAL", "REMETENTE LTDA", "cresce"},
               {kTomador, "CNPJ / CPF", "11.222.333/0001-81", ""},
               {kTomador, "INSCRIÇÃO ESTADUAL", "ISENTO", ""},
               {kTomador, "ENDEREÇO", "Rua A, 10 - Sala 2", "cresce"},
               {kTomador, "MUNICÍPIO", "Campinas", ""},
               {kTomador, "UF", "SP", ""},
               {kTomador, "CEP", "13000-000", ""},
               {kTomador, "FONE", "(19) 3333-4444", ""},
               {"REMETENTE", "FONE", "(nenhuma)", ""},
               {"REMETENTE", "INSCRIÇÃO SUFRAMA", "(nenhuma)", ""},
               {kModal, "RNTRC DA EMPRESA", "12345678", ""},
               {".dacte-canhoto", "NOME", " ", ""},
               {".dacte-canhoto", "RG / CPF", " ", ""},
               {".dacte-canhoto", "ASSINATURA / CARIMBO", " ", "cresce"},
               {".dacte-canhoto", "CHEGADA DATA/HORA", " ", ""},
               {".dacte-canhoto", "SAÍDA DATA/HORA", " ", ""},
               {".dacte-canhoto", "CT-e", "Nº 000000123 SÉRIE 1", ""},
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
                "Rua A, 10 - Centro\nSão Paulo - SP\nCEP 01234-567 — FONE (11) 3333-4444\nCNPJ "
                "12.345.678/0001-99 — IE 123.456.789.012"},
               {"danfe-titulo", "DACTE"},
               {"danfe-sub", "Documento Auxiliar do Conhecimento de Transporte Eletrônico"},
               {"danfe-nf", "MODELO 57  SÉRIE 1\nNº 000000123\nMODAL: Rodoviário\nFOLHA 1/1"},
               {"dacte-tipos", "TIPO DO CT-E: Normal\nTIPO DO SERVIÇO: Normal\nRNTRC: 12345678"},
               {"//div[@class='cab-danfe']/*[last()]/@class", "dacte-tipos"},
               {"dacte-canhoto-texto",
                "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU "
                "POR CUMPRIDO O PRESENTE CONTRATO DE TRANSPORTE"},
               {"//table[@class='dacte-docs']/thead/tr/th",
                "TIPO DOC|CHAVE / SÉRIE E NÚMERO|VALOR|TIPO DOC|CHAVE / SÉRIE E NÚMERO|VALOR"},
               // Two documents to a row; the odd one leaves its pair's cells empty.
               {kDocs, "NF-e|" + kChaveA + "||NF-e|" + kChaveB + "||Outros|Nº 77|10,50|||"},
               {"//div[@class='cab-chave']/*[1]/@height", "68px"},
               {"chave-label", "CHAVE DE ACESSO"},
               {"chave-valor", "3524 0112 3456 7800 0199 5700 1000 0001 2310 0000 1234"},
               {"//div[@class='cab-chave']/div[@class='dacte-qr']/img[@class='qrcode']/@width",
                "92"},
               {"//div[@class='cab-chave']/*[last()]/@class", "dacte-qr"},
               {"dacte-autenticidade",
                "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz "
                "autorizadora, ou em http://www.cte.fazenda.gov.br/portal"},
               {"//table[@class='itens']/thead/tr/th", "NOME|VALOR"},
               {"//table[@class='itens']/thead/tr/th[@class='desc']", "NOME"},
               {kComponentes,
                "FRETE PESO|1.200,00|PEDAGIO|300,00|VALOR TOTAL DA PRESTAÇÃO DO SERVIÇO|1.500,00"},
               {"//table[@class='itens']/tbody/tr/td[@class='num']", "1.200,00|300,00|1.500,00"},
               {"//table[@class='itens']/tbody/tr[last()]/@class", "total-linha"},
               {"//section[h2='OBSERVAÇÕES']/p[@class='obs']", "A: 1\nB: 2\nTexto"},
           },
       .ausentes = {"aviso-homologacao", "canhoto", "duplicatas", "//table[@class='itens'][2]"}},

      {.nome = "ModalForaDaTabela",
       .ajuste = [](auto& d) { d.modal = "07"; },
       .textos = {{"danfe-nf", "MODELO 57  SÉRIE 1\nNº 000000123\nMODAL: 07\nFOLHA 1/1"}}},

      {.nome = "ModalVazio",
       .ajuste = [](auto& d) { d.modal = ""; },
       .textos = {{"danfe-nf", "MODELO 57  SÉRIE 1\nNº 000000123\nMODAL: \nFOLHA 1/1"}}},

      {.nome = "ModalMultimodal",
       .ajuste =
           [](auto& d) {
             semExpedidorNemRecebedor(d);
             d.modal = "06";
             d.dadosModal = {.cotm = "1234-1234",
                             .negociavel = "0",
                             .seguradora = "SEGURADORA SA",
                             .cnpjSeguradora = "33444555000172",
                             .apolice = "AP-1",
                             .averbacao = "AV-2"};
           },
       .caixas = {{"DADOS DO MODAL MULTIMODAL", "Nº DO COTM", "1234-1234", ""},
                  {"DADOS DO MODAL MULTIMODAL", "NEGOCIÁVEL", "Não negociável", ""},
                  {"DADOS DO MODAL MULTIMODAL", "SEGURADORA", "SEGURADORA SA", ""},
                  {"DADOS DO MODAL MULTIMODAL", "CNPJ DA SEGURADORA", "33.444.555/0001-72", ""},
                  {"DADOS DO MODAL MULTIMODAL", "Nº DA APÓLICE", "AP-1", ""},
                  {"DADOS DO MODAL MULTIMODAL", "Nº DA AVERBAÇÃO", "AV-2", ""}},
       .textos = {{"danfe-nf", "MODELO 57  SÉRIE 1\nNº 000000123\nMODAL: Multimodal\nFOLHA 1/1"},
                  {"dacte-tipos", "TIPO DO CT-E: Normal\nTIPO DO SERVIÇO: Normal"}}},

      // Every box the air modal lists, four to a row in the form's order, the
      // dangerous goods on a row of their own.
      {.nome = "ModalAereo",
       .ajuste =
           [](auto& d) {
             semExpedidorNemRecebedor(d);
             d.modal = "02";
             d.dadosModal = {.minuta = "TEST123",
                             .oca = "OCA56789",
                             .previsaoEntrega = "2024-01-25",
                             .classeTarifa = "G",
                             .codigoTarifa = "123",
                             .valorTarifa = "12.5",
                             .dimensoes = "0120X0080X0060",
                             .manuseio = {"02", "06"},
                             .perigosos = {{"1845", "4", "20.5000", "1"}, {"3480", "", "3", "9"}}};
           },
       .textos = {{kAereo + "/div[@class='linha'][1]//span[@class='campo-rotulo']",
                   "Nº DA MINUTA|Nº OCA|PREVISÃO DE ENTREGA|DIMENSÕES (CM)"},
                  {kAereo + "/div[@class='linha'][1]//span[@class='campo-valor']",
                   "TEST123|OCA56789|25/01/2024|0120X0080X0060"},
                  {kAereo + "/div[@class='linha'][2]//span[@class='campo-rotulo']",
                   "CLASSE DA TARIFA|CÓDIGO DA TARIFA|VALOR DA TARIFA|INFORMAÇÕES DE MANUSEIO"},
                  {kAereo + "/div[@class='linha'][2]//span[@class='campo-valor']",
                   "G|123|12,50|02, 06"},
                  // A unit outside the table is shown as written.
                  {kAereo + "/div[@class='linha'][3]//span",
                   "ARTIGOS PERIGOSOS|ONU 1845 — 4 EMB. — 20,5 KG; ONU 3480 — 3 9"}}},

      {.nome = "ModalAquaviario",
       .ajuste =
           [](auto& d) {
             semExpedidorNemRecebedor(d);
             d.modal = "03";
             d.dadosModal = {.navio = "Navio Mercante 123",
                             .afrmm = "1200",
                             .baseAfrmm = "4800",
                             .viagem = "2024015",
                             .direcao = "N",
                             .irin = "PP2024",
                             .tipoNavegacao = "1",
                             .balsas = {"Balsa A", "Balsa B"}};
           },
       .textos = {{"//section[h2='DADOS DO MODAL AQUAVIÁRIO']//span[@class='campo-rotulo']",
                   "NAVIO|Nº DA VIAGEM|DIREÇÃO|IRIN|TIPO DE NAVEGAÇÃO|BASE DE CÁLCULO DO AFRMM|"
                   "VALOR DO AFRMM|BALSAS"},
                  {"//section[h2='DADOS DO MODAL AQUAVIÁRIO']//span[@class='campo-valor']",
                   "Navio Mercante 123|2024015|Norte|PP2024|Cabotagem|4.800,00|1.200,00|"
                   "Balsa A, Balsa B"}}},

      {.nome = "ModalFerroviario",
       .ajuste =
           [](auto& d) {
             d.modal = "04";
             d.dadosModal = {.fluxo = "F-001", .tipoTrafego = "1", .valorFrete = "980"};
           },
       .caixas = {{"DADOS DO MODAL FERROVIÁRIO", "TIPO DE TRÁFEGO", "Mútuo", ""},
                  {"DADOS DO MODAL FERROVIÁRIO", "FLUXO FERROVIÁRIO", "F-001", ""},
                  {"DADOS DO MODAL FERROVIÁRIO", "VALOR DO FRETE (TRÁFEGO MÚTUO)", "980,00", ""}}},

      {.nome = "ModalDutoviario",
       .ajuste =
           [](auto& d) {
             d.modal = "05";
             d.dadosModal = {
                 .inicio = "2024-01-01", .fim = "2024-01-31", .valorTarifaDuto = "3.75"};
           },
       .caixas = {{"DADOS DO MODAL DUTOVIÁRIO", "PERÍODO", "01/01/2024 a 31/01/2024", ""},
                  {"DADOS DO MODAL DUTOVIÁRIO", "VALOR DA TARIFA", "3,75", ""}}},

      // The keys of the CT-e complemented (several), substituted and annulled,
      // two to a row, before the source documents.
      {.nome = "CtesReferenciados",
       .ajuste =
           [](auto& d) {
             semExpedidorNemRecebedor(d);
             d.tipoCte = "1";
             d.ctesComplementados = {"35240111222333000181550010000012341000012345",
                                     "35240111222333000181550010000012351000012346"};
             d.cteSubstituido = kChaveBpe;
             d.cteAnulado = "";
           },
       .textos = {{"//section[h2='CT-E REFERENCIADO']//span[@class='campo-rotulo']",
                   "CHAVE DO CT-E COMPLEMENTADO|CHAVE DO CT-E COMPLEMENTADO|"
                   "CHAVE DO CT-E SUBSTITUÍDO|"},
                  {"//section[h2='CT-E REFERENCIADO']//span[@class='campo-valor']",
                   kChaveA + "|" + kChaveB + "|" + kChaveBpeFormatada + "| "},
                  {"//section[h2='CT-E REFERENCIADO']/following-sibling::*[1]/h2",
                   "DOCUMENTOS ORIGINÁRIOS"}}},

      {.nome = "CteAnulado",
       .ajuste =
           [](auto& d) {
             semExpedidorNemRecebedor(d);
             d.cteAnulado = kChaveBpe;
           },
       .caixas = {{"CT-E REFERENCIADO", "CHAVE DO CT-E ANULADO", kChaveBpeFormatada, ""}}},

      // The fisco's notes, one a line, in its box; the issuer's stays blank.
      {.nome = "ObservacoesDoFisco",
       .ajuste =
           [](auto& d) {
             d.expedidor.reset();
             d.recebedor.reset();
             d.observacoesFisco = "Regime especial: 123\nUsuário emissor: Operador 7";
           },
       .caixas = {{".dacte-fisco", "USO EXCLUSIVO DO EMISSOR DO CT-E", " ", ""},
                  {".dacte-fisco", "RESERVADO AO FISCO",
                   "Regime especial: 123\nUsuário emissor: Operador 7", ""}}},

      {.nome = "SemProtocolo",
       .ajuste = [](auto& d) { d.protocolo.reset(); },
       .blocos = kInicio + " | avisos | linha | linha | " + kPartes + " | " + kFinal,
       .caixas = {{"", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "(nenhuma)", ""},
                  {"", "SITUAÇÃO", "(nenhuma)", ""}},
       .textos =
           {{"aviso-sem-protocolo",
             "DOCUMENTO SEM PROTOCOLO DE AUTORIZAÇÃO — sem valor fiscal até ser autorizado"}}},

      {.nome = "SemExpedidorNemRecebedor",
       .ajuste =
           [](auto& d) {
             d.expedidor.reset();
             d.recebedor.reset();
           },
       .blocos = kInicio + " | linha | linha | linha | REMETENTE | DESTINATÁRIO | " + kTomador +
                 " | " + kFinal,
       .caixas = {{".dacte-fisco", "USO EXCLUSIVO DO EMISSOR DO CT-E", " ", ""},
                  {".dacte-fisco", "RESERVADO AO FISCO", "", ""}}},

      {.nome = "SoRecebedor",
       .ajuste =
           [](auto& d) {
             d.remetente.reset();
             d.destinatario.reset();
             d.expedidor.reset();
           },
       .blocos = kInicio + " | linha | linha | linha | RECEBEDOR | " + kTomador + " | " + kFinal},

      // A CT-e OS: its own title, no stub, the taker from its own group (named
      // in the operation line too), the service and its documents, no load,
      // the charter.
      {.nome = "CteOs",
       .ajuste =
           [](auto& d) {
             d.modelo = "67";
             d.tipoServico = "6";
             d.remetente.reset();
             d.destinatario.reset();
             d.expedidor.reset();
             d.recebedor.reset();
             d.tomador = "";
             d.dadosTomador = parte("VIAGENS PF", "01234567890",
                                    {"Rua P", "S/N", "", "Centro", "Francisco Beltrao", "PR",
                                     "85601300", "4635272126", ""});
             d.carga = {};
             d.servico = {"TRANSPORTE DE PASSAGEIROS", "45.0000"};
             d.ufsPercurso = {"SC", "MG"};
             d.dadosModal = {.taf = "999999999999",
                             .placa = "XXX9999",
                             .ufPlaca = "SP",
                             .renavam = "00123456789",
                             .tipoFretamento = "1",
                             .dataViagem = "2024-01-26T06:30:00-03:00"};
             d.documentos = {{.grupo = "infDocRef",
                              .numero = "3131",
                              .serie = "7",
                              .dataEmissao = "2017-10-26",
                              .valor = "0.00"},
                             {.grupo = "infDocRef", .chave = kChaveBpe}};
           },
       .blocos = "cabecalho | linha | linha | linha | TOMADOR DO SERVIÇO | "
                 "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO | COMPONENTES DO VALOR DA PRESTAÇÃO | "
                 "INFORMAÇÕES RELATIVAS AO ICMS | DOCUMENTOS ORIGINÁRIOS | OBSERVAÇÕES | " +
                 kModal,
       .caixas = {{"", "TOMADOR DO SERVIÇO", "VIAGENS PF", ""},
                  {kTomador, "NOME / RAZÃO SOCIAL", "VIAGENS PF", ""},
                  {kTomador, "CNPJ / CPF", "012.345.678-90", ""},
                  {kTomador, "ENDEREÇO", "Rua P, S/N", ""},
                  {kTomador, "FONE", "(46) 3527-2126", ""},
                  {kServicoOs, "DESCRIÇÃO DO SERVIÇO", "TRANSPORTE DE PASSAGEIROS", "cresce"},
                  {kServicoOs, "QUANTIDADE", "45", "campo-num"},
                  {kServicoOs, "PERCURSO", "SC / MG", ""},
                  {kModal, "AUTORIZAÇÃO DE FRETAMENTO (TAF)", "999999999999", ""},
                  {kModal, "PLACA DO VEÍCULO", "XXX9999", ""},
                  {kModal, "UF DO VEÍCULO", "SP", ""},
                  {kModal, "RENAVAM", "00123456789", ""},
                  {kModal, "TIPO DE FRETAMENTO", "Eventual", ""},
                  {kModal, "DATA/HORA DA VIAGEM", "26/01/2024 06:30:00", ""},
                  {kModal, "RNTRC DA EMPRESA", "(nenhuma)", ""},
                  {kModal, "Nº DO REGISTRO ESTADUAL", "(nenhuma)", ""}},
       .textos = {{"danfe-titulo", "DACTE OS"},
                  {"danfe-sub",
                   "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros "
                   "Serviços"},
                  {"dacte-tipos", "TIPO DO CT-E: Normal\nTIPO DO SERVIÇO: Transporte de Pessoas"},
                  {kDocs, "Documento|Série 7 Nº 3131|0,00|BP-e|" + kChaveBpeFormatada + "|"}},
       .ausentes = {"dacte-canhoto", "canhoto-sep", "//h2[.='DADOS DA CARGA']"}},

      {.nome = "OsSemServicoNemModal",
       .ajuste =
           [](auto& d) {
             d.modelo = "67";
             d.dadosModal = {};
             d.documentos.clear();
           },
       .blocos = "cabecalho | linha | linha | linha | " + kPartes +
                 " | COMPONENTES DO VALOR DA PRESTAÇÃO | INFORMAÇÕES RELATIVAS AO ICMS | "
                 "OBSERVAÇÕES",
       .textos = {{"dacte-tipos", "TIPO DO CT-E: Normal\nTIPO DO SERVIÇO: Normal"}}},

      {.nome = "SemTomadorNemDocumentosNemModal",
       .ajuste =
           [](auto& d) {
             d.dadosTomador.reset();
             d.documentos.clear();
             d.dadosModal = {};
           },
       .blocos = kInicio +
                 " | linha | linha | linha | REMETENTE | DESTINATÁRIO | EXPEDIDOR | RECEBEDOR | "
                 "DADOS DA CARGA | COMPONENTES DO VALOR DA PRESTAÇÃO | "
                 "INFORMAÇÕES RELATIVAS AO ICMS | OBSERVAÇÕES",
       .textos = {{"dacte-tipos", "TIPO DO CT-E: Normal\nTIPO DO SERVIÇO: Normal"}},
       .ausentes = {"dacte-docs", "//h2[starts-with(., 'DADOS DO MODAL')]"}},

      // Another company pays: its own data, not a party's.
      {.nome = "TomadorOutros",
       .ajuste =
           [](auto& d) {
             d.tomador = "4";
             d.dadosTomador = parte("PAGADORA SA", "92382301841312",
                                    {"RUA M", "1111", "", "BELA MARINA", "CUIABA", "MT", "78000000",
                                     "6599999999", "BRASIL"});
             d.dadosTomador->ie = "ISENTO";
           },
       .caixas = {{"", "TOMADOR DO SERVIÇO", "Outros", ""},
                  {kTomador, "NOME / RAZÃO SOCIAL", "PAGADORA SA", ""},
                  {kTomador, "CNPJ / CPF", "92.382.301/8413-12", ""},
                  {kTomador, "INSCRIÇÃO ESTADUAL", "ISENTO", ""},
                  {kTomador, "ENDEREÇO", "RUA M, 1111", ""},
                  {kTomador, "MUNICÍPIO", "CUIABA", ""},
                  {kTomador, "UF", "MT", ""},
                  {kTomador, "CEP", "78000-000", ""},
                  {kTomador, "FONE", "(65) 9999-9999", ""}}},

      {.nome = "TiposForaDaTabela",
       .ajuste =
           [](auto& d) {
             d.tipoCte = "2";
             d.tipoServico = "3";
             d.dadosModal.rntrc = "";
           },
       .textos = {{"dacte-tipos",
                   "TIPO DO CT-E: Anulação\nTIPO DO SERVIÇO: Redespacho Intermediário"}}},

      {.nome = "TiposDesconhecidos",
       .ajuste =
           [](auto& d) {
             d.tipoCte = "9";
             d.tipoServico = "";
           },
       .textos = {{"dacte-tipos", "TIPO DO CT-E: 9\nTIPO DO SERVIÇO: \nRNTRC: 12345678"}}},

      {.nome = "Suframa",
       .ajuste =
           [](auto& d) {
             d.emitente->suframa = "200000000";
             d.emitente->endereco.cep = "";
             d.destinatario->suframa = "101362102";
           },
       .caixas = {{"DESTINATÁRIO", "INSCRIÇÃO SUFRAMA", "101362102", ""},
                  {"REMETENTE", "INSCRIÇÃO SUFRAMA", "(nenhuma)", ""}},
       .textos = {{"emit-ender",
                   "Rua A, 10 - Centro\nSão Paulo - SP\nFONE (11) 3333-4444 — SUFRAMA "
                   "200000000\nCNPJ 12.345.678/0001-99 — IE 123.456.789.012"}}},

      {.nome = "DocumentosDeCadaGrupo",
       .ajuste =
           [](auto& d) {
             d.documentos = {
                 {.grupo = "infNF", .modelo = "01", .numero = "123", .serie = "1", .valor = "100"},
                 {.grupo = "infNF", .numero = "9"},
                 {.grupo = "infOutros",
                  .modelo = "00",
                  .descricao = "DECLARACAO DE CONTEUDO",
                  .numero = "55",
                  .valor = "1234.5"},
                 {.grupo = "infOutros", .modelo = "42"},
                 {.grupo = "infDCe", .chave = "35240111222333000181990010000012341000012345"}};
           },
       .textos = {{kDocs,
                   "NF 01|Série 1 Nº 123|100,00|NF|Nº 9||"
                   "Declaração|Nº 55 — DECLARACAO DE CONTEUDO|1.234,50|42|||"
                   "DC-e|3524 0111 2223 3300 0181 9900 1000 0012 3410 0001 2345||||"}}},

      {.nome = "QuantidadeSemTipoUsaUnidade", .textos = {{kQuantidades, "PESO BRUTO|03"}}},

      // One measure in two units: the unit tells them apart; a code outside
      // the table is shown as written, no code adds nothing.
      {.nome = "QuantidadesComUnidade",
       .ajuste =
           [](auto& d) {
             d.carga.quantidades = {{"PESO LIQUIDO", "01", "1056.8800"},
                                    {"PESO LIQUIDO", "02", "1.0568"},
                                    {"VOLUME", "00", "5"},
                                    {"LITROS", "04", "2"},
                                    {"ENERGIA", "05", "3"},
                                    {"X", "07", "1"},
                                    {"Y", "", "1"}};
           },
       .caixas = {{kCarga, "PESO LIQUIDO", "1.056,88 KG|1,0568 TON", ""},
                  {kCarga, "VOLUME", "5 M3", ""},
                  {kCarga, "LITROS", "2 LITROS", ""},
                  {kCarga, "ENERGIA", "3 MMBTU", ""},
                  {kCarga, "X", "1 07", ""},
                  {kCarga, "Y", "1", ""}}},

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
       .blocos = kInicio + " | avisos | linha | linha | linha | " + kPartes + " | " + kFinal,
       .textos = {{"aviso-homologacao", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"}}},

      {.nome = "SemQrCode",
       .ajuste = [](auto& d) { d.qrCode = ""; },
       .textos = {{"//div[@class='cab-chave']/*[last()]/@class", "dacte-autenticidade"}},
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
                  {"danfe-nf", "MODELO 57  SÉRIE 1\nNº 1<br/>\nMODAL: Rodoviário\nFOLHA 1/1"}},
       .ausentes = {"//script"}},
  };
}

// What holds for every DACTE: one sheet of the right classes, one header
// frame, a components table ending with its total row, observations last.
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
    // The fisco's box (a section without title) closes the sheet where it
    // fits, which the room left decides: RodapeFicaComAsObservacoes looks at it.
    std::string b = blocos(doc.document_element());
    if (b.ends_with(" | secao")) b.resize(b.size() - 8);
    EXPECT_EQ(b, caso.blocos);
  }
  teste::verificarCaixas(doc.document_element(), caso.caixas);
  teste::verificarTextos(doc, caso.textos, caso.ausentes);
}

// However much the observations hold, the modal's block and the fisco's box
// never stand on a sheet without a line of them, and the fisco's empty box
// never costs a sheet: it is drawn where it fits.
TEST(DacteFolhas, RodapeFicaComAsObservacoes) {
  int comFisco = 0, semFisco = 0;
  for (int linhas = 1; linhas <= 120; linhas += 1) {
    SCOPED_TRACE(linhas);
    model::DocumentoCte cte = conhecimentoBase();
    cte.observacoes.clear();
    for (int i = 0; i < linhas; ++i) cte.observacoes += "Linha " + std::to_string(i) + "\n";
    auto lido = teste::lerFragmento(render::renderizarDacte(cte));
    ASSERT_TRUE(lido->resultado);
    const auto raiz = lido->doc.document_element();
    const auto ultima = temClasseNo(raiz, "folhas") ? raiz.last_child() : raiz;
    EXPECT_NE(ultima.select_node("section/p[@class='obs']").node().text().as_string(),
              std::string())
        << blocos(ultima);
    const bool temFisco = static_cast<bool>(primeiroPorClasse(ultima, "dacte-fisco"));
    (temFisco ? comFisco : semFisco) += 1;
  }
  EXPECT_GT(comFisco, 0);
  EXPECT_GT(semFisco, 0);
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso>& p) {
  return p.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, Dacte, ::testing::ValuesIn(casos()), nomeDoCaso);

}  // namespace
}  // namespace dorvane
