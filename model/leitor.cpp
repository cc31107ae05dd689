#include "model/leitor.hpp"

#include "model/mapas.hpp"
#include "model/unicode.hpp"

namespace dorvane::model {

namespace {

// The NF-e element: NFe inside nfeProc, or a document element NFe.
Valor elementoNfe(const Valor& topo) {
  const auto dentro = topo["nfeProc"]["NFe"];
  return dentro.existe() ? dentro : topo["NFe"];
}

}  // namespace

Valor elementoCte(const Valor& topo) {
  for (const auto& v :
       {topo["cteProc"]["CTe"], topo["CTe"], topo["cteOSProc"]["CTeOS"], topo["CTeOS"]}) {
    if (v.existe()) return v;
  }
  return {};
}

TipoDocumento detectarTipo(const Valor& topo) {
  if (const auto nfe = elementoNfe(topo); nfe.existe()) {
    return nfe["infNFe"]["ide"]["mod"].texto() == "65" ? TipoDocumento::Nfce : TipoDocumento::Nfe;
  }
  if (elementoCte(topo).existe()) return TipoDocumento::Cte;
  return TipoDocumento::Desconhecido;
}

tl::expected<Documento, std::string> lerDocumento(std::string_view texto) {
  if (texto.size() > kMaximoDeCaracteres && contarCaracteres(texto) > kMaximoDeCaracteres) {
    return tl::unexpected(std::string(kMsgMuitoGrande));
  }
  std::string_view resto = texto;
  if (resto.starts_with("\xEF\xBB\xBF")) resto.remove_prefix(3);
  const auto semInicio = apararInicio(resto);
  const auto aparado = apararFim(semInicio);
  if (!aparado.starts_with('<')) return tl::unexpected(std::string(kMsgNaoEhXml));

  // Error positions count lines from the user's text, blank lines included.
  int linhaInicial = 1;
  const auto antes = texto.substr(0, texto.size() - semInicio.size());
  for (std::size_t i = 0; i < antes.size(); ++i) {
    const bool crSozinho = antes[i] == '\r' && (i + 1 >= antes.size() || antes[i + 1] != '\n');
    linhaInicial += antes[i] == '\n' || crSozinho ? 1 : 0;
  }
  auto arvore = Arvore::ler(aparado, linhaInicial);
  if (!arvore) return tl::unexpected(std::move(arvore.error()));

  const auto topo = (*arvore)->topo();
  switch (detectarTipo(topo)) {
    case TipoDocumento::Nfe:
      return mapearNfe(topo, "nfe");
    case TipoDocumento::Nfce:
      return mapearNfe(topo, "nfce");
    case TipoDocumento::Cte:
      return mapearCte(topo);
    case TipoDocumento::Desconhecido:
      break;
  }
  return tl::unexpected(std::string(kMsgTipoDesconhecido));
}

}  // namespace dorvane::model
