#include "src/regras/relatorio_de_falha.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "src/regras/versao.hpp"

namespace dorvane::host {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The report's first line names the program's version.
std::string linhaDaVersao() {
  return "versao=" + std::string(kVersao) + "\n";
}

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void escrever(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::set<std::string> nomesEm(const fs::path& pasta) {
  std::set<std::string> nomes;
  if (fs::exists(pasta))
    for (const auto& e : fs::directory_iterator(pasta)) nomes.insert(e.path().filename());
  return nomes;
}

// The file time of a moment of the system clock.
std::uint64_t tempoDeArquivo(std::chrono::system_clock::time_point t) {
  const auto cemNs =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
          t.time_since_epoch());
  return 116444736000000000ULL + static_cast<std::uint64_t>(cemNs.count());
}

// A temporary folder standing for $APPDATA; the environment is put back
// afterwards.
class RelatorioDeFalha : public ::testing::Test {
 protected:
  void SetUp() override {
    char modelo[] = "/tmp/dorvane-falha-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    raiz_ = modelo;
    guardar("APPDATA");
    guardar("XDG_CONFIG_HOME");
    guardar("HOME");
    ::setenv("APPDATA", raiz_.c_str(), 1);
    pasta_ = raiz_ / "br.com.tavorin.dorvane";
  }

  void TearDown() override {
    for (const auto& [nome, valor] : ambiente_) {
      if (valor)
        ::setenv(nome.c_str(), valor->c_str(), 1);
      else
        ::unsetenv(nome.c_str());
    }
    fs::remove_all(raiz_);
  }

  fs::path arquivo() const { return pasta_ / "ultimo-crash.txt"; }

  fs::path raiz_;
  fs::path pasta_;

 private:
  void guardar(const char* nome) {
    const char* v = std::getenv(nome);
    ambiente_.emplace_back(nome, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> ambiente_;
};

struct CasoTexto {
  const char* nome;
  Falha falha;
  std::string esperado;
};

TEST(TextoDoRelatorio, QuatroLinhasChaveValor) {
  const CasoTexto casos[] = {
      {"mensagem de uma linha",
       {133'500'000'000'000'000ULL, "/fontes/src/lib.cpp:12", "índice fora do limite"},
       linhaDaVersao() + "quando=SystemTime { intervals: 133500000000000000 }\n"
                         "local=/fontes/src/lib.cpp:12\nmensagem=índice fora do limite\n"},
      {"sem mensagem",
       {1, "desconhecido:0", std::nullopt},
       linhaDaVersao() +
           "quando=SystemTime { intervals: 1 }\nlocal=desconhecido:0\nmensagem=panic\n"},
      {"mensagem vazia nao e ausente",
       {0, "a.cpp:1", ""},
       linhaDaVersao() + "quando=SystemTime { intervals: 0 }\nlocal=a.cpp:1\nmensagem=\n"},
      {"mensagem com quebras fica inteira",
       {18'446'744'073'709'551'615ULL, "a.cpp:7", "linha 1\nlinha 2\r\n"},
       linhaDaVersao() + "quando=SystemTime { intervals: 18446744073709551615 }\nlocal=a.cpp:7\n"
                         "mensagem=linha 1\nlinha 2\r\n\n"},
  };
  for (const auto& c : casos) EXPECT_EQ(textoDoRelatorio(c.falha), c.esperado) << c.nome;
}

TEST(TextoDoRelatorio, TempoEmIntervalosDesde1601) {
  const auto antes = tempoDeArquivo(std::chrono::system_clock::now());
  const auto agora = tempoDeArquivoAgora();
  const auto depois = tempoDeArquivo(std::chrono::system_clock::now());
  EXPECT_LE(antes, agora);
  EXPECT_LE(agora, depois);
}

TEST(TextoDoRelatorio, LocalComArquivoELinha) {
  const auto onde = LocalNoCodigo::aqui();
  EXPECT_EQ(localDe(onde), std::string(__FILE__) + ":" + std::to_string(__LINE__ - 1));
}

TEST_F(RelatorioDeFalha, GravaEmPastaNovaEEntregaUmaVez) {
  gravarRelatorio(pastaDeDados(), "primeiro\n");
  gravarRelatorio(pastaDeDados(), "versao=0.5.0\nmensagem=segundo\n");
  EXPECT_EQ(nomesEm(pasta_), std::set<std::string>{"ultimo-crash.txt"});
  EXPECT_EQ(crashAnterior(pastaDeDados()), json("versao=0.5.0\nmensagem=segundo\n"));
  EXPECT_FALSE(fs::exists(arquivo()));
  EXPECT_EQ(crashAnterior(pastaDeDados()), json(nullptr));
}

struct CasoArquivo {
  const char* nome;
  std::optional<std::string> conteudo;  // absent: no file
  json esperado;
  bool fica;  // the file is still there afterwards
};

TEST_F(RelatorioDeFalha, CrashAnteriorConformeOArquivo) {
  const CasoArquivo casos[] = {
      {"sem arquivo", std::nullopt, nullptr, false},
      {"relatorio", "versao=0.5.0\nmensagem=ç\n", "versao=0.5.0\nmensagem=ç\n", false},
      {"vazio da texto vazio", "", "", false},
      {"utf-8 invalido", "mensagem=\xff\xfe\n", nullptr, true},
      {"forma longa", "\xc0\xaf", nullptr, true},
      {"surrogate", "\xed\xa0\x80", nullptr, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::create_directories(pasta_);
    fs::remove(arquivo());
    if (c.conteudo) escrever(arquivo(), *c.conteudo);
    EXPECT_EQ(crashAnterior(pastaDeDados()), c.esperado);
    EXPECT_EQ(fs::exists(arquivo()), c.fica);
    if (c.fica) {
      EXPECT_EQ(crashAnterior(pastaDeDados()), c.esperado) << "second start";
    }
  }
}

TEST_F(RelatorioDeFalha, PastaNoLugarDoArquivoNaoELida) {
  fs::create_directories(arquivo() / "dentro");
  EXPECT_EQ(crashAnterior(pastaDeDados()), json(nullptr));
  EXPECT_TRUE(fs::is_directory(arquivo()));
}

TEST_F(RelatorioDeFalha, SemPastaDeDadosNadaEGravadoNemLido) {
  gravarRelatorio(std::nullopt, "x");
  EXPECT_EQ(crashAnterior(std::nullopt), json(nullptr));
  EXPECT_TRUE(nomesEm(raiz_).empty());
}

TEST_F(RelatorioDeFalha, RegistrarFalhaGravaNaPastaDoAmbiente) {
  const auto antes = tempoDeArquivoAgora();
  const int linha = __LINE__ + 1;
  registrarFalha("a janela principal nao pode ser criada");
  const auto depois = tempoDeArquivoAgora();

  const std::string texto = ler(arquivo());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(texto, m, std::regex("intervals: ([0-9]+) ")));
  const auto quando = std::stoull(m[1]);
  EXPECT_LE(antes, quando);
  EXPECT_LE(quando, depois);
  EXPECT_EQ(texto, linhaDaVersao() + "quando=SystemTime { intervals: " + m[1].str() +
                       " }\nlocal=" + __FILE__ + ":" + std::to_string(linha) +
                       "\nmensagem=a janela principal nao pode ser criada\n");
}

// --- The hook, in child processes ------------------------------------------

// The line of the call to `falhar` below.
const int kLinhaDeFalhar = __LINE__ + 2;
void falharAqui() {
  falhar("invariante quebrada: aba sem documento");
}

void lancarEmOutraThread() {
  std::thread t([] { throw std::runtime_error("sem memória para o PDF"); });
  t.join();
}

void lancarIntEmOutraThread() {
  std::thread t([] { throw 7; });
  t.join();
}

void escreverEmPaginaProtegida() {
  void* p = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(p) = 1;
}

// Never reached: only keeps the recursion from looking endless to the compiler.
volatile int g_fundo = -1;

int transbordar(int n) {
  volatile char bloco[4096];
  bloco[0] = static_cast<char>(n);
  if (n == g_fundo) return 0;
  return transbordar(n + 1) + bloco[0];
}

void sigfpeIgnoradoAntes() {
  ::signal(SIGFPE, SIG_IGN);
}

struct CasoGancho {
  const char* nome;
  void (*antes)();  // runs before the hook is installed
  void (*falta)();
  int sinal;  // that ends the child
  std::string local;
  std::string mensagem;
  std::string naSaidaDeErro;  // what the handler in place before wrote
};

// Runs `falta` in a child process with the hook installed; answers its wait
// status. The child's standard error goes to `saidaDeErro`.
int emProcessoFilho(const CasoGancho& c, const fs::path& saidaDeErro) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(saidaDeErro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    if (c.antes) c.antes();
    instalarGanchoDeFalha();
    c.falta();
    ::_exit(0);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return estado;
}

TEST_F(RelatorioDeFalha, GanchoGravaORelatorioEAFalhaSegueSeuCurso) {
  const std::string aqui = std::string(__FILE__) + ":" + std::to_string(kLinhaDeFalhar);
  const CasoGancho casos[] = {
      {"falhar", nullptr, falharAqui, SIGABRT, aqui, "invariante quebrada: aba sem documento",
       "what():  invariante quebrada: aba sem documento"},
      {"excecao nao capturada", nullptr, lancarEmOutraThread, SIGABRT, "desconhecido:0",
       "sem memória para o PDF", "std::runtime_error"},
      {"excecao sem texto", nullptr, lancarIntEmOutraThread, SIGABRT, "desconhecido:0", "panic",
       "'int'"},
      {"terminate sem excecao", nullptr, [] { std::terminate(); }, SIGABRT, "desconhecido:0",
       "panic", "terminate called without an active exception"},
      {"abort", nullptr, [] { std::abort(); }, SIGABRT, "desconhecido:0",
       "sinal SIGABRT (programa abortado)", ""},
      {"acesso invalido", nullptr, escreverEmPaginaProtegida, SIGSEGV, "desconhecido:0",
       "sinal SIGSEGV (acesso inválido à memória)", ""},
      {"pilha esgotada", nullptr, [] { transbordar(0); }, SIGSEGV, "desconhecido:0",
       "sinal SIGSEGV (acesso inválido à memória)", ""},
      {"sigbus", nullptr, [] { ::raise(SIGBUS); }, SIGBUS, "desconhecido:0",
       "sinal SIGBUS (erro de barramento)", ""},
      {"sigill", nullptr, [] { ::raise(SIGILL); }, SIGILL, "desconhecido:0",
       "sinal SIGILL (instrução ilegal)", ""},
      {"sigfpe ignorado ainda encerra", sigfpeIgnoradoAntes, [] { ::raise(SIGFPE); }, SIGFPE,
       "desconhecido:0", "sinal SIGFPE (erro aritmético)", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(pasta_);
    const fs::path erro = raiz_ / "stderr.txt";
    const auto antes = tempoDeArquivoAgora();
    const int estado = emProcessoFilho(c, erro);
    const auto depois = tempoDeArquivoAgora();

    ASSERT_TRUE(WIFSIGNALED(estado)) << "exit status " << WEXITSTATUS(estado);
    EXPECT_EQ(WTERMSIG(estado), c.sinal);
    EXPECT_EQ(nomesEm(pasta_), std::set<std::string>{"ultimo-crash.txt"});
    const std::string texto = ler(arquivo());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(texto, m, std::regex("intervals: ([0-9]+) ")));
    EXPECT_LE(antes, std::stoull(m[1]));
    EXPECT_LE(std::stoull(m[1]), depois);
    EXPECT_EQ(texto, linhaDaVersao() + "quando=SystemTime { intervals: " + m[1].str() +
                         " }\nlocal=" + c.local + "\nmensagem=" + c.mensagem + "\n");
    EXPECT_NE(ler(erro).find(c.naSaidaDeErro), std::string::npos) << ler(erro);
  }
}

TEST_F(RelatorioDeFalha, GanchoSemPastaDeDadosNaoGravaNada) {
  ::unsetenv("APPDATA");
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  const CasoGancho casos[] = {
      {"terminate", nullptr, falharAqui, SIGABRT, "", "", ""},
      {"sinal", nullptr, [] { ::raise(SIGSEGV); }, SIGSEGV, "", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const int estado = emProcessoFilho(c, "/dev/null");
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), c.sinal);
    EXPECT_TRUE(nomesEm(raiz_).empty());
  }
}

}  // namespace
}  // namespace dorvane::host
