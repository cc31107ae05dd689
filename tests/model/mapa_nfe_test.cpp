#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"

namespace dorvane::model {
namespace {

DocumentoNfe lerNfe(const std::string& xml) {
  auto r = lerDocumento(xml);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
  if (!r || !std::holds_alternative<DocumentoNfe>(*r)) return {};
  return std::get<DocumentoNfe>(*r);
}

// A bare NFe whose infNFe holds `miolo`.
std::string nfe(
    const std::string& miolo,
    const std::string& idAttr = " Id=\"NFe35240112345678000199550010000012341000012347\"") {
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe" + idAttr + ">" + miolo +
         "</infNFe></NFe>";
}

TEST(MapaNfe, ExemploCompleto) {
  const auto d = lerNfe(teste::exemplo("nfe-exemplo.xml"));
  EXPECT_EQ(d.tipo, "nfe");
  EXPECT_EQ(d.chave, "35240112345678000199550010000012341000012347");
  EXPECT_EQ(d.numero, "1234");
  EXPECT_EQ(d.serie, "1");
  EXPECT_EQ(d.modelo, "55");
  EXPECT_EQ(d.tipoOperacao, "1");
  EXPECT_EQ(d.dataEmissao, "2024-01-15T09:30:00-03:00");
  EXPECT_EQ(d.dataSaidaEntrada, "2024-01-15T14:45:00-03:00");
  EXPECT_EQ(d.ambiente, "1");
  EXPECT_EQ(d.emitente.documento, "12345678000199");
  EXPECT_EQ(d.emitente.endereco.municipio, "São Paulo");
  EXPECT_EQ(d.emitente.endereco.complemento, "Loja 2");
  EXPECT_EQ(d.destinatario.email, "compras@valeverde.example");
  ASSERT_EQ(d.itens.size(), 3U);
  EXPECT_EQ(d.itens[0].numero, 1);
  EXPECT_EQ(d.itens[0].cst, "000");
  EXPECT_EQ(d.itens[0].valorUnitario, "12.5000000000");
  EXPECT_EQ(d.itens[0].aliqIpi, "5.00");
  ASSERT_EQ(d.itens[0].lotes.size(), 1U);
  EXPECT_EQ(d.itens[0].lotes[0].numero, "L2401");
  EXPECT_EQ(d.itens[0].lotes[0].fabricacao, "2023-11-20");
  EXPECT_EQ(d.itens[0].lotes[0].validade, "2028-11-20");
  EXPECT_EQ(d.itens[0].lotes[0].quantidade, "120");
  EXPECT_EQ(d.itens[0].infoAdic, "Capa dura");
  EXPECT_EQ(d.itens[1].desconto, "9.60");
  EXPECT_EQ(d.itens[1].valorIpi, "") << "IPINT has no IPI values";
  EXPECT_EQ(d.itens[2].numero, 3);
  EXPECT_EQ(d.totais.valorTotal, "2110.00");
  EXPECT_EQ(d.totais.valorTributos, "412.35");
  EXPECT_EQ(d.totais.valorPis, "33.16");
  EXPECT_EQ(d.totais.valorServicos, "");
  ASSERT_EQ(d.duplicatas.size(), 2U);
  EXPECT_EQ(d.duplicatas[1].numero, "002");
  EXPECT_EQ(d.duplicatas[1].vencimento, "2024-03-15");
  EXPECT_EQ(d.transporte.modalidade, "0");
  EXPECT_EQ(d.transporte.documento, "11222333000181");
  EXPECT_EQ(d.transporte.ufPlaca, "SP");
  ASSERT_EQ(d.transporte.volumes.size(), 2U) << "every vol group is read";
  EXPECT_EQ(d.transporte.volumes[0].especie, "CAIXA");
  EXPECT_EQ(d.transporte.volumes[0].pesoBruto, "195.250");
  EXPECT_EQ(d.transporte.volumes[1].quantidade, "1");
  EXPECT_EQ(d.transporte.volumes[1].especie, "PALETE");
  EXPECT_EQ(d.transporte.volumes[1].pesoBruto, "");
  EXPECT_EQ(d.regimeTributario, "3");
  ASSERT_TRUE(d.protocolo.has_value());
  EXPECT_EQ(d.protocolo->numero, "135240000012345");
  EXPECT_EQ(d.protocolo->situacao, "100 - Autorizado o uso da NF-e");
  EXPECT_EQ(d.infoFisco.substr(0, 9), "Documento");
  ASSERT_EQ(d.pagamentos.size(), 1U);
  EXPECT_EQ(d.pagamentos[0].forma, "15");
  ASSERT_EQ(d.notasReferenciadas.size(), 1U);
  EXPECT_FALSE(d.reformaTributaria.total.has_value());
}

TEST(MapaNfe, NfceComQrEmCdata) {
  const auto d = lerNfe(teste::exemplo("nfce-exemplo.xml"));
  EXPECT_EQ(d.tipo, "nfce");
  EXPECT_EQ(d.qrCode.rfind("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3524", 0), 0U);
  EXPECT_EQ(d.urlConsulta, "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
  EXPECT_EQ(d.itens[0].cst, "0102");
  EXPECT_EQ(d.destinatario.documento, "12345678909");
  EXPECT_EQ(d.infoComplementar, "Obrigado pela preferência!\nVolte sempre.");
  ASSERT_EQ(d.pagamentos.size(), 2U);
  EXPECT_EQ(d.pagamentos[1].forma, "17");
  EXPECT_EQ(d.pagamentos[1].valor, "20.00");
}

TEST(MapaNfe, CasosDeBorda) {
  struct Caso {
    const char* nome;
    std::string xml;
    std::function<void(const DocumentoNfe&)> conferir;
  } casos[] = {
      {"nfe sem protocolo", nfe("<ide><nNF>1</nNF></ide>"),
       [](const DocumentoNfe& d) { EXPECT_FALSE(d.protocolo.has_value()); }},
      {"chave do protocolo quando falta Id",
       "<nfeProc><NFe><infNFe/></NFe><protNFe><infProt><chNFe>3524</chNFe></infProt></protNFe></"
       "nfeProc>",
       [](const DocumentoNfe& d) { EXPECT_EQ(d.chave, "3524"); }},
      {"Id sem prefixo NFe fica", nfe("", " Id=\"nfe123\""),
       [](const DocumentoNfe& d) { EXPECT_EQ(d.chave, "nfe123"); }},
      {"so o primeiro NFe cai", nfe("", " Id=\"NFeNFe1\""),
       [](const DocumentoNfe& d) { EXPECT_EQ(d.chave, "NFe1"); }},
      {"infProt vazio e protocolo ausente",
       "<nfeProc><NFe><infNFe/></NFe><protNFe><infProt/></protNFe></nfeProc>",
       [](const DocumentoNfe& d) { EXPECT_FALSE(d.protocolo.has_value()); }},
      {"um det vira lista de um", nfe("<det nItem=\"3\"><prod><cProd>A</cProd></prod></det>"),
       [](const DocumentoNfe& d) {
         ASSERT_EQ(d.itens.size(), 1U);
         EXPECT_EQ(d.itens[0].numero, 3);
         EXPECT_EQ(d.itens[0].codigo, "A");
         EXPECT_EQ(d.itens[0].cst, "") << "no ICMS group";
       }},
      {"nItem ausente ou nao numerico", nfe(R"(<det/><det nItem="x"/><det nItem="07"/>)"),
       [](const DocumentoNfe& d) {
         ASSERT_EQ(d.itens.size(), 3U);
         EXPECT_EQ(d.itens[0].numero, 0);
         EXPECT_EQ(d.itens[1].numero, 0);
         EXPECT_EQ(d.itens[2].numero, 7);
       }},
      {"CSOSN quando falta CST e valores ST",
       nfe("<det nItem=\"1\"><imposto><ICMS><ICMSSN202><orig>2</orig><CSOSN>202</CSOSN>"
           "<vBCST>10.00</vBCST><vICMSST>1.80</vICMSST></ICMSSN202></ICMS></imposto></det>"),
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.itens[0].cst, "2202");
         EXPECT_EQ(d.itens[0].bcIcmsSt, "10.00");
         EXPECT_EQ(d.itens[0].valorIcmsSt, "1.80");
       }},
      {"rastros",
       nfe("<det nItem=\"1\"><prod><rastro><nLote>A</nLote></rastro><rastro/>"
           "<rastro><nLote>B</nLote><qLote>12.5</qLote><dVal>2025-01-31</dVal></rastro>"
           "<rastro><qLote>abc</qLote></rastro></prod></det>"),
       [](const DocumentoNfe& d) {
         const auto& l = d.itens[0].lotes;
         ASSERT_EQ(l.size(), 4U);
         EXPECT_EQ(l[0].numero, "A");
         EXPECT_EQ(l[1].numero + l[1].quantidade, "") << "an empty rastro is an empty batch";
         EXPECT_EQ(l[2].validade, "2025-01-31");
         EXPECT_EQ(l[2].quantidade, "12.5");
         EXPECT_EQ(l[3].quantidade, "abc");
       }},
      {"frete 9 e sem volume", nfe("<transp><modFrete>9</modFrete></transp>"),
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.transporte.modalidade, "9");
         EXPECT_TRUE(d.transporte.volumes.empty());
       }},
      {"transportador por CPF",
       nfe("<transp><transporta><CPF>12345678909</CPF></transporta></transp>"),
       [](const DocumentoNfe& d) { EXPECT_EQ(d.transporte.documento, "12345678909"); }},
      {"notas referenciadas",
       nfe("<ide><NFref><refNF><nNF>1</nNF></refNF></NFref><NFref><refNFe>K1</refNFe></NFref>"
           "<NFref><refNFe>K2</refNFe></NFref><NFref><refNFe></refNFe></NFref><NFref><refNFe>K3</"
           "refNFe></NFref></ide>"),
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.notasReferenciadas, (std::vector<std::string>{"K1", "K2", "K3"}));
       }},
      {"layout 2.00 com dEmi",
       nfe("<ide><dEmi>2010-05-03</dEmi><dSaiEnt>2010-05-04</dSaiEnt></ide>"),
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.dataEmissao, "2010-05-03");
         EXPECT_EQ(d.dataSaidaEntrada, "2010-05-04");
       }},
      {"sem destinatario", nfe("<emit><xNome>E</xNome></emit>"),
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.destinatario.nome, "");
         EXPECT_EQ(d.destinatario.endereco.uf, "");
         EXPECT_EQ(d.emitente.nome, "E");
       }},
      {"estrangeiro", nfe("<dest><idEstrangeiro>AB123</idEstrangeiro></dest>"),
       [](const DocumentoNfe& d) { EXPECT_EQ(d.destinatario.documento, "AB123"); }},
      {"dois ide leem vazio", nfe("<ide><nNF>1</nNF></ide><ide><nNF>2</nNF></ide>"),
       [](const DocumentoNfe& d) { EXPECT_EQ(d.numero, ""); }},
      {"pagamentos de cada pag",
       nfe("<pag><detPag><tPag>01</tPag></detPag></pag><pag><detPag><tPag>02</tPag></detPag></"
           "pag>"),
       [](const DocumentoNfe& d) {
         ASSERT_EQ(d.pagamentos.size(), 2U);
         EXPECT_EQ(d.pagamentos[1].forma, "02");
       }},
      // Layout 3.10: no detPag, one pag per payment.
      {"pagamentos da versao 3.10",
       nfe("<pag><tPag>01</tPag><vPag>10.00</vPag></pag><pag><tPag>03</tPag><vPag>5.00</vPag>"
           "<card><tBand>01</tBand></card></pag>"),
       [](const DocumentoNfe& d) {
         ASSERT_EQ(d.pagamentos.size(), 2U);
         EXPECT_EQ(d.pagamentos[0].forma + " " + d.pagamentos[0].valor, "01 10.00");
         EXPECT_EQ(d.pagamentos[1].forma + " " + d.pagamentos[1].valor, "03 5.00");
       }},
      {"troco e pag vazio",
       nfe("<pag><detPag><tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>8.00</vTroco></pag>"
           "<pag/>"),
       [](const DocumentoNfe& d) {
         ASSERT_EQ(d.pagamentos.size(), 1U);
         EXPECT_EQ(d.troco, "8.00");
       }},
      {"sem troco", nfe("<pag><detPag><tPag>01</tPag></detPag></pag>"),
       [](const DocumentoNfe& d) { EXPECT_EQ(d.troco, ""); }},
      {"fisco e suframa",
       nfe("<dest><ISUF>101362102</ISUF></dest><infAdic><infAdFisco>ME OU EPP</infAdFisco>"
           "</infAdic>"),
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.destinatario.suframa, "101362102");
         EXPECT_EQ(d.infoFisco, "ME OU EPP");
       }},
      {"issqn",
       nfe("<total><ISSQNtot><vServ>100.00</vServ><vBC>100.00</vBC><vISS>5.00</vISS></ISSQNtot></"
           "total>"),
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.totais.valorServicos, "100.00");
         EXPECT_EQ(d.totais.valorIssqn, "5.00");
       }},
      {"grupo IBS/CBS guardado como lido",
       nfe("<total><IBSCBSTot><vBCIBSCBS>10.00</vBCIBSCBS><gIBS><vIBS>1.00</vIBS></gIBS></"
           "IBSCBSTot></total>"),
       [](const DocumentoNfe& d) {
         ASSERT_TRUE(d.reformaTributaria.total.has_value());
         const auto& t = *d.reformaTributaria.total;
         ASSERT_EQ(t.entradas.size(), 2U);
         EXPECT_EQ(t.entradas[0].nome, "vBCIBSCBS");
         EXPECT_EQ(t.entradas[1].valor.entradas[0].valor.texto, "1.00");
       }},
      {"IBS/CBS e IS do item e IS total",
       nfe("<det nItem=\"1\"><imposto><IS><pIS>5</pIS><vIS>150</vIS></IS><IBSCBS><CST>000</CST>"
           "<cClassTrib>000001</cClassTrib><gIBSCBS><vBC>800</vBC><gIBSUF><pIBSUF>2</pIBSUF>"
           "<gDif><vDif>8</vDif></gDif><vIBSUF>16</vIBSUF></gIBSUF><gIBSMun><pIBSMun>0.5</pIBSMun>"
           "<vIBSMun>4</vIBSMun></gIBSMun><vIBS>20</vIBS><gCBS><pCBS>0.9</pCBS><vCBS>7.20</vCBS>"
           "</gCBS></gIBSCBS></IBSCBS></imposto></det><det nItem=\"2\"/>"
           "<total><ISTot><vIS>150.00</vIS></ISTot></total>"),
       [](const DocumentoNfe& d) {
         ASSERT_EQ(d.itens.size(), 2U);
         ASSERT_TRUE(d.itens[0].ibsCbs.has_value());
         const IbsCbs& g = *d.itens[0].ibsCbs;
         EXPECT_EQ(g.cst, "000");
         EXPECT_EQ(g.classificacao, "000001");
         EXPECT_EQ(g.base, "800");
         EXPECT_EQ(g.aliqIbsUf, "2");
         EXPECT_EQ(g.valorIbsUf, "16");
         EXPECT_EQ(g.aliqIbsMun, "0.5");
         EXPECT_EQ(g.valorIbsMun, "4");
         EXPECT_EQ(g.valorIbs, "20");
         EXPECT_EQ(g.aliqCbs, "0.9");
         EXPECT_EQ(g.valorCbs, "7.20");
         EXPECT_EQ(d.itens[0].aliqIs, "5");
         EXPECT_EQ(d.itens[0].valorIs, "150");
         EXPECT_FALSE(d.itens[1].ibsCbs.has_value());
         EXPECT_EQ(d.itens[1].valorIs, "");
         EXPECT_EQ(d.totais.valorIs, "150.00");
       }},
      {"IEST, ANTT, fatura e totais do ICMS interestadual",
       nfe("<emit><IE>1</IE><IEST>123456789012</IEST><CRT>1</CRT></emit>"
           "<total><ICMSTot><vII>1.00</vII><vICMSUFDest>2.00</vICMSUFDest>"
           "<vICMSUFRemet>3.00</vICMSUFRemet><vFCPUFDest>4.00</vFCPUFDest><vFCP>5.00</vFCP>"
           "<vFCPST>6.00</vFCPST></ICMSTot><vNFTot>7.00</vNFTot></total>"
           "<transp><veicTransp><placa>AAA0000</placa><RNTC>12345678</RNTC></veicTransp></transp>"
           "<cobr><fat><nFat>F-1</nFat><vOrig>100.00</vOrig><vDesc>10.00</vDesc>"
           "<vLiq>90.00</vLiq></fat></cobr>"),
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.emitente.iest, "123456789012");
         EXPECT_EQ(d.regimeTributario, "1");
         const auto& t = d.totais;
         EXPECT_EQ(t.valorII + t.valorIcmsUfDest + t.valorIcmsUfRemet + t.valorFcpUfDest +
                       t.valorFcp + t.valorFcpSt + t.valorTotalComIbsCbs,
                   "1.002.003.004.005.006.007.00");
         EXPECT_EQ(d.transporte.rntc, "12345678");
         EXPECT_EQ(d.fatura.numero + " " + d.fatura.valorOriginal + " " + d.fatura.desconto + " " +
                       d.fatura.valorLiquido,
                   "F-1 100.00 10.00 90.00");
         EXPECT_FALSE(d.retirada || d.entrega);
       }},
      {"retirada e entrega com o endereco no proprio grupo",
       nfe("<retirada><CNPJ>11222333000181</CNPJ><xNome>Deposito</xNome><xLgr>Rua R</xLgr>"
           "<nro>5</nro><xBairro>B</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF>"
           "<CEP>01000000</CEP><fone>1133334444</fone><IE>111</IE></retirada>"
           "<entrega><CPF>12345678909</CPF><xLgr>Av E</xLgr><nro>S/N</nro><xMun>Campinas</xMun>"
           "<UF>SP</UF></entrega>"),
       [](const DocumentoNfe& d) {
         ASSERT_TRUE(d.retirada && d.entrega);
         EXPECT_EQ(d.retirada->documento, "11222333000181");
         EXPECT_EQ(d.retirada->nome, "Deposito");
         EXPECT_EQ(d.retirada->ie, "111");
         EXPECT_EQ(d.retirada->endereco.logradouro + "|" + d.retirada->endereco.cep + "|" +
                       d.retirada->endereco.fone,
                   "Rua R|01000000|1133334444");
         EXPECT_EQ(d.entrega->documento, "12345678909");
         EXPECT_EQ(d.entrega->endereco.municipio, "Campinas");
       }},
      {"qrCode em cdata mantem espacos",
       "<NFe><infNFe><ide><mod>65</mod></ide></infNFe><infNFeSupl><qrCode><![CDATA[ abc "
       "]]></qrCode></infNFeSupl></NFe>",
       [](const DocumentoNfe& d) {
         EXPECT_EQ(d.tipo, "nfce");
         EXPECT_EQ(d.qrCode, " abc ");
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(lerNfe(c.xml));
  }
}

}  // namespace
}  // namespace dorvane::model
