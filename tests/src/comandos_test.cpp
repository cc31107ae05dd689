#include "src/regras/comandos.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "src/regras/contrato.hpp"

namespace dorvane::host {
namespace {

using nlohmann::json;

constexpr JanelaId kJanela{42};

// One call that reached a body: which one, its decoded arguments as JSON
// (null when it takes none, or for an absent `kind`) and the window if the
// body receives it.
struct Registro {
  std::string corpo;
  json argumentos;
  std::optional<JanelaId> janela;
};

// Answers every body with its own name, so a test sees which body answered.
class ServicosFalsos : public ServicosPorNome {
 public:
  std::vector<Registro> chamadas;
  std::optional<std::string> falha;     // when set, every sync body fails with it
  std::optional<Conclusao> exportacao;  // the pending export's completion

  Resposta chamada(std::string_view nome, const json& argumentos, std::optional<JanelaId> janela,
                   const std::optional<Conclusao>& conclusao) override {
    chamadas.push_back({std::string(nome), argumentos, janela});
    if (conclusao) {
      // Closing answers at once; an export when the test completes it.
      if (nome == "fechar")
        (*conclusao)(json("fechar"));
      else
        exportacao = *conclusao;
      return json(nullptr);
    }
    if (falha) return tl::unexpected(*falha);
    return json(std::string(nome));
  }
};

// Every answer the page received for one call.
struct Respostas {
  std::vector<Resposta> lista;
  Conclusao responder() {
    return Conclusao([this](Resposta r) { lista.push_back(std::move(r)); });
  }
};

struct CasoValido {
  const char* comando;
  json argumentos;
  json decodificados;
  bool recebeJanela;
};

TEST(Comandos, DecodificaOsArgumentosDeCadaComando) {
  const CasoValido casos[] = {
      {"ler_arquivo", {{"caminho", "/notas/nota fiscal ç.xml"}}, "/notas/nota fiscal ç.xml", false},
      {"ler_arquivo", {{"caminho", ""}, {"extra", 1}}, "", false},
      {"arquivo_inicial", json::object(), nullptr, false},
      {"arquivo_inicial", nullptr, nullptr, false},
      {"listar_xmls", {{"pasta", "/notas"}}, "/notas", false},
      {"ja_existem",
       {{"caminhos", {"a.xml", "b.xml", "a.xml"}}},
       {"a.xml", "b.xml", "a.xml"},
       false},
      {"ja_existem", {{"caminhos", json::array()}}, json::array(), false},
      {"abrir_dialogo_impressao", json::object(), nullptr, true},
      {"abrir_dialogo_impressao", {{"kind", nullptr}}, nullptr, true},
      {"abrir_dialogo_impressao", nullptr, nullptr, true},
      {"abrir_dialogo_impressao", {{"kind", "system"}}, "system", true},
      {"abrir_dialogo_impressao", {{"kind", "browser"}, {"outro", "x"}}, "browser", true},
      {"abrir_dialogo_impressao", {{"kind", ""}}, "", true},
      {"contexto_inicial", {{"oculto", true}}, nullptr, false},
      {"pdf_auto", json::object(), nullptr, false},
      {"print_auto", json::object(), nullptr, false},
      {"app_pronto", json::object(), nullptr, true},
      {"erro_headless",
       {{"msg", "Arquivo inválido.\nlinha 2"}},
       "Arquivo inválido.\nlinha 2",
       false},
      {"erro_headless", {{"msg", ""}}, "", false},
      {"recentes_registrar", {{"caminho", "C:\\notas\\a.xml"}}, "C:\\notas\\a.xml", false},
      {"recentes_listar", json::object(), nullptr, false},
      {"recentes_limpar", json::array({1, 2}), nullptr, false},
      {"sessao_obter", json::object(), nullptr, false},
      {"sessao_salvar_caminhos", {{"caminhos", {"/a.xml"}}, {"auto", "x"}}, {"/a.xml"}, false},
      {"sessao_definir_auto", {{"auto", true}}, true, false},
      {"sessao_definir_auto", {{"auto", false}}, false, false},
      {"sessao_definir_atualizacao", {{"valor", false}}, false, false},
      {"menu_contexto_estado", json::object(), nullptr, false},
      {"menu_contexto_definir", {{"ativo", true}, {"ativa", false}}, true, false},
      {"crash_anterior", json::object(), nullptr, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.comando) + " " + c.argumentos.dump());
    ServicosFalsos s;
    Respostas r;
    Despachante(s).despachar(Via::Comando, c.comando, c.argumentos, kJanela, r.responder());
    ASSERT_EQ(s.chamadas.size(), 1u);
    EXPECT_EQ(s.chamadas[0].corpo, c.comando);
    EXPECT_EQ(s.chamadas[0].argumentos, c.decodificados);
    EXPECT_EQ(s.chamadas[0].janela, c.recebeJanela ? std::optional(kJanela) : std::nullopt);
    ASSERT_EQ(r.lista.size(), 1u);
    EXPECT_EQ(r.lista[0], Resposta(json(c.comando)));
  }
}

TEST(Comandos, OConjuntoDeComandosEOContratoComAPagina) {
  const std::set<std::string> esperados = {"ler_arquivo",          "arquivo_inicial",
                                           "listar_xmls",          "ja_existem",
                                           "exportar_pdf",         "abrir_dialogo_impressao",
                                           "contexto_inicial",     "pdf_auto",
                                           "print_auto",           "app_pronto",
                                           "erro_headless",        "recentes_registrar",
                                           "recentes_listar",      "recentes_limpar",
                                           "sessao_obter",         "sessao_salvar_caminhos",
                                           "sessao_definir_auto",  "sessao_definir_atualizacao",
                                           "menu_contexto_estado", "menu_contexto_definir",
                                           "crash_anterior",       "exportar_pdf_de"};
  std::set<std::string> nomes;
  for (const auto& c : comandos()) {
    nomes.insert(std::string(c.nome));
    EXPECT_EQ(c.assincrono, c.nome == "exportar_pdf" || c.nome == "exportar_pdf_de") << c.nome;
  }
  EXPECT_EQ(nomes, esperados);
}

TEST(Comandos, AFalhaDoCorpoChegaInalterada) {
  for (const char* comando : {"ler_arquivo", "menu_contexto_definir", "abrir_dialogo_impressao"}) {
    ServicosFalsos s;
    s.falha = "Falha ao ler /x.xml: No such file or directory (os error 2)";
    Respostas r;
    const json argumentos = {{"caminho", "/x.xml"}, {"ativo", false}};
    Despachante(s).despachar(Via::Comando, comando, argumentos, kJanela, r.responder());
    ASSERT_EQ(r.lista.size(), 1u) << comando;
    EXPECT_EQ(r.lista[0], Resposta(tl::unexpected(*s.falha))) << comando;
  }
}

struct CasoErro {
  const char* comando;
  json argumentos;
  const char* erro;
};

TEST(Comandos, ChamadaMalformadaNaoChegaAoCorpo) {
  const CasoErro casos[] = {
      {"Ler_arquivo", {{"caminho", "/a.xml"}}, "Comando desconhecido: “Ler_arquivo”."},
      {"ler_arquivos", json::object(), "Comando desconhecido: “ler_arquivos”."},
      {" ler_arquivo", json::object(), "Comando desconhecido: “ ler_arquivo”."},
      {"", json::object(), "Comando desconhecido: “”."},
      {"ler_arquivo", json::object(), "Comando “ler_arquivo”: falta o argumento “caminho”."},
      {"ler_arquivo", nullptr, "Comando “ler_arquivo”: falta o argumento “caminho”."},
      {"ler_arquivo", json::array({"/a.xml"}),
       "Comando “ler_arquivo”: falta o argumento “caminho”."},
      {"ler_arquivo",
       {{"Caminho", "/a.xml"}},
       "Comando “ler_arquivo”: falta o argumento “caminho”."},
      {"ler_arquivo",
       {{"caminho", 5}},
       "Comando “ler_arquivo”: o argumento “caminho” deve ser um texto."},
      {"ler_arquivo",
       {{"caminho", nullptr}},
       "Comando “ler_arquivo”: o argumento “caminho” deve ser um texto."},
      {"listar_xmls", json::object(), "Comando “listar_xmls”: falta o argumento “pasta”."},
      {"listar_xmls",
       {{"pasta", {"/notas"}}},
       "Comando “listar_xmls”: o argumento “pasta” deve ser um texto."},
      {"ja_existem", json::object(), "Comando “ja_existem”: falta o argumento “caminhos”."},
      {"ja_existem",
       {{"caminhos", "/a.xml"}},
       "Comando “ja_existem”: o argumento “caminhos” deve ser uma lista de textos."},
      {"ja_existem",
       {{"caminhos", {"/a.xml", 1}}},
       "Comando “ja_existem”: o argumento “caminhos” deve ser uma lista de textos."},
      {"ja_existem",
       {{"caminhos", {nullptr}}},
       "Comando “ja_existem”: o argumento “caminhos” deve ser uma lista de textos."},
      {"exportar_pdf", json::object(), "Comando “exportar_pdf”: falta o argumento “caminho”."},
      {"exportar_pdf",
       {{"caminho", true}},
       "Comando “exportar_pdf”: o argumento “caminho” deve ser um texto."},
      {"exportar_pdf_de",
       {{"pdf", "/a.pdf"}},
       "Comando “exportar_pdf_de”: falta o argumento “xml”."},
      {"exportar_pdf_de",
       {{"xml", "/a.xml"}, {"pdf", 7}},
       "Comando “exportar_pdf_de”: o argumento “pdf” deve ser um texto."},
      {"abrir_dialogo_impressao",
       {{"kind", 1}},
       "Comando “abrir_dialogo_impressao”: o argumento “kind” deve ser um texto ou null."},
      {"abrir_dialogo_impressao",
       {{"kind", {"browser"}}},
       "Comando “abrir_dialogo_impressao”: o argumento “kind” deve ser um texto ou null."},
      {"erro_headless", json::object(), "Comando “erro_headless”: falta o argumento “msg”."},
      {"erro_headless",
       {{"msg", 404}},
       "Comando “erro_headless”: o argumento “msg” deve ser um texto."},
      {"recentes_registrar",
       {{"caminho", json::object()}},
       "Comando “recentes_registrar”: o argumento “caminho” deve ser um texto."},
      {"sessao_salvar_caminhos", json::object(),
       "Comando “sessao_salvar_caminhos”: falta o argumento “caminhos”."},
      {"sessao_definir_auto",
       {{"auto", "true"}},
       "Comando “sessao_definir_auto”: o argumento “auto” deve ser um booleano."},
      {"sessao_definir_auto",
       {{"auto", 1}},
       "Comando “sessao_definir_auto”: o argumento “auto” deve ser um booleano."},
      {"sessao_definir_auto",
       {{"valor", true}},
       "Comando “sessao_definir_auto”: falta o argumento “auto”."},
      {"sessao_definir_atualizacao",
       {{"valor", nullptr}},
       "Comando “sessao_definir_atualizacao”: o argumento “valor” deve ser um booleano."},
      {"menu_contexto_definir", json::object(),
       "Comando “menu_contexto_definir”: falta o argumento “ativo”."},
      {"menu_contexto_definir",
       {{"ativo", "sim"}},
       "Comando “menu_contexto_definir”: o argumento “ativo” deve ser um booleano."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.comando) + " " + c.argumentos.dump());
    ServicosFalsos s;
    Respostas r;
    Despachante(s).despachar(Via::Comando, c.comando, c.argumentos, kJanela, r.responder());
    EXPECT_TRUE(s.chamadas.empty());
    ASSERT_EQ(r.lista.size(), 1u);
    EXPECT_EQ(r.lista[0], Resposta(tl::unexpected(std::string(c.erro))));
  }
}

TEST(Servicos, DecodificaOsArgumentosDeCadaServico) {
  const CasoValido casos[] = {
      {"dialogo_abrir", json::object(), nullptr, true},
      {"dialogo_pasta",
       {{"titulo", "Pasta com os arquivos XML"}},
       "Pasta com os arquivos XML",
       true},
      {"dialogo_salvar", {{"nome", "nota.pdf"}, {"extra", 1}}, {"nota.pdf", nullptr}, true},
      {"dialogo_salvar", {{"nome", "nota.pdf"}, {"pasta", "/notas"}}, {"nota.pdf", "/notas"}, true},
      {"titulo", {{"titulo", "Dorvane — v0.5.0"}}, "Dorvane — v0.5.0", true},
      {"fechar", nullptr, nullptr, true},
      {"abrir_link", {{"url", "https://tavorin.com.br"}}, "https://tavorin.com.br", false},
      {"abrir_caminho", {{"caminho", "/notas/a.pdf"}}, "/notas/a.pdf", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.comando) + " " + c.argumentos.dump());
    ServicosFalsos s;
    Respostas r;
    Despachante(s).despachar(Via::Servico, c.comando, c.argumentos, kJanela, r.responder());
    ASSERT_EQ(s.chamadas.size(), 1u);
    EXPECT_EQ(s.chamadas[0].corpo, c.comando);
    EXPECT_EQ(s.chamadas[0].argumentos, c.decodificados);
    EXPECT_EQ(s.chamadas[0].janela, c.recebeJanela ? std::optional(kJanela) : std::nullopt);
    ASSERT_EQ(r.lista.size(), 1u);
    EXPECT_EQ(r.lista[0], Resposta(json(c.comando)));
  }
}

TEST(Servicos, OConjuntoDeServicosEOContratoComAPagina) {
  const std::set<std::string> esperados = {"dialogo_abrir", "dialogo_pasta", "dialogo_salvar",
                                           "titulo",        "fechar",        "abrir_link",
                                           "abrir_caminho"};
  std::set<std::string> nomes;
  for (const auto& c : servicos()) {
    nomes.insert(std::string(c.nome));
    // The window goes after the answer: its body answers for itself.
    EXPECT_EQ(c.assincrono, c.nome == "fechar") << c.nome;
  }
  EXPECT_EQ(nomes, esperados);
}

TEST(Servicos, NomeOuArgumentoErradoNaoChegaAoCorpo) {
  const CasoErro casos[] = {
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
    SCOPED_TRACE(std::string(c.comando) + " " + c.argumentos.dump());
    ServicosFalsos s;
    Respostas r;
    Despachante(s).despachar(Via::Servico, c.comando, c.argumentos, kJanela, r.responder());
    EXPECT_TRUE(s.chamadas.empty());
    ASSERT_EQ(r.lista.size(), 1u);
    EXPECT_EQ(r.lista[0], Resposta(tl::unexpected(std::string(c.erro))));
  }
}

TEST(Comandos, UmServicoNaoEComando) {
  ServicosFalsos s;
  Respostas r;
  Despachante(s).despachar(Via::Comando, "dialogo_abrir", json::object(), kJanela, r.responder());
  EXPECT_TRUE(s.chamadas.empty());
  ASSERT_EQ(r.lista.size(), 1u);
  EXPECT_EQ(r.lista[0],
            Resposta(tl::unexpected(std::string("Comando desconhecido: “dialogo_abrir”."))));
}

TEST(Contrato, ARespostaTemAFormaDeclarada) {
  const struct {
    const char* tipo;
    json valor;
    bool confere;
  } casos[] = {
      {"nulo", nullptr, true},
      {"nulo", json::object(), false},
      {"texto", "a", true},
      {"texto", nullptr, false},
      {"texto?", nullptr, true},
      {"texto?", "system", true},
      {"texto?", 1, false},
      {"booleano", false, true},
      {"booleano", "true", false},
      {"texto[]", json::array(), true},
      {"texto[]", {"/a.xml", "/b.xml"}, true},
      {"texto[]", {"/a.xml", nullptr}, false},
      {"ContextoInicial", {{"oculto", false}, {"comArquivo", true}, {"relatorios", ""}}, true},
      {"ContextoInicial", {{"oculto", false}, {"relatorios", ""}}, false},
      {"ContextoInicial",
       {{"oculto", false}, {"comArquivo", true}, {"relatorios", ""}, {"outro", 1}},
       false},
      {"ContextoInicial", {{"oculto", false}, {"comarquivo", true}, {"relatorios", ""}}, false},
      {"ContextoInicial", {{"oculto", false}, {"comArquivo", true}, {"relatorios", 1}}, false},
      {"TrabalhoPdf[]", {{{"origem", "/a.xml"}, {"destino", "/a.pdf"}}}, true},
      {"TrabalhoPdf[]", {{{"origem", "/a.xml"}}}, false},
      {"Sessao",
       {{"autoRestaurar", true}, {"caminhos", {"/a.xml"}}, {"verificarAtualizacao", true}},
       true},
      {"Desconhecido", json::object(), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.valor.dump());
    EXPECT_EQ(respostaConfere(c.tipo, c.valor), c.confere);
  }
}

struct CasoExportacao {
  const char* nome;
  std::vector<Resposta> respostas;  // given to the completion in order, then it is dropped
  Resposta esperada;
};

TEST(Comandos, ExportacaoRespondeUmaVezQuandoConclui) {
  const CasoExportacao casos[] = {
      {"pdf gravado", {json(nullptr)}, json(nullptr)},
      {"falha da impressao",
       {tl::unexpected(std::string("PrintToPdf falhou: Ok"))},
       tl::unexpected(std::string("PrintToPdf falhou: Ok"))},
      {"so a primeira vale", {json(nullptr), tl::unexpected(std::string("x"))}, json(nullptr)},
      {"erro antes do sucesso",
       {tl::unexpected(std::string("Tempo esgotado ao gerar o PDF.")), json(nullptr)},
       tl::unexpected(std::string("Tempo esgotado ao gerar o PDF."))},
      {"descartada sem resposta", {}, tl::unexpected(std::string(kCanalFechado))},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ServicosFalsos s;
    Respostas r;
    Despachante(s).despachar(Via::Comando, "exportar_pdf",
                             {{"caminho", "/saida/nota.pdf"}, {"x", 0}}, kJanela, r.responder());
    ASSERT_EQ(s.chamadas.size(), 1u);
    EXPECT_EQ(s.chamadas[0].argumentos, "/saida/nota.pdf");
    EXPECT_EQ(s.chamadas[0].janela, kJanela);
    EXPECT_TRUE(r.lista.empty()) << "answered before the export completed";
    ASSERT_TRUE(s.exportacao);
    for (const auto& resposta : c.respostas) (*s.exportacao)(resposta);
    s.exportacao.reset();
    ASSERT_EQ(r.lista.size(), 1u);
    EXPECT_EQ(r.lista[0], c.esperada);
  }
}

TEST(Comandos, ExportacaoDeUmXmlRespondeQuandoOPdfFica) {
  ServicosFalsos s;
  Respostas r;
  Despachante(s).despachar(Via::Comando, "exportar_pdf_de",
                           {{"xml", "/notas/a.xml"}, {"pdf", "/pdfs/a.pdf"}}, kJanela,
                           r.responder());
  ASSERT_EQ(s.chamadas.size(), 1u);
  EXPECT_EQ(s.chamadas[0].argumentos, json({"/notas/a.xml", "/pdfs/a.pdf"}));
  EXPECT_TRUE(r.lista.empty()) << "answered before the export completed";
  ASSERT_TRUE(s.exportacao);
  (*s.exportacao)(tl::unexpected(std::string("XML malformado")));
  ASSERT_EQ(r.lista.size(), 1u);
  EXPECT_EQ(r.lista[0], Resposta(tl::unexpected(std::string("XML malformado"))));
}

TEST(Comandos, ExportacaoRespondidaDeDuasThreadsAoMesmoTempo) {
  for (int rodada = 0; rodada < 50; ++rodada) {
    ServicosFalsos s;
    std::atomic<int> respostas{0};
    Despachante(s).despachar(Via::Comando, "exportar_pdf", {{"caminho", "/a.pdf"}}, kJanela,
                             Conclusao([&](const Resposta&) { ++respostas; }));
    ASSERT_TRUE(s.exportacao);
    Conclusao a = *s.exportacao;
    Conclusao b = *s.exportacao;
    s.exportacao.reset();
    std::thread t1([a = std::move(a)] { a(json(nullptr)); });
    std::thread t2([b = std::move(b)] { b(tl::unexpected(std::string("Canal"))); });
    t1.join();
    t2.join();
    EXPECT_EQ(respostas.load(), 1);
  }
}

}  // namespace
}  // namespace dorvane::host
