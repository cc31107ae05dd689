// What a run without window says when it ends: one line on standard error
// for each file that did not become a PDF, and the exit status. A file that
// is no fiscal document is skipped quietly as far as the status goes (the
// file manager hands over whatever was selected), but still named; a PDF
// that could not be written makes the status 1, so a script can tell.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "src/regras/destino_pdf.hpp"

namespace dorvane::host {

struct FimDoLote {
  std::vector<std::string> linhas;  // "{arquivo}: {motivo}", in job order
  int status = 0;
};

// Why the XML at a path cannot be shown: the reader's message, or the empty
// text when it reads as a document.
using MotivoDoXml = std::function<std::string(const std::string& xml)>;

class RelatorioDoLote {
 public:
  // Notes the answer of one PDF export to `destino`: empty `falha` for success.
  void registrar(const std::string& destino, const std::string& falha);

  // True when a PDF was written to `destino`.
  bool gravado(const std::string& destino) const;

  // The report over the run's jobs. A job whose PDF was never asked for was
  // left out by the page: `motivo` tells why.
  FimDoLote concluir(const std::vector<TrabalhoPdf>& trabalhos, const MotivoDoXml& motivo) const;

 private:
  mutable std::mutex trava_;
  std::map<std::string, std::string> respostas_;  // destino -> falha (last answer)
};

// The reader's message for the file at `xml` (read as the page reads it), or
// the empty text.
std::string motivoDoXml(const std::string& xml);

}  // namespace dorvane::host
