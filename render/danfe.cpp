// DANFE: the A4 form of an NF-e, drawn in one piece (no pagination: the item
// table grows and the web view breaks it across printed pages).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/formatar.hpp"
#include "render/avisos.hpp"
#include "render/formulario_a4.hpp"
#include "render/formularios.hpp"
#include "render/primitivas.hpp"
#include "render/reforma_tributaria.hpp"

namespace dorvane::render {

namespace {

using a4::div;
using a4::texto;
using model::formatarCep;
using model::formatarCnpjCpf;
using model::formatarData;
using model::formatarDataHora;
using model::formatarFone;
using model::formatarHora;
using model::formatarIE;
using model::formatarMoeda;
using model::formatarNumeroDoc;
using model::formatarQuantidade;
using model::positivo;

constexpr std::string_view kPortalNfe = "www.nfe.fazenda.gov.br/portal";

constexpr OpcoesCampo kCresce{.classes = "cresce"};
constexpr OpcoesCampo kNum{.num = true};

// Decisions taken once per form from the whole document.
struct Layout {
  bool entrada = false;
  bool colunasIpi = false;
  bool colunaSt = false;
  bool issqn = false;
};

Layout decidir(const model::DocumentoNfe& doc) {
  Layout l;
  l.entrada = doc.tipoOperacao == "0";
  for (const auto& it : doc.itens) {
    l.colunasIpi = l.colunasIpi || positivo(it.valorIpi) || positivo(it.aliqIpi);
    l.colunaSt = l.colunaSt || positivo(it.valorIcmsSt) || positivo(it.bcIcmsSt);
  }
  const auto& t = doc.totais;
  l.issqn = positivo(t.valorServicos) || positivo(t.bcIssqn) || positivo(t.valorIssqn);
  return l;
}

Html cabecalho(const model::DocumentoNfe& doc) {
  const auto& e = doc.emitente.endereco;
  Html ender = texto(model::juntarEndereco(e.logradouro, e.numero, e.bairro)) + quebra() +
               texto(formatarCep(e.cep) + " " + e.municipio + " - " + e.uf) + quebra() +
               texto("Fone " + formatarFone(e.fone));

  Html tipo = div("danfe-tipo", elemento("span", "danfe-tipo-legenda",
                                         texto("0 - ENTRADA") + quebra() + texto("1 - SAÍDA")) +
                                    elemento("span", "danfe-tipo-box", texto(doc.tipoOperacao)));
  Html nf = div("danfe-nf", texto("Nº " + formatarNumeroDoc(doc.numero)) + quebra() +
                                texto("SÉRIE " + doc.serie) + quebra() + texto("FOLHA 1/1"));

  Html consulta = div("chave-consulta",
                      texto("Consulta de autenticidade no portal nacional da NF-e") + quebra() +
                          texto(kPortalNfe) + quebra() + texto("ou no site da Sefaz Autorizadora"));

  return a4::cabecalho(
      a4::blocoEmitente(doc.emitente.nome, ender),
      a4::blocoTitulo("DANFE", "Documento Auxiliar da Nota Fiscal Eletrônica", tipo + nf),
      a4::blocoChave(doc.chave, consulta));
}

Html linhaOperacao(const model::DocumentoNfe& doc) {
  std::string protocolo = "—";
  if (doc.protocolo) {
    protocolo = doc.protocolo->numero + "  " + formatarDataHora(doc.protocolo->dataHora);
  }
  return Linha({Campo("NATUREZA DA OPERAÇÃO", doc.naturezaOperacao, kCresce),
                Campo("PROTOCOLO DE AUTORIZAÇÃO DE USO", protocolo, kCresce)});
}

Html linhaInscricoes(const model::DocumentoNfe& doc) {
  return Linha({Campo("INSCRIÇÃO ESTADUAL", formatarIE(doc.emitente.ie)),
                Campo("INSCRIÇÃO ESTADUAL DO SUBST. TRIBUT.", std::nullopt),
                Campo("CNPJ", formatarCnpjCpf(doc.emitente.documento), {.classes = "w-cnpj"})});
}

Html destinatario(const model::DocumentoNfe& doc, const Layout& l) {
  const auto& d = doc.destinatario;
  const auto& e = d.endereco;
  const char* data = l.entrada ? "DATA DA ENTRADA" : "DATA DA SAÍDA";
  const char* hora = l.entrada ? "HORA DA ENTRADA" : "HORA DA SAÍDA";
  return Secao(
      "DESTINATÁRIO / REMETENTE", "",
      Linha({Campo("NOME / RAZÃO SOCIAL", d.nome, kCresce),
             Campo("CNPJ / CPF", formatarCnpjCpf(d.documento), {.classes = "w-cnpj"}),
             Campo("DATA DA EMISSÃO", formatarData(doc.dataEmissao), {.classes = "w-data"})}) +
          Linha({Campo("ENDEREÇO", model::juntarEndereco(e.logradouro, e.numero, e.complemento),
                       kCresce),
                 Campo("BAIRRO / DISTRITO", e.bairro),
                 Campo("CEP", formatarCep(e.cep), {.classes = "w-cep"}),
                 Campo(data, formatarData(doc.dataSaidaEntrada), {.classes = "w-data"})}) +
          Linha({Campo("MUNICÍPIO", e.municipio, kCresce),
                 Campo("FONE / FAX", formatarFone(e.fone)), Campo("UF", e.uf, {.classes = "w-uf"}),
                 Campo("INSCRIÇÃO ESTADUAL", formatarIE(d.ie), {.classes = "w-cnpj"}),
                 Campo(hora, formatarHora(doc.dataSaidaEntrada), {.classes = "w-data"})}));
}

Html duplicatas(const model::DocumentoNfe& doc) {
  Html dups;
  for (const auto& d : doc.duplicatas) {
    dups += div("dup", elemento("span", "", texto("Nº " + d.numero)) +
                           elemento("span", "", texto("Venc. " + formatarData(d.vencimento))) +
                           elemento("span", "", texto("R$ " + formatarMoeda(d.valor))));
  }
  return Secao("FATURA / DUPLICATAS", "", div("duplicatas", dups));
}

Html imposto(const model::Totais& t) {
  return Secao("CÁLCULO DO IMPOSTO", "",
               Linha({Campo("BASE DE CÁLCULO DO ICMS", formatarMoeda(t.bcIcms), kNum),
                      Campo("VALOR DO ICMS", formatarMoeda(t.valorIcms), kNum),
                      Campo("BASE DE CÁLCULO DO ICMS ST", formatarMoeda(t.bcIcmsSt), kNum),
                      Campo("VALOR DO ICMS ST", formatarMoeda(t.valorIcmsSt), kNum),
                      Campo("VALOR TOTAL DOS PRODUTOS", formatarMoeda(t.valorProdutos), kNum)}) +
                   Linha({Campo("VALOR DO FRETE", formatarMoeda(t.valorFrete), kNum),
                          Campo("VALOR DO SEGURO", formatarMoeda(t.valorSeguro), kNum),
                          Campo("DESCONTO", formatarMoeda(t.valorDesconto), kNum),
                          Campo("OUTRAS DESPESAS", formatarMoeda(t.valorOutros), kNum),
                          Campo("VALOR DO IPI", formatarMoeda(t.valorIpi), kNum),
                          Campo("VALOR TOTAL DA NOTA", formatarMoeda(t.valorTotal),
                                {.classes = "destaque", .num = true})}));
}

Html transporte(const model::Transporte& t) {
  return Secao("TRANSPORTADOR / VOLUMES TRANSPORTADOS", "",
               Linha({Campo("NOME / RAZÃO SOCIAL", t.transportador, kCresce),
                      Campo("FRETE POR CONTA", t.modalidade, {.classes = "w-frete"}),
                      Campo("CÓDIGO ANTT", std::nullopt, {.classes = "w-antt"}),
                      Campo("PLACA DO VEÍCULO", t.placa, {.classes = "w-placa"}),
                      Campo("UF", t.ufPlaca, {.classes = "w-uf"}),
                      Campo("CNPJ / CPF", formatarCnpjCpf(t.documento), {.classes = "w-cnpj"})}) +
                   Linha({Campo("ENDEREÇO", t.endereco, kCresce), Campo("MUNICÍPIO", t.municipio),
                          Campo("UF", t.uf, {.classes = "w-uf"}),
                          Campo("INSCRIÇÃO ESTADUAL", formatarIE(t.ie), {.classes = "w-cnpj"})}) +
                   Linha({Campo("QUANTIDADE", t.quantidade, kNum), Campo("ESPÉCIE", t.especie),
                          Campo("MARCA", t.marca), Campo("NUMERAÇÃO", t.numeracao),
                          Campo("PESO BRUTO", formatarQuantidade(t.pesoBruto, 3, 3), kNum),
                          Campo("PESO LÍQUIDO", formatarQuantidade(t.pesoLiquido, 3, 3), kNum)}));
}

// Batch text, additional product information and the item's IBS/CBS/IS,
// under the description.
std::string notaDoItem(const model::Item& it) {
  std::string nota;
  for (const std::string& parte : {it.rastro, it.infoAdic, reforma::linhaDoItem(it)}) {
    if (parte.empty()) continue;
    if (!nota.empty()) nota += " — ";
    nota += parte;
  }
  return nota;
}

Html itens(const model::DocumentoNfe& doc, const Layout& l) {
  std::vector<std::string_view> cabecalhos = {"CÓDIGO PRODUTO", "DESCRIÇÃO DO PRODUTO / SERVIÇO",
                                              "NCM/SH",         "CST",
                                              "CFOP",           "UNID",
                                              "QUANT",          "VALOR UNIT",
                                              "VALOR TOTAL",    "B.CÁLC ICMS",
                                              "VALOR ICMS"};
  if (l.colunaSt) cabecalhos.push_back("VALOR ICMS ST");
  if (l.colunasIpi) cabecalhos.push_back("VALOR IPI");
  cabecalhos.push_back("ALÍQ. ICMS");
  if (l.colunasIpi) cabecalhos.push_back("ALÍQ. IPI");

  Html ths;
  for (std::size_t i = 0; i < cabecalhos.size(); ++i) {
    ths += elemento("th", i == 1 ? "desc" : "", texto(cabecalhos[i]));
  }

  auto td = [](std::string_view classes, std::string_view valor) {
    return elemento("td", classes, texto(valor));
  };
  Html linhas;
  for (const auto& it : doc.itens) {
    Html desc = texto(it.descricao);
    if (std::string nota = notaDoItem(it); !nota.empty()) desc += div("item-info", texto(nota));
    Html tr = td("", it.codigo) + elemento("td", "desc", desc) + td("", it.ncm) + td("", it.cst) +
              td("", it.cfop) + td("", it.unidade) +
              td("num", formatarQuantidade(it.quantidade, 0, 4)) +
              td("num", formatarQuantidade(it.valorUnitario, 2, 10)) +
              td("num", formatarMoeda(it.valorTotal)) + td("num", formatarMoeda(it.bcIcms)) +
              td("num", formatarMoeda(it.valorIcms));
    if (l.colunaSt) tr += td("num", formatarMoeda(it.valorIcmsSt));
    if (l.colunasIpi) tr += td("num", formatarMoeda(it.valorIpi));
    tr += td("num", formatarQuantidade(it.aliqIcms, 0, 2));
    if (l.colunasIpi) tr += td("num", formatarQuantidade(it.aliqIpi, 0, 2));
    linhas += elemento("tr", "", tr);
  }

  // One empty cell per column: the filler row stretches to the bottom of the
  // section so that the column rules reach the next block.
  Html vazias;
  for (std::size_t i = 0; i < cabecalhos.size(); ++i) vazias += elemento("td", "");
  linhas += elemento("tr", "itens-filler", vazias);

  Html tabela =
      elemento("table", "itens",
               elemento("thead", "", elemento("tr", "", ths)) + elemento("tbody", "", linhas));
  return Secao("DADOS DOS PRODUTOS / SERVIÇOS", "secao-itens", div("itens-wrap", tabela));
}

Html issqn(const model::DocumentoNfe& doc) {
  const auto& t = doc.totais;
  return Secao("CÁLCULO DO ISSQN", "",
               Linha({Campo("INSCRIÇÃO MUNICIPAL", doc.emitente.im, kCresce),
                      Campo("VALOR TOTAL DOS SERVIÇOS", formatarMoeda(t.valorServicos), kNum),
                      Campo("BASE DE CÁLCULO DO ISSQN", formatarMoeda(t.bcIssqn), kNum),
                      Campo("VALOR DO ISSQN", formatarMoeda(t.valorIssqn), kNum)}));
}

// Fiscal information first, then the issuer's text, referenced keys and the
// approximate tax line; the "RESERVADO AO FISCO" column therefore stays empty.
std::string informacoesAdicionais(const model::DocumentoNfe& doc) {
  std::string texto;
  auto acrescentar = [&texto](const std::string& linha) {
    if (linha.empty()) return;
    if (!texto.empty()) texto += '\n';
    texto += linha;
  };
  acrescentar(doc.infoFisco);
  acrescentar(doc.infoComplementar);
  for (const auto& chave : doc.notasReferenciadas) {
    acrescentar("NF-e REF: " + model::limparChave(chave));
  }
  if (positivo(doc.totais.valorTributos)) {
    acrescentar("Valor Aproximado dos Tributos: R$ " + formatarMoeda(doc.totais.valorTributos) +
                " (Lei 12.741/2012)");
  }
  return model::normalizarTexto(texto);
}

Html dadosAdicionais(const model::DocumentoNfe& doc) {
  auto rotulo = [](std::string_view t) { return elemento("span", "campo-rotulo", texto(t)); };
  return Secao("DADOS ADICIONAIS", "",
               div("dados-adic",
                   div("dados-adic-col", rotulo("INFORMAÇÕES COMPLEMENTARES") +
                                             elemento("p", "", texto(informacoesAdicionais(doc)))) +
                       div("dados-adic-col", rotulo("RESERVADO AO FISCO"))));
}

// "logradouro, numero, bairro, CEP-municipio-UF"; the last part is always
// there, so an address-less recipient still gives "--".
std::string enderecoCanhoto(const model::Endereco& e) {
  std::string r;
  for (const std::string& parte :
       {e.logradouro, e.numero, e.bairro, formatarCep(e.cep) + "-" + e.municipio + "-" + e.uf}) {
    if (parte.empty()) continue;
    if (!r.empty()) r += ", ";
    r += parte;
  }
  return r;
}

Html canhoto(const model::DocumentoNfe& doc) {
  const std::string numero = formatarNumeroDoc(doc.numero);
  Html recibo =
      texto("RECEBEMOS DE ") + elemento("strong", "", texto(doc.emitente.nome)) +
      texto(" OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA Nº " + numero +
            ". EMISSÃO: " + formatarData(doc.dataEmissao) + " VALOR TOTAL: " +
            formatarMoeda(doc.totais.valorTotal) + " DESTINATÁRIO: " + doc.destinatario.nome +
            " - " + enderecoCanhoto(doc.destinatario.endereco)) +
      div("canhoto-assinatura", Campo("DATA DO RECEBIMENTO", std::nullopt) +
                                    Campo("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", std::nullopt));
  Html nf =
      div("canhoto-nf", texto("NF-e") + div("canhoto-nf-num", texto("Nº " + numero) + quebra() +
                                                                  texto("SÉRIE " + doc.serie)));
  return div("canhoto canhoto-rodape", div("canhoto-recibo", recibo) + nf);
}

}  // namespace

std::string renderizarDanfe(const model::DocumentoNfe& doc) {
  const Layout l = decidir(doc);
  Html folha = cabecalho(doc) + avisosFolha(model::situacaoDe(doc)) + linhaOperacao(doc) +
               linhaInscricoes(doc) + destinatario(doc, l);
  if (!doc.duplicatas.empty()) folha += duplicatas(doc);
  folha +=
      imposto(doc.totais) + reforma::secaoDanfe(doc) + transporte(doc.transporte) + itens(doc, l);
  if (l.issqn) folha += issqn(doc);
  folha += dadosAdicionais(doc);
  folha += div("canhoto-sep") + canhoto(doc);
  return elemento("div", "danfe folha-a4", folha).str();
}

}  // namespace dorvane::render
