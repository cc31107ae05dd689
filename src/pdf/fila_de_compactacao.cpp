#include "src/pdf/fila_de_compactacao.hpp"

#include <algorithm>
#include <system_error>

#include "src/pdf/compactar_fontes.hpp"

namespace dorvane::pdf {
namespace {

// One spelling per file, so that "pasta/../nota.pdf" waits for "nota.pdf".
std::filesystem::path chave(const std::filesystem::path& caminho) {
  std::error_code erro;
  auto canonico = std::filesystem::weakly_canonical(caminho, erro);
  return erro ? caminho.lexically_normal() : canonico;
}

}  // namespace

FilaDeCompactacao::FilaDeCompactacao(Tarefa tarefa)
    : tarefa_(tarefa ? std::move(tarefa)
                     : Tarefa([](const std::filesystem::path& c) { (void)compactarFontes(c); })) {}

FilaDeCompactacao::~FilaDeCompactacao() {
  {
    const std::lock_guard trava(trava_);
    encerrar_ = true;
  }
  mudou_.notify_all();
  if (fio_.joinable()) fio_.join();
}

void FilaDeCompactacao::agendar(const std::filesystem::path& caminho) {
  {
    const std::lock_guard trava(trava_);
    fila_.push_back({caminho, chave(caminho)});
    if (!fio_.joinable()) fio_ = std::thread([this] { trabalhar(); });
  }
  mudou_.notify_all();
}

bool FilaDeCompactacao::pendente(const std::filesystem::path& c) const {
  const auto mesmo = [&](const Pedido& p) { return p.chave == c; };
  return (atual_ && mesmo(*atual_)) || std::any_of(fila_.begin(), fila_.end(), mesmo);
}

void FilaDeCompactacao::aguardar(const std::filesystem::path& caminho) {
  const auto c = chave(caminho);
  std::unique_lock trava(trava_);
  mudou_.wait(trava, [&] { return !pendente(c); });
}

void FilaDeCompactacao::trabalhar() {
  std::unique_lock trava(trava_);
  for (;;) {
    mudou_.wait(trava, [&] { return encerrar_ || !fila_.empty(); });
    if (fila_.empty()) return;  // asked to end, and nothing is left
    atual_ = std::move(fila_.front());
    fila_.pop_front();
    trava.unlock();
    try {
      tarefa_(atual_->caminho);
    } catch (...) {
      // A smaller file is a nicety; the PDF is whole without it.
    }
    trava.lock();
    atual_.reset();
    mudou_.notify_all();
  }
}

}  // namespace dorvane::pdf
