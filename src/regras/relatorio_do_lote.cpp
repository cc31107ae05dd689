#include "src/regras/relatorio_do_lote.hpp"

#include "model/leitor.hpp"
#include "src/regras/arquivos.hpp"

namespace dorvane::host {

void RelatorioDoLote::registrar(const std::string& destino, const std::string& falha) {
  const std::lock_guard trava(trava_);
  respostas_[destino] = falha;
}

bool RelatorioDoLote::gravado(const std::string& destino) const {
  const std::lock_guard trava(trava_);
  const auto r = respostas_.find(destino);
  return r != respostas_.end() && r->second.empty();
}

FimDoLote RelatorioDoLote::concluir(const std::vector<TrabalhoPdf>& trabalhos,
                                    const MotivoDoXml& motivo) const {
  const std::lock_guard trava(trava_);
  FimDoLote fim;
  for (const auto& t : trabalhos) {
    const auto resposta = respostas_.find(t.destino);
    if (resposta != respostas_.end()) {
      if (resposta->second.empty()) continue;
      fim.linhas.push_back(t.origem + ": " + resposta->second);
      fim.status = 1;
      continue;
    }
    if (auto porque = motivo(t.origem); !porque.empty()) {
      fim.linhas.push_back(t.origem + ": " + porque);
    } else {
      // A readable document whose PDF never came: the run fell short.
      fim.linhas.push_back(t.origem + ": o PDF " + t.destino + " não foi gerado");
      fim.status = 1;
    }
  }
  return fim;
}

std::string motivoDoXml(const std::string& xml) {
  auto texto = lerArquivo(xml);
  if (!texto) return texto.error();
  auto doc = model::lerDocumento(*texto);
  return doc ? std::string() : doc.error();
}

}  // namespace dorvane::host
