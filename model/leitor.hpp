// The document reader: the text of one XML file in, the normalized document
// (or exactly one message in Portuguese) out. Pure: no file, no network.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "model/arvore.hpp"
#include "model/documento.hpp"

namespace dorvane::model {

enum class TipoDocumento { Nfe, Nfce, Cte, Desconhecido };

inline constexpr std::size_t kMaximoDeCaracteres = std::size_t{12} * 1024 * 1024;

inline constexpr std::string_view kMsgMuitoGrande = "Arquivo XML muito grande (acima de 12 MB).";
inline constexpr std::string_view kMsgNaoEhXml = "Conteúdo não parece ser um arquivo XML.";
inline constexpr std::string_view kMsgTipoDesconhecido =
    "Este XML não é uma NF-e (modelo 55), NFC-e (modelo 65) nem CT-e.";

// The kind of document under the top of the tree, by element names only.
TipoDocumento detectarTipo(const Valor& topo);

// Reads one file's text (UTF-8). Fails with one of: the size message, the
// not-XML message, the parser's message (with line and column), or the
// unsupported-kind message.
tl::expected<Documento, std::string> lerDocumento(std::string_view texto);

}  // namespace dorvane::model
