#include "model/arvore.hpp"

#include <algorithm>
#include <cstring>

#include "model/unicode.hpp"

namespace dorvane::model {

namespace {

// Raw text and attributes are kept as written (no escapes, no line-end or
// white-space conversion): references are replaced here, after each run is
// trimmed. DTDs are skipped unread, so no entity is ever expanded or loaded.
constexpr unsigned kOpcoesDeLeitura =
    pugi::parse_cdata | pugi::parse_comments | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata;

std::string_view nomeLocal(const char* nome) {
  const char* local = nome;
  const char* p = nome;
  for (; *p != '\0'; ++p) {
    if (*p == ':') local = p + 1;
  }
  return {local, static_cast<std::size_t>(p - local)};
}

// Element names are short: a plain loop beats a call to memcmp.
bool mesmoNome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool ehDeclaracaoDeNamespace(const char* nome) {
  return std::strcmp(nome, "xmlns") == 0 || std::strncmp(nome, "xmlns:", 6) == 0;
}

bool temAtributos(const pugi::xml_node& no) {
  for (auto a = no.first_attribute(); a; a = a.next_attribute()) {
    if (!ehDeclaracaoDeNamespace(a.name())) return true;
  }
  return false;
}

bool temFilhoElemento(const pugi::xml_node& no) {
  for (auto f = no.first_child(); f; f = f.next_sibling()) {
    if (f.type() == pugi::node_element) return true;
  }
  return false;
}

// The five predefined entities and numeric character references, replaced in
// one pass; any other "&..." stays as written.
void substituirReferencias(std::string_view t, std::string& saida) {
  std::size_t i = 0;
  while (i < t.size()) {
    const auto amp = t.find('&', i);
    if (amp == std::string_view::npos) {
      saida.append(t.substr(i));
      return;
    }
    saida.append(t.substr(i, amp - i));
    i = amp + 1;
    const auto pontoVirgula = t.find(';', i);
    if (pontoVirgula == std::string_view::npos || pontoVirgula - i > 10) {
      saida += '&';
      continue;
    }
    const auto nome = t.substr(i, pontoVirgula - i);
    char32_t c = 0;
    if (nome == "lt")
      c = '<';
    else if (nome == "gt")
      c = '>';
    else if (nome == "amp")
      c = '&';
    else if (nome == "apos")
      c = '\'';
    else if (nome == "quot")
      c = '"';
    else if (nome.size() >= 2 && nome[0] == '#') {
      const bool hex = nome[1] == 'x';
      const auto digitos = nome.substr(hex ? 2 : 1);
      std::uint32_t v = 0;
      bool ok = !digitos.empty();
      for (char d : digitos) {
        std::uint32_t n = 0;
        if (d >= '0' && d <= '9')
          n = static_cast<std::uint32_t>(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
          n = static_cast<std::uint32_t>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
          n = static_cast<std::uint32_t>(d - 'A' + 10);
        else {
          ok = false;
          break;
        }
        v = v * (hex ? 16U : 10U) + n;
        if (v > 0x10FFFF) {
          ok = false;
          break;
        }
      }
      if (ok && v != 0 && (v < 0xD800 || v > 0xDFFF)) c = v;
    }
    if (c == 0) {
      saida += '&';
      continue;
    }
    anexarUtf8(saida, c);
    i = pontoVirgula + 1;
  }
}

void anexarTrecho(std::string_view trecho, std::string& saida) {
  const auto aparado = aparar(trecho);
  if (aparado.find('&') == std::string_view::npos) {
    saida.append(aparado);
  } else {
    substituirReferencias(aparado, saida);
  }
}

// The element's own text: each run of character data trimmed and with its
// references replaced (a comment does not end a run), CDATA as written.
std::string textoProprio(const pugi::xml_node& no) {
  std::string saida;
  std::string_view unico;  // a run of one piece needs no copy
  std::string juntado;
  int pedacos = 0;
  // A leading run of character data is kept in the element itself (fewer
  // nodes to build and to walk); the rest are child nodes.
  if (const char* embutido = no.value(); *embutido != '\0') {
    unico = embutido;
    pedacos = 1;
  }
  auto fecharTrecho = [&] {
    if (pedacos == 1)
      anexarTrecho(unico, saida);
    else if (pedacos > 1)
      anexarTrecho(juntado, saida);
    pedacos = 0;
    juntado.clear();
  };
  for (auto f = no.first_child(); f; f = f.next_sibling()) {
    switch (f.type()) {
      case pugi::node_pcdata:
        if (pedacos == 0) {
          unico = f.value();
        } else {
          if (pedacos == 1) juntado.assign(unico);
          juntado.append(f.value());
        }
        ++pedacos;
        break;
      case pugi::node_cdata:
        fecharTrecho();
        saida.append(f.value());
        break;
      case pugi::node_element:
        fecharTrecho();
        break;
      default:  // comments and anything else are not text
        break;
    }
  }
  fecharTrecho();
  return saida;
}

// True when the text holds "<!--". Looks for the rare "!" rather than the
// "<" that starts every tag.
bool temComentario(std::string_view texto) {
  for (auto i = texto.find('!'); i != std::string_view::npos; i = texto.find('!', i + 1)) {
    if (i > 0 && texto[i - 1] == '<' && texto.substr(i + 1, 2) == "--") return true;
  }
  return false;
}

void anexarEntrada(ValorArvore& registro, std::string nome, ValorArvore valor) {
  registro.entradas.push_back({std::move(nome), std::move(valor)});
}

}  // namespace

bool Valor::ehRegistro() const {
  if (tipo_ != Tipo::Elemento) return false;
  return no_.type() == pugi::node_document || temAtributos(no_) || temFilhoElemento(no_);
}

Valor Valor::operator[](std::string_view nome) const {
  Valor r;
  if (!ehRegistro()) return r;
  if (nome.starts_with("@_")) {
    const auto procurado = nome.substr(2);
    for (auto a = no_.first_attribute(); a; a = a.next_attribute()) {
      if (!ehDeclaracaoDeNamespace(a.name()) && mesmoNome(nomeLocal(a.name()), procurado)) {
        r.tipo_ = Tipo::Atributo;
        r.atributo_ = a;
        return r;
      }
    }
    return r;
  }
  if (nome == "#text") {
    if (!textoProprio(no_).empty()) {
      r.tipo_ = Tipo::TextoProprio;
      r.no_ = no_;
    }
    return r;
  }
  for (auto f = no_.first_child(); f; f = f.next_sibling()) {
    if (f.type() != pugi::node_element || !mesmoNome(nomeLocal(f.name()), nome)) continue;
    if (r.tipo_ == Tipo::Nada) {
      r.tipo_ = Tipo::Elemento;
      r.no_ = f;
    } else {
      r.tipo_ = Tipo::Lista;
      break;
    }
  }
  return r;
}

Registro::Registro(const Valor& v) : valor_(v) {
  if (!v.ehRegistro()) return;
  for (auto f = v.no_.first_child(); f; f = f.next_sibling()) {
    if (f.type() != pugi::node_element) continue;
    const auto nome = nomeLocal(f.name());
    Entrada* achada = nullptr;
    for (std::size_t i = 0; i < quantos_ && achada == nullptr; ++i) {
      if (mesmoNome(filhos_[i].nome, nome)) achada = &filhos_[i];
    }
    for (auto& e : demais_) {
      if (achada == nullptr && mesmoNome(e.nome, nome)) achada = &e;
    }
    if (achada != nullptr) {
      achada->repetido = true;
    } else if (quantos_ < kNaPilha) {
      filhos_[quantos_++] = {nome, f, false};
    } else {
      demais_.push_back({nome, f, false});
    }
  }
}

Valor Registro::operator[](std::string_view nome) const {
  if (nome.starts_with("@_") || nome == "#text") return valor_[nome];
  auto achar = [&nome](const Entrada& e) { return mesmoNome(e.nome, nome); };
  const auto fim = filhos_.begin() + static_cast<std::ptrdiff_t>(quantos_);
  const Entrada* e = nullptr;
  if (auto it = std::find_if(filhos_.begin(), fim, achar); it != fim) {
    e = &*it;
  } else if (auto it2 = std::find_if(demais_.begin(), demais_.end(), achar); it2 != demais_.end()) {
    e = &*it2;
  }
  Valor r;
  if (e != nullptr) {
    r.tipo_ = e->repetido ? Valor::Tipo::Lista : Valor::Tipo::Elemento;
    r.no_ = e->primeiro;
  }
  return r;
}

std::string Valor::texto() const {
  switch (tipo_) {
    case Tipo::Elemento:
    case Tipo::TextoProprio:
      return textoProprio(no_);
    case Tipo::Atributo: {
      std::string s;
      anexarTrecho(atributo_.value(), s);
      return s;
    }
    default:
      return {};
  }
}

std::vector<Valor> Valor::itens() const {
  std::vector<Valor> r;
  if (tipo_ == Tipo::Nada) return r;
  if (tipo_ != Tipo::Lista) {
    r.push_back(*this);
    return r;
  }
  const auto nome = nomeLocal(no_.name());
  for (auto f = no_; f; f = f.next_sibling()) {
    if (f.type() != pugi::node_element || !mesmoNome(nomeLocal(f.name()), nome)) continue;
    Valor v;
    v.tipo_ = Tipo::Elemento;
    v.no_ = f;
    r.push_back(v);
  }
  return r;
}

Valor Valor::primeiroComPrefixo(std::string_view prefixo) const {
  if (!ehRegistro()) return {};
  if (std::string_view("@_").starts_with(prefixo) || prefixo.starts_with("@_")) {
    for (auto a = no_.first_attribute(); a; a = a.next_attribute()) {
      if (ehDeclaracaoDeNamespace(a.name())) continue;
      const std::string nome = "@_" + std::string(nomeLocal(a.name()));
      if (nome.starts_with(prefixo)) return (*this)[nome];
    }
  }
  for (auto f = no_.first_child(); f; f = f.next_sibling()) {
    if (f.type() == pugi::node_element && nomeLocal(f.name()).starts_with(prefixo)) {
      return (*this)[nomeLocal(f.name())];
    }
  }
  return {};
}

ValorArvore Valor::copiar() const {
  ValorArvore r;
  if (ehLista()) {
    r.forma = ValorArvore::Forma::Lista;
    for (const auto& item : itens()) r.itens.push_back(item.copiar());
    return r;
  }
  if (!ehRegistro()) {
    r.texto = texto();
    return r;
  }
  r.forma = ValorArvore::Forma::Registro;
  for (auto a = no_.first_attribute(); a; a = a.next_attribute()) {
    if (ehDeclaracaoDeNamespace(a.name())) continue;
    const std::string nome = "@_" + std::string(nomeLocal(a.name()));
    bool repetido = false;
    for (const auto& e : r.entradas) repetido = repetido || e.nome == nome;
    if (!repetido) anexarEntrada(r, nome, (*this)[nome].copiar());
  }
  if (auto proprio = textoProprio(no_); !proprio.empty()) {
    ValorArvore t;
    t.texto = std::move(proprio);
    anexarEntrada(r, "#text", std::move(t));
  }
  for (auto f = no_.first_child(); f; f = f.next_sibling()) {
    if (f.type() != pugi::node_element) continue;
    const std::string nome(nomeLocal(f.name()));
    bool repetido = false;
    for (const auto& e : r.entradas) repetido = repetido || e.nome == nome;
    if (!repetido) anexarEntrada(r, nome, (*this)[nome].copiar());
  }
  return r;
}

namespace {

struct Posicao {
  int linha;
  std::size_t coluna;
};

Posicao posicaoDe(std::string_view texto, std::size_t offset, int linhaInicial) {
  offset = std::min(offset, texto.size());
  const auto antes = texto.substr(0, offset);
  int linha = linhaInicial;
  for (char c : antes) linha += c == '\n' ? 1 : 0;
  const auto ultimaQuebra = antes.rfind('\n');
  const auto inicioDaLinha = ultimaQuebra == std::string_view::npos ? 0 : ultimaQuebra + 1;
  return {linha, contarCaracteres(antes.substr(inicioDaLinha)) + 1};
}

std::string mensagemDeErro(std::string_view descricao, std::string_view texto, std::size_t offset,
                           int linhaInicial) {
  const auto p = posicaoDe(texto, offset, linhaInicial);
  return "XML malformado: " + std::string(descricao) + " (linha " + std::to_string(p.linha) +
         ", coluna " + std::to_string(p.coluna) + ")";
}

// True when the element starting its name at `offset` was written "<x .../>".
bool escritoAutoFechado(std::string_view texto, std::size_t offset) {
  char aspas = 0;
  char anterior = 0;
  for (std::size_t i = offset; i < texto.size(); ++i) {
    const char c = texto[i];
    if (aspas != 0) {
      if (c == aspas) aspas = 0;
    } else if (c == '"' || c == '\'') {
      aspas = c;
    } else if (c == '>') {
      return anterior == '/';
    }
    anterior = c;
  }
  return false;
}

// The first element opened with start and end tags deeper than allowed.
pugi::xml_node elementoFundoDemais(const pugi::xml_document& doc, std::string_view texto) {
  pugi::xml_node no = doc.first_child();
  int profundidade = 1;
  while (no) {
    if (no.type() == pugi::node_element && profundidade > kProfundidadeMaxima &&
        (no.first_child() ||
         !escritoAutoFechado(texto, static_cast<std::size_t>(no.offset_debug())))) {
      return no;
    }
    if (no.first_child()) {
      no = no.first_child();
      ++profundidade;
      continue;
    }
    while (no && !no.next_sibling()) {
      no = no.parent();
      --profundidade;
      if (no == doc) return {};
    }
    if (no) no = no.next_sibling();
  }
  return {};
}

}  // namespace

tl::expected<std::unique_ptr<Arvore>, std::string> Arvore::ler(std::string_view texto,
                                                               int linhaInicial) {
  // CR LF and lone CR become LF before anything else.
  std::string normalizado;
  if (texto.find('\r') != std::string_view::npos) {
    normalizado.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
      if (texto[i] == '\r') {
        normalizado += '\n';
        if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
      } else {
        normalizado += texto[i];
      }
    }
    texto = normalizado;
  }
  std::unique_ptr<Arvore> a(new Arvore());
  // White-space-only text matters only where a comment joins two runs.
  const auto opcoes =
      !temComentario(texto) ? kOpcoesDeLeitura & ~pugi::parse_ws_pcdata : kOpcoesDeLeitura;
  // The parser works on its own copy; `texto` stays as written for error
  // positions and the tag-shape check.
  const auto resultado =
      a->doc_.load_buffer(texto.data(), texto.size(), opcoes, pugi::encoding_utf8);
  if (!resultado) {
    return tl::unexpected(mensagemDeErro(resultado.description(), texto,
                                         static_cast<std::size_t>(resultado.offset), linhaInicial));
  }
  // A well-formed document has exactly one document element.
  int raizes = 0;
  for (auto no = a->doc_.first_child(); no; no = no.next_sibling()) {
    if (no.type() == pugi::node_element && ++raizes == 2) {
      return tl::unexpected(mensagemDeErro("Multiple document elements", texto,
                                           static_cast<std::size_t>(no.offset_debug()),
                                           linhaInicial));
    }
  }
  if (auto fundo = elementoFundoDemais(a->doc_, texto)) {
    return tl::unexpected(mensagemDeErro("Element nesting too deep", texto,
                                         static_cast<std::size_t>(fundo.offset_debug()),
                                         linhaInicial));
  }
  return a;
}

Valor Arvore::topo() const {
  Valor v;
  v.tipo_ = Valor::Tipo::Elemento;
  v.no_ = doc_;
  return v;
}

}  // namespace dorvane::model
