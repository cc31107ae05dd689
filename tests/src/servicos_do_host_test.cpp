// The platform services' bodies of the desktop host, reached through the
// dispatcher as the page reaches them, on a platform that records each call.
#include "src/host/servicos_do_host.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace dorvane::host {
namespace {

using nlohmann::json;

constexpr JanelaId kJanela{7};

// Records each call as "name(argument)" and answers with what the test set:
// the dialogs' choices and whether links are accepted. Nothing else of the
// platform is used by these bodies.
class PlataformaFalsa final : public plataforma::Plataforma {
 public:
  std::vector<std::string> chamadas;
  std::vector<std::string> escolhidos;
  std::optional<std::string> escolhido;
  bool linkAceito = true;
  // Whether the answer had been given when the window was closed.
  const std::vector<Resposta>* respostas = nullptr;
  std::size_t respostasAoFechar = 0;

  std::vector<std::string> abrirArquivos(JanelaId j, const std::string& pasta) override {
    anotar("dialogo_abrir", pasta, j);
    return escolhidos;
  }
  std::optional<std::string> escolherPasta(JanelaId j, std::string_view titulo,
                                           const std::string& pasta) override {
    anotar("dialogo_pasta",
           pasta.empty() ? std::string(titulo) : std::string(titulo) + ", " + pasta, j);
    return escolhido;
  }
  std::optional<std::string> salvarArquivo(JanelaId j, std::string_view nome,
                                           const std::string& pasta) override {
    anotar("dialogo_salvar", pasta.empty() ? std::string(nome) : std::string(nome) + ", " + pasta,
           j);
    return escolhido;
  }
  void definirTitulo(JanelaId j, std::string_view t) override { anotar("titulo", t, j); }
  void fechar(JanelaId j) override {
    anotar("fechar", "", j);
    respostasAoFechar = respostas->size();
  }
  bool abrirLink(std::string_view url) override {
    chamadas.push_back("abrir_link(" + std::string(url) + ")");
    return linkAceito;
  }
  bool abrirCaminho(const std::string& caminho) override {
    chamadas.push_back("abrir_caminho(" + caminho + ")");
    return linkAceito;
  }

  bool iniciarInterface(bool) override { return false; }
  int executar(const plataforma::Opcoes&, plataforma::Chamadas) override { return 1; }
  void encerrar() override {}
  void noLacoPrincipal(std::function<void()>) override {}
  unsigned apos(std::chrono::milliseconds, std::function<void()>) override { return 0; }
  void cancelar(unsigned) override {}
  void mostrar(JanelaId) override {}
  void focar(JanelaId) override {}
  void mostrarSplash() override {}
  void fecharSplash() override {}
  void emitir(JanelaId, std::string_view, const json&) override {}
  void imprimirPdf(JanelaId, const std::string&, plataforma::FimDoPdf) override {}
  unsigned imprimirFormularioPdf(const std::string&, std::string, std::string, const std::string&,
                                 plataforma::FimDoPdf) override {
    return 0;
  }
  void desistirDaImpressao(unsigned, const std::string&) override {}
  tl::expected<void, std::string> abrirDialogoImpressao(JanelaId,
                                                        plataforma::TipoDialogoImpressao) override {
    return {};
  }
  std::optional<int> perguntarConflito(const TextosPergunta&) override { return std::nullopt; }
  RespostaCaixa caixaSimNaoCancelar(std::string_view) override { return RespostaCaixa::Cancelar; }
  void aviso(std::string_view) override {}

 private:
  void anotar(const std::string& nome, std::string_view arg, JanelaId j) {
    EXPECT_EQ(j, kJanela) << nome;
    chamadas.push_back(nome + "(" + std::string(arg) + ")");
  }
};

std::vector<Resposta> despachar(PlataformaFalsa& p, std::string_view servico, const json& args,
                                Via via = Via::Servico, const Execucao& execucao = {}) {
  std::vector<Resposta> respostas;
  p.respostas = &respostas;
  Traco traco([] { return std::chrono::steady_clock::time_point{}; }, [](std::string_view) {});
  Revelacao revelacao(false, traco, [] {});
  ServicosDoHost servicos(execucao, p, revelacao, "");
  Despachante(servicos).despachar(via, servico, args, kJanela,
                                  Conclusao([&](const Resposta& r) { respostas.push_back(r); }));
  return respostas;
}

TEST(ServicosDaPlataforma, CadaServicoChegaAoSeuCorpoERespondeUmaVez) {
  const struct {
    const char* servico;
    json argumentos;
    std::vector<std::string> escolhidos;
    std::optional<std::string> escolhido;
    const char* chamada;
    json resposta;
  } casos[] = {
      {"dialogo_abrir",
       json::object(),
       {"/a.xml", "/b.xml"},
       {},
       "dialogo_abrir()",
       json{"/a.xml", "/b.xml"}},
      {"dialogo_abrir", json::object(), {}, {}, "dialogo_abrir()", json::array()},
      {"dialogo_pasta",
       {{"titulo", "Pasta com os arquivos XML"}},
       {},
       "/notas",
       "dialogo_pasta(Pasta com os arquivos XML)",
       "/notas"},
      {"dialogo_pasta", {{"titulo", "T"}}, {}, std::nullopt, "dialogo_pasta(T)", nullptr},
      {"dialogo_salvar",
       {{"nome", "nota.pdf"}, {"extra", 1}},
       {},
       "/x/nota.pdf",
       "dialogo_salvar(nota.pdf)",
       "/x/nota.pdf"},
      {"dialogo_salvar",
       {{"nome", "nota.pdf"}},
       {},
       std::nullopt,
       "dialogo_salvar(nota.pdf)",
       nullptr},
      {"dialogo_salvar",
       {{"nome", "nota.pdf"}, {"pasta", "/notas"}},
       {},
       "/notas/nota.pdf",
       "dialogo_salvar(nota.pdf, /notas)",
       "/notas/nota.pdf"},
      {"abrir_caminho", {{"caminho", "/notas"}}, {}, {}, "abrir_caminho(/notas)", nullptr},
      {"titulo", {{"titulo", "Dorvane — v0.5.0"}}, {}, {}, "titulo(Dorvane — v0.5.0)", nullptr},
      {"abrir_link",
       {{"url", "https://tavorin.com.br"}},
       {},
       {},
       "abrir_link(https://tavorin.com.br)",
       nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.servico + (" " + c.argumentos.dump()));
    PlataformaFalsa p;
    p.escolhidos = c.escolhidos;
    p.escolhido = c.escolhido;
    const auto respostas = despachar(p, c.servico, c.argumentos);
    ASSERT_EQ(respostas.size(), 1u);
    ASSERT_TRUE(respostas[0]) << respostas[0].error();
    EXPECT_EQ(*respostas[0], c.resposta);
    EXPECT_EQ(p.chamadas, std::vector<std::string>{c.chamada});
  }
}

TEST(ServicosDaPlataforma, FecharRespondeAntesDeAJanelaIr) {
  PlataformaFalsa p;
  const auto respostas = despachar(p, "fechar", json::object());
  EXPECT_EQ(p.chamadas, std::vector<std::string>{"fechar()"});
  EXPECT_EQ(p.respostasAoFechar, 1u);
  ASSERT_EQ(respostas.size(), 1u);
  EXPECT_EQ(respostas[0], Resposta(json(nullptr)));
}

TEST(ServicosDaPlataforma, LinkRecusadoRespondeOTextoDoErro) {
  PlataformaFalsa p;
  p.linkAceito = false;
  const auto respostas = despachar(p, "abrir_link", {{"url", "file:///etc/passwd"}});
  ASSERT_EQ(respostas.size(), 1u);
  EXPECT_EQ(respostas[0], Resposta(tl::unexpected(std::string(
                              "Não foi possível abrir o endereço “file:///etc/passwd”."))));
}

TEST(ServicosDaPlataforma, CaminhoQueNaoAbreRespondeOTextoDoErro) {
  PlataformaFalsa p;
  p.linkAceito = false;
  const auto respostas = despachar(p, "abrir_caminho", {{"caminho", "/sumiu.pdf"}});
  ASSERT_EQ(respostas.size(), 1u);
  EXPECT_EQ(respostas[0],
            Resposta(tl::unexpected(std::string("Não foi possível abrir “/sumiu.pdf”."))));
}

TEST(ServicosDaPlataforma, OsSeletoresComecamOndeOUsuarioEstavaNestaExecucao) {
  PlataformaFalsa p;
  Traco traco([] { return std::chrono::steady_clock::time_point{}; }, [](std::string_view) {});
  Revelacao revelacao(false, traco, [] {});
  const Execucao execucao;
  ServicosDoHost s(execucao, p, revelacao, "");
  p.escolhidos = {"/notas/jan/a.xml", "/notas/jan/b.xml"};
  (void)s.dialogoAbrir(kJanela);
  p.escolhidos = {};
  (void)s.dialogoAbrir(kJanela);  // cancelled: the folder stays
  (void)s.dialogoAbrir(kJanela);
  p.escolhido = "/saida";
  (void)s.dialogoPasta(kJanela, "T");
  p.escolhido = std::nullopt;
  (void)s.dialogoPasta(kJanela, "T");
  (void)s.dialogoPasta(kJanela, "T");
  EXPECT_EQ(p.chamadas,
            (std::vector<std::string>{"dialogo_abrir()", "dialogo_abrir(/notas/jan)",
                                      "dialogo_abrir(/notas/jan)", "dialogo_pasta(T)",
                                      "dialogo_pasta(T, /saida)", "dialogo_pasta(T, /saida)"}));
}

// The host's answers have the shapes the page's types are written from. The
// data, recent files and desktop entries go to a temporary folder; the PDF
// exports print, so the print tests hold them.
TEST(ServicosDoHost, CadaRespostaTemAFormaDeclarada) {
  namespace fs = std::filesystem;
  char modelo[] = "/tmp/dorvane-contrato-XXXXXX";
  ASSERT_NE(::mkdtemp(modelo), nullptr);
  const fs::path raiz = modelo;
  std::ofstream(raiz / "a.xml") << "<a/>";
  std::map<std::string, std::optional<std::string>> ambiente;
  for (const char* nome : {"APPDATA", "XDG_DATA_HOME"}) {
    const char* v = std::getenv(nome);
    ambiente[nome] = v ? std::optional<std::string>(v) : std::nullopt;
    ::setenv(nome, raiz.c_str(), 1);
  }
  const std::string xml = (raiz / "a.xml").string();
  Execucao execucao;
  execucao.comArquivo = true;
  execucao.arquivoInicial = {xml};
  execucao.pdfAuto = {{xml, (raiz / "a.pdf").string()}};
  execucao.printAuto = "system";
  const std::map<std::string, json> argumentos = {
      {"ler_arquivo", {{"caminho", xml}}},
      {"listar_xmls", {{"pasta", raiz.string()}}},
      {"ja_existem", {{"caminhos", {xml, (raiz / "b.xml").string()}}}},
      {"abrir_dialogo_impressao", {{"kind", "browser"}}},
      {"erro_headless", {{"msg", "Arquivo inválido."}}},
      {"recentes_registrar", {{"caminho", xml}}},
      {"sessao_salvar_caminhos", {{"caminhos", {xml}}}},
      {"sessao_definir_auto", {{"auto", true}}},
      {"sessao_definir_atualizacao", {{"valor", false}}},
      {"menu_contexto_definir", {{"ativo", false}}},
      {"dialogo_pasta", {{"titulo", "T"}}},
      {"dialogo_salvar", {{"nome", "a.pdf"}}},
      {"titulo", {{"titulo", "T"}}},
      {"abrir_link", {{"url", "https://tavorin.com.br"}}},
      {"abrir_caminho", {{"caminho", xml}}},
  };
  const auto conferir = [&](Via via, const DescricaoChamada& c) {
    if (c.nome == "exportar_pdf" || c.nome == "exportar_pdf_de") return;
    SCOPED_TRACE(std::string(c.nome) + " → " + std::string(c.resposta));
    const auto a = argumentos.find(std::string(c.nome));
    PlataformaFalsa p;
    p.escolhidos = {xml};
    const auto respostas =
        despachar(p, c.nome, a == argumentos.end() ? json::object() : a->second, via, execucao);
    ASSERT_EQ(respostas.size(), 1u);
    ASSERT_TRUE(respostas[0]) << respostas[0].error();
    EXPECT_TRUE(respostaConfere(c.resposta, *respostas[0])) << respostas[0]->dump();
  };
  for (const auto& c : comandos()) conferir(Via::Comando, c);
  for (const auto& c : servicos()) conferir(Via::Servico, c);
  for (const auto& [nome, valor] : ambiente) {
    if (valor)
      ::setenv(nome.c_str(), valor->c_str(), 1);
    else
      ::unsetenv(nome.c_str());
  }
  fs::remove_all(raiz);
}

}  // namespace
}  // namespace dorvane::host
