// The page files as the program serves them from its own table.
#include "src/host/pagina.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "apoio_arquivos.hpp"

namespace dorvane::host {
namespace {

namespace fs = std::filesystem;

TEST(Pagina, CadaArquivoSaiComoFoiEscrito) {
  // Every file of the built page is in the table and comes back, after
  // compression at build time, byte for byte; nothing else is served.
  std::size_t vistos = 0;
  for (const auto& e : fs::recursive_directory_iterator(DORVANE_PAGINA)) {
    if (!e.is_regular_file()) continue;
    const auto caminho = "/" + fs::relative(e.path(), DORVANE_PAGINA).generic_string();
    SCOPED_TRACE(caminho);
    const auto servido = servirArquivo(caminho);
    EXPECT_EQ(servido.corpo, teste::lerArquivoDeTeste(e.path().string()));
    EXPECT_EQ(servido.tipo, tipoDeConteudo(caminho));
    ++vistos;
  }
  EXPECT_EQ(vistos, arquivosEmbutidos().size());
}

TEST(Pagina, IndiceSoCarregaScriptsDeArquivoComEnderecoRelativo) {
  // The policy admits no inline script, and the page lives under the
  // program's own scheme: every script of index.html is a file of the table
  // named by a relative address, and no address is absolute.
  const auto indice = servirArquivo("/index.html").corpo;
  const std::regex script(R"re(<script\b([^>]*)>([^<]*)</script>)re");
  const std::regex src(R"re(\bsrc="([^"]+)")re");
  int scripts = 0;
  for (std::sregex_iterator i(indice.begin(), indice.end(), script), fim; i != fim; ++i) {
    const std::string atributos = (*i)[1];
    SCOPED_TRACE(atributos);
    EXPECT_EQ((*i)[2].length(), 0u) << "inline script";
    std::smatch endereco;
    ASSERT_TRUE(std::regex_search(atributos, endereco, src));
    EXPECT_TRUE(endereco[1].str().starts_with("./")) << endereco[1];
    const auto arquivo = endereco[1].str().substr(1);
    EXPECT_TRUE(std::ranges::any_of(arquivosEmbutidos(), [&](const auto& a) {
      return a.caminho == arquivo;
    })) << arquivo;
    ++scripts;
  }
  EXPECT_GE(scripts, 1);
  EXPECT_EQ(indice.find("href=\"/"), std::string::npos) << "absolute address";
}

TEST(Pagina, CaminhoDesconhecidoRecebeOIndice) {
  const auto indice = servirArquivo("/index.html");
  for (const char* caminho : {"/", "/nao/existe.js", "/../../etc/passwd", "/index.html?x=1"}) {
    SCOPED_TRACE(caminho);
    const auto r = servirArquivo(caminho);
    EXPECT_EQ(r.corpo, indice.corpo);
    EXPECT_EQ(r.tipo, "text/html; charset=utf-8");
  }
}

TEST(Pagina, TipoPelaExtensao) {
  const struct {
    const char* caminho;
    const char* tipo;
  } casos[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/app-1a2b.js", "text/javascript; charset=utf-8"},
      {"/assets/estilo.css", "text/css; charset=utf-8"},
      {"/favicon.ico", "image/x-icon"},
      {"/icone.svg", "image/svg+xml"},
      {"/sem-extensao", "application/octet-stream"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    EXPECT_EQ(tipoDeConteudo(c.caminho), c.tipo);
  }
}

TEST(Pagina, PoliticaSoAdmiteAPropriaPagina) {
  EXPECT_EQ(politicaDeConteudo(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data:; font-src 'self'; connect-src 'self' dorvane: "
            "https://tavorin.com.br; object-src 'none'; base-uri 'self'");
}

TEST(Pagina, PoliticaAdmiteOServicoDeRelatorios) {
  EXPECT_EQ(politicaDeConteudo("http://127.0.0.1:9000"),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data:; font-src 'self'; connect-src 'self' dorvane: "
            "https://tavorin.com.br http://127.0.0.1:9000; object-src 'none'; base-uri 'self'");
}

}  // namespace
}  // namespace dorvane::host
