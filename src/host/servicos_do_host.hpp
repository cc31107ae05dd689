// The bodies of the page's calls in the desktop host, commands and platform
// services: the core's rules glued to the platform.
#pragma once

#include "src/host/revelacao.hpp"
#include "src/pdf/fila_de_compactacao.hpp"
#include "src/plataforma/plataforma.hpp"
#include "src/regras/arquivos.hpp"
#include "src/regras/contrato.hpp"
#include "src/regras/estado_inicial.hpp"
#include "src/regras/linha_de_comando.hpp"
#include "src/regras/pastas_dos_dialogos.hpp"
#include "src/regras/relatorio_do_lote.hpp"

namespace dorvane::host {

// Longest wait for one PDF.
inline constexpr std::chrono::seconds kLimiteDoPdf{30};
inline constexpr std::string_view kTempoEsgotado = "Tempo esgotado ao gerar o PDF.";

class ServicosDoHost final : public Servicos {
 public:
  // `endpointDeRelatorios`: the error-reporting address the page gets, ""
  // when reporting is unavailable.
  ServicosDoHost(const Execucao& execucao, plataforma::Plataforma& plataforma, Revelacao& revelacao,
                 std::string endpointDeRelatorios)
      : oculto_(execucao.oculto),
        comArquivo_(execucao.comArquivo),
        endpointDeRelatorios_(std::move(endpointDeRelatorios)),
        arquivoInicial_(execucao.arquivoInicial),
        pdfAuto_(execucao.pdfAuto),
        printAuto_(execucao.printAuto),
        pastas_(oculto_ ? PastasDosDialogos{} : lerPastas(pastaDeDados())),
        plataforma_(plataforma),
        revelacao_(revelacao) {}

  Resposta lerArquivo(const std::string& caminho) override;
  Resposta arquivoInicial() override;
  Resposta listarXmls(const std::string& pasta) override;
  Resposta jaExistem(const std::vector<std::string>& caminhos) override;
  void exportarPdf(JanelaId janela, const std::string& caminho, Conclusao conclusao) override;
  void exportarPdfDe(const std::string& xml, const std::string& pdf, Conclusao conclusao) override;
  Resposta abrirDialogoImpressao(JanelaId janela, const std::optional<std::string>& kind) override;
  Resposta contextoInicial() override;
  Resposta pdfAuto() override;
  Resposta printAuto() override;
  Resposta appPronto(JanelaId janela) override;
  Resposta erroHeadless(const std::string& msg) override;
  Resposta recentesRegistrar(const std::string& caminho) override;
  Resposta recentesListar() override;
  Resposta recentesLimpar() override;
  Resposta sessaoObter() override;
  Resposta sessaoSalvarCaminhos(const std::vector<std::string>& caminhos) override;
  Resposta sessaoDefinirAuto(bool automatico) override;
  Resposta sessaoDefinirAtualizacao(bool valor) override;
  Resposta menuContextoEstado() override;
  Resposta menuContextoDefinir(bool ativo) override;
  Resposta crashAnterior() override;

  Resposta dialogoAbrir(JanelaId janela) override;
  Resposta dialogoPasta(JanelaId janela, const std::string& titulo) override;
  Resposta dialogoSalvar(JanelaId janela, const std::string& nome,
                         const std::optional<std::string>& pasta) override;
  Resposta titulo(JanelaId janela, const std::string& titulo) override;
  void fechar(JanelaId janela, Conclusao conclusao) override;
  Resposta abrirLink(const std::string& url) override;
  Resposta abrirCaminho(const std::string& caminho) override;

  // The answers of every PDF export so far, in a run without window.
  const RelatorioDoLote& relatorio() const { return relatorio_; }

 private:
  // Starts one print to `temporario`; answers how to give it up once the
  // time limit has answered for it (empty: it cannot be).
  using Impressora =
      std::function<std::function<void()>(const std::string& temporario, plataforma::FimDoPdf fim)>;
  // A PDF printed to a temporary file beside `caminho`, renamed over it when
  // whole, within the time limit, then queued to have its fonts cut.
  void gravarPdf(const std::string& caminho, const Conclusao& conclusao,
                 const Impressora& imprimir);
  Conclusao anotada(const std::string& caminho, Conclusao conclusao);
  // A chooser's new starting folder, written for the next run when it changed.
  void lembrar(std::string& onde, std::string pasta);

  const bool oculto_;
  const bool comArquivo_;
  const std::string endpointDeRelatorios_;
  ArquivoInicial arquivoInicial_;
  PdfAuto pdfAuto_;
  PrintAuto printAuto_;
  // Where the file choosers start: the folder of the last files opened, the
  // last folder chosen for an export; kept for the next run.
  PastasDosDialogos pastas_;
  plataforma::Plataforma& plataforma_;
  Revelacao& revelacao_;
  RelatorioDoLote relatorio_;
  pdf::FilaDeCompactacao compactacao_;  // last: drained before the rest goes
};

}  // namespace dorvane::host
