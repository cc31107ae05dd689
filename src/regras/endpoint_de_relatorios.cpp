#include "src/regras/endpoint_de_relatorios.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace dorvane::host {

namespace {

constexpr std::size_t kDigitosDaChave = 32;

bool ehDigito(char c) {
  return c >= '0' && c <= '9';
}

bool ehHex(char c) {
  return ehDigito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool ehLetraOuDigito(char c) {
  return ehDigito(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool soDigitos(std::string_view t) {
  return !t.empty() && std::ranges::all_of(t, ehDigito);
}

// A DNS name or an IPv4 address: dot-separated labels of letters, digits
// and inner hyphens.
bool ehNomeDeHost(std::string_view host) {
  if (host.empty()) return false;
  for (;;) {
    const auto ponto = host.find('.');
    const auto rotulo = host.substr(0, ponto);
    if (rotulo.empty() || rotulo.size() > 63 || !ehLetraOuDigito(rotulo.front()) ||
        !ehLetraOuDigito(rotulo.back()) ||
        !std::ranges::all_of(rotulo, [](char c) { return ehLetraOuDigito(c) || c == '-'; }))
      return false;
    if (ponto == std::string_view::npos) return true;
    host.remove_prefix(ponto + 1);
  }
}

// An IPv6 address in brackets, as a URL writes it.
bool ehIpv6(std::string_view host) {
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         std::ranges::all_of(host.substr(1, host.size() - 2),
                             [](char c) { return ehHex(c) || c == ':' || c == '.'; });
}

bool ehLoopback(std::string_view host) {
  std::string minusculo(host);
  std::ranges::transform(minusculo, minusculo.begin(),
                         [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return minusculo == "127.0.0.1" || minusculo == "[::1]" || minusculo == "localhost";
}

bool ehPorta(std::string_view t) {
  if (!soDigitos(t) || t.size() > 5) return false;
  unsigned n = 0;
  std::from_chars(t.data(), t.data() + t.size(), n);
  return n >= 1 && n <= 65535;
}

}  // namespace

std::optional<EndpointDeRelatorios> lerEndpointDeRelatorios(std::string_view texto) {
  static constexpr std::array<std::string_view, 2> kEsquemas{"https", "http"};
  const auto esquema = std::ranges::find_if(
      kEsquemas, [&](std::string_view e) { return texto.starts_with(std::string(e) + "://"); });
  if (esquema == kEsquemas.end()) return std::nullopt;
  auto resto = texto.substr(esquema->size() + 3);

  if (resto.size() <= kDigitosDaChave || resto[kDigitosDaChave] != '@' ||
      !std::ranges::all_of(resto.substr(0, kDigitosDaChave), ehHex))
    return std::nullopt;
  resto.remove_prefix(kDigitosDaChave + 1);

  const auto barra = resto.find('/');
  if (barra == std::string_view::npos || !soDigitos(resto.substr(barra + 1))) return std::nullopt;
  const auto autoridade = resto.substr(0, barra);

  // The port's colon is the last one after an IPv6 address's bracket.
  const auto fimDoIpv6 = autoridade.starts_with('[') ? autoridade.find(']') : 0;
  if (fimDoIpv6 == std::string_view::npos) return std::nullopt;
  const auto doisPontos = autoridade.find(':', fimDoIpv6);
  const auto host = autoridade.substr(0, doisPontos);
  if (!(autoridade.starts_with('[') ? ehIpv6(host) : ehNomeDeHost(host))) return std::nullopt;
  if (doisPontos != std::string_view::npos && !ehPorta(autoridade.substr(doisPontos + 1)))
    return std::nullopt;
  if (*esquema == "http" && !ehLoopback(host)) return std::nullopt;

  return EndpointDeRelatorios{std::string(texto),
                              std::string(*esquema) + "://" + std::string(autoridade)};
}

EscolhaDoEndpoint escolherEndpointDeRelatorios(const char* variavel, std::string_view compilado) {
  const std::string_view valor = variavel != nullptr ? std::string_view(variavel) : compilado;
  if (valor.empty()) return {};
  auto endpoint = lerEndpointDeRelatorios(valor);
  if (endpoint) return {std::move(endpoint), std::nullopt};
  return {std::nullopt, "dorvane: " + std::string(kVariavelDoEndpoint) +
                            " inválido (esperado https://CHAVE@HOST[:PORTA]/ID); "
                            "envio de relatórios indisponível\n"};
}

}  // namespace dorvane::host
