#include "src/pdf/compactar_fontes.hpp"

#include <fcntl.h>
#include <hb-subset.h>
#include <hb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dorvane::pdf {

namespace {

using Objeto = QPDFObjectHandle;
using Gids = std::set<unsigned>;

// Form XObjects may call one another; a deeper chain, or more readings than
// this, is not a file of ours.
constexpr int kProfundidadeMaxima = 32;
constexpr int kLeiturasMaximas = 10000;

// The value under `chave`, or null when `o` is not a dictionary (asking a
// non-dictionary would count as a warning against the file).
Objeto chave(Objeto o, const char* nome) {
  return o.isDictionary() ? o.getKey(nome) : Objeto::newNull();
}

bool nomeIgual(Objeto o, const char* nome) {
  return o.isName() && o.getName() == nome;
}

// Every font program a font dictionary reaches, of any kind.
std::vector<QPDFObjGen> programasDe(const Objeto& fonte) {
  std::vector<QPDFObjGen> programas;
  auto doDescritor = [&](const Objeto& f) {
    auto descritor = chave(f, "/FontDescriptor");
    for (const char* k : {"/FontFile", "/FontFile2", "/FontFile3"}) {
      auto p = chave(descritor, k);
      if (p.isIndirect()) programas.push_back(p.getObjGen());
    }
  };
  doDescritor(fonte);
  auto descendentes = chave(fonte, "/DescendantFonts");
  if (descendentes.isArray())
    for (const auto& d : descendentes.aitems()) doDescritor(d);
  return programas;
}

// The TrueType program of a font whose codes are two-byte glyph ids (Type0,
// Identity encoding, CIDFontType2 with the identity CID-to-glyph map): the
// only kind whose used glyphs can be read off the strings it shows.
std::optional<QPDFObjGen> programaPorGid(const Objeto& fonte) {
  if (!nomeIgual(chave(fonte, "/Subtype"), "/Type0")) return std::nullopt;
  auto codificacao = chave(fonte, "/Encoding");
  if (!nomeIgual(codificacao, "/Identity-H") && !nomeIgual(codificacao, "/Identity-V"))
    return std::nullopt;
  auto descendentes = chave(fonte, "/DescendantFonts");
  if (!descendentes.isArray() || descendentes.getArrayNItems() != 1) return std::nullopt;
  auto cid = descendentes.getArrayItem(0);
  if (!nomeIgual(chave(cid, "/Subtype"), "/CIDFontType2")) return std::nullopt;
  auto mapa = chave(cid, "/CIDToGIDMap");
  if (!mapa.isNull() && !nomeIgual(mapa, "/Identity")) return std::nullopt;
  auto descritor = chave(cid, "/FontDescriptor");
  if (!chave(descritor, "/FontFile").isNull() || !chave(descritor, "/FontFile3").isNull())
    return std::nullopt;
  auto programa = chave(descritor, "/FontFile2");
  if (!programa.isStream() || !programa.isIndirect()) return std::nullopt;
  return programa.getObjGen();
}

// Walks the content streams of the pages and of the forms they draw,
// tracking the current font (saved by q, restored by Q, inherited by a form)
// and recording each glyph id it shows. A font program that is also drawn
// through a font that is not by glyph id is blocked: it stays whole.
class Varredura {
 public:
  std::map<QPDFObjGen, Gids> usos;
  std::set<QPDFObjGen> bloqueados;
  // Objects whose own /Resources were read with their content.
  std::set<QPDFObjGen> donosLidos;

  void ler(Objeto dono, Objeto fluxos, const Objeto& recursos, Objeto fonte, int profundidade);

  void mostrar(Objeto fonte, const std::string& bytes) {
    if (fonte.isNull()) return;
    auto programa = programaDe(fonte);
    if (!programa) return;
    if (bytes.size() % 2 != 0) {
      bloqueados.insert(*programa);
      return;
    }
    auto& gids = usos[*programa];
    for (std::size_t i = 0; i < bytes.size(); i += 2)
      gids.insert(static_cast<unsigned char>(bytes[i]) << 8 |
                  static_cast<unsigned char>(bytes[i + 1]));
  }

  // Called on every font selected: one that is not by glyph id blocks what
  // it reaches; one that is gets its (possibly empty) set of glyphs.
  void selecionar(const Objeto& fonte) {
    if (auto programa = programaDe(fonte))
      usos.try_emplace(*programa);
    else
      for (auto p : programasDe(fonte)) bloqueados.insert(p);
  }

 private:
  std::map<QPDFObjGen, std::optional<QPDFObjGen>> programas_;
  // The forms already read with a given inherited font.
  std::set<std::pair<QPDFObjGen, QPDFObjGen>> formasLidas_;
  int leituras_ = 0;

  std::optional<QPDFObjGen> programaDe(const Objeto& fonte) {
    if (!fonte.isIndirect()) return programaPorGid(fonte);
    auto [it, novo] = programas_.try_emplace(fonte.getObjGen());
    if (novo) it->second = programaPorGid(fonte);
    return it->second;
  }
};

// Reads one content stream token by token (qpdf's tokenizer: building an
// object per token would cost several times more on a long document).
class LeitorDeConteudo {
 public:
  LeitorDeConteudo(Varredura& v, const Objeto& recursos, const Objeto& fonte, int profundidade)
      : v_(v), recursos_(recursos), fonte_(fonte), profundidade_(profundidade) {}

  void ler(const std::string& dados) {
    auto entrada = std::make_shared<BufferInputSource>("conteúdo", dados);
    QPDFTokenizer t;
    t.allowEOF();
    for (;;) {
      auto token = t.readToken(entrada, "conteúdo", true);
      const auto tipo = token.getType();
      if (tipo == QPDFTokenizer::tt_eof) break;
      if (tipo == QPDFTokenizer::tt_bad)
        throw std::runtime_error("conteúdo ilegível: " + token.getErrorMessage());
      if (tipo == QPDFTokenizer::tt_array_open || tipo == QPDFTokenizer::tt_dict_open) {
        if (aninhamento_++ == 0) operandos_.push_back({tipo, {}, {}});
      } else if (tipo == QPDFTokenizer::tt_array_close || tipo == QPDFTokenizer::tt_dict_close) {
        if (aninhamento_ == 0) throw std::runtime_error("conteúdo ilegível: fecha o que não abriu");
        --aninhamento_;
      } else if (aninhamento_ > 0) {
        // The strings of a TJ array; nothing else inside brackets matters.
        if (tipo == QPDFTokenizer::tt_string) operandos_.back().textos.push_back(token.getValue());
      } else if (tipo != QPDFTokenizer::tt_word) {
        operandos_.push_back({tipo, token.getValue(), {}});
      } else if (token.getValue() == "ID") {
        // An inline image's data runs, after one white-space byte, to EI.
        char branco = 0;
        entrada->read(&branco, 1);
        t.expectInlineImage(entrada);
        if (t.readToken(entrada, "conteúdo", true).getType() != QPDFTokenizer::tt_inline_image)
          throw std::runtime_error("conteúdo ilegível: imagem em linha");
      } else {
        operador(token.getValue());
        operandos_.clear();
      }
    }
    if (aninhamento_ != 0) throw std::runtime_error("conteúdo ilegível: não fecha o que abriu");
  }

 private:
  struct Operando {
    QPDFTokenizer::token_type_e tipo;
    std::string valor;
    std::vector<std::string> textos;  // an array's strings
  };

  Varredura& v_;
  Objeto recursos_;
  Objeto fonte_;
  int profundidade_;
  int aninhamento_ = 0;
  std::vector<Operando> operandos_;
  std::vector<Objeto> pilha_;

  bool ultimoE(QPDFTokenizer::token_type_e tipo) const {
    return !operandos_.empty() && operandos_.back().tipo == tipo;
  }

  void operador(const std::string& op) {
    if (op == "q") {
      pilha_.push_back(fonte_);
    } else if (op == "Q") {
      if (!pilha_.empty()) {
        fonte_ = pilha_.back();
        pilha_.pop_back();
      }
    } else if (op == "Tf") {
      if (operandos_.size() != 2 || operandos_[0].tipo != QPDFTokenizer::tt_name) return;
      fonte_ = chave(chave(recursos_, "/Font"), operandos_[0].valor.c_str());
      if (!fonte_.isNull()) v_.selecionar(fonte_);
    } else if (op == "Tj" || op == "'" || op == "\"") {
      if (ultimoE(QPDFTokenizer::tt_string)) v_.mostrar(fonte_, operandos_.back().valor);
    } else if (op == "TJ") {
      if (ultimoE(QPDFTokenizer::tt_array_open))
        for (const auto& texto : operandos_.back().textos) v_.mostrar(fonte_, texto);
    } else if (op == "Do") {
      if (!ultimoE(QPDFTokenizer::tt_name)) return;
      auto x = chave(chave(recursos_, "/XObject"), operandos_.back().valor.c_str());
      if (!x.isStream() || !nomeIgual(chave(x.getDict(), "/Subtype"), "/Form")) return;
      // A form without resources of its own uses its caller's.
      auto proprios = chave(x.getDict(), "/Resources");
      v_.ler(x, x, proprios.isDictionary() ? proprios : recursos_, fonte_, profundidade_ + 1);
    }
  }
};

void Varredura::ler(Objeto dono, Objeto fluxos, const Objeto& recursos, Objeto fonte,
                    int profundidade) {
  if (profundidade > kProfundidadeMaxima || ++leituras_ > kLeiturasMaximas)
    throw std::runtime_error("formulários aninhados demais");
  // A form read once with a font reads the same again; a font written in
  // place (no object number) cannot be told apart, so it is read every time.
  if (dono.isStream() && (fonte.isNull() || fonte.isIndirect())) {
    auto chaveForma = std::make_pair(dono.getObjGen(), fonte.getObjGen());
    if (!formasLidas_.insert(chaveForma).second) return;
  }
  if (dono.isIndirect() &&
      chave(dono.isStream() ? dono.getDict() : dono, "/Resources").isDictionary())
    donosLidos.insert(dono.getObjGen());
  if (fluxos.isNull()) return;  // a blank page
  // A page's content may come in pieces, split between tokens.
  std::string dados;
  auto juntar = [&](Objeto fluxo) {
    if (!fluxo.isStream()) throw std::runtime_error("conteúdo que não é um fluxo");
    auto b = fluxo.getStreamData(qpdf_dl_generalized);
    dados.append(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
    dados += '\n';
  };
  if (fluxos.isArray())
    for (const auto& f : fluxos.aitems()) juntar(f);
  else
    juntar(fluxos);
  LeitorDeConteudo(*this, recursos, fonte, profundidade).ler(dados);
}

// Fonts reached from resources whose content was not read (annotation
// appearances, Type3 glyph procedures, interactive form defaults, ...) may
// draw any glyph: their programs stay whole.
void bloquearAlheios(Objeto o, const QPDFObjGen& dono, bool topo, Varredura& v) {
  if (o.isStream()) return bloquearAlheios(o.getDict(), dono, topo, v);
  if (o.isArray()) {
    for (const auto& item : o.aitems())
      if (!item.isIndirect()) bloquearAlheios(item, dono, false, v);
    return;
  }
  if (!o.isDictionary()) return;
  for (auto [k, valor] : o.ditems()) {
    const bool recursos = k == "/Resources" || k == "/DR";
    const bool lidos = k == "/Resources" && topo && v.donosLidos.contains(dono);
    if (recursos && !lidos) {
      auto fontes = chave(valor, "/Font");
      if (fontes.isDictionary())
        for (auto [nome, fonte] : fontes.ditems())
          for (auto p : programasDe(fonte)) v.bloqueados.insert(p);
    }
    if (!valor.isIndirect()) bloquearAlheios(valor, dono, false, v);
  }
}

template <typename T, void (*Destruir)(T*)>
struct Liberar {
  void operator()(T* p) const { Destruir(p); }
};
using Blob = std::unique_ptr<hb_blob_t, Liberar<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Liberar<hb_face_t, hb_face_destroy>>;
using Entrada =
    std::unique_ptr<hb_subset_input_t, Liberar<hb_subset_input_t, hb_subset_input_destroy>>;

// The TrueType program `ttf` keeping only `gids` (and .notdef, and the
// components of composite glyphs), each at its own glyph id.
std::optional<std::string> cortarFonte(const std::string& ttf, const Gids& gids) {
  Blob blob(hb_blob_create_or_fail(ttf.data(), static_cast<unsigned>(ttf.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  if (!blob) return std::nullopt;
  Face face(hb_face_create(blob.get(), 0));
  if (hb_face_get_glyph_count(face.get()) == 0) return std::nullopt;
  Entrada entrada(hb_subset_input_create_or_fail());
  if (!entrada) return std::nullopt;
  hb_set_t* glifos = hb_subset_input_glyph_set(entrada.get());
  hb_set_add(glifos, 0);
  for (auto g : gids) hb_set_add(glifos, g);
  // The notdef box is drawn for missing characters; by default it is emptied.
  hb_subset_input_set_flags(entrada.get(),
                            HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  // A PDF draws positioned glyphs: shaping tables are never read.
  hb_set_t* descartar = hb_subset_input_set(entrada.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* t : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "kerx"})
    hb_set_add(descartar, hb_tag_from_string(t, 4));
  Face cortada(hb_subset_or_fail(face.get(), entrada.get()));
  if (!cortada || hb_face_get_glyph_count(cortada.get()) == 0) return std::nullopt;
  Blob saida(hb_face_reference_blob(cortada.get()));
  unsigned tamanho = 0;
  const char* dados = hb_blob_get_data(saida.get(), &tamanho);
  if (dados == nullptr || tamanho == 0) return std::nullopt;
  return std::string(dados, tamanho);
}

void abrir(QPDF& q, const char* descricao, std::string_view bytes) {
  q.setSuppressWarnings(true);
  // A damaged file is not rebuilt: what qpdf would guess is not ours to write.
  q.setAttemptRecovery(false);
  q.processMemoryFile(descricao, bytes.data(), bytes.size());
}

tl::expected<PdfCompacto, std::string> compactar(std::string_view pdf) {
  QPDF q;
  abrir(q, "pdf", pdf);
  if (q.isEncrypted()) return tl::unexpected(std::string("PDF cifrado"));
  // Each page then carries its own /Resources, read with its content.
  q.pushInheritedAttributesToPage();
  auto paginas = q.getAllPages();

  Varredura v;
  for (const auto& pagina : paginas)
    v.ler(pagina, chave(pagina, "/Contents"), chave(pagina, "/Resources"), Objeto::newNull(), 0);
  for (const auto& o : q.getAllObjects()) bloquearAlheios(o, o.getObjGen(), true, v);
  if (q.anyWarnings()) return tl::unexpected(std::string("PDF com defeitos"));

  int fontes = 0;
  for (auto [programa, gids] : v.usos) {
    if (v.bloqueados.contains(programa)) continue;
    auto fluxo = q.getObject(programa);
    auto dados = fluxo.getStreamData(qpdf_dl_generalized);
    const std::string original(reinterpret_cast<const char*>(dados->getBuffer()), dados->getSize());
    auto cortada = cortarFonte(original, gids);
    if (!cortada || cortada->size() >= original.size()) continue;
    fluxo.replaceStreamData(*cortada, Objeto::newNull(), Objeto::newNull());
    fluxo.getDict().replaceKey("/Length1",
                               Objeto::newInteger(static_cast<long long>(cortada->size())));
    ++fontes;
  }
  if (fontes == 0) return tl::unexpected(std::string("nenhuma fonte a reduzir"));

  QPDFWriter w(q);
  w.setOutputMemory();
  // Streams already compressed (the pages' content) are copied as they are;
  // the new font programs are compressed.
  w.setDecodeLevel(qpdf_dl_none);
  w.setCompressStreams(true);
  w.setObjectStreamMode(qpdf_o_generate);
  w.write();
  auto saida = w.getBufferSharedPointer();
  std::string bytes(reinterpret_cast<const char*>(saida->getBuffer()), saida->getSize());

  // What was written must read back whole before it replaces anything.
  QPDF conferencia;
  abrir(conferencia, "pdf compactado", bytes);
  if (conferencia.getAllPages().size() != paginas.size() || conferencia.anyWarnings())
    return tl::unexpected(std::string("o PDF reescrito não confere"));
  return PdfCompacto{std::move(bytes), fontes};
}

std::string erroDoSistema(const char* onde) {
  return std::string(onde) + ": " + std::strerror(errno) + " (os error " + std::to_string(errno) +
         ")";
}

}  // namespace

tl::expected<PdfCompacto, std::string> compactarFontesDe(std::string_view pdf) {
  try {
    return compactar(pdf);
  } catch (const std::exception& e) {
    return tl::unexpected(std::string(e.what()));
  }
}

tl::expected<Compactacao, std::string> compactarFontes(const std::filesystem::path& caminho) {
  struct stat st {};
  if (::lstat(caminho.c_str(), &st) != 0) return tl::unexpected(erroDoSistema("lstat"));
  // A rename would turn a link into a copy and split a file with two names.
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
    return tl::unexpected(std::string("não é um arquivo comum de um só nome"));

  std::ifstream entrada(caminho, std::ios::binary);
  std::string original((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
  if (!entrada.good() && !entrada.eof()) return tl::unexpected(std::string("leitura falhou"));
  if (original.size() != static_cast<std::size_t>(st.st_size))
    return tl::unexpected(std::string("o arquivo mudou durante a leitura"));

  auto compacto = compactarFontesDe(original);
  if (!compacto) return tl::unexpected(std::move(compacto.error()));
  if (compacto->bytes.size() >= original.size())
    return tl::unexpected(std::string("o PDF não ficou menor"));

  // Beside the file, so that the rename stays within one file system.
  auto pasta = caminho.has_parent_path() ? caminho.parent_path() : std::filesystem::path(".");
  std::string modelo = (pasta / ("." + caminho.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(modelo.data(), O_CLOEXEC);
  if (fd < 0) return tl::unexpected(erroDoSistema("mkostemp"));
  auto falhar = [&](const char* onde) {
    auto erro = erroDoSistema(onde);
    ::unlink(modelo.c_str());
    return tl::unexpected(std::move(erro));
  };
  const char* p = compacto->bytes.data();
  std::size_t resta = compacto->bytes.size();
  while (resta > 0) {
    auto n = ::write(fd, p, resta);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return falhar("write");
    }
    p += n;
    resta -= static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, st.st_mode & 07777) != 0 || ::fsync(fd) != 0) {
    ::close(fd);
    return falhar("fchmod/fsync");
  }
  if (::close(fd) != 0) return falhar("close");
  // Cutting runs beside the next export: a file written again meanwhile is
  // the newer one, and stays.
  struct stat agora {};
  if (::lstat(caminho.c_str(), &agora) != 0 || agora.st_ino != st.st_ino ||
      agora.st_size != st.st_size || agora.st_mtim.tv_sec != st.st_mtim.tv_sec ||
      agora.st_mtim.tv_nsec != st.st_mtim.tv_nsec) {
    ::unlink(modelo.c_str());
    return tl::unexpected(std::string("o arquivo mudou durante a compactação"));
  }
  if (::rename(modelo.c_str(), caminho.c_str()) != 0) return falhar("rename");
  return Compactacao{original.size(), compacto->bytes.size(), compacto->fontes};
}

}  // namespace dorvane::pdf
