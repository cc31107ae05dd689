// The file choosers' starting folders kept between runs: what is written
// reads back, a file that cannot be trusted and a folder that is gone give
// the desktop's default.
#include "src/regras/pastas_dos_dialogos.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace dorvane::host;

TEST(PastasDosDialogos, IdaEVolta) {
  const PastasDosDialogos p{"/home/ana/Notas fiscais/março", "/tmp/saída \"pdf\""};
  EXPECT_EQ(pastasDeTexto(textoDasPastas(p)), p);
  EXPECT_EQ(pastasDeTexto(textoDasPastas({})), PastasDosDialogos{});
}

TEST(PastasDosDialogos, TextoQueNaoSeConfiaDaOPadrao) {
  struct Caso {
    const char* nome;
    const char* texto;
    PastasDosDialogos esperado;
  };
  const Caso casos[] = {
      {"vazio", "", {}},
      {"cortado", R"({"abrir":"/no)", {}},
      {"nao objeto", R"(["/notas","/saida"])", {}},
      {"lixo binario", "\x01\xff\xfe", {}},
      {"so uma", R"({"lote":"/saida"})", {"", "/saida"}},
      {"numero", R"({"abrir":7,"lote":"/saida"})", {"", "/saida"}},
      {"relativo", R"({"abrir":"notas","lote":"~/saida"})", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(pastasDeTexto(c.texto), c.esperado);
  }
}

TEST(PastasDosDialogos, GravaInteiroELeSoPastasQueExistem) {
  std::string modelo = (fs::temp_directory_path() / "dorvane-pastas-XXXXXX").string();
  ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
  const fs::path raiz = modelo;
  const fs::path dados = raiz / kNomePastaDados;
  const fs::path notas = raiz / "notas", saida = raiz / "saida";
  fs::create_directories(notas);
  fs::create_directories(saida);
  EXPECT_EQ(lerPastas(dados), PastasDosDialogos{});

  const PastasDosDialogos p{notas.string(), saida.string()};
  gravarPastas(dados, p);
  EXPECT_EQ(lerPastas(dados), p);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dados), fs::directory_iterator()), 1);

  fs::remove(saida);
  EXPECT_EQ(lerPastas(dados), (PastasDosDialogos{notas.string(), ""}));
  // A file where a folder was is no folder.
  std::ofstream(saida) << "x";
  EXPECT_EQ(lerPastas(dados), (PastasDosDialogos{notas.string(), ""}));

  std::ofstream(dados / kArquivoPastas, std::ios::trunc) << "{\"abrir\":";
  EXPECT_EQ(lerPastas(dados), PastasDosDialogos{});
  // No data folder: the default, and writing is a no-op.
  gravarPastas(std::nullopt, p);
  EXPECT_EQ(lerPastas(std::nullopt), PastasDosDialogos{});
  fs::remove_all(raiz);
}

}  // namespace
