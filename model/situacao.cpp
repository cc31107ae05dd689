#include "model/situacao.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace dorvane::model {

namespace {

struct Modalidade {
  std::string_view codigo, nome;
  bool impressaAntes;
};

// ide/tpEmis, as the national layouts number it for each family.
constexpr std::array<Modalidade, 7> kModalidadesNfe{{{"2", "FS-IA", true},
                                                     {"3", "SCAN", false},
                                                     {"4", "DPEC/EPEC", true},
                                                     {"5", "FS-DA", true},
                                                     {"6", "SVC-AN", false},
                                                     {"7", "SVC-RS", false},
                                                     {"9", "NFC-e OFF-LINE", true}}};
constexpr std::array<Modalidade, 4> kModalidadesCte{
    {{"4", "EPEC", true}, {"5", "FS-DA", true}, {"7", "SVC-RS", false}, {"8", "SVC-SP", false}}};

// Protocol statuses that authorize the use (150: authorized out of time).
constexpr std::array<std::string_view, 2> kAutorizada{"100", "150"};
// Protocol statuses that end the document's use.
constexpr std::array<std::string_view, 3> kCancelada{"101", "151", "155"};
constexpr std::array<std::string_view, 4> kDenegada{"110", "301", "302", "303"};

bool contem(std::span<const std::string_view> lista, std::string_view v) {
  return std::find(lista.begin(), lista.end(), v) != lista.end();
}

template <typename Documento>
Situacao derivar(const Documento& doc, std::span<const Modalidade> modalidades) {
  Situacao s;
  s.homologacao = doc.ambiente == "2";
  // A missing tpEmis (older layouts) is a normal emission.
  if (!doc.tipoEmissao.empty() && doc.tipoEmissao != "1") {
    Contingencia c{"TIPO DE EMISSÃO " + doc.tipoEmissao, doc.dataContingencia,
                   doc.justificativaContingencia};
    // Plain algorithms, not std::ranges: the WebAssembly build's libc++ has none.
    const auto m = std::find_if(modalidades.begin(), modalidades.end(),
                                [&](const Modalidade& x) { return x.codigo == doc.tipoEmissao; });
    if (m != modalidades.end()) {
      c.modalidade = std::string(m->nome);
      c.impressaAntesDaAutorizacao = m->impressaAntes;
    }
    s.contingencia = std::move(c);
  }
  s.comProtocolo = doc.protocolo.has_value();
  s.semProtocolo = doc.ambiente == "1" && !s.comProtocolo &&
                   !(s.contingencia && s.contingencia->impressaAntesDaAutorizacao);
  // Both arms views: a std::string arm would make the whole expression a
  // temporary copy, gone before the view is read.
  const std::string_view cStat =
      doc.protocolo ? std::string_view(doc.protocolo->codigoSituacao) : std::string_view();
  if (contem(kDenegada, cStat))
    s.estado = Estado::Denegado;
  else if (contem(kCancelada, cStat) || doc.cancelamento)
    s.estado = Estado::Cancelado;
  // A protocol without a status (some old files) is taken as the authorization.
  else if (!cStat.empty() && !contem(kAutorizada, cStat))
    s.estado = Estado::NaoAutorizado;
  if (s.estado == Estado::Denegado || s.estado == Estado::NaoAutorizado)
    s.motivo = doc.protocolo->situacao.empty() ? std::string(cStat) : doc.protocolo->situacao;
  return s;
}

}  // namespace

Situacao situacaoDe(const DocumentoNfe& doc) {
  return derivar(doc, kModalidadesNfe);
}

Situacao situacaoDe(const DocumentoCte& doc) {
  return derivar(doc, kModalidadesCte);
}

}  // namespace dorvane::model
