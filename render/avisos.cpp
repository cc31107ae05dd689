#include "render/avisos.hpp"

#include <string_view>

#include "model/formatar.hpp"
#include "render/alturas_a4.hpp"
#include "render/formulario_a4.hpp"

namespace dorvane::render {

namespace {

Html div(std::string_view classes, const Html& conteudo) {
  return elemento("div", classes, conteudo);
}

Html texto(std::string_view t) {
  return Html::texto(t);
}

// "Entrada em contingência: … — Justificativa: …", each part only when the
// document has it.
std::string textoDoDetalhe(const model::Contingencia& c) {
  std::string detalhe;
  if (!c.dataHora.empty()) {
    detalhe = "Entrada em contingência: " + model::formatarDataHora(c.dataHora);
  }
  if (!c.justificativa.empty()) {
    if (!detalhe.empty()) detalhe += " — ";
    detalhe += "Justificativa: " + c.justificativa;
  }
  return detalhe;
}

Html detalheDaContingencia(const model::Contingencia& c) {
  const std::string detalhe = textoDoDetalhe(c);
  return detalhe.empty() ? Html() : div("aviso-detalhe", texto(detalhe));
}

Html carimbo(model::Estado estado) {
  switch (estado) {
    case model::Estado::Cancelado:
      return div("carimbo", texto("CANCELADA"));
    case model::Estado::Denegado:
      return div("carimbo", texto("USO DENEGADO"));
    case model::Estado::NaoAutorizado:
      return div("carimbo", texto("REJEITADA"));
    case model::Estado::Regular:
      break;
  }
  return {};
}

struct Textos {
  Html homologacao;
  bool pendenteSemProtocolo;  // the receipt says "Pendente de autorização"
};

Html avisos(const model::Situacao& s, const Textos& t) {
  Html r;
  if (s.homologacao) r += t.homologacao;
  if (s.contingencia) {
    const std::string complemento = t.pendenteSemProtocolo && !s.comProtocolo
                                        ? "Pendente de autorização"
                                        : s.contingencia->modalidade;
    r += div("aviso-contingencia", texto("EMITIDA EM CONTINGÊNCIA — " + complemento) +
                                       detalheDaContingencia(*s.contingencia));
  }
  if (s.semProtocolo) {
    r += div("aviso-sem-protocolo",
             texto("DOCUMENTO SEM PROTOCOLO DE AUTORIZAÇÃO — sem valor fiscal até ser autorizado"));
  }
  if (s.estado == model::Estado::NaoAutorizado) {
    r += div("aviso-sem-protocolo",
             texto("PROTOCOLO SEM AUTORIZAÇÃO DE USO — documento sem valor fiscal") +
                 div("aviso-detalhe", texto(s.motivo)));
  }
  r += carimbo(s.estado);
  return r.vazio() ? r : div("avisos", r);
}

}  // namespace

Html avisosFolha(const model::Situacao& s) {
  return avisos(s, {a4::avisoHomologacao(), false});
}

double alturaAvisosFolha(const model::Situacao& s) {
  using namespace alturas;
  double h = 0;
  if (s.homologacao) h += kAviso;
  if (s.semProtocolo) h += kAviso;
  if (s.estado == model::Estado::NaoAutorizado) {
    h += kAviso +
         static_cast<double>(metricas::linhas(s.motivo, (kLarguraFolha - 2) / kFolgaLargura, 7)) *
             linha(7);
  }
  if (s.contingencia) {
    h += kAviso;
    // The detail line (7pt) wraps with a long justification.
    const std::string detalhe = textoDoDetalhe(*s.contingencia);
    if (!detalhe.empty())
      h += static_cast<double>(metricas::linhas(detalhe, (kLarguraFolha - 2) / kFolgaLargura, 7)) *
           linha(7);
  }
  return h;
}

Html avisosCupom(const model::Situacao& s) {
  return avisos(
      s, {div("aviso-homologacao", texto("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")),
          true});
}

std::string situacaoDoProtocolo(const model::Protocolo& protocolo,
                                const std::optional<model::Protocolo>& cancelamento) {
  if (!cancelamento) return protocolo.situacao;
  return "Cancelado - Prot. " + cancelamento->numero + " em " +
         model::formatarDataHora(cancelamento->dataHora);
}

}  // namespace dorvane::render
