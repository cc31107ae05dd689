// The notices that a document's standing calls for (test environment,
// contingency, no authorization, cancelled or denied), drawn alike on every
// form. Private to render/.
#pragma once

#include <optional>
#include <string>

#include "model/documento.hpp"
#include "model/situacao.hpp"
#include "render/html.hpp"

namespace dorvane::render {

// The block that stands right under the header frame of each A4 sheet
// (DANFE, DACTE). Nothing at all when the document needs no notice, so a
// regular document keeps its markup. A cancelled or denied document also
// gets a diagonal stamp across the sheet.
Html avisosFolha(const model::Situacao& s);

// The height in mm of that block, for the sheet splitter (0 without it).
double alturaAvisosFolha(const model::Situacao& s);

// The same notices on the receipt, in its wording.
Html avisosCupom(const model::Situacao& s);

// The SITUAÇÃO of a protocol row: a cancellation registered in the same file
// takes the place of the authorization it ended.
std::string situacaoDoProtocolo(const model::Protocolo& protocolo,
                                const std::optional<model::Protocolo>& cancelamento);

}  // namespace dorvane::render
