// Document values are data, never markup: hostile texts in every field of
// every form come back as the same text and never as elements or attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/documento.hpp"
#include "model/formatar.hpp"
#include "render/apoio_html.hpp"
#include "render/formularios.hpp"
#include "render/html.hpp"

namespace dorvane::render {
namespace {

using teste::lerFragmento;
using teste::textoTodo;

void preencher(model::Endereco& e, const std::string& v) {
  e = {v, v, v, v, v, v, v, v, v};
}

void preencher(model::Parte& p, const std::string& v) {
  p.documento = p.nome = p.fantasia = p.ie = p.im = p.email = v;
  preencher(p.endereco, v);
}

model::DocumentoNfe nfeHostil(const std::string& tipo, const std::string& v) {
  model::DocumentoNfe d;
  d.tipo = tipo;
  d.chave = d.numero = d.serie = d.modelo = d.naturezaOperacao = d.tipoOperacao = d.dataEmissao =
      d.dataSaidaEntrada = d.ambiente = d.finalidade = v;
  preencher(d.emitente, v);
  preencher(d.destinatario, v);
  model::Item i;
  i.numero = 1;
  i.codigo = i.descricao = i.ncm = i.cst = i.cfop = i.unidade = i.quantidade = i.valorUnitario =
      i.valorTotal = i.desconto = i.bcIcms = i.valorIcms = i.aliqIcms = i.valorIpi = i.aliqIpi =
          i.bcIcmsSt = i.valorIcmsSt = i.infoAdic = v;
  i.lotes = {{.numero = v}};
  d.itens = {i, i};
  auto& t = d.totais;
  t.bcIcms = t.valorIcms = t.bcIcmsSt = t.valorIcmsSt = t.valorProdutos = t.valorFrete =
      t.valorSeguro = t.valorDesconto = t.valorOutros = t.valorIpi = t.valorPis = t.valorCofins =
          t.valorTotal = t.valorTributos = t.valorServicos = t.bcIssqn = t.valorIssqn = v;
  d.duplicatas = {{v, v, v}};
  auto& tr = d.transporte;
  tr.modalidade = tr.transportador = tr.documento = tr.ie = tr.endereco = tr.municipio = tr.uf =
      tr.placa = tr.ufPlaca = tr.rntc = v;
  tr.volumes = {{v, v, v, v, v, v}, {v, v, v, v, v, v}};
  d.fatura = {v, v, v, v};
  d.retirada = d.entrega = d.destinatario;
  d.protocolo = model::Protocolo{v, v, v};
  d.infoComplementar = d.infoFisco = v;
  d.pagamentos = {{v, v}};
  d.qrCode = d.urlConsulta = v;
  d.notasReferenciadas = {v};
  return d;
}

model::DocumentoCte cteHostil(const std::string& v) {
  model::DocumentoCte d;
  d.chave = d.numero = d.serie = d.modelo = d.cfop = d.naturezaOperacao = d.dataEmissao =
      d.ambiente = d.modal = d.tipoServico = v;
  d.origem = {v, v};
  d.destino = {v, v};
  model::Parte p;
  preencher(p, v);
  d.emitente = d.remetente = d.destinatario = d.expedidor = d.recebedor = p;
  d.tomador = d.valorTotalPrestacao = d.valorReceber = v;
  d.componentes = {{v, v}};
  d.impostos = {v, v, v, v};
  d.carga.valorCarga = d.carga.produtoPredominante = v;
  d.carga.quantidades = {{v, v, v}};
  d.observacoes = v;
  d.protocolo = model::Protocolo{v, v, v};
  d.qrCode = v;
  return d;
}

// Every text node of the fragment, one entry each.
void textos(const pugi::xml_node& no, std::vector<std::string>& r) {
  for (auto f : no.children()) {
    if (f.type() == pugi::node_pcdata) r.emplace_back(f.value());
    if (f.type() == pugi::node_element) textos(f, r);
  }
}

const std::vector<std::string> kHostis = {
    "<script>alert(1)</script>",
    "\"><img src=x onerror=alert(1)>",
    "&",
    "javascript:",
    "'; x='<!--",
    "&amp;&lt;b&gt;",
};

struct CasoForma {
  const char* nome;
  model::Documento (*montar)(const std::string&);
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoForma& c, std::ostream* os) {
  *os << c.nome;
}

class Escapamento : public ::testing::TestWithParam<std::tuple<CasoForma, std::size_t>> {};

TEST_P(Escapamento, ValoresVoltamComoTextoInerte) {
  const auto& [forma, indice] = GetParam();
  const std::string& v = kHostis[indice];
  const std::string html = renderizarDocumento(forma.montar(v));

  // Byte-exact: the escaped form is there, the raw markup never is.
  EXPECT_NE(html.find(escapar(v)), std::string::npos);
  if (v.find('<') != std::string::npos) {
    EXPECT_EQ(html.find(v), std::string::npos);
  }
  if (v == "&") {
    // No bare ampersand: each one starts an entity.
    for (std::size_t p = html.find('&'); p != std::string::npos; p = html.find('&', p + 1)) {
      const auto fim = html.find(';', p);
      ASSERT_NE(fim, std::string::npos);
      const std::string entidade = html.substr(p, fim - p + 1);
      EXPECT_TRUE(entidade == "&amp;" || entidade == "&lt;" || entidade == "&gt;" ||
                  entidade == "&quot;" || entidade == "&#39;")
          << entidade;
    }
  }

  const auto f = lerFragmento(html);
  ASSERT_TRUE(f->resultado);
  // Only the forms' own elements and attributes: no script, no event handler,
  // and the only image is the QR code's data URL.
  EXPECT_TRUE(f->doc.select_nodes("//script").empty());
  for (const auto& x : f->doc.select_nodes("//img")) {
    EXPECT_STREQ(x.node().attribute("class").value(), "qrcode");
    EXPECT_EQ(std::string(x.node().attribute("src").value()).rfind("data:image/png;base64,", 0),
              0u);
  }
  for (const auto& x : f->doc.select_nodes("//*")) {
    for (auto a : x.node().attributes()) {
      const std::string nome = a.name();
      EXPECT_FALSE(nome.size() > 2 && nome.compare(0, 2, "on") == 0) << nome;
      EXPECT_EQ(std::string(a.value()).find("javascript:"), std::string::npos) << nome;
    }
  }
  // The value comes back as text, identical, in some text node of its own.
  std::vector<std::string> t;
  textos(f->doc, t);
  bool achado = false;
  for (const auto& s : t) achado = achado || s == v;
  EXPECT_TRUE(achado) << "no text node equal to the value";
}

INSTANTIATE_TEST_SUITE_P(
    Formas, Escapamento,
    ::testing::Combine(::testing::Values(CasoForma{"Nfce",
                                                   [](const std::string& v) -> model::Documento {
                                                     return nfeHostil("nfce", v);
                                                   }},
                                         CasoForma{"Danfe",
                                                   [](const std::string& v) -> model::Documento {
                                                     return nfeHostil("nfe", v);
                                                   }},
                                         CasoForma{"Dacte",
                                                   [](const std::string& v) -> model::Documento {
                                                     return cteHostil(v);
                                                   }}),
                       ::testing::Range<std::size_t>(0, 6)),
    [](const auto& caso) {
      return std::string(std::get<0>(caso.param).nome) + "_" +
             std::to_string(std::get<1>(caso.param));
    });

// The receipt's plain text fields come back byte for byte where they stand.
TEST(EscapamentoNfce, CamposVoltamIdenticos) {
  for (const auto& v : kHostis) {
    const auto f = lerFragmento(renderizarNfce(nfeHostil("nfce", v)));
    const auto cupom = f->doc.first_child();
    EXPECT_EQ(textoTodo(cupom.child("div").child("strong")), v);
    const auto consumidor = teste::primeiroPorClasse(cupom, "nfce-consumidor");
    EXPECT_EQ(textoTodo(consumidor.first_child()),
              std::string("CONSUMIDOR: ").append(model::formatarCnpjCpf(v)).append(" ").append(v));
    EXPECT_EQ(textoTodo(consumidor.last_child()), std::string(v)
                                                      .append(", ")
                                                      .append(v)
                                                      .append(", ")
                                                      .append(v)
                                                      .append(", ")
                                                      .append(v)
                                                      .append(" — ")
                                                      .append(v)
                                                      .append("/")
                                                      .append(v));
    const auto celulas = f->doc.select_nodes("//table[@class='nfce-itens']/tbody/tr[1]/td");
    ASSERT_EQ(celulas.size(), 6u);
    EXPECT_EQ(textoTodo(celulas[1].node()), std::string(v).append(" ").append(v));
    EXPECT_EQ(textoTodo(celulas[3].node()), v);
  }
}

}  // namespace
}  // namespace dorvane::render
