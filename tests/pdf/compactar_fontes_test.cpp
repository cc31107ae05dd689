// Fonts of a printed PDF cut down to the glyphs its pages draw. The PDFs are
// built here, in the web view's manner (Type0 fonts over whole TrueType
// programs, two-byte glyph ids), over a font installed with the program.
#include "src/pdf/compactar_fontes.hpp"

#include <gtest/gtest.h>
#include <hb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <string>
#include <vector>

#include "apoio_arquivos.hpp"
#include "apoio_fonte.hpp"

namespace {

namespace fs = std::filesystem;
using dorvane::pdf::compactarFontes;
using dorvane::pdf::compactarFontesDe;
using Objeto = QPDFObjectHandle;

constexpr const char* kFonteDoSistema = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// ---- The font: glyph ids and outlines, through harfbuzz ----

class Fonte : public dorvane::teste::FonteHarfbuzz {
 public:
  using FonteHarfbuzz::FonteHarfbuzz;

  unsigned gid(char32_t c) const {
    hb_codepoint_t g = 0;
    hb_font_get_nominal_glyph(font(), c, &g);
    return g;
  }

  // The glyph's outline as text: every point of every segment.
  std::string contorno(unsigned gid) const {
    std::string s;
    static hb_draw_funcs_t* funcoes = [] {
      auto* f = hb_draw_funcs_create();
      hb_draw_funcs_set_move_to_func(
          f,
          [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
            *static_cast<std::string*>(d) += "M" + std::to_string(x) + "," + std::to_string(y);
          },
          nullptr, nullptr);
      hb_draw_funcs_set_line_to_func(
          f,
          [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
            *static_cast<std::string*>(d) += "L" + std::to_string(x) + "," + std::to_string(y);
          },
          nullptr, nullptr);
      hb_draw_funcs_set_quadratic_to_func(
          f,
          [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float cx, float cy, float x, float y,
             void*) {
            *static_cast<std::string*>(d) += "Q" + std::to_string(cx) + "," + std::to_string(cy) +
                                             " " + std::to_string(x) + "," + std::to_string(y);
          },
          nullptr, nullptr);
      hb_draw_funcs_set_cubic_to_func(
          f,
          [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float c1x, float c1y, float c2x,
             float c2y, float x, float y, void*) {
            *static_cast<std::string*>(d) += "C" + std::to_string(c1x) + "," + std::to_string(c1y) +
                                             " " + std::to_string(c2x) + "," + std::to_string(c2y) +
                                             " " + std::to_string(x) + "," + std::to_string(y);
          },
          nullptr, nullptr);
      hb_draw_funcs_set_close_path_func(
          f,
          [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, void*) {
            *static_cast<std::string*>(d) += "Z";
          },
          nullptr, nullptr);
      hb_draw_funcs_make_immutable(f);
      return f;
    }();
#if HB_VERSION_ATLEAST(7, 0, 0)
    hb_font_draw_glyph(font(), gid, funcoes, &s);
#else
    hb_font_get_glyph_shape(font(), gid, funcoes, &s);
#endif
    return s;
  }

  // A composite glyph is drawn from other glyphs (glyf header with a
  // negative contour count).
  bool composto(unsigned gid) const {
    auto tabela = [&](const char* tag) {
      hb_blob_t* b = hb_face_reference_table(face(), hb_tag_from_string(tag, 4));
      unsigned n = 0;
      const char* d = hb_blob_get_data(b, &n);
      std::string s(d != nullptr ? d : "", n);
      hb_blob_destroy(b);
      return s;
    };
    const auto head = tabela("head"), loca = tabela("loca"), glyf = tabela("glyf");
    auto u = [](const std::string& s, std::size_t i, int n) {
      unsigned v = 0;
      for (int k = 0; k < n; ++k) v = v << 8 | static_cast<unsigned char>(s.at(i + k));
      return v;
    };
    const bool longo = u(head, 50, 2) == 1;
    const auto inicio =
        longo ? u(loca, std::size_t{gid} * 4, 4) : u(loca, std::size_t{gid} * 2, 2) * 2;
    return static_cast<short>(u(glyf, inicio, 2)) < 0;
  }
};

// ---- PDFs built for each case ----

struct Desenho {
  Desenho(std::string p, std::string f = {}, bool r = true)
      : pagina(std::move(p)), forma(std::move(f)), formaComRecursos(r) {}
  std::string pagina;
  std::string forma;  // content of the form /X1, which the page may draw; none when empty
  bool formaComRecursos;
  std::string aparencia;     // an annotation's appearance drawing with /F1; none when empty
  bool f1Simples = false;    // /F1 a simple TrueType font, one-byte codes
  bool mapaEmFluxo = false;  // /F1 maps CIDs to glyphs through a stream
  bool umPrograma = false;   // /F1 and /F2 share one font program
};

constexpr const char32_t* kAlfabeto =
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÃÇÉÍãçéí0123456789 ";

std::string toUnicode(const Fonte& f) {
  char linha[32];
  std::string s =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
  s += std::to_string(std::u32string_view(kAlfabeto).size()) + " beginbfchar\n";
  for (const char32_t* c = kAlfabeto; *c != 0; ++c) {
    std::snprintf(linha, sizeof linha, "<%04X> <%04X>\n", f.gid(*c), static_cast<unsigned>(*c));
    s += linha;
  }
  return s + "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

std::string montarPdf(const Fonte& f, const Desenho& d) {
  QPDF q;
  q.emptyPDF();
  auto unicode = q.newStream(toUnicode(f));
  auto primeiro = Objeto::newNull();
  auto fonte = [&](bool simples, bool mapaEmFluxo) {
    auto programa = d.umPrograma && !primeiro.isNull() ? primeiro : q.newStream(f.bytes());
    primeiro = programa;
    programa.getDict().replaceKey("/Length1",
                                  Objeto::newInteger(static_cast<long long>(f.bytes().size())));
    auto descritor = q.makeIndirectObject(Objeto::parse(
        "<< /Type /FontDescriptor /FontName /Teste /Flags 32 /FontBBox [-1000 -500 2000 1200]"
        " /ItalicAngle 0 /Ascent 930 /Descent -240 /CapHeight 730 /StemV 80 >>"));
    descritor.replaceKey("/FontFile2", programa);
    if (simples) {
      auto t = Objeto::parse(
          "<< /Type /Font /Subtype /TrueType /BaseFont /Teste /FirstChar 32 /LastChar 126"
          " /Encoding /WinAnsiEncoding >>");
      t.replaceKey("/FontDescriptor", descritor);
      return q.makeIndirectObject(t);
    }
    auto cid = Objeto::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Teste /DW 600"
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>");
    cid.replaceKey("/FontDescriptor", descritor);
    std::string identidade;
    for (unsigned g = 0; g < 4096; ++g) identidade += {char(g >> 8), char(g & 0xff)};
    cid.replaceKey("/CIDToGIDMap",
                   mapaEmFluxo ? q.newStream(identidade) : Objeto::newName("/Identity"));
    auto t0 =
        Objeto::parse("<< /Type /Font /Subtype /Type0 /BaseFont /Teste /Encoding /Identity-H >>");
    t0.replaceKey("/DescendantFonts", Objeto::newArray({q.makeIndirectObject(cid)}));
    t0.replaceKey("/ToUnicode", unicode);
    return q.makeIndirectObject(t0);
  };
  auto fontes = Objeto::newDictionary();
  fontes.replaceKey("/F1", fonte(d.f1Simples, d.mapaEmFluxo));
  fontes.replaceKey("/F2", fonte(false, false));

  auto recursos = Objeto::newDictionary();
  recursos.replaceKey("/Font", fontes);
  auto pagina = q.makeIndirectObject(Objeto::parse("<< /Type /Page /MediaBox [0 0 400 200] >>"));
  if (!d.forma.empty()) {
    auto forma = q.newStream(d.forma);
    forma.getDict().replaceKey("/Type", Objeto::newName("/XObject"));
    forma.getDict().replaceKey("/Subtype", Objeto::newName("/Form"));
    forma.getDict().replaceKey("/BBox", Objeto::parse("[0 0 400 200]"));
    if (d.formaComRecursos) forma.getDict().replaceKey("/Resources", recursos.shallowCopy());
    auto xobjetos = Objeto::newDictionary();
    xobjetos.replaceKey("/X1", forma);
    recursos.replaceKey("/XObject", xobjetos);
  }
  if (!d.aparencia.empty()) {
    auto ap = q.newStream(d.aparencia);
    ap.getDict().replaceKey("/Type", Objeto::newName("/XObject"));
    ap.getDict().replaceKey("/Subtype", Objeto::newName("/Form"));
    ap.getDict().replaceKey("/BBox", Objeto::parse("[0 0 100 20]"));
    auto fontesAp = Objeto::newDictionary();
    fontesAp.replaceKey("/F1", fontes.getKey("/F1"));
    auto recursosAp = Objeto::newDictionary();
    recursosAp.replaceKey("/Font", fontesAp);
    ap.getDict().replaceKey("/Resources", recursosAp);
    auto anotacao = Objeto::parse(
        "<< /Type /Annot /Subtype /FreeText /Rect [0 0 100 20] /Contents (x) /DA (/F1 9 Tf) >>");
    auto aparencias = Objeto::newDictionary();
    aparencias.replaceKey("/N", ap);
    anotacao.replaceKey("/AP", aparencias);
    pagina.replaceKey("/Annots", Objeto::newArray({q.makeIndirectObject(anotacao)}));
  }
  pagina.replaceKey("/Resources", recursos);
  pagina.replaceKey("/Contents", q.newStream(d.pagina));
  QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(pagina), false);

  QPDFWriter w(q);
  w.setOutputMemory();
  w.write();
  const auto b = w.getBufferSharedPointer();
  return {reinterpret_cast<const char*>(b->getBuffer()), b->getSize()};
}

struct Programa {
  std::string bytes;
  long long length1 = 0;
};

// The TrueType program of the page's font `nome` (/F1, /F2).
Programa programaDaFonte(const std::string& pdf, const char* nome) {
  QPDF q;
  q.processMemoryFile("saida", pdf.data(), pdf.size());
  auto pagina = q.getAllPages().at(0);
  auto f = pagina.getKey("/Resources").getKey("/Font").getKey(nome);
  auto p =
      f.getKey("/DescendantFonts").getArrayItem(0).getKey("/FontDescriptor").getKey("/FontFile2");
  const auto b = p.getStreamData(qpdf_dl_generalized);
  return {std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize()),
          p.getDict().getKey("/Length1").getIntValue()};
}

class CompactarFontes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (fs::exists(kFonteDoSistema))
      fonte_ = std::make_unique<Fonte>(dorvane::teste::lerArquivoDeTeste(kFonteDoSistema));
  }
  static void TearDownTestSuite() { fonte_.reset(); }

  void SetUp() override {
    if (!fonte_) GTEST_SKIP() << kFonteDoSistema << " missing (fonts-dejavu)";
    std::string modelo = (fs::temp_directory_path() / "dorvane-pdf-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    pasta_ = modelo;
  }
  void TearDown() override {
    if (!pasta_.empty()) fs::remove_all(pasta_);
  }

  // The glyphs of `texto` as a PDF hex string.
  static std::string h(std::u32string_view texto) {
    std::string s = "<";
    char g[8];
    for (auto c : texto) {
      std::snprintf(g, sizeof g, "%04X", fonte_->gid(c));
      s += g;
    }
    return s + ">";
  }

  fs::path escrever(const std::string& nome, const std::string& bytes) const {
    std::ofstream(pasta_ / nome, std::ios::binary) << bytes;
    return pasta_ / nome;
  }

  // Every entry of the folder: name, kind and bytes.
  std::map<std::string, std::string> conteudoDaPasta() const {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(pasta_)) {
      const auto nome = e.path().filename().string();
      if (e.is_symlink())
        m[nome] = "-> " + fs::read_symlink(e.path()).string();
      else if (e.is_directory())
        m[nome] = "pasta";
      else
        m[nome] = dorvane::teste::lerArquivoDeTeste(e.path().string());
    }
    return m;
  }

  static std::unique_ptr<Fonte> fonte_;
  fs::path pasta_;
};

std::unique_ptr<Fonte> CompactarFontes::fonte_;

// Drawn nowhere in the cases below, nor part of their composite glyphs.
constexpr const char32_t* kSondas = U"xyzQWkj";

TEST_F(CompactarFontes, MantemOContornoDeCadaGlifoDesenhadoEEsvaziaOsOutros) {
  // "Ã" is composite in this font: its parts must come along.
  ASSERT_TRUE(fonte_->composto(fonte_->gid(U'Ã')));

  struct Caso {
    const char* nome;
    Desenho desenho;
    std::u32string f1, f2;  // what each font draws
  };
  const std::vector<Caso> casos = {
      {"Tj on the page", {"BT /F1 10 Tf 10 10 Td " + h(U"NOTA Ã") + " Tj ET"}, U"NOTA Ã", U""},
      {"TJ with adjustments",
       {"BT /F2 10 Tf [" + h(U"Ch") + " -40 " + h(U"ave") + " 120 " + h(U"1") + "] TJ ET"},
       U"",
       U"Chave1"},
      {"' and \"",
       {"BT /F1 10 Tf 12 TL " + h(U"Sé") + " ' 1 0 " + h(U"rie") + " \" ET"},
       U"Série",
       U""},
      {"form with its own resources",
       {"q /X1 Do Q", "BT /F1 9 Tf " + h(U"Emitente") + " Tj ET"},
       U"Emitente",
       U""},
      {"form using the font set before it",
       {"/F2 9 Tf q 1 0 0 1 5 5 cm /X1 Do Q", "BT " + h(U"Total") + " Tj ET", false},
       U"",
       U"Total"},
      {"Q restores the font",
       {"BT /F1 9 Tf ET q BT /F2 9 Tf " + h(U"ICMS") + " Tj ET Q BT " + h(U"Valor") + " Tj ET"},
       U"Valor",
       U"ICMS"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto pdf = montarPdf(*fonte_, caso.desenho);
    const auto r = compactarFontesDe(pdf);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->fontes, (caso.f1.empty() ? 0 : 1) + (caso.f2.empty() ? 0 : 1));
    for (const auto& [nome, desenhados] : {std::pair{"/F1", caso.f1}, std::pair{"/F2", caso.f2}}) {
      if (desenhados.empty()) continue;
      SCOPED_TRACE(nome);
      const auto p = programaDaFonte(r->bytes, nome);
      EXPECT_EQ(p.length1, static_cast<long long>(p.bytes.size()));
      const Fonte cortada(p.bytes);
      EXPECT_EQ(cortada.contorno(0), fonte_->contorno(0));
      for (auto c : desenhados) {
        const auto g = fonte_->gid(c);
        EXPECT_EQ(cortada.contorno(g), fonte_->contorno(g)) << "U+" << std::hex << unsigned(c);
        if (c != U' ') {
          EXPECT_FALSE(cortada.contorno(g).empty());
        }
      }
      for (const char32_t* c = kSondas; *c != 0; ++c)
        EXPECT_EQ(cortada.contorno(fonte_->gid(*c)), "") << "U+" << std::hex << unsigned(*c);
    }
  }
}

TEST_F(CompactarFontes, TextoExtraidoNaoMuda) {
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext missing";
  const auto pdf =
      montarPdf(*fonte_, {"BT /F1 10 Tf 10 150 Td " + h(U"Chave de acesso") + " Tj 0 -20 Td [" +
                              h(U"3525 0612") + " -200 " + h(U"ÇÃO") + "] TJ ET q /X1 Do Q",
                          "BT /F2 9 Tf 10 80 Td " + h(U"DANFE Série 1") + " Tj ET"});
  const auto caminho = escrever("nota.pdf", pdf);
  auto texto = [&] {
    const auto saida = pasta_ / "nota.txt";
    const auto comando = "pdftotext -layout '" + caminho.string() + "' '" + saida.string() + "'";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    auto t = dorvane::teste::lerArquivoDeTeste(saida.string());
    fs::remove(saida);
    return t;
  };
  const auto antes = texto();
  ASSERT_NE(antes.find("Chave de acesso"), std::string::npos) << antes;
  ASSERT_NE(antes.find("DANFE Série 1"), std::string::npos) << antes;
  const auto r = compactarFontes(caminho);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(texto(), antes);
}

TEST_F(CompactarFontes, SubstituiOArquivoNoLugarMantendoAsPermissoes) {
  const auto pdf = montarPdf(*fonte_, {"BT /F1 10 Tf " + h(U"Nota") + " Tj ET"});
  const auto caminho = escrever("nota.pdf", pdf);
  fs::permissions(caminho, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const auto r = compactarFontes(caminho);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->antes, pdf.size());
  EXPECT_EQ(r->depois, fs::file_size(caminho));
  EXPECT_EQ(r->fontes, 1);
  const auto conteudo = conteudoDaPasta();
  ASSERT_EQ(conteudo.size(), 1u) << "a temporary file was left behind";
  EXPECT_EQ(conteudo.begin()->first, "nota.pdf");
  EXPECT_EQ(fs::status(caminho).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(CompactarFontes, DeixaIntactoOQueNaoCortaComSeguranca) {
  const auto valido = montarPdf(*fonte_, {"BT /F1 10 Tf " + h(U"Nota") + " Tj ET"});
  struct Caso {
    const char* nome;
    std::function<fs::path()> preparar;  // answers the path to compact
  };
  const std::vector<Caso> casos = {
      {"not a PDF", [&] { return escrever("nota.pdf", "isto não é um PDF\n"); }},
      {"truncated PDF", [&] { return escrever("nota.pdf", valido.substr(0, valido.size() / 2)); }},
      {"stream whose /Length is wrong",
       [&] {
         // The same number of digits, so that no offset moves.
         auto pdf = valido;
         const auto i = pdf.find("/Length ") + 8;
         const auto fim = pdf.find_first_not_of("0123456789", i);
         const auto n = std::stoul(pdf.substr(i, fim - i));
         auto errado = std::to_string(n + 5);
         if (errado.size() != fim - i) errado = std::to_string(n - 5);
         return escrever("nota.pdf", pdf.replace(i, fim - i, errado));
       }},
      {"unreadable string in the content",
       [&] { return escrever("nota.pdf", montarPdf(*fonte_, {"BT /F1 10 Tf <00ZZ> Tj ET"})); }},
      {"bracket left open in the content",
       [&] { return escrever("nota.pdf", montarPdf(*fonte_, {"BT /F1 10 Tf [<0031> Tj ET"})); }},
      {"odd-length string in a two-byte font",
       [&] { return escrever("nota.pdf", montarPdf(*fonte_, {"BT /F1 10 Tf <003100> Tj ET"})); }},
      {"font with one-byte codes",
       [&] {
         Desenho d{"BT /F1 10 Tf (Nota) Tj ET"};
         d.f1Simples = true;
         return escrever("nota.pdf", montarPdf(*fonte_, d));
       }},
      {"program shared with a font of one-byte codes",
       [&] {
         Desenho d{"BT /F1 10 Tf (xyz) Tj /F2 10 Tf " + h(U"Nota") + " Tj ET"};
         d.f1Simples = true;
         d.umPrograma = true;
         return escrever("nota.pdf", montarPdf(*fonte_, d));
       }},
      {"CIDs mapped to glyphs through a stream",
       [&] {
         Desenho d{"BT /F1 10 Tf " + h(U"Nota") + " Tj ET"};
         d.mapaEmFluxo = true;
         return escrever("nota.pdf", montarPdf(*fonte_, d));
       }},
      {"font also drawn by an annotation's appearance",
       [&] {
         Desenho d{"BT /F1 10 Tf " + h(U"Nota") + " Tj ET"};
         d.aparencia = "BT /F1 9 Tf " + h(U"Outra") + " Tj ET";
         return escrever("nota.pdf", montarPdf(*fonte_, d));
       }},
      {"no text drawn", [&] { return escrever("nota.pdf", montarPdf(*fonte_, {"0 0 9 9 re f"})); }},
      {"symbolic link",
       [&] {
         escrever("nota.pdf", valido);
         fs::create_symlink("nota.pdf", pasta_ / "atalho.pdf");
         return pasta_ / "atalho.pdf";
       }},
      {"file with a second name",
       [&] {
         escrever("nota.pdf", valido);
         fs::create_hard_link(pasta_ / "nota.pdf", pasta_ / "outro.pdf");
         return pasta_ / "nota.pdf";
       }},
      {"folder",
       [&] {
         fs::create_directory(pasta_ / "nota.pdf");
         return pasta_ / "nota.pdf";
       }},
      {"missing file", [&] { return pasta_ / "nota.pdf"; }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    fs::remove_all(pasta_);
    fs::create_directory(pasta_);
    const auto caminho = caso.preparar();
    const auto antes = conteudoDaPasta();
    EXPECT_FALSE(compactarFontes(caminho));
    EXPECT_EQ(conteudoDaPasta(), antes);
  }
}

}  // namespace
