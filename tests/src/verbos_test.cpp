// The file-manager actions and the application entry, in a scratch
// applications folder.
#include "src/regras/verbos.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace dorvane::host;

class Verbos : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "dorvane-verbos-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    raiz_ = modelo;
    pasta_ = raiz_ / "applications";  // created by the first write
  }
  void TearDown() override {
    ::chmod(raiz_.c_str(), 0700);
    fs::remove_all(raiz_);
  }

  std::string ler(std::string_view nome) const {
    std::ifstream f(*pasta_ / nome, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void escrever(std::string_view nome, const std::string& texto) {
    fs::create_directories(*pasta_);
    std::ofstream(*pasta_ / nome, std::ios::binary) << texto;
  }
  std::size_t arquivos() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(*pasta_)) ++n;
    return n;
  }

  fs::path raiz_;
  PastaAplicacoes pasta_;
};

TEST(PastaDeAplicacoes, XdgAbsolutoSenaoHome) {
  EXPECT_EQ(pastaDeAplicacoes("/d", "/h"), fs::path("/d/applications"));
  EXPECT_EQ(pastaDeAplicacoes("relativo", "/h"), fs::path("/h/.local/share/applications"));
  EXPECT_EQ(pastaDeAplicacoes(nullptr, "/h"), fs::path("/h/.local/share/applications"));
  EXPECT_EQ(pastaDeAplicacoes(nullptr, nullptr), std::nullopt);
}

// A program path never adds an argument, a field code or an escape of its own.
TEST(ArgumentoExec, CitaEEscapaOsReservados) {
  const struct {
    const char* caminho;
    const char* linha;
  } casos[] = {
      {"/opt/dorvane/dorvane", R"("/opt/dorvane/dorvane")"},
      {"/home/ana/Meus Programas/dorvane", R"("/home/ana/Meus Programas/dorvane")"},
      {"/x/a\"b", R"("/x/a\\"b")"},
      {"/x/$HOME`id`", R"("/x/\\$HOME\\`id\\`")"},
      {"/x/100%/d", R"("/x/100%%/d")"},
      {"/x/a\\b", R"("/x/a\\\\b")"},
      {"/x/linha\nnova", R"("/x/linha\nnova")"},
  };
  for (const auto& c : casos) EXPECT_EQ(argumentoExec(c.caminho), c.linha) << c.caminho;
}

TEST(ValorDaEntrada, SoNoGrupoPrincipal) {
  const std::string texto =
      "# comentario\n[Desktop Entry]\nName=Dorvane\nIcon = x\r\nNameX=nao\n"
      "[Desktop Action a]\nExec=outro\n";
  EXPECT_EQ(valorDaEntrada(texto, "Name"), "Dorvane");
  EXPECT_EQ(valorDaEntrada(texto, "Icon"), "x");
  EXPECT_EQ(valorDaEntrada(texto, "Exec"), std::nullopt);
  EXPECT_EQ(valorDaEntrada(texto, "Falta"), std::nullopt);
}

TEST_F(Verbos, LigarDuasVezesDeixaUmaEntradaPorVerbo) {
  EXPECT_FALSE(menuContextoEstado(pasta_));
  ASSERT_TRUE(menuContextoDefinir(pasta_, true, "/velho/dorvane"));
  ASSERT_TRUE(menuContextoDefinir(pasta_, true, "/opt/dorvane"));
  EXPECT_TRUE(menuContextoEstado(pasta_));
  EXPECT_EQ(arquivos(), 3u);  // the two entries and the MIME cache

  const auto pdf = ler(kArquivoExportarPdf);
  EXPECT_EQ(valorDaEntrada(pdf, "Name"), "Exportar PDF (Dorvane)");
  EXPECT_EQ(valorDaEntrada(pdf, "Exec"), "\"/opt/dorvane\" %F --pdf");
  EXPECT_EQ(valorDaEntrada(pdf, "X-Dorvane-MultiSelectModel"), "Player");
  EXPECT_EQ(valorDaEntrada(pdf, "NoDisplay"), "true");
  const auto imprimir = ler(kArquivoImprimir);
  EXPECT_EQ(valorDaEntrada(imprimir, "Name"), "Imprimir (Dorvane)");
  EXPECT_EQ(valorDaEntrada(imprimir, "Exec"), "\"/opt/dorvane\" %F --print");
}

TEST_F(Verbos, DesligarRemoveSoOsDoisVerbos) {
  // Never installed: nothing to do, no error.
  EXPECT_TRUE(menuContextoDefinir(pasta_, false, "/opt/dorvane"));

  ASSERT_TRUE(menuContextoDefinir(pasta_, true, "/opt/dorvane"));
  escrever("outro-programa.desktop", "[Desktop Entry]\nName=Outro\n");
  ASSERT_TRUE(menuContextoDefinir(pasta_, false, "/opt/dorvane"));
  EXPECT_FALSE(menuContextoEstado(pasta_));
  EXPECT_EQ(arquivos(), 2u);
  EXPECT_TRUE(fs::exists(*pasta_ / "outro-programa.desktop"));
  EXPECT_EQ(ler(kArquivoCacheDeTipos), "[MIME Cache]\n");
}

// Installed means the ExportarPdf entry exists; the other is not looked at.
TEST_F(Verbos, EstadoOlhaSoOExportarPdf) {
  escrever(kArquivoImprimir, entradaDoVerbo(Verbo::Imprimir, "/opt/dorvane"));
  EXPECT_FALSE(menuContextoEstado(pasta_));
  fs::remove(*pasta_ / kArquivoImprimir);
  escrever(kArquivoExportarPdf, entradaDoVerbo(Verbo::ExportarPdf, "/opt/dorvane"));
  EXPECT_TRUE(menuContextoEstado(pasta_));
}

TEST_F(Verbos, FalhaDeEscritaDizOMotivoDoSistema) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::create_directories(*pasta_);
  ::chmod(pasta_->c_str(), 0500);
  const auto r = menuContextoDefinir(pasta_, true, "/opt/dorvane");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Permission denied (os error 13)");
}

TEST_F(Verbos, FalhaDeEscritaComPastaQueEhArquivo) {
  fs::create_directories(raiz_);
  std::ofstream(*pasta_) << "não é pasta";
  const auto r = menuContextoDefinir(pasta_, true, "/opt/dorvane");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().ends_with("(os error 20)")) << r.error();
}

TEST_F(Verbos, MigracaoSoReescreveAFormaAntiga) {
  // Not installed: nothing happens.
  EXPECT_FALSE(migrarVerbos(pasta_, "/opt/dorvane"));
  EXPECT_FALSE(fs::exists(*pasta_));

  const struct {
    const char* nome;
    std::string texto;
    bool reescreve;
  } casos[] = {
      {"forma atual", entradaDoVerbo(Verbo::ExportarPdf, "/movido/dorvane"), false},
      {"icone entre aspas",
       "[Desktop Entry]\nIcon=\"/velho/dorvane\",0\nX-Dorvane-MultiSelectModel=Player\n", true},
      {"sem modelo de selecao", "[Desktop Entry]\nIcon=br.com.tavorin.dorvane\n", true},
      {"mostrada nos menus",
       "[Desktop Entry]\nIcon=br.com.tavorin.dorvane\nX-Dorvane-MultiSelectModel=Player\n"
       "NoDisplay=false\n",
       true},
      {"modelo diferente",
       "[Desktop Entry]\nIcon=br.com.tavorin.dorvane\nX-Dorvane-MultiSelectModel=Single\n", true},
  };
  for (const auto& c : casos) {
    escrever(kArquivoExportarPdf, c.texto);
    EXPECT_EQ(migrarVerbos(pasta_, "/opt/dorvane"), c.reescreve) << c.nome;
    const auto depois = ler(kArquivoExportarPdf);
    if (c.reescreve) {
      EXPECT_EQ(depois, entradaDoVerbo(Verbo::ExportarPdf, "/opt/dorvane")) << c.nome;
      // The next start finds the current form and leaves it.
      EXPECT_FALSE(migrarVerbos(pasta_, "/opt/dorvane")) << c.nome;
    } else {
      EXPECT_EQ(depois, c.texto) << c.nome;
    }
  }
}

TEST_F(Verbos, AplicacaoRegistradaEMantida) {
  registrarAplicacao(pasta_, "/opt/dorvane");
  const auto texto = ler(kArquivoAplicacao);
  EXPECT_EQ(valorDaEntrada(texto, "Name"), "Dorvane");
  EXPECT_EQ(valorDaEntrada(texto, "Exec"), "\"/opt/dorvane\" %F");
  EXPECT_EQ(valorDaEntrada(texto, "MimeType"), "application/xml;text/xml;");
  EXPECT_EQ(valorDaEntrada(texto, "Categories"), "Office;Viewer;");
  EXPECT_EQ(valorDaEntrada(texto, "NoDisplay"), std::nullopt);
  // Switching the actions off keeps the application entry.
  ASSERT_TRUE(menuContextoDefinir(pasta_, true, "/opt/dorvane"));
  ASSERT_TRUE(menuContextoDefinir(pasta_, false, "/opt/dorvane"));
  EXPECT_EQ(ler(kArquivoAplicacao), texto);
  // A moved program is registered again with its new path.
  registrarAplicacao(pasta_, "/novo/dorvane");
  EXPECT_EQ(valorDaEntrada(ler(kArquivoAplicacao), "Exec"), "\"/novo/dorvane\" %F");
}

// File managers offer a program under "Abrir com" only once the folder's
// cache names it for the type.
TEST(CacheDeTipos, CadaTipoComSuasEntradasEmOrdem) {
  const std::vector<std::pair<std::string, std::string>> entradas = {
      {"z.desktop", "[Desktop Entry]\nMimeType=text/xml;application/xml;\n"},
      {"a.desktop", "[Desktop Entry]\nMimeType=application/xml\n"},
      {"sem-tipo.desktop", "[Desktop Entry]\nName=X\n"},
      {"oculta.desktop", "[Desktop Entry]\nHidden=true\nMimeType=application/xml;\n"},
      {"acao.desktop", "[Desktop Entry]\nNoDisplay=true\nMimeType=application/pdf;;\n"},
  };
  EXPECT_EQ(cacheDeTipos(entradas),
            "[MIME Cache]\napplication/pdf=acao.desktop;\n"
            "application/xml=a.desktop;z.desktop;\ntext/xml=z.desktop;\n");
}

TEST_F(Verbos, RegistrarAtualizaOCacheDaPasta) {
  escrever("outro.desktop", "[Desktop Entry]\nMimeType=text/plain;\n");
  registrarAplicacao(pasta_, "/opt/dorvane");
  ASSERT_TRUE(menuContextoDefinir(pasta_, true, "/opt/dorvane"));
  const std::string esperado =
      std::string("[MIME Cache]\napplication/xml=") + std::string(kArquivoExportarPdf) + ";" +
      std::string(kArquivoImprimir) + ";" + std::string(kArquivoAplicacao) +
      ";\ntext/plain=outro.desktop;\n" + "text/xml=" + std::string(kArquivoExportarPdf) + ";" +
      std::string(kArquivoImprimir) + ";" + std::string(kArquivoAplicacao) + ";\n";
  EXPECT_EQ(ler(kArquivoCacheDeTipos), esperado);
}

}  // namespace
