// The core as the page calls it: four functions of texts, so that every
// binding (the web process extension, `dorvane-doc nucleo`) runs the same
// code, down to the size clamp and the error texts.
#pragma once

#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace dorvane::fachada {

// A value for the caller, or the one message it shows.
using Resposta = tl::expected<std::string, std::string>;

// The document read from the XML text, as JSON; or the reader's message.
Resposta lerDocumento(std::string_view xml);

// The printed form's HTML fragment of a document given as JSON (as
// `lerDocumento` gave it); "Documento inválido." for anything else.
Resposta renderizarDocumento(std::string_view documentoJson);

// The document's title, naming the file `nomeDoArquivo` when not empty.
Resposta tituloDocumento(std::string_view documentoJson, std::string_view nomeDoArquivo);

// The QR symbol of `texto` as a PNG data URL about `lado` pixels wide. A side
// out of range (or not a number) is 0, answered with the empty text.
std::string qrDataUrl(std::string_view texto, double lado);

}  // namespace dorvane::fachada
