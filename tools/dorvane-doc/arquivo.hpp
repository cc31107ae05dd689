// Reading a document file as the viewer's host does: the whole file, as UTF-8
// or, when the bytes are not valid UTF-8, as ISO-8859-1.
#pragma once

#include <string>
#include <tl/expected.hpp>

namespace dorvane::doc {

// The file's text; "-" reads standard input. On failure
// "Falha ao ler {caminho}: {system's words} (os error {n})".
tl::expected<std::string, std::string> lerArquivo(const std::string& caminho);

}  // namespace dorvane::doc
