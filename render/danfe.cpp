// DANFE: the A4 form of an NF-e. A document that does not fit one sheet is
// split into sheets here (render/folhas), each with the whole header frame,
// the operation lines and the item table's column titles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/formatar.hpp"
#include "render/alturas_a4.hpp"
#include "render/avisos.hpp"
#include "render/bloco.hpp"
#include "render/dados_da_nfe.hpp"
#include "render/folhas.hpp"
#include "render/formulario_a4.hpp"
#include "render/formularios.hpp"
#include "render/metricas_texto.hpp"
#include "render/primitivas.hpp"
#include "render/reforma_tributaria.hpp"
#include "render/rotulos.hpp"

namespace dorvane::render {

namespace {

namespace m = metricas;
using namespace alturas;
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

// transp/modFrete.
constexpr Rotulo kFretes[] = {{"0", "0-Emitente"},      {"1", "1-Destinatário"},
                              {"2", "2-Terceiros"},     {"3", "3-Próprio/Rem."},
                              {"4", "4-Próprio/Dest."}, {"9", "9-Sem frete"}};

// ide/finNFe: a normal NF-e (1) says nothing.
constexpr Rotulo kFinalidades[] = {{"2", "2 - Complementar"},
                                   {"3", "3 - Ajuste"},
                                   {"4", "4 - Devolução de mercadoria"},
                                   {"5", "5 - Nota de crédito"},
                                   {"6", "6 - Nota de débito"}};

// "Lote=.. Fab=.. Val=.. Qtd=.." for each batch with any data, the batches
// joined by " | ".
std::string textoDosLotes(const std::vector<model::Lote>& lotes) {
  std::string r;
  for (const auto& l : lotes) {
    std::string grupo;
    auto parte = [&grupo](std::string_view rotulo, std::string_view cru, const std::string& valor) {
      if (cru.empty()) return;
      if (!grupo.empty()) grupo += ' ';
      grupo.append(rotulo).append(valor);
    };
    parte("Lote=", l.numero, l.numero);
    parte("Fab=", l.fabricacao, formatarData(l.fabricacao));
    parte("Val=", l.validade, formatarData(l.validade));
    parte("Qtd=", l.quantidade, formatarQuantidade(l.quantidade, 0, 3));
    if (grupo.empty()) continue;
    if (!r.empty()) r += " | ";
    r += grupo;
  }
  return r;
}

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

Html cabecalho(const model::DocumentoNfe& doc, const std::string& folha) {
  const auto& e = doc.emitente.endereco;
  Html ender = texto(model::juntarEndereco(e.logradouro, e.numero, e.bairro)) + quebra() +
               texto(formatarCep(e.cep) + " " + e.municipio + " - " + e.uf) + quebra() +
               texto("Fone " + formatarFone(e.fone));

  Html tipo = div("danfe-tipo", elemento("span", "danfe-tipo-legenda",
                                         texto("0 - ENTRADA") + quebra() + texto("1 - SAÍDA")) +
                                    elemento("span", "danfe-tipo-box", texto(doc.tipoOperacao)));
  Html nf = div("danfe-nf", texto("Nº " + formatarNumeroDoc(doc.numero)) + quebra() +
                                texto("SÉRIE " + doc.serie) + quebra() + texto(folha));

  // On security paper the second bar code takes the consultation text's place.
  const std::string dados = dadosDaNfe(doc);
  Html consulta =
      !dados.empty()
          ? div("dados-nfe", CodigoBarras(dados, kAlturaCodigoChave))
          : div("chave-consulta", texto("Consulta de autenticidade no portal nacional da NF-e") +
                                      quebra() + texto(kPortalNfe) + quebra() +
                                      texto("ou no site da Sefaz Autorizadora"));

  return a4::cabecalho(
      a4::blocoEmitente(doc.emitente.nome, ender),
      a4::blocoTitulo("DANFE", "Documento Auxiliar da Nota Fiscal Eletrônica", tipo + nf),
      a4::blocoChave(doc.chave, consulta));
}

// The protocol box: on security paper it holds the "dados da NF-e" (their
// digits by four); a protocol that denies or authorizes nothing adds its
// status.
struct CampoProtocolo {
  std::string_view rotulo;
  std::string valor;
};

CampoProtocolo campoProtocolo(const model::DocumentoNfe& doc) {
  if (temDadosDaNfe(doc)) return {"DADOS DA NF-e", model::formatarChave(dadosDaNfe(doc))};
  CampoProtocolo c{"PROTOCOLO DE AUTORIZAÇÃO DE USO", "—"};
  if (doc.protocolo) {
    const auto& p = *doc.protocolo;
    c.valor = p.numero + (p.numero.empty() || p.dataHora.empty() ? "" : "  ") +
              formatarDataHora(p.dataHora);
    if (const auto motivo = model::situacaoDe(doc).motivo; !motivo.empty()) {
      c.valor += (c.valor.empty() ? "" : " — ") + motivo;
    }
  }
  return c;
}

// The purpose, when the NF-e is not a normal one.
std::optional<std::string_view> finalidade(const model::DocumentoNfe& doc) {
  if (doc.finalidade.empty() || doc.finalidade == "1") return std::nullopt;
  return rotuloDe(kFinalidades, doc.finalidade);
}

Bloco linhaOperacao(const model::DocumentoNfe& doc) {
  const auto protocolo = campoProtocolo(doc);
  std::vector<DefCampo> campos{{"NATUREZA DA OPERAÇÃO", doc.naturezaOperacao, Largura::Cresce}};
  if (const auto f = finalidade(doc)) {
    campos.push_back({"FINALIDADE DA EMISSÃO", std::string(*f), Largura::Finalidade});
  }
  campos.push_back({protocolo.rotulo, protocolo.valor, Largura::Cresce});
  return camposEmLinha(campos);
}

Bloco linhaInscricoes(const model::DocumentoNfe& doc) {
  return camposEmLinha({{"INSCRIÇÃO ESTADUAL", formatarIE(doc.emitente.ie)},
                        {"INSCRIÇÃO ESTADUAL DO SUBST. TRIBUT.", formatarIE(doc.emitente.iest)},
                        {"CNPJ", formatarCnpjCpf(doc.emitente.documento), Largura::Cnpj}});
}

// A pickup or delivery place: its party and its address.
Bloco local(std::string_view titulo, const std::optional<model::Parte>& p) {
  if (!p) return {};
  const auto& e = p->endereco;
  return secaoDeBlocos(
      titulo, "",
      {camposEmLinha({{"NOME / RAZÃO SOCIAL", p->nome, Largura::Cresce},
                      {"CNPJ / CPF", formatarCnpjCpf(p->documento), Largura::Cnpj},
                      {"INSCRIÇÃO ESTADUAL", formatarIE(p->ie), Largura::Cnpj}}),
       camposEmLinha({{"ENDEREÇO", model::juntarEndereco(e.logradouro, e.numero, e.complemento),
                       Largura::Cresce},
                      {"BAIRRO / DISTRITO", e.bairro},
                      {"CEP", formatarCep(e.cep), Largura::Cep},
                      {"MUNICÍPIO", e.municipio},
                      {"FONE / FAX", formatarFone(e.fone)},
                      {"UF", e.uf, Largura::Uf}})});
}

constexpr std::string_view kTituloRetirada = "INFORMAÇÕES DO LOCAL DE RETIRADA";
constexpr std::string_view kTituloEntrega = "INFORMAÇÕES DO LOCAL DE ENTREGA";

Bloco destinatario(const model::DocumentoNfe& doc, const Layout& l) {
  const auto& d = doc.destinatario;
  const auto& e = d.endereco;
  const char* data = l.entrada ? "DATA DA ENTRADA" : "DATA DA SAÍDA";
  const char* hora = l.entrada ? "HORA DA ENTRADA" : "HORA DA SAÍDA";
  return secaoDeBlocos(
      "DESTINATÁRIO / REMETENTE", "",
      {camposEmLinha({{"NOME / RAZÃO SOCIAL", d.nome, Largura::Cresce},
                      {"CNPJ / CPF", formatarCnpjCpf(d.documento), Largura::Cnpj},
                      {"DATA DA EMISSÃO", formatarData(doc.dataEmissao), Largura::Data}}),
       camposEmLinha({{"ENDEREÇO", model::juntarEndereco(e.logradouro, e.numero, e.complemento),
                       Largura::Cresce},
                      {"BAIRRO / DISTRITO", e.bairro},
                      {"CEP", formatarCep(e.cep), Largura::Cep},
                      {data, formatarData(doc.dataSaidaEntrada), Largura::Data}}),
       camposEmLinha({{"MUNICÍPIO", e.municipio, Largura::Cresce},
                      {"FONE / FAX", formatarFone(e.fone)},
                      {"UF", e.uf, Largura::Uf},
                      {"INSCRIÇÃO ESTADUAL", formatarIE(d.ie), Largura::Cnpj},
                      {hora, formatarHora(doc.dataSaidaEntrada), Largura::Data}})});
}

// The recipient, then the pickup and delivery places the document names,
// each marked with its own height.
Bloco destinatarioELocais(const model::DocumentoNfe& doc, const Layout& l) {
  Bloco r;
  for (const Bloco& b : {destinatario(doc, l), local(kTituloRetirada, doc.retirada),
                         local(kTituloEntrega, doc.entrega)}) {
    r.html += marcado(b);
    r.altura += b.altura;
  }
  return r;
}

bool temFatura(const model::Fatura& f) {
  return !f.numero.empty() || !f.valorOriginal.empty() || !f.desconto.empty() ||
         !f.valorLiquido.empty();
}

bool temCobranca(const model::DocumentoNfe& doc) {
  return temFatura(doc.fatura) || !doc.duplicatas.empty();
}

// The invoice's numbers, then the instalments, which flow side by side and
// wrap.
Bloco duplicatas(const model::DocumentoNfe& doc) {
  std::vector<Bloco> blocos;
  if (const auto& f = doc.fatura; temFatura(f)) {
    blocos.push_back(camposEmLinha({{"NÚMERO DA FATURA", f.numero, Largura::Cresce},
                                    {"VALOR ORIGINAL", formatarMoeda(f.valorOriginal), {}, true},
                                    {"VALOR DO DESCONTO", formatarMoeda(f.desconto), {}, true},
                                    {"VALOR LÍQUIDO", formatarMoeda(f.valorLiquido), {}, true}}));
  }
  if (!doc.duplicatas.empty()) {
    constexpr double disponivel = 194.0 - 8 * kPx;
    constexpr double folga = (12 + 10 + 2 + 4) * kPx;  // gaps, padding, border, flex gap
    Html dups;
    double linha = 0;
    int linhas = 1;
    for (const auto& d : doc.duplicatas) {
      const std::string numero = "Nº " + d.numero;
      const std::string vencimento = "Venc. " + formatarData(d.vencimento);
      const std::string valor = "R$ " + formatarMoeda(d.valor);
      dups +=
          div("dup", elemento("span", "", texto(numero)) + elemento("span", "", texto(vencimento)) +
                         elemento("span", "", texto(valor)));
      const double w =
          (m::largura(numero, 7.5) + m::largura(vencimento, 7.5) + m::largura(valor, 7.5)) *
              kFolgaLargura +
          folga;
      if (linha > 0 && linha + w > disponivel) {
        ++linhas;
        linha = 0;
      }
      linha += w;
    }
    // padding, and each line's box (7.5pt, padding, border) and gap
    blocos.push_back(
        {div("duplicatas", dups), 6 * kPx + linhas * ((2 + 2 + 4) * kPx + alturas::linha(7.5))});
  }
  return secaoDeBlocos("FATURA / DUPLICATAS", "", blocos);
}

// The tax boxes in the form's order. Those marked optional are drawn only
// when the document gives them a positive value, so a plain document keeps
// its eleven boxes in two rows. The longest labels are shortened as the
// national layout does, so that six boxes a row keep them whole.
struct CaixaImposto {
  std::string_view rotulo;
  std::string model::Totais::*valor;
  bool opcional = false;
};

constexpr CaixaImposto kCaixasImposto[] = {
    {"BASE DE CÁLCULO DO ICMS", &model::Totais::bcIcms},
    {"VALOR DO ICMS", &model::Totais::valorIcms},
    {"BASE DE CÁLC. ICMS ST", &model::Totais::bcIcmsSt},
    {"VALOR DO ICMS ST", &model::Totais::valorIcmsSt},
    {"V. IMP. IMPORTAÇÃO", &model::Totais::valorII, true},
    {"V. ICMS UF REMET.", &model::Totais::valorIcmsUfRemet, true},
    {"V. FCP UF DEST.", &model::Totais::valorFcpUfDest, true},
    {"V. ICMS UF DEST.", &model::Totais::valorIcmsUfDest, true},
    {"VALOR DO FCP", &model::Totais::valorFcp, true},
    {"VALOR DO FCP ST", &model::Totais::valorFcpSt, true},
    {"VALOR DO PIS", &model::Totais::valorPis, true},
    {"VALOR DA COFINS", &model::Totais::valorCofins, true},
    {"V. TOTAL DOS PRODUTOS", &model::Totais::valorProdutos},
    {"VALOR DO FRETE", &model::Totais::valorFrete},
    {"VALOR DO SEGURO", &model::Totais::valorSeguro},
    {"DESCONTO", &model::Totais::valorDesconto},
    {"OUTRAS DESPESAS", &model::Totais::valorOutros},
    {"VALOR DO IPI", &model::Totais::valorIpi},
    {"V. APROX. TRIBUTOS", &model::Totais::valorTributos, true},
    {"V. TOTAL C/ IBS/CBS", &model::Totais::valorTotalComIbsCbs, true},
    {"VALOR TOTAL DA NOTA", &model::Totais::valorTotal}};

// At most this many boxes share a row: a total of 13 digits and a label of
// 23 capitals still fit.
constexpr std::size_t kCaixasPorLinha = 6;

std::vector<const CaixaImposto*> caixasDoImposto(const model::Totais& t) {
  std::vector<const CaixaImposto*> r;
  for (const auto& c : kCaixasImposto) {
    if (!c.opcional || positivo(t.*c.valor)) r.push_back(&c);
  }
  return r;
}

// Rows of as even a length as the boxes allow, at least the two of the form.
std::size_t linhasDoImposto(std::size_t caixas) {
  return std::max<std::size_t>(2, (caixas + kCaixasPorLinha - 1) / kCaixasPorLinha);
}

// The last box, the document's total, stands out.
Bloco imposto(const model::Totais& t) {
  const auto caixas = caixasDoImposto(t);
  const std::size_t linhas = linhasDoImposto(caixas.size());
  std::vector<Bloco> r;
  std::size_t i = 0;
  for (std::size_t n = 0; n < linhas; ++n) {
    // The last rows take the boxes that do not divide evenly, as the form's
    // five over six.
    const std::size_t fim =
        i + caixas.size() / linhas + (n >= linhas - caixas.size() % linhas ? 1 : 0);
    std::vector<DefCampo> linha;
    for (; i < fim; ++i) {
      linha.push_back({caixas[i]->rotulo,
                       formatarMoeda(t.*caixas[i]->valor),
                       {},
                       true,
                       i + 1 == caixas.size()});
    }
    r.push_back(camposEmLinha(linha));
  }
  return secaoDeBlocos("CÁLCULO DO IMPOSTO", "", r);
}

// The volume boxes for every vol group: quantities and weights added up;
// species, brand and numbering shown once when the groups agree, joined when
// they differ and the whole is short, else "DIVERSAS".
struct ResumoVolumes {
  std::string quantidade, especie, marca, numeracao, pesoBruto, pesoLiquido;
};

// Joined texts longer than this many characters give way to "DIVERSAS".
constexpr std::size_t kVolumesJuntos = 20;

std::size_t caracteres(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string textoDosVolumes(const std::vector<model::Volume>& vs,
                            std::string model::Volume::*campo) {
  std::vector<std::string_view> distintos;
  for (const auto& v : vs) {
    const std::string_view t = v.*campo;
    if (!t.empty() && std::find(distintos.begin(), distintos.end(), t) == distintos.end())
      distintos.push_back(t);
  }
  std::string r;
  for (const auto t : distintos) {
    if (!r.empty()) r += ", ";
    r += t;
  }
  return distintos.size() > 1 && caracteres(r) > kVolumesJuntos ? "DIVERSAS" : r;
}

// The sum of the groups' numbers with `casas` decimals, exact in integers;
// empty when no group has a number.
std::string somaDosVolumes(const std::vector<model::Volume>& vs, std::string model::Volume::*campo,
                           int casas) {
  long long escala = 1;
  for (int i = 0; i < casas; ++i) escala *= 10;
  long long soma = 0;
  bool algum = false;
  for (const auto& v : vs) {
    if (const auto n = model::paraNumero(v.*campo)) {
      soma += std::llround(*n * static_cast<double>(escala));
      algum = true;
    }
  }
  if (!algum) return {};
  std::string r = std::to_string(soma / escala);
  if (casas > 0) {
    std::string fracao = std::to_string(std::llabs(soma % escala));
    r += "." + std::string(static_cast<std::size_t>(casas) - fracao.size(), '0') + fracao;
    if (soma < 0 && soma / escala == 0) r.insert(0, "-");
  }
  return r;
}

ResumoVolumes resumoDosVolumes(const std::vector<model::Volume>& vs) {
  using V = model::Volume;
  return {formatarQuantidade(somaDosVolumes(vs, &V::quantidade, 0), 0, 0),
          textoDosVolumes(vs, &V::especie),
          textoDosVolumes(vs, &V::marca),
          textoDosVolumes(vs, &V::numeracao),
          formatarQuantidade(somaDosVolumes(vs, &V::pesoBruto, 3), 3, 3),
          formatarQuantidade(somaDosVolumes(vs, &V::pesoLiquido, 3), 3, 3)};
}

Bloco transporte(const model::Transporte& t) {
  const ResumoVolumes v = resumoDosVolumes(t.volumes);
  return secaoDeBlocos(
      "TRANSPORTADOR / VOLUMES TRANSPORTADOS", "",
      {camposEmLinha(
           {{"NOME / RAZÃO SOCIAL", t.transportador, Largura::Cresce},
            {"FRETE POR CONTA", std::string(rotuloDe(kFretes, t.modalidade)), Largura::Frete},
            {"CÓDIGO ANTT", t.rntc, Largura::Antt},
            {"PLACA DO VEÍCULO", t.placa, Largura::Placa},
            {"UF", t.ufPlaca, Largura::Uf},
            {"CNPJ / CPF", formatarCnpjCpf(t.documento), Largura::Cnpj}}),
       camposEmLinha({{"ENDEREÇO", t.endereco, Largura::Cresce},
                      {"MUNICÍPIO", t.municipio},
                      {"UF", t.uf, Largura::Uf},
                      {"INSCRIÇÃO ESTADUAL", formatarIE(t.ie), Largura::Cnpj}}),
       camposEmLinha({{"QUANTIDADE", v.quantidade, {}, true},
                      {"ESPÉCIE", v.especie},
                      {"MARCA", v.marca},
                      {"NUMERAÇÃO", v.numeracao},
                      {"PESO BRUTO", v.pesoBruto, {}, true},
                      {"PESO LÍQUIDO", v.pesoLiquido, {}, true}})});
}

// Batch text, additional product information and the item's IBS/CBS/IS,
// under the description.
std::string notaDoItem(const model::Item& it) {
  std::string nota;
  for (const std::string& parte :
       {textoDosLotes(it.lotes), it.infoAdic, reforma::linhaDoItem(it)}) {
    if (parte.empty()) continue;
    if (!nota.empty()) nota += " — ";
    nota += parte;
  }
  return nota;
}

// ---- Item table -------------------------------------------------------------

constexpr double kLarguraTabela = 194.0;
// The description keeps at least this much of the width; a table of very
// wide values leaves it at least the narrow width, when any measure can.
constexpr double kDescricaoMinima = 48.0;
constexpr double kDescricaoEstreita = 20.0;
constexpr double kFonteTitulos = 6.0;  // th, at most
constexpr double kFonteNota = 6.0;     // .item-info

// How tight the table is set: the type of the cells (the titles' between
// 5.5 and 6 pt), the cells' side padding in px, the widest a code's column
// grows (a longer code wraps between any two characters) and the cells'
// letter spacing in px. Tried in order until the description keeps its
// minimum. The print rounds each character's advance up to whole pixels, so
// below 6 pt digits take no less room: the last measure, at the 5 pt the
// national layout allows for this block, draws them half a pixel closer.
// It holds every value at the schema's widest (totals of 13 digits in five
// columns, a unit value with 10 decimals, a quantity with 4) whole and
// leaves the description some 8 mm.
struct Medida {
  double fonte;
  double folgaPx;
  double codigoMaximo;  // mm
  double espacoPx;
};
constexpr Medida kMedidas[] = {
    {7.0, 3, 26, 0}, {6.5, 3, 24, 0}, {6.0, 3, 22, 0}, {6.0, 1, 16, 0}, {5.0, 1, 10, -0.5}};

// The width in mm of a text as the print sets it: each character's advance
// rounded up to whole pixels, plus the letter spacing.
double larguraImpressa(std::string_view v, double pt, bool negrito, double espacoPx) {
  double px = 0;
  for (std::size_t i = 0; i < v.size();) {
    std::size_t n = 1;
    while (i + n < v.size() && (static_cast<unsigned char>(v[i + n]) & 0xC0) == 0x80) ++n;
    px += std::ceil(m::largura(v.substr(i, n), pt, negrito) / m::kMmPorPx - 0.02) + espacoPx;
    i += n;
  }
  return px * m::kMmPorPx;
}

// Cell padding on both sides and the rule, in mm.
constexpr double folgaCelula(const Medida& m) {
  return (2 * m.folgaPx + 1) * metricas::kMmPorPx;
}

struct Coluna {
  std::string_view cabecalho;
  std::string_view classe;  // "num" or none
  std::vector<std::string> valores;
  double largura = 0;  // mm; the description's is what the others leave
};

struct TabelaItens {
  std::vector<Coluna> colunas;  // [0] code, [1] description
  std::vector<std::string> notas;
  Medida medida = kMedidas[0];
  double alturaTitulos = 0;          // thead row
  std::vector<double> alturaLinhas;  // one per item
};

// The titles follow the cells' type down to 5.5 pt: smaller, the print's
// rounded advances split their words ("NCM /SH") for a text reader.
double fonteTitulos(const Medida& m) {
  return std::clamp(m.fonte, 5.5, kFonteTitulos);
}

// The width a column needs set as `m` for its values (a code's no wider than
// the measure allows) and for the longest word of its title.
double larguraNecessaria(const Coluna& c, const Medida& medida, bool codigo) {
  double maior = 0;
  std::string_view titulo = c.cabecalho;
  for (std::size_t i = 0; i <= titulo.size();) {
    std::size_t j = std::min(titulo.find(' ', i), titulo.size());
    maior =
        std::max(maior, larguraImpressa(titulo.substr(i, j - i), fonteTitulos(medida), true, 0));
    i = j + 1;
  }
  double valores = 0;
  for (const auto& v : c.valores) {
    valores = std::max(valores, larguraImpressa(v, medida.fonte, false, medida.espacoPx));
  }
  if (codigo) valores = std::min(valores, medida.codigoMaximo);
  return std::max(maior, valores) * kFolgaLargura + folgaCelula(medida);
}

TabelaItens montarTabela(const model::DocumentoNfe& doc, const Layout& l) {
  TabelaItens t;
  auto coluna = [&t](std::string_view cabecalho, std::string_view classe) {
    t.colunas.push_back({cabecalho, classe, {}, 0});
  };
  coluna("CÓDIGO PRODUTO", "");
  coluna("DESCRIÇÃO DO PRODUTO / SERVIÇO", "desc");
  coluna("NCM/SH", "");
  // Simples Nacional issuers (CRT 1 and 4) write a CSOSN after the origin.
  const bool simples = doc.regimeTributario == "1" || doc.regimeTributario == "4";
  coluna(simples ? "O/CSOSN" : "O/CST", "");
  coluna("CFOP", "");
  coluna("UNID", "");
  coluna("QUANT", "num");
  coluna("VALOR UNIT", "num");
  coluna("VALOR TOTAL", "num");
  coluna("B.CÁLC ICMS", "num");
  coluna("VALOR ICMS", "num");
  if (l.colunaSt) coluna("VALOR ICMS ST", "num");
  if (l.colunasIpi) coluna("VALOR IPI", "num");
  coluna("ALÍQ. ICMS", "num");
  if (l.colunasIpi) coluna("ALÍQ. IPI", "num");
  for (auto& c : t.colunas) c.valores.reserve(doc.itens.size());
  t.notas.reserve(doc.itens.size());

  for (const auto& it : doc.itens) {
    std::size_t k = 0;
    auto por = [&t, &k](std::string v) { t.colunas[k++].valores.push_back(std::move(v)); };
    por(it.codigo);
    por(it.descricao);
    por(it.ncm);
    por(it.cst);
    por(it.cfop);
    por(it.unidade);
    por(formatarQuantidade(it.quantidade, 0, 4));
    por(formatarQuantidade(it.valorUnitario, 2, 10));
    por(formatarMoeda(it.valorTotal));
    por(formatarMoeda(it.bcIcms));
    por(formatarMoeda(it.valorIcms));
    if (l.colunaSt) por(formatarMoeda(it.valorIcmsSt));
    if (l.colunasIpi) por(formatarMoeda(it.valorIpi));
    por(formatarQuantidade(it.aliqIcms, 0, 4));
    if (l.colunasIpi) por(formatarQuantidade(it.aliqIpi, 0, 4));
    t.notas.push_back(notaDoItem(it));
  }

  // The loosest measure at 6 pt or more with which every column but the
  // description fits and leaves the description its minimum; failing that,
  // the loosest that leaves it a narrow column; failing that, the tightest.
  auto medir = [&t](const Medida& medida) {
    t.medida = medida;
    double outras = 0;
    for (std::size_t i = 0; i < t.colunas.size(); ++i) {
      if (i == 1) continue;
      t.colunas[i].largura = larguraNecessaria(t.colunas[i], medida, i == 0);
      outras += t.colunas[i].largura;
    }
    t.colunas[1].largura = kLarguraTabela - outras;
    return t.colunas[1].largura;
  };
  const Medida* escolhida = nullptr;
  for (double minimo : {kDescricaoMinima, kDescricaoEstreita}) {
    for (const Medida& medida : kMedidas) {
      if (minimo == kDescricaoMinima && medida.fonte < 6) break;
      if (medir(medida) >= minimo) {
        escolhida = &medida;
        break;
      }
    }
    if (escolhida) break;
  }
  medir(escolhida ? *escolhida : std::end(kMedidas)[-1]);

  const double folga = folgaCelula(t.medida);
  const double titulos = fonteTitulos(t.medida);
  std::size_t linhasTitulo = 1;
  for (const auto& c : t.colunas) {
    linhasTitulo = std::max(
        linhasTitulo, m::linhas(c.cabecalho, (c.largura - folga) / kFolgaLargura, titulos, true));
  }
  t.alturaTitulos = static_cast<double>(linhasTitulo) * alturas::linha(titulos) + 3 * m::kMmPorPx;

  // Only the description (with its note) and the code wrap.
  const double fonte = t.medida.fonte;
  const double linha = alturas::linha(fonte);
  const double larguraDesc = (t.colunas[1].largura - folga) / kFolgaLargura;
  const double larguraCodigo = (t.colunas[0].largura - folga) / kFolgaLargura;
  t.alturaLinhas.reserve(doc.itens.size());
  for (std::size_t i = 0; i < doc.itens.size(); ++i) {
    double desc =
        static_cast<double>(m::linhas(t.colunas[1].valores[i], larguraDesc, fonte)) * linha;
    if (!t.notas[i].empty()) {
      desc += static_cast<double>(m::linhas(t.notas[i], larguraDesc, kFonteNota)) *
              alturas::linha(kFonteNota);
    }
    const double cod =
        static_cast<double>(m::linhas(t.colunas[0].valores[i], larguraCodigo, fonte)) * linha;
    // In print a row's rules are a picture under it and its cells take 2 px
    // of padding above and below in their place (on screen: 1 px and a
    // rule), so the printed row is the taller.
    t.alturaLinhas.push_back(std::max(desc, cod) + 4 * m::kMmPorPx);
  }
  return t;
}

// The column widths and the type size travel as custom properties of the
// table, which the stylesheet gives to the cells by position (in print each
// row is laid out as a table of its own).
std::string estiloTabela(const TabelaItens& t) {
  std::string s = "--itens-fonte:" + comprimentoCss(t.medida.fonte, 1, "pt") +
                  ";--itens-titulos:" + comprimentoCss(fonteTitulos(t.medida), 1, "pt") +
                  ";--itens-folga:" + comprimentoCss(t.medida.folgaPx, 0, "px") +
                  ";--itens-espaco:" + comprimentoCss(t.medida.espacoPx, 1, "px");
  for (std::size_t i = 0; i < t.colunas.size(); ++i) {
    if (i == 1) continue;
    s += ";--col-" + std::to_string(i + 1) + ":" + comprimentoCss(t.colunas[i].largura, 2, "mm");
  }
  return s;
}

// 3 px dashes 3 px apart, as on screen, along a whole row.
constexpr TracoDeItens kTracoItens{"traco-itens-danfe", 3, 3, 733};

// Items [inicio, fim) under the column titles; with none, the titles and the
// filler row alone. The first sheet's also holds the path of the rows' rules.
Html itens(const TabelaItens& t, std::size_t inicio, std::size_t fim, bool primeiraFolha) {
  Html ths;
  for (std::size_t i = 0; i < t.colunas.size(); ++i) {
    // The path the rows' rules draw goes once into the form.
    const Html definicao = i == 0 && primeiraFolha ? definicaoDoTraco(kTracoItens) : Html{};
    ths += elemento("th", i == 1 ? "desc" : "", definicao + texto(t.colunas[i].cabecalho));
  }
  // A sheet's first row has no rule above it.
  const Html tracoDaPrimeira = tracoDaLinha(kTracoItens, false);
  const Html tracoDasOutras = tracoDaLinha(kTracoItens, true);
  Html linhas;
  for (std::size_t n = inicio; n < fim; ++n) {
    Html tr;
    for (std::size_t i = 0; i < t.colunas.size(); ++i) {
      Html conteudo = i == 0 ? (n == inicio ? tracoDaPrimeira : tracoDasOutras) : Html{};
      conteudo += texto(t.colunas[i].valores[n]);
      if (i == 1 && !t.notas[n].empty()) conteudo += div("item-info", texto(t.notas[n]));
      tr += elemento("td", t.colunas[i].classe, conteudo);
    }
    linhas += elemento("tr", "", tr, {{"data-altura", comprimentoCss(t.alturaLinhas[n], 2, "")}});
  }

  // One empty cell per column: the filler row stretches to the bottom of the
  // section so that the column rules reach the next block.
  Html vazias;
  for (std::size_t i = 0; i < t.colunas.size(); ++i) vazias += elemento("td", "");
  linhas += elemento("tr", "itens-filler", vazias);

  const std::string estilo = estiloTabela(t);
  Html tabela = elemento(
      "table", "itens",
      elemento("thead", "",
               elemento("tr", "", ths, {{"data-altura", comprimentoCss(t.alturaTitulos, 2, "")}})) +
          elemento("tbody", "", linhas),
      {{"style", estilo}});
  return Secao("DADOS DOS PRODUTOS / SERVIÇOS", "secao-itens", div("itens-wrap", tabela));
}

Bloco issqn(const model::DocumentoNfe& doc) {
  const auto& t = doc.totais;
  return secaoDeBlocos(
      "CÁLCULO DO ISSQN", "",
      {camposEmLinha({{"INSCRIÇÃO MUNICIPAL", doc.emitente.im, Largura::Cresce},
                      {"VALOR TOTAL DOS SERVIÇOS", formatarMoeda(t.valorServicos), {}, true},
                      {"BASE DE CÁLCULO DO ISSQN", formatarMoeda(t.bcIssqn), {}, true},
                      {"VALOR DO ISSQN", formatarMoeda(t.valorIssqn), {}, true}})});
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

// ---- Sheets -------------------------------------------------------------------

// Heights of the fixed blocks, from the stylesheet (CSS px): a row of field
// boxes is its padding, the label's line, the value's line and its rule.
// The key block, the tallest of the header frame's fixed blocks, with the
// frame's rule.
constexpr double kCabecalhoFixo = 128 * kPx;
constexpr double kLarguraNomeEmitente = 194.0 * 2 / 5 - 12 * kPx;
constexpr double kFonteAdicionais = 7.5;
constexpr double kLarguraAdicionais = 194.0 * 2 / 3 - 11 * kPx;
constexpr double kColunaAdicionaisMinima = 60 * kPx;
// What the additional data may take of the first sheet when the items
// continue on the next: the rest follows the last item.
constexpr double kAdicionaisNaPrimeira = 70.0;
// The cutting line above the stub: its rule and margins.
constexpr double kSeparadorCanhoto = 7 * kPx;
constexpr double kAlturaCanhoto = kSeparadorCanhoto + (6 + 6 + 1 + 4) * kPx + kRotulo + kValor;
constexpr double kFonteCanhoto = 7.5;
constexpr double kLarguraCanhoto = 194.0 - (96 + 11) * kPx;

// The header frame is as high as its tallest block: the key block, or the
// issuer's when its name or address lines wrap.
double alturaCabecalho(const model::DocumentoNfe& doc) {
  const auto& e = doc.emitente.endereco;
  const auto nome = m::linhas(doc.emitente.nome, kLarguraNomeEmitente / kFolgaLargura, 12, true);
  const auto ender = m::linhas(model::juntarEndereco(e.logradouro, e.numero, e.bairro),
                               kLarguraNomeEmitente / kFolgaLargura, 8) +
                     m::linhas(formatarCep(e.cep) + " " + e.municipio + " - " + e.uf,
                               kLarguraNomeEmitente / kFolgaLargura, 8);
  // paddings, margins and rule around the label, the name and the address
  // lines, the phone's line the last of them
  const double emitente = (8 + 6 + 4 + 1) * kPx + linha(6) + static_cast<double>(nome) * linha(12) +
                          static_cast<double>(ender + 1) * linha(8);
  // The second bar code (10.8 mm) in place of three 6 pt lines may make the
  // key's block the taller.
  const double chave =
      kCabecalhoFixo + (dadosDaNfe(doc).empty() ? 0 : 10.8 - 3 * linha(6) + 3 * kPx);
  return std::max(emitente, chave);
}

// The text of the additional data, split into slices of lines.
struct TextoEmLinhas {
  std::string texto;
  std::vector<std::size_t> inicios;  // byte offset of each line
  std::string_view linhas(std::size_t de, std::size_t ate) const {
    const std::size_t a = inicios[de];
    const std::size_t b = ate < inicios.size() ? inicios[ate] : texto.size();
    std::string_view s(texto.data() + a, b - a);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
    return s;
  }
};

// The additional data on the first sheet; `continuacao` for the lines that
// did not fit there, after the items of the following sheets, where the
// section takes the sheet's free height when no items are left to do so.
Html dadosAdicionais(std::string_view info, bool continuacao = false, bool cresce = false) {
  auto rotulo = [](std::string_view t) { return elemento("span", "campo-rotulo", texto(t)); };
  return Secao("DADOS ADICIONAIS", cresce ? "dados-adic-cresce" : "",
               div("dados-adic", div("dados-adic-col",
                                     rotulo(continuacao ? "INFORMAÇÕES COMPLEMENTARES (CONTINUAÇÃO)"
                                                        : "INFORMAÇÕES COMPLEMENTARES") +
                                         elemento("p", "", texto(info))) +
                                     div("dados-adic-col", rotulo("RESERVADO AO FISCO"))));
}

std::string textoFolha(std::size_t n, std::size_t total) {
  return "FOLHA " + std::to_string(n) + "/" + std::to_string(total);
}

}  // namespace

std::string renderizarDanfe(const model::DocumentoNfe& doc) {
  const Layout l = decidir(doc);
  const TabelaItens tabela = montarTabela(doc, l);

  TextoEmLinhas adicionais{informacoesAdicionais(doc), {}};
  adicionais.inicios = m::inicioDasLinhas(adicionais.texto, kLarguraAdicionais / kFolgaLargura,
                                          kFonteAdicionais, false, true);

  // The flow of parts, in the order of the form; the items section and
  // everything above it (header frame, notice, operation lines) are on
  // every sheet and make its head. The first sheet also carries, at its
  // foot, the ISSQN, the additional data and the receipt stub; additional
  // lines that do not fit there continue after the last items.
  enum Parte : std::size_t { kDest, kDup, kImposto, kReforma, kTransp, kItens, kAdic };
  const model::Situacao situacao = model::situacaoDe(doc);
  const std::string marca = "\x01";  // stands for the sheet number, below
  folhas::Entrada e;
  const Bloco cabeca[] = {{cabecalho(doc, marca), alturaCabecalho(doc)},
                          {avisosFolha(situacao), alturaAvisosFolha(situacao)},
                          linhaOperacao(doc),
                          linhaInscricoes(doc)};
  e.cabeca = kTituloSecao + tabela.alturaTitulos + kFimSecao;
  for (const auto& b : cabeca) e.cabeca += b.altura;
  e.partes.resize(kAdic + 1);
  const Bloco blocos[] = {destinatarioELocais(doc, l), temCobranca(doc) ? duplicatas(doc) : Bloco{},
                          imposto(doc.totais), Bloco{}, transporte(doc.transporte)};
  for (std::size_t p = kDest; p <= kTransp; ++p) {
    if (!blocos[p].html.vazio()) e.partes[p].fatias = {blocos[p].altura};
  }
  if (const auto linhas = reforma::linhasDaSecaoDanfe(doc); linhas > 0) {
    e.partes[kReforma].fatias = {kTituloSecao + static_cast<double>(linhas) * kLinhaCampos +
                                 kFimSecao};
  }
  e.partes[kItens].fatias = tabela.alturaLinhas;

  const Bloco blocoIssqn = l.issqn ? issqn(doc) : Bloco{};
  const std::string canhotoTexto = doc.emitente.nome + doc.destinatario.nome +
                                   enderecoCanhoto(doc.destinatario.endereco) +
                                   "RECEBEMOS DE OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA "
                                   "FISCAL ELETRÔNICA Nº 000.000.000. EMISSÃO: 00/00/0000 VALOR "
                                   "TOTAL: " +
                                   formatarMoeda(doc.totais.valorTotal) + " DESTINATÁRIO:  - ";
  const double canhotoAltura =
      kAlturaCanhoto + static_cast<double>(m::linhas(canhotoTexto, kLarguraCanhoto / kFolgaLargura,
                                                     kFonteCanhoto, true)) *
                           alturas::linha(kFonteCanhoto);

  // The additional data's section: its title, label and paddings around the
  // lines and at least the column's minimum height (its padding included).
  // The label is inline: its line is as high as the column's 8pt text.
  const double linhaAdic = alturas::linha(kFonteAdicionais);
  const double caixaAdic = kTituloSecao + (3 + 3 + 2) * kPx + linha(8) + kFimSecao;
  const double minimoAdic = kTituloSecao + kColunaAdicionaisMinima + kFimSecao;
  auto alturaAdic = [&](std::size_t linhas) {
    return std::max(minimoAdic, caixaAdic + static_cast<double>(linhas) * linhaAdic);
  };
  const std::size_t linhasAdic = adicionais.inicios.size();
  double antesDosItens = e.cabeca;
  for (std::size_t p = kDest; p < kItens; ++p) antesDosItens += folhas::soma(e.partes[p]);
  const double livre =
      e.altura - antesDosItens - folhas::soma(e.partes[kItens]) - blocoIssqn.altura - canhotoAltura;
  std::size_t naPrimeira = linhasAdic;
  if (alturaAdic(linhasAdic) > livre) {
    // With every item on the first sheet the text takes the rest of it;
    // when the items continue anyway it takes up to a fixed share.
    const double espaco = livre >= minimoAdic ? livre : kAdicionaisNaPrimeira;
    const auto cabem = static_cast<std::size_t>(std::max(0.0, (espaco - caixaAdic) / linhaAdic));
    naPrimeira = std::min(linhasAdic, std::max<std::size_t>(cabem, 1));
  }
  e.pePrimeira = blocoIssqn.altura + alturaAdic(naPrimeira) + canhotoAltura;
  {
    auto& p = e.partes[kAdic];
    p.cabeca = caixaAdic;
    p.fatias.assign(linhasAdic - naPrimeira, linhaAdic);
    p.inteira = folhas::soma(p) <= folhas::kParteCurta;
  }

  const auto plano = folhas::dividir(e);
  const std::size_t total = plano.size();
  // The head is drawn once (bar code included); the sheets differ only in
  // the sheet number, which a marker stands for. A document whose values
  // hold the marker character gets each head drawn whole.
  auto cabecaCom = [&](const std::string& folha) {
    Html h = marcado(folha == marca ? cabeca[0] : Bloco{cabecalho(doc, folha), cabeca[0].altura});
    for (std::size_t i = 1; i < std::size(cabeca); ++i) h += marcado(cabeca[i]);
    return h;
  };
  const Html modelo = cabecaCom(marca);
  const std::string& c = modelo.str();
  const std::size_t onde = c.find(marca);
  const bool unica = onde != std::string::npos && c.find(marca, onde + 1) == std::string::npos;
  Html todas;
  for (std::size_t n = 0; n < total; ++n) {
    const folhas::Folha& f = plano[n];
    auto tem = [&f](std::size_t p) { return f.de(p).fim > f.de(p).inicio; };
    const std::string numero = textoFolha(n + 1, total);
    Html folha = unica ? Html::confiavel(c.substr(0, onde)) + texto(numero) +
                             Html::confiavel(c.substr(onde + marca.size()))
                       : cabecaCom(numero);
    auto parte = [&](std::size_t p, Html html) {
      if (tem(p)) folha += marcado({std::move(html), folhas::soma(e.partes[p])});
    };
    // the recipient's block is its sections, each marked on its own
    if (tem(kDest)) folha += blocos[kDest].html;
    parte(kDup, blocos[kDup].html);
    parte(kImposto, blocos[kImposto].html);
    parte(kReforma, reforma::secaoDanfe(doc));
    parte(kTransp, blocos[kTransp].html);
    const bool comItens = n == 0 || tem(kItens);
    if (comItens) folha += itens(tabela, f.de(kItens).inicio, f.de(kItens).fim, n == 0);
    if (n == 0) {
      folha += marcado(blocoIssqn);
      folha += marcado({dadosAdicionais(adicionais.linhas(0, naPrimeira)), alturaAdic(naPrimeira)});
      folha += div("canhoto-sep") + marcado({canhoto(doc), canhotoAltura - kSeparadorCanhoto});
    }
    if (tem(kAdic)) {
      const auto t = f.de(kAdic);
      const auto linhas = static_cast<double>(t.fim - t.inicio);
      Bloco resto{dadosAdicionais(adicionais.linhas(naPrimeira + t.inicio, naPrimeira + t.fim),
                                  true, !comItens),
                  caixaAdic + linhas * linhaAdic};
      // grown to the sheet's foot, its height is not its own
      folha += comItens ? marcado(resto) : resto.html;
    }
    todas += elemento("div", "danfe folha-a4", folha);
  }
  if (total == 1) return todas.str();
  return elemento("div", "folhas", todas).str();
}

}  // namespace dorvane::render
