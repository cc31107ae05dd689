#include "src/nucleo/servicos_da_plataforma.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvane::host {
namespace {

using nlohmann::json;

constexpr JanelaId kJanela{7};

// Records each call as "name(argument)" and answers with what the test set:
// the dialogs' choices and whether links are accepted.
class PlataformaFalsa : public ServicosDaPlataforma {
 public:
  std::vector<std::string> chamadas;
  std::vector<std::string> escolhidos;
  std::optional<std::string> escolhido;
  bool linkAceito = true;
  // Whether the answer had been given when the window was closed.
  const std::vector<Resposta>* respostas = nullptr;
  std::size_t respostasAoFechar = 0;

  std::vector<std::string> dialogo_abrir(JanelaId j) override {
    anotar("dialogo_abrir", "", j);
    return escolhidos;
  }
  std::optional<std::string> dialogo_pasta(JanelaId j, const std::string& titulo) override {
    anotar("dialogo_pasta", titulo, j);
    return escolhido;
  }
  std::optional<std::string> dialogo_salvar(JanelaId j, const std::string& nome,
                                            const std::string& pasta) override {
    anotar("dialogo_salvar", pasta.empty() ? nome : nome + ", " + pasta, j);
    return escolhido;
  }
  void titulo(JanelaId j, const std::string& t) override { anotar("titulo", t, j); }
  void fechar(JanelaId j) override {
    anotar("fechar", "", j);
    respostasAoFechar = respostas->size();
  }
  bool abrir_link(const std::string& url) override {
    chamadas.push_back("abrir_link(" + url + ")");
    return linkAceito;
  }
  bool abrir_caminho(const std::string& caminho) override {
    chamadas.push_back("abrir_caminho(" + caminho + ")");
    return linkAceito;
  }

 private:
  void anotar(const std::string& nome, const std::string& arg, JanelaId j) {
    EXPECT_EQ(j, kJanela) << nome;
    chamadas.push_back(nome + "(" + arg + ")");
  }
};

std::vector<Resposta> despachar(PlataformaFalsa& p, std::string_view servico, const json& args) {
  std::vector<Resposta> respostas;
  p.respostas = &respostas;
  despacharServico(p, servico, args, kJanela, [&](Resposta r) { respostas.push_back(r); });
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

TEST(ServicosDaPlataforma, NomeOuArgumentoErradoNaoChegaAoCorpo) {
  const struct {
    const char* servico;
    json argumentos;
    const char* erro;
  } casos[] = {
      {"dialogo_abrirr", json::object(), "Serviço desconhecido: “dialogo_abrirr”."},
      {"ler_arquivo", {{"caminho", "/a.xml"}}, "Serviço desconhecido: “ler_arquivo”."},
      {"", json::object(), "Serviço desconhecido: “”."},
      {"dialogo_pasta", json::object(),
       "Serviço “dialogo_pasta”: o argumento “titulo” deve ser um texto."},
      {"dialogo_salvar",
       {{"nome", nullptr}},
       "Serviço “dialogo_salvar”: o argumento “nome” deve ser um texto."},
      {"titulo", {{"titulo", 3}}, "Serviço “titulo”: o argumento “titulo” deve ser um texto."},
      {"abrir_link", json::array({"https://x"}),
       "Serviço “abrir_link”: o argumento “url” deve ser um texto."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.servico + (" " + c.argumentos.dump()));
    PlataformaFalsa p;
    const auto respostas = despachar(p, c.servico, c.argumentos);
    ASSERT_EQ(respostas.size(), 1u);
    EXPECT_EQ(respostas[0], Resposta(tl::unexpected(std::string(c.erro))));
    EXPECT_TRUE(p.chamadas.empty());
  }
}

}  // namespace
}  // namespace dorvane::host
