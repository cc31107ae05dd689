// The page's platform services run on the platform layer: its dialogs, the
// window's title and closing, the link opener.
#pragma once

#include "src/nucleo/servicos_da_plataforma.hpp"
#include "src/plataforma/plataforma.hpp"

namespace dorvane::host {

class ServicosDaJanela final : public ServicosDaPlataforma {
 public:
  explicit ServicosDaJanela(plataforma::Plataforma& plataforma) : plataforma_(plataforma) {}

  std::vector<std::string> dialogo_abrir(JanelaId janela) override {
    return plataforma_.abrirArquivos(janela);
  }
  std::optional<std::string> dialogo_pasta(JanelaId janela, const std::string& titulo) override {
    return plataforma_.escolherPasta(janela, titulo);
  }
  std::optional<std::string> dialogo_salvar(JanelaId janela, const std::string& nome) override {
    return plataforma_.salvarArquivo(janela, nome);
  }
  void titulo(JanelaId janela, const std::string& titulo) override {
    plataforma_.definirTitulo(janela, titulo);
  }
  void fechar(JanelaId janela) override { plataforma_.fechar(janela); }
  bool abrir_link(const std::string& url) override { return plataforma_.abrirLink(url); }

 private:
  plataforma::Plataforma& plataforma_;
};

}  // namespace dorvane::host
