// DACTE: the A4 form of a CT-e or CT-e OS. The observations section takes the
// height the other blocks leave, so a one-page DACTE fills its page.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/formatar.hpp"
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

Html cabecalho(const model::DocumentoCte& doc) {
  // A file without issuer still gets the header's fixed texts around empty
  // values.
  const model::Parte emitente = doc.emitente.value_or(model::Parte{});
  const auto& e = emitente.endereco;
  Html ender =
      texto(juntarEndereco(e.logradouro, e.numero, e.bairro)) + quebra() +
      texto(e.municipio + " - " + e.uf) + quebra() +
      texto("CNPJ " + formatarCnpjCpf(emitente.documento) + " — IE " + formatarIE(emitente.ie));

  Html nf = div("danfe-nf", texto("Nº " + doc.numero) + quebra() + texto("SÉRIE " + doc.serie) +
                                quebra() + texto("MODAL: ") + texto(rotuloModal(doc.modal)));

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

Html componentes(const model::DocumentoCte& doc) {
  auto linha = [](std::string_view classes, std::string_view nome, std::string_view valor) {
    return elemento("tr", classes,
                    elemento("td", "desc", texto(nome)) + elemento("td", "num", texto(valor)));
  };
  Html corpo;
  for (const auto& c : doc.componentes) corpo += linha("", c.nome, formatarMoeda(c.valor));
  corpo += linha("total-linha", "VALOR TOTAL DA PRESTAÇÃO DO SERVIÇO",
                 formatarMoeda(doc.valorTotalPrestacao));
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

}  // namespace

std::string renderizarDacte(const model::DocumentoCte& doc) {
  Html folha = cabecalho(doc);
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
  if (doc.remetente) folha += parte("REMETENTE", *doc.remetente);
  if (doc.destinatario) folha += parte("DESTINATÁRIO", *doc.destinatario);
  if (doc.expedidor) folha += parte("EXPEDIDOR", *doc.expedidor);
  if (doc.recebedor) folha += parte("RECEBEDOR", *doc.recebedor);
  folha += carga(doc.carga);
  folha += componentes(doc);
  folha += icms(doc);
  folha += reforma::secaoDacte(doc);
  folha += Secao("OBSERVAÇÕES", "dacte-obs-cresce",
                 elemento("p", "obs", texto(model::normalizarTexto(doc.observacoes))));
  if (doc.ambiente == "2") folha += a4::avisoHomologacao();
  return elemento("div", "dacte folha-a4", folha).str();
}

}  // namespace dorvane::render
