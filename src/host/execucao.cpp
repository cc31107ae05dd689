#include "src/host/execucao.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "src/host/lote_oculto.hpp"
#include "src/host/pagina.hpp"
#include "src/host/revelacao.hpp"
#include "src/host/servicos_do_host.hpp"
#include "src/plataforma/plataforma.hpp"
#include "src/regras/arquivos.hpp"
#include "src/regras/destino_pdf.hpp"
#include "src/regras/endpoint_compilado.hpp"
#include "src/regras/endpoint_de_relatorios.hpp"
#include "src/regras/geometria.hpp"
#include "src/regras/gravacao.hpp"
#include "src/regras/linha_de_comando.hpp"
#include "src/regras/piscina.hpp"
#include "src/regras/relatorio_de_falha.hpp"
#include "src/regras/relatorio_do_lote.hpp"
#include "src/regras/sessao.hpp"
#include "src/regras/verbos.hpp"
#include "src/regras/versao.hpp"
#include "src/regras/vigia.hpp"

namespace dorvane::host {

namespace {

using plataforma::kJanelaPrincipal;

constexpr std::string_view kIdAplicacao = "br.com.tavorin.dorvane";
constexpr auto kRede = std::chrono::seconds(4);

std::string diretorioAtual() {
  std::error_code erro;
  auto d = std::filesystem::current_path(erro);
  return erro ? std::string("/") : d.string();
}

// Exit status when the application cannot be built or run.
constexpr int kStatusFalhaDaAplicacao = 101;

int falhaDaAplicacao(std::string_view motivo) {
  escreverNoErroPadrao("dorvane: " + std::string(motivo) + "\n");
  registrarFalha(motivo);
  return kStatusFalhaDaAplicacao;
}

// The folder of the page's core (the web process extension): "extensao"
// beside the executable, as the build tree lays it out; an installed program
// keeps it in "../lib/dorvane/extensao" from its bin folder. Empty when
// neither exists, and the page then runs without its core.
std::string pastaDaExtensao() {
  std::error_code erro;
  const auto executavel = std::filesystem::read_symlink("/proc/self/exe", erro);
  if (erro) return {};
  const auto pasta = executavel.parent_path();
  for (const auto& candidata : {pasta / "extensao", pasta / ".." / "lib" / "dorvane" / "extensao"})
    if (std::filesystem::is_directory(candidata, erro))
      return candidata.lexically_normal().string();
  return {};
}

plataforma::Opcoes opcoesDaAplicacao(const Execucao& execucao, std::vector<std::string> argumentos,
                                     std::string_view origemDosRelatorios) {
  plataforma::Opcoes o;
  o.idAplicacao = kIdAplicacao;
  o.argumentos = std::move(argumentos);
  o.instanciaUnica = !execucao.oculto;
  o.automacao = execucao.automacao;
  o.esquema = kEsquema;
  o.paginaInicial = kPaginaInicial;
  o.politicaDeConteudo = politicaDeConteudo(origemDosRelatorios);
  o.pastaDaExtensao = pastaDaExtensao();
  o.janela.titulo = "Dorvane";
  o.janela.larguraMinima = 720;
  o.janela.alturaMinima = 560;
  o.janela.corDeFundo = "#E4E4E7";
  o.semJanela = execucao.modoPdf;
  if (!execucao.modoPdf) {
    const auto g = lerGeometria(pastaDeDados(), o.janela.larguraMinima, o.janela.alturaMinima);
    o.janela.largura = g.largura;
    o.janela.altura = g.altura;
    o.janela.x = g.x;
    o.janela.y = g.y;
    o.janela.maximizada = g.maximizada;
  }
  return o;
}

// The application entry and the migration of old file-manager actions;
// failures never stop the start.
void registrarNoAmbiente() {
  const auto exe = caminhoDoPrograma();
  if (!exe) return;
  const auto pasta = pastaDeAplicacoes();
  // Leftovers of runs that were killed while writing a file.
  for (const auto& p : {pasta, pastaDeDados()})
    if (p) limparTemporariosVelhos(*p);
  registrarAplicacao(pasta, *exe);
  if (migrarVerbos(pasta, *exe)) escreverNoErroPadrao(kLinhaMigracao);
}

}  // namespace

int run(int argc, char** argv) {
  Traco traco;
  traco(kTracoInicio);
  instalarGanchoDeFalha();

  std::vector<std::string> argumentos(argv, argv + argc);
  const auto linha = lerLinhaDeComando(argumentos, diretorioAtual(), ehArquivoRegular);
  // The hidden export only writes PDFs: the desktop entries wait for a
  // start that shows the program.
  if (!linha.pdf) registrarNoAmbiente();
  // A run without window never turns into the interactive window: what it
  // cannot use is said on standard error, and with nothing usable it ends.
  const bool semJanela = linha.pdf || linha.impressao.has_value();
  if (semJanela) {
    for (const auto& recusado : linha.recusados) escreverNoErroPadrao(recusado + "\n");
    if (linha.xmls.empty()) {
      escreverNoErroPadrao(std::string("dorvane: nenhum arquivo XML para ") +
                           (linha.pdf ? "exportar" : "imprimir") + "\n");
      return 1;
    }
  }

  auto plataforma = plataforma::criarPlataforma();
  std::vector<TrabalhoPdf> trabalhos;
  // New names claimed for "keep both": empty files until their PDF comes.
  std::vector<std::string> reservados;
  if (linha.pdf) {
    const DialogosDeConflito dialogos{
        [&](const TextosPergunta& t) { return plataforma->perguntarConflito(t); },
        [&](std::string_view texto) { return plataforma->caixaSimNaoCancelar(texto); }};
    auto resolvidos = resolverConflitos(
        montarTrabalhos(linha), existeNoDisco,
        [&](const PerguntaConflito& p) { return perguntarConflito(p, dialogos); },
        [&](const std::string& c) {
          if (!reservarNoDisco(c)) return false;
          reservados.push_back(c);
          return true;
        });
    if (!resolvidos) return 0;
    // Every PDF kept as it was: nothing left to do.
    if (resolvidos->empty()) return 0;
    trabalhos = std::move(*resolvidos);
  }
  const auto execucao = decidirExecucao(linha, std::move(trabalhos));
  // Hidden runs never report (the export does not even load the page).
  EscolhaDoEndpoint relatorios;
  if (!execucao.oculto) {
    relatorios = escolherEndpointDeRelatorios(std::getenv(kVariavelDoEndpoint), kEndpointCompilado);
    if (relatorios.aviso) escreverNoErroPadrao(*relatorios.aviso);
  }
  const auto endpoint = relatorios.endpoint.value_or(EndpointDeRelatorios{});

  if (execucao.oculto) {
    Vigia::iniciar(limiteDoVigia(execucao.pdfAuto.size()));
  } else if (plataforma->iniciarInterface(true)) {
    plataforma->mostrarSplash();
    traco(kTracoSplash);
  }

  if (!plataforma->iniciarInterface(!execucao.modoPdf))
    return falhaDaAplicacao("sem tela para a janela");

  Revelacao revelacao(execucao.modoPdf, traco, [&] {
    plataforma->noLacoPrincipal([&] {
      plataforma->mostrar(kJanelaPrincipal);
      plataforma->fecharSplash();
    });
  });
  ServicosDoHost servicos(execucao, *plataforma, revelacao, endpoint.endereco);
  const Despachante despachante(servicos);

  plataforma::Chamadas chamadas;
  chamadas.chamada = [&](Via via, std::string_view nome, const nlohmann::json& args,
                         JanelaId janela, const Conclusao& conclusao) {
    despachante.despachar(via, nome, args, janela, conclusao);
  };
  LoteOculto loteOculto(execucao.pdfAuto, tamanhoDaPiscina(std::thread::hardware_concurrency()),
                        servicos, *plataforma);
  chamadas.semJanela = [&] { loteOculto.iniciar(); };
  chamadas.arquivo = servirArquivo;
  chamadas.configurar = [&](JanelaId janela) {
    plataforma->definirTitulo(janela, "Dorvane  —  v" + std::string(kVersao));
    traco(kTracoSetup);
    plataforma->apos(kRede, [&] { revelacao.revelar(kViaRede); });
  };
  chamadas.paginaCarregada = [&](JanelaId) { revelacao.revelar(kViaPaginaCarregada); };
  // An automated print's window is never the user's arrangement.
  if (!execucao.oculto)
    chamadas.janelaFechada = [](const Geometria& g) { gravarGeometria(pastaDeDados(), g); };
  chamadas.repasse = [&](const std::vector<std::string>& args, const std::string& diretorio) {
    plataforma->focar(kJanelaPrincipal);
    for (const auto& xml : xmlsRepassados(args, diretorio, ehArquivoRegular))
      plataforma->emitir(kJanelaPrincipal, "abrir-xml", xml);
  };

  const int status = plataforma->executar(
      opcoesDaAplicacao(execucao, std::move(argumentos), endpoint.origem), std::move(chamadas));
  // A print still running when the window went leaves no half-made file.
  removerTemporariosPendentes();
  if (status != 0) return falhaDaAplicacao("o laço de eventos terminou com erro");
  if (!execucao.modoPdf) return 0;
  for (const auto& r : reservados) {
    std::error_code erro;
    if (!servicos.relatorio().gravado(r) && std::filesystem::file_size(r, erro) == 0 && !erro)
      std::filesystem::remove(r, erro);
  }
  const auto fim = servicos.relatorio().concluir(execucao.pdfAuto, motivoDoXml);
  for (const auto& l : fim.linhas) escreverNoErroPadrao(l + "\n");
  return fim.status;
}

}  // namespace dorvane::host
