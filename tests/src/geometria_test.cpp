// The window's size and position file: what is written reads back, and a
// file that cannot be trusted starts the window with the defaults.
#include "src/regras/geometria.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace dorvane::host;

constexpr int kLarguraMinima = 720;
constexpr int kAlturaMinima = 560;

Geometria ler(std::string_view texto) {
  return geometriaDeTexto(texto, kLarguraMinima, kAlturaMinima);
}

TEST(Geometria, IdaEVolta) {
  Geometria g;
  g.largura = 1280;
  g.altura = 900;
  g.x = -8;
  g.y = 40;
  g.maximizada = false;
  EXPECT_EQ(ler(textoDaGeometria(g)), g);
  g.x.reset();
  g.y.reset();
  EXPECT_EQ(ler(textoDaGeometria(g)), g);
}

TEST(Geometria, ArquivoQueNaoSeConfiaDaOPadrao) {
  struct Caso {
    const char* nome;
    const char* texto;
  };
  const Caso casos[] = {
      {"vazio", ""},
      {"cortado", R"({"largura":1280,"altu)"},
      {"nao objeto", "[1280,900]"},
      {"lixo binario", "\x01\xff\xfe"},
      {"sem maximizada", R"({"largura":1280,"altura":900})"},
      {"largura texto", R"({"largura":"1280","altura":900,"maximizada":false})"},
      {"abaixo do minimo", R"({"largura":200,"altura":900,"maximizada":false})"},
      {"enorme", R"({"largura":99999999999,"altura":900,"maximizada":false})"},
      {"fracionaria", R"({"largura":1280.5,"altura":900,"maximizada":false})"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ler(c.texto), Geometria{});
  }
}

TEST(Geometria, PosicaoSoAosPares) {
  const auto g = ler(R"({"largura":1000,"altura":700,"x":30,"maximizada":false})");
  EXPECT_EQ(g.largura, 1000);
  EXPECT_FALSE(g.x.has_value());
  EXPECT_FALSE(g.y.has_value());
}

TEST(Geometria, PadraoRespeitaOMinimo) {
  const auto g = geometriaDeTexto("", 1500, 1000);
  EXPECT_EQ(g.largura, 1500);
  EXPECT_EQ(g.altura, 1000);
  EXPECT_TRUE(g.maximizada);
}

TEST(Geometria, GravaInteiroNaPastaDeDados) {
  std::string modelo = (fs::temp_directory_path() / "dorvane-janela-XXXXXX").string();
  ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
  const fs::path pasta = fs::path(modelo) / kNomePastaDados;
  EXPECT_EQ(lerGeometria(pasta, kLarguraMinima, kAlturaMinima), Geometria{});

  Geometria g;
  g.largura = 900;
  g.altura = 600;
  g.maximizada = false;
  gravarGeometria(pasta, g);
  EXPECT_EQ(lerGeometria(pasta, kLarguraMinima, kAlturaMinima), g);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);

  std::ofstream(pasta / kArquivoJanela, std::ios::trunc) << "{\"largura\":";
  EXPECT_EQ(lerGeometria(pasta, kLarguraMinima, kAlturaMinima), Geometria{});
  // No data folder: defaults, and writing is a no-op.
  gravarGeometria(std::nullopt, g);
  EXPECT_EQ(lerGeometria(std::nullopt, kLarguraMinima, kAlturaMinima), Geometria{});
  fs::remove_all(modelo);
}

}  // namespace
