// DACTE: the A4 form of a CT-e or CT-e OS. The observations section takes the
// height the other blocks leave, so a one-page DACTE fills its page. A
// document that does not fit one sheet is split into sheets (render/folhas),
// each with the header frame and the operation lines; the components and
// the observations continue from sheet to sheet.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/formatar.hpp"
#include "render/alturas_a4.hpp"
#include "render/folhas.hpp"
#include "render/formulario_a4.hpp"
#include "render/formularios.hpp"
#include "render/metricas_texto.hpp"
#include "render/primitivas.hpp"

namespace dorvane::render {

namespace {

using a4::div;
using a4::texto;
using model::formatarCep;
using model::formatarCnpjCpf;
using model::formatarDataHora;
using model::formatarIE;
using model::formatarMoeda;
using model::formatarQuantidade;
using model::juntarEndereco;

constexpr OpcoesCampo kCresce{.classes = "cresce"};
constexpr OpcoesCampo kNum{.num = true};

// Codes outside the table are shown as written.
std::string_view rotuloModal(std::string_view modal) {
  if (modal == "01") return "Rodoviário";
  if (modal == "02") return "Aéreo";
  if (modal == "03") return "Aquaviário";
  if (modal == "04") return "Ferroviário";
  if (modal == "05") return "Dutoviário";
  if (modal == "06") return "Multimodal";
  return modal;
}

Html cabecalho(const model::DocumentoCte& doc, const std::string& folha) {
  // A file without issuer still gets the header's fixed texts around empty
  // values.
  const model::Parte emitente = doc.emitente.value_or(model::Parte{});
  const auto& e = emitente.endereco;
  Html ender =
      texto(juntarEndereco(e.logradouro, e.numero, e.bairro)) + quebra() +
      texto(e.municipio + " - " + e.uf) + quebra() +
      texto("CNPJ " + formatarCnpjCpf(emitente.documento) + " — IE " + formatarIE(emitente.ie));

  Html nf = div("danfe-nf", texto("Nº " + doc.numero) + quebra() + texto("SÉRIE " + doc.serie) +
                                quebra() + texto("MODAL: ") + texto(rotuloModal(doc.modal)) +
                                quebra() + texto(folha));

  Html qr;
  if (!doc.qrCode.empty()) qr = div("dacte-qr", ImagemQr(doc.qrCode, 92));

  return a4::cabecalho(
      a4::blocoEmitente(emitente.nome, ender),
      a4::blocoTitulo("DACTE", "Documento Auxiliar do Conhecimento de Transporte Eletrônico", nf),
      a4::blocoChave(doc.chave, qr));
}

std::string lugar(const model::Local& l) {
  return l.municipio + " / " + l.uf;
}

Html parte(std::string_view titulo, const model::Parte& p) {
  const auto& e = p.endereco;
  return Secao(
      titulo, "",
      Linha({Campo("NOME / RAZÃO SOCIAL", p.nome, kCresce),
             Campo("CNPJ / CPF", formatarCnpjCpf(p.documento)),
             Campo("INSCRIÇÃO ESTADUAL", formatarIE(p.ie))}) +
          Linha({Campo("ENDEREÇO", juntarEndereco(e.logradouro, e.numero, e.complemento), kCresce),
                 Campo("MUNICÍPIO", e.municipio), Campo("UF", e.uf),
                 Campo("CEP", formatarCep(e.cep))}));
}

Html carga(const model::Carga& c) {
  std::vector<Html> quantidades;
  for (const auto& q : c.quantidades) {
    quantidades.push_back(
        Campo(q.tipo.empty() ? q.unidade : q.tipo, formatarQuantidade(q.valor, 0, 4), kNum));
  }
  // The quantities row stays (empty) when the load lists none.
  return Secao("DADOS DA CARGA", "",
               Linha({Campo("VALOR TOTAL DA CARGA", formatarMoeda(c.valorCarga), kNum),
                      Campo("PRODUTO PREDOMINANTE", c.produtoPredominante, kCresce)}) +
                   Linha(quantidades));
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

// The header frame: its middle block sets the height, or the QR image
// under the key when there is one.
constexpr double kCabecalhoSemQr = 132 * kPx;
constexpr double kCabecalhoComQr = 200 * kPx;
constexpr double kLinhaTabela = (7 * 4.0 / 3 * 1.15 + 3) * kPx;
constexpr double kTitulosTabela = (6 * 4.0 / 3 * 1.15 + 3) * kPx;
constexpr double kFonteObs = 7.5;
constexpr double kLarguraObs = 194.0 - 8 * kPx;

double alturaParte(const model::Parte& p) {
  const auto& e = p.endereco;
  return kTituloSecao +
         linhaDeCampos({{p.nome, 0, 3}, {formatarCnpjCpf(p.documento)}, {formatarIE(p.ie)}}) +
         linhaDeCampos({{juntarEndereco(e.logradouro, e.numero, e.complemento), 0, 3},
                        {e.municipio},
                        {e.uf},
                        {formatarCep(e.cep)}}) +
         kFimSecao;
}

}  // namespace

std::string renderizarDacte(const model::DocumentoCte& doc) {
  const std::string obs = model::normalizarTexto(doc.observacoes);
  const auto inicios = m::inicioDasLinhas(obs, kLarguraObs / kFolgaLargura, kFonteObs, false, true);

  enum Parte : std::size_t { kRem, kDest, kExp, kReceb, kCarga, kComp, kIcms, kObs };
  const std::optional<model::Parte>* partes[] = {&doc.remetente, &doc.destinatario, &doc.expedidor,
                                                 &doc.recebedor};
  folhas::Entrada e;
  e.cabeca =
      (doc.qrCode.empty() ? kCabecalhoSemQr : kCabecalhoComQr) +
      (doc.ambiente == "2" ? kAviso : 0) +
      linhaDeCampos({{doc.naturezaOperacao, 0, 3},
                     {doc.cfop},
                     {formatarDataHora(doc.dataEmissao)},
                     {doc.tomador}}) +
      linhaDeCampos({{lugar(doc.origem), 0, 3}, {lugar(doc.destino), 0, 3}}) +
      (doc.protocolo
           ? linhaDeCampos(
                 {{doc.protocolo->numero + "  " + formatarDataHora(doc.protocolo->dataHora), 0, 3},
                  {doc.protocolo->situacao}})
           : 0);
  e.partes.resize(kObs + 1);
  for (std::size_t i = 0; i < 4; ++i) {
    if (*partes[i]) e.partes[i].fatias = {alturaParte(**partes[i])};
  }
  e.partes[kCarga].fatias = {kTituloSecao + 2 * kLinhaCampos + kFimSecao};
  {
    // One slice per component, then the total line; a name may wrap.
    auto& p = e.partes[kComp];
    p.cabeca = kTituloSecao + kTitulosTabela + kFimSecao;
    const double larguraNome = (194.0 * 0.78 - 7 * kPx) / kFolgaLargura;
    for (const auto& c : doc.componentes) {
      p.fatias.push_back(kLinhaTabela + static_cast<double>(m::linhas(c.nome, larguraNome, 7) - 1) *
                                            (7 * m::kMmPorPt * 1.15));
    }
    p.fatias.push_back(kLinhaTabela);
  }
  e.partes[kIcms].fatias = {kTituloSecao + kLinhaDestaque + kFimSecao};
  {
    auto& p = e.partes[kObs];
    p.cabeca = kTituloSecao + kFimSecao;
    p.fatias.assign(inicios.size(), kFonteObs * m::kMmPorPt * 1.15);
  }

  for (auto i : {kComp, kObs})
    e.partes[i].inteira = folhas::soma(e.partes[i]) <= folhas::kParteCurta;
  const auto plano = folhas::dividir(e);
  const std::size_t total = plano.size();
  Html todas;
  for (std::size_t n = 0; n < total; ++n) {
    const folhas::Folha& f = plano[n];
    auto tem = [&f](std::size_t p) { return f.de(p).fim > f.de(p).inicio; };
    Html folha = cabecalho(doc, "FOLHA " + std::to_string(n + 1) + "/" + std::to_string(total));
    if (doc.ambiente == "2") folha += a4::avisoHomologacao();
    folha += Linha({Campo("NATUREZA DA OPERAÇÃO", doc.naturezaOperacao, kCresce),
                    Campo("CFOP", doc.cfop), Campo("EMISSÃO", formatarDataHora(doc.dataEmissao)),
                    Campo("TOMADOR DO SERVIÇO", doc.tomador)});
    folha += Linha({Campo("ORIGEM DA PRESTAÇÃO", lugar(doc.origem), kCresce),
                    Campo("DESTINO DA PRESTAÇÃO", lugar(doc.destino), kCresce)});
    if (doc.protocolo) {
      folha += Linha(
          {Campo("PROTOCOLO DE AUTORIZAÇÃO DE USO",
                 doc.protocolo->numero + "  " + formatarDataHora(doc.protocolo->dataHora), kCresce),
           Campo("SITUAÇÃO", doc.protocolo->situacao)});
    }
    constexpr std::string_view titulos[] = {"REMETENTE", "DESTINATÁRIO", "EXPEDIDOR", "RECEBEDOR"};
    for (std::size_t i = 0; i < 4; ++i) {
      if (tem(i)) folha += parte(titulos[i], **partes[i]);
    }
    if (tem(kCarga)) folha += carga(doc.carga);
    if (tem(kComp)) folha += componentes(doc, f.de(kComp).inicio, f.de(kComp).fim);
    if (tem(kIcms)) folha += icms(doc);
    // The last sheet always ends with the observations, which fill it; an
    // earlier one carries them only when they continue there.
    const auto t = f.de(kObs);
    if (tem(kObs) || n + 1 == total) {
      std::string_view trecho;
      if (t.fim > t.inicio) {
        const std::size_t a = inicios[t.inicio];
        const std::size_t b = t.fim < inicios.size() ? inicios[t.fim] : obs.size();
        trecho = std::string_view(obs).substr(a, b - a);
        while (!trecho.empty() && (trecho.back() == '\n' || trecho.back() == ' ')) {
          trecho.remove_suffix(1);
        }
      }
      folha += Secao("OBSERVAÇÕES", n + 1 == total ? "dacte-obs-cresce" : "",
                     elemento("p", "obs", texto(total == 1 ? std::string_view(obs) : trecho)));
    }
    todas += elemento("div", "dacte folha-a4", folha);
  }
  if (total == 1) return todas.str();
  return elemento("div", "folhas", todas).str();
}

}  // namespace dorvane::render
