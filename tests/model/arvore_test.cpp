#include "model/arvore.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvane::model {
namespace {

std::unique_ptr<Arvore> ler(const std::string& xml) {
  auto a = Arvore::ler(xml);
  EXPECT_TRUE(a.has_value()) << (a ? "" : a.error());
  return a ? std::move(*a) : nullptr;
}

// Follows a path of entry names ("a/b/@_x") from the top of the tree.
Valor seguir(const Arvore& a, const std::string& caminho) {
  Valor v = a.topo();
  std::size_t inicio = 0;
  while (inicio <= caminho.size()) {
    const auto fim = caminho.find('/', inicio);
    v = v[caminho.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio)];
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return v;
}

struct CasoTexto {
  const char* nome;
  std::string xml;
  const char* caminho;
  std::string esperado;
};

TEST(Arvore, TextoDosElementosEAtributos) {
  const CasoTexto casos[] = {
      {"apara e troca entidades", "<a><b>  A &amp; B  </b></a>", "a/b", "A & B"},
      {"cdata fica como escrito", "<a><q><![CDATA[ abc ]]></q></a>", "a/q", " abc "},
      {"cdata nao troca referencias", "<a><q><![CDATA[&amp;]]></q></a>", "a/q", "&amp;"},
      {"uma passada so", "<a><b>&amp;lt;</b></a>", "a/b", "&lt;"},
      {"entidade desconhecida fica", "<a><b>x&nbsp;y</b></a>", "a/b", "x&nbsp;y"},
      {"referencia decimal", "<a><b>Jos&#233;</b></a>", "a/b", "José"},
      {"referencia hexadecimal", "<a><b>&#x41;&#X42;</b></a>", "a/b", "A&#X42;"},
      {"referencia invalida fica", "<a><b>&#xD800;&#0;&#12a;</b></a>", "a/b", "&#xD800;&#0;&#12a;"},
      {"e comercial solto", "<a><b>P &amp; D & Cia</b></a>", "a/b", "P & D & Cia"},
      {"apara espaco nao separavel", "<a><b>\u00a0 x \u00a0\u2003</b></a>", "a/b", "x"},
      {"apara antes de trocar", "<a><b>&#32;x&#160;</b></a>", "a/b", " x\u00a0"},
      {"comentario junta os trechos", "<a><b> x <!-- c --> y </b></a>", "a/b", "x  y"},
      {"so espacos em volta do comentario", "<a><b>x<!--c-->   <!--d-->y</b></a>", "a/b", "x   y"},
      {"trechos separados por elemento", "<a><b> x <i/> y </b></a>", "a/b/#text", "xy"},
      {"trechos e cdata em ordem", "<a><b> x <![CDATA[ c ]]> y </b></a>", "a/b", "x c y"},
      {"fim de linha normalizado", "<a><b>1\r\n2\r3</b></a>", "a/b", "1\n2\n3"},
      {"fim de linha no cdata", "<a><b><![CDATA[1\r\n2]]></b></a>", "a/b", "1\n2"},
      {"vazio", "<a><b/></a>", "a/b", ""},
      {"numero fica texto", "<a><v>10.0000000000</v></a>", "a/v", "10.0000000000"},
      {"atributo aparado", "<a x=\"  1 &amp; 2 \"/>", "a/@_x", "1 & 2"},
      {"atributo sem prefixo", R"(<a xmlns:xsi="u" xsi:schemaLocation=" s "/>)",
       "a/@_schemaLocation", "s"},
      {"texto de registro", "<a><b n=\"1\">t</b></a>", "a/b", "t"},
      {"#text de registro", "<a><b n=\"1\">t</b></a>", "a/b/#text", "t"},
      {"registro sem texto", "<a><b n=\"1\"><c/></b></a>", "a/b", ""},
      {"prefixos caem", "<n:a xmlns:n=\"u\"><n:b>1</n:b></n:a>", "a/b", "1"},
      {"nomes distinguem caixa", "<a><B>1</B></a>", "a/b", ""},
      {"lista nao tem texto", "<a><b>1</b><b>2</b></a>", "a/b", ""},
      {"caminho por lista e vazio", "<a><i><c>1</c></i><i><c>2</c></i></a>", "a/i/c", ""},
      {"texto nao tem entradas", "<a><b>1</b></a>", "a/b/#text", ""},
      {"dtd interna nao expande", "<!DOCTYPE a [<!ENTITY e \"x\">]><a><b>&e;</b></a>", "a/b",
       "&e;"},
      {"entidade externa nunca lida",
       "<!DOCTYPE a [<!ENTITY s SYSTEM \"file:///etc/passwd\">]><a><b>&s;</b></a>", "a/b", "&s;"},
      {"instrucao de processamento ignorada", "<a><b>x<?p y?>z</b></a>", "a/b", "xz"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto a = ler(c.xml);
    ASSERT_TRUE(a);
    EXPECT_EQ(textoDe(seguir(*a, c.caminho)), c.esperado);
  }
}

TEST(Arvore, FormasDosValores) {
  auto a =
      ler("<?xml version=\"1.0\"?><r xmlns=\"u\"><t>x</t><vazio/><reg id=\"1\"/><pai><f/></pai>"
          "<det nItem=\"1\"/><det nItem=\"2\"/><det nItem=\"3\"/></r>");
  ASSERT_TRUE(a);
  const auto r = a->topo()["r"];
  EXPECT_TRUE(a->topo().ehRegistro());
  EXPECT_TRUE(r.ehRegistro()) << "xmlns alone does not make a record, children do";
  EXPECT_TRUE(r["t"].ehTexto());
  EXPECT_TRUE(r["vazio"].ehTexto());
  EXPECT_TRUE(r["reg"].ehRegistro());
  EXPECT_TRUE(r["pai"].ehRegistro());
  EXPECT_FALSE(r["@_xmlns"].existe());
  EXPECT_FALSE(r["falta"].existe());
  EXPECT_FALSE(r["t"]["x"].existe());
  EXPECT_FALSE(r["#text"].existe()) << "no own text, no #text entry";

  ASSERT_TRUE(r["det"].ehLista());
  const auto dets = comoLista(r["det"]);
  ASSERT_EQ(dets.size(), 3U);
  EXPECT_EQ(dets[0]["@_nItem"].texto(), "1");
  EXPECT_EQ(dets[2]["@_nItem"].texto(), "3");
  EXPECT_EQ(comoLista(r["reg"]).size(), 1U);
  EXPECT_TRUE(comoLista(r["falta"]).empty());
}

TEST(Arvore, PrimeiroComPrefixo) {
  auto a = ler("<ICMS><outro/><ICMSSN102><orig>0</orig></ICMSSN102><ICMS00/></ICMS>");
  ASSERT_TRUE(a);
  const auto icms = a->topo()["ICMS"];
  EXPECT_EQ(primeiroComPrefixo(icms, "ICMS")["orig"].texto(), "0");
  EXPECT_FALSE(primeiroComPrefixo(icms, "IPI").existe());
  EXPECT_FALSE(primeiroComPrefixo(Valor(), "ICMS").existe());
  EXPECT_FALSE(primeiroComPrefixo(icms["outro"], "ICMS").existe());
}

TEST(Arvore, CopiaGuardaAsFormas) {
  auto a = ler(R"(<g a="1">t<x>1</x><y>2</y><y>3</y><z k="v"/></g>)");
  ASSERT_TRUE(a);
  const auto c = a->topo()["g"].copiar();
  ASSERT_EQ(c.forma, ValorArvore::Forma::Registro);
  ASSERT_EQ(c.entradas.size(), 5U);
  EXPECT_EQ(c.entradas[0].nome, "@_a");
  EXPECT_EQ(c.entradas[1].nome, "#text");
  EXPECT_EQ(c.entradas[1].valor.texto, "t");
  EXPECT_EQ(c.entradas[2].nome, "x");
  EXPECT_EQ(c.entradas[3].nome, "y");
  ASSERT_EQ(c.entradas[3].valor.forma, ValorArvore::Forma::Lista);
  EXPECT_EQ(c.entradas[3].valor.itens[1].texto, "3");
  EXPECT_EQ(c.entradas[4].valor.entradas[0].nome, "@_k");
}

TEST(Arvore, AninhamentoLimitado) {
  auto aninhado = [](int profundidade, const std::string& miolo) {
    std::string s;
    for (int i = 0; i < profundidade; ++i) s += "<e>";
    s += miolo;
    for (int i = 0; i < profundidade; ++i) s += "</e>";
    return s;
  };
  EXPECT_TRUE(Arvore::ler(aninhado(101, "x")).has_value());
  EXPECT_TRUE(Arvore::ler(aninhado(101, "<f/>")).has_value())
      << "an empty-element tag may sit at 102";
  EXPECT_TRUE(Arvore::ler(aninhado(101, "<f a=\"/>\" />")).has_value());
  for (const auto& xml : {aninhado(102, ""), aninhado(101, "<f></f>"), aninhado(100000, "x")}) {
    const auto r = Arvore::ler(xml);
    ASSERT_FALSE(r.has_value());
    EXPECT_NE(r.error().find("nesting too deep"), std::string::npos) << r.error();
  }
}

TEST(Arvore, MensagemDoParserComPosicao) {
  const auto r = Arvore::ler("<a>\n  <b>\n</a>", 3);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().rfind("XML malformado: ", 0), 0U) << r.error();
  EXPECT_NE(r.error().find("(linha 5, coluna"), std::string::npos) << r.error();
}

}  // namespace
}  // namespace dorvane::model
