// DACTE: the A4 form of a CT-e or CT-e OS (the "DACTE OS"). The observations
// section takes the height the other blocks leave, so a one-page DACTE fills
// its page. Each block is its own function. A document that does not fit one
// sheet is split into sheets (render/folhas), each with the header frame and
// the operation lines; the source documents, the components and the
// observations continue from sheet to sheet, and the last sheet ends with the
// modal's block and the issuer's and fisco's boxes under the observations.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/formatar.hpp"
#include "render/alturas_a4.hpp"
#include "render/avisos.hpp"
#include "render/bloco.hpp"
#include "render/folhas.hpp"
#include "render/formulario_a4.hpp"
#include "render/formularios.hpp"
#include "render/metricas_texto.hpp"
#include "render/primitivas.hpp"
#include "render/reforma_tributaria.hpp"
#include "render/rotulos.hpp"

namespace dorvane::render {

namespace {

using a4::div;
using a4::texto;
using model::formatarCep;
using model::formatarChave;
using model::formatarCnpjCpf;
using model::formatarData;
using model::formatarDataHora;
using model::formatarFone;
using model::formatarIE;
using model::formatarMoeda;
using model::formatarQuantidade;
using model::juntarEndereco;

constexpr OpcoesCampo kCresce{.classes = "cresce"};
constexpr OpcoesCampo kNum{.num = true};

// ide/toma3 (or toma4)/toma.
constexpr Rotulo kTomadores[] = {{"0", "Remetente"},
                                 {"1", "Expedidor"},
                                 {"2", "Recebedor"},
                                 {"3", "Destinatario"},
                                 {"4", "Outros"}};

constexpr Rotulo kModais[] = {{"01", "Rodoviário"},  {"02", "Aéreo"},      {"03", "Aquaviário"},
                              {"04", "Ferroviário"}, {"05", "Dutoviário"}, {"06", "Multimodal"}};

// Section titles are written out in capitals (their text, not only their
// look, is what a PDF's text holds).
constexpr Rotulo kModaisMaiusculos[] = {{"01", "RODOVIÁRIO"}, {"02", "AÉREO"},
                                        {"03", "AQUAVIÁRIO"}, {"04", "FERROVIÁRIO"},
                                        {"05", "DUTOVIÁRIO"}, {"06", "MULTIMODAL"}};

constexpr Rotulo kTiposCte[] = {
    {"0", "Normal"}, {"1", "Complementar"}, {"2", "Anulação"}, {"3", "Substituto"}};

constexpr Rotulo kTiposServico[] = {{"0", "Normal"},
                                    {"1", "Subcontratação"},
                                    {"2", "Redespacho"},
                                    {"3", "Redespacho Intermediário"},
                                    {"4", "Serviço Vinculado a Multimodal"},
                                    {"6", "Transporte de Pessoas"},
                                    {"7", "Transporte de Valores"},
                                    {"8", "Excesso de Bagagem"}};

// cUnid of each infQ.
constexpr Rotulo kUnidadesCarga[] = {{"00", "M3"},      {"01", "KG"},     {"02", "TON"},
                                     {"03", "UNIDADE"}, {"04", "LITROS"}, {"05", "MMBTU"}};

// infOutros/tpDoc.
constexpr Rotulo kOutrosDocumentos[] = {{"00", "Declaração"},
                                        {"10", "Dutoviário"},
                                        {"59", "CF-e SAT"},
                                        {"65", "NFC-e"},
                                        {"99", "Outros"}};

// aereo/peri/infTotAP/uniAP.
constexpr Rotulo kUnidadesPerigosos[] = {
    {"1", "KG"}, {"2", "KG G"}, {"3", "LITROS"}, {"4", "TI"}, {"5", "UNIDADES"}};

// aquav/direc, aquav/tpNav, ferrov/tpTraf, multimodal/indNegociavel,
// rodoOS/infFretamento/tpFretamento.
constexpr Rotulo kDirecoes[] = {{"N", "Norte"}, {"L", "Leste"}, {"S", "Sul"}, {"O", "Oeste"}};
constexpr Rotulo kNavegacoes[] = {{"0", "Interior"}, {"1", "Cabotagem"}};
constexpr Rotulo kTrafegos[] = {
    {"0", "Próprio"}, {"1", "Mútuo"}, {"2", "Rodoferroviário"}, {"3", "Rodoviário"}};
constexpr Rotulo kNegociavel[] = {{"0", "Não negociável"}, {"1", "Negociável"}};
constexpr Rotulo kFretamentos[] = {{"1", "Eventual"}, {"2", "Contínuo"}};

std::string_view rotuloModal(std::string_view modal) {
  return rotuloDe(kModais, modal);
}

// The texts that are not empty, joined by `separador`.
std::string juntarPresentes(std::initializer_list<std::string> partes, std::string_view separador) {
  std::string r;
  for (const auto& p : partes) {
    if (p.empty()) continue;
    if (!r.empty()) r += separador;
    r += p;
  }
  return r;
}

std::string comPrefixo(std::string_view prefixo, const std::string& valor) {
  return valor.empty() ? std::string() : std::string(prefixo) + valor;
}

Html cabecalho(const model::DocumentoCte& doc, const std::string& folha) {
  // A file without issuer still gets the header's fixed texts around empty
  // values.
  const model::Parte emitente = doc.emitente.value_or(model::Parte{});
  const auto& e = emitente.endereco;
  Html ender = texto(juntarEndereco(e.logradouro, e.numero, e.bairro)) + quebra() +
               texto(e.municipio + " - " + e.uf) + quebra();
  // CEP, phone and SUFRAMA only when the issuer has them.
  if (const auto contato = juntarPresentes(
          {comPrefixo("CEP ", formatarCep(e.cep)), comPrefixo("FONE ", formatarFone(e.fone)),
           comPrefixo("SUFRAMA ", emitente.suframa)},
          " — ");
      !contato.empty()) {
    ender += texto(contato) + quebra();
  }
  ender +=
      texto("CNPJ " + formatarCnpjCpf(emitente.documento) + " — IE " + formatarIE(emitente.ie));

  Html nf = div("danfe-nf", texto("MODELO " + doc.modelo + "  SÉRIE " + doc.serie) + quebra() +
                                texto("Nº " + doc.numero) + quebra() + texto("MODAL: ") +
                                texto(rotuloModal(doc.modal)) + quebra() + texto(folha));
  Html tipos = texto("TIPO DO CT-E: ") + texto(rotuloDe(kTiposCte, doc.tipoCte)) + quebra() +
               texto("TIPO DO SERVIÇO: ") + texto(rotuloDe(kTiposServico, doc.tipoServico));
  if (!doc.dadosModal.rntrc.empty()) tipos += quebra() + texto("RNTRC: " + doc.dadosModal.rntrc);

  Html resto = div("dacte-autenticidade",
                   texto("Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz "
                         "autorizadora, ou em http://www.cte.fazenda.gov.br/portal"));
  if (!doc.qrCode.empty()) resto += div("dacte-qr", ImagemQr(doc.qrCode, 92));

  const bool os = model::ehCteOs(doc);
  return a4::cabecalho(
      a4::blocoEmitente(emitente.nome, ender),
      a4::blocoTitulo(os ? "DACTE OS" : "DACTE",
                      os ? "Documento Auxiliar do Conhecimento de Transporte Eletrônico para "
                           "Outros Serviços"
                         : "Documento Auxiliar do Conhecimento de Transporte Eletrônico",
                      nf + div("dacte-tipos", tipos)),
      a4::blocoChave(doc.chave, resto));
}

// The receipt stub the receiver signs, at the top of the sheet. A CT-e OS
// carries no cargo and has none.
Html canhoto(const model::DocumentoCte& doc) {
  return div("dacte-canhoto",
             div("dacte-canhoto-texto",
                 texto("DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO "
                       "QUE DOU POR CUMPRIDO O PRESENTE CONTRATO DE TRANSPORTE")) +
                 Linha({Campo("NOME", std::nullopt, kCresce), Campo("RG / CPF", std::nullopt),
                        Campo("ASSINATURA / CARIMBO", std::nullopt, kCresce),
                        Campo("CHEGADA DATA/HORA", std::nullopt),
                        Campo("SAÍDA DATA/HORA", std::nullopt),
                        Campo("CT-e", "Nº " + doc.numero + " SÉRIE " + doc.serie)})) +
         div("canhoto-sep");
}

std::string lugar(const model::Local& l) {
  return l.municipio + " / " + l.uf;
}

// A party's block; the taker's also shows the phone.
Html parte(std::string_view titulo, const model::Parte& p, bool comFone = false) {
  const auto& e = p.endereco;
  std::vector<Html> identificacao = {Campo("NOME / RAZÃO SOCIAL", p.nome, kCresce),
                                     Campo("CNPJ / CPF", formatarCnpjCpf(p.documento)),
                                     Campo("INSCRIÇÃO ESTADUAL", formatarIE(p.ie))};
  if (!p.suframa.empty()) identificacao.push_back(Campo("INSCRIÇÃO SUFRAMA", p.suframa));
  std::vector<Html> endereco = {
      Campo("ENDEREÇO", juntarEndereco(e.logradouro, e.numero, e.complemento), kCresce),
      Campo("MUNICÍPIO", e.municipio), Campo("UF", e.uf), Campo("CEP", formatarCep(e.cep))};
  if (comFone) endereco.push_back(Campo("FONE", formatarFone(e.fone)));
  return Secao(titulo, "", Linha(identificacao) + Linha(endereco));
}

Html tomador(const model::DocumentoCte& doc) {
  if (!doc.dadosTomador) return {};
  return parte("TOMADOR DO SERVIÇO", *doc.dadosTomador, true);
}

// The taker named in the operation line: by its role, or by name when the
// document gives no role (a CT-e OS names its taker alone).
std::string tomadorNaLinha(const model::DocumentoCte& doc) {
  if (doc.tomador.empty() && doc.dadosTomador) return doc.dadosTomador->nome;
  return std::string(rotuloDe(kTomadores, doc.tomador));
}

// The service of a CT-e OS: what it is, how much, and the states crossed.
Html servico(const model::DocumentoCte& doc) {
  const auto& s = doc.servico;
  if (s.descricao.empty() && s.quantidade.empty() && doc.ufsPercurso.empty()) return {};
  std::string percurso;
  for (const auto& uf : doc.ufsPercurso) percurso += (percurso.empty() ? "" : " / ") + uf;
  return Secao("INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO", "",
               Linha({Campo("DESCRIÇÃO DO SERVIÇO", s.descricao, kCresce),
                      Campo("QUANTIDADE", formatarQuantidade(s.quantidade, 0, 4), kNum),
                      Campo("PERCURSO", percurso)}));
}

Html carga(const model::Carga& c) {
  std::vector<Html> quantidades;
  for (const auto& q : c.quantidades) {
    // The same measure comes in several units (kg and tonnes): each
    // quantity carries its unit.
    std::string valor = formatarQuantidade(q.valor, 0, 4);
    if (!q.unidade.empty()) valor += " " + std::string(rotuloDe(kUnidadesCarga, q.unidade));
    quantidades.push_back(Campo(q.tipo.empty() ? q.unidade : q.tipo, valor, kNum));
  }
  // The quantities row stays (empty) when the load lists none.
  return Secao("DADOS DA CARGA", "",
               Linha({Campo("VALOR TOTAL DA CARGA", formatarMoeda(c.valorCarga), kNum),
                      Campo("PRODUTO PREDOMINANTE", c.produtoPredominante, kCresce),
                      Campo("OUTRAS CARACTERÍSTICAS", c.outrasCaracteristicas, kCresce)}) +
                   Linha(quantidades));
}

// Type, identification (the grouped key, or series and number) and value of
// one source document.
struct LinhaDocumento {
  std::string tipo, identificacao, valor;
};

LinhaDocumento linhaDocumento(const model::DocumentoOriginario& d) {
  const std::string numero =
      juntarPresentes({comPrefixo("Série ", d.serie), comPrefixo("Nº ", d.numero)}, " ");
  const std::string valor = formatarMoeda(d.valor);
  if (d.grupo == "infNFe") return {"NF-e", formatarChave(d.chave), ""};
  if (d.grupo == "infDCe") return {"DC-e", formatarChave(d.chave), ""};
  if (d.grupo == "infNF") return {juntarPresentes({"NF", d.modelo}, " "), numero, valor};
  if (d.grupo == "infOutros") {
    return {std::string(rotuloDe(kOutrosDocumentos, d.modelo)),
            juntarPresentes({numero, d.descricao}, " — "), valor};
  }
  if (!d.chave.empty()) return {"BP-e", formatarChave(d.chave), valor};
  return {"Documento", numero, valor};
}

// Two documents to a row, as the keys are long and the lists can be too;
// rows [inicio, fim) of them.
Html documentosOriginarios(const model::DocumentoCte& doc, std::size_t inicio, std::size_t fim) {
  if (doc.documentos.empty()) return {};
  auto celulas = [](const LinhaDocumento& l) {
    return elemento("td", "", texto(l.tipo)) + elemento("td", "desc", texto(l.identificacao)) +
           elemento("td", "num", texto(l.valor));
  };
  Html cabeca;
  for (int i = 0; i < 2; ++i) {
    cabeca += elemento("th", "", texto("TIPO DOC")) +
              elemento("th", "desc", texto("CHAVE / SÉRIE E NÚMERO")) +
              elemento("th", "", texto("VALOR"));
  }
  Html corpo;
  for (std::size_t i = 2 * inicio; i < std::min(2 * fim, doc.documentos.size()); i += 2) {
    Html linha = celulas(linhaDocumento(doc.documentos[i]));
    linha += i + 1 < doc.documentos.size()
                 ? celulas(linhaDocumento(doc.documentos[i + 1]))
                 : elemento("td", "", {}) + elemento("td", "desc", {}) + elemento("td", "num", {});
    corpo += elemento("tr", "", linha);
  }
  return Secao(
      "DOCUMENTOS ORIGINÁRIOS", "",
      elemento("table", "dacte-docs",
               elemento("thead", "", elemento("tr", "", cabeca)) + elemento("tbody", "", corpo)));
}

// One box of the modal's block.
struct CaixaModal {
  std::string_view rotulo;
  std::string valor;
};

std::string juntar(const std::vector<std::string>& textos, std::string_view separador) {
  std::string r;
  for (const auto& t : textos) r += (r.empty() ? "" : std::string(separador)) + t;
  return r;
}

// Each dangerous good of the air modal: "ONU 1234 — 15 EMB. — 300 KG".
std::string perigosos(const model::DadosModal& m) {
  std::vector<std::string> r;
  for (const auto& p : m.perigosos) {
    std::string quantidade = formatarQuantidade(p.quantidade, 0, 4);
    if (!quantidade.empty() && !p.unidade.empty()) {
      quantidade += " " + std::string(rotuloDe(kUnidadesPerigosos, p.unidade));
    }
    const std::string embalagens = p.embalagens.empty() ? "" : p.embalagens + " EMB.";
    r.push_back(juntarPresentes({comPrefixo("ONU ", p.onu), embalagens, quantidade}, " — "));
  }
  return juntar(r, "; ");
}

// The boxes the XML fills for its transport mode, in the form's order (a
// document carries one modal's group, so the others add nothing).
std::vector<CaixaModal> caixasDoModal(const model::DadosModal& m) {
  std::vector<CaixaModal> r;
  auto caixa = [&r](std::string_view rotulo, std::string valor) {
    if (!valor.empty()) r.push_back({rotulo, std::move(valor)});
  };
  auto rotulado = [](const auto& tabela, const std::string& codigo) {
    return std::string(rotuloDe(tabela, codigo));
  };
  caixa("RNTRC DA EMPRESA", m.rntrc);
  caixa("AUTORIZAÇÃO DE FRETAMENTO (TAF)", m.taf);
  caixa("Nº DO REGISTRO ESTADUAL", m.registroEstadual);
  caixa("PLACA DO VEÍCULO", m.placa);
  caixa("UF DO VEÍCULO", m.ufPlaca);
  caixa("RENAVAM", m.renavam);
  caixa("TIPO DE FRETAMENTO", rotulado(kFretamentos, m.tipoFretamento));
  caixa("DATA/HORA DA VIAGEM", formatarDataHora(m.dataViagem));
  caixa("Nº DA MINUTA", m.minuta);
  caixa("Nº OCA", m.oca);
  caixa("PREVISÃO DE ENTREGA", formatarData(m.previsaoEntrega));
  caixa("DIMENSÕES (CM)", m.dimensoes);
  caixa("CLASSE DA TARIFA", m.classeTarifa);
  caixa("CÓDIGO DA TARIFA", m.codigoTarifa);
  caixa("VALOR DA TARIFA", formatarMoeda(m.valorTarifa));
  caixa("INFORMAÇÕES DE MANUSEIO", juntar(m.manuseio, ", "));
  caixa("NAVIO", m.navio);
  caixa("Nº DA VIAGEM", m.viagem);
  caixa("DIREÇÃO", rotulado(kDirecoes, m.direcao));
  caixa("IRIN", m.irin);
  caixa("TIPO DE NAVEGAÇÃO", rotulado(kNavegacoes, m.tipoNavegacao));
  caixa("BASE DE CÁLCULO DO AFRMM", formatarMoeda(m.baseAfrmm));
  caixa("VALOR DO AFRMM", formatarMoeda(m.afrmm));
  caixa("BALSAS", juntar(m.balsas, ", "));
  caixa("TIPO DE TRÁFEGO", rotulado(kTrafegos, m.tipoTrafego));
  caixa("FLUXO FERROVIÁRIO", m.fluxo);
  caixa("VALOR DO FRETE (TRÁFEGO MÚTUO)", formatarMoeda(m.valorFrete));
  if (!m.inicio.empty() || !m.fim.empty()) {
    caixa("PERÍODO", formatarData(m.inicio) + " a " + formatarData(m.fim));
  }
  caixa("VALOR DA TARIFA", formatarMoeda(m.valorTarifaDuto));
  caixa("Nº DO COTM", m.cotm);
  caixa("NEGOCIÁVEL", rotulado(kNegociavel, m.negociavel));
  caixa("SEGURADORA", m.seguradora);
  caixa("CNPJ DA SEGURADORA", formatarCnpjCpf(m.cnpjSeguradora));
  caixa("Nº DA APÓLICE", m.apolice);
  caixa("Nº DA AVERBAÇÃO", m.averbacao);
  return r;
}

// Boxes to a row of the modal's block; the dangerous goods take a row of
// their own.
constexpr std::size_t kCaixasPorLinha = 4;

// What the XML carries for its transport mode; no block when it carries
// nothing.
Html dadosDoModal(const model::DocumentoCte& doc) {
  const auto caixas = caixasDoModal(doc.dadosModal);
  const std::string artigos = perigosos(doc.dadosModal);
  if (caixas.empty() && artigos.empty()) return {};
  Html linhas;
  for (std::size_t i = 0; i < caixas.size(); i += kCaixasPorLinha) {
    std::vector<Html> linha;
    for (std::size_t k = i; k < std::min(i + kCaixasPorLinha, caixas.size()); ++k) {
      linha.push_back(Campo(caixas[k].rotulo, caixas[k].valor));
    }
    linhas += Linha(linha);
  }
  if (!artigos.empty()) linhas += Linha({Campo("ARTIGOS PERIGOSOS", artigos)});
  return Secao("DADOS DO MODAL " + std::string(rotuloDe(kModaisMaiusculos, doc.modal)), "", linhas);
}

// The CT-e this one complements, substitutes or annuls: a key per box, two to
// a row.
std::vector<CaixaModal> caixasReferenciadas(const model::DocumentoCte& doc) {
  std::vector<CaixaModal> r;
  for (const auto& chave : doc.ctesComplementados) {
    r.push_back({"CHAVE DO CT-E COMPLEMENTADO", formatarChave(chave)});
  }
  if (!doc.cteSubstituido.empty()) {
    r.push_back({"CHAVE DO CT-E SUBSTITUÍDO", formatarChave(doc.cteSubstituido)});
  }
  if (!doc.cteAnulado.empty()) {
    r.push_back({"CHAVE DO CT-E ANULADO", formatarChave(doc.cteAnulado)});
  }
  return r;
}

Html ctesReferenciados(const model::DocumentoCte& doc) {
  const auto caixas = caixasReferenciadas(doc);
  if (caixas.empty()) return {};
  Html linhas;
  for (std::size_t i = 0; i < caixas.size(); i += 2) {
    std::vector<Html> linha = {Campo(caixas[i].rotulo, caixas[i].valor)};
    linha.push_back(i + 1 < caixas.size() ? Campo(caixas[i + 1].rotulo, caixas[i + 1].valor)
                                          : Campo("", std::nullopt));
    linhas += Linha(linha);
  }
  return Secao("CT-E REFERENCIADO", "", linhas);
}

// The issuer's own box and the fisco's, side by side at the foot of the last
// sheet; the fisco's holds the ObsFisco notes.
Html fisco(const model::DocumentoCte& doc) {
  return Secao("", "dacte-fisco",
               Linha({Campo("USO EXCLUSIVO DO EMISSOR DO CT-E", std::nullopt),
                      Campo("RESERVADO AO FISCO", model::normalizarTexto(doc.observacoesFisco))}));
}

// Components [inicio, fim) of the list whose last entry is the total line.
Html componentes(const model::DocumentoCte& doc, std::size_t inicio, std::size_t fim) {
  auto linha = [](std::string_view classes, std::string_view nome, std::string_view valor) {
    return elemento("tr", classes,
                    elemento("td", "desc", texto(nome)) + elemento("td", "num", texto(valor)));
  };
  Html corpo;
  for (std::size_t i = inicio; i < fim; ++i) {
    if (i < doc.componentes.size()) {
      corpo += linha("", doc.componentes[i].nome, formatarMoeda(doc.componentes[i].valor));
    } else {
      corpo += linha("total-linha", "VALOR TOTAL DA PRESTAÇÃO DO SERVIÇO",
                     formatarMoeda(doc.valorTotalPrestacao));
    }
  }
  Html cabeca = elemento(
      "tr", "", elemento("th", "desc", texto("NOME")) + elemento("th", "", texto("VALOR")));
  return Secao(
      "COMPONENTES DO VALOR DA PRESTAÇÃO", "",
      elemento("table", "itens", elemento("thead", "", cabeca) + elemento("tbody", "", corpo)));
}

Html icms(const model::DocumentoCte& doc) {
  const auto& i = doc.impostos;
  return Secao("INFORMAÇÕES RELATIVAS AO ICMS", "",
               Linha({Campo("SITUAÇÃO TRIBUTÁRIA", i.icmsCst),
                      Campo("BASE DE CÁLCULO", formatarMoeda(i.bcIcms), kNum),
                      Campo("ALÍQ. ICMS", formatarQuantidade(i.aliqIcms, 0, 2), kNum),
                      Campo("VALOR ICMS", formatarMoeda(i.valorIcms), kNum),
                      Campo("VALOR A RECEBER", formatarMoeda(doc.valorReceber),
                            {.classes = "destaque", .num = true})}));
}

// ---- Sheets -------------------------------------------------------------------

namespace m = metricas;

using namespace alturas;

// The header frame: its middle block (title, number, sheet, types) sets the
// height (146 px laid out, 156 with the RNTRC's line), or the key's column
// when it holds the QR image under the authenticity text (205 px). The
// print check measures every sample's.
constexpr double kCabecalhoSemQr = 157 * kPx;
constexpr double kCabecalhoComQr = 206 * kPx;
constexpr double kLinhaTabela = linha(7) + 3 * kPx;
constexpr double kTitulosTabela = linha(6) + 3 * kPx;
constexpr double kFonteObs = 7.5;
constexpr double kLarguraObs = 194.0 - 8 * kPx;
// The stub above the first header: its text, one row of boxes, the cut line.
// Its text holds one line, and its boxes start from their labels' widths, so
// none wraps.
// Its text (6.5pt, padding, rule), the row whose values keep 16 px, its rule;
// then the cut line (rule and margins).
constexpr double kCanhotoSemCorte = linha(6.5) + 5 * kPx + (5 + 16) * kPx + kRotulo + 1 * kPx;
constexpr double kCanhoto = kCanhotoSemCorte + 7 * kPx;
// The identification column of the source documents, and one row of them
// (7pt, no padding).
constexpr double kLarguraDocumento = 194.0 * 0.34;
constexpr double kLinhaDocumento = linha(7);

double alturaParte(const model::Parte& p, bool comFone) {
  const auto& e = p.endereco;
  const double identificacao =
      p.suframa.empty()
          ? linhaDeCampos({{p.nome, 0, 3}, {formatarCnpjCpf(p.documento)}, {formatarIE(p.ie)}})
          : linhaDeCampos(
                {{p.nome, 0, 3}, {formatarCnpjCpf(p.documento)}, {formatarIE(p.ie)}, {p.suframa}});
  const std::string endereco = juntarEndereco(e.logradouro, e.numero, e.complemento);
  const double linhaEndereco =
      comFone ? linhaDeCampos({{endereco, 0, 3},
                               {e.municipio},
                               {e.uf},
                               {formatarCep(e.cep)},
                               {formatarFone(e.fone)}})
              : linhaDeCampos({{endereco, 0, 3}, {e.municipio}, {e.uf}, {formatarCep(e.cep)}});
  return kTituloSecao + identificacao + linhaEndereco + kFimSecao;
}

// Rows of `porLinha` boxes, each as tall as its value that wraps most (the
// estimate takes four boxes to a row, the narrowest the form draws).
double alturaDeCaixas(const std::vector<CaixaModal>& caixas, std::size_t porLinha) {
  double r = 0;
  for (std::size_t i = 0; i < caixas.size(); i += porLinha) {
    auto valor = [&](std::size_t k) {
      return i + k < std::min(i + porLinha, caixas.size()) ? std::string_view(caixas[i + k].valor)
                                                           : std::string_view();
    };
    r += porLinha == 2 ? linhaDeCampos({{valor(0)}, {valor(1)}})
                       : linhaDeCampos({{valor(0)}, {valor(1)}, {valor(2)}, {valor(3)}});
  }
  return r;
}

double alturaModal(const model::DadosModal& m) {
  const auto caixas = caixasDoModal(m);
  const std::string artigos = perigosos(m);
  if (caixas.empty() && artigos.empty()) return 0;
  return kTituloSecao + alturaDeCaixas(caixas, kCaixasPorLinha) +
         (artigos.empty() ? 0 : linhaDeCampos({{artigos}})) + kFimSecao;
}

double alturaReferenciados(const model::DocumentoCte& doc) {
  const auto caixas = caixasReferenciadas(doc);
  if (caixas.empty()) return 0;
  return kTituloSecao + alturaDeCaixas(caixas, 2) + kFimSecao;
}

// The fisco's row: its label, then the notes at 7 pt in half the width, at
// least the box's own height (the style sheet's).
constexpr double kAlturaMinimaFisco = 20 * kPx;
double alturaFisco(const model::DocumentoCte& doc) {
  const std::string notas = model::normalizarTexto(doc.observacoesFisco);
  const double texto = notas.empty()
                           ? 0
                           : static_cast<double>(m::linhas(notas, (97.0 - 9 * kPx) / kFolgaLargura,
                                                           7, false, true)) *
                                 linha(7);
  return (4 + 9.2 + 1) * kPx + std::max(kAlturaMinimaFisco, texto) + kFimSecao;
}

}  // namespace

std::string renderizarDacte(const model::DocumentoCte& doc) {
  const std::string obs = model::normalizarTexto(doc.observacoes);
  const auto inicios = m::inicioDasLinhas(obs, kLarguraObs / kFolgaLargura, kFonteObs, false, true);
  const model::Situacao situacao = model::situacaoDe(doc);
  const std::string situacaoTexto =
      doc.protocolo ? situacaoDoProtocolo(*doc.protocolo, doc.cancelamento) : std::string();
  const bool os = model::ehCteOs(doc);

  // The blocks in the form's order: the values and taxes before the source
  // documents; the modal's data and the fisco's box under the observations.
  enum Parte : std::size_t {
    kCanhotoTopo,
    kRem,
    kDest,
    kExp,
    kReceb,
    kTomador,
    kServico,
    kCarga,
    kComp,
    kIcms,
    kReforma,
    kReferenciados,
    kDocs,
    kObs
  };
  const std::optional<model::Parte>* partes[] = {&doc.remetente, &doc.destinatario, &doc.expedidor,
                                                 &doc.recebedor, &doc.dadosTomador};
  // The head of every sheet but its header frame, which carries the sheet's
  // number: the notices and the operation lines.
  std::vector<Bloco> cabeca = {
      {avisosFolha(situacao), alturaAvisosFolha(situacao)},
      {Linha({Campo("NATUREZA DA OPERAÇÃO", doc.naturezaOperacao, kCresce), Campo("CFOP", doc.cfop),
              Campo("EMISSÃO", formatarDataHora(doc.dataEmissao)),
              Campo("TOMADOR DO SERVIÇO", tomadorNaLinha(doc))}),
       linhaDeCampos({{doc.naturezaOperacao, 0, 3},
                      {doc.cfop},
                      {formatarDataHora(doc.dataEmissao)},
                      {tomadorNaLinha(doc)}})},
      {Linha({Campo("ORIGEM DA PRESTAÇÃO", lugar(doc.origem), kCresce),
              Campo("DESTINO DA PRESTAÇÃO", lugar(doc.destino), kCresce)}),
       linhaDeCampos({{lugar(doc.origem), 0, 3}, {lugar(doc.destino), 0, 3}})}};
  if (doc.protocolo) {
    const std::string protocolo =
        doc.protocolo->numero + "  " + formatarDataHora(doc.protocolo->dataHora);
    cabeca.push_back({Linha({Campo("PROTOCOLO DE AUTORIZAÇÃO DE USO", protocolo, kCresce),
                             Campo("SITUAÇÃO", situacaoTexto)}),
                      linhaDeCampos({{protocolo, 0, 3}, {situacaoTexto}})});
  }
  const double alturaCabecalho = doc.qrCode.empty() ? kCabecalhoSemQr : kCabecalhoComQr;
  folhas::Entrada e;
  e.cabeca = alturaCabecalho;
  for (const auto& b : cabeca) e.cabeca += b.altura;
  e.partes.resize(kObs + 1);
  // The stub stands above the first header: a part of the first sheet.
  if (!os) e.partes[kCanhotoTopo].fatias = {kCanhoto};
  for (std::size_t i = 0; i < 5; ++i) {
    if (*partes[i]) e.partes[kRem + i].fatias = {alturaParte(**partes[i], i == 4)};
  }
  if (const auto& s = doc.servico;
      !s.descricao.empty() || !s.quantidade.empty() || !doc.ufsPercurso.empty()) {
    e.partes[kServico].fatias = {kTituloSecao + linhaDeCampos({{s.descricao, 0, 3}, {}, {}}) +
                                 kFimSecao};
  }
  // Labels keep one line: they do not wrap, and a DACTE box is at least as
  // wide as its label (dacte.css).
  if (!os) {
    // the quantities' row has no height without quantities
    e.partes[kCarga].fatias = {
        kTituloSecao +
        linhaDeCampos(
            {{}, {doc.carga.produtoPredominante, 0, 3}, {doc.carga.outrasCaracteristicas, 0, 3}}) +
        (doc.carga.quantidades.empty() ? 0 : kLinhaCampos) + kFimSecao};
  }
  {
    // One slice per component, then the total line; a name may wrap.
    auto& p = e.partes[kComp];
    p.cabeca = kTituloSecao + kTitulosTabela + kFimSecao;
    const double larguraNome = (194.0 * 0.78 - 7 * kPx) / kFolgaLargura;
    for (const auto& c : doc.componentes) {
      p.fatias.push_back(kLinhaTabela +
                         static_cast<double>(m::linhas(c.nome, larguraNome, 7) - 1) * linha(7));
    }
    p.fatias.push_back(kLinhaTabela);
  }
  e.partes[kIcms].fatias = {kTituloSecao + kLinhaDestaque + kFimSecao};
  if (doc.ibsCbs) {
    e.partes[kReforma].fatias = {kTituloSecao + 2 * kLinhaCampos + kFimSecao};
  }
  if (const double referenciados = alturaReferenciados(doc); referenciados > 0) {
    e.partes[kReferenciados].fatias = {referenciados};
  }
  if (!doc.documentos.empty()) {
    // One slice per row of two documents; a long description wraps.
    auto& p = e.partes[kDocs];
    p.cabeca = kTituloSecao + kTitulosTabela + kFimSecao;
    for (std::size_t i = 0; i < doc.documentos.size(); i += 2) {
      std::size_t linhas = 1;
      for (std::size_t k = i; k < std::min(i + 2, doc.documentos.size()); ++k) {
        const auto& d = doc.documentos[k];
        linhas = std::max(linhas, m::linhas(d.descricao + " Série " + d.serie + " Nº " + d.numero,
                                            kLarguraDocumento / kFolgaLargura, 7));
      }
      p.fatias.push_back(static_cast<double>(linhas) * kLinhaDocumento);
    }
  }
  // The observations' lines; the modal's block and the fisco's box stand
  // under the last one, in its slice, so they never reach a sheet without a
  // line of the text above them.
  const double modal = alturaModal(doc.dadosModal);
  {
    auto& p = e.partes[kObs];
    p.cabeca = kTituloSecao + kFimSecao;
    p.fatias.assign(inicios.size(), linha(kFonteObs));
    p.fatias.back() += modal + alturaFisco(doc);
  }
  for (auto i : {kDocs, kComp, kObs})
    e.partes[i].inteira = folhas::soma(e.partes[i]) <= folhas::kParteCurta;
  auto plano = folhas::dividir(e);
  // The fisco's empty box never costs a sheet: without notes it is left out
  // where the form would need one more sheet for it.
  bool comFisco = true;
  if (doc.observacoesFisco.empty() && plano.size() > 1) {
    auto semFisco = e;
    semFisco.partes[kObs].fatias.back() -= alturaFisco(doc);
    semFisco.partes[kObs].inteira = folhas::soma(semFisco.partes[kObs]) <= folhas::kParteCurta;
    if (auto outro = folhas::dividir(semFisco); outro.size() < plano.size()) {
      comFisco = false;
      plano = std::move(outro);
    }
  }
  const std::size_t total = plano.size();
  Html todas;
  for (std::size_t n = 0; n < total; ++n) {
    const folhas::Folha& f = plano[n];
    auto tem = [&f](std::size_t p) { return f.de(p).fim > f.de(p).inicio; };
    // Each block with the height the splitter gave it.
    auto soma = [&f, &e](std::size_t p) {
      const auto t = f.de(p);
      const auto& parte = e.partes[p];
      double h = t.fim > t.inicio ? parte.cabeca : 0;
      for (std::size_t i = t.inicio; i < t.fim; ++i) h += parte.fatias[i];
      return h;
    };
    Html folha;
    auto bloco = [&](std::size_t p, Html html) {
      if (tem(p)) folha += marcado({std::move(html), soma(p)});
    };
    // the cut line under the stub is not part of its marked block
    if (tem(kCanhotoTopo)) folha += marcado({canhoto(doc), kCanhotoSemCorte});
    folha +=
        marcado({cabecalho(doc, "FOLHA " + std::to_string(n + 1) + "/" + std::to_string(total)),
                 alturaCabecalho});
    for (const auto& b : cabeca) folha += marcado(b);
    constexpr std::string_view titulos[] = {"REMETENTE", "DESTINATÁRIO", "EXPEDIDOR", "RECEBEDOR"};
    for (std::size_t i = 0; i < 4; ++i) {
      if (tem(kRem + i)) bloco(kRem + i, parte(titulos[i], **partes[i]));
    }
    bloco(kTomador, tomador(doc));
    bloco(kServico, servico(doc));
    bloco(kCarga, carga(doc.carga));
    bloco(kComp, componentes(doc, f.de(kComp).inicio, f.de(kComp).fim));
    bloco(kIcms, icms(doc));
    bloco(kReforma, reforma::secaoDacte(doc));
    bloco(kReferenciados, ctesReferenciados(doc));
    bloco(kDocs, documentosOriginarios(doc, f.de(kDocs).inicio, f.de(kDocs).fim));
    // The last sheet always has the observations, which fill it; an earlier
    // one carries them only when they continue there.
    const auto t = f.de(kObs);
    const bool ultima = n + 1 == total;
    if (tem(kObs) || ultima) {
      std::string_view trecho;
      if (t.fim > t.inicio) {
        const std::size_t a = inicios[t.inicio];
        const std::size_t b = t.fim < inicios.size() ? inicios[t.fim] : obs.size();
        trecho = std::string_view(obs).substr(a, b - a);
        while (!trecho.empty() && (trecho.back() == '\n' || trecho.back() == ' ')) {
          trecho.remove_suffix(1);
        }
      }
      Html observacoes =
          Secao("OBSERVAÇÕES", ultima ? "dacte-obs-cresce" : "",
                elemento("p", "obs", texto(total == 1 ? std::string_view(obs) : trecho)));
      // grown to the sheet's foot on the last, its height is not its own there
      folha += ultima ? observacoes : marcado({std::move(observacoes), soma(kObs)});
    }
    if (ultima) {
      folha += marcado({dadosDoModal(doc), modal});
      if (comFisco) folha += marcado({fisco(doc), alturaFisco(doc)});
    }
    todas += elemento("div", "dacte folha-a4", folha);
  }
  if (total == 1) return todas.str();
  return elemento("div", "folhas", todas).str();
}

}  // namespace dorvane::render
