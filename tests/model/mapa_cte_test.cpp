#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apoio_arquivos.hpp"
#include "model/documento_json.hpp"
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
  EXPECT_EQ(d.tomador, "0");
  ASSERT_TRUE(d.dadosTomador.has_value());
  EXPECT_EQ(d.dadosTomador->nome, d.remetente->nome) << "toma3 names the sender";
  ASSERT_EQ(d.documentos.size(), 1U);
  EXPECT_EQ(d.documentos[0].grupo, "infNFe");
  EXPECT_EQ(d.documentos[0].chave, "35240198765432000155550010000098761000098768");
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
  ASSERT_TRUE(d.dadosTomador.has_value());
  EXPECT_EQ(d.dadosTomador->nome, "Colégio Monte Claro");
  EXPECT_EQ(d.dadosTomador->documento, "98765432000155");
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
      // As on the NF-e: an empty one would print a blank protocol row.
      {"infProt vazio nao e protocolo",
       "<cteProc><CTe><infCte/></CTe><protCTe><infProt/></protCTe></cteProc>",
       [](const DocumentoCte& d) { EXPECT_FALSE(d.protocolo.has_value()); }},
      {"tomador toma4", cte("<ide><toma4><toma>4</toma></toma4></ide>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.tomador, "4"); }},
      {"tomador 3 sem acento", cte("<ide><toma3><toma>3</toma></toma3></ide>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.tomador, "3"); }},
      {"tomador desconhecido", cte("<ide><toma3><toma>7</toma></toma3></ide>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.tomador, "7"); }},
      {"tomador pelo terceiro caminho",
       cte("<ide><toma3><toma/></toma3><tomador>1</tomador></ide>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.tomador, "1"); }},
      {"observacoes",
       cte("<compl><ObsCont xCampo=\"A\"><xTexto>1</xTexto></ObsCont><ObsCont xCampo=\"B\">"
           "<xTexto>2</xTexto></ObsCont><ObsCont><xTexto>3</xTexto></ObsCont><xObs>Texto</xObs></"
           "compl>"),
       [](const DocumentoCte& d) { EXPECT_EQ(d.observacoes, "A: 1\nB: 2\n: 3\nTexto"); }},
      // Each xObs is kept; a line break with indentation around it, or blank
      // lines, came from the file's layout; a bare one the issuer meant stays.
      {"observacoes repetidas e indentadas",
       cte("<compl><xObs>Primeira linha\n            continua\t\taqui</xObs>"
           "<xObs>Quebra\nproposital</xObs><xObs>Com linhas\n\n\nem branco</xObs>"
           "<xObs>Com\r\nCRLF</xObs><ObsFisco xCampo=\"Regime\"><xTexto>  P   1 </xTexto>"
           "</ObsFisco><ObsFisco xCampo=\"Usuário\"><xTexto>Op 7</xTexto></ObsFisco></compl>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.observacoes,
                   "Primeira linha continua aqui\nQuebra\nproposital\nCom linhas em branco\n"
                   "Com\nCRLF");
         EXPECT_EQ(d.observacoesFisco, "Regime: P 1\nUsuário: Op 7");
       }},
      // 4.00 lists up to ten complemented CT-e; 3.00 names one, or the annulled.
      {"ct-e complementados e substituido",
       cte("<infCTeNorm><infCteSub><chCte>S1</chCte><indAlteraToma>1</indAlteraToma></infCteSub>"
           "</infCTeNorm><infCteComp><chCTe>C1</chCTe></infCteComp><infCteComp><chCTe>C2</chCTe>"
           "</infCteComp>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.ctesComplementados, (std::vector<std::string>{"C1", "C2"}));
         EXPECT_EQ(d.cteSubstituido, "S1");
         EXPECT_EQ(d.cteAnulado, "");
       }},
      {"ct-e anulado da versao 3.00",
       cte("<infCteAnu><chCte>A1</chCte><dEmi>2019-01-02</dEmi></infCteAnu>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.cteAnulado, "A1");
         EXPECT_TRUE(d.ctesComplementados.empty());
       }},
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
      {"sem tomador nem dados", cte("<ide/><rem><xNome>R</xNome></rem>"),
       [](const DocumentoCte& d) { EXPECT_FALSE(d.dadosTomador.has_value()); }},
      // The party keeps its phone beside the address; toma3 points at it.
      {"toma3 com os dados do destinatario",
       cte("<ide><toma3><toma>3</toma></toma3></ide><dest><CNPJ>1</CNPJ><xNome>D</xNome>"
           "<fone>1133334444</fone><ISUF>101362102</ISUF><enderDest><xMun>M</xMun></enderDest>"
           "</dest>"),
       [](const DocumentoCte& d) {
         ASSERT_TRUE(d.dadosTomador.has_value());
         EXPECT_EQ(d.dadosTomador->nome, "D");
         EXPECT_EQ(d.dadosTomador->endereco.fone, "1133334444");
         EXPECT_EQ(d.dadosTomador->endereco.municipio, "M");
         EXPECT_EQ(d.destinatario->suframa, "101362102");
       }},
      {"toma3 para uma parte ausente", cte("<ide><toma3><toma>1</toma></toma3></ide>"),
       [](const DocumentoCte& d) { EXPECT_FALSE(d.dadosTomador.has_value()); }},
      // A file with both groups: the code read for the label decides.
      {"toma3 vale sobre um toma4",
       cte("<ide><toma3><toma>2</toma></toma3><toma4><toma>4</toma><xNome>Q</xNome></toma4>"
           "</ide><receb><xNome>B</xNome></receb>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.tomador, "2");
         ASSERT_TRUE(d.dadosTomador.has_value());
         EXPECT_EQ(d.dadosTomador->nome, "B");
       }},
      {"toma03 da versao 2.00",
       cte("<ide><toma03><toma>0</toma></toma03></ide><rem><xNome>R</xNome></rem>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.tomador, "0");
         ASSERT_TRUE(d.dadosTomador.has_value());
         EXPECT_EQ(d.dadosTomador->nome, "R");
       }},
      {"toma4 com os proprios dados",
       cte("<ide><toma4><toma>4</toma><CNPJ>92382301841312</CNPJ><IE>ISENTO</IE>"
           "<xNome>PAGADORA</xNome><fone>6599999999</fone><enderToma><xLgr>RUA M</xLgr>"
           "<CEP>78000000</CEP><UF>MT</UF></enderToma></toma4></ide><rem><xNome>R</xNome></rem>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.tomador, "4");
         ASSERT_TRUE(d.dadosTomador.has_value());
         EXPECT_EQ(d.dadosTomador->nome, "PAGADORA");
         EXPECT_EQ(d.dadosTomador->documento, "92382301841312");
         EXPECT_EQ(d.dadosTomador->ie, "ISENTO");
         EXPECT_EQ(d.dadosTomador->endereco.logradouro, "RUA M");
         EXPECT_EQ(d.dadosTomador->endereco.cep, "78000000");
         EXPECT_EQ(d.dadosTomador->endereco.fone, "6599999999");
       }},
      {"cte os: toma, servico, percurso, documentos e rodoviario",
       "<CTeOS><infCte><ide><mod>67</mod><tpCTe>0</tpCTe><tpServ>6</tpServ>"
       "<infPercurso><UFPer>MG</UFPer></infPercurso><infPercurso><UFPer>RJ</UFPer></infPercurso>"
       "</ide><toma><CPF>01234567890</CPF><xNome>T</xNome><fone>4635272126</fone>"
       "<enderToma><UF>PR</UF></enderToma></toma><infCTeNorm><infServico>"
       "<xDescServ>FRETE</xDescServ><infQ><qCarga>10.0000</qCarga></infQ></infServico>"
       "<infDocRef><nDoc>3131</nDoc><serie>7</serie><dEmi>2017-10-26</dEmi><vDoc>1.00</vDoc>"
       "</infDocRef><infDocRef><chBPe>99</chBPe></infDocRef><infModal><rodoOS><TAF>32164</TAF>"
       "<NroRegEstadual>55</NroRegEstadual><veic><placa>XXX9999</placa><UF>SP</UF></veic>"
       "</rodoOS></infModal></infCTeNorm></infCte></CTeOS>",
       [](const DocumentoCte& d) {
         EXPECT_TRUE(ehCteOs(d));
         EXPECT_EQ(d.tipoServico, "6");
         ASSERT_TRUE(d.dadosTomador.has_value());
         EXPECT_EQ(d.dadosTomador->documento, "01234567890");
         EXPECT_EQ(d.dadosTomador->endereco.uf, "PR");
         EXPECT_EQ(d.dadosTomador->endereco.fone, "4635272126");
         EXPECT_EQ(d.servico.descricao, "FRETE");
         EXPECT_EQ(d.servico.quantidade, "10.0000");
         EXPECT_EQ(d.ufsPercurso, (std::vector<std::string>{"MG", "RJ"}));
         ASSERT_EQ(d.documentos.size(), 2U);
         EXPECT_EQ(d.documentos[0].grupo, "infDocRef");
         EXPECT_EQ(d.documentos[0].numero, "3131");
         EXPECT_EQ(d.documentos[0].serie, "7");
         EXPECT_EQ(d.documentos[0].dataEmissao, "2017-10-26");
         EXPECT_EQ(d.documentos[0].valor, "1.00");
         EXPECT_EQ(d.documentos[1].chave, "99");
         EXPECT_EQ(d.dadosModal.taf, "32164");
         EXPECT_EQ(d.dadosModal.registroEstadual, "55");
         EXPECT_EQ(d.dadosModal.placa, "XXX9999");
         EXPECT_EQ(d.dadosModal.ufPlaca, "SP");
       }},
      {"documentos de cada grupo",
       cte("<infCTeNorm><infDoc><infNF><mod>01</mod><serie>1</serie><nDoc>12</nDoc>"
           "<dEmi>2024-01-02</dEmi><vNF>100.00</vNF></infNF><infNFe><chave>A1</chave></infNFe>"
           "<infNFe><chave>A2</chave></infNFe><infOutros><tpDoc>99</tpDoc>"
           "<descOutros>RECIBO</descOutros><nDoc>7</nDoc><vDocFisc>5.00</vDocFisc></infOutros>"
           "<infDCe><chave>D1</chave></infDCe></infDoc></infCTeNorm>"),
       [](const DocumentoCte& d) {
         ASSERT_EQ(d.documentos.size(), 5U);
         EXPECT_EQ(d.documentos[0].chave, "A1");
         EXPECT_EQ(d.documentos[1].chave, "A2");
         const auto& nf = d.documentos[2];
         EXPECT_EQ(nf.grupo, "infNF");
         EXPECT_EQ(
             nf.modelo + "|" + nf.serie + "|" + nf.numero + "|" + nf.dataEmissao + "|" + nf.valor,
             "01|1|12|2024-01-02|100.00");
         const auto& outro = d.documentos[3];
         EXPECT_EQ(outro.grupo, "infOutros");
         EXPECT_EQ(outro.modelo + "|" + outro.descricao + "|" + outro.numero + "|" + outro.valor,
                   "99|RECIBO|7|5.00");
         EXPECT_EQ(d.documentos[4].grupo, "infDCe");
         EXPECT_EQ(d.documentos[4].chave, "D1");
       }},
      {"carga com outras caracteristicas e tipo do cte",
       cte("<ide><tpCTe>1</tpCTe></ide><infCTeNorm><infCarga><xOutCat>FRAGIL</xOutCat>"
           "</infCarga></infCTeNorm>"),
       [](const DocumentoCte& d) {
         EXPECT_EQ(d.tipoCte, "1");
         EXPECT_EQ(d.carga.outrasCaracteristicas, "FRAGIL");
         EXPECT_FALSE(ehCteOs(d));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(lerCte(c.xml));
  }
}

// One infModal group per document; each gives only its own fields.
TEST(MapaCte, DadosDeCadaModal) {
  struct Caso {
    const char* nome;
    std::string modal;
    DadosModal esperado;
  } casos[] = {
      {"rodoviario",
       "<rodo><RNTRC>12345678</RNTRC><veic><placa>ABC1020</placa><UF>PR</UF></veic>"
       "<veic><placa>DEF</placa></veic></rodo>",
       {.rntrc = "12345678", .placa = "ABC1020", .ufPlaca = "PR"}},
      {"aereo",
       "<aereo><nMinu>T1</nMinu><nOCA>O2</nOCA><dPrevAereo>2024-01-25</dPrevAereo><natCarga>"
       "<xDime>0120X0080X0060</xDime><cInfManu>02</cInfManu><cInfManu>06</cInfManu></natCarga>"
       "<tarifa><CL>G</CL><cTar>123</cTar><vTar>12.50</vTar></tarifa><peri><nONU>1845</nONU>"
       "<qTotEmb>4</qTotEmb><infTotAP><qTotProd>20.5000</qTotProd><uniAP>1</uniAP></infTotAP>"
       "</peri><peri><nONU>3480</nONU><qTotEmb>2</qTotEmb><infTotAP><qTotProd>3</qTotProd>"
       "<uniAP>5</uniAP></infTotAP></peri></aereo>",
       {.minuta = "T1",
        .oca = "O2",
        .previsaoEntrega = "2024-01-25",
        .classeTarifa = "G",
        .codigoTarifa = "123",
        .valorTarifa = "12.50",
        .dimensoes = "0120X0080X0060",
        .manuseio = {"02", "06"},
        .perigosos = {{"1845", "4", "20.5000", "1"}, {"3480", "2", "3", "5"}}}},
      {"aquaviario",
       "<aquav><vPrest>47.00</vPrest><vAFRMM>1200.00</vAFRMM><xNavio>N</xNavio><balsa>"
       "<xBalsa>B1</xBalsa></balsa><balsa><xBalsa>B2</xBalsa></balsa><nViag>V1</nViag>"
       "<direc>S</direc><irin>I9</irin><tpNav>0</tpNav></aquav>",
       {.navio = "N",
        .afrmm = "1200.00",
        .baseAfrmm = "47.00",
        .viagem = "V1",
        .direcao = "S",
        .irin = "I9",
        .tipoNavegacao = "0",
        .balsas = {"B1", "B2"}}},
      {"ferroviario",
       "<ferrov><tpTraf>1</tpTraf><trafMut><respFat>1</respFat><ferrEmi>1</ferrEmi>"
       "<vFrete>980.00</vFrete></trafMut><fluxo>F1</fluxo></ferrov>",
       {.fluxo = "F1", .tipoTrafego = "1", .valorFrete = "980.00"}},
      {"dutoviario",
       "<duto><vTar>3.75</vTar><dIni>2024-01-01</dIni><dFim>2024-01-31</dFim></duto>",
       {.inicio = "2024-01-01", .fim = "2024-01-31", .valorTarifaDuto = "3.75"}},
      {"multimodal com seguro",
       "<multimodal><COTM>1234</COTM><indNegociavel>1</indNegociavel><seg><infSeg><xSeg>S</xSeg>"
       "<CNPJ>33444555000172</CNPJ></infSeg><nApol>A1</nApol><nAver>V2</nAver></seg>"
       "</multimodal>",
       {.cotm = "1234",
        .negociavel = "1",
        .seguradora = "S",
        .cnpjSeguradora = "33444555000172",
        .apolice = "A1",
        .averbacao = "V2"}},
      // Written by some issuers: seg beside multimodal, the policy in infSeg.
      {"multimodal com seguro ao lado",
       "<multimodal><COTM>1</COTM><indNegociavel>0</indNegociavel></multimodal><seg><infSeg>"
       "<xSeg>S</xSeg><nApol>A1</nApol><nAver>V2</nAver></infSeg></seg>",
       {.cotm = "1", .negociavel = "0", .seguradora = "S", .apolice = "A1", .averbacao = "V2"}},
      {"rodoviario os com fretamento",
       "<rodoOS><TAF>32164</TAF><veic><placa>ABC1D23</placa><RENAVAM>00123456789</RENAVAM>"
       "<UF>SP</UF></veic><infFretamento><tpFretamento>1</tpFretamento>"
       "<dhViagem>2024-01-26T06:30:00-03:00</dhViagem></infFretamento></rodoOS>",
       {.taf = "32164",
        .placa = "ABC1D23",
        .ufPlaca = "SP",
        .renavam = "00123456789",
        .tipoFretamento = "1",
        .dataViagem = "2024-01-26T06:30:00-03:00"}},
      {"nenhum", "", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto d = lerCte(cte("<infCTeNorm><infModal>" + c.modal + "</infModal></infCTeNorm>"));
    EXPECT_EQ(documentoParaJson(d), documentoParaJson([&c] {
                DocumentoCte e = lerCte(cte("<infCTeNorm/>"));
                e.dadosModal = c.esperado;
                return e;
              }()));
  }
}

}  // namespace
}  // namespace dorvane::model
