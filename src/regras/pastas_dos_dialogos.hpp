// Where the file choosers start: the folder of the last files opened and the
// last folder chosen for a folder export, kept between runs in one small JSON
// file in the program data folder, written whole like the session. A folder
// that is gone, or a file that cannot be trusted, leaves the chooser where
// the desktop puts it.
#pragma once

#include <string>
#include <string_view>

#include "src/regras/sessao.hpp"

namespace dorvane::host {

inline constexpr std::string_view kArquivoPastas = "pastas.json";

struct PastasDosDialogos {
  std::string abrir;  // the open dialog's; "" for the desktop's default
  std::string lote;   // the folder dialogs' (a folder export's source and destination)

  bool operator==(const PastasDosDialogos&) const = default;
};

// The text of the file and back; `pastasDeTexto` keeps only absolute paths
// and answers empty ones for anything it cannot read.
std::string textoDasPastas(const PastasDosDialogos& p);
PastasDosDialogos pastasDeTexto(std::string_view texto);

// Read once at start; a folder that no longer exists reads as "".
PastasDosDialogos lerPastas(const PastaDados& pasta);
// Failures are dropped: where a dialog starts is a convenience.
void gravarPastas(const PastaDados& pasta, const PastasDosDialogos& p);

}  // namespace dorvane::host
