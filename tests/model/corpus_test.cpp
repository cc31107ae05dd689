// Reads every sample document of the shared corpus, when the folder is
// present, and checks it against its MANIFEST.tsv line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"
#include "model/unicode.hpp"

namespace dorvane::model {
namespace {

std::vector<std::string> colunas(const std::string& linha) {
  std::vector<std::string> r;
  std::stringstream s(linha);
  std::string c;
  while (std::getline(s, c, '\t')) r.push_back(c);
  return r;
}

bool soDigitos(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

TEST(Corpus, CadaArquivoComoOManifestoDiz) {
  // DORVANE_CORPUS in the environment points elsewhere (a clone kept apart
  // from the shared folder).
  const char* outra = std::getenv("DORVANE_CORPUS");
  const std::filesystem::path pasta = outra != nullptr ? outra : DORVANE_CORPUS;
  std::ifstream manifesto(pasta / "MANIFEST.tsv");
  if (!manifesto) GTEST_SKIP() << "no corpus at " << pasta;

  std::string linha;
  std::getline(manifesto, linha);
  const auto cabecalho = colunas(linha);
  auto indice = [&cabecalho](const std::string& nome) {
    for (std::size_t i = 0; i < cabecalho.size(); ++i) {
      if (cabecalho[i] == nome) return i;
    }
    ADD_FAILURE() << "MANIFEST.tsv lacks the column " << nome;
    return std::size_t{0};
  };
  const auto cArquivo = indice("file"), cTipo = indice("kind"), cVersao = indice("version"),
             cItens = indice("items"), cQr = indice("qr");

  int lidos = 0;
  while (std::getline(manifesto, linha)) {
    const auto c = colunas(linha);
    if (c.size() < cabecalho.size() - 1 || c[cArquivo].empty()) continue;
    SCOPED_TRACE(c[cArquivo]);
    const auto texto = textoDeBytes(teste::lerArquivoDeTeste((pasta / c[cArquivo]).string()));
    const auto r = lerDocumento(texto);
    const std::string& tipo = c[cTipo];
    ++lidos;

    std::string esperado;
    if (tipo.starts_with("NFCe-"))
      esperado = "nfce";
    else if (tipo.starts_with("NFe-proc") || tipo.starts_with("NFe-bare"))
      esperado = "nfe";
    else if (tipo.starts_with("CTe-") || tipo.starts_with("CTeOS-"))
      esperado = "cte";

    if (esperado.empty()) {
      ASSERT_FALSE(r.has_value()) << "should be refused: " << tipo;
      EXPECT_EQ(r.error(), kMsgTipoDesconhecido);
      continue;
    }
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(tipoDe(*r), esperado);
    EXPECT_FALSE(numeroDe(*r).empty());
    const bool placeholder =
        c[cVersao] == "string" || c[cArquivo].find("placeholder") != std::string::npos;
    if (!placeholder) {  // schema-generated samples hold placeholder texts such as "string"
      EXPECT_TRUE(soDigitos(chaveDe(*r)) && chaveDe(*r).size() == 44) << chaveDe(*r);
    }
    if (const auto* nfe = std::get_if<DocumentoNfe>(&*r)) {
      EXPECT_EQ(std::to_string(nfe->itens.size()), c[cItens]);
      if (c[cQr] == "Y") {
        EXPECT_FALSE(nfe->qrCode.empty());
      }
    } else if (c[cQr] == "Y") {
      EXPECT_FALSE(std::get<DocumentoCte>(*r).qrCode.empty());
    }
  }
  EXPECT_GT(lidos, 0);
}

}  // namespace
}  // namespace dorvane::model
