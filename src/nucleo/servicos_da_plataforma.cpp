#include "src/nucleo/servicos_da_plataforma.hpp"

namespace dorvane::host {

namespace {

using nlohmann::json;

// The text under `chave`, or nothing when it is missing or not a text.
const std::string* texto(const json& argumentos, std::string_view chave) {
  if (!argumentos.is_object()) return nullptr;
  const auto it = argumentos.find(chave);
  return it == argumentos.end() ? nullptr : it->get_ptr<const std::string*>();
}

json caminhoOuNull(const std::optional<std::string>& caminho) {
  return caminho ? json(*caminho) : json(nullptr);
}

}  // namespace

std::string erro_servico_desconhecido(std::string_view servico) {
  return "Serviço desconhecido: “" + std::string(servico) + "”.";
}

std::string erro_argumento_do_servico(std::string_view servico, std::string_view chave) {
  return "Serviço “" + std::string(servico) + "”: o argumento “" + std::string(chave) +
         "” deve ser um texto.";
}

std::string erro_link_recusado(std::string_view url) {
  return "Não foi possível abrir o endereço “" + std::string(url) + "”.";
}

std::string erro_caminho_nao_abriu(std::string_view caminho) {
  return "Não foi possível abrir “" + std::string(caminho) + "”.";
}

void despacharServico(ServicosDaPlataforma& s, std::string_view servico, const json& argumentos,
                      JanelaId janela, const Responder& responder) {
  // The services that take one text argument find it here first.
  const auto comTexto = [&](std::string_view chave, auto corpo) {
    const auto* valor = texto(argumentos, chave);
    if (valor == nullptr)
      return responder(tl::unexpected(erro_argumento_do_servico(servico, chave)));
    corpo(*valor);
  };
  if (servico == "dialogo_abrir") return responder(json(s.dialogo_abrir(janela)));
  if (servico == "dialogo_pasta")
    return comTexto("titulo", [&](const std::string& titulo) {
      responder(caminhoOuNull(s.dialogo_pasta(janela, titulo)));
    });
  if (servico == "dialogo_salvar")
    return comTexto("nome", [&](const std::string& nome) {
      const auto* pasta = texto(argumentos, "pasta");
      responder(caminhoOuNull(s.dialogo_salvar(janela, nome, pasta ? *pasta : std::string())));
    });
  if (servico == "titulo")
    return comTexto("titulo", [&](const std::string& titulo) {
      s.titulo(janela, titulo);
      responder(nullptr);
    });
  if (servico == "fechar") {
    responder(nullptr);
    return s.fechar(janela);
  }
  if (servico == "abrir_link")
    return comTexto("url", [&](const std::string& url) {
      if (s.abrir_link(url))
        responder(nullptr);
      else
        responder(tl::unexpected(erro_link_recusado(url)));
    });
  if (servico == "abrir_caminho")
    return comTexto("caminho", [&](const std::string& caminho) {
      if (s.abrir_caminho(caminho))
        responder(nullptr);
      else
        responder(tl::unexpected(erro_caminho_nao_abriu(caminho)));
    });
  responder(tl::unexpected(erro_servico_desconhecido(servico)));
}

}  // namespace dorvane::host
