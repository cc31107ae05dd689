// Writing a small file whole: the new text goes to a temporary file beside
// the old one, which is then renamed over it, so a crash or a full disk
// leaves either the old content or the new, never a truncated file.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "leitura/leitura.hpp"

namespace dorvane::host {

// Creates `pasta` when missing; the failure is the errno of the step that
// failed (nothing of the old file is touched then).
tl::expected<void, int> gravarInteiro(const std::filesystem::path& pasta, std::string_view nome,
                                      std::string_view texto);

// Removes from `pasta` the temporary files `gravarInteiro` leaves when its
// process is killed (".{nome}.tmp-{pid}-{n}"): only those older than
// `idade` whose process is gone. Answers how many it removed.
int limparTemporariosVelhos(const std::filesystem::path& pasta,
                            std::chrono::seconds idade = std::chrono::seconds(60));

// A new empty file beside `destino`, claimed exclusively (O_EXCL), named
// ".{name of destino}.{pid}-{n}.tmp"; its path, or the errno. The caller
// renames it over `destino` when whole, or removes it.
tl::expected<std::string, int> criarTemporarioAoLado(const std::string& destino);

// Temporary files still being written (a PDF in print). A process ended
// early, by the watchdog, removes them first so that nothing half-made stays
// beside the user's files. Safe from any thread.
void anotarTemporario(const std::string& caminho);
void esquecerTemporario(const std::string& caminho);
void removerTemporariosPendentes();

using leitura::textoDoErro;

}  // namespace dorvane::host
