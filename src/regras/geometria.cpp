#include "src/regras/geometria.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "src/regras/arquivos.hpp"
#include "src/regras/gravacao.hpp"

namespace dorvane::host {

namespace {

using Json = nlohmann::json;

std::optional<int> inteiro(const Json& j, const char* chave, int minimo, int maximo) {
  const auto it = j.find(chave);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  const auto v = it->get<long long>();
  if (v < minimo || v > maximo) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::string textoDaGeometria(const Geometria& g) {
  nlohmann::ordered_json j;
  j["largura"] = g.largura;
  j["altura"] = g.altura;
  if (g.x && g.y) {
    j["x"] = *g.x;
    j["y"] = *g.y;
  }
  j["maximizada"] = g.maximizada;
  return j.dump() + "\n";
}

Geometria geometriaDeTexto(std::string_view texto, int larguraMinima, int alturaMinima) {
  Geometria padrao;
  padrao.largura = std::max(padrao.largura, larguraMinima);
  padrao.altura = std::max(padrao.altura, alturaMinima);
  const Json j = Json::parse(texto.begin(), texto.end(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return padrao;
  const auto largura = inteiro(j, "largura", larguraMinima, kLadoMaximo);
  const auto altura = inteiro(j, "altura", alturaMinima, kLadoMaximo);
  const auto maximizada = j.find("maximizada");
  if (!largura || !altura || maximizada == j.end() || !maximizada->is_boolean()) return padrao;
  Geometria g;
  g.largura = *largura;
  g.altura = *altura;
  g.maximizada = maximizada->get<bool>();
  // A position only as a pair; a window may stand partly off the left or top.
  const auto x = inteiro(j, "x", -kLadoMaximo, kLadoMaximo);
  const auto y = inteiro(j, "y", -kLadoMaximo, kLadoMaximo);
  if (x && y) {
    g.x = x;
    g.y = y;
  }
  return g;
}

Geometria lerGeometria(const PastaDados& pasta, int larguraMinima, int alturaMinima) {
  std::string texto;
  if (pasta) {
    if (auto bytes = lerBytes((*pasta / kArquivoJanela).string())) texto = std::move(*bytes);
  }
  return geometriaDeTexto(texto, larguraMinima, alturaMinima);
}

void gravarGeometria(const PastaDados& pasta, const Geometria& g) {
  if (pasta) (void)gravarInteiro(*pasta, kArquivoJanela, textoDaGeometria(g));
}

}  // namespace dorvane::host
