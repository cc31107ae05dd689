#include "src/host/servicos_do_host.hpp"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "model/formatar.hpp"
#include "model/leitor.hpp"
#include "render/formularios.hpp"
#include "src/pdf/verificar_pdf.hpp"
#include "src/regras/gravacao.hpp"
#include "src/regras/relatorio_de_falha.hpp"
#include "src/regras/sessao.hpp"
#include "src/regras/verbos.hpp"
#include "src/regras/vigia.hpp"

namespace dorvane::host {

namespace {

const nlohmann::json kNulo = nullptr;

nlohmann::json caminhoOuNulo(const std::optional<std::string>& caminho) {
  return caminho ? nlohmann::json(*caminho) : kNulo;
}

std::string nomeDe(const std::string& caminho) {
  return std::filesystem::path(caminho).filename().string();
}

// Renames the printed file over `destino` once it is whole.
tl::expected<void, std::string> substituirPorInteiro(const std::string& temporario,
                                                     const std::string& destino) {
  if (!pdf::pdfInteiro(temporario)) {
    // The print does not tell why it stopped short; a full disk is the usual cause.
    struct statvfs disco {};
    if (::statvfs(temporario.c_str(), &disco) == 0 && disco.f_bavail == 0)
      return tl::unexpected("Falha ao gravar " + destino + ": " + textoDoErro(ENOSPC));
    return tl::unexpected("Falha ao gravar " + destino + ": o PDF gerado ficou incompleto");
  }
  if (::rename(temporario.c_str(), destino.c_str()) != 0)
    return tl::unexpected("Falha ao gravar " + destino + ": " + textoDoErro(errno));
  return {};
}

}  // namespace

Resposta ServicosDoHost::lerArquivo(const std::string& caminho) {
  auto texto = host::lerArquivo(caminho);
  if (!texto) return tl::unexpected(std::move(texto.error()));
  return nlohmann::json(std::move(*texto));
}

Resposta ServicosDoHost::arquivoInicial() {
  return nlohmann::json(arquivoInicial_.tomar());
}

Resposta ServicosDoHost::listarXmls(const std::string& pasta) {
  return nlohmann::json(host::listarXmls(pasta));
}

Resposta ServicosDoHost::jaExistem(const std::vector<std::string>& caminhos) {
  return nlohmann::json(host::jaExistem(caminhos));
}

void ServicosDoHost::exportarPdf(JanelaId janela, const std::string& caminho, Conclusao conclusao) {
  gravarPdf(caminho, anotada(caminho, std::move(conclusao)),
            [this, janela](const std::string& temporario, plataforma::FimDoPdf fim) {
              plataforma_.imprimirPdf(janela, temporario, std::move(fim));
              // A print of the main view cannot be given up: a late one is
              // dropped when it ends.
              return std::function<void()>();
            });
}

void ServicosDoHost::exportarPdfDe(const std::string& xml, const std::string& pdf,
                                   Conclusao conclusao) {
  // A file that is no document is the page's to report, as when it read it
  // itself: only what happens to the PDF is noted for the report of a run.
  auto texto = host::lerArquivo(xml);
  if (!texto) return conclusao(tl::unexpected(std::move(texto.error())));
  const auto documento = model::lerDocumento(*texto);
  if (!documento) return conclusao(tl::unexpected(documento.error()));
  auto titulo = model::tituloDocumento(*documento, nomeDe(xml));
  auto corpo = render::renderizarDocumento(*documento);
  gravarPdf(pdf, anotada(pdf, std::move(conclusao)),
            [this, titulo = std::move(titulo), corpo = std::move(corpo)](
                const std::string& temporario, plataforma::FimDoPdf fim) mutable {
              // Every view loads the same page once; each job fills its body.
              static const std::string moldura = render::paginaCom("", "");
              const unsigned trabalho = plataforma_.imprimirFormularioPdf(
                  moldura, std::move(titulo), std::move(corpo), temporario, std::move(fim));
              return std::function<void()>([this, trabalho] {
                plataforma_.desistirDaImpressao(trabalho, std::string(kTempoEsgotado));
              });
            });
}

Conclusao ServicosDoHost::anotada(const std::string& caminho, Conclusao conclusao) {
  // Every outcome is noted for the report of a hidden run. A window's page
  // reports its own exports: noted there, every PDF of a large folder would
  // stay in memory until the program ends.
  if (!oculto_) return conclusao;
  return Conclusao([this, caminho, original = std::move(conclusao)](Resposta r) {
    relatorio_.registrar(caminho, r ? std::string() : r.error());
    original(std::move(r));
  });
}

void ServicosDoHost::gravarPdf(const std::string& caminho, const Conclusao& conclusao,
                               const Impressora& imprimir) {
  // A file still being made smaller would be renamed over the new PDF.
  compactacao_.aguardar(caminho);
  // The print goes to a temporary file beside the PDF, which replaces it only
  // when whole: a full disk or a failed print leaves the old PDF as it was.
  auto temporario = criarTemporarioAoLado(caminho);
  if (!temporario) {
    return conclusao(
        tl::unexpected("Falha ao gravar " + caminho + ": " + textoDoErro(temporario.error())));
  }
  // The limit and the print race; the first to answer wins. When the print
  // ends first the timer goes, so a dropped print still reads as a closed
  // channel rather than waiting out the limit. A print that ends after the
  // limit leaves nothing behind.
  anotarTemporario(*temporario);
  auto limite = std::make_shared<unsigned>(0);
  auto esgotado = std::make_shared<bool>(false);
  auto desistir = std::make_shared<std::function<void()>>();
  *limite =
      plataforma_.apos(duracaoDoLimite(kLimiteDoPdf), [conclusao, limite, esgotado, desistir] {
        *limite = 0;
        *esgotado = true;
        conclusao(tl::unexpected(std::string(kTempoEsgotado)));
        if (*desistir) (*desistir)();
      });
  *desistir = imprimir(*temporario, [this, caminho, temp = *temporario, conclusao, limite,
                                     esgotado](tl::expected<void, std::string> r) {
    plataforma_.cancelar(std::exchange(*limite, 0));
    esquecerTemporario(temp);
    // Past the limit the export was already answered as failed: the late
    // print must not replace the PDF that is there.
    if (*esgotado) {
      ::unlink(temp.c_str());
      return;
    }
    auto gravado = r ? substituirPorInteiro(temp, caminho) : tl::unexpected(r.error());
    if (!gravado) {
      ::unlink(temp.c_str());
      return conclusao(tl::unexpected(std::move(gravado.error())));
    }
    // The web view embeds whole fonts. The PDF is whole as written; the
    // smaller one replaces it shortly after.
    compactacao_.agendar(caminho);
    conclusao(kNulo);
  });
}

Resposta ServicosDoHost::abrirDialogoImpressao(JanelaId janela,
                                               const std::optional<std::string>& kind) {
  const auto tipo = kind == kImpressaoNavegador ? plataforma::TipoDialogoImpressao::Navegador
                                                : plataforma::TipoDialogoImpressao::Sistema;
  auto r = plataforma_.abrirDialogoImpressao(janela, tipo);
  if (!r) return tl::unexpected(std::move(r.error()));
  return kNulo;
}

Resposta ServicosDoHost::contextoInicial() {
  return nlohmann::json{
      {"oculto", oculto_}, {"comArquivo", comArquivo_}, {"relatorios", endpointDeRelatorios_}};
}

Resposta ServicosDoHost::pdfAuto() {
  auto lista = nlohmann::json::array();
  for (auto& t : pdfAuto_.tomar())
    lista.push_back({{"origem", std::move(t.origem)}, {"destino", std::move(t.destino)}});
  return lista;
}

Resposta ServicosDoHost::printAuto() {
  auto tipo = printAuto_.tomar();
  return tipo ? nlohmann::json(std::move(*tipo)) : kNulo;
}

Resposta ServicosDoHost::appPronto(JanelaId) {
  revelacao_.revelar(kViaAppPronto);
  return kNulo;
}

Resposta ServicosDoHost::erroHeadless(const std::string& msg) {
  if (!oculto_) return kNulo;
  plataforma_.aviso(msg);
  AcoesDoVigia::encerrarJa(1);
}

Resposta ServicosDoHost::recentesRegistrar(const std::string& caminho) {
  host::recentesRegistrar(pastaDeDados(), oculto_, caminho);
  return kNulo;
}

Resposta ServicosDoHost::recentesListar() {
  return nlohmann::json(host::recentesListar(pastaDeDados()));
}

Resposta ServicosDoHost::recentesLimpar() {
  host::recentesLimpar(pastaDeDados());
  return kNulo;
}

Resposta ServicosDoHost::sessaoObter() {
  return sessaoParaJson(host::sessaoObter(pastaDeDados(), oculto_));
}

Resposta ServicosDoHost::sessaoSalvarCaminhos(const std::vector<std::string>& caminhos) {
  host::sessaoSalvarCaminhos(pastaDeDados(), oculto_, caminhos);
  return kNulo;
}

Resposta ServicosDoHost::sessaoDefinirAuto(bool automatico) {
  host::sessaoDefinirAuto(pastaDeDados(), automatico);
  return kNulo;
}

Resposta ServicosDoHost::sessaoDefinirAtualizacao(bool valor) {
  host::sessaoDefinirAtualizacao(pastaDeDados(), valor);
  return kNulo;
}

Resposta ServicosDoHost::menuContextoEstado() {
  return host::menuContextoEstado(pastaDeAplicacoes());
}

Resposta ServicosDoHost::menuContextoDefinir(bool ativo) {
  std::string exe;
  if (ativo) {
    auto caminho = caminhoDoPrograma();
    if (!caminho) return tl::unexpected(caminho.error());
    exe = std::move(*caminho);
  }
  auto r = host::menuContextoDefinir(pastaDeAplicacoes(), ativo, exe);
  if (!r) return tl::unexpected(r.error());
  return kNulo;
}

Resposta ServicosDoHost::crashAnterior() {
  return host::crashAnterior(pastaDeDados());
}

Resposta ServicosDoHost::dialogoAbrir(JanelaId janela) {
  auto caminhos = plataforma_.abrirArquivos(janela, pastas_.abrir);
  if (!caminhos.empty())
    lembrar(pastas_.abrir, std::filesystem::path(caminhos.front()).parent_path());
  return nlohmann::json(std::move(caminhos));
}

Resposta ServicosDoHost::dialogoPasta(JanelaId janela, const std::string& titulo) {
  auto pasta = plataforma_.escolherPasta(janela, titulo, pastas_.lote);
  if (pasta) lembrar(pastas_.lote, *pasta);
  return caminhoOuNulo(pasta);
}

void ServicosDoHost::lembrar(std::string& onde, std::string pasta) {
  if (onde == pasta) return;
  onde = std::move(pasta);
  gravarPastas(pastaDeDados(), pastas_);
}

Resposta ServicosDoHost::dialogoSalvar(JanelaId janela, const std::string& nome,
                                       const std::optional<std::string>& pasta) {
  return caminhoOuNulo(plataforma_.salvarArquivo(janela, nome, pasta.value_or("")));
}

Resposta ServicosDoHost::titulo(JanelaId janela, const std::string& titulo) {
  plataforma_.definirTitulo(janela, titulo);
  return kNulo;
}

void ServicosDoHost::fechar(JanelaId janela, Conclusao conclusao) {
  // Answered first: the page goes with the window.
  conclusao(kNulo);
  plataforma_.fechar(janela);
}

Resposta ServicosDoHost::abrirLink(const std::string& url) {
  if (!plataforma_.abrirLink(url))
    return tl::unexpected("Não foi possível abrir o endereço “" + url + "”.");
  return kNulo;
}

Resposta ServicosDoHost::abrirCaminho(const std::string& caminho) {
  if (!plataforma_.abrirCaminho(caminho))
    return tl::unexpected("Não foi possível abrir “" + caminho + "”.");
  return kNulo;
}

}  // namespace dorvane::host
