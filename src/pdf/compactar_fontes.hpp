#pragma once

// The web view embeds every font it prints with WHOLE, so a one-page DANFE
// weighs most of a megabyte. These functions rewrite such a PDF with each
// embedded TrueType font cut down to the glyphs its pages draw. Glyph ids are
// kept, so the content streams, widths and ToUnicode maps stay byte for byte
// and the text extracts as before. Anything not understood leaves the PDF as
// it was: this is an optimisation and must never lose a document.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace dorvane::pdf {

struct PdfCompacto {
  std::string bytes;
  int fontes = 0;  // font programs cut down
};

// The PDF `pdf` with its fonts cut down. Fails with the reason when the PDF
// cannot be read safely or when no font could be cut down.
tl::expected<PdfCompacto, std::string> compactarFontesDe(std::string_view pdf);

struct Compactacao {
  std::uintmax_t antes = 0;
  std::uintmax_t depois = 0;
  int fontes = 0;
};

// Rewrites the regular file at `caminho` in place: the smaller PDF goes to a
// temporary file in the same folder, with the original's permissions, which
// then replaces it by a rename, unless the file was written again meanwhile.
// On any failure the file is left untouched, no temporary file remains, and
// the reason is answered.
tl::expected<Compactacao, std::string> compactarFontes(const std::filesystem::path& caminho);

}  // namespace dorvane::pdf
