#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"

namespace dorvane::model {
namespace {

DocumentoCte lerCte(const std::string& xml) {
  auto r = lerDocumento(xml);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
  if (!r || !std::holds_alternative<DocumentoCte>(*r)) return {};
  return std::get<DocumentoCte>(*r);
}

std::string cte(const std::string& miolo) {
  return "<CTe><infCte Id=\"CTe123\">" + miolo + "</infCte></CTe>";
}

TEST(MapaCte, ExemploCompleto) {
  const auto d = lerCte(teste::exemplo("cte-exemplo.xml"));
  EXPECT_EQ(d.tipo, "cte");
  EXPECT_EQ(d.chave, "35240112345678000199570010000004561000004566");
  EXPECT_EQ(d.numero, "456");
  EXPECT_EQ(d.cfop, "5353");
  EXPECT_EQ(d.modal, "01");
  EXPECT_EQ(d.origem.municipio, "São Paulo");
  EXPECT_EQ(d.destino.uf, "MG");
  ASSERT_TRUE(d.emitente && d.remetente && d.destinatario);
  EXPECT_FALSE(d.expedidor.has_value());
  EXPECT_FALSE(d.recebedor.has_value());
  EXPECT_EQ(d.remetente->endereco.complemento, "Galpão 3");
  EXPECT_EQ(d.tomador, "Remetente");
  ASSERT_EQ(d.componentes.size(), 3U);
  EXPECT_EQ(d.componentes[2].nome, "GRIS");
  EXPECT_EQ(d.impostos.icmsCst, "00");
  EXPECT_EQ(d.impostos.valorIcms, "222.00");
  EXPECT_EQ(d.carga.valorCarga, "48500.00");
  ASSERT_EQ(d.carga.quantidades.size(), 2U);
  EXPECT_EQ(d.carga.quantidades[0].tipo, "PESO BRUTO");
  EXPECT_EQ(d.carga.quantidades[0].unidade, "01");
  EXPECT_EQ(d.observacoes, "Pedido: PX-9981\nMercadoria frágil. Não empilhar.");
  ASSERT_TRUE(d.protocolo.has_value());
  EXPECT_EQ(d.protocolo->situacao, "100 - Autorizado o uso do CT-e");
  EXPECT_EQ(d.qrCode,
            "https://nfe.fazenda.sp.gov.br/CTeConsulta/"
            "qrCode?chCTe=35240112345678000199570010000004561000004566&tpAmb=1")
      << "CDATA with blank lines around the URL";
}

TEST(MapaCte, CteOs) {
  const auto d = lerCte(teste::exemplo("cteos-exemplo.xml"));
  EXPECT_EQ(d.chave, "35240112345678000199670010000000891000000899");
  EXPECT_EQ(d.modelo, "67");
  ASSERT_TRUE(d.emitente.has_value());
  EXPECT_EQ(d.emitente->nome, "Viação Litoral Tranquilo Ltda");
  EXPECT_FALSE(d.remetente || d.destinatario || d.expedidor || d.recebedor);
  EXPECT_EQ(d.tomador, "") << "a CT-e OS names its taker elsewhere";
  EXPECT_EQ(d.carga.valorCarga, "");
  EXPECT_TRUE(d.carga.quantidades.empty());
  EXPECT_EQ(d.impostos.icmsCst, "40");
  EXPECT_EQ(d.impostos.bcIcms, "");
  EXPECT_EQ(d.valorReceber, "3200.00");
  EXPECT_FALSE(d.protocolo.has_value());
  EXPECT_EQ(d.qrCode.find("&amp;"), std::string::npos);
}

TEST(MapaCte, CasosDeBorda) {
  struct Caso {
    const char* nome;
    std::string xml;
    std::function<void(const DocumentoCte&)> conferir;
  } casos[] = {
      {"cteOSProc com protocolo",
       "<cteOSProc><CTeOS><infCteOS Id=\"CTe9\"><ide><nCT>9</nCT></ide></infCteOS></CTeOS>"
       "<protCTe><infProt><nProt>1</nProt><cStat>100</cStat><xMotivo>ok</xMotivo></infProt></"
       "protCTe></cteOSProc>",
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.numero, "9");
         ASSERT_TRUE(d.protocolo.has_value());
         EXPECT_EQ(d.protocolo->situacao, "100 - ok");
       }},
      {"chave do protocolo",
       "<cteProc><CTe><infCte/></CTe><protCTe><infProt><chCTe>4321</chCTe></infProt></protCTe></"
       "cteProc>",
       [](const DocumentoCte& d) { EXPECT_EQ(d.chave, "4321"); }},
      {"infProt vazio ainda e protocolo",
       "<cteProc><CTe><infCte/></CTe><protCTe><infProt/></protCTe></cteProc>",
       [](const DocumentoCte& d) {
         ASSERT_TRUE(d.protocolo.has_value());
         EXPECT_EQ(d.protocolo->situacao, " - ");
       }},
      {"tomador toma4", cte("<ide><toma4><toma>4</toma></toma4></ide>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.tomador, "Outros"); }},
      {"tomador 3 sem acento", cte("<ide><toma3><toma>3</toma></toma3></ide>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.tomador, "Destinatario"); }},
      {"tomador desconhecido", cte("<ide><toma3><toma>7</toma></toma3></ide>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.tomador, "7"); }},
      {"tomador pelo terceiro caminho",
       cte("<ide><toma3><toma/></toma3><tomador>1</tomador></ide>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.tomador, "Expedidor"); }},
      {"observacoes",
       cte("<compl><ObsCont xCampo=\"A\"><xTexto>1</xTexto></ObsCont><ObsCont xCampo=\"B\">"
           "<xTexto>2</xTexto></ObsCont><ObsCont><xTexto>3</xTexto></ObsCont><xObs>Texto</xObs></"
           "compl>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.observacoes, "A: 1\nB: 2\n: 3\nTexto"); }},
      {"sem observacoes", cte("<compl/>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.observacoes, ""); }},
      {"partes vazias e so com atributos", cte("<rem/><dest a=\"1\"/><exped>  </exped>"),
       [](const DocumentoCte& d) {
         EXPECT_FALSE(d.remetente.has_value());
         ASSERT_TRUE(d.destinatario.has_value());
         EXPECT_EQ(d.destinatario->nome, "");
         EXPECT_FALSE(d.expedidor.has_value());
         EXPECT_FALSE(d.emitente.has_value());
       }},
      {"documento sem terceiro caminho",
       cte("<rem><idEstrangeiro>X</idEstrangeiro></rem><receb><CPF>1</CPF></receb>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.remetente->documento, "");
         EXPECT_EQ(d.recebedor->documento, "1");
       }},
      {"carga fora de infCTeNorm e uma quantidade",
       cte("<infCarga><vCarga>10</vCarga><infQ><cUnid>01</cUnid><qCarga>1</qCarga></infQ></"
           "infCarga>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.carga.valorCarga, "10");
         ASSERT_EQ(d.carga.quantidades.size(), 1U);
         EXPECT_EQ(d.carga.quantidades[0].tipo, "");
       }},
      {"um componente", cte("<vPrest><Comp><xNome>F</xNome><vComp>1</vComp></Comp></vPrest>"),
       [](const DocumentoCte& d) { ASSERT_EQ(d.componentes.size(), 1U); }},
      {"icms simples nacional", cte("<imp><ICMS><ICMSSN><CSOSN>90</CSOSN></ICMSSN></ICMS></imp>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.impostos.icmsCst, "90"); }},
      {"IBS/CBS e total do documento",
       cte("<imp><IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>221.19</vBC>"
           "<gIBSUF><pIBSUF>1.00</pIBSUF><vIBSUF>2.21</vIBSUF></gIBSUF><gIBSMun>"
           "<pIBSMun>0.50</pIBSMun><vIBSMun>1.11</vIBSMun></gIBSMun><vIBS>3.32</vIBS><gCBS>"
           "<pCBS>2.50</pCBS><vCBS>5.53</vCBS></gCBS></gIBSCBS></IBSCBS><vTotDFe>230.04</vTotDFe>"
           "</imp>"),
       [](const DocumentoCte& d) {
         ASSERT_TRUE(d.ibsCbs.has_value());
         EXPECT_EQ(d.ibsCbs->classificacao, "000001");
         EXPECT_EQ(d.ibsCbs->base, "221.19");
         EXPECT_EQ(d.ibsCbs->valorIbsMun, "1.11");
         EXPECT_EQ(d.ibsCbs->valorIbs, "3.32");
         EXPECT_EQ(d.ibsCbs->aliqCbs, "2.50");
         EXPECT_EQ(d.valorTotalDocumento, "230.04");
       }},
      {"sem IBS/CBS", cte("<imp><IBSCBS/></imp>"),
       [](const DocumentoCte& d) { EXPECT_FALSE(d.ibsCbs.has_value()); }},
      {"qr dentro do infCte", cte("<infCTeSupl><qrCodCTe> q </qrCodCTe></infCTeSupl>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.qrCode, "q"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(lerCte(c.xml));
  }
}

}  // namespace
}  // namespace dorvane::model
