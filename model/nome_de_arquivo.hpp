// The rules on file names that the reader, the host and the tool share (the
// page has the same ones in viewer/src/ponte/caminhos.ts; both are checked
// against tests/fixtures/nomes-de-arquivo.json). A path's last component is
// the text after its last "/".
#pragma once

#include <string>
#include <string_view>

namespace dorvane::model {

// True when the last component has the extension "xml" in any letter case.
// The extension is the text after the last "."; a name whose only "." is its
// first character (".xml") has none.
bool ehNomeXml(std::string_view caminho);

// The path less its final ".xml" when it is an XML name, else as given.
std::string_view semExtensaoXml(std::string_view caminho);

// The PDF a path becomes: an XML name's ".xml" replaced by ".pdf"; any
// other path with ".pdf" appended.
std::string trocarParaPdf(std::string_view caminho);

}  // namespace dorvane::model
