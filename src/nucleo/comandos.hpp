// The command channel between the page and the host: the set of commands the
// page may call, the decoding of their JSON arguments and the shape of every
// answer. What each command does lives behind `Servicos`, which the host
// implements on top of the other modules and the windowing layer; this part
// knows nothing of windows or threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace dorvane::host {

// One answer: the command's JSON value (null when it gives nothing back) or
// one error text, shown by the page as written.
using Resposta = tl::expected<nlohmann::json, std::string>;

// Delivers the answer of one call back to the page.
using Responder = std::function<void(Resposta)>;

// The window whose page sent the call. Opaque here: only the windowing layer
// knows what it stands for.
enum class JanelaId : std::uint64_t {};

// Answers one asynchronous call exactly once, from any thread. Copies share
// the call: the first answer goes to the page and later ones are dropped. If
// the last copy goes away unanswered, the page gets the same text as for an
// export whose channel closed, so a call is never left without an answer.
class Conclusao {
 public:
  explicit Conclusao(Responder responder);

  void operator()(Resposta resposta) const;

 private:
  struct Estado;
  std::shared_ptr<Estado> estado_;
};

// Text of an asynchronous call dropped without an answer.
inline constexpr std::string_view kCanalFechado = "Canal fechado antes de concluir o PDF.";

// The command bodies, one per command, named after it. Arguments arrive
// decoded; the start-up state objects (`ArquivoInicial`, `PdfAuto`,
// `PrintAuto`) and the start-up flags are the implementation's to hold.
class Servicos {
 public:
  virtual ~Servicos() = default;

  virtual Resposta ler_arquivo(const std::string& caminho) = 0;
  virtual Resposta arquivo_inicial() = 0;
  virtual Resposta listar_xmls(const std::string& pasta) = 0;
  virtual Resposta ja_existem(const std::vector<std::string>& caminhos) = 0;
  // Must return at once; the export answers through `conclusao` when the
  // PDF is written or has failed.
  virtual void exportar_pdf(JanelaId janela, const std::string& caminho, Conclusao conclusao) = 0;
  // The PDF of the XML file at `xml`, written to `pdf` by the print pool,
  // whatever the page shows. Returns at once, like `exportar_pdf`.
  virtual void exportar_pdf_de(const std::string& xml, const std::string& pdf,
                               Conclusao conclusao) = 0;
  virtual Resposta abrir_dialogo_impressao(JanelaId janela,
                                           const std::optional<std::string>& kind) = 0;
  virtual Resposta contexto_inicial() = 0;
  virtual Resposta pdf_auto() = 0;
  virtual Resposta print_auto() = 0;
  virtual Resposta app_pronto(JanelaId janela) = 0;
  // In an automated run this ends the process and never returns.
  virtual Resposta erro_headless(const std::string& msg) = 0;
  virtual Resposta recentes_registrar(const std::string& caminho) = 0;
  virtual Resposta recentes_listar() = 0;
  virtual Resposta recentes_limpar() = 0;
  virtual Resposta sessao_obter() = 0;
  virtual Resposta sessao_salvar_caminhos(const std::vector<std::string>& caminhos) = 0;
  virtual Resposta sessao_definir_auto(bool automatico) = 0;
  virtual Resposta sessao_definir_atualizacao(bool valor) = 0;
  virtual Resposta menu_contexto_estado() = 0;
  virtual Resposta menu_contexto_definir(bool ativo) = 0;
  virtual Resposta crash_anterior() = 0;
};

// JSON types an argument may take.
enum class TipoArgumento {
  Texto,          // a JSON string
  Booleano,       // true or false
  ListaDeTextos,  // an array of strings
  TextoOpcional,  // a JSON string; a missing key or null leave it absent
};

struct Argumento {
  std::string_view chave;
  TipoArgumento tipo;
};

struct DescricaoComando {
  std::string_view nome;
  std::span<const Argumento> argumentos;  // in decoding order
  bool assincrono;
};

// Every command the page may call; no other name is answered.
std::span<const DescricaoComando> comandos();

// Errors of the channel itself: the command does not run.
std::string erro_comando_desconhecido(std::string_view comando);
std::string erro_argumento_ausente(std::string_view comando, std::string_view chave);
std::string erro_tipo_invalido(std::string_view comando, std::string_view chave,
                               TipoArgumento esperado);

// Runs one call from the page: finds the command by its exact name, decodes
// `argumentos` (a JSON object; keys not listed are ignored, anything but an
// object counts as one without keys) and runs the body. `responder` is called
// exactly once: before returning for every call but the two exports, and
// when the export completes for those (an `erro_headless` that ends the process
// answers nothing). A call with a channel error never reaches `servicos`.
class Despachante {
 public:
  explicit Despachante(Servicos& servicos) : servicos_(servicos) {}

  void despachar(std::string_view comando, const nlohmann::json& argumentos, JanelaId janela,
                 Responder responder) const;

 private:
  Servicos& servicos_;
};

}  // namespace dorvane::host
