// The forms' own fonts: the standalone page carries each one whole, and they
// are the fonts whose widths the sheet splitter measures with.
#include <gtest/gtest.h>
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apoio_arquivos.hpp"
#include "apoio_fonte.hpp"
#include "render/apoio_base64.hpp"
#include "render/formularios.hpp"
#include "render/metricas_texto.hpp"

namespace dorvane::render {
namespace {

using teste::deBase64;
using teste::lerArquivoDeTeste;

class Fonte : public teste::FonteHarfbuzz {
 public:
  using FonteHarfbuzz::FonteHarfbuzz;

  unsigned glifos() const { return hb_face_get_glyph_count(face()); }
  unsigned unidadesPorEm() const { return hb_face_get_upem(face()); }

  std::string familia() const {
    char nome[64] = {};
    unsigned tamanho = sizeof nome;
    hb_ot_name_get_utf8(face(), HB_OT_NAME_ID_FONT_FAMILY, hb_language_from_string("en", -1),
                        &tamanho, nome);
    return nome;
  }

  // The advance in font units, or -1 when the font does not map `c`.
  int avanco(char32_t c) const {
    hb_codepoint_t g = 0;
    if (!hb_font_get_nominal_glyph(font(), c, &g)) return -1;
    return hb_font_get_glyph_h_advance(font(), g);
  }

  // The advances of `texto` as shaped with the font's default features.
  std::vector<int> avancosModelados(const std::string& texto) const {
    hb_buffer_t* b = hb_buffer_create();
    hb_buffer_add_utf8(b, texto.data(), static_cast<int>(texto.size()), 0, -1);
    hb_buffer_guess_segment_properties(b);
    hb_shape(font(), b, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_position_t* p = hb_buffer_get_glyph_positions(b, &n);
    std::vector<int> r;
    for (unsigned i = 0; i < n; ++i) r.push_back(p[i].x_advance);
    hb_buffer_destroy(b);
    return r;
  }
};

std::string fonteCortada(const std::string& nome) {
  return lerArquivoDeTeste(std::string(DORVANE_FONTES_CORTADAS) + "/" + nome);
}

struct FaceDeclarada {
  std::string familia, peso, fonte;  // fonte: a file name or a data: URL
};

// The text between `antes` and the next `depois` inside the block.
std::string entre(std::string_view bloco, std::string_view antes, std::string_view depois) {
  const auto i = bloco.find(antes);
  if (i == std::string_view::npos) return {};
  const auto inicio = i + antes.size();
  return std::string(bloco.substr(inicio, bloco.find(depois, inicio) - inicio));
}

std::vector<FaceDeclarada> faces(std::string_view css) {
  std::vector<FaceDeclarada> r;
  for (auto i = css.find("@font-face {"); i != std::string_view::npos;
       i = css.find("@font-face {", i + 1)) {
    const auto bloco = css.substr(i, css.find('}', i) - i);
    r.push_back({entre(bloco, "font-family: \"", "\""), entre(bloco, "font-weight: ", ";"),
                 entre(bloco, "src: url(\"", "\")")});
  }
  return r;
}

// Each face the stylesheet declares travels inside the standalone page, byte
// for byte the cut font, which is named as the family that loads it.
TEST(FontesDosFormularios, PaginaAutonomaTrazCadaFonteInteira) {
  const auto declaradas = faces(lerArquivoDeTeste(DORVANE_FONTES "/render/estilo/fontes.css"));
  const auto embutidas = faces(folhaDeEstilo());
  ASSERT_EQ(declaradas.size(), 4u);
  ASSERT_EQ(embutidas.size(), declaradas.size());
  EXPECT_EQ(folhaDeEstilo().find("dorvane-fontes/"), std::string_view::npos);
  constexpr std::string_view kPrefixo = "data:font/ttf;base64,";
  for (std::size_t i = 0; i < declaradas.size(); ++i) {
    const auto& d = declaradas[i];
    const auto& e = embutidas[i];
    SCOPED_TRACE(d.fonte);
    EXPECT_EQ(e.familia, d.familia);
    EXPECT_EQ(e.peso, d.peso);
    ASSERT_EQ(e.fonte.rfind(kPrefixo, 0), 0u);
    const std::string bytes = deBase64(std::string_view(e.fonte).substr(kPrefixo.size()));
    const std::string nome = d.fonte.substr(d.fonte.rfind('/') + 1);
    EXPECT_EQ(bytes, fonteCortada(nome));
    const Fonte fonte(bytes);
    EXPECT_GT(fonte.glifos(), 200u);
    EXPECT_EQ(fonte.familia(), d.familia);
  }
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The code points of the character list: U+XXXX or U+XXXX-YYYY, one a line,
// "#" starting a comment.
std::vector<char32_t> caracteres() {
  std::vector<char32_t> r;
  std::istringstream texto(lerArquivoDeTeste(DORVANE_FONTES "/render/fontes/caracteres.txt"));
  for (std::string linha; std::getline(texto, linha);) {
    if (linha.rfind("U+", 0) != 0) continue;
    std::size_t fim = 0;
    const auto inicio = static_cast<char32_t>(std::stoul(linha.substr(2), &fim, 16));
    const auto ultimo = linha[2 + fim] == '-'
                            ? static_cast<char32_t>(std::stoul(linha.substr(3 + fim), nullptr, 16))
                            : inicio;
    for (char32_t c = inicio; c <= ultimo; ++c) r.push_back(c);
  }
  return r;
}

// The serif faces keep every character of the list, each as wide as the
// splitter's table says: a stale table or a lossy cut would misplace sheets.
TEST(FontesDosFormularios, LargurasSaoAsDaTabelaDoDivisor) {
  const auto lista = caracteres();
  ASSERT_GT(lista.size(), 300u);
  for (const bool negrito : {false, true}) {
    const Fonte fonte(fonteCortada(negrito ? "DorvaneSerif-Bold.ttf" : "DorvaneSerif-Regular.ttf"));
    const double unidades = fonte.unidadesPorEm();
    for (const char32_t c : lista) {
      SCOPED_TRACE(testing::Message()
                   << "U+" << std::hex << static_cast<unsigned>(c) << (negrito ? " negrito" : ""));
      const int avanco = fonte.avanco(c);
      ASSERT_GT(avanco, 0);
      EXPECT_NEAR(metricas::largura(utf8(c), 10, negrito),
                  avanco / unidades * 10 * metricas::kMmPorPt, 1e-9);
    }
  }
}

// The web view kerns digits through the legacy 'kern' table ("11" is set
// closer than two ones): a cut that dropped it moved every amount.
TEST(FontesDosFormularios, KerningDosAlgarismosFica) {
  const Fonte fonte(fonteCortada("DorvaneSerif-Regular.ttf"));
  const auto avancos = fonte.avancosModelados("11");
  ASSERT_EQ(avancos.size(), 2u);
  EXPECT_LT(avancos[0] + avancos[1], 2 * fonte.avanco(U'1'));
}

}  // namespace
}  // namespace dorvane::render
