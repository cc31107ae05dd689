#include <charconv>
#include <string_view>
#include <vector>

#include "model/formatar.hpp"
#include "model/mapas.hpp"
#include "model/unicode.hpp"

namespace dorvane::model {

namespace {

// The item number as written; a missing or non-numeric attribute gives 0.
long long numeroDoItem(const Valor& atributo) {
  const auto t = atributo.texto();
  long long n = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), n);
  return erro == std::errc() && fim == t.data() + t.size() ? n : 0;
}

std::vector<Lote> lerLotes(const Valor& prod) {
  std::vector<Lote> r;
  for (const auto& rastro : comoLista(prod["rastro"])) {
    r.push_back({rastro["nLote"].texto(), rastro["dFab"].texto(), rastro["dVal"].texto(),
                 rastro["qLote"].texto()});
  }
  return r;
}

Item lerItem(const Valor& v) {
  // Items are most of a large document: each record is indexed once.
  const Registro det(v);
  const Registro prod(det["prod"]);
  const Registro imposto(det["imposto"]);
  const Registro icms(primeiroComPrefixo(imposto["ICMS"], "ICMS"));
  const Registro ipi(imposto["IPI"]["IPITrib"]);
  Item i;
  i.numero = numeroDoItem(det["@_nItem"]);
  i.codigo = prod["cProd"].texto();
  i.descricao = prod["xProd"].texto();
  i.ncm = prod["NCM"].texto();
  if (icms.valor().existe()) {
    auto cst = icms["CST"].texto();
    i.cst = icms["orig"].texto() + (cst.empty() ? icms["CSOSN"].texto() : cst);
  }
  i.cfop = prod["CFOP"].texto();
  i.unidade = prod["uCom"].texto();
  i.quantidade = prod["qCom"].texto();
  i.valorUnitario = prod["vUnCom"].texto();
  i.valorTotal = prod["vProd"].texto();
  i.desconto = prod["vDesc"].texto();
  i.bcIcms = icms["vBC"].texto();
  i.valorIcms = icms["vICMS"].texto();
  i.aliqIcms = icms["pICMS"].texto();
  i.valorIpi = ipi["vIPI"].texto();
  i.aliqIpi = ipi["pIPI"].texto();
  i.bcIcmsSt = icms["vBCST"].texto();
  i.valorIcmsSt = icms["vICMSST"].texto();
  i.infoAdic = det["infAdProd"].texto();
  i.lotes = lerLotes(prod.valor());
  i.ibsCbs = lerIbsCbs(imposto["IBSCBS"]);
  const auto is = imposto["IS"];
  i.aliqIs = is["pIS"].texto();
  i.valorIs = is["vIS"].texto();
  return i;
}

Totais lerTotais(const Valor& total) {
  const auto t = total["ICMSTot"];
  const auto iss = total["ISSQNtot"];
  Totais r;
  r.bcIcms = t["vBC"].texto();
  r.valorIcms = t["vICMS"].texto();
  r.bcIcmsSt = t["vBCST"].texto();
  r.valorIcmsSt = t["vST"].texto();
  r.valorProdutos = t["vProd"].texto();
  r.valorFrete = t["vFrete"].texto();
  r.valorSeguro = t["vSeg"].texto();
  r.valorDesconto = t["vDesc"].texto();
  r.valorOutros = t["vOutro"].texto();
  r.valorIpi = t["vIPI"].texto();
  r.valorPis = t["vPIS"].texto();
  r.valorCofins = t["vCOFINS"].texto();
  r.valorTotal = t["vNF"].texto();
  r.valorTributos = t["vTotTrib"].texto();
  r.valorServicos = iss["vServ"].texto();
  r.bcIssqn = iss["vBC"].texto();
  r.valorIssqn = iss["vISS"].texto();
  r.valorIs = total["ISTot"]["vIS"].texto();
  r.valorII = t["vII"].texto();
  r.valorIcmsUfDest = t["vICMSUFDest"].texto();
  r.valorIcmsUfRemet = t["vICMSUFRemet"].texto();
  r.valorFcpUfDest = t["vFCPUFDest"].texto();
  r.valorFcp = t["vFCP"].texto();
  r.valorFcpSt = t["vFCPST"].texto();
  r.valorTotalComIbsCbs = total["vNFTot"].texto();
  return r;
}

Transporte lerTransporte(const Valor& transp) {
  const auto transporta = transp["transporta"];
  const auto veiculo = transp["veicTransp"];
  Transporte r;
  r.modalidade = transp["modFrete"].texto();
  r.transportador = transporta["xNome"].texto();
  r.documento = primeiroNaoVazio({transporta["CNPJ"], transporta["CPF"]});
  r.ie = transporta["IE"].texto();
  r.endereco = transporta["xEnder"].texto();
  r.municipio = transporta["xMun"].texto();
  r.uf = transporta["UF"].texto();
  r.placa = veiculo["placa"].texto();
  r.ufPlaca = veiculo["UF"].texto();
  r.rntc = veiculo["RNTC"].texto();
  for (const auto& vol : comoLista(transp["vol"])) {
    r.volumes.push_back({vol["qVol"].texto(), vol["esp"].texto(), vol["marca"].texto(),
                         vol["nVol"].texto(), vol["pesoL"].texto(), vol["pesoB"].texto()});
  }
  return r;
}

// retirada and entrega: a party whose address fields sit in the group itself.
std::optional<Parte> lerLocal(const Valor& v) {
  if (vazio(v)) return std::nullopt;
  const Registro l(v);
  Parte p;
  p.documento = primeiroNaoVazio({l["CNPJ"], l["CPF"]});
  p.nome = l["xNome"].texto();
  p.ie = l["IE"].texto();
  p.endereco = {l["xLgr"].texto(),    l["nro"].texto(),  l["xCpl"].texto(),
                l["xBairro"].texto(), l["xMun"].texto(), l["UF"].texto(),
                l["CEP"].texto(),     l["fone"].texto(), l["xPais"].texto()};
  p.email = l["email"].texto();
  return p;
}

}  // namespace

DocumentoNfe mapearNfe(const Valor& topo, std::string tipo) {
  const auto wrapper = topo["nfeProc"];
  const auto nfeDentro = wrapper["NFe"];
  const auto nfe = nfeDentro.existe() ? nfeDentro : topo["NFe"];
  const Registro inf(nfe["infNFe"]);
  const auto supl = nfe["infNFeSupl"];
  const Registro ide(inf["ide"]);

  DocumentoNfe d;
  d.tipo = std::move(tipo);
  auto envelope = lerEnvelope(wrapper, nfe["infNFe"], "NFe");
  d.chave = std::move(envelope.chave);
  d.protocolo = std::move(envelope.protocolo);
  d.cancelamento = std::move(envelope.cancelamento);
  d.numero = ide["nNF"].texto();
  d.serie = ide["serie"].texto();
  d.modelo = ide["mod"].texto();
  d.naturezaOperacao = ide["natOp"].texto();
  d.tipoOperacao = ide["tpNF"].texto();
  d.dataEmissao = primeiroNaoVazio({ide["dhEmi"], ide["dEmi"]});
  d.dataSaidaEntrada = primeiroNaoVazio({ide["dhSaiEnt"], ide["dSaiEnt"]});
  d.ambiente = ide["tpAmb"].texto();
  d.tipoEmissao = ide["tpEmis"].texto();
  d.dataContingencia = ide["dhCont"].texto();
  d.justificativaContingencia = ide["xJust"].texto();
  d.finalidade = ide["finNFe"].texto();
  // NF-e parties may be foreign: idEstrangeiro is the third document.
  d.emitente = lerParte(inf["emit"], "enderEmit", "idEstrangeiro");
  d.destinatario = lerParte(inf["dest"], "enderDest", "idEstrangeiro");
  d.regimeTributario = inf["emit"]["CRT"].texto();
  d.retirada = lerLocal(inf["retirada"]);
  d.entrega = lerLocal(inf["entrega"]);
  const auto dets = comoLista(inf["det"]);
  d.itens.reserve(dets.size());
  for (const auto& det : dets) d.itens.push_back(lerItem(det));
  d.totais = lerTotais(inf["total"]);
  const auto fat = inf["cobr"]["fat"];
  d.fatura = {fat["nFat"].texto(), fat["vOrig"].texto(), fat["vDesc"].texto(), fat["vLiq"].texto()};
  for (const auto& dup : comoLista(inf["cobr"]["dup"])) {
    d.duplicatas.push_back({dup["nDup"].texto(), dup["dVenc"].texto(), dup["vDup"].texto()});
  }
  d.transporte = lerTransporte(inf["transp"]);
  d.infoComplementar = inf["infAdic"]["infCpl"].texto();
  d.infoFisco = inf["infAdic"]["infAdFisco"].texto();
  // Layout 4.00 lists the payments as detPag inside one pag; layout 3.10
  // repeats pag itself, each with its own tPag and vPag.
  for (const auto& pag : comoLista(inf["pag"])) {
    auto detalhes = comoLista(pag["detPag"]);
    if (detalhes.empty() && (pag["tPag"].existe() || pag["vPag"].existe())) detalhes = {pag};
    for (const auto& det : detalhes) {
      d.pagamentos.push_back({det["tPag"].texto(), det["vPag"].texto(), det["xPag"].texto()});
    }
    if (auto troco = pag["vTroco"].texto(); !troco.empty()) d.troco = troco;
  }
  d.qrCode = supl["qrCode"].texto();
  d.urlConsulta = supl["urlChave"].texto();
  for (const auto& ref : comoLista(ide["NFref"])) {
    if (auto chave = ref["refNFe"].texto(); !chave.empty()) d.notasReferenciadas.push_back(chave);
  }
  if (const auto ibscbs = inf["total"]["IBSCBSTot"]; ibscbs.existe()) {
    d.reformaTributaria.total = ibscbs.copiar();
  }
  return d;
}

}  // namespace dorvane::model
