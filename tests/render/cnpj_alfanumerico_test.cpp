// The three forms of documents whose parties have letter CNPJs and whose key
// therefore carries letters: every character is printed, and the key's bar
// code reads back as the key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"
#include "model/unicode.hpp"
#include "render/apoio_ferramentas.hpp"
#include "render/apoio_html.hpp"
#include "render/formularios.hpp"

namespace dorvane::render {
namespace {

using teste::lerFragmento;
using teste::primeiroPorClasse;
using teste::textoTodo;

std::string fixture(const std::string& nome) {
  return model::textoDeBytes(teste::lerArquivoDeTeste(std::string(DORVANE_FIXTURES) + "/" + nome));
}

struct Caso {
  const char* arquivo;
  const char* chave;
  const char* linhaDaChave;        // the key as the form prints it
  const char* classeDaChave;       // element that holds that line
  std::vector<std::string> cnpjs;  // formatted CNPJs the form must show
};

const Caso kCasos[] = {
    {"nfe-cnpj-alfanumerico-ibscbs.xml",
     "352607XT9CDVWJ000172550010000043211738291042",
     "3526 07XT 9CDV WJ00 0172 5500 1000 0043 2117 3829 1042",
     "chave-valor",
     // issuer, recipient (written in lower case), carrier
     {"XT.9CD.VWJ/0001-72", "12.ABC.345/01DE-35", "K7.PQ2.M9R/0001-34"}},
    {"nfce-cnpj-alfanumerico-ibscbs.xml",
     "352607XT9CDVWJ000172650020000007771102938477",
     "3526 07XT 9CDV WJ00 0172 6500 2000 0007 7711 0293 8477",
     "mono",
     {"CNPJ XT.9CD.VWJ/0001-72", "CONSUMIDOR: AB.3CD.5EF/0001-00 Cliente Empresa"}},
    {"cte-cnpj-alfanumerico-ibscbs.xml",
     "352607TR4NSP0RT00188570010000005551554433221",
     "3526 07TR 4NSP 0RT0 0188 5700 1000 0005 5515 5443 3221",
     "chave-valor",
     {"CNPJ TR.4NS.P0R/T001-88", "XT.9CD.VWJ/0001-72", "12.ABC.345/01DE-35"}},
};

// Every text node of the fragment, for "is this text printed somewhere".
void textos(const pugi::xml_node& no, std::vector<std::string>& r) {
  for (auto f : no.children()) {
    if (f.type() == pugi::node_pcdata) r.emplace_back(f.value());
    if (f.type() == pugi::node_element) textos(f, r);
  }
}

bool contem(const std::vector<std::string>& todos, const std::string& parte) {
  return std::any_of(todos.begin(), todos.end(),
                     [&parte](const std::string& t) { return t.find(parte) != std::string::npos; });
}

TEST(CnpjAlfanumerico, CadaFormularioMostraTudo) {
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.arquivo);
    const auto doc = model::lerDocumento(fixture(c.arquivo));
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(model::chaveDe(*doc), c.chave);
    const std::string html = renderizarDocumento(*doc);
    const auto f = lerFragmento(html);
    ASSERT_TRUE(f->resultado);

    EXPECT_EQ(textoTodo(primeiroPorClasse(f->doc, c.classeDaChave)), c.linhaDaChave);
    std::vector<std::string> todos;
    textos(f->doc, todos);
    for (const auto& cnpj : c.cnpjs) EXPECT_TRUE(contem(todos, cnpj)) << cnpj;

    // The key's bar code is drawn: START C for "352607", then sets B and C.
    const auto svg = primeiroPorClasse(f->doc, "barcode");
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg.first_child()) << "no bars";
  }
}

TEST(CnpjAlfanumerico, ReferenciaComLetrasInteira) {
  const auto doc = model::lerDocumento(fixture("nfe-cnpj-alfanumerico-ibscbs.xml"));
  ASSERT_TRUE(doc) << doc.error();
  const auto f = lerFragmento(renderizarDocumento(*doc));
  const auto p = f->doc.select_node("//div[@class='dados-adic-col'][1]/p").node();
  EXPECT_NE(textoTodo(p).find("NF-e REF: 352606AB3CD5EF000100550010000000101000000107"),
            std::string::npos)
      << textoTodo(p);
}

// The receipt's QR code carries the consultation address exactly as the
// document writes it, letters of the key included.
TEST(CnpjAlfanumerico, QrDoCupomLevaAChaveComoEscrita) {
  if (!teste::temFerramenta("zbarimg")) GTEST_SKIP() << "zbarimg not installed";
  const auto doc = model::lerDocumento(fixture("nfce-cnpj-alfanumerico-ibscbs.xml"));
  ASSERT_TRUE(doc) << doc.error();
  const auto& nfce = std::get<model::DocumentoNfe>(*doc);
  const auto f = lerFragmento(renderizarDocumento(*doc));
  const std::string src = primeiroPorClasse(f->doc, "qrcode").attribute("src").value();
  const std::string prefixo = "data:image/png;base64,";
  ASSERT_EQ(src.rfind(prefixo, 0), 0U);
  teste::PastaTemporaria pasta;
  ASSERT_TRUE(pasta.valida());
  const std::string b64 = pasta.gravar("qr.b64", src.substr(prefixo.size()));
  const auto dec =
      teste::rodar("base64 -d " + teste::aspas(b64) + " > " + teste::aspas(b64 + ".png"));
  ASSERT_TRUE(dec.ok);
  const auto lido = teste::rodar("zbarimg --raw -q " + teste::aspas(b64 + ".png") + " 2>/dev/null");
  ASSERT_TRUE(lido.ok) << "zbarimg found no code";
  EXPECT_EQ(teste::semQuebraFinal(lido.texto), nfce.qrCode);
}

// Decoded by an independent reader from the form's own bar code: the A4 key
// block and the receipt both carry the key with its letters.
TEST(CnpjAlfanumerico, CodigoDeBarrasDoFormularioLeAChave) {
  if (!teste::temFerramenta("rsvg-convert") || !teste::temFerramenta("zbarimg")) {
    GTEST_SKIP() << "rsvg-convert or zbarimg not installed";
  }
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.arquivo);
    const auto doc = model::lerDocumento(fixture(c.arquivo));
    ASSERT_TRUE(doc) << doc.error();
    const auto f = lerFragmento(renderizarDocumento(*doc));
    std::ostringstream svg;
    primeiroPorClasse(f->doc, "barcode").print(svg, "", pugi::format_raw);
    teste::PastaTemporaria pasta;
    ASSERT_TRUE(pasta.valida());
    const std::string entrada = pasta.gravar("codigo.svg", svg.str());
    // rsvg-convert draws the symbol alone; the white page around it is the
    // quiet zone the form's stylesheet gives it.
    const auto conv = teste::rodar(
        "rsvg-convert -z 2 -b white --page-width 1400px --page-height "
        "260px --left 60px --top 60px -o " +
        teste::aspas(entrada + ".png") + " " + teste::aspas(entrada) + " 2>&1");
    ASSERT_TRUE(conv.ok) << conv.texto;
    const auto lido = teste::rodar("zbarimg --raw -q -Sdisable -Scode128.enable " +
                                   teste::aspas(entrada + ".png") + " 2>/dev/null");
    ASSERT_TRUE(lido.ok) << "zbarimg found no code";
    EXPECT_EQ(teste::semQuebraFinal(lido.texto), c.chave);
  }
}

}  // namespace
}  // namespace dorvane::render
