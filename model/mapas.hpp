// The two mappings from the document tree to the normalized document. They
// never fail: what the file lacks reads as empty.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "model/arvore.hpp"
#include "model/documento.hpp"

namespace dorvane::model {

// NF-e and NFC-e; `tipo` is "nfe" or "nfce" as detected.
DocumentoNfe mapearNfe(const Valor& topo, std::string tipo);

// CT-e and CT-e OS.
DocumentoCte mapearCte(const Valor& topo);

// The element that carries a CT-e or CT-e OS, or nothing.
Valor elementoCte(const Valor& topo);

// The first of the values whose text is not empty, or the empty text.
std::string primeiroNaoVazio(std::initializer_list<Valor> valores);

// A party record (emitente, destinatario ...): the document from CNPJ, else
// CPF, else `terceiroDocumento` when given; the address from the child
// `elementoEndereco`.
Parte lerParte(const Valor& parte, std::string_view elementoEndereco,
               std::string_view terceiroDocumento);

// A protocol record (protNFe/infProt, protCTe/infProt, an event's reply).
Protocolo lerProtocolo(const Valor& inf, std::string_view elementoData);

// What every family's processed wrapper and signed part say alike.
struct Envelope {
  std::string chave;
  std::optional<Protocolo> protocolo, cancelamento;
};

// `familia` is "NFe" or "CTe": the key is the Id of `inf` without that
// prefix, else the protocol's (`ch{familia}`); the authorization is
// `prot{familia}/infProt` of `wrapper`, nothing when that is missing or empty
// (it would print a blank protocol row); the cancellation is a registered
// event for the key that the wrapper holds.
Envelope lerEnvelope(const Valor& wrapper, const Valor& inf, std::string_view familia);

// The registration of a cancellation event for `chave` that the processed
// wrapper holds beside the document, if any.
std::optional<Protocolo> cancelamentoNoArquivo(const Valor& wrapper, std::string_view chave);
// The IBS/CBS group (`IBSCBS` of an NF-e item or of a CT-e); nothing when the
// element is missing or empty.
std::optional<IbsCbs> lerIbsCbs(const Valor& grupo);

// The "nothing or empty text" test used for absent parts.
inline bool vazio(const Valor& v) {
  return !v.existe() || (v.ehTexto() && v.texto().empty());
}

}  // namespace dorvane::model
