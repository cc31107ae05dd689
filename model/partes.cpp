#include "model/mapas.hpp"

namespace dorvane::model {

std::string primeiroNaoVazio(std::initializer_list<Valor> valores) {
  for (const auto& v : valores) {
    if (auto t = v.texto(); !t.empty()) return t;
  }
  return {};
}

Parte lerParte(const Valor& v, std::string_view elementoEndereco,
               std::string_view terceiroDocumento) {
  const Registro p(v);
  const Registro e(p[elementoEndereco]);
  Parte r;
  r.documento = primeiroNaoVazio(
      {p["CNPJ"], p["CPF"], terceiroDocumento.empty() ? Valor() : p[terceiroDocumento]});
  r.nome = p["xNome"].texto();
  r.fantasia = p["xFant"].texto();
  r.ie = p["IE"].texto();
  r.im = p["IM"].texto();
  r.suframa = p["ISUF"].texto();
  r.iest = p["IEST"].texto();
  r.endereco = {e["xLgr"].texto(),    e["nro"].texto(),  e["xCpl"].texto(),
                e["xBairro"].texto(), e["xMun"].texto(), e["UF"].texto(),
                e["CEP"].texto(),     e["fone"].texto(), e["xPais"].texto()};
  r.email = p["email"].texto();
  return r;
}

std::optional<IbsCbs> lerIbsCbs(const Valor& v) {
  if (vazio(v)) return std::nullopt;
  const Registro grupo(v);
  const Registro g(grupo["gIBSCBS"]);
  const Registro uf(g["gIBSUF"]);
  const Registro mun(g["gIBSMun"]);
  const Registro cbs(g["gCBS"]);
  return IbsCbs{grupo["CST"].texto(),   grupo["cClassTrib"].texto(), g["vBC"].texto(),
                uf["pIBSUF"].texto(),   uf["vIBSUF"].texto(),        mun["pIBSMun"].texto(),
                mun["vIBSMun"].texto(), g["vIBS"].texto(),           cbs["pCBS"].texto(),
                cbs["vCBS"].texto()};
}

}  // namespace dorvane::model
