// Building blocks shared by the three printed forms: labelled field box,
// row, titled section, the Code 128 bar code of the access key, the QR
// image and the printed rule of item rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/html.hpp"

namespace dorvane::render {

struct OpcoesCampo {
  std::string_view classes{};  // extra classes: w-cnpj, cresce, destaque ...
  bool num = false;            // numeric box (adds campo-num)
};

// <div class="campo [campo-num] classes"><span class="campo-rotulo">rotulo</span>
// <span class="campo-valor">valor</span></div>. Without a value (nullopt)
// the value span holds a single space; the empty text stays empty.
Html Campo(std::string_view rotulo, std::optional<std::string_view> valor, OpcoesCampo opcoes = {});
// The same box with other elements as content in place of a value.
Html CampoComConteudo(std::string_view rotulo, const Html& conteudo, OpcoesCampo opcoes = {});

// <div class="linha">campos...</div>
Html Linha(const std::vector<Html>& campos);

// <section class="secao classes"><h2 class="secao-titulo">titulo</h2>conteudo</section>;
// no h2 when `titulo` is empty.
Html Secao(std::string_view titulo, std::string_view classes, const Html& conteudo);

// Inline SVG (class "barcode") of `valor` in Code 128, the shortest encoding
// in sets C (pairs of digits) and B (one character), bars `altura` units high
// and modules 1.6 units wide; an empty <svg class="barcode"></svg> unless
// `valor` is one or more ASCII letters and digits.
Html CodigoBarras(std::string_view valor, int altura = 50);

// Bar height of the access key on every form. The stylesheet prints the bar
// code 10.8 mm high (`.barcode`), so a 1.6-unit module prints 0.254 mm: the
// least a hand scanner reads on A4 is 0.25 mm and 10 mm.
inline constexpr int kAlturaCodigoChave = 68;

// The rule between printed item rows. Drawn as borders, a dashed or dotted
// rule came out of the print as one rectangle per dash, thousands a page; as
// one vector path it is a few bytes a row. The path is inline SVG, in the
// form itself: a picture named by the style sheet would be loaded only once
// the print had begun, and the print does not wait for it.
struct TracoDeItens {
  std::string_view id;  // the path's element id, one per form
  int traco;            // px drawn
  int vao;              // px blank
  int comprimento;      // px: the printed row's width
};
// <svg class="tracos"> with the path, once in the form; each row's picture
// gives it its colour (the style sheet's).
Html definicaoDoTraco(const TracoDeItens& t);
// <svg class="traco"> drawing the path along the bottom of the row that holds
// it (and along its top too when `emCima`); the print style sheet stretches it
// over the row, the screen one hides it.
Html tracoDaLinha(const TracoDeItens& t, bool emCima);

// <img class="qrcode" src="data:image/png;base64,..." width height alt="QR Code"/>
// of `valor` (level M); nothing at all for an empty or unencodable text.
Html ImagemQr(std::string_view valor, int tamanho = 130);

// Largest QR image side, in pixels.
inline constexpr int kLadoMaximoQr = 4096;

// The PNG data URL alone (empty when the text cannot be encoded); used by the
// page for dialogs that show a QR image.
std::string qrDataUrl(std::string_view valor, int tamanho);

}  // namespace dorvane::render
