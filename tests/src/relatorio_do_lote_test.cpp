// The end of a run without window: one line per file that gave no PDF and
// the exit status a script reads.
#include "src/regras/relatorio_do_lote.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dorvane::host {
namespace {

using Lista = std::vector<std::string>;

TEST(RelatorioDoLote, LinhasEStatus) {
  const std::vector<TrabalhoPdf> jobs = {
      {"/a.xml", "/a.pdf"}, {"/b.xml", "/b.pdf"}, {"/c.xml", "/c.pdf"}, {"/d.xml", "/d.pdf"}};
  // b is no fiscal document, d is one whose PDF never came.
  const std::map<std::string, std::string> motivos = {{"/b.xml", "Este XML não é uma NF-e"}};
  const MotivoDoXml motivo = [&](const std::string& xml) {
    const auto m = motivos.find(xml);
    return m == motivos.end() ? std::string() : m->second;
  };
  struct Caso {
    const char* nome;
    std::map<std::string, std::string> respostas;
    Lista linhas;
    int status;
  } casos[] = {
      {"tudo gravado", {{"/a.pdf", ""}, {"/b.pdf", ""}, {"/c.pdf", ""}, {"/d.pdf", ""}}, {}, 0},
      {"nao e nota: linha, status 0",
       {{"/a.pdf", ""}, {"/c.pdf", ""}, {"/d.pdf", ""}},
       {"/b.xml: Este XML não é uma NF-e"},
       0},
      {"falha ao gravar: status 1",
       {{"/a.pdf", "Falha ao gravar /a.pdf: No space left on device (os error 28)"},
        {"/c.pdf", ""},
        {"/d.pdf", ""}},
       {"/a.xml: Falha ao gravar /a.pdf: No space left on device (os error 28)",
        "/b.xml: Este XML não é uma NF-e"},
       1},
      {"nota sem PDF: status 1",
       {{"/a.pdf", ""}, {"/c.pdf", ""}},
       {"/b.xml: Este XML não é uma NF-e", "/d.xml: o PDF /d.pdf não foi gerado"},
       1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    RelatorioDoLote relatorio;
    for (const auto& [destino, falha] : c.respostas) relatorio.registrar(destino, falha);
    const auto fim = relatorio.concluir(jobs, motivo);
    EXPECT_EQ(fim.linhas, c.linhas);
    EXPECT_EQ(fim.status, c.status);
  }
}

// The reason comes from the same reader the page uses.
TEST(RelatorioDoLote, MotivoDoXmlReal) {
  EXPECT_EQ(motivoDoXml(DORVANE_EXEMPLOS "/nfe-exemplo.xml"), "");
  EXPECT_EQ(motivoDoXml("/nao/existe.xml").rfind("Falha ao ler /nao/existe.xml: ", 0), 0u);
}

}  // namespace
}  // namespace dorvane::host
