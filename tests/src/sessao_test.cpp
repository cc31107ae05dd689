// The session and recent-files files, read and written in a scratch data folder.
#include "src/regras/sessao.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "src/regras/gravacao.hpp"

namespace {

namespace fs = std::filesystem;
using namespace dorvane::host;
using Lista = std::vector<std::string>;

constexpr const char* kPadrao =
    R"({"autoRestaurar":false,"caminhos":[],"verificarAtualizacao":true})";

class SessaoArquivos : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "dorvane-sessao-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    raiz_ = modelo;
    pasta_ = raiz_ / "dados" / kNomePastaDados;  // created by the first write
  }
  void TearDown() override { fs::remove_all(raiz_); }

  std::string arquivo(std::string_view nome) const { return (*pasta_ / nome).string(); }

  void escrever(std::string_view nome, const std::string& bytes) {
    fs::create_directories(*pasta_);
    std::ofstream(arquivo(nome), std::ios::binary) << bytes;
  }

  std::optional<std::string> conteudo(std::string_view nome) const {
    std::ifstream f(arquivo(nome), std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // A file that exists, outside the data folder.
  std::string existente(const std::string& nome) {
    const auto p = raiz_ / nome;
    std::ofstream(p) << "<x/>";
    return p.string();
  }

  Lista entradas() const {
    Lista nomes;
    for (const auto& e : fs::directory_iterator(*pasta_)) nomes.push_back(e.path().filename());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }

  fs::path raiz_;
  PastaDados pasta_;
};

TEST(PastaDeDados, AppdataDepoisOsDiretoriosXdg) {
  struct Caso {
    const char *appdata, *xdg, *home;
    std::optional<fs::path> esperado;
  } casos[] = {
      {"/w/Roaming", "/x/config", "/h", fs::path("/w/Roaming/br.com.tavorin.dorvane")},
      {"", "/x/config", "/h", fs::path("/x/config/br.com.tavorin.dorvane")},
      {nullptr, nullptr, "/h", fs::path("/h/.config/br.com.tavorin.dorvane")},
      {nullptr, "", "/h", fs::path("/h/.config/br.com.tavorin.dorvane")},
      {nullptr, "relativo", "/h", fs::path("/h/.config/br.com.tavorin.dorvane")},
      {nullptr, nullptr, nullptr, std::nullopt},
      {nullptr, nullptr, "", std::nullopt},
      {nullptr, "relativo", nullptr, std::nullopt},
  };
  for (const auto& c : casos) {
    auto nome = [](const char* v) { return std::string(v ? v : "(unset)"); };
    SCOPED_TRACE(nome(c.appdata) + " " + nome(c.xdg) + " " + nome(c.home));
    EXPECT_EQ(pastaDeDados(c.appdata, c.xdg, c.home), c.esperado);
  }
}

TEST(SessaoTexto, LeORegistroOuRecusaOArquivoInteiro) {
  const Sessao padrao;
  const Sessao soAuto{true, {}, true};
  const Sessao completa{true, {"C:\\a.xml", "/b.xml"}, false};
  struct Caso {
    const char* nome;
    std::string texto;
    std::optional<Sessao> esperado;
  } casos[] = {
      {"objeto vazio", "{}", padrao},
      {"so autoRestaurar", R"({"autoRestaurar":true})", soAuto},
      {"completo",
       R"({"autoRestaurar":true,"caminhos":["C:\\a.xml","/b.xml"],"verificarAtualizacao":false})",
       completa},
      {"outra ordem e espacos",
       " {\"verificarAtualizacao\" : false "
       ",\n\"caminhos\":[\"C:\\\\a.xml\",\"/b.xml\"],\t\"autoRestaurar\":true}\r\n",
       completa},
      {"chaves desconhecidas ignoradas, mesmo repetidas",
       R"({"x":1,"x":{"a":1,"a":2},"AutoRestaurar":false,"autoRestaurar":true})", soAuto},
      {"caminhos com numero", R"({"caminhos":["a",1]})", std::nullopt},
      {"caminhos nao lista", R"({"caminhos":"a"})", std::nullopt},
      {"booleano como texto", R"({"autoRestaurar":"true"})", std::nullopt},
      {"booleano como numero", R"({"verificarAtualizacao":1})", std::nullopt},
      {"null no lugar do valor", R"({"autoRestaurar":null})", std::nullopt},
      {"null na lista", R"({"caminhos":[null]})", std::nullopt},
      {"chave repetida", R"({"autoRestaurar":true,"autoRestaurar":true})", std::nullopt},
      {"chave repetida com escape", R"({"caminhos":[],"caminho\u0073":[]})", std::nullopt},
      {"texto depois do valor", R"({"autoRestaurar":true} x)", std::nullopt},
      {"dois valores", "{}{}", std::nullopt},
      {"sintaxe", R"({"autoRestaurar":true,})", std::nullopt},
      {"truncado", R"({"autoRestaurar":true,"caminhos":["a)", std::nullopt},
      {"vazio", "", std::nullopt},
      {"BOM", "\xEF\xBB\xBF{}", std::nullopt},
      {"nao UTF-8", "{\"caminhos\":[\"a\xE7\"]}", std::nullopt},
      {"surrogate solto", R"({"caminhos":["\ud800"]})", std::nullopt},
      {"lista por posicao", R"([true,["C:\\a.xml","/b.xml"],false])", completa},
      {"lista curta", "[true]", soAuto},
      {"lista vazia", "[]", padrao},
      {"lista longa", "[true,[],true,1]", std::nullopt},
      {"lista com tipo errado", "[true,[],\"x\"]", std::nullopt},
      {"null", "null", std::nullopt},
      {"numero", "5", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(sessaoDeTexto(c.texto), c.esperado);
  }
}

TEST(SessaoTexto, EscreveCompactoNaOrdemDoRegistro) {
  struct Caso {
    const char* nome;
    Sessao sessao;
    std::string texto;
  } casos[] = {
      {"padrao", {}, kPadrao},
      {"escapes so os obrigatorios",
       {true, {R"(C:\pasta\"a".xml)", "/x/\xC3\xA7\xE2\x80\x94.xml", "a\nb\x01\x7F"}, false},
       R"({"autoRestaurar":true,"caminhos":["C:\\pasta\\\"a\".xml","/x/)"
       "\xC3\xA7\xE2\x80\x94.xml\","
       "\"a\\nb\\u0001\x7F\"],\"verificarAtualizacao\":false}"},
      {"nao UTF-8 vira U+FFFD",
       {false, {"/a\xE7.xml"}, true},
       "{\"autoRestaurar\":false,\"caminhos\":[\"/"
       "a\xEF\xBF\xBD.xml\"],\"verificarAtualizacao\":true}"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(sessaoParaTexto(c.sessao), c.texto);
    EXPECT_EQ(
        sessaoParaJson(c.sessao).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        c.texto);
  }
  EXPECT_EQ(recentesParaTexto({}), "[]");
  EXPECT_EQ(recentesParaTexto({"/a.xml", "b"}), R"(["/a.xml","b"])");
}

TEST(RecentesTexto, SoListaDeTextos) {
  struct Caso {
    std::string texto;
    std::optional<Lista> esperado;
  } casos[] = {
      {"[]", Lista{}},
      {R"(["/b","/a","/b"])", Lista{"/b", "/a", "/b"}},
      {R"(["/a",1])", std::nullopt},
      {R"({"caminhos":[]})", std::nullopt},
      {"\"/a\"", std::nullopt},
      {R"(["/a"] [])", std::nullopt},
      {"[\"\xE7\"]", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(recentesDeTexto(c.texto), c.esperado);
  }
}

TEST_F(SessaoArquivos, SemArquivoDaOPadraoSemGravar) {
  EXPECT_EQ(sessaoObter(pasta_, false), Sessao{});
  EXPECT_EQ(recentesListar(pasta_), Lista{});
  EXPECT_FALSE(fs::exists(*pasta_));
}

TEST_F(SessaoArquivos, ArquivoMalformadoLeComoPadraoEESubstituidoNaGravacao) {
  escrever(kArquivoSessao, R"({"autoRestaurar":true,"caminhos":[1]})");
  EXPECT_EQ(sessaoObter(pasta_, false), Sessao{});
  sessaoDefinirAtualizacao(pasta_, false);
  EXPECT_EQ(conteudo(kArquivoSessao),
            R"({"autoRestaurar":false,"caminhos":[],"verificarAtualizacao":false})");
}

TEST_F(SessaoArquivos, PreferenciasMantemCaminhosQueSumiram) {
  const auto a = existente("a.xml");
  const auto sumiu = (raiz_ / "sumiu.xml").string();
  sessaoSalvarCaminhos(pasta_, false, {sumiu, a, a});
  sessaoDefinirAuto(pasta_, true);
  sessaoDefinirAtualizacao(pasta_, false);
  EXPECT_EQ(carregarSessao(pasta_), (Sessao{true, {sumiu, a, a}, false}));
  EXPECT_EQ(sessaoObter(pasta_, false), (Sessao{true, {a, a}, false}));
  // Reading does not rewrite the file.
  EXPECT_EQ(carregarSessao(pasta_).caminhos, (Lista{sumiu, a, a}));
  sessaoSalvarCaminhos(pasta_, false, {});
  EXPECT_EQ(conteudo(kArquivoSessao),
            R"({"autoRestaurar":true,"caminhos":[],"verificarAtualizacao":false})");
}

// A damaged session of 300,000 paths gives the page no more than it can
// open; the same for the recent files.
TEST_F(SessaoArquivos, ListasLongasSaoCortadasAoLer) {
  const auto a = existente("a.xml");
  const Lista muitos(300000, a);
  sessaoSalvarCaminhos(pasta_, false, muitos);
  EXPECT_EQ(sessaoObter(pasta_, false).caminhos, Lista(kMaxAbas, a));
  escrever(kArquivoRecentes, recentesParaTexto(muitos));
  EXPECT_EQ(recentesListar(pasta_), Lista(kMaxRecentes, a));
}

TEST_F(SessaoArquivos, ChavesDesconhecidasNaoVoltamAoArquivo) {
  escrever(kArquivoSessao, R"({"outra":1,"verificarAtualizacao":false})");
  sessaoDefinirAuto(pasta_, true);
  EXPECT_EQ(conteudo(kArquivoSessao),
            R"({"autoRestaurar":true,"caminhos":[],"verificarAtualizacao":false})");
}

TEST_F(SessaoArquivos, RecentesRegistrados) {
  struct Caso {
    const char* nome;
    std::optional<std::string> arquivo;  // initial "recentes.json"
    Lista registrar;
    std::string esperado;
  } casos[] = {
      {"mais recente primeiro", std::nullopt, {"/a", "/b"}, R"(["/b","/a"])"},
      {"sexto derruba o mais antigo",
       std::nullopt,
       {"/1", "/2", "/3", "/4", "/5", "/6"},
       R"(["/6","/5","/4","/3","/2"])"},
      {"repetido vai para a frente", std::nullopt, {"/a", "/b", "/c", "/a"}, R"(["/a","/c","/b"])"},
      {"caixa diferente e outro caminho",
       std::nullopt,
       {"/a.xml", "/A.xml"},
       R"(["/A.xml","/a.xml"])"},
      {"todas as copias saem", R"(["/x","/a","/x"])", {"/x"}, R"(["/x","/a"])"},
      {"lista longa editada a mao",
       R"(["/1","/2","/3","/4","/5","/6","/7"])",
       {"/9"},
       R"(["/9","/1","/2","/3","/4"])"},
      {"arquivo malformado recomeca", R"(["/a",)", {"/b"}, R"(["/b"])"},
      {"nao UTF-8 vira U+FFFD", std::nullopt, {"/n\xE9.xml"}, "[\"/n\xEF\xBF\xBD.xml\"]"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(*pasta_);
    if (c.arquivo) escrever(kArquivoRecentes, *c.arquivo);
    for (const auto& caminho : c.registrar) recentesRegistrar(pasta_, false, caminho);
    EXPECT_EQ(conteudo(kArquivoRecentes), c.esperado);
  }
}

TEST_F(SessaoArquivos, RecentesListadosSoOsQueExistemSemReescrever) {
  const auto a = existente("a.xml"), b = existente("b.xml");
  for (const auto& c : {a, b}) recentesRegistrar(pasta_, false, c);
  const auto antes = conteudo(kArquivoRecentes);
  fs::remove(a);
  EXPECT_EQ(recentesListar(pasta_), Lista{b});
  EXPECT_EQ(conteudo(kArquivoRecentes), antes);
  existente("a.xml");
  EXPECT_EQ(recentesListar(pasta_), (Lista{b, a}));
}

TEST_F(SessaoArquivos, RecentesLimparDeixaListaVazia) {
  recentesLimpar(pasta_);  // also creates the folder
  EXPECT_EQ(conteudo(kArquivoRecentes), "[]");
  recentesRegistrar(pasta_, false, "/a");
  recentesLimpar(pasta_);
  EXPECT_EQ(conteudo(kArquivoRecentes), "[]");
}

TEST_F(SessaoArquivos, ModoOcultoNaoTocaNosArquivosDoUsuario) {
  const auto a = existente("a.xml");
  sessaoSalvarCaminhos(pasta_, false, {a});
  sessaoDefinirAuto(pasta_, true);
  recentesRegistrar(pasta_, false, a);
  const auto sessao = conteudo(kArquivoSessao), recentes = conteudo(kArquivoRecentes);

  recentesRegistrar(pasta_, true, "/oculto.xml");
  sessaoSalvarCaminhos(pasta_, true, {"/oculto.xml"});
  EXPECT_EQ(conteudo(kArquivoSessao), sessao);
  EXPECT_EQ(conteudo(kArquivoRecentes), recentes);
  EXPECT_EQ(sessaoObter(pasta_, true), Sessao{});
  // Listing and the preferences are not affected by the hidden mode.
  EXPECT_EQ(recentesListar(pasta_), Lista{a});
  EXPECT_EQ(sessaoObter(pasta_, false), (Sessao{true, {a}, true}));
}

TEST_F(SessaoArquivos, SemPastaDeDadosLePadraoENaoGrava) {
  const PastaDados nenhuma;
  sessaoSalvarCaminhos(nenhuma, false, {"/a"});
  sessaoDefinirAuto(nenhuma, true);
  sessaoDefinirAtualizacao(nenhuma, false);
  recentesRegistrar(nenhuma, false, "/a");
  recentesLimpar(nenhuma);
  EXPECT_EQ(sessaoObter(nenhuma, false), Sessao{});
  EXPECT_EQ(recentesListar(nenhuma), Lista{});
  EXPECT_FALSE(fs::exists(raiz_ / "dados"));
}

TEST_F(SessaoArquivos, GravacaoSubstituiOArquivoInteiroPorRenomeacao) {
  sessaoDefinirAuto(pasta_, true);
  recentesRegistrar(pasta_, false, "/a");
  // A hard link to the old file keeps the old content: the new one was
  // written elsewhere and renamed over it, never truncated in place.
  fs::create_hard_link(arquivo(kArquivoSessao), *pasta_ / "antigo");
  sessaoDefinirAuto(pasta_, false);
  EXPECT_EQ(conteudo("antigo"),
            R"({"autoRestaurar":true,"caminhos":[],"verificarAtualizacao":true})");
  EXPECT_EQ(conteudo(kArquivoSessao), kPadrao);
  EXPECT_EQ(entradas(), (Lista{"antigo", "recentes.json", "sessao.json"}));
}

TEST_F(SessaoArquivos, ArquivoNovoSegueAUmask) {
  const mode_t anterior = ::umask(022);
  recentesLimpar(pasta_);
  ::umask(anterior);
  struct stat st {};
  ASSERT_EQ(::stat(arquivo(kArquivoRecentes).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644U);
}

TEST_F(SessaoArquivos, GravacaoImpossivelEDescartadaSemSobras) {
  // Where the file should go there is a folder: the rename fails.
  fs::create_directories(arquivo(kArquivoSessao));
  sessaoDefinirAuto(pasta_, true);
  EXPECT_EQ(sessaoObter(pasta_, false), Sessao{});
  EXPECT_EQ(entradas(), Lista{"sessao.json"});

  // The data folder itself cannot be created: a file holds its place.
  fs::remove_all(*pasta_);
  std::ofstream(*pasta_) << "x";
  sessaoDefinirAuto(pasta_, true);
  recentesRegistrar(pasta_, false, "/a");
  recentesLimpar(pasta_);
  EXPECT_EQ(sessaoObter(pasta_, false), Sessao{});
  EXPECT_EQ(recentesListar(pasta_), Lista{});
  EXPECT_TRUE(fs::is_regular_file(*pasta_));
}

// Temporary files of a killed run are removed at the next start: only the
// program's own pattern, only when old and only when their process is gone.
TEST_F(SessaoArquivos, TemporariosVelhosDeProcessosMortos) {
  const pid_t filho = ::fork();
  if (filho == 0) std::_Exit(0);
  ASSERT_GT(filho, 0);
  ::waitpid(filho, nullptr, 0);
  const std::string morto = std::to_string(filho), vivo = std::to_string(::getpid());
  const auto velho = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  const Lista nomes = {".recentes.json.tmp-" + morto + "-0", ".sessao.json.tmp-" + vivo + "-1",
                       ".novo.json.tmp-" + morto + "-2", ".outro.tmp-abc-1", "recentes.json"};
  for (const auto& n : nomes) {
    escrever(n, "x");
    if (n != ".novo.json.tmp-" + morto + "-2") fs::last_write_time(arquivo(n), velho);
  }
  EXPECT_EQ(limparTemporariosVelhos(*pasta_), 1);
  Lista restantes = nomes;
  restantes.erase(restantes.begin());
  std::sort(restantes.begin(), restantes.end());
  EXPECT_EQ(entradas(), restantes);
}

}  // namespace
