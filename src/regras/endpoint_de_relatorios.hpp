// The address of the error-reporting service: a build setting that the
// environment variable of the same name can replace at run time. The page
// gets the address this decides through the start context, and the page's
// policy admits connections to its origin only when there is one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dorvane::host {

inline constexpr const char* kVariavelDoEndpoint = "DORVANE_RELATORIOS_DSN";

struct EndpointDeRelatorios {
  std::string endereco;  // as written
  std::string origem;    // "scheme://host[:port]"
};

// `scheme://KEY@HOST[:PORT]/ID`: a key of 32 hexadecimal digits, a numeric
// project id; https, or http to a loopback host only (127.0.0.1, [::1],
// localhost). Nothing for any other text, the empty one included.
std::optional<EndpointDeRelatorios> lerEndpointDeRelatorios(std::string_view texto);

struct EscolhaDoEndpoint {
  std::optional<EndpointDeRelatorios> endpoint;  // nothing: reporting unavailable
  std::optional<std::string> aviso;              // the standard-error line of a bad value
};

// The variable's value when it is set (set empty, it turns reporting off),
// else the build's value; a value that is not an address counts as empty and
// says so.
EscolhaDoEndpoint escolherEndpointDeRelatorios(const char* variavel, std::string_view compilado);

}  // namespace dorvane::host
