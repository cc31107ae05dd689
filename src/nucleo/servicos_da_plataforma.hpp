// What the page asks of the platform beside the commands: the native open,
// folder and save dialogs, the window's title and closing, and links. They
// travel on the commands' channel as {servico, argumentos}; this part decodes
// them and shapes their answers, and knows nothing of windows or toolkits.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/nucleo/comandos.hpp"

namespace dorvane::host {

// What runs the services; the host implements it on the platform layer.
// Dialogs are modal and return the user's choice.
class ServicosDaPlataforma {
 public:
  virtual ~ServicosDaPlataforma() = default;

  // Several files, filter "XML fiscal"; empty when cancelled.
  virtual std::vector<std::string> dialogo_abrir(JanelaId janela) = 0;
  virtual std::optional<std::string> dialogo_pasta(JanelaId janela, const std::string& titulo) = 0;
  // `nome` is the proposed file name; filter "PDF". `pasta` is where it
  // starts (the XML's own folder), empty when the page does not know.
  virtual std::optional<std::string> dialogo_salvar(JanelaId janela, const std::string& nome,
                                                    const std::string& pasta) = 0;
  virtual void titulo(JanelaId janela, const std::string& titulo) = 0;
  virtual void fechar(JanelaId janela) = 0;
  // False when the link is refused (its scheme) or cannot be opened.
  virtual bool abrir_link(const std::string& url) = 0;
  // A local file or folder in the desktop's program for it; false when it
  // cannot be opened.
  virtual bool abrir_caminho(const std::string& caminho) = 0;
};

std::string erro_servico_desconhecido(std::string_view servico);
std::string erro_argumento_do_servico(std::string_view servico, std::string_view chave);
std::string erro_link_recusado(std::string_view url);
std::string erro_caminho_nao_abriu(std::string_view caminho);

// Runs one service call by its exact name. `argumentos` is a JSON object
// (anything else counts as one without keys; keys not used are ignored).
// "dialogo_salvar" takes an optional text "pasta"; "abrir_caminho"
// {caminho} opens a local file or folder.
// `responder` is called exactly once: the dialogs' choice (a list of paths,
// or a path or null), null for the others, or an error text. "fechar"
// answers before the window goes, so the page's promise still settles.
void despacharServico(ServicosDaPlataforma& servicos, std::string_view servico,
                      const nlohmann::json& argumentos, JanelaId janela,
                      const Responder& responder);

}  // namespace dorvane::host
