#include "src/regras/verbos.hpp"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "src/regras/arquivos.hpp"
#include "src/regras/gravacao.hpp"

namespace dorvane::host {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIcone = "br.com.tavorin.dorvane";
constexpr std::string_view kTiposXml = "application/xml;text/xml;";
constexpr std::string_view kChaveSelecao = "X-Dorvane-MultiSelectModel";
constexpr std::string_view kSelecao = "Player";

// A string value of an entry: backslash and control characters escaped.
std::string valorDeTexto(std::string_view texto) {
  std::string r;
  for (const char c : texto) {
    switch (c) {
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\t':
        r += "\\t";
        break;
      case '\r':
        r += "\\r";
        break;
      default:
        r += c;
    }
  }
  return r;
}

std::string_view arquivoDoVerbo(Verbo verbo) {
  return verbo == Verbo::ExportarPdf ? kArquivoExportarPdf : kArquivoImprimir;
}

tl::expected<void, std::string> gravar(const fs::path& pasta, std::string_view nome,
                                       const std::string& texto) {
  auto r = gravarInteiro(pasta, nome, texto);
  if (!r) return tl::unexpected(textoDoErro(r.error()));
  return {};
}

std::optional<std::string> ler(const fs::path& caminho) {
  auto bytes = lerBytes(caminho.string());
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

std::string cacheDeTipos(const std::vector<std::pair<std::string, std::string>>& entradas) {
  std::map<std::string, std::set<std::string>> porTipo;
  for (const auto& [nome, texto] : entradas) {
    if (valorDaEntrada(texto, "Hidden") == "true") continue;
    const auto tipos = valorDaEntrada(texto, "MimeType").value_or("");
    std::size_t inicio = 0;
    while (inicio < tipos.size()) {
      auto fim = tipos.find(';', inicio);
      if (fim == std::string::npos) fim = tipos.size();
      if (fim > inicio) porTipo[tipos.substr(inicio, fim - inicio)].insert(nome);
      inicio = fim + 1;
    }
  }
  std::string r = "[MIME Cache]\n";
  for (const auto& [tipo, nomes] : porTipo) {
    r += tipo + "=";
    for (const auto& n : nomes) r += n + ";";
    r += "\n";
  }
  return r;
}

void atualizarCacheDeTipos(const fs::path& pasta) {
  std::vector<std::pair<std::string, std::string>> entradas;
  std::error_code erro;
  for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
    const auto& p = it->path();
    if (p.extension() != ".desktop" || !it->is_regular_file(erro)) continue;
    if (auto texto = ler(p)) entradas.emplace_back(p.filename().string(), std::move(*texto));
  }
  if (erro) return;
  const auto texto = cacheDeTipos(entradas);
  if (ler(pasta / kArquivoCacheDeTipos) != texto) (void)gravar(pasta, kArquivoCacheDeTipos, texto);
}

PastaAplicacoes pastaDeAplicacoes(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
    return fs::path(xdgDataHome) / "applications";
  if (home != nullptr && home[0] != '\0')
    return fs::path(home) / ".local" / "share" / "applications";
  return std::nullopt;
}

PastaAplicacoes pastaDeAplicacoes() {
  return pastaDeAplicacoes(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string argumentoExec(std::string_view caminho) {
  std::string citado = "\"";
  for (const char c : caminho) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') citado += '\\';
    if (c == '%') citado += '%';  // "%%" is a literal percent sign, not a field code
    citado += c;
  }
  citado += '"';
  return valorDeTexto(citado);
}

std::string entradaDoVerbo(Verbo verbo, std::string_view exe) {
  const bool pdf = verbo == Verbo::ExportarPdf;
  return std::string("[Desktop Entry]\nType=Application\n") +
         "Name=" + (pdf ? "Exportar PDF (Dorvane)" : "Imprimir (Dorvane)") + "\n" +
         "Icon=" + std::string(kIcone) + "\n" +
         // One process for all the files chosen together.
         "Exec=" + argumentoExec(exe) + " %F " + (pdf ? "--pdf" : "--print") + "\n" +
         "MimeType=" + std::string(kTiposXml) + "\nTerminal=false\nNoDisplay=true\n" +
         std::string(kChaveSelecao) + "=" + std::string(kSelecao) + "\n";
}

std::string entradaDaAplicacao(std::string_view exe) {
  return "[Desktop Entry]\nType=Application\nName=Dorvane\nIcon=" + std::string(kIcone) +
         "\nExec=" + argumentoExec(exe) + " %F\nMimeType=" + std::string(kTiposXml) +
         "\nTerminal=false\nCategories=Office;Viewer;\n";
}

std::optional<std::string> valorDaEntrada(std::string_view texto, std::string_view chave) {
  bool noGrupo = false;
  while (!texto.empty()) {
    const auto fim = texto.find('\n');
    std::string_view linha = texto.substr(0, fim);
    texto = fim == std::string_view::npos ? std::string_view() : texto.substr(fim + 1);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (linha.starts_with('[')) {
      noGrupo = linha == "[Desktop Entry]";
      continue;
    }
    if (!noGrupo || !linha.starts_with(chave)) continue;
    auto resto = linha.substr(chave.size());
    while (resto.starts_with(' ')) resto.remove_prefix(1);
    if (!resto.starts_with('=')) continue;
    resto.remove_prefix(1);
    while (resto.starts_with(' ')) resto.remove_prefix(1);
    return std::string(resto);
  }
  return std::nullopt;
}

tl::expected<std::string, std::string> caminhoDoPrograma() {
  std::error_code erro;
  auto exe = fs::read_symlink("/proc/self/exe", erro);
  if (erro) return tl::unexpected(textoDoErro(erro.value()));
  return exe.string();
}

tl::expected<void, std::string> registrarVerbos(const PastaAplicacoes& pasta,
                                                std::string_view exe) {
  if (!pasta) return tl::unexpected(textoDoErro(ENOENT));
  for (const auto verbo : {Verbo::ExportarPdf, Verbo::Imprimir}) {
    auto r = gravar(*pasta, arquivoDoVerbo(verbo), entradaDoVerbo(verbo, exe));
    if (!r) return r;
  }
  return {};
}

bool menuContextoEstado(const PastaAplicacoes& pasta) {
  std::error_code erro;
  return pasta && fs::is_regular_file(*pasta / kArquivoExportarPdf, erro);
}

tl::expected<void, std::string> menuContextoDefinir(const PastaAplicacoes& pasta, bool ativo,
                                                    std::string_view exe) {
  if (ativo) {
    auto r = registrarVerbos(pasta, exe);
    if (r) atualizarCacheDeTipos(*pasta);
    return r;
  }
  if (!pasta) return {};
  for (const auto verbo : {Verbo::ExportarPdf, Verbo::Imprimir}) {
    std::error_code erro;
    fs::remove(*pasta / arquivoDoVerbo(verbo), erro);
    if (erro) return tl::unexpected(textoDoErro(erro.value()));
  }
  atualizarCacheDeTipos(*pasta);
  return {};
}

void registrarAplicacao(const PastaAplicacoes& pasta, std::string_view exe) {
  if (!pasta) return;
  const auto texto = entradaDaAplicacao(exe);
  if (ler(*pasta / kArquivoAplicacao) != texto) (void)gravar(*pasta, kArquivoAplicacao, texto);
  // Also when the entry was already there: the cache may predate it.
  atualizarCacheDeTipos(*pasta);
}

bool migrarVerbos(const PastaAplicacoes& pasta, std::string_view exe) {
  if (!pasta) return false;
  const auto texto = ler(*pasta / kArquivoExportarPdf);
  if (!texto) return false;  // not installed
  const auto icone = valorDaEntrada(*texto, "Icon").value_or("");
  const auto selecao = valorDaEntrada(*texto, kChaveSelecao);
  const auto oculta = valorDaEntrada(*texto, "NoDisplay");
  if (icone.find('"') == std::string::npos && selecao == kSelecao && oculta == "true") return false;
  if (!registrarVerbos(pasta, exe)) return false;
  atualizarCacheDeTipos(*pasta);
  return true;
}

}  // namespace dorvane::host
