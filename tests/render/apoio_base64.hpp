// Test support: the bytes of a data: URL's base64 text.
#pragma once

#include <string>
#include <string_view>

namespace dorvane::teste {

// The decoded bytes, up to the padding; empty when a character is not base64.
inline std::string deBase64(std::string_view s) {
  std::string r;
  unsigned v = 0;
  int bits = 0;
  for (char c : s) {
    int d;
    if (c >= 'A' && c <= 'Z')
      d = c - 'A';
    else if (c >= 'a' && c <= 'z')
      d = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      d = c - '0' + 52;
    else if (c == '+')
      d = 62;
    else if (c == '/')
      d = 63;
    else if (c == '=')
      break;
    else
      return {};
    v = (v << 6) | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      r += static_cast<char>((v >> bits) & 0xFF);
    }
  }
  return r;
}

}  // namespace dorvane::teste
