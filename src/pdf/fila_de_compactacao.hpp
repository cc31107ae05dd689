#pragma once

// Cuts the fonts of finished PDFs on a thread of its own, so that a run of
// exports prints the next document while the last one is made smaller. The
// file is a whole PDF all along: the smaller one replaces it by a rename.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace dorvane::pdf {

class FilaDeCompactacao {
 public:
  using Tarefa = std::function<void(const std::filesystem::path&)>;

  // `tarefa` rewrites one file; by default compactarFontes, whose failures
  // leave the file as it was.
  explicit FilaDeCompactacao(Tarefa tarefa = {});
  // Finishes every file already queued: none is left half done at exit.
  ~FilaDeCompactacao();

  FilaDeCompactacao(const FilaDeCompactacao&) = delete;
  FilaDeCompactacao& operator=(const FilaDeCompactacao&) = delete;

  void agendar(const std::filesystem::path& caminho);
  // Returns once no file at `caminho` is queued or being rewritten. A new PDF
  // must not be written there while the old one may still be renamed over it.
  void aguardar(const std::filesystem::path& caminho);

 private:
  struct Pedido {
    std::filesystem::path caminho;  // as given, for the rewrite
    std::filesystem::path chave;    // one spelling per file, for waiting
  };

  void trabalhar();
  bool pendente(const std::filesystem::path& chave) const;

  Tarefa tarefa_;
  std::mutex trava_;
  std::condition_variable mudou_;
  std::deque<Pedido> fila_;
  std::optional<Pedido> atual_;
  bool encerrar_ = false;
  std::thread fio_;  // started by the first file
};

}  // namespace dorvane::pdf
