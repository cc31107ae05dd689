#include "src/nucleo/comandos.hpp"

#include <array>
#include <atomic>
#include <utility>
#include <variant>

namespace dorvane::host {

struct Conclusao::Estado {
  explicit Estado(Responder r) : responder(std::move(r)) {}
  // Runs on whichever thread drops the last copy.
  ~Estado() {
    if (!respondida.exchange(true)) responder(tl::unexpected(std::string(kCanalFechado)));
  }

  Responder responder;
  std::atomic<bool> respondida{false};
};

Conclusao::Conclusao(Responder responder)
    : estado_(std::make_shared<Estado>(std::move(responder))) {}

void Conclusao::operator()(Resposta resposta) const {
  if (!estado_->respondida.exchange(true)) estado_->responder(std::move(resposta));
}

namespace {

using Valor = std::variant<std::string, bool, std::vector<std::string>, std::optional<std::string>>;
using Valores = std::vector<Valor>;
using Executar = void (*)(Servicos&, JanelaId, Valores&, Responder&);

struct Entrada {
  DescricaoComando descricao;
  Executar executar;
};

constexpr Argumento kCaminho[] = {{"caminho", TipoArgumento::Texto}};
constexpr Argumento kXmlEPdf[] = {{"xml", TipoArgumento::Texto}, {"pdf", TipoArgumento::Texto}};
constexpr Argumento kPasta[] = {{"pasta", TipoArgumento::Texto}};
constexpr Argumento kCaminhos[] = {{"caminhos", TipoArgumento::ListaDeTextos}};
constexpr Argumento kKind[] = {{"kind", TipoArgumento::TextoOpcional}};
constexpr Argumento kMsg[] = {{"msg", TipoArgumento::Texto}};
constexpr Argumento kAuto[] = {{"auto", TipoArgumento::Booleano}};
constexpr Argumento kValor[] = {{"valor", TipoArgumento::Booleano}};
constexpr Argumento kAtivo[] = {{"ativo", TipoArgumento::Booleano}};

std::string& texto(Valores& v) {
  return std::get<std::string>(v[0]);
}
bool booleano(Valores& v) {
  return std::get<bool>(v[0]);
}
std::vector<std::string>& lista(Valores& v) {
  return std::get<std::vector<std::string>>(v[0]);
}

constexpr Entrada kEntradas[] = {
    {{"ler_arquivo", kCaminho, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) { r(s.ler_arquivo(texto(v))); }},
    {{"arquivo_inicial", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.arquivo_inicial()); }},
    {{"listar_xmls", kPasta, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) { r(s.listar_xmls(texto(v))); }},
    {{"ja_existem", kCaminhos, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) { r(s.ja_existem(lista(v))); }},
    {{"exportar_pdf", kCaminho, true},
     [](Servicos& s, JanelaId j, Valores& v, Responder& r) {
       s.exportar_pdf(j, texto(v), Conclusao(std::move(r)));
     }},
    {{"exportar_pdf_de", kXmlEPdf, true},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) {
       s.exportar_pdf_de(std::get<std::string>(v[0]), std::get<std::string>(v[1]),
                         Conclusao(std::move(r)));
     }},
    {{"abrir_dialogo_impressao", kKind, false},
     [](Servicos& s, JanelaId j, Valores& v, Responder& r) {
       r(s.abrir_dialogo_impressao(j, std::get<std::optional<std::string>>(v[0])));
     }},
    {{"contexto_inicial", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.contexto_inicial()); }},
    {{"pdf_auto", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.pdf_auto()); }},
    {{"print_auto", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.print_auto()); }},
    {{"app_pronto", {}, false},
     [](Servicos& s, JanelaId j, Valores&, Responder& r) { r(s.app_pronto(j)); }},
    {{"erro_headless", kMsg, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) { r(s.erro_headless(texto(v))); }},
    {{"recentes_registrar", kCaminho, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) { r(s.recentes_registrar(texto(v))); }},
    {{"recentes_listar", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.recentes_listar()); }},
    {{"recentes_limpar", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.recentes_limpar()); }},
    {{"sessao_obter", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.sessao_obter()); }},
    {{"sessao_salvar_caminhos", kCaminhos, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) {
       r(s.sessao_salvar_caminhos(lista(v)));
     }},
    {{"sessao_definir_auto", kAuto, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) {
       r(s.sessao_definir_auto(booleano(v)));
     }},
    {{"sessao_definir_atualizacao", kValor, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) {
       r(s.sessao_definir_atualizacao(booleano(v)));
     }},
    {{"menu_contexto_estado", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.menu_contexto_estado()); }},
    {{"menu_contexto_definir", kAtivo, false},
     [](Servicos& s, JanelaId, Valores& v, Responder& r) {
       r(s.menu_contexto_definir(booleano(v)));
     }},
    {{"crash_anterior", {}, false},
     [](Servicos& s, JanelaId, Valores&, Responder& r) { r(s.crash_anterior()); }},
};

constexpr auto kDescricoes = [] {
  std::array<DescricaoComando, std::size(kEntradas)> d{};
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = kEntradas[i].descricao;
  return d;
}();

const Entrada* procurar(std::string_view nome) {
  for (const auto& e : kEntradas)
    if (e.descricao.nome == nome) return &e;
  return nullptr;
}

bool lista_de_textos(const nlohmann::json& v) {
  if (!v.is_array()) return false;
  for (const auto& item : v)
    if (!item.is_string()) return false;
  return true;
}

// Decodes the arguments in the listed order; the first that cannot be
// decoded gives the error and stops.
std::optional<std::string> decodificar(const DescricaoComando& c, const nlohmann::json& args,
                                       Valores& saida) {
  for (const auto& a : c.argumentos) {
    const nlohmann::json* v = nullptr;
    if (args.is_object()) {
      const auto it = args.find(a.chave);
      if (it != args.end()) v = &*it;
    }
    if (a.tipo == TipoArgumento::TextoOpcional && (v == nullptr || v->is_null())) {
      saida.emplace_back(std::optional<std::string>());
      continue;
    }
    if (v == nullptr) return erro_argumento_ausente(c.nome, a.chave);
    switch (a.tipo) {
      case TipoArgumento::Texto:
        if (!v->is_string()) return erro_tipo_invalido(c.nome, a.chave, a.tipo);
        saida.emplace_back(v->get<std::string>());
        break;
      case TipoArgumento::TextoOpcional:
        if (!v->is_string()) return erro_tipo_invalido(c.nome, a.chave, a.tipo);
        saida.emplace_back(std::optional<std::string>(v->get<std::string>()));
        break;
      case TipoArgumento::Booleano:
        if (!v->is_boolean()) return erro_tipo_invalido(c.nome, a.chave, a.tipo);
        saida.emplace_back(v->get<bool>());
        break;
      case TipoArgumento::ListaDeTextos:
        if (!lista_de_textos(*v)) return erro_tipo_invalido(c.nome, a.chave, a.tipo);
        saida.emplace_back(v->get<std::vector<std::string>>());
        break;
    }
  }
  return std::nullopt;
}

std::string_view nome_do_tipo(TipoArgumento t) {
  switch (t) {
    case TipoArgumento::Texto:
      return "um texto";
    case TipoArgumento::Booleano:
      return "um booleano";
    case TipoArgumento::ListaDeTextos:
      return "uma lista de textos";
    case TipoArgumento::TextoOpcional:
      return "um texto ou null";
  }
  return "";
}

}  // namespace

std::span<const DescricaoComando> comandos() {
  return kDescricoes;
}

std::string erro_comando_desconhecido(std::string_view comando) {
  return "Comando desconhecido: “" + std::string(comando) + "”.";
}

std::string erro_argumento_ausente(std::string_view comando, std::string_view chave) {
  return "Comando “" + std::string(comando) + "”: falta o argumento “" + std::string(chave) + "”.";
}

std::string erro_tipo_invalido(std::string_view comando, std::string_view chave,
                               TipoArgumento esperado) {
  return "Comando “" + std::string(comando) + "”: o argumento “" + std::string(chave) +
         "” deve ser " + std::string(nome_do_tipo(esperado)) + ".";
}

void Despachante::despachar(std::string_view comando, const nlohmann::json& argumentos,
                            JanelaId janela, Responder responder) const {
  const Entrada* e = procurar(comando);
  if (e == nullptr) return responder(tl::unexpected(erro_comando_desconhecido(comando)));
  Valores valores;
  if (auto erro = decodificar(e->descricao, argumentos, valores))
    return responder(tl::unexpected(std::move(*erro)));
  e->executar(servicos_, janela, valores, responder);
}

}  // namespace dorvane::host
