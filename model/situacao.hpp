// What the printed forms must say about a document's standing: test
// environment, contingency emission, cancellation or denial, and a
// production document that was never authorized. Derived from the
// document's fields alone.
#pragma once

#include <optional>
#include <string>

#include "model/documento.hpp"

namespace dorvane::model {

struct Contingencia {
  std::string modalidade;  // "FS-DA", "SVC-AN" ...; an unknown code as "TIPO DE EMISSÃO n"
  std::string dataHora, justificativa;  // dhCont and xJust as written, possibly empty
  // FS-IA, FS-DA, DPEC/EPEC and the offline NFC-e are printed, and valid,
  // before the authority answers; the others are authorized online.
  bool impressaAntesDaAutorizacao = false;
};

// NaoAutorizado: the file's protocol answers with a status that neither
// authorizes the use nor denies it (a rejection).
enum class Estado { Regular, Cancelado, Denegado, NaoAutorizado };

struct Situacao {
  bool homologacao = false;
  std::optional<Contingencia> contingencia;
  bool comProtocolo = false;
  // Production, no protocol, and no contingency that allows it.
  bool semProtocolo = false;
  Estado estado = Estado::Regular;
  // "cStat - xMotivo" of a protocol that denies or authorizes nothing.
  std::string motivo;
};

Situacao situacaoDe(const DocumentoNfe& doc);
Situacao situacaoDe(const DocumentoCte& doc);

}  // namespace dorvane::model
