// The origin of an address ("esquema://host", lower case), by which the host
// and the page's core tell the program's own page from any other: another
// host under the program's scheme ("dorvane://outro/") is not the page.
// Header-only: the web process extension uses it too.
#pragma once

#include <string>
#include <string_view>

namespace dorvane::host {

// "esquema://autoridade" of `url` in lower case, without user information;
// the empty text when it has no scheme or no "//" authority.
inline std::string origemDe(std::string_view url) {
  const auto doisPontos = url.find(':');
  if (doisPontos == std::string_view::npos || doisPontos == 0) return {};
  if (url.substr(doisPontos + 1, 2) != "//") return {};
  std::string_view autoridade = url.substr(doisPontos + 3);
  autoridade = autoridade.substr(0, autoridade.find_first_of("/?#"));
  if (const auto arroba = autoridade.rfind('@'); arroba != std::string_view::npos)
    autoridade.remove_prefix(arroba + 1);
  std::string origem(url.substr(0, doisPontos));
  origem += "://";
  origem += autoridade;
  for (char& c : origem)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return origem;
}

// True when both addresses have the same, non-empty origin.
inline bool mesmaOrigem(std::string_view a, std::string_view b) {
  const std::string origem = origemDe(a);
  return !origem.empty() && origem == origemDe(b);
}

}  // namespace dorvane::host
