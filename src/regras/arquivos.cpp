#include "src/regras/arquivos.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/ucasemap.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "model/nome_de_arquivo.hpp"
#include "model/unicode.hpp"
#include "src/regras/gravacao.hpp"

namespace dorvane::host {

bool ehArquivoRegular(const std::string& caminho) {
  struct stat st {};
  return ::stat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// Full Unicode lower-casing (context-sensitive rules included, such as the
// final sigma) of valid UTF-8, through ICU's root-locale case mapping.
class Minusculas {
 public:
  Minusculas() {
    UErrorCode erro = U_ZERO_ERROR;
    mapa_ = ucasemap_open("", U_FOLD_CASE_DEFAULT, &erro);
    if (U_FAILURE(erro)) mapa_ = nullptr;
  }
  ~Minusculas() { ucasemap_close(mapa_); }
  Minusculas(const Minusculas&) = delete;
  Minusculas& operator=(const Minusculas&) = delete;

  std::string operator()(const std::string& texto) const {
    if (mapa_ == nullptr || texto.empty()) return texto;
    std::string saida(texto.size() + 16, '\0');
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
      UErrorCode erro = U_ZERO_ERROR;
      const int32_t n =
          ucasemap_utf8ToLower(mapa_, saida.data(), static_cast<int32_t>(saida.size()),
                               texto.data(), static_cast<int32_t>(texto.size()), &erro);
      if (erro == U_BUFFER_OVERFLOW_ERROR) {
        saida.assign(static_cast<std::size_t>(n), '\0');
        continue;
      }
      if (U_FAILURE(erro)) break;
      saida.resize(static_cast<std::size_t>(n));
      return saida;
    }
    return texto;
  }

 private:
  UCaseMap* mapa_ = nullptr;
};

}  // namespace

std::string utf8ComSubstituicao(std::string bytes) {
  if (model::utf8Valido(bytes)) return bytes;
  std::string saida;
  saida.reserve(bytes.size() + 8);
  for (std::size_t pos = 0; pos < bytes.size();)
    model::anexarUtf8(saida, model::lerUtf8(bytes, pos));
  return saida;
}

std::vector<std::string> listarXmls(const std::string& pasta) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(pasta.c_str()), ::closedir);
  if (!dir) return {};
  const bool temSeparador = !pasta.empty() && (pasta.back() == '/' || pasta.back() == '\\');
  const std::string prefixo = temSeparador ? pasta : pasta + "/";

  std::vector<std::string> caminhos;
  // readdir ends the listing on an error as at its end: what was read stays.
  while (const dirent* entrada = ::readdir(dir.get())) {
    const std::string_view nome = entrada->d_name;
    if (nome == "." || nome == ".." || !model::ehNomeXml(nome)) continue;
    // The system's own bytes are checked; the answer is their UTF-8 form.
    std::string completo = prefixo + std::string(nome);
    if (ehArquivoRegular(completo)) caminhos.push_back(utf8ComSubstituicao(std::move(completo)));
  }

  return ordenarSemCaixa(std::move(caminhos));
}

std::vector<std::string> ordenarSemCaixa(std::vector<std::string> caminhos) {
  const Minusculas minusculas;
  std::vector<std::pair<std::string, std::string>> chaves;
  chaves.reserve(caminhos.size());
  for (auto& c : caminhos) chaves.emplace_back(minusculas(c), std::move(c));
  // std::string compares as unsigned bytes, which in UTF-8 is code point order.
  std::stable_sort(chaves.begin(), chaves.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> ordenados;
  ordenados.reserve(chaves.size());
  for (auto& [chave, caminho] : chaves) ordenados.push_back(std::move(caminho));
  return ordenados;
}

bool existe(const std::string& caminho) {
  struct stat st {};
  return ::stat(caminho.c_str(), &st) == 0;
}

std::vector<std::string> jaExistem(const std::vector<std::string>& caminhos) {
  std::vector<std::string> existentes;
  for (const auto& c : caminhos)
    if (existe(c)) existentes.push_back(c);
  return existentes;
}

std::vector<std::string> ArquivoInicial::tomar() {
  const std::lock_guard trava(mutex_);
  return std::exchange(caminhos_, {});
}

}  // namespace dorvane::host
