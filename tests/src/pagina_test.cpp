// The page files as the program serves them from its own table.
#include "src/host/pagina.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apoio_arquivos.hpp"
#include "render/formularios.hpp"

namespace dorvane::host {
namespace {

namespace fs = std::filesystem;

TEST(Pagina, CadaArquivoSaiComoFoiEscrito) {
  // Every file of the page folder is in the table and comes back, after
  // compression at build time, byte for byte.
  int vistos = 0;
  for (const auto& e : fs::recursive_directory_iterator(DORVANE_PAGINA)) {
    if (!e.is_regular_file()) continue;
    const auto caminho = "/" + fs::relative(e.path(), DORVANE_PAGINA).generic_string();
    SCOPED_TRACE(caminho);
    const auto servido = servirArquivo(caminho);
    EXPECT_EQ(servido.corpo, teste::lerArquivoDeTeste(e.path().string()));
    EXPECT_EQ(servido.tipo, tipoDeConteudo(caminho));
    ++vistos;
  }
  // Plus the forms' stylesheet, made by the build: the one the renderer has.
  const auto css = servirArquivo("/formularios.css");
  EXPECT_EQ(css.corpo, render::folhaDeEstilo());
  EXPECT_EQ(css.tipo, "text/css; charset=utf-8");
  EXPECT_EQ(static_cast<std::size_t>(vistos) + 1, arquivosEmbutidos().size());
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

}  // namespace
}  // namespace dorvane::host
