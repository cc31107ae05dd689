// Files dropped on the web view: the URI list of the drag into paths.
#include "src/plataforma/gtk/soltura.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvane::plataforma::gtk {
namespace {

using Caminhos = std::vector<std::string>;

TEST(Soltura, ListaDeUrisViraCaminhosLocaisNaOrdem) {
  const struct {
    const char* lista;
    Caminhos caminhos;
  } casos[] = {
      // A file manager's list: CRLF lines, escaped spaces and accents.
      {"file:///home/ana/nota%201.xml\r\nfile:///home/ana/Fiscal/Nota%C3%A7%C3%A3o.XML\r\n",
       {"/home/ana/nota 1.xml", "/home/ana/Fiscal/Notação.XML"}},
      {"file:///b.xml\nfile:///a.xml", {"/b.xml", "/a.xml"}},
      {"# comentário\r\nfile://localhost/tmp/c.xml\r\n", {"/tmp/c.xml"}},
      // Not local files: left out, the rest kept.
      {"https://exemplo.com/n.xml\r\nfile:///ok.xml\r\n", {"/ok.xml"}},
      {"file://servidor/compartilhada/n.xml\r\n", {}},
      {"file:///quebrado%zz.xml\r\nfile:///tmp/sem.txt\r\n", {"/tmp/sem.txt"}},
      {"", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lista);
    EXPECT_EQ(caminhosDaListaDeUris(c.lista), c.caminhos);
  }
}

}  // namespace
}  // namespace dorvane::plataforma::gtk
