#include "src/regras/destino_pdf.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "model/unicode.hpp"

namespace dorvane::host {
namespace {

struct Partes {
  std::string_view pasta;  // empty when the path has no folder
  std::string_view nome;   // last component
};

Partes separar(std::string_view caminho) {
  const auto barra = caminho.rfind('/');
  if (barra == std::string_view::npos) return {{}, caminho};
  // The root keeps its slash: "/nota.pdf" lives in "/".
  return {caminho.substr(0, barra == 0 ? 1 : barra), caminho.substr(barra + 1)};
}

// Position of the dot that starts the extension of a component, or npos.
// A leading dot belongs to the name (".xml" has no extension).
std::size_t pontoDaExtensao(std::string_view nome) {
  if (nome == "..") return std::string_view::npos;
  const auto ponto = nome.rfind('.');
  return ponto == 0 ? std::string_view::npos : ponto;
}

std::string juntar(std::string_view pasta, std::string_view nome) {
  std::string r(pasta);
  if (r.empty() || r.back() != '/') r += '/';
  r += nome;
  return r;
}

}  // namespace

bool existeNoDisco(const std::string& caminho) {
  std::error_code erro;
  return std::filesystem::exists(std::filesystem::symlink_status(caminho, erro));
}

std::string caminhoLivre(std::string_view caminho, const ConsultaExiste& existe) {
  std::string original(caminho);
  if (!existe(original)) return original;

  const auto [pasta, nome] = separar(caminho);
  const auto ponto = pontoDaExtensao(nome);
  std::string_view stem = nome.substr(0, ponto);
  std::string_view ext =
      ponto == std::string_view::npos ? std::string_view{} : nome.substr(ponto + 1);
  if (stem.empty() || nome == ".." || !model::utf8Valido(stem)) stem = "arquivo";
  if (ponto == std::string_view::npos || !model::utf8Valido(ext)) ext = "pdf";
  const std::string_view base = pasta.empty() ? std::string_view(".") : pasta;

  for (int n = 1; n <= 999; ++n) {
    auto candidato =
        juntar(base, std::string(stem) + " (" + std::to_string(n) + ")." + std::string(ext));
    if (!existe(candidato)) return candidato;
  }
  return original;
}

bool reservarNoDisco(const std::string& caminho) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<std::vector<TrabalhoPdf>> resolverConflitos(
    const std::vector<TrabalhoEmMontagem>& trabalhos, const ConsultaExiste& existe,
    const Perguntar& perguntar, const ConsultaExiste& reservar) {
  std::vector<TrabalhoPdf> resultado;
  resultado.reserve(trabalhos.size());
  std::vector<std::size_t> conflitantes;
  for (const auto& t : trabalhos) {
    if (t.derivado && existe(t.trabalho.destino)) conflitantes.push_back(resultado.size());
    resultado.push_back(t.trabalho);
  }
  if (conflitantes.empty()) return resultado;

  PerguntaConflito pergunta{conflitantes.size(), {}};
  if (conflitantes.size() == 1) {
    pergunta.nome = separar(resultado[conflitantes.front()].destino).nome;
  }
  switch (perguntar(pergunta)) {
    case DesfechoConflito::NaoFazerNada:
      return std::nullopt;
    case DesfechoConflito::Substituir:
      return resultado;
    case DesfechoConflito::ManterOsDois:
      break;
  }

  // Names other jobs of this run will write are taken too.
  std::set<std::string> reservados;
  for (std::size_t i = 0; i < resultado.size(); ++i) {
    if (!trabalhos[i].derivado || !existe(resultado[i].destino)) {
      reservados.insert(resultado[i].destino);
    }
  }
  const ConsultaExiste ocupado = [&](const std::string& c) {
    if (reservados.count(c) > 0) return true;
    return reservar ? !reservar(c) : existe(c);
  };
  for (std::size_t i = 0; i < resultado.size(); ++i) {
    auto& destino = resultado[i].destino;
    if (trabalhos[i].derivado && existe(destino)) {
      destino = caminhoLivre(destino, ocupado);
      reservados.insert(destino);
    }
  }
  return resultado;
}

TextosPergunta textosDaPergunta(const PerguntaConflito& pergunta) {
  const BotaoDeComando manter{kBotaoManterOsDois, "Manter os dois",
                              "Salva com outro nome, ex.: “nome (1).pdf”"};
  if (pergunta.quantidade == 1) {
    return {"Já existe um PDF com esse nome",
            "“" + pergunta.nome + "” está nesta pasta.",
            {kBotaoSubstituir, "Substituir", "Apaga o PDF atual e grava o novo no lugar"},
            manter};
  }
  return {std::to_string(pergunta.quantidade) + " PDFs já existem nesta pasta",
          "O que fazer com eles? A escolha vale para todos.",
          {kBotaoSubstituir, "Substituir", "Apaga os PDFs atuais e grava os novos no lugar"},
          manter};
}

std::string textoDaCaixaAlternativa(std::string_view nome) {
  return "“" + std::string(nome) +
         "” já existe.\n\nSim = substituir\nNão = salvar como cópia\nCancelar = não fazer nada";
}

DesfechoConflito perguntarConflito(const PerguntaConflito& pergunta,
                                   const DialogosDeConflito& dialogos) {
  const auto botao = dialogos.pergunta(textosDaPergunta(pergunta));
  if (botao) {
    if (*botao == kBotaoSubstituir) return DesfechoConflito::Substituir;
    if (*botao == kBotaoManterOsDois) return DesfechoConflito::ManterOsDois;
    return DesfechoConflito::NaoFazerNada;
  }
  if (pergunta.quantidade != 1) return DesfechoConflito::NaoFazerNada;
  switch (dialogos.caixa(textoDaCaixaAlternativa(pergunta.nome))) {
    case RespostaCaixa::Sim:
      return DesfechoConflito::Substituir;
    case RespostaCaixa::Nao:
      return DesfechoConflito::ManterOsDois;
    case RespostaCaixa::Cancelar:
      break;
  }
  return DesfechoConflito::NaoFazerNada;
}

}  // namespace dorvane::host
