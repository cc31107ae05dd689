// The bodies of the page's calls in the desktop host, commands and platform
// services: the core's rules glued to the platform.
#pragma once

#include "src/host/revelacao.hpp"
#include "src/nucleo/arquivos.hpp"
#include "src/nucleo/contrato.hpp"
#include "src/nucleo/estado_inicial.hpp"
#include "src/nucleo/linha_de_comando.hpp"
#include "src/nucleo/relatorio_do_lote.hpp"
#include "src/pdf/fila_de_compactacao.hpp"
#include "src/plataforma/plataforma.hpp"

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
        plataforma_(plataforma),
        revelacao_(revelacao) {}

  Resposta ler_arquivo(const std::string& caminho) override;
  Resposta arquivo_inicial() override;
  Resposta listar_xmls(const std::string& pasta) override;
  Resposta ja_existem(const std::vector<std::string>& caminhos) override;
  void exportar_pdf(JanelaId janela, const std::string& caminho, Conclusao conclusao) override;
  void exportar_pdf_de(const std::string& xml, const std::string& pdf,
                       Conclusao conclusao) override;
  Resposta abrir_dialogo_impressao(JanelaId janela,
                                   const std::optional<std::string>& kind) override;
  Resposta contexto_inicial() override;
  Resposta pdf_auto() override;
  Resposta print_auto() override;
  Resposta app_pronto(JanelaId janela) override;
  Resposta erro_headless(const std::string& msg) override;
  Resposta recentes_registrar(const std::string& caminho) override;
  Resposta recentes_listar() override;
  Resposta recentes_limpar() override;
  Resposta sessao_obter() override;
  Resposta sessao_salvar_caminhos(const std::vector<std::string>& caminhos) override;
  Resposta sessao_definir_auto(bool automatico) override;
  Resposta sessao_definir_atualizacao(bool valor) override;
  Resposta menu_contexto_estado() override;
  Resposta menu_contexto_definir(bool ativo) override;
  Resposta crash_anterior() override;

  Resposta dialogo_abrir(JanelaId janela) override;
  Resposta dialogo_pasta(JanelaId janela, const std::string& titulo) override;
  Resposta dialogo_salvar(JanelaId janela, const std::string& nome,
                          const std::optional<std::string>& pasta) override;
  Resposta titulo(JanelaId janela, const std::string& titulo) override;
  void fechar(JanelaId janela, Conclusao conclusao) override;
  Resposta abrir_link(const std::string& url) override;
  Resposta abrir_caminho(const std::string& caminho) override;

  // The answers of every PDF export so far.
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

  const bool oculto_;
  const bool comArquivo_;
  const std::string endpointDeRelatorios_;
  ArquivoInicial arquivoInicial_;
  PdfAuto pdfAuto_;
  PrintAuto printAuto_;
  plataforma::Plataforma& plataforma_;
  Revelacao& revelacao_;
  RelatorioDoLote relatorio_;
  // Where the file choosers start in this run: the folder of the last files
  // opened, the last folder chosen for an export.
  std::string pastaAbrir_, pastaLote_;
  pdf::FilaDeCompactacao compactacao_;  // last: drained before the rest goes
};

}  // namespace dorvane::host
