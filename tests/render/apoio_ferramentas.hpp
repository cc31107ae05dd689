// Test support: drive independent command-line readers (rsvg-convert,
// zbarimg) on files written to a private temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dorvane::teste {

inline bool temFerramenta(const std::string& nome) {
  return std::system(("command -v " + nome + " >/dev/null 2>&1").c_str()) == 0;
}

// Standard output of a shell command; `ok` tells whether it exited with 0.
struct Saida {
  std::string texto;
  bool ok = false;
};

inline Saida rodar(const std::string& comando) {
  Saida s;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) s.texto.append(buf, n);
  s.ok = pclose(p) == 0;
  return s;
}

// A folder removed with everything in it at the end of the test.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "dorvane-XXXXXX").string();
    std::vector<char> b(modelo.begin(), modelo.end());
    b.push_back('\0');
    if (mkdtemp(b.data())) caminho_ = b.data();
  }
  ~PastaTemporaria() {
    std::error_code ec;
    if (!caminho_.empty()) std::filesystem::remove_all(caminho_, ec);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  bool valida() const { return !caminho_.empty(); }

  std::string gravar(const std::string& nome, const std::string& conteudo) const {
    std::string c = (caminho_ / nome).string();
    std::ofstream(c, std::ios::binary) << conteudo;
    return c;
  }

 private:
  std::filesystem::path caminho_;
};

// Shell quoting for paths built by the tests (no single quotes inside).
inline std::string aspas(const std::string& s) {
  return "'" + s + "'";
}

// Drops one trailing newline, as zbarimg --raw writes one after each symbol.
inline std::string semQuebraFinal(std::string s) {
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace dorvane::teste
