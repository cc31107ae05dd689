#include "src/regras/endpoint_de_relatorios.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apoio_arquivos.hpp"

namespace dorvane::host {
namespace {

constexpr std::string_view kValido = "https://0123456789abcdef0123456789abcdef@ingest.exemplo.io/1";
constexpr std::string_view kLocal = "http://0123456789abcdef0123456789abcdef@127.0.0.1:9000/2";

// The page checks its copy of this rule against the same table.
TEST(EndpointDeRelatorios, FormaIgualADaPagina) {
  const auto tabela = nlohmann::json::parse(
      teste::lerArquivoDeTeste(std::string(DORVANE_FIXTURES) + "/endpoints-de-relatorios.json"));
  ASSERT_FALSE(tabela["casos"].empty());
  for (const auto& c : tabela["casos"]) {
    const auto texto = c["texto"].get<std::string>();
    const auto origem = c["origem"].get<std::string>();
    SCOPED_TRACE(texto);
    const auto lido = lerEndpointDeRelatorios(texto);
    ASSERT_EQ(lido.has_value(), !origem.empty());
    if (!lido) continue;
    EXPECT_EQ(lido->endereco, texto);
    EXPECT_EQ(lido->origem, origem);
  }
}

TEST(EndpointDeRelatorios, AVariavelSubstituiOValorDaCompilacao) {
  struct Caso {
    const char* nome;
    const char* variavel;
    std::string_view compilado;
    std::string esperado;  // "" = unavailable
    bool aviso;
  };
  const std::string local(kLocal);
  const std::string valido(kValido);
  const Caso casos[] = {
      {"nothing set", nullptr, "", "", false},
      {"build value", nullptr, kValido, valido, false},
      {"variable over build value", local.c_str(), kValido, local, false},
      {"variable set empty turns it off", "", kValido, "", false},
      {"bad variable", "https://chave@ingest.exemplo.io/1", kValido, "", true},
      {"bad build value", nullptr, "http://0123456789abcdef0123456789abcdef@exemplo.io/1", "",
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto escolha = escolherEndpointDeRelatorios(c.variavel, c.compilado);
    EXPECT_EQ(escolha.endpoint ? escolha.endpoint->endereco : "", c.esperado);
    ASSERT_EQ(escolha.aviso.has_value(), c.aviso);
    if (c.aviso) {
      EXPECT_TRUE(escolha.aviso->starts_with("dorvane: DORVANE_RELATORIOS_DSN "));
      // One line.
      EXPECT_EQ(escolha.aviso->find('\n'), escolha.aviso->size() - 1);
    }
  }
}

}  // namespace
}  // namespace dorvane::host
