#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/documento.hpp"
#include "render/apoio_html.hpp"
#include "render/formularios.hpp"
#include "render/metricas_texto.hpp"

namespace dorvane::render {
namespace {

using model::DocumentoNfe;
using teste::lerFragmento;
using teste::porClasse;
using teste::primeiroPorClasse;
using teste::textoTodo;

constexpr const char* kChave = "35240312345678000199650010000012341000012345";

model::Item item(long long numero, std::string codigo, std::string descricao) {
  model::Item i;
  i.numero = numero;
  i.codigo = std::move(codigo);
  i.descricao = std::move(descricao);
  i.quantidade = "1.0000";
  i.unidade = "UN";
  i.valorUnitario = "10.00";
  i.valorTotal = "10.00";
  return i;
}

// A plain authorized receipt: three items, paid in cash, no consumer.
DocumentoNfe receita() {
  DocumentoNfe d;
  d.tipo = "nfce";
  d.modelo = "65";
  d.chave = kChave;
  d.ambiente = "1";
  d.numero = "000001234";
  d.serie = "1";
  d.dataEmissao = "2024-03-05T10:14:02-03:00";
  d.emitente.nome = "Mercado Bom Preço";
  d.emitente.documento = "12345678000199";
  d.emitente.ie = "123456789012";
  auto& e = d.emitente.endereco;
  e.logradouro = "Rua A";
  e.numero = "10";
  e.bairro = "Centro";
  e.municipio = "São Paulo";
  e.uf = "SP";
  d.itens = {item(1, "001", "Arroz"), item(2, "002", "Feijão"), item(3, "003", "Café")};
  d.totais.valorProdutos = "30.00";
  d.totais.valorTotal = "30.00";
  d.totais.valorDesconto = "0.00";
  d.pagamentos = {{"01", "30.00"}};
  d.protocolo = model::Protocolo{"135240000012345", "2024-03-05T10:15:00-03:00", "100"};
  d.qrCode = "https://www.fazenda.sp.gov.br/nfce/qrcode?p=" + std::string(kChave) + "|2|1|1|ABCDEF";
  d.urlConsulta = "https://www.fazenda.sp.gov.br/nfce/consulta";
  return d;
}

using Ajuste = std::function<void(DocumentoNfe&)>;

// The block's text: the texts of its child elements joined by "|" (the bar
// code and QR image carry none), or its own text when it has no children.
std::string textoDoBloco(const pugi::xml_node& bloco) {
  std::string s;
  bool filhos = false;
  for (auto f : bloco.children()) {
    if (f.type() != pugi::node_element || std::string(f.name()) == "br") continue;
    if (std::string(f.name()) == "svg" || std::string(f.name()) == "img") continue;
    if (filhos) s += '|';
    s += textoTodo(f);
    filhos = true;
  }
  return filhos ? s : textoTodo(bloco);
}

struct CasoBloco {
  const char* nome;
  Ajuste ajuste;
  std::string classe;
  std::optional<std::string> texto;  // nullopt: the block is absent
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoBloco& c, std::ostream* os) {
  *os << c.nome;
}

class NfceBloco : public ::testing::TestWithParam<CasoBloco> {};

TEST_P(NfceBloco, PresencaETexto) {
  const auto& c = GetParam();
  DocumentoNfe d = receita();
  c.ajuste(d);
  const auto f = lerFragmento(renderizarNfce(d));
  const auto blocos = porClasse(f->doc, c.classe);
  if (!c.texto) {
    EXPECT_TRUE(blocos.empty()) << c.classe << " should be absent";
    return;
  }
  ASSERT_EQ(blocos.size(), 1u) << c.classe;
  EXPECT_EQ(textoDoBloco(blocos.front()), *c.texto);
  // Every block stands directly in the receipt.
  EXPECT_EQ(blocos.front().parent(), f->doc.first_child());
}

const std::string kChaveFormatada = "3524 0312 3456 7800 0199 6500 1000 0012 3410 0001 2345";

INSTANTIATE_TEST_SUITE_P(
    Casos, NfceBloco,
    ::testing::Values(
        CasoBloco{"Emitente", [](DocumentoNfe&) {}, "nfce-emit",
                  "Mercado Bom Preço|CNPJ 12.345.678/0001-99|IE 123.456.789.012|Rua A 10 Centro — "
                  "São Paulo/SP"},
        CasoBloco{"EmitenteSemIe", [](DocumentoNfe& d) { d.emitente.ie = ""; }, "nfce-emit",
                  "Mercado Bom Preço|CNPJ 12.345.678/0001-99|Rua A 10 Centro — São Paulo/SP"},
        CasoBloco{"EmitenteIeIsento", [](DocumentoNfe& d) { d.emitente.ie = "ISENTO"; },
                  "nfce-emit",
                  "Mercado Bom Preço|CNPJ 12.345.678/0001-99|IE ISENTO|Rua A 10 Centro — "
                  "São Paulo/SP"},
        // The separators stand even when the address is empty.
        CasoBloco{"EmitenteSemEndereco",
                  [](DocumentoNfe& d) {
                    d.emitente.endereco = {};
                    d.emitente.ie = "";
                  },
                  "nfce-emit", "Mercado Bom Preço|CNPJ 12.345.678/0001-99|   — /"},
        CasoBloco{"Titulo", [](DocumentoNfe&) {}, "nfce-titulo",
                  "Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"},
        CasoBloco{"TributosVazios", [](DocumentoNfe& d) { d.totais.valorTributos = ""; },
                  "nfce-tributos", std::nullopt},
        CasoBloco{"TributosZero", [](DocumentoNfe& d) { d.totais.valorTributos = "0.00"; },
                  "nfce-tributos", "Tributos totais incidentes (Lei Federal 12.741/2012): R$ 0,00"},
        CasoBloco{"Tributos", [](DocumentoNfe& d) { d.totais.valorTributos = "1234.5"; },
                  "nfce-tributos",
                  "Tributos totais incidentes (Lei Federal 12.741/2012): R$ 1.234,50"},
        // The URL on a line of its own, so it never starts after the words.
        CasoBloco{"ChaveComUrl", [](DocumentoNfe&) {}, "nfce-chave",
                  "Consulte pela Chave de Acesso em|https://www.fazenda.sp.gov.br/nfce/consulta|" +
                      kChaveFormatada},
        CasoBloco{"ChaveSemUrl", [](DocumentoNfe& d) { d.urlConsulta = ""; }, "nfce-chave",
                  "Consulte pela Chave de Acesso em|portal da SEFAZ|" + kChaveFormatada},
        CasoBloco{"Identificacao", [](DocumentoNfe&) {}, "nfce-ident",
                  "NFC-e nº 1.234 Série 1 05/03/2024 10:14:02|Via consumidor"},
        // An offline receipt has no protocol: this is the date it carries.
        CasoBloco{"IdentificacaoSemProtocolo", [](DocumentoNfe& d) { d.protocolo.reset(); },
                  "nfce-ident", "NFC-e nº 1.234 Série 1 05/03/2024 10:14:02|Via consumidor"},
        CasoBloco{"IdentificacaoVazia",
                  [](DocumentoNfe& d) { d.numero = d.serie = d.dataEmissao = ""; }, "nfce-ident",
                  "NFC-e nº  Série  |Via consumidor"},
        CasoBloco{"Protocolo", [](DocumentoNfe&) {}, "nfce-prot",
                  "Protocolo de autorização: 135240000012345\n05/03/2024 10:15:00"},
        CasoBloco{"SemProtocolo", [](DocumentoNfe& d) { d.protocolo.reset(); }, "nfce-prot",
                  std::nullopt},
        CasoBloco{"SemQrCode", [](DocumentoNfe& d) { d.qrCode = ""; }, "nfce-qr", std::nullopt},
        CasoBloco{"ConsumidorCpf",
                  [](DocumentoNfe& d) {
                    d.destinatario.documento = "12345678909";
                    d.destinatario.nome = "Maria";
                  },
                  "nfce-consumidor", "CONSUMIDOR: 123.456.789-09 Maria"},
        CasoBloco{"ConsumidorCpfSemNome",
                  [](DocumentoNfe& d) { d.destinatario.documento = "12345678909"; },
                  "nfce-consumidor", "CONSUMIDOR: 123.456.789-09 "},
        CasoBloco{"ConsumidorComEndereco",
                  [](DocumentoNfe& d) {
                    d.destinatario.documento = "12345678909";
                    d.destinatario.nome = "Maria";
                    auto& e = d.destinatario.endereco;
                    e.logradouro = "Rua das Flores";
                    e.numero = "12";
                    e.complemento = "ap 3";
                    e.bairro = "Centro";
                    e.municipio = "Santos";
                    e.uf = "SP";
                  },
                  "nfce-consumidor",
                  "CONSUMIDOR: 123.456.789-09 Maria|Rua das Flores, 12, ap 3, Centro — Santos/SP"},
        CasoBloco{"ConsumidorSoComMunicipio",
                  [](DocumentoNfe& d) {
                    d.destinatario.documento = "12345678909";
                    d.destinatario.endereco.municipio = "Santos";
                  },
                  "nfce-consumidor", "CONSUMIDOR: 123.456.789-09 |Santos"},
        CasoBloco{"ConsumidorNaoIdentificado", [](DocumentoNfe&) {}, "nfce-consumidor",
                  "CONSUMIDOR NÃO IDENTIFICADO"},
        // A name without a document identifies no one.
        CasoBloco{"ConsumidorSoComNome", [](DocumentoNfe& d) { d.destinatario.nome = "Maria"; },
                  "nfce-consumidor", "CONSUMIDOR NÃO IDENTIFICADO"},
        CasoBloco{
            "InfoComplementar",
            [](DocumentoNfe& d) { d.infoComplementar = "Obrigado  \r\n\r\n  Volte sempre  "; },
            "nfce-info", "Obrigado\n  Volte sempre"},
        CasoBloco{"SemInfoComplementar", [](DocumentoNfe&) {}, "nfce-info", std::nullopt},
        CasoBloco{"InfoFisco", [](DocumentoNfe& d) { d.infoFisco = "EMITIDO POR ME OU EPP  \n"; },
                  "nfce-info", "EMITIDO POR ME OU EPP"},
        CasoBloco{"InfoFiscoAntesDaComplementar",
                  [](DocumentoNfe& d) {
                    d.infoFisco = "Fisco";
                    d.infoComplementar = "Obrigado";
                  },
                  "nfce-info", "Fisco\nObrigado"},
        CasoBloco{"Homologacao", [](DocumentoNfe& d) { d.ambiente = "2"; }, "avisos",
                  "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
        CasoBloco{"Producao", [](DocumentoNfe&) {}, "avisos", std::nullopt},
        CasoBloco{"AmbienteQuaseDois", [](DocumentoNfe& d) { d.ambiente = " 2"; }, "avisos",
                  std::nullopt}),
    [](const auto& caso) { return std::string(caso.param.nome); });

using Linhas = std::vector<std::pair<std::string, std::string>>;

Linhas linhasDosTotais(const pugi::xml_node& totais) {
  Linhas r;
  for (auto linha : totais.children("div")) {
    const auto rotulo = linha.child("span");
    r.emplace_back(textoTodo(rotulo), textoTodo(rotulo.next_sibling("span")));
  }
  return r;
}

struct CasoTotais {
  const char* nome;
  Ajuste ajuste;
  Linhas linhas;
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoTotais& c, std::ostream* os) {
  *os << c.nome;
}

class NfceTotais : public ::testing::TestWithParam<CasoTotais> {};

TEST_P(NfceTotais, Linhas) {
  const auto& c = GetParam();
  DocumentoNfe d = receita();
  c.ajuste(d);
  const auto f = lerFragmento(renderizarNfce(d));
  EXPECT_EQ(linhasDosTotais(primeiroPorClasse(f->doc, "nfce-totais")), c.linhas);
}

// The lines shared by most cases: items, products, amount to pay, the
// payments' heading.
Linhas linhas(std::initializer_list<std::pair<std::string, std::string>> meio,
              std::initializer_list<std::pair<std::string, std::string>> pagamentos) {
  Linhas r = {{"Qtd. total de itens", "3"}, {"Valor total R$", "30,00"}};
  r.insert(r.end(), meio.begin(), meio.end());
  r.emplace_back("Valor a pagar R$", "30,00");
  if (pagamentos.size() > 0) r.emplace_back("FORMA DE PAGAMENTO", "VALOR PAGO R$");
  r.insert(r.end(), pagamentos.begin(), pagamentos.end());
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NfceTotais,
    ::testing::Values(
        CasoTotais{"TresItens", [](DocumentoNfe&) {}, linhas({}, {{"Dinheiro", "30,00"}})},
        CasoTotais{
            "SemItensNemPagamentos",
            [](DocumentoNfe& d) {
              d.itens.clear();
              d.pagamentos.clear();
              d.totais.valorProdutos = d.totais.valorTotal = "";
            },
            {{"Qtd. total de itens", "0"}, {"Valor total R$", ""}, {"Valor a pagar R$", ""}}},
        // The products before the discount, then what is paid: the reader
        // no longer takes the total for the amount to pay.
        CasoTotais{"DescontoPositivo",
                   [](DocumentoNfe& d) {
                     d.totais.valorProdutos = "35.00";
                     d.totais.valorDesconto = "5.00";
                   },
                   {{"Qtd. total de itens", "3"},
                    {"Valor total R$", "35,00"},
                    {"Desconto R$", "5,00"},
                    {"Valor a pagar R$", "30,00"},
                    {"FORMA DE PAGAMENTO", "VALOR PAGO R$"},
                    {"Dinheiro", "30,00"}}},
        // Only a plain positive number counts as a discount or a charge.
        CasoTotais{"AjustesNaoPositivos",
                   [](DocumentoNfe& d) {
                     d.totais.valorDesconto = "5,00";
                     d.totais.valorFrete = "0.00";
                     d.totais.valorSeguro = "-1";
                     d.totais.valorOutros = "";
                   },
                   linhas({}, {{"Dinheiro", "30,00"}})},
        CasoTotais{"TrocoZeroAindaAparece", [](DocumentoNfe& d) { d.troco = "0.00"; },
                   [] {
                     auto r = linhas({}, {{"Dinheiro", "30,00"}});
                     r.emplace_back("Troco R$", "0,00");
                     return r;
                   }()},
        CasoTotais{"CartaoEPix",
                   [](DocumentoNfe& d) {
                     d.pagamentos = {{"03", "20.00"}, {"17", "10"}};
                   },
                   linhas({}, {{"Cartão de Crédito", "20,00"}, {"PIX Dinâmico", "10,00"}})},
        // Codes are looked up by their exact text.
        CasoTotais{"CodigosForaDaTabela",
                   [](DocumentoNfe& d) {
                     d.pagamentos = {{"06", "1"}, {"1", "2"}, {"", "3"}};
                   },
                   linhas({}, {{"06", "1,00"}, {"1", "2,00"}, {"", "3,00"}})},
        CasoTotais{"CreditoLojaDuasFormas",
                   [](DocumentoNfe& d) {
                     d.pagamentos = {{"05", "1"}, {"21", "2"}, {"18", "3"}, {"99", "4"}};
                   },
                   linhas({}, {{"Crédito Loja", "1,00"},
                               {"Crédito em Loja", "2,00"},
                               {"Transferência / Carteira Digital", "3,00"},
                               {"Outros", "4,00"}})},
        // "Outros" names itself; another code keeps the table's label.
        CasoTotais{"OutrosComDescricao",
                   [](DocumentoNfe& d) {
                     d.pagamentos = {{"99", "1", "Vale da casa"}, {"01", "2", "ignorada"}};
                   },
                   linhas({}, {{"Vale da casa", "1,00"}, {"Dinheiro", "2,00"}})}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// Everything a till can put on one receipt: the lines add up as printed
// (104,00 - 12,00 + 6,50 + 1,50 + 2,00 = 102,00; paid 120,00, change 18,00).
TEST(NfceTotais, ContaCompletaDoComprador) {
  DocumentoNfe d = receita();
  d.totais.valorProdutos = "104.00";
  d.totais.valorDesconto = "12.00";
  d.totais.valorFrete = "6.50";
  d.totais.valorSeguro = "1.50";
  d.totais.valorOutros = "2";
  d.totais.valorTotal = "102.00";
  d.pagamentos = {{"03", "50.00"}, {"17", "30.00"}, {"01", "40.00"}};
  d.troco = "18.00";
  const auto f = lerFragmento(renderizarNfce(d));
  const auto totais = primeiroPorClasse(f->doc, "nfce-totais");
  EXPECT_EQ(linhasDosTotais(totais), (Linhas{{"Qtd. total de itens", "3"},
                                             {"Valor total R$", "104,00"},
                                             {"Desconto R$", "12,00"},
                                             {"Frete R$", "6,50"},
                                             {"Seguro R$", "1,50"},
                                             {"Outras despesas R$", "2,00"},
                                             {"Valor a pagar R$", "102,00"},
                                             {"FORMA DE PAGAMENTO", "VALOR PAGO R$"},
                                             {"Cartão de Crédito", "50,00"},
                                             {"PIX Dinâmico", "30,00"},
                                             {"Dinheiro", "40,00"},
                                             {"Troco R$", "18,00"}}));
  // The amount to pay and the payments' heading are set off by their class.
  EXPECT_EQ(textoTodo(totais.find_child_by_attribute("div", "class", "nfce-a-pagar")),
            "Valor a pagar R$102,00");
  EXPECT_EQ(textoTodo(totais.find_child_by_attribute("div", "class", "nfce-pag-titulo")),
            "FORMA DE PAGAMENTOVALOR PAGO R$");
}

struct CasoItem {
  const char* nome;
  Ajuste ajuste;  // applied to the first item
  std::vector<std::string> celulas;
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoItem& c, std::ostream* os) {
  *os << c.nome;
}

class NfceItem : public ::testing::TestWithParam<CasoItem> {};

TEST_P(NfceItem, Celulas) {
  const auto& c = GetParam();
  DocumentoNfe d = receita();
  c.ajuste(d);
  const auto f = lerFragmento(renderizarNfce(d));
  const auto linha = f->doc.select_node("//table[@class='nfce-itens']/tbody/tr").node();
  ASSERT_TRUE(linha);
  std::vector<std::string> celulas;
  std::vector<std::string> classes;
  for (auto td : linha.children("td")) {
    celulas.push_back(textoTodo(td));
    classes.emplace_back(td.attribute("class").value());
  }
  EXPECT_EQ(celulas, c.celulas);
  EXPECT_EQ(classes, (std::vector<std::string>{"", "", "num", "", "num", "num"}));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NfceItem,
    ::testing::Values(
        CasoItem{"Simples", [](DocumentoNfe&) {}, {"1", "001 Arroz", "1", "UN", "10,00", "10,00"}},
        // Unit values show four decimals at most on the receipt.
        CasoItem{"ValorUnitarioLongo",
                 [](DocumentoNfe& d) {
                   d.itens[0].valorUnitario = "1.23456";
                   d.itens[0].quantidade = "2.5000";
                   d.itens[0].valorTotal = "3086.4";
                 },
                 {"1", "001 Arroz", "2,5", "UN", "1,2346", "3.086,40"}},
        CasoItem{"SemCodigo",
                 [](DocumentoNfe& d) { d.itens[0].codigo = ""; },
                 {"1", " Arroz", "1", "UN", "10,00", "10,00"}},
        CasoItem{"ValoresIlegiveis",
                 [](DocumentoNfe& d) {
                   d.itens[0].quantidade = "x";
                   d.itens[0].valorUnitario = "";
                   d.itens[0].valorTotal = "1.234,56";
                 },
                 {"1", "001 Arroz", "", "UN", "", ""}},
        CasoItem{"NumeroGrande",
                 [](DocumentoNfe& d) { d.itens[0].numero = 990; },
                 {"990", "001 Arroz", "1", "UN", "10,00", "10,00"}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(NfceItens, CabecalhoEUmaLinhaPorItemSemEnchimento) {
  const auto f = lerFragmento(renderizarNfce(receita()));
  const auto tabela = f->doc.select_node("//table[@class='nfce-itens']").node();
  ASSERT_TRUE(tabela);
  std::vector<std::string> cabecalhos;
  for (auto th : tabela.child("thead").child("tr").children("th")) {
    cabecalhos.push_back(textoTodo(th));
  }
  EXPECT_EQ(cabecalhos,
            (std::vector<std::string>{"#", "Descrição", "Qtd", "Un", "Vl Unit", "Total"}));
  std::vector<std::string> descricoes;
  for (auto tr : tabela.child("tbody").children("tr")) {
    descricoes.push_back(textoTodo(tr.child("td").next_sibling("td")));
  }
  EXPECT_EQ(descricoes, (std::vector<std::string>{"001 Arroz", "002 Feijão", "003 Café"}));
  // Every row's printed rule, the titles' too, along its bottom only; the
  // path they draw once in the form.
  for (auto tr : tabela.select_nodes(".//tr")) {
    const auto tracos = tr.node().first_child().select_nodes("svg[@class='traco']/use");
    ASSERT_EQ(tracos.size(), 1u);
    EXPECT_STREQ(tracos.first().node().attribute("href").value(), "#traco-itens-nfce");
  }
  EXPECT_EQ(f->doc.select_nodes("//svg[@class='tracos']/defs/path[@id='traco-itens-nfce']").size(),
            1u);
}

// "--col-N:12.34mm" of the table's style, in mm; -1 when absent.
double coluna(const std::string& estilo, int n) {
  const std::string nome = "--col-" + std::to_string(n) + ":";
  const auto i = estilo.find(nome);
  if (i == std::string::npos) return -1;
  double v = -1;
  std::from_chars(estilo.data() + i + nome.size(), estilo.data() + estilo.size(), v);
  return v;
}

// In print each row is a table of its own: the columns other than the
// description take their widths from the table's style, wide enough for
// their widest value and title as WebKit lays them out (hinted advances, up
// to 8 % wider than the font's), and leave the description some room.
TEST(NfceItens, ColunasCabemNosValores) {
  struct Caso {
    const char* nome;
    Ajuste ajuste;
    double descricao;  // least width left to the description, mm
  };
  const std::vector<Caso> casos = {
      {"Comum", [](DocumentoNfe&) {}, 40},
      {"SemItens", [](DocumentoNfe& d) { d.itens.clear(); }, 40},
      // every column at its widest: the description keeps what is left
      {"Extremos",
       [](DocumentoNfe& d) {
         auto& i = d.itens[1];
         i.numero = 990;
         i.quantidade = "1234567.8901";
         i.unidade = "UNIDAD";
         i.valorUnitario = "12345.12345";
         i.valorTotal = "9999999999.99";
       },
       5},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    DocumentoNfe d = receita();
    c.ajuste(d);
    const auto f = lerFragmento(renderizarNfce(d));
    const auto tabela = f->doc.select_node("//table[@class='nfce-itens']").node();
    ASSERT_TRUE(tabela);
    const std::string estilo = tabela.attribute("style").value();
    EXPECT_EQ(estilo.find(','), std::string::npos) << estilo;
    EXPECT_EQ(coluna(estilo, 2), -1) << estilo;
    const auto ths = tabela.select_nodes("thead/tr/th");
    double soma = 0;
    for (int n : {1, 3, 4, 5, 6}) {
      const double largura = coluna(estilo, n);
      SCOPED_TRACE(n);
      const double padding = 4 * metricas::kMmPorPx;
      EXPECT_GT(largura,
                metricas::largura(textoTodo(ths[n - 1].node()), 6.8, true) * 1.08 + padding);
      for (auto tr : tabela.select_nodes("tbody/tr")) {
        const auto td = tr.node().select_node(("td[" + std::to_string(n) + "]").c_str()).node();
        EXPECT_GT(largura, metricas::largura(textoTodo(td), 6.8) * 1.08 + padding) << textoTodo(td);
      }
      soma += largura;
    }
    // of the 74 mm inside the receipt's padding on screen
    EXPECT_LE(soma, 74 - c.descricao);
  }
}

TEST(NfceItens, SemItensSoOCabecalho) {
  DocumentoNfe d = receita();
  d.itens.clear();
  const auto f = lerFragmento(renderizarNfce(d));
  EXPECT_EQ(f->doc.select_nodes("//table[@class='nfce-itens']//tr").size(), 1u);
  EXPECT_EQ(f->doc.select_nodes("//table[@class='nfce-itens']/thead/tr/th").size(), 6u);
}

TEST(NfceEstrutura, BlocosNaOrdemComTudoPresente) {
  DocumentoNfe d = receita();
  d.totais.valorTributos = "3.10";
  d.destinatario.documento = "12345678909";
  d.infoComplementar = "Obrigado";
  d.ambiente = "2";
  const auto f = lerFragmento(renderizarNfce(d));
  const auto cupom = f->doc.first_child();
  EXPECT_STREQ(cupom.name(), "div");
  EXPECT_STREQ(cupom.attribute("class").value(), "nfce cupom");
  EXPECT_FALSE(cupom.next_sibling());
  std::vector<std::string> filhos;
  for (auto b : cupom.children()) {
    filhos.push_back(std::string(b.name()) + "." + b.attribute("class").value());
  }
  // The national layout's order: the fiscal message area after the totals,
  // the consumer before the receipt's identification.
  EXPECT_EQ(filhos, (std::vector<std::string>{
                        "div.nfce-emit", "div.nfce-titulo", "table.nfce-itens", "div.nfce-totais",
                        "div.nfce-tributos", "div.avisos", "div.nfce-chave", "div.nfce-consumidor",
                        "div.nfce-ident", "div.nfce-prot", "div.nfce-qr", "div.nfce-info"}));
  EXPECT_STREQ(cupom.child("div").child("strong").name(), "strong");
}

TEST(NfceEstrutura, SoOsBlocosFixosNumaNotaMinima) {
  DocumentoNfe d;
  d.tipo = "nfce";
  const auto f = lerFragmento(renderizarNfce(d));
  std::vector<std::string> filhos;
  for (auto b : f->doc.first_child().children()) filhos.emplace_back(b.attribute("class").value());
  EXPECT_EQ(filhos,
            (std::vector<std::string>{"nfce-emit", "nfce-titulo", "nfce-itens", "nfce-totais",
                                      "nfce-chave", "nfce-consumidor", "nfce-ident"}));
}

// Issued off-line, the receipt prints twice, alike but for the copy's name;
// any other emission prints the consumer's copy alone.
TEST(NfceVias, OfflineImprimeViaDoEstabelecimento) {
  struct Caso {
    const char* tipoEmissao;
    std::vector<std::string> vias;
  };
  for (const Caso& c :
       {Caso{"9", {"Via consumidor", "Via estabelecimento"}}, Caso{"1", {"Via consumidor"}},
        Caso{"2", {"Via consumidor"}}, Caso{"", {"Via consumidor"}}}) {
    SCOPED_TRACE(c.tipoEmissao);
    DocumentoNfe d = receita();
    d.tipoEmissao = c.tipoEmissao;
    if (d.tipoEmissao == "9") d.protocolo.reset();
    const auto f = lerFragmento(renderizarNfce(d));
    const auto cupons = porClasse(f->doc, "cupom");
    ASSERT_EQ(cupons.size(), c.vias.size());
    std::vector<std::string> vias;
    for (const auto& cupom : cupons) {
      vias.push_back(
          textoTodo(cupom.find_child_by_attribute("div", "class", "nfce-ident").last_child()));
      // Each copy is whole: its items, key and notices.
      EXPECT_EQ(cupom.select_nodes(".//table[@class='nfce-itens']/tbody/tr").size(), 3u);
      EXPECT_TRUE(cupom.find_child_by_attribute("div", "class", "nfce-chave"));
      const auto avisos = cupom.find_child_by_attribute("div", "class", "avisos");
      if (std::string(c.tipoEmissao) == "9")
        EXPECT_EQ(textoTodo(avisos), "EMITIDA EM CONTINGÊNCIA — Pendente de autorização");
      else
        EXPECT_EQ(bool(avisos), std::string(c.tipoEmissao) == "2");
    }
    EXPECT_EQ(vias, c.vias);
    const auto raiz = f->doc.first_child();
    EXPECT_STREQ(raiz.attribute("class").value(), cupons.size() == 1 ? "nfce cupom" : "cupons");
  }
}

TEST(NfceChave, CodigoDeBarrasNaAlturaDaChave) {
  const auto f = lerFragmento(renderizarNfce(receita()));
  const auto svg = primeiroPorClasse(f->doc, "nfce-chave").child("svg");
  ASSERT_TRUE(svg);
  EXPECT_STREQ(svg.attribute("class").value(), "barcode");
  EXPECT_STREQ(svg.attribute("height").value(), "68px");
  EXPECT_STREQ(svg.attribute("width").value(), "444px");
  EXPECT_STREQ(primeiroPorClasse(f->doc, "mono").parent().attribute("class").value(), "nfce-chave");
}

TEST(NfceChave, ChaveInvalidaDeixaOSvgVazio) {
  DocumentoNfe d = receita();
  d.chave = "3524 0312";
  const auto f = lerFragmento(renderizarNfce(d));
  const auto svg = primeiroPorClasse(f->doc, "nfce-chave").child("svg");
  ASSERT_TRUE(svg);
  EXPECT_FALSE(svg.first_child());
  EXPECT_EQ(textoTodo(primeiroPorClasse(f->doc, "mono")), "3524 0312");
}

TEST(NfceQr, UrlDe600CaracteresCabeNaImagem) {
  DocumentoNfe d = receita();
  d.qrCode.resize(600, 'A');
  const auto f = lerFragmento(renderizarNfce(d));
  const auto img = primeiroPorClasse(f->doc, "nfce-qr").child("img");
  ASSERT_TRUE(img);
  EXPECT_STREQ(img.attribute("class").value(), "qrcode");
  EXPECT_STREQ(img.attribute("width").value(), "130");
  EXPECT_STREQ(img.attribute("height").value(), "130");
  EXPECT_EQ(std::string(img.attribute("src").value()).rfind("data:image/png;base64,", 0), 0u);
}

}  // namespace
}  // namespace dorvane::render
