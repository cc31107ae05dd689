#include "model/nome_de_arquivo.hpp"

namespace dorvane::model {

bool ehNomeXml(std::string_view caminho) {
  const auto barra = caminho.rfind('/');
  const auto nome = barra == std::string_view::npos ? caminho : caminho.substr(barra + 1);
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos || ponto == 0 || nome.size() - ponto != 4) return false;
  const auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return minuscula(nome[ponto + 1]) == 'x' && minuscula(nome[ponto + 2]) == 'm' &&
         minuscula(nome[ponto + 3]) == 'l';
}

std::string_view semExtensaoXml(std::string_view caminho) {
  return ehNomeXml(caminho) ? caminho.substr(0, caminho.size() - 4) : caminho;
}

std::string trocarParaPdf(std::string_view caminho) {
  return std::string(semExtensaoXml(caminho)) + ".pdf";
}

}  // namespace dorvane::model
