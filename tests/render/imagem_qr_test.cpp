#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "render/apoio_base64.hpp"
#include "render/apoio_ferramentas.hpp"
#include "render/apoio_html.hpp"
#include "render/primitivas.hpp"

namespace dorvane::render {
namespace {

using teste::deBase64;
using teste::lerFragmento;

constexpr std::string_view kPrefixo = "data:image/png;base64,";

struct Imagem {
  int largura = 0, altura = 0;
  bool comAlfa = false;
  std::vector<unsigned char> cinza;  // one byte per pixel after conversion
  unsigned char em(int x, int y) const {
    return cinza[static_cast<std::size_t>(y) * static_cast<std::size_t>(largura) +
                 static_cast<std::size_t>(x)];
  }
};

std::optional<Imagem> lerPng(const std::string& bytes) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return std::nullopt;
  Imagem r;
  r.largura = static_cast<int>(img.width);
  r.altura = static_cast<int>(img.height);
  r.comAlfa = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  img.format = PNG_FORMAT_GRAY;
  r.cinza.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, r.cinza.data(), 0, nullptr)) {
    png_image_free(&img);
    return std::nullopt;
  }
  return r;
}

std::string pngDe(const std::string& dataUrl) {
  if (dataUrl.rfind(kPrefixo, 0) != 0) return {};
  return deBase64(std::string_view(dataUrl).substr(kPrefixo.size()));
}

// Length of the dark run that starts at (x, y), going right or down.
int corrida(const Imagem& im, int x, int y, bool horizontal) {
  int n = 0;
  while (x < im.largura && y < im.altura && im.em(x, y) == 0) {
    ++n;
    (horizontal ? x : y) += 1;
  }
  return n;
}

int corridasEscuras(const Imagem& im, int y) {
  int n = 0;
  for (int x = 0; x < im.largura; ++x) {
    if (im.em(x, y) == 0 && (x == 0 || im.em(x - 1, y) != 0)) ++n;
  }
  return n;
}

// The symbol's module count, found from the image alone. With w modules, a
// one-module quiet zone and pixel p showing padded module floor(p × (w+2) / n),
// padded module k starts at pixel ceil(k × n / (w+2)). So the first dark
// pixel is at ceil(n / (w+2)) on the top and left edges, the last one ends
// at ceil((w+1) × n / (w+2)) on the other two, and the 7-module finder
// patterns of the corners run to ceil(8 × n / (w+2)); the timing row
// (symbol row 6) holds the two finders' edges and (w - 15) / 2 alternating
// dark modules between them. Empty unless exactly one QR width (21, 25, ...
// 177) fits all of these.
std::optional<int> modulosPelaMargem(const Imagem& im) {
  int esq = im.largura, dir = -1, topo = im.altura, base = -1;
  for (int y = 0; y < im.altura; ++y) {
    for (int x = 0; x < im.largura; ++x) {
      if (im.em(x, y) == 0) {
        esq = std::min(esq, x);
        dir = std::max(dir, x);
        topo = std::min(topo, y);
        base = std::max(base, y);
      }
    }
  }
  if (dir < 0) return std::nullopt;
  const int n = im.largura;
  auto inicioDoModulo = [n](int k, int w) { return (k * n + w + 1) / (w + 2); };  // ceil
  const int finderH = corrida(im, esq, topo, true);
  const int finderV = corrida(im, esq, topo, false);
  std::optional<int> achado;
  for (int w = 21; w <= 177; w += 4) {
    const int inicio = inicioDoModulo(1, w);
    const int fim = inicioDoModulo(w + 1, w);
    const int finder = inicioDoModulo(8, w) - inicio;
    if (esq == inicio && topo == inicio && dir + 1 == fim && base + 1 == fim && finderH == finder &&
        finderV == finder && corridasEscuras(im, inicioDoModulo(7, w)) == 2 + (w - 15) / 2) {
      if (achado) return std::nullopt;
      achado = w;
    }
  }
  return achado;
}

struct CasoTamanho {
  const char* nome;
  std::string texto;
  int tamanho;
  int modulos;  // smallest version at level M: 17 + 4 × version; 0: not checked
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoTamanho& c, std::ostream* os) {
  *os << c.nome;
}

class ImagemQrTamanho : public ::testing::TestWithParam<CasoTamanho> {};

std::string urlNfce(std::size_t comprimento) {
  std::string u =
      "https://www.fazenda.sp.gov.br/nfce/qrcode?p=35240112345678000199650010000012341000012345"
      "|2|1|1|";
  while (u.size() < comprimento) u += "3C6F2A9B14D0E7F5";
  u.resize(comprimento);
  return u;
}

TEST_P(ImagemQrTamanho, ImagemExataComMargemDeUmModulo) {
  const auto& c = GetParam();
  const auto f = lerFragmento(ImagemQr(c.texto, c.tamanho).str());
  const auto img = f->doc.child("img");
  ASSERT_TRUE(img);
  const std::string lado = std::to_string(c.tamanho);
  EXPECT_STREQ(img.attribute("class").value(), "qrcode");
  EXPECT_EQ(std::string(img.attribute("width").value()), lado);
  EXPECT_EQ(std::string(img.attribute("height").value()), lado);
  EXPECT_STREQ(img.attribute("alt").value(), "QR Code");
  const std::string src = img.attribute("src").value();
  EXPECT_EQ(src, qrDataUrl(c.texto, c.tamanho));

  const auto im = lerPng(pngDe(src));
  ASSERT_TRUE(im) << "not a PNG";
  EXPECT_EQ(im->largura, c.tamanho);
  EXPECT_EQ(im->altura, c.tamanho);
  EXPECT_FALSE(im->comAlfa);
  for (unsigned char p : im->cinza) ASSERT_TRUE(p == 0 || p == 255) << int{p};
  const auto modulos = modulosPelaMargem(*im);
  ASSERT_TRUE(modulos) << "no one-module white border around a QR symbol";
  if (c.modulos != 0) {
    EXPECT_EQ(*modulos, c.modulos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImagemQrTamanho,
    ::testing::Values(CasoTamanho{"Curto130", "Dorvane", 130, 21},
                      CasoTamanho{"Curto92", "Dorvane", 92, 21},
                      // Level M capacities of version 1: 34 digits, 20 alphanumerics, 14
                      // bytes; one more character needs version 2.
                      CasoTamanho{"Numerico34", std::string(34, '7'), 130, 21},
                      CasoTamanho{"Numerico35", std::string(35, '7'), 130, 25},
                      CasoTamanho{"Alfanumerico20", "HTTPS://X.BR/ABC-123", 130, 21},
                      CasoTamanho{"Bytes14", "abcdefghijklmn", 130, 21},
                      CasoTamanho{"Bytes15", "abcdefghijklmno", 130, 25},
                      // 16 bytes then 44 digits: as bytes alone 60 bytes need version 4;
                      // with a numeric segment for the digits it fits version 3.
                      CasoTamanho{"SegmentosMistos",
                                  "https://x.br/?p=35240112345678000199550010000012341000012345",
                                  130, 29},
                      CasoTamanho{"UrlNfce600", urlNfce(600), 130, 0},
                      CasoTamanho{"UrlNfce600Em92", urlNfce(600), 92, 0}),
    [](const auto& caso) { return std::string(caso.param.nome); });

struct CasoLeitura {
  const char* nome;
  std::string texto;
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoLeitura& c, std::ostream* os) {
  *os << c.nome;
}

class ImagemQrLeitura : public ::testing::TestWithParam<CasoLeitura> {};

// Decoded back by an independent reader. The image is drawn large enough for
// the reader's module detection (a few pixels per module).
TEST_P(ImagemQrLeitura, ZbarLeOMesmoTexto) {
  if (!teste::temFerramenta("zbarimg")) GTEST_SKIP() << "zbarimg not installed";
  const auto& c = GetParam();
  teste::PastaTemporaria pasta;
  ASSERT_TRUE(pasta.valida());
  const std::string png = pasta.gravar("qr.png", pngDe(qrDataUrl(c.texto, 700)));
  const auto lido = teste::rodar("zbarimg --raw -q " + teste::aspas(png) + " 2>/dev/null");
  ASSERT_TRUE(lido.ok) << "zbarimg found no code";
  EXPECT_EQ(teste::semQuebraFinal(lido.texto), c.texto);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImagemQrLeitura,
    ::testing::Values(CasoLeitura{"Curto", "Dorvane"}, CasoLeitura{"UrlNfce600", urlNfce(600)},
                      CasoLeitura{"Utf8Acentuado", "Ação São João — café, pão & maçã ½ €"},
                      CasoLeitura{"SegmentosMistos",
                                  "https://x.br/?p=35240112345678000199550010000012341000012345"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

struct CasoSemImagem {
  const char* nome;
  std::string texto;
  int tamanho;
};
// Test names by the case's name, not by its bytes.
void PrintTo(const CasoSemImagem& c, std::ostream* os) {
  *os << c.nome;
}

class ImagemQrVazia : public ::testing::TestWithParam<CasoSemImagem> {};

TEST_P(ImagemQrVazia, NadaEhEmitido) {
  const auto& c = GetParam();
  EXPECT_TRUE(ImagemQr(c.texto, c.tamanho).vazio());
  EXPECT_EQ(qrDataUrl(c.texto, c.tamanho), "");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImagemQrVazia,
    ::testing::Values(CasoSemImagem{"TextoVazio", "", 130},
                      // Version 40 at level M holds 2331 bytes or 5596 digits.
                      CasoSemImagem{"LongoDemaisEmBytes", std::string(2332, 'a'), 130},
                      CasoSemImagem{"LongoDemaisEmDigitos", std::string(5597, '9'), 130},
                      CasoSemImagem{"TamanhoZero", "Dorvane", 0},
                      // A side of 100,000 px would need 10 GB before compression.
                      CasoSemImagem{"TamanhoDemais", "Dorvane", kLadoMaximoQr + 1}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// Right at the edge of what version 40 holds, the image is still made.
TEST(ImagemQrLimite, MaiorTextoQueCabeNaVersao40) {
  for (const std::string& texto : {std::string(2331, 'a'), std::string(5596, '9')}) {
    const auto im = lerPng(pngDe(qrDataUrl(texto, 200)));
    ASSERT_TRUE(im) << texto.size();
    EXPECT_EQ(im->largura, 200);
  }
}

}  // namespace
}  // namespace dorvane::render
