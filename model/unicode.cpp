#include "model/unicode.hpp"

namespace dorvane::model {

namespace {
// A byte that is not part of well-formed UTF-8: never white space.
constexpr char32_t kInvalido = 0xFFFD;
}  // namespace

bool ehEspaco(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::size_t contarCaracteres(std::string_view utf8) {
  std::size_t n = 0;
  for (char ch : utf8) {
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  }
  return n;
}

char32_t lerUtf8(std::string_view t, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(t[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++pos;
    return kInvalido;
  }
  if (pos + static_cast<std::size_t>(extra) >= t.size()) {
    ++pos;
    return kInvalido;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(t[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kInvalido;
    }
    c = (c << 6) | (b & 0x3F);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return c;
}

namespace {

bool ehEspacoAscii(unsigned char c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

// Length of the white space run at the start of `t`.
std::size_t espacoNoInicio(std::string_view t) {
  std::size_t pos = 0;
  while (pos < t.size()) {
    const auto b = static_cast<unsigned char>(t[pos]);
    if (b < 0x80) {  // most text is ASCII: no decoding needed
      if (!ehEspacoAscii(b)) break;
      ++pos;
      continue;
    }
    std::size_t prox = pos;
    if (!ehEspaco(lerUtf8(t, prox))) break;
    pos = prox;
  }
  return pos;
}

// Start of the white space run at the end of `t`.
std::size_t espacoNoFim(std::string_view t) {
  std::size_t fim = t.size();
  while (fim > 0) {
    const auto b = static_cast<unsigned char>(t[fim - 1]);
    if (b < 0x80) {
      if (!ehEspacoAscii(b)) break;
      --fim;
      continue;
    }
    std::size_t inicio = fim - 1;
    while (inicio > 0 && (static_cast<unsigned char>(t[inicio]) & 0xC0) == 0x80 &&
           fim - inicio < 4) {
      --inicio;
    }
    std::size_t pos = inicio;
    const char32_t c = lerUtf8(t, pos);
    if (pos != fim || !ehEspaco(c)) break;
    fim = inicio;
  }
  return fim;
}

}  // namespace

std::string_view apararInicio(std::string_view t) {
  return t.substr(espacoNoInicio(t));
}
std::string_view apararFim(std::string_view t) {
  return t.substr(0, espacoNoFim(t));
}
std::string_view aparar(std::string_view t) {
  return apararFim(apararInicio(t));
}

void anexarUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace dorvane::model

namespace dorvane::model {

bool utf8Valido(std::string_view b) {
  std::size_t i = 0;
  const std::size_t n = b.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned char minimo = 0x80;
    unsigned char maximo = 0xBF;  // range allowed for the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) minimo = 0xA0;
      if (c == 0xED) maximo = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) minimo = 0x90;
      if (c == 0xF4) maximo = 0x8F;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    const auto segundo = static_cast<unsigned char>(b[i + 1]);
    if (segundo < minimo || segundo > maximo) return false;
    for (std::size_t k = 2; k <= extra; ++k) {
      if ((static_cast<unsigned char>(b[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

namespace {

// UTF-16 after its byte order mark; an odd last byte or a lone surrogate
// becomes U+FFFD.
std::string deUtf16(std::string_view b, bool bigEndian) {
  auto unidade = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(b[i]), c = static_cast<unsigned char>(b[i + 1]);
    return bigEndian ? (char32_t{a} << 8) | c : (char32_t{c} << 8) | a;
  };
  std::string r;
  r.reserve(b.size());
  std::size_t i = 2;
  for (; i + 1 < b.size(); i += 2) {
    char32_t u = unidade(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
      const char32_t baixa = unidade(i + 2);
      if (baixa >= 0xDC00 && baixa <= 0xDFFF) {
        anexarUtf8(r, 0x10000 + ((u - 0xD800) << 10) + (baixa - 0xDC00));
        i += 2;
        continue;
      }
    }
    anexarUtf8(r, u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : u);
  }
  if (i < b.size()) anexarUtf8(r, 0xFFFD);
  return r;
}

// True when the XML declaration at the start names windows-1252 (or its
// alias cp1252), in any case.
bool declaraWindows1252(std::string_view b) {
  if (!b.starts_with("<?xml")) return false;
  const auto fim = b.find("?>");
  std::string declaracao(b.substr(0, fim == std::string_view::npos ? 200 : fim));
  for (char& c : declaracao) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  const auto enc = declaracao.find("encoding");
  if (enc == std::string::npos) return false;
  const auto aspa = declaracao.find_first_of("\"'", enc);
  if (aspa == std::string::npos) return false;
  const std::string_view nome = std::string_view(declaracao).substr(aspa + 1);
  return nome.starts_with("windows-1252") || nome.starts_with("cp1252");
}

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five it leaves
// undefined keep their ISO-8859-1 control characters.
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string textoDeBytes(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return deUtf16(bytes, false);
  if (bytes.starts_with("\xFE\xFF")) return deUtf16(bytes, true);
  if (utf8Valido(bytes)) return std::string(bytes);
  const bool windows1252 = declaraWindows1252(bytes);
  std::string r;
  r.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    anexarUtf8(r, windows1252 && b >= 0x80 && b <= 0x9F ? kWindows1252[b - 0x80] : char32_t{b});
  }
  return r;
}

}  // namespace dorvane::model
