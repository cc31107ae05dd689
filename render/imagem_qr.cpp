// QR image of the NFC-e and DACTE consultation texts: a PNG data URL in an
// <img>. libqrencode picks the smallest version at level M and splits the
// text into numeric, alphanumeric and byte segments; libpng writes the
// image. Both are used without global state (libqrencode as shipped is
// built with its internal locking), so forms may be drawn from any thread.
#include <png.h>
#include <qrencode.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/primitivas.hpp"

namespace dorvane::render {

namespace {

struct LiberaQr {
  void operator()(QRcode* q) const { QRcode_free(q); }
};
using QrPtr = std::unique_ptr<QRcode, LiberaQr>;

QrPtr codificar(std::string_view texto) {
  if (texto.empty()) return nullptr;
  const std::string c(texto);
  if (c.find('\0') != std::string::npos) {
    // A C string cannot carry NUL: such a text goes whole as bytes.
    if (c.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    return QrPtr(QRcode_encodeData(static_cast<int>(c.size()),
                                   reinterpret_cast<const unsigned char*>(c.data()), 0,
                                   QR_ECLEVEL_M));
  }
  // QR_MODE_8 as the hint keeps UTF-8 as bytes (no Kanji mode); case
  // sensitivity keeps lower case out of the alphanumeric set, which has none.
  return QrPtr(QRcode_encodeString(c.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
}

void acrescentarBytes(png_structp png, png_bytep dados, png_size_t n) {
  auto* saida = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  saida->insert(saida->end(), dados, dados + n);
}

void semDescarga(png_structp) {}

// Kept free of C++ objects with destructors: libpng reports errors by
// longjmp back to this frame.
bool escreverPng(png_structp png, png_infop info, std::vector<unsigned char>* saida,
                 png_bytepp linhas, png_uint_32 lado) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, saida, acrescentarBytes, semDescarga);
  png_set_IHDR(png, info, lado, lado, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, linhas);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

// The symbol with a one-module quiet zone, sampled to exactly lado × lado
// pixels: pixel x shows padded module floor(x / scale), scale = lado / (w + 2).
// Integer arithmetic gives that floor exactly, without rounding drift.
std::vector<unsigned char> png(const QRcode& qr, int lado) {
  const auto n = static_cast<std::size_t>(lado);
  const auto w = static_cast<std::size_t>(qr.width);
  const std::size_t comMargem = w + 2;

  std::vector<std::size_t> modulo(n);  // pixel -> module index; w stands for the quiet zone
  for (std::size_t x = 0; x < n; ++x) {
    const std::size_t p = x * comMargem / n;
    modulo[x] = (p == 0 || p > w) ? w : p - 1;
  }

  std::vector<png_byte> pixels(n * n, 0xFF);
  std::vector<png_bytep> linhas(n);
  for (std::size_t y = 0; y < n; ++y) {
    png_bytep linha = pixels.data() + y * n;
    linhas[y] = linha;
    if (modulo[y] == w) continue;
    const unsigned char* fonte = qr.data + modulo[y] * w;
    for (std::size_t x = 0; x < n; ++x) {
      if (modulo[x] != w && (fonte[modulo[x]] & 1)) linha[x] = 0x00;
    }
  }

  std::vector<unsigned char> saida;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!p) return {};
  png_infop info = png_create_info_struct(p);
  const bool ok =
      info && escreverPng(p, info, &saida, linhas.data(), static_cast<png_uint_32>(lado));
  png_destroy_write_struct(&p, info ? &info : nullptr);
  if (!ok) return {};
  return saida;
}

std::string base64(const std::vector<unsigned char>& b) {
  static constexpr char kAlfabeto[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  s.reserve((b.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    const unsigned v = (unsigned{b[i]} << 16) | (unsigned{b[i + 1]} << 8) | b[i + 2];
    s += kAlfabeto[(v >> 18) & 63];
    s += kAlfabeto[(v >> 12) & 63];
    s += kAlfabeto[(v >> 6) & 63];
    s += kAlfabeto[v & 63];
  }
  const std::size_t resto = b.size() - i;
  if (resto > 0) {
    unsigned v = unsigned{b[i]} << 16;
    if (resto == 2) v |= unsigned{b[i + 1]} << 8;
    s += kAlfabeto[(v >> 18) & 63];
    s += kAlfabeto[(v >> 12) & 63];
    s += resto == 2 ? kAlfabeto[(v >> 6) & 63] : '=';
    s += '=';
  }
  return s;
}

}  // namespace

std::string qrDataUrl(std::string_view valor, int tamanho) {
  // The image is tamanho² bytes before compression: the forms use 92 and
  // 130, and a size beyond kLadoMaximoQr is refused rather than exhausting memory.
  if (tamanho <= 0 || tamanho > kLadoMaximoQr) return {};
  const QrPtr qr = codificar(valor);
  if (!qr) return {};
  const std::vector<unsigned char> imagem = png(*qr, tamanho);
  if (imagem.empty()) return {};
  return "data:image/png;base64," + base64(imagem);
}

Html ImagemQr(std::string_view valor, int tamanho) {
  const std::string url = qrDataUrl(valor, tamanho);
  if (url.empty()) return {};
  const std::string lado = std::to_string(tamanho);
  return elementoVazio("img", "qrcode",
                       {{"src", url}, {"width", lado}, {"height", lado}, {"alt", "QR Code"}});
}

}  // namespace dorvane::render
