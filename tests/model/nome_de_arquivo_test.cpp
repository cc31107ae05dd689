#include "model/nome_de_arquivo.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apoio_arquivos.hpp"

namespace dorvane::model {
namespace {

// The page checks its copy of these rules against the same table.
TEST(NomeDeArquivo, RegrasIguaisAsDaPagina) {
  const auto tabela = nlohmann::json::parse(
      teste::lerArquivoDeTeste(std::string(DORVANE_FIXTURES) + "/nomes-de-arquivo.json"));
  ASSERT_FALSE(tabela["casos"].empty());
  for (const auto& c : tabela["casos"]) {
    const auto caminho = c["caminho"].get<std::string>();
    SCOPED_TRACE(caminho);
    EXPECT_EQ(ehNomeXml(caminho), c["xml"].get<bool>());
    EXPECT_EQ(trocarParaPdf(caminho), c["pdf"].get<std::string>());
  }
}

}  // namespace
}  // namespace dorvane::model
