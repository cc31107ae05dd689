// DANFE NFC-e: the 80 mm consumer receipt. The identification line carries
// the issue date, which an offline receipt (no protocol yet) has no other
// place for.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/formatar.hpp"
#include "render/avisos.hpp"
#include "render/formularios.hpp"
#include "render/metricas_texto.hpp"
#include "render/primitivas.hpp"
#include "render/reforma_tributaria.hpp"
#include "render/rotulos.hpp"

namespace dorvane::render {

namespace {

using model::DocumentoNfe;

// Means of payment (tPag).
constexpr Rotulo kPagamentos[] = {
    {"01", "Dinheiro"},
    {"02", "Cheque"},
    {"03", "Cartão de Crédito"},
    {"04", "Cartão de Débito"},
    {"05", "Crédito Loja"},
    {"10", "Vale Alimentação"},
    {"11", "Vale Refeição"},
    {"12", "Vale Presente"},
    {"13", "Vale Combustível"},
    {"14", "Duplicata Mercantil"},
    {"15", "Boleto Bancário"},
    {"16", "Depósito Bancário"},
    {"17", "PIX Dinâmico"},
    {"18", "Transferência / Carteira Digital"},
    {"19", "Programa de Fidelidade / Cashback"},
    {"20", "PIX Estático"},
    {"21", "Crédito em Loja"},
    {"22", "Pagamento Eletrônico não Informado"},
    {"90", "Sem pagamento"},
    {"99", "Outros"},
};

// "99 - Outros" names itself in xPag.
std::string_view rotuloDoPagamento(const model::Pagamento& p) {
  if (p.forma == "99" && !p.descricao.empty()) return p.descricao;
  return rotuloDe(kPagamentos, p.forma);
}

Html texto(std::string_view t) {
  return Html::texto(t);
}

Html div(std::string_view classes, const Html& conteudo) {
  return elemento("div", classes, conteudo);
}

Html emitente(const DocumentoNfe& doc) {
  const auto& e = doc.emitente;
  const auto& a = e.endereco;
  // Every separator stands even when its parts are empty, so the line keeps
  // one shape from receipt to receipt.
  const std::string endereco =
      a.logradouro + " " + a.numero + " " + a.bairro + " — " + a.municipio + "/" + a.uf;
  Html ie;
  if (!e.ie.empty()) ie = div({}, texto("IE " + model::formatarIE(e.ie)));
  return div("nfce-emit", elemento("strong", {}, texto(e.nome)) +
                              div({}, texto("CNPJ " + model::formatarCnpjCpf(e.documento))) + ie +
                              div({}, texto(endereco)));
}

// The item table: its type size (table.nfce-itens) and cell padding (2px each
// side), in pt and mm.
constexpr double kFonteItens = 6.8;
constexpr double kFolgaCelula = 4 * metricas::kMmPorPx;
// WebKit lays the text out with hinted advances, up to 8 % wider than the
// font's at this size (Chromium keeps the font's); a value must never
// overflow its column.
constexpr double kFolgaLargura = 1.1;
constexpr std::array<std::string_view, 6> kTitulos = {"#",  "Descrição", "Qtd",
                                                      "Un", "Vl Unit",   "Total"};

// Every column but the description is as wide as its title (bold) and its
// widest value: the widths travel as custom properties of the table, which
// the stylesheet gives to the cells by position, since in print each row is
// a table of its own that could not size them from the other rows.
std::string estiloDasColunas(const std::vector<std::array<std::string, 6>>& linhas) {
  std::string estilo;
  for (std::size_t i = 0; i < kTitulos.size(); ++i) {
    if (i == 1) continue;
    double maior = metricas::largura(kTitulos[i], kFonteItens, true);
    for (const auto& l : linhas) maior = std::max(maior, metricas::largura(l[i], kFonteItens));
    if (!estilo.empty()) estilo += ';';
    estilo += "--col-" + std::to_string(i + 1) + ":" +
              comprimentoCss(maior * kFolgaLargura + kFolgaCelula, 2, "mm");
  }
  return estilo;
}

// The rule under each item row: 1 px dots 1 px apart, as the cells' dotted
// border on screen, along a whole row.
constexpr TracoDeItens kTracoItens{"traco-itens-nfce", 1, 1, 302};

Html itens(const DocumentoNfe& doc) {
  std::vector<std::array<std::string, 6>> linhas;
  linhas.reserve(doc.itens.size());
  for (const auto& item : doc.itens) {
    linhas.push_back({std::to_string(item.numero), item.codigo + " " + item.descricao,
                      model::formatarQuantidade(item.quantidade, 0, 4), item.unidade,
                      model::formatarQuantidade(item.valorUnitario, 2, 4),
                      model::formatarMoeda(item.valorTotal)});
  }
  // Every row's rule, the column titles' too, is drawn from its first cell;
  // the first title's also holds the path they draw.
  const Html traco = tracoDaLinha(kTracoItens, false);
  Html cabecalho;
  for (std::string_view t : kTitulos) {
    const Html primeiro = cabecalho.vazio() ? definicaoDoTraco(kTracoItens) + traco : Html{};
    cabecalho += elemento("th", {}, primeiro + texto(t));
  }
  Html corpo;
  for (const auto& l : linhas) {
    Html celulas;
    for (std::size_t i = 0; i < l.size(); ++i) {
      const bool numero = i == 2 || i == 4 || i == 5;
      Html conteudo = i == 0 ? traco : Html{};
      celulas += elemento("td", numero ? "num" : "", conteudo + texto(l[i]));
    }
    corpo += elemento("tr", {}, celulas);
  }
  const std::string estilo = estiloDasColunas(linhas);
  return elemento(
      "table", "nfce-itens",
      elemento("thead", {}, elemento("tr", {}, cabecalho)) + elemento("tbody", {}, corpo),
      {{"style", estilo}});
}

Html linhaTotal(std::string_view rotulo, std::string_view valor, std::string_view classes = {}) {
  return div(classes, elemento("span", {}, texto(rotulo)) + elemento("span", {}, texto(valor)));
}

// Read top to bottom as the buyer adds it up: the products, what comes off
// and on, the amount to pay, how it was paid and the change.
Html totais(const DocumentoNfe& doc) {
  using model::formatarMoeda;
  const auto& t = doc.totais;
  Html linhas = linhaTotal("Qtd. total de itens", std::to_string(doc.itens.size())) +
                linhaTotal("Valor total R$", formatarMoeda(t.valorProdutos));
  const std::pair<std::string_view, const std::string&> ajustes[] = {
      {"Desconto R$", t.valorDesconto},
      {"Frete R$", t.valorFrete},
      {"Seguro R$", t.valorSeguro},
      {"Outras despesas R$", t.valorOutros}};
  for (const auto& [rotulo, valor] : ajustes) {
    if (model::positivo(valor)) linhas += linhaTotal(rotulo, formatarMoeda(valor));
  }
  linhas += linhaTotal("Valor a pagar R$", formatarMoeda(t.valorTotal), "nfce-a-pagar");
  if (!doc.pagamentos.empty()) {
    linhas += linhaTotal("FORMA DE PAGAMENTO", "VALOR PAGO R$", "nfce-pag-titulo");
    for (const auto& p : doc.pagamentos)
      linhas += linhaTotal(rotuloDoPagamento(p), formatarMoeda(p.valor));
  }
  if (!doc.troco.empty()) linhas += linhaTotal("Troco R$", formatarMoeda(doc.troco));
  return div("nfce-totais", linhas);
}

Html identificacao(const DocumentoNfe& doc, std::string_view via) {
  return div("nfce-ident",
             div({}, texto("NFC-e nº " + model::formatarNumeroDoc(doc.numero) + " Série " +
                           doc.serie + " " + model::formatarDataHora(doc.dataEmissao))) +
                 div({}, texto(via)));
}

// The address stands on a line of its own, the URL too: each breaks between
// words, and only a URL wider than the strip breaks inside itself.
Html chave(const DocumentoNfe& doc) {
  const std::string url =
      doc.urlConsulta.empty() ? std::string("portal da SEFAZ") : doc.urlConsulta;
  return div("nfce-chave", div({}, texto("Consulte pela Chave de Acesso em")) +
                               div("nfce-url", texto(url)) +
                               div("mono", texto(model::formatarChave(doc.chave))) +
                               CodigoBarras(doc.chave, kAlturaCodigoChave));
}

// The identified consumer: document and name, then the address when the
// document has one (a delivery's, say).
Html consumidor(const DocumentoNfe& doc) {
  const auto& dest = doc.destinatario;
  if (dest.documento.empty())
    return div("nfce-consumidor", div({}, texto("CONSUMIDOR NÃO IDENTIFICADO")));
  const auto& a = dest.endereco;
  std::string endereco;
  for (const std::string* parte : {&a.logradouro, &a.numero, &a.complemento, &a.bairro}) {
    if (parte->empty()) continue;
    if (!endereco.empty()) endereco += ", ";
    endereco += *parte;
  }
  if (!a.municipio.empty() || !a.uf.empty()) {
    if (!endereco.empty()) endereco += " — ";
    endereco += a.municipio + (a.uf.empty() ? "" : "/" + a.uf);
  }
  const Html linha =
      div({}, texto("CONSUMIDOR: " + model::formatarCnpjCpf(dest.documento) + " " + dest.nome));
  return div("nfce-consumidor", endereco.empty() ? linha : linha + div({}, texto(endereco)));
}

// One copy of the receipt, in the order of the national layout: issuer,
// items, totals, the fiscal message area (test environment, contingency),
// the consultation by key, the consumer, the receipt's identification and
// authorization, the QR code, the issuer's notes.
Html via(const DocumentoNfe& doc, const Html& avisos, std::string_view nome) {
  Html c = emitente(doc) +
           div("nfce-titulo", texto("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica")) +
           itens(doc) + totais(doc) + reforma::linhasCupom(doc);

  // "0.00" is a declared amount and is shown; only an absent one is left out.
  if (!doc.totais.valorTributos.empty()) {
    c += div("nfce-tributos", texto("Tributos totais incidentes (Lei Federal 12.741/2012): R$ " +
                                    model::formatarMoeda(doc.totais.valorTributos)));
  }

  c += avisos + chave(doc) + consumidor(doc) + identificacao(doc, nome);

  if (doc.protocolo) {
    c += div("nfce-prot", texto("Protocolo de autorização: " + doc.protocolo->numero) + quebra() +
                              texto(model::formatarDataHora(doc.protocolo->dataHora)));
  }

  // The consultation URL goes into the QR exactly as the document holds it.
  if (!doc.qrCode.empty()) c += div("nfce-qr", ImagemQr(doc.qrCode, 130));

  // Fiscal information first, as on the DANFE. No pre-wrap here: the note
  // flows as one paragraph.
  std::string info = doc.infoFisco;
  if (!info.empty() && !doc.infoComplementar.empty()) info += '\n';
  info += doc.infoComplementar;
  if (!info.empty()) c += div("nfce-info", texto(model::normalizarTexto(info)));

  return elemento("div", "nfce cupom", c);
}

}  // namespace

std::string renderizarNfce(const DocumentoNfe& doc) {
  const Html avisos = avisosCupom(model::situacaoDe(doc));
  // Issued off-line, the receipt prints twice: the consumer's copy and the
  // one the shop keeps until the authority has it.
  if (doc.tipoEmissao != "9") return via(doc, avisos, "Via consumidor").str();
  return div("cupons", via(doc, avisos, "Via consumidor") + via(doc, avisos, "Via estabelecimento"))
      .str();
}

}  // namespace dorvane::render
