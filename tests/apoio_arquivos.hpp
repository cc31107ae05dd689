// Test support: files of the project's fixtures and samples.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace dorvane::teste {

inline std::string lerArquivoDeTeste(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::string exemplo(const std::string& nome) {
  return lerArquivoDeTeste(std::string(DORVANE_EXEMPLOS) + "/" + nome);
}

}  // namespace dorvane::teste
