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
  // Set: every form printed fails at once with this.
  std::optional<std::string> falhaDaImpressao;
  unsigned imprimirFormularioPdf(const std::string&, std::string, std::string, const std::string&,
                                 plataforma::FimDoPdf fim) override {
    if (falhaDaImpressao) fim(tl::unexpected(*falhaDaImpressao));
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

// The program data folder ($APPDATA) is a new temporary folder while this
// lives, so what the bodies remember never reaches the user's own.
class DadosIsolados {
 public:
  DadosIsolados() {
    std::string modelo = (std::filesystem::temp_directory_path() / "dorvane-dados-XXXXXX").string();
    if (::mkdtemp(modelo.data()) != nullptr) raiz_ = modelo;
    if (const char* v = std::getenv("APPDATA")) anterior_ = v;
    ::setenv("APPDATA", raiz_.c_str(), 1);
  }
  ~DadosIsolados() {
    if (anterior_)
      ::setenv("APPDATA", anterior_->c_str(), 1);
    else
      ::unsetenv("APPDATA");
    std::filesystem::remove_all(raiz_);
  }
  DadosIsolados(const DadosIsolados&) = delete;
  DadosIsolados& operator=(const DadosIsolados&) = delete;
  const std::filesystem::path& raiz() const { return raiz_; }

 private:
  std::filesystem::path raiz_;
  std::optional<std::string> anterior_;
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
    const DadosIsolados dados;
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

TEST(ServicosDaPlataforma, OsSeletoresComecamOndeOUsuarioEstavaMesmoNaExecucaoSeguinte) {
  namespace fs = std::filesystem;
  const DadosIsolados dados;
  const fs::path notas = dados.raiz() / "notas", saida = dados.raiz() / "saida";
  fs::create_directories(notas / "jan");
  fs::create_directories(saida);
  Traco traco([] { return std::chrono::steady_clock::time_point{}; }, [](std::string_view) {});
  Revelacao revelacao(false, traco, [] {});
  const Execucao execucao;
  const auto emTexto = [](const fs::path& p) { return p.string(); };
  {
    PlataformaFalsa p;
    ServicosDoHost s(execucao, p, revelacao, "");
    p.escolhidos = {emTexto(notas / "jan" / "a.xml"), emTexto(notas / "jan" / "b.xml")};
    (void)s.dialogoAbrir(kJanela);
    p.escolhidos = {};
    (void)s.dialogoAbrir(kJanela);  // cancelled: the folder stays
    (void)s.dialogoAbrir(kJanela);
    p.escolhido = emTexto(saida);
    (void)s.dialogoPasta(kJanela, "T");
    p.escolhido = std::nullopt;
    (void)s.dialogoPasta(kJanela, "T");
    (void)s.dialogoPasta(kJanela, "T");
    const auto jan = emTexto(notas / "jan"), s2 = emTexto(saida);
    EXPECT_EQ(p.chamadas, (std::vector<std::string>{
                              "dialogo_abrir()", "dialogo_abrir(" + jan + ")",
                              "dialogo_abrir(" + jan + ")", "dialogo_pasta(T)",
                              "dialogo_pasta(T, " + s2 + ")", "dialogo_pasta(T, " + s2 + ")"}));
  }
  // The next run starts where this one ended; a folder gone since starts
  // where the desktop puts it.
  fs::remove(saida);
  PlataformaFalsa p;
  ServicosDoHost s(execucao, p, revelacao, "");
  (void)s.dialogoAbrir(kJanela);
  (void)s.dialogoPasta(kJanela, "T");
  EXPECT_EQ(p.chamadas, (std::vector<std::string>{"dialogo_abrir(" + emTexto(notas / "jan") + ")",
                                                  "dialogo_pasta(T)"}));
}

// The report of a run without window says what became of each of its PDFs.
// A window's page reports its own exports: the host keeps nothing of them,
// or a folder of 10,000 files would leave 10,000 notes in memory.
TEST(ServicosDoHost, SoUmaExecucaoSemJanelaGuardaOFimDeCadaPdf) {
  const DadosIsolados dados;
  const std::string xml = std::string(DORVANE_EXEMPLOS) + "/nfe-exemplo.xml";
  const std::string pdf = (dados.raiz() / "nfe-exemplo.pdf").string();
  Traco traco([] { return std::chrono::steady_clock::time_point{}; }, [](std::string_view) {});
  Revelacao revelacao(false, traco, [] {});
  for (const bool oculto : {true, false}) {
    SCOPED_TRACE(oculto ? "hidden" : "window");
    Execucao execucao;
    execucao.oculto = oculto;
    PlataformaFalsa p;
    p.falhaDaImpressao = "falhou";
    ServicosDoHost s(execucao, p, revelacao, "");
    std::vector<Resposta> respostas;
    s.exportarPdfDe(xml, pdf, Conclusao([&](const Resposta& r) { respostas.push_back(r); }));
    ASSERT_EQ(respostas.size(), 1u);
    EXPECT_EQ(respostas[0], Resposta(tl::unexpected(std::string("falhou"))));
    const auto fim =
        s.relatorio().concluir({{xml, pdf}}, [](const std::string&) { return "nunca pedido"; });
    EXPECT_EQ(fim.linhas, std::vector<std::string>{xml + (oculto ? ": falhou" : ": nunca pedido")});
  }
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
