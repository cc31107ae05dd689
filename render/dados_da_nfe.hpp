// The "dados da NF-e" of a DANFE printed in contingency on security paper
// (FS-IA, FS-DA): a second bar code, read at the road checkpoints while the
// authority does not yet know the document. Private to render/.
#pragma once

#include <string>

#include "model/documento.hpp"

namespace dorvane::render {

// Whether the document's emission type prints the second bar code.
bool temDadosDaNfe(const model::DocumentoNfe& doc);

// The 36 digits: the recipient's state code (99 abroad), the emission type,
// the recipient's CNPJ or CPF in 14 digits (zeros abroad), the total in
// cents in 14 digits, 1 or 2 for own ICMS and for ICMS ST charged or not,
// the day of emission, and a check digit as the access key's. Empty when
// the document lacks what it needs (a total, a day, a known state).
std::string dadosDaNfe(const model::DocumentoNfe& doc);

}  // namespace dorvane::render
