#include "model/leitor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "apoio_arquivos.hpp"
#include "model/unicode.hpp"

namespace dorvane::model {
namespace {

std::string falhaDe(const std::string& texto) {
  const auto r = lerDocumento(texto);
  return r ? std::string("(leu um documento)") : r.error();
}

TEST(LerDocumento, FalhasTemUmaMensagem) {
  const std::string naoEhXml(kMsgNaoEhXml);
  const std::string desconhecido(kMsgTipoDesconhecido);
  struct Caso {
    const char* nome;
    std::string texto;
    std::string mensagem;
  } casos[] = {
      {"vazio", "", naoEhXml},
      {"so espacos", "   \n\t\u00a0", naoEhXml},
      {"so marca de ordem", "\xEF\xBB\xBF", naoEhXml},
      {"json", "{\"nfeProc\": {}}", naoEhXml},
      {"texto", "NF-e 1234", naoEhXml},
      {"binario", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), naoEhXml},
      {"html bem formado", "<!DOCTYPE html><html><body><p>oi</p></body></html>", desconhecido},
      {"evento", "<procEventoNFe><evento><infEvento/></evento></procEventoNFe>", desconhecido},
      {"lote", "<enviNFe><NFe><infNFe><ide><mod>55</mod></ide></infNFe></NFe></enviNFe>",
       desconhecido},
      {"nfeProc sem NFe", "<nfeProc><protNFe/></nfeProc>", desconhecido},
      {"bilhao de risadas",
       "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
       "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
       "<l>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</l>",
       desconhecido},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(falhaDe(c.texto), c.mensagem);
  }
}

TEST(LerDocumento, XmlMalformadoDaAMensagemDoParser) {
  const char* casos[] = {
      "<nfeProc><NFe><infNFe>",          // truncated
      "<html><body><br></body></html>",  // HTML that is not XML
      "<nfeProc><NFe></nfeProc>",        // mismatched tags
      "<a b=\"1></a>",                   // open attribute
      "<!-- so um comentario -->",       // no element
      "<\x01\x02\x03\xff\xfe garbage",   // junk after "<"
      "<NFe/><NFe/>",                    // two document elements
  };
  for (const char* texto : casos) {
    SCOPED_TRACE(texto);
    const auto m = falhaDe(texto);
    EXPECT_EQ(m.rfind("XML malformado: ", 0), 0U) << m;
    EXPECT_NE(m.find("(linha "), std::string::npos) << m;
  }
}

TEST(LerDocumento, PosicaoDoErroContaAsLinhasDoArquivo) {
  // The leading blank lines are trimmed before parsing but still count.
  const auto m = falhaDe("\xEF\xBB\xBF\n\r\n<?xml version=\"1.0\"?>\n<NFe>\n  <x></y>\n</NFe>");
  EXPECT_NE(m.find("(linha 5, coluna"), std::string::npos) << m;
}

TEST(LerDocumento, LimiteDeTamanhoContaCaracteres) {
  const std::string inicio = "<NFe><infNFe><ide><mod>55</mod></ide><x>";
  const std::string fim = "</x></infNFe></NFe>";
  // Two-byte characters: the byte count is far above the limit, the character
  // count is exactly at it.
  const auto miolo = kMaximoDeCaracteres - inicio.size() - fim.size();
  std::string texto = inicio;
  for (std::size_t i = 0; i < miolo; ++i) texto += "é";
  texto += fim;
  ASSERT_GT(texto.size(), kMaximoDeCaracteres);
  const auto noLimite = lerDocumento(texto);
  ASSERT_TRUE(noLimite.has_value()) << noLimite.error();
  EXPECT_EQ(tipoDe(*noLimite), "nfe");

  texto.insert(inicio.size(), 1, 'a');
  EXPECT_EQ(falhaDe(texto), kMsgMuitoGrande);
}

TEST(LerDocumento, AceitaMarcaDeOrdemELinhasEmBranco) {
  const auto r = lerDocumento(
      "\xEF\xBB\xBF\n\n  \r\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<NFe><infNFe Id=\"NFe123\"><ide><nNF>9</nNF></ide></infNFe></NFe>\n\n");
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(chaveDe(*r), "123");
  EXPECT_EQ(numeroDe(*r), "9");
}

// A file saved as UTF-16 (its declaration says so) reads as the same
// document as its UTF-8 form.
TEST(LerDocumento, Utf16ComMarcaDeOrdem) {
  const std::string utf8 = teste::exemplo("nfe-exemplo.xml");
  std::string utf16 = "\xFF\xFE";
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = lerUtf8(utf8, pos);
    ASSERT_LT(c, 0x10000u);
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  const auto esperado = lerDocumento(utf8);
  const auto lido = lerDocumento(textoDeBytes(utf16));
  ASSERT_TRUE(lido.has_value()) << lido.error();
  EXPECT_EQ(chaveDe(*lido), chaveDe(*esperado));
  EXPECT_EQ(std::get<DocumentoNfe>(*lido).emitente.nome,
            std::get<DocumentoNfe>(*esperado).emitente.nome);
}

TEST(DetectarTipo, PelosNomesDosElementos) {
  struct Caso {
    const char* xml;
    TipoDocumento tipo;
  } casos[] = {
      {"<nfeProc><NFe><infNFe><ide><mod>55</mod></ide></infNFe></NFe><protNFe/></nfeProc>",
       TipoDocumento::Nfe},
      {"<nfeProc><NFe><infNFe><ide><mod>65</mod></ide></infNFe></NFe></nfeProc>",
       TipoDocumento::Nfce},
      {"<NFe><infNFe><ide><mod>65</mod></ide></infNFe></NFe>", TipoDocumento::Nfce},
      {"<NFe><infNFe><ide><mod> 65 </mod></ide></infNFe></NFe>", TipoDocumento::Nfce},
      {"<NFe><infNFe><ide/></infNFe></NFe>", TipoDocumento::Nfe},
      {"<NFe/>", TipoDocumento::Nfe},
      {"<NFe><infNFe><ide><mod>57</mod></ide></infNFe></NFe>", TipoDocumento::Nfe},
      {"<nfe:nfeProc xmlns:nfe=\"u\"><nfe:NFe><nfe:infNFe><nfe:ide><nfe:mod>65</nfe:mod></nfe:ide>"
       "</nfe:infNFe></nfe:NFe></nfe:nfeProc>",
       TipoDocumento::Nfce},
      {"<cteProc><CTe><infCte/></CTe><protCTe/></cteProc>", TipoDocumento::Cte},
      {"<CTe><infCte/></CTe>", TipoDocumento::Cte},
      {"<cteOSProc><CTeOS/></cteOSProc>", TipoDocumento::Cte},
      {"<CTeOS><infCteOS/></CTeOS>", TipoDocumento::Cte},
      {"<procEventoNFe/>", TipoDocumento::Desconhecido},
      {"<cteProc><protCTe/></cteProc>", TipoDocumento::Desconhecido},
      {"<nfe>x</nfe>", TipoDocumento::Desconhecido},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.xml);
    auto a = Arvore::ler(c.xml);
    ASSERT_TRUE(a.has_value()) << a.error();
    EXPECT_EQ(detectarTipo((*a)->topo()), c.tipo);
  }
}

TEST(DetectarTipo, StatusDoProtocoloNaoImporta) {
  const auto r = lerDocumento(
      "<nfeProc><NFe><infNFe Id=\"NFe1\"/></NFe><protNFe><infProt><cStat>302</cStat>"
      "<xMotivo>Uso Denegado</xMotivo></infProt></protNFe></nfeProc>");
  ASSERT_TRUE(r.has_value());
  ASSERT_TRUE(std::get<DocumentoNfe>(*r).protocolo.has_value());
  EXPECT_EQ(std::get<DocumentoNfe>(*r).protocolo->situacao, "302 - Uso Denegado");
}

TEST(LerDocumento, ExemplosDoProjeto) {
  struct Caso {
    const char* arquivo;
    const char* tipo;
    const char* chave;
  } casos[] = {
      {"nfe-exemplo.xml", "nfe", "35240112345678000199550010000012341000012347"},
      {"nfce-exemplo.xml", "nfce", "35240112345678000199650010000000771000000777"},
      {"cte-exemplo.xml", "cte", "35240112345678000199570010000004561000004566"},
      {"cteos-exemplo.xml", "cte", "35240112345678000199670010000000891000000899"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const auto r = lerDocumento(teste::exemplo(c.arquivo));
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(tipoDe(*r), c.tipo);
    EXPECT_EQ(chaveDe(*r), c.chave);
  }
}

}  // namespace
}  // namespace dorvane::model
