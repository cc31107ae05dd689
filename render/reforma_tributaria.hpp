// The IBS, CBS and IS of the 2026 tax reform on the three forms. Each piece
// is empty when the document carries no such group, so documents issued
// before the reform print as they always did. Private to render/.
#pragma once

#include <cstddef>
#include <string>

#include "model/documento.hpp"
#include "render/html.hpp"

namespace dorvane::render::reforma {

// DANFE: the section "CÁLCULO DO IBS / CBS / IS" from the NF-e's IBS/CBS
// totals group, drawn right after "CÁLCULO DO IMPOSTO".
Html secaoDanfe(const model::DocumentoNfe& doc);

// The rows of boxes in that section (0 when it is not drawn), for the sheet
// splitter.
std::size_t linhasDaSecaoDanfe(const model::DocumentoNfe& doc);

// One compact line for an item's note: classification, base, and the rate and
// value of IBS UF, IBS municipal, CBS and IS that the item carries.
std::string linhaDoItem(const model::Item& item);

// Receipt: the IBS/CBS (and IS) total lines.
Html linhasCupom(const model::DocumentoNfe& doc);

// DACTE: the CT-e's IBS/CBS group and the document's total with them.
Html secaoDacte(const model::DocumentoCte& doc);

}  // namespace dorvane::render::reforma
