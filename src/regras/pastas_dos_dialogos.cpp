#include "src/regras/pastas_dos_dialogos.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "src/regras/arquivos.hpp"
#include "src/regras/gravacao.hpp"

namespace dorvane::host {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::string caminhoAbsoluto(const Json& j, const char* chave) {
  const auto it = j.find(chave);
  if (it == j.end() || !it->is_string()) return {};
  auto texto = it->get<std::string>();
  return texto.starts_with('/') ? texto : std::string();
}

std::string seAindaExiste(std::string pasta) {
  std::error_code erro;
  if (pasta.empty() || !fs::is_directory(pasta, erro)) return {};
  return pasta;
}

}  // namespace

std::string textoDasPastas(const PastasDosDialogos& p) {
  nlohmann::ordered_json j;
  j["abrir"] = p.abrir;
  j["lote"] = p.lote;
  // A path that is not UTF-8 is written with U+FFFD, which names no folder
  // and so reads back as the default.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

PastasDosDialogos pastasDeTexto(std::string_view texto) {
  const Json j = Json::parse(texto.begin(), texto.end(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return {};
  return {caminhoAbsoluto(j, "abrir"), caminhoAbsoluto(j, "lote")};
}

PastasDosDialogos lerPastas(const PastaDados& pasta) {
  if (!pasta) return {};
  auto bytes = lerBytes((*pasta / kArquivoPastas).string());
  if (!bytes) return {};
  auto p = pastasDeTexto(*bytes);
  return {seAindaExiste(std::move(p.abrir)), seAindaExiste(std::move(p.lote))};
}

void gravarPastas(const PastaDados& pasta, const PastasDosDialogos& p) {
  if (pasta) (void)gravarInteiro(*pasta, kArquivoPastas, textoDasPastas(p));
}

}  // namespace dorvane::host
