// The host's file commands against real files in a scratch folder.
#include "src/regras/arquivos.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dorvane::host::ArquivoInicial;
using dorvane::host::jaExistem;
using dorvane::host::lerArquivo;
using dorvane::host::listarXmls;
using dorvane::host::ordenarSemCaixa;
using Lista = std::vector<std::string>;

class Arquivos : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "dorvane-arquivos-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    pasta_ = modelo;
  }
  void TearDown() override { fs::remove_all(pasta_); }

  std::string criar(const std::string& nome, const std::string& bytes = "<x/>") {
    const auto p = pasta_ / nome;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string em(const std::string& nome) const { return (pasta_ / nome).string(); }

  fs::path pasta_;
};

TEST_F(Arquivos, LerArquivoDecodificaUtf8OuLatin1) {
  struct Caso {
    const char* nome;
    std::string bytes, texto;
  } casos[] = {
      {"latin1 cedilha", "a\xE7\xE3o", "a\xC3\xA7\xC3\xA3o"},
      {"0x80 e controle, nao euro", std::string("\x80", 1), "\xC2\x80"},
      {"0xFF", "\xFF", "\xC3\xBF"},
      {"utf8 com BOM", "\xEF\xBB\xBF<a>\xC3\xA7</a>", "\xEF\xBB\xBF<a>\xC3\xA7</a>"},
      {"fins de linha mantidos", "a\r\nb\rc\n", "a\r\nb\rc\n"},
      {"byte nulo", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"vazio", "", ""},
      // A truncated sequence makes the whole file Latin-1, valid parts included.
      {"utf8 truncado", "\xC3\xA7\xC3", "\xC3\x83\xC2\xA7\xC3\x83"},
      {"sobrelongo", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      // UTF-16 with its byte order mark, which is dropped; a pair of
      // surrogates is one character, a lone one and an odd byte are U+FFFD.
      {"utf16 LE", std::string("\xFF\xFE<\0\xE7\0\xAC\x20", 8), "<\xC3\xA7\xE2\x82\xAC"},
      {"utf16 BE", std::string("\xFE\xFF\0<\0\xE7", 6), "<\xC3\xA7"},
      {"utf16 par", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
      {"utf16 sozinho e impar", std::string("\xFF\xFE\x00\xD8<\0x", 7),
       "\xEF\xBF\xBD<\xEF\xBF\xBD"},
      // Declared windows-1252: the euro sign and curly quotes of 0x80-0x9F.
      {"windows-1252",
       "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a>\x80 \x93x\x94 \xE7</a>",
       "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a>\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D "
       "\xC3\xA7</a>"},
      // A declaration that is wrong about valid UTF-8 does not garble it.
      {"windows-1252 mas utf8", "<?xml encoding='cp1252'?><a>\xC3\xA7</a>",
       "<?xml encoding='cp1252'?><a>\xC3\xA7</a>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto texto = lerArquivo(criar("doc.xml", c.bytes));
    ASSERT_TRUE(texto.has_value()) << texto.error();
    EXPECT_EQ(*texto, c.texto);
  }
}

TEST_F(Arquivos, LerArquivoFalhaComTextoDoSistema) {
  fs::create_directory(pasta_ / "pasta.xml");
  struct Caso {
    std::string caminho;
    int erro;
  } casos[] = {{em("falta.xml"), ENOENT}, {em("pasta.xml"), EISDIR}, {"", ENOENT}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    const auto texto = lerArquivo(c.caminho);
    ASSERT_FALSE(texto.has_value());
    EXPECT_EQ(texto.error(), "Falha ao ler " + c.caminho + ": " + std::strerror(c.erro) +
                                 " (os error " + std::to_string(c.erro) + ")");
  }
}

// A huge file is refused from its size, before any byte is read (a sparse
// file of 300 MB costs nothing on disk); a FIFO or a device would block or
// never end, so it is refused without reading.
TEST_F(Arquivos, LerArquivoRecusaGrandeOuEspecialSemLer) {
  const std::string grande = criar("grande.xml");
  fs::resize_file(grande, 300u << 20);
  const std::string fifo = em("fila.xml");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Caso {
    std::string caminho, erro;
  } casos[] = {
      {grande, "Arquivo XML muito grande (acima de 12 MB)."},
      {fifo, "Falha ao ler " + fifo + ": não é um arquivo comum (fila, dispositivo ou soquete)"},
      {"/dev/zero",
       "Falha ao ler /dev/zero: não é um arquivo comum (fila, dispositivo ou soquete)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    const auto texto = lerArquivo(c.caminho);
    ASSERT_FALSE(texto.has_value());
    EXPECT_EQ(texto.error(), c.erro);
  }
}

// The limit holds on the bytes actually read too (a descriptor whose size is
// unknown, or a file that grows): reading stops one block past it.
TEST_F(Arquivos, LerBytesParaAlemDoLimite) {
  const std::string caminho = criar("doc.xml", std::string(1000, 'a'));
  EXPECT_EQ(dorvane::host::lerBytes(caminho, 1000).value_or(""), std::string(1000, 'a'));
  EXPECT_EQ(dorvane::host::lerBytes(caminho, 999).error(), EFBIG);
  const int fd = ::open(caminho.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(dorvane::host::lerBytesDescritor(fd, 10).error(), EFBIG);
  ::close(fd);
}

TEST_F(Arquivos, LerArquivoFaltandoTerminaComOsError2) {
  const auto texto = lerArquivo("nao/existe.xml");
  ASSERT_FALSE(texto.has_value());
  EXPECT_TRUE(texto.error().starts_with("Falha ao ler nao/existe.xml: "));
  EXPECT_TRUE(texto.error().ends_with(" (os error 2)"));
}

TEST_F(Arquivos, ListarXmlsFiltraPorExtensaoETipo) {
  for (const char* nome :
       {"NOTA.XML", "a.xml", "b.xml.bak", ".xml", "f.Xml", "g.", "xml", "..xml", "h.xmls", "sem"})
    criar(nome);
  fs::create_directory(pasta_ / "c.xml");
  fs::create_symlink(pasta_ / "b.xml.bak", pasta_ / "link.xml");
  fs::create_symlink(pasta_ / "c.xml", pasta_ / "link-pasta.xml");
  fs::create_symlink(pasta_ / "sumiu", pasta_ / "quebrado.xml");

  const std::string p = pasta_.string();
  EXPECT_EQ(listarXmls(p),
            (Lista{p + "/..xml", p + "/a.xml", p + "/f.Xml", p + "/link.xml", p + "/NOTA.XML"}));
}

TEST_F(Arquivos, ListarXmlsMontaCaminhosComUmSoSeparador) {
  criar("a.xml");
  const std::string p = pasta_.string();
  struct Caso {
    std::string pasta, esperado;
  } casos[] = {
      {p, p + "/a.xml"},
      {p + "/", p + "/a.xml"},
      {p + "//", p + "//a.xml"},
      {p + "/.", p + "/./a.xml"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pasta);
    EXPECT_EQ(listarXmls(c.pasta), Lista{c.esperado});
  }
}

TEST_F(Arquivos, ListarXmlsDePastaIlegivelDaListaVazia) {
  const auto arquivo = criar("a.xml");
  for (const std::string& pasta : {em("falta"), arquivo, std::string()}) {
    SCOPED_TRACE(pasta);
    EXPECT_EQ(listarXmls(pasta), Lista{});
  }
}

// On Linux a backslash is an ordinary character: the folder "x\" and the
// path "x\a.xml" are different entries, so nothing can be listed from it.
TEST_F(Arquivos, ListarXmlsComBarraInvertidaFinalNaoAcrescentaSeparador) {
  fs::create_directory(pasta_ / "x\\");
  criar("x\\/a.xml");
  criar("x\\a.xml");
  EXPECT_EQ(listarXmls(em("x\\")), Lista{em("x\\a.xml")});
}

TEST_F(Arquivos, ListarXmlsDevolveNomesNaoUtf8ComSubstituicao) {
  criar("nota\xE9.xml");
  EXPECT_EQ(listarXmls(pasta_.string()), Lista{em("nota\xEF\xBF\xBD.xml")});
}

TEST_F(Arquivos, ListarXmlsOrdenaSemCaixa) {
  for (const char* nome : {"b.xml", "\xC3\x81.xml", "a.xml", "Z.xml", "\xC3\xA0.xml"}) criar(nome);
  const std::string p = pasta_.string() + "/";
  EXPECT_EQ(listarXmls(pasta_.string()),
            (Lista{p + "a.xml", p + "b.xml", p + "Z.xml", p + "\xC3\xA0.xml", p + "\xC3\x81.xml"}));
}

TEST(OrdenarSemCaixa, ComparaMinusculasByteAByteDeFormaEstavel) {
  struct Caso {
    const char* nome;
    Lista entrada, esperado;
  } casos[] = {
      {"iguais sem caixa mantem a ordem", {"B", "b", "A"}, {"A", "B", "b"}},
      {"iguais na outra ordem", {"b", "B", "a"}, {"a", "b", "B"}},
      {"acento depois do ASCII", {"\xC3\x81", "b", "a"}, {"a", "b", "\xC3\x81"}},
      {"acento maiusculo igual ao minusculo", {"\xC3\xA1", "\xC3\x81"}, {"\xC3\xA1", "\xC3\x81"}},
      {"prefixo primeiro", {"ab", "a", "AB"}, {"a", "ab", "AB"}},
      // Omega: lower-casing beyond Latin.
      {"grego", {"\xCF\x89", "\xCE\xA9", "z"}, {"z", "\xCF\x89", "\xCE\xA9"}},
      // Full lower-casing: the capital I with dot becomes "i" plus a combining
      // dot, so it no longer equals "i." (simple case mapping would keep it first).
      {"I com ponto", {"\xC4\xB0.xml", "i.xml"}, {"i.xml", "\xC4\xB0.xml"}},
      // Compared raw, "\xC3\x81" (A acute) sorts before "\xC3\xA0" (a grave).
      {"acentos comparados em minuscula", {"\xC3\x81", "\xC3\xA0"}, {"\xC3\xA0", "\xC3\x81"}},
      {"vazia", {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ordenarSemCaixa(c.entrada), c.esperado);
  }
}

TEST_F(Arquivos, JaExistemMantemOrdemEDuplicatas) {
  const auto a = criar("a.xml");
  fs::create_directory(pasta_ / "pasta");
  fs::create_symlink(pasta_ / "sumiu", pasta_ / "quebrado");
  fs::create_symlink(pasta_ / "a.xml", pasta_ / "link");
  EXPECT_EQ(
      jaExistem({em("falta"), a, em("pasta"), a, em("quebrado"), em("link"), "", em("pasta/")}),
      (Lista{a, em("pasta"), a, em("link"), em("pasta/")}));
  EXPECT_EQ(jaExistem({}), Lista{});
}

TEST(ArquivoInicialTest, EntregaOConteudoUmaSoVez) {
  ArquivoInicial inicial({"/a.xml", "/b.xml"});
  EXPECT_EQ(inicial.tomar(), (Lista{"/a.xml", "/b.xml"}));
  EXPECT_EQ(inicial.tomar(), Lista{});
}

TEST(ArquivoInicialTest, SoUmaDeVariasThreadsRecebeOConteudo) {
  ArquivoInicial inicial({"/a.xml"});
  std::vector<Lista> recebidos(8);
  std::vector<std::thread> threads;
  threads.reserve(recebidos.size());
  for (auto& r : recebidos) threads.emplace_back([&inicial, &r] { r = inicial.tomar(); });
  for (auto& t : threads) t.join();
  int comConteudo = 0;
  for (const auto& r : recebidos) comConteudo += r.empty() ? 0 : 1;
  EXPECT_EQ(comConteudo, 1);
}

}  // namespace
