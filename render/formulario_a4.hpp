// Pieces that the two A4 forms (DANFE and DACTE) draw alike: the three-block
// header frame, the access-key block inside it and the homologation notice.
// Private to render/.
#pragma once

#include <string_view>

#include "model/formatar.hpp"
#include "render/html.hpp"
#include "render/primitivas.hpp"

namespace dorvane::render::a4 {

inline Html div(std::string_view classes, const Html& conteudo = {}) {
  return elemento("div", classes, conteudo);
}

inline Html texto(std::string_view t) {
  return Html::texto(t);
}

// Left block: the issuer's name over its address lines (already composed by
// the form, which decides which lines it shows).
inline Html blocoEmitente(std::string_view nome, const Html& endereco) {
  return div("cab-emitente", div("cab-mini-label", texto("IDENTIFICAÇÃO DO EMITENTE")) +
                                 div("emit-nome", texto(nome)) + div("emit-ender", endereco));
}

// Middle block: the form's name and subtitle, then the form's own lines.
inline Html blocoTitulo(std::string_view titulo, std::string_view subtitulo, const Html& resto) {
  return div("cab-danfe",
             div("danfe-titulo", texto(titulo)) + div("danfe-sub", texto(subtitulo)) + resto);
}

// Right block: bar code and grouped digits of the access key, then whatever
// the form adds below them.
inline Html blocoChave(std::string_view chave, const Html& resto = {}) {
  return div("cab-chave", CodigoBarras(chave, kAlturaCodigoChave) +
                              div("chave-label", texto("CHAVE DE ACESSO")) +
                              div("chave-valor", texto(model::formatarChave(chave))) + resto);
}

inline Html cabecalho(const Html& emitente, const Html& titulo, const Html& chave) {
  return div("cabecalho", emitente + titulo + chave);
}

// Drawn only for ambiente "2"; both forms use the same wording.
inline Html avisoHomologacao() {
  return div("aviso-homologacao", texto("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
}

}  // namespace dorvane::render::a4
