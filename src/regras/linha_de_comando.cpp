#include "src/regras/linha_de_comando.hpp"

#include <filesystem>

#include "model/nome_de_arquivo.hpp"
#include "model/unicode.hpp"
#include "src/regras/arquivos.hpp"

namespace dorvane::host {
namespace {

constexpr std::string_view kPdf = "--pdf";
constexpr std::string_view kPrint = "--print";
constexpr std::string_view kAutomation = "--automation";

// No character outside ASCII lower-cases to one of "pdf.", so an ASCII
// comparison equals a comparison of the lower-cased text.
bool terminaEm(std::string_view texto, std::string_view sufixo) {
  if (texto.size() < sufixo.size()) return false;
  const auto fim = texto.substr(texto.size() - sufixo.size());
  for (std::size_t i = 0; i < sufixo.size(); ++i) {
    char c = fim[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != sufixo[i]) return false;
  }
  return true;
}

bool ehXml(const std::string& caminho, const ConsultaArquivo& ehArquivo) {
  return model::ehNomeXml(caminho) && ehArquivo(caminho);
}

}  // namespace

std::string caminhoAbsoluto(std::string_view caminho, std::string_view diretorio) {
  const bool absoluto = !caminho.empty() && caminho.front() == '/';
  if (!absoluto && diretorio.empty()) return std::string(caminho);
  std::string completo =
      absoluto ? std::string(caminho) : std::string(diretorio) + "/" + std::string(caminho);

  std::vector<std::string_view> partes;
  std::string_view resto = completo;
  while (!resto.empty()) {
    const auto barra = resto.find('/');
    const auto parte = resto.substr(0, barra);
    resto = barra == std::string_view::npos ? std::string_view{} : resto.substr(barra + 1);
    if (parte.empty() || parte == ".") continue;
    if (parte == "..") {
      if (!partes.empty()) partes.pop_back();  // ".." of the root is the root
      continue;
    }
    partes.push_back(parte);
  }
  std::string r;
  for (const auto p : partes) {
    r += '/';
    r += p;
  }
  return r.empty() ? "/" : r;
}

std::string motivoDaRecusa(const std::string& caminho) {
  std::error_code erro;
  const auto estado = std::filesystem::status(caminho, erro);
  if (estado.type() == std::filesystem::file_type::not_found) return "arquivo não encontrado";
  if (erro) return "não foi possível ler o arquivo: " + erro.message();
  if (std::filesystem::is_directory(estado)) return "é uma pasta, não um arquivo XML";
  if (!std::filesystem::is_regular_file(estado)) return "não é um arquivo comum";
  return {};
}

LinhaDeComando lerLinhaDeComando(const std::vector<std::string>& argumentos,
                                 std::string_view diretorio, const ConsultaArquivo& ehArquivo,
                                 const std::function<std::string(const std::string&)>& motivo) {
  LinhaDeComando linha;
  for (std::size_t i = 1; i < argumentos.size(); ++i) {
    const auto& arg = argumentos[i];
    if (!model::utf8Valido(arg)) {
      linha.recusados.push_back(utf8ComSubstituicao(arg) +
                                ": nome com bytes que não são UTF-8; renomeie o arquivo");
      continue;
    }
    const bool haProximo = i + 1 < argumentos.size() && model::utf8Valido(argumentos[i + 1]);
    if (arg == kPdf && !linha.pdf) {
      linha.pdf = true;
      if (haProximo && terminaEm(argumentos[i + 1], ".pdf")) {
        linha.destinoExplicito = caminhoAbsoluto(argumentos[++i], diretorio);
      }
    } else if (arg == kPrint && !linha.impressao) {
      const bool navegador = haProximo && argumentos[i + 1] == kImpressaoNavegador;
      linha.impressao = std::string(navegador ? kImpressaoNavegador : kImpressaoSistema);
      if (navegador) ++i;
    } else if (arg == kAutomation) {
      linha.automacao = true;
    } else if (model::ehNomeXml(arg)) {
      auto caminho = caminhoAbsoluto(arg, diretorio);
      if (ehArquivo(caminho)) {
        linha.xmls.push_back(std::move(caminho));
      } else {
        auto porque = motivo(caminho);
        linha.recusados.push_back(arg + ": " +
                                  (porque.empty() ? "não é um arquivo comum" : porque));
      }
    } else {
      linha.recusados.push_back(arg + ": não é um arquivo .xml");
    }
  }
  return linha;
}

std::vector<std::string> xmlsRepassados(const std::vector<std::string>& argumentos,
                                        std::string_view diretorio,
                                        const ConsultaArquivo& ehArquivo) {
  std::vector<std::string> xmls;
  for (std::size_t i = 1; i < argumentos.size(); ++i) {
    const auto& arg = argumentos[i];
    if (!model::utf8Valido(arg)) continue;
    auto caminho = arg.starts_with('/') ? arg : caminhoAbsoluto(arg, diretorio);
    if (ehXml(caminho, ehArquivo)) xmls.push_back(std::move(caminho));
  }
  return xmls;
}

std::vector<TrabalhoEmMontagem> montarTrabalhos(const LinhaDeComando& linha) {
  std::vector<TrabalhoEmMontagem> trabalhos;
  if (!linha.pdf) return trabalhos;
  for (const auto& xml : linha.xmls) {
    if (trabalhos.empty() && linha.destinoExplicito) {
      trabalhos.push_back({{xml, *linha.destinoExplicito}, false});
    } else {
      trabalhos.push_back({{xml, model::trocarParaPdf(xml)}, true});
    }
  }
  return trabalhos;
}

Execucao decidirExecucao(const LinhaDeComando& linha, std::vector<TrabalhoPdf> trabalhos) {
  Execucao e;
  e.modoPdf = !trabalhos.empty();
  e.oculto = e.modoPdf || linha.impressao.has_value();
  e.comArquivo = !linha.xmls.empty();
  e.automacao = linha.automacao;
  e.tipo = e.modoPdf         ? TipoDeExecucao::ExportacaoPdf
           : linha.impressao ? TipoDeExecucao::Impressao
                             : TipoDeExecucao::Interativa;
  if (!e.modoPdf) e.arquivoInicial = linha.xmls;
  e.pdfAuto = std::move(trabalhos);
  e.printAuto = linha.impressao;
  return e;
}

}  // namespace dorvane::host
