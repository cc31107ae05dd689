// Start-up state of the automated runs that the page takes once: the jobs of
// a hidden PDF export (`pdf_auto`) and the print kind of a print run
// (`print_auto`). Each object has its own lock, so a content is handed out
// only once even when the page asks twice at the same time.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "src/regras/destino_pdf.hpp"

namespace dorvane::host {

class PdfAuto {
 public:
  explicit PdfAuto(std::vector<TrabalhoPdf> trabalhos = {}) : trabalhos_(std::move(trabalhos)) {}

  // The jobs, in command-line order; empty from the second call on.
  std::vector<TrabalhoPdf> tomar();

 private:
  std::mutex trava_;
  std::vector<TrabalhoPdf> trabalhos_;
};

class PrintAuto {
 public:
  explicit PrintAuto(std::optional<std::string> tipo = std::nullopt) : tipo_(std::move(tipo)) {}

  // The print kind ("system" or "browser"); nothing from the second call on.
  std::optional<std::string> tomar();

 private:
  std::mutex trava_;
  std::optional<std::string> tipo_;
};

}  // namespace dorvane::host
