#include "src/regras/linha_de_comando.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "src/regras/arquivos.hpp"
#include "src/regras/estado_inicial.hpp"

namespace dorvane::host {
namespace {

using Lista = std::vector<std::string>;

constexpr const char* kPrograma = "/usr/bin/dorvane";
constexpr const char* kDir = "/home/ana/notas";

// Regular files of the fake disk; "/home/ana/notas/pasta.xml" is a folder
// and so absent here.
const std::set<std::string> kArquivos = {"/home/ana/notas/nota.xml", "/home/ana/notas/NOTA.XML",
                                         "/home/ana/notas/b.xml",    "/home/ana/notas/nota.txt",
                                         "/home/ana/notas/.xml",     "/home/ana/notas/a.b.xml",
                                         "/home/ana/outra/c.xml",    "/usr/bin/dorvane.xml",
                                         "/home/ana/notas/\xff.xml", "/home/ana/notas/browser.xml"};

bool arquivoFalso(const std::string& c) {
  return kArquivos.count(c) > 0;
}

Lista comPrograma(Lista args) {
  args.insert(args.begin(), kPrograma);
  return args;
}

TEST(LinhaDeComando, Argumentos) {
  struct Caso {
    const char* nome;
    Lista args;
    Lista xmls;
    bool pdf = false;
    std::optional<std::string> destino = {};
    std::optional<std::string> impressao = {};
    bool automacao = false;
  };
  const Caso casos[] = {
      {"verbo exportar", {"/home/ana/notas/nota.xml", "--pdf"}, {"/home/ana/notas/nota.xml"}, true},
      {"verbo imprimir",
       {"/home/ana/notas/nota.xml", "--print"},
       {"/home/ana/notas/nota.xml"},
       false,
       {},
       "system"},
      {"extensao em maiusculas", {"NOTA.XML", "--pdf"}, {"/home/ana/notas/NOTA.XML"}, true},
      {"relativos viram absolutos",
       {"./nota.xml", "sub/../b.xml", "../outra/c.xml", "//home/ana//notas/./a.b.xml"},
       {"/home/ana/notas/nota.xml", "/home/ana/notas/b.xml", "/home/ana/outra/c.xml",
        "/home/ana/notas/a.b.xml"}},
      {"destino explicito depois de dois xml",
       {"nota.xml", "b.xml", "--pdf", "saida/Final.PDF"},
       {"/home/ana/notas/nota.xml", "/home/ana/notas/b.xml"},
       true,
       "/home/ana/notas/saida/Final.PDF"},
      {"--pdf antes do xml nao faz destino",
       {"--pdf", "nota.xml"},
       {"/home/ana/notas/nota.xml"},
       true},
      {"--pdf sozinho", {"--pdf"}, {}, true},
      {"pasta e arquivo ausente nao contam",
       {"pasta.xml", "sumiu.xml", "--pdf", "x.pdf"},
       {},
       true,
       "/home/ana/notas/x.pdf"},
      {"so o primeiro --pdf conta",
       {"nota.xml", "--pdf", "--pdf", "x.pdf"},
       {"/home/ana/notas/nota.xml"},
       true},
      {"arquivos que nao sao xml", {"nota.txt", "nota.xml.bak", "a.pdf"}, {}},
      {"repetidos ficam",
       {"nota.xml", "./nota.xml"},
       {"/home/ana/notas/nota.xml", "/home/ana/notas/nota.xml"}},
      {"Browser maiusculo e system",
       {"nota.xml", "--print", "Browser"},
       {"/home/ana/notas/nota.xml"},
       false,
       {},
       "system"},
      {"print browser",
       {"nota.xml", "--print", "browser"},
       {"/home/ana/notas/nota.xml"},
       false,
       {},
       "browser"},
      {"--print sem xml", {"--print"}, {}, false, {}, "system"},
      {"--print seguido de xml",
       {"--print", "browser.xml"},
       {"/home/ana/notas/browser.xml"},
       false,
       {},
       "system"},
      {"--pdf e --print",
       {"nota.xml", "--pdf", "--print", "browser"},
       {"/home/ana/notas/nota.xml"},
       true,
       {},
       "browser"},
      {"chaves diferenciam maiusculas",
       {"nota.xml", "--PDF", "--Print"},
       {"/home/ana/notas/nota.xml"}},
      {"--automation e so um sinal",
       {"--automation", "--pdf", "--automation", "nota.xml"},
       {"/home/ana/notas/nota.xml"},
       true,
       {},
       {},
       true},
      {"argumento que nao e UTF-8", {"\xff.xml", "--pdf", "\xff.pdf"}, {}, true},
      // Its only dot opens the name: no extension, so no XML file.
      {"nome so com extensao", {".xml"}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto l = lerLinhaDeComando(comPrograma(c.args), kDir, arquivoFalso);
    EXPECT_EQ(l.xmls, c.xmls);
    EXPECT_EQ(l.pdf, c.pdf);
    EXPECT_EQ(l.destinoExplicito, c.destino);
    EXPECT_EQ(l.impressao, c.impressao);
    EXPECT_EQ(l.automacao, c.automacao);
  }
}

// Even when the program's own file is an XML file, or named like a switch.
TEST(LinhaDeComando, CaminhoDoProgramaNaoConta) {
  for (const char* programa : {"/usr/bin/dorvane.xml", "--print", "--pdf"}) {
    SCOPED_TRACE(programa);
    const auto l = lerLinhaDeComando({programa, "--automation"}, kDir, arquivoFalso);
    EXPECT_TRUE(l.xmls.empty());
    EXPECT_FALSE(l.pdf);
    EXPECT_FALSE(l.impressao);
  }
}

TEST(LinhaDeComando, CaminhoAbsoluto) {
  struct Caso {
    const char* caminho;
    const char* diretorio;
    const char* esperado;
  };
  const Caso casos[] = {
      {"nota.xml", "/home/ana", "/home/ana/nota.xml"},  {"nota.xml", "/", "/nota.xml"},
      {"../../../x.xml", "/home/ana", "/x.xml"},        {"a/./b/../c.xml", "/d/", "/d/a/c.xml"},
      {"/abs//p/./q.xml", "/ignorado", "/abs/p/q.xml"}, {"nota.xml", "", "nota.xml"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    EXPECT_EQ(caminhoAbsoluto(c.caminho, c.diretorio), c.esperado);
  }
}

TEST(LinhaDeComando, RepasseTomaOsRelativosDaPastaDeQuemEnviou) {
  std::vector<std::string> consultados;
  const auto consulta = [&](const std::string& c) {
    consultados.push_back(c);
    return c != "/outra/sumiu.xml";
  };
  const auto xmls = xmlsRepassados(comPrograma({"nota.xml", "--pdf", "x.pdf", "sumiu.xml",
                                                "/abs/B.XML", "../c/d.xml", "--print"}),
                                   "/outra", consulta);
  EXPECT_EQ(xmls, (Lista{"/outra/nota.xml", "/abs/B.XML", "/c/d.xml"}));
  EXPECT_EQ(consultados, (Lista{"/outra/nota.xml", "/outra/sumiu.xml", "/abs/B.XML", "/c/d.xml"}));
}

struct Job {
  std::string origem, destino;
  bool derivado;
  bool operator==(const Job&) const = default;
};

std::vector<Job> comoJobs(const std::vector<TrabalhoEmMontagem>& t) {
  std::vector<Job> r;
  r.reserve(t.size());
  for (const auto& j : t) r.push_back({j.trabalho.origem, j.trabalho.destino, j.derivado});
  return r;
}

TEST(LinhaDeComando, TrabalhosEExecucao) {
  struct Caso {
    const char* nome;
    Lista args;
    std::vector<Job> trabalhos;
    TipoDeExecucao tipo;
    bool oculto, comArquivo;
    Lista arquivoInicial;
    std::optional<std::string> printAuto;
  };
  const auto E = TipoDeExecucao::ExportacaoPdf;
  const auto I = TipoDeExecucao::Impressao;
  const auto N = TipoDeExecucao::Interativa;
  const std::string nota = "/home/ana/notas/nota.xml";
  const std::string b = "/home/ana/notas/b.xml";
  const Caso casos[] = {
      {"exportar um",
       {"NOTA.XML", "--pdf"},
       {{"/home/ana/notas/NOTA.XML", "/home/ana/notas/NOTA.pdf", true}},
       E,
       true,
       true,
       {},
       {}},
      {"destino explicito so no primeiro",
       {"nota.xml", "b.xml", "--pdf", "/tmp/X.PDF"},
       {{nota, "/tmp/X.PDF", false}, {b, "/home/ana/notas/b.pdf", true}},
       E,
       true,
       true,
       {},
       {}},
      {"nome com dois pontos e nome so extensao",
       {"a.b.xml", ".xml", "--pdf"},
       {{"/home/ana/notas/a.b.xml", "/home/ana/notas/a.b.pdf", true}},
       E,
       true,
       true,
       {},
       {}},
      {"--pdf sem xml e interativa", {"--pdf", "pasta.xml"}, {}, N, false, false, {}, {}},
      {"--pdf sem xml com --print", {"--pdf", "--print"}, {}, I, true, false, {}, "system"},
      {"destino sem xml nao faz trabalho", {"--pdf", "x.pdf"}, {}, N, false, false, {}, {}},
      {"pdf e print juntos",
       {"nota.xml", "--print", "--pdf"},
       {{nota, "/home/ana/notas/nota.pdf", true}},
       E,
       true,
       true,
       {},
       "system"},
      {"impressao", {"nota.xml", "--print", "browser"}, {}, I, true, true, {nota}, "browser"},
      {"interativa", {"nota.xml", "b.xml"}, {}, N, false, true, {nota, b}, {}},
      {"sem argumentos", {}, {}, N, false, false, {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto linha = lerLinhaDeComando(comPrograma(c.args), kDir, arquivoFalso);
    const auto trabalhos = montarTrabalhos(linha);
    EXPECT_EQ(comoJobs(trabalhos), c.trabalhos);

    std::vector<TrabalhoPdf> aceitos;
    aceitos.reserve(trabalhos.size());
    for (const auto& t : trabalhos) aceitos.push_back(t.trabalho);
    const auto e = decidirExecucao(linha, aceitos);
    EXPECT_EQ(e.tipo, c.tipo);
    EXPECT_EQ(e.modoPdf, c.tipo == E);
    EXPECT_EQ(e.oculto, c.oculto);
    EXPECT_EQ(e.comArquivo, c.comArquivo);
    EXPECT_EQ(e.arquivoInicial, c.arquivoInicial);
    EXPECT_EQ(e.pdfAuto, aceitos);
    EXPECT_EQ(e.printAuto, c.printAuto);
  }
}

// The real file system: links are followed, folders and dangling links are
// no XML file.
TEST(LinhaDeComando, ArquivoRegularNoDisco) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("dorvane-ldc-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "pasta.xml");
  std::ofstream(dir / "nota.xml") << "<x/>";
  fs::create_symlink(dir / "nota.xml", dir / "atalho.xml");
  fs::create_symlink(dir / "sumiu.xml", dir / "quebrado.xml");

  const auto l = lerLinhaDeComando(
      {kPrograma, "nota.xml", "pasta.xml", "atalho.xml", "quebrado.xml", "sumiu.xml"}, dir.string(),
      ehArquivoRegular);
  EXPECT_EQ(l.xmls, (Lista{(dir / "nota.xml").string(), (dir / "atalho.xml").string()}));
  // What was left out, with the reason a user can act on.
  EXPECT_EQ(l.recusados,
            (Lista{"pasta.xml: é uma pasta, não um arquivo XML",
                   "quebrado.xml: arquivo não encontrado", "sumiu.xml: arquivo não encontrado"}));
  fs::remove_all(dir);
}

// Every argument that names no XML file is listed, switches and their
// values are not.
TEST(LinhaDeComando, Recusados) {
  const auto l = lerLinhaDeComando(
      comPrograma({"nota.xml", "--pdf", "saida.pdf", "nota.txt", "falta.xml", "\xff\xfe.xml",
                   "--print", "browser", "--automation", "--outra"}),
      kDir, arquivoFalso, [](const std::string& c) { return "motivo de " + c; });
  EXPECT_EQ(l.xmls, (Lista{"/home/ana/notas/nota.xml"}));
  EXPECT_EQ(
      l.recusados,
      (Lista{"nota.txt: não é um arquivo .xml", "falta.xml: motivo de /home/ana/notas/falta.xml",
             "\xEF\xBF\xBD\xEF\xBF\xBD.xml: nome com bytes que não são UTF-8; renomeie o arquivo",
             "--outra: não é um arquivo .xml"}));
}

TEST(EstadoInicial, TomarEsvazia) {
  const std::vector<TrabalhoPdf> jobs = {{"/a.xml", "/a.pdf"}, {"/b.xml", "/b.pdf"}};
  PdfAuto pdf(jobs);
  EXPECT_EQ(pdf.tomar(), jobs);
  EXPECT_TRUE(pdf.tomar().empty());

  PrintAuto print(std::string("browser"));
  EXPECT_EQ(print.tomar(), "browser");
  EXPECT_EQ(print.tomar(), std::nullopt);
  EXPECT_EQ(PrintAuto().tomar(), std::nullopt);
}

TEST(EstadoInicial, DuasLeiturasAoMesmoTempoEntregamUmaVez) {
  for (int rodada = 0; rodada < 200; ++rodada) {
    PdfAuto pdf(std::vector<TrabalhoPdf>{{"/a.xml", "/a.pdf"}});
    PrintAuto print(std::string("system"));
    std::vector<TrabalhoPdf> j1, j2;
    std::optional<std::string> p1, p2;
    std::thread t1([&] {
      j1 = pdf.tomar();
      p1 = print.tomar();
    });
    std::thread t2([&] {
      j2 = pdf.tomar();
      p2 = print.tomar();
    });
    t1.join();
    t2.join();
    ASSERT_EQ(j1.size() + j2.size(), 1u);
    ASSERT_EQ(p1.has_value() + p2.has_value(), 1);
  }
}

}  // namespace
}  // namespace dorvane::host
