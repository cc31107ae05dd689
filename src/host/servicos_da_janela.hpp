// The page's platform services run on the platform layer: its dialogs, the
// window's title and closing, the link and file opener. The file choosers
// start where the user last was: the open dialog in the folder of the last
// files opened, the folder dialog in the last folder chosen.
#pragma once

#include <filesystem>

#include "src/nucleo/servicos_da_plataforma.hpp"
#include "src/plataforma/plataforma.hpp"

namespace dorvane::host {

class ServicosDaJanela final : public ServicosDaPlataforma {
 public:
  explicit ServicosDaJanela(plataforma::Plataforma& plataforma) : plataforma_(plataforma) {}

  std::vector<std::string> dialogo_abrir(JanelaId janela) override {
    auto caminhos = plataforma_.abrirArquivos(janela, pastaAbrir_);
    if (!caminhos.empty()) pastaAbrir_ = std::filesystem::path(caminhos.front()).parent_path();
    return caminhos;
  }
  std::optional<std::string> dialogo_pasta(JanelaId janela, const std::string& titulo) override {
    auto pasta = plataforma_.escolherPasta(janela, titulo, pastaLote_);
    if (pasta) pastaLote_ = *pasta;
    return pasta;
  }
  std::optional<std::string> dialogo_salvar(JanelaId janela, const std::string& nome,
                                            const std::string& pasta) override {
    return plataforma_.salvarArquivo(janela, nome, pasta);
  }
  void titulo(JanelaId janela, const std::string& titulo) override {
    plataforma_.definirTitulo(janela, titulo);
  }
  void fechar(JanelaId janela) override { plataforma_.fechar(janela); }
  bool abrir_link(const std::string& url) override { return plataforma_.abrirLink(url); }
  bool abrir_caminho(const std::string& caminho) override {
    return plataforma_.abrirCaminho(caminho);
  }

 private:
  plataforma::Plataforma& plataforma_;
  std::string pastaAbrir_, pastaLote_;
};

}  // namespace dorvane::host
