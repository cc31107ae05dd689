// The dorvane-doc command driven as users and scripts drive it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"

namespace {

namespace fs = std::filesystem;

struct Saida {
  int status;
  std::string out, err;
};

class DorvaneDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() / ("dorvane-doc-" + std::to_string(::getpid()));
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }

  // Runs the tool with `args` (already shell-quoted) and, when given, a file
  // on standard input.
  Saida rodar(const std::string& args, const std::string& entrada = "/dev/null") {
    const auto out = pasta_ / "out", err = pasta_ / "err";
    const std::string cmd = std::string("'") + DORVANE_DOC_TOOL + "' " + args + " <'" + entrada +
                            "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int s = std::system(cmd.c_str());
    return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, dorvane::teste::lerArquivoDeTeste(out.string()),
            dorvane::teste::lerArquivoDeTeste(err.string())};
  }

  std::string escrever(const std::string& nome, const std::string& bytes) {
    const auto p = pasta_ / nome;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  fs::path pasta_;
};

TEST_F(DorvaneDoc, JsonDeCadaExemplo) {
  for (const char* nome :
       {"nfe-exemplo.xml", "nfce-exemplo.xml", "cte-exemplo.xml", "cteos-exemplo.xml"}) {
    SCOPED_TRACE(nome);
    const auto s = rodar(std::string("json '") + DORVANE_EXEMPLOS + "/" + nome + "'");
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.err, "");
    const auto j = nlohmann::json::parse(s.out);
    EXPECT_EQ(j["chave"].get<std::string>().size(), 44U);
    if (j["tipo"] == "cte") {
      EXPECT_TRUE(j["emitente"].is_object());
      EXPECT_EQ(j["expedidor"], nullptr);
    } else {
      EXPECT_TRUE(j["itens"][0]["numero"].is_number_integer());
      EXPECT_TRUE(j["itens"][0]["quantidade"].is_string());
      EXPECT_EQ(j["reformaTributaria"]["total"], nullptr);
    }
  }
}

TEST_F(DorvaneDoc, LeLatin1QuandoNaoEhUtf8) {
  const auto caminho = escrever("latin1.xml",
                                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe><infNFe><emit>"
                                "<xNome>Cal\xE7\x61\x64os \x80</xNome></emit></infNFe></NFe>");
  const auto s = rodar("json '" + caminho + "'");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(nlohmann::json::parse(s.out)["emitente"]["nome"], "Calçados \u0080");
}

TEST_F(DorvaneDoc, EntradaPadrao) {
  const auto caminho = escrever("nota.xml", dorvane::teste::exemplo("nfce-exemplo.xml"));
  const auto s = rodar("json -", caminho);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(nlohmann::json::parse(s.out)["tipo"], "nfce");
}

TEST_F(DorvaneDoc, FalhasSoNoErroPadrao) {
  const std::string evento = escrever("evento.xml", "<procEventoNFe><evento/></procEventoNFe>");
  const std::string json = escrever("nota.json", "{\"a\": 1}");
  const std::string faltando = (pasta_ / "nao existe.xml").string();
  struct Caso {
    std::string args;
    std::string erro;
  } casos[] = {
      {"json '" + evento + "'", std::string(dorvane::model::kMsgTipoDesconhecido) + "\n"},
      {"html '" + evento + "'", std::string(dorvane::model::kMsgTipoDesconhecido) + "\n"},
      {"json '" + json + "'", std::string(dorvane::model::kMsgNaoEhXml) + "\n"},
      {"json '" + faltando + "'",
       "Falha ao ler " + faltando + ": No such file or directory (os error 2)\n"},
      {"json '" + pasta_.string() + "'",
       "Falha ao ler " + pasta_.string() + ": Is a directory (os error 21)\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args);
    const auto s = rodar(c.args);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, c.erro);
  }
}

// One call of the page's core per run: the answer, the reader's message, or
// status 2 for a request the tool cannot understand.
TEST_F(DorvaneDoc, Nucleo) {
  const auto doc = nlohmann::json::parse(
      rodar(std::string("json '") + DORVANE_EXEMPLOS + "/nfce-exemplo.xml'").out);
  const auto pedido = [](const char* funcao, nlohmann::json args) {
    return nlohmann::json{{"funcao", funcao}, {"argumentos", std::move(args)}}.dump();
  };
  struct Caso {
    std::string pedido;
    int status;
    nlohmann::json resposta;  // null: only the status is checked
  } casos[] = {
      {pedido("lerDocumento", {dorvane::teste::exemplo("nfce-exemplo.xml")}), 0, {{"valor", doc}}},
      {pedido("lerDocumento", {"<a/>"}), 0, {{"erro", dorvane::model::kMsgTipoDesconhecido}}},
      {pedido("tituloDocumento", {doc, "nota.xml"}), 0, {{"valor", "NFC-e 77"}}},
      {pedido("tituloDocumento", {nlohmann::json::object(), "nota.xml"}), 0, {{"valor", "nota"}}},
      {pedido("tituloDocumento", {"texto", "nota.xml"}), 0, {{"erro", "Documento inválido."}}},
      {pedido("qrDataUrl", {"", 100}), 0, {{"valor", ""}}},
      {pedido("lerDocumento", {42}), 2, nullptr},
      {pedido("outra", nlohmann::json::array()), 2, nullptr},
      {R"({"funcao": "lerDocumento"})", 2, nullptr},
      {"não é JSON", 2, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pedido.substr(0, 80));
    const auto s = rodar("nucleo", escrever("pedido.json", c.pedido));
    EXPECT_EQ(s.status, c.status) << s.err;
    if (!c.resposta.is_null()) {
      EXPECT_EQ(nlohmann::json::parse(s.out), c.resposta);
    }
  }
  const auto html = rodar("nucleo", escrever("pedido.json", pedido("renderizarDocumento", {doc})));
  EXPECT_NE(nlohmann::json::parse(html.out)["valor"].get<std::string>().find("cupom"),
            std::string::npos);
  const auto qr = rodar("nucleo", escrever("pedido.json", pedido("qrDataUrl", {"abc", 100})));
  EXPECT_TRUE(nlohmann::json::parse(qr.out)["valor"].get<std::string>().starts_with(
      "data:image/png;base64,"));
}

TEST_F(DorvaneDoc, UsoErrado) {
  for (const char* args : {"", "pdf x.xml", "json", "json a b", "nucleo x"}) {
    SCOPED_TRACE(args);
    const auto s = rodar(args);
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("Uso: dorvane-doc"), std::string::npos);
  }
}

TEST_F(DorvaneDoc, PaginaHtml) {
  const auto s = rodar(std::string("html '") + DORVANE_EXEMPLOS + "/nfe-exemplo.xml'");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find("<html lang=\"pt-BR\">"), std::string::npos);
  EXPECT_NE(s.out.find("<title>NF-e 1.234</title>"), std::string::npos);
  EXPECT_NE(s.out.find("danfe folha-a4"), std::string::npos);
}

}  // namespace
