// The standing a document is printed with: contingency from tpEmis, the
// protocol's status, a cancellation event saved in the same file, and a
// production document without authorization.
#include "model/situacao.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"

namespace dorvane::model {
namespace {

const std::string kChaveNfe = "35240112345678000199550010000012341000012345";
const std::string kChaveCte = "35240112345678000199570010000001231000001234";

std::string ide(const std::string& tpAmb, const std::string& tpEmis) {
  return "<tpAmb>" + tpAmb + "</tpAmb>" + (tpEmis.empty() ? "" : "<tpEmis>" + tpEmis + "</tpEmis>");
}

std::string infProt(const std::string& chave, const std::string& cStat) {
  return "<infProt><chNFe>" + chave + "</chNFe><nProt>1</nProt><cStat>" + cStat +
         "</cStat><xMotivo>x</xMotivo></infProt>";
}

// An nfeProc whose protocol has `cStat` (none when empty), followed by `eventos`.
std::string nfe(const std::string& campos, const std::string& cStat,
                const std::string& eventos = "") {
  return "<nfeProc><NFe><infNFe Id=\"NFe" + kChaveNfe + "\"><ide><mod>55</mod><nNF>1</nNF>" +
         campos + "</ide></infNFe></NFe>" +
         (cStat.empty() ? "" : "<protNFe>" + infProt(kChaveNfe, cStat) + "</protNFe>") + eventos +
         "</nfeProc>";
}

std::string cte(const std::string& campos, const std::string& eventos = "",
                const std::string& wrapper = "cteProc", const std::string& elemento = "CTe",
                const std::string& inf = "infCte") {
  return "<" + wrapper + "><" + elemento + "><" + inf + " Id=\"CTe" + kChaveCte +
         "\"><ide><nCT>1</nCT>" + campos + "</ide></" + inf + "></" + elemento +
         "><protCTe><infProt><cStat>100</cStat></infProt></protCTe>" + eventos + "</" + wrapper +
         ">";
}

// The reply of an event; `pedido` adds the request the reply answers.
std::string resposta(const std::string& elemento, const std::string& chave,
                     const std::string& tpEvento, const std::string& cStat) {
  const auto ch = elemento == "retEventoCTe" ? "chCTe" : "chNFe";
  return "<" + elemento + "><infEvento><cStat>" + cStat + "</cStat><" + ch + ">" + chave + "</" +
         ch + "><tpEvento>" + tpEvento + "</tpEvento><nProt>9</nProt></infEvento></" + elemento +
         ">";
}

std::string procEventoNfe(const std::string& chave, const std::string& tpEvento,
                          const std::string& cStat) {
  return "<procEventoNFe><evento><infEvento><chNFe>" + chave + "</chNFe><tpEvento>" + tpEvento +
         "</tpEvento></infEvento></evento>" + resposta("retEvento", chave, tpEvento, cStat) +
         "</procEventoNFe>";
}

Situacao situacaoDoTexto(const std::string& xml) {
  const auto doc = lerDocumento(xml);
  EXPECT_TRUE(doc) << doc.error();
  if (!doc) return {};
  return std::visit([](const auto& d) { return situacaoDe(d); }, *doc);
}

TEST(Situacao, TabelaDeCasos) {
  struct Caso {
    const char* nome;
    std::string xml;
    Estado estado = Estado::Regular;
    std::string modalidade = {};  // empty: no contingency
    bool semProtocolo = false;
    bool homologacao = false;
  };
  const std::string cancelamento = procEventoNfe(kChaveNfe, "110111", "135");
  const Caso casos[] = {
      {"autorizada", nfe(ide("1", "1"), "100")},
      {"sem tpEmis", nfe(ide("1", ""), "100")},
      {"homologacao", nfe(ide("2", "1"), "100"), Estado::Regular, "", false, true},
      {"homologacao sem protocolo", nfe(ide("2", "1"), ""), Estado::Regular, "", false, true},
      // Contingency kinds as the NF-e layout numbers them.
      {"FS-IA", nfe(ide("1", "2"), "100"), Estado::Regular, "FS-IA"},
      {"SCAN", nfe(ide("1", "3"), "100"), Estado::Regular, "SCAN"},
      {"EPEC", nfe(ide("1", "4"), "100"), Estado::Regular, "DPEC/EPEC"},
      {"FS-DA", nfe(ide("1", "5"), "100"), Estado::Regular, "FS-DA"},
      {"SVC-AN", nfe(ide("1", "6"), "100"), Estado::Regular, "SVC-AN"},
      {"SVC-RS", nfe(ide("1", "7"), "100"), Estado::Regular, "SVC-RS"},
      {"NFC-e off-line", nfe(ide("1", "9"), "100"), Estado::Regular, "NFC-e OFF-LINE"},
      {"codigo fora da tabela", nfe(ide("1", "8"), "100"), Estado::Regular, "TIPO DE EMISSÃO 8"},
      // ... and as the CT-e layout does.
      {"CT-e EPEC", cte(ide("1", "4")), Estado::Regular, "EPEC"},
      {"CT-e SVC-SP", cte(ide("1", "8")), Estado::Regular, "SVC-SP"},
      {"CT-e codigo 6", cte(ide("1", "6")), Estado::Regular, "TIPO DE EMISSÃO 6"},
      // Production without protocol: no value, unless printed in a contingency
      // that is valid before the authority answers.
      {"producao sem protocolo", nfe(ide("1", "1"), ""), Estado::Regular, "", true},
      {"NFe sem nfeProc",
       "<NFe><infNFe><ide><nNF>1</nNF>" + ide("1", "1") + "</ide></infNFe></NFe>", Estado::Regular,
       "", true},
      {"SVC sem protocolo", nfe(ide("1", "6"), ""), Estado::Regular, "SVC-AN", true},
      {"FS-DA sem protocolo", nfe(ide("1", "5"), ""), Estado::Regular, "FS-DA", false},
      {"EPEC sem protocolo", nfe(ide("1", "4"), ""), Estado::Regular, "DPEC/EPEC", false},
      {"off-line sem protocolo", nfe(ide("1", "9"), ""), Estado::Regular, "NFC-e OFF-LINE", false},
      // Protocol statuses.
      {"cStat 101", nfe(ide("1", "1"), "101"), Estado::Cancelado},
      {"cStat 151", nfe(ide("1", "1"), "151"), Estado::Cancelado},
      {"cStat 155", nfe(ide("1", "1"), "155"), Estado::Cancelado},
      {"cStat 110", nfe(ide("1", "1"), "110"), Estado::Denegado},
      {"cStat 301", nfe(ide("1", "1"), "301"), Estado::Denegado},
      {"cStat 302", nfe(ide("1", "1"), "302"), Estado::Denegado},
      {"cStat 303", nfe(ide("1", "1"), "303"), Estado::Denegado},
      // Only 100 and 150 authorize; any other answer is a rejection.
      {"cStat 150", nfe(ide("1", "1"), "150")},
      {"cStat 204", nfe(ide("1", "1"), "204"), Estado::NaoAutorizado},
      {"cStat 1010", nfe(ide("1", "1"), "1010"), Estado::NaoAutorizado},
      {"rejeitada e cancelada no arquivo", nfe(ide("1", "1"), "539", cancelamento),
       Estado::Cancelado},
      // Events saved in the same file.
      {"evento registrado", nfe(ide("1", "1"), "100", cancelamento), Estado::Cancelado},
      {"evento fora do prazo", nfe(ide("1", "1"), "100", procEventoNfe(kChaveNfe, "110111", "136")),
       Estado::Cancelado},
      {"evento rejeitado", nfe(ide("1", "1"), "100", procEventoNfe(kChaveNfe, "110111", "573"))},
      {"evento de outra chave",
       nfe(ide("1", "1"), "100",
           procEventoNfe("35240112345678000199550010000099991000099999", "110111", "135"))},
      {"carta de correcao", nfe(ide("1", "1"), "100", procEventoNfe(kChaveNfe, "110110", "135"))},
      {"carta e depois cancelamento",
       nfe(ide("1", "1"), "100", procEventoNfe(kChaveNfe, "110110", "135") + cancelamento),
       Estado::Cancelado},
      {"resposta solta no nfeProc",
       nfe(ide("1", "1"), "100", resposta("retEvento", kChaveNfe, "110111", "135")),
       Estado::Cancelado},
      {"resposta sem tpEvento, pedido com",
       nfe(ide("1", "1"), "100",
           "<procEventoNFe><evento><infEvento><tpEvento>110111</tpEvento></infEvento></evento>"
           "<retEvento><infEvento><cStat>135</cStat><chNFe>" +
               kChaveNfe + "</chNFe></infEvento></retEvento></procEventoNFe>"),
       Estado::Cancelado},
      {"denegada vence o evento", nfe(ide("1", "1"), "110", cancelamento), Estado::Denegado},
      {"CT-e procEventoCTe",
       cte(ide("1", "1"), "<procEventoCTe>" + resposta("retEventoCTe", kChaveCte, "110111", "135") +
                              "</procEventoCTe>"),
       Estado::Cancelado},
      {"CT-e procCancCTe",
       cte(ide("1", "1"), "<procCancCTe>" + resposta("retEventoCTe", kChaveCte, "110111", "135") +
                              "</procCancCTe>"),
       Estado::Cancelado},
      {"CT-e OS",
       cte(ide("1", "1"),
           "<procEventoCTe>" + resposta("retEventoCTe", kChaveCte, "110111", "135") +
               "</procEventoCTe>",
           "cteOSProc", "CTeOS", "infCteOS"),
       Estado::Cancelado},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto s = situacaoDoTexto(caso.xml);
    EXPECT_EQ(s.estado, caso.estado);
    EXPECT_EQ(s.contingencia ? s.contingencia->modalidade : "", caso.modalidade);
    EXPECT_EQ(s.semProtocolo, caso.semProtocolo);
    EXPECT_EQ(s.homologacao, caso.homologacao);
  }
}

TEST(Situacao, CamposLidosDosArquivos) {
  const auto nfe =
      lerDocumento(teste::lerArquivoDeTeste(DORVANE_FIXTURES "/nfe-cancelada-evento.xml"));
  ASSERT_TRUE(nfe) << nfe.error();
  const auto& d = std::get<DocumentoNfe>(*nfe);
  ASSERT_TRUE(d.protocolo && d.cancelamento);
  EXPECT_EQ(d.protocolo->codigoSituacao, "100");
  EXPECT_EQ(d.protocolo->situacao, "100 - Autorizado o uso da NF-e");
  EXPECT_EQ(d.cancelamento->numero, "135240000012999") << "the cancellation, not the correction";
  EXPECT_EQ(d.cancelamento->dataHora, "2024-01-05T15:20:00-03:00");
  EXPECT_EQ(d.cancelamento->situacao, "135 - Evento registrado e vinculado a NF-e");
  EXPECT_EQ(d.cancelamento->codigoSituacao, "135");
  EXPECT_EQ(d.tipoEmissao, "1");

  const auto nfce = lerDocumento(teste::lerArquivoDeTeste(DORVANE_FIXTURES "/nfce-offline.xml"));
  ASSERT_TRUE(nfce) << nfce.error();
  const auto& c = std::get<DocumentoNfe>(*nfce);
  EXPECT_EQ(c.tipo, "nfce");
  EXPECT_EQ(c.tipoEmissao, "9");
  EXPECT_EQ(c.dataContingencia, "2024-03-05T10:15:00-03:00");
  EXPECT_EQ(c.justificativaContingencia, "Sem conexao com a internet na loja");
  EXPECT_FALSE(c.protocolo || c.cancelamento);

  const auto cte =
      lerDocumento(teste::lerArquivoDeTeste(DORVANE_FIXTURES "/cte-cancelado-evento.xml"));
  ASSERT_TRUE(cte) << cte.error();
  const auto& t = std::get<DocumentoCte>(*cte);
  ASSERT_TRUE(t.cancelamento);
  EXPECT_EQ(t.cancelamento->numero, "135240000054999");
  EXPECT_EQ(situacaoDe(t).estado, Estado::Cancelado);
}

// The status a denied or rejected document's form shows; none otherwise.
TEST(Situacao, MotivoDoProtocolo) {
  EXPECT_EQ(situacaoDoTexto(nfe(ide("1", "1"), "204")).motivo, "204 - x");
  EXPECT_EQ(situacaoDoTexto(nfe(ide("1", "1"), "302")).motivo, "302 - x");
  EXPECT_EQ(situacaoDoTexto(nfe(ide("1", "1"), "100")).motivo, "");
  EXPECT_EQ(situacaoDoTexto(nfe(ide("1", "1"), "101")).motivo, "");
}

TEST(Situacao, EventoSozinhoContinuaRecusado) {
  const auto r = lerDocumento(procEventoNfe(kChaveNfe, "110111", "135"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), kMsgTipoDesconhecido);
}

}  // namespace
}  // namespace dorvane::model
