#include "src/host/servicos_do_host.hpp"

#include <cstdlib>
#include <memory>
#include <utility>

#include "src/nucleo/relatorio_de_falha.hpp"
#include "src/nucleo/sessao.hpp"
#include "src/nucleo/verbos.hpp"
#include "src/nucleo/vigia.hpp"

namespace dorvane::host {

namespace {

const nlohmann::json kNulo = nullptr;

}  // namespace

Resposta ServicosDoHost::ler_arquivo(const std::string& caminho) {
  auto texto = host::ler_arquivo(caminho);
  if (!texto) return tl::unexpected(std::move(texto.error()));
  return nlohmann::json(std::move(*texto));
}

Resposta ServicosDoHost::arquivo_inicial() {
  return nlohmann::json(arquivoInicial_.tomar());
}

Resposta ServicosDoHost::listar_xmls(const std::string& pasta) {
  return nlohmann::json(host::listar_xmls(pasta));
}

Resposta ServicosDoHost::ja_existem(const std::vector<std::string>& caminhos) {
  return nlohmann::json(host::ja_existem(caminhos));
}

void ServicosDoHost::exportar_pdf(JanelaId janela, const std::string& caminho,
                                  Conclusao conclusao) {
  // The limit and the print race; the first to answer wins. When the print
  // ends first the timer goes, so a dropped print still reads as a closed
  // channel rather than waiting out the limit.
  auto limite = std::make_shared<unsigned>(0);
  *limite = plataforma_.apos(kLimiteDoPdf, [conclusao, limite] {
    *limite = 0;
    conclusao(tl::unexpected(std::string(kTempoEsgotado)));
  });
  // A file still being made smaller would be renamed over the new PDF.
  compactacao_.aguardar(caminho);
  plataforma_.imprimirPdf(janela, caminho,
                          [this, caminho, conclusao, limite](tl::expected<void, std::string> r) {
                            plataforma_.cancelar(std::exchange(*limite, 0));
                            if (r) {
                              // The web view embeds whole fonts. The PDF is whole as
                              // written; the smaller one replaces it shortly after.
                              compactacao_.agendar(caminho);
                              conclusao(kNulo);
                            } else {
                              conclusao(tl::unexpected(std::move(r.error())));
                            }
                          });
}

Resposta ServicosDoHost::abrir_dialogo_impressao(JanelaId janela,
                                                 const std::optional<std::string>& kind) {
  const auto tipo = kind == kImpressaoNavegador ? plataforma::TipoDialogoImpressao::Navegador
                                                : plataforma::TipoDialogoImpressao::Sistema;
  auto r = plataforma_.abrirDialogoImpressao(janela, tipo);
  if (!r) return tl::unexpected(std::move(r.error()));
  return kNulo;
}

Resposta ServicosDoHost::contexto_inicial() {
  return nlohmann::json{{"oculto", oculto_}, {"comArquivo", comArquivo_}};
}

Resposta ServicosDoHost::pdf_auto() {
  auto lista = nlohmann::json::array();
  for (auto& t : pdfAuto_.tomar())
    lista.push_back({{"origem", std::move(t.origem)}, {"destino", std::move(t.destino)}});
  return lista;
}

Resposta ServicosDoHost::print_auto() {
  auto tipo = printAuto_.tomar();
  return tipo ? nlohmann::json(std::move(*tipo)) : kNulo;
}

Resposta ServicosDoHost::app_pronto(JanelaId) {
  revelacao_.revelar(kViaAppPronto);
  return kNulo;
}

Resposta ServicosDoHost::erro_headless(const std::string& msg) {
  if (!oculto_) return kNulo;
  plataforma_.aviso(msg);
  AcoesDoVigia::encerrarJa(1);
}

Resposta ServicosDoHost::recentes_registrar(const std::string& caminho) {
  host::recentes_registrar(pasta_de_dados(), oculto_, caminho);
  return kNulo;
}

Resposta ServicosDoHost::recentes_listar() {
  return nlohmann::json(host::recentes_listar(pasta_de_dados()));
}

Resposta ServicosDoHost::recentes_limpar() {
  host::recentes_limpar(pasta_de_dados());
  return kNulo;
}

Resposta ServicosDoHost::sessao_obter() {
  return sessao_para_json(host::sessao_obter(pasta_de_dados(), oculto_));
}

Resposta ServicosDoHost::sessao_salvar_caminhos(const std::vector<std::string>& caminhos) {
  host::sessao_salvar_caminhos(pasta_de_dados(), oculto_, caminhos);
  return kNulo;
}

Resposta ServicosDoHost::sessao_definir_auto(bool automatico) {
  host::sessao_definir_auto(pasta_de_dados(), automatico);
  return kNulo;
}

Resposta ServicosDoHost::sessao_definir_atualizacao(bool valor) {
  host::sessao_definir_atualizacao(pasta_de_dados(), valor);
  return kNulo;
}

Resposta ServicosDoHost::menu_contexto_estado() {
  return host::menu_contexto_estado(pasta_de_aplicacoes());
}

Resposta ServicosDoHost::menu_contexto_definir(bool ativo) {
  std::string exe;
  if (ativo) {
    auto caminho = caminho_do_programa();
    if (!caminho) return tl::unexpected(caminho.error());
    exe = std::move(*caminho);
  }
  auto r = host::menu_contexto_definir(pasta_de_aplicacoes(), ativo, exe);
  if (!r) return tl::unexpected(r.error());
  return kNulo;
}

Resposta ServicosDoHost::crash_anterior() {
  return host::crash_anterior(pasta_de_dados());
}

}  // namespace dorvane::host
