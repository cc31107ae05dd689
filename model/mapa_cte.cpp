#include <string_view>

#include "model/mapas.hpp"
#include "model/unicode.hpp"

namespace dorvane::model {

namespace {

// A CT-e party is absent when its element is missing or empty; its document
// has no third fallback.
std::optional<Parte> lerParteOpcional(const Valor& p, std::string_view elementoEndereco) {
  if (vazio(p)) return std::nullopt;
  return lerParte(p, elementoEndereco, {});
}

std::string rotuloDoTomador(const Valor& ide) {
  std::string codigo;
  for (const auto& v : {ide["toma3"]["toma"], ide["toma4"]["toma"], ide["tomador"]}) {
    codigo = v.texto();
    if (!codigo.empty()) break;
  }
  static constexpr std::pair<std::string_view, std::string_view> kTomadores[] = {
      {"0", "Remetente"},
      {"1", "Expedidor"},
      {"2", "Recebedor"},
      {"3", "Destinatario"},
      {"4", "Outros"}};
  for (const auto& [c, rotulo] : kTomadores) {
    if (codigo == c) return std::string(rotulo);
  }
  return codigo;
}

// One "campo: texto" line per ObsCont, then xObs, joined by line feeds.
std::string textoDeObservacoes(const Valor& compl_) {
  std::string r;
  auto linha = [&r](const std::string& t) {
    if (!r.empty()) r += '\n';
    r += t;
  };
  for (const auto& obs : comoLista(compl_["ObsCont"])) {
    linha(obs["@_xCampo"].texto() + ": " + obs["xTexto"].texto());
  }
  if (auto xObs = compl_["xObs"].texto(); !xObs.empty()) linha(xObs);
  return r;
}

}  // namespace

DocumentoCte mapearCte(const Valor& topo) {
  const auto cte = elementoCte(topo);
  Valor wrapper;
  if (topo["cteProc"]["CTe"].existe())
    wrapper = topo["cteProc"];
  else if (!topo["CTe"].existe() && topo["cteOSProc"]["CTeOS"].existe())
    wrapper = topo["cteOSProc"];
  const auto infCte = cte["infCte"];
  const auto inf = infCte.existe() ? infCte : cte["infCteOS"];
  const auto suplFora = cte["infCTeSupl"];
  const auto supl = suplFora.existe() ? suplFora : inf["infCTeSupl"];
  const auto infProt = wrapper["protCTe"]["infProt"];
  const auto cargaNorm = inf["infCTeNorm"]["infCarga"];
  const auto carga = cargaNorm.existe() ? cargaNorm : inf["infCarga"];
  const auto icms = primeiroComPrefixo(inf["imp"]["ICMS"], "ICMS");
  const auto ide = inf["ide"];

  DocumentoCte d;
  d.chave = inf["@_Id"].texto();
  if (d.chave.starts_with("CTe")) d.chave.erase(0, 3);
  if (d.chave.empty()) d.chave = infProt["chCTe"].texto();
  d.numero = ide["nCT"].texto();
  d.serie = ide["serie"].texto();
  d.modelo = ide["mod"].texto();
  d.cfop = ide["CFOP"].texto();
  d.naturezaOperacao = ide["natOp"].texto();
  d.dataEmissao = ide["dhEmi"].texto();
  d.ambiente = ide["tpAmb"].texto();
  d.modal = ide["modal"].texto();
  d.tipoServico = ide["tpServ"].texto();
  d.origem = {ide["xMunIni"].texto(), ide["UFIni"].texto()};
  d.destino = {ide["xMunFim"].texto(), ide["UFFim"].texto()};
  d.emitente = lerParteOpcional(inf["emit"], "enderEmit");
  d.remetente = lerParteOpcional(inf["rem"], "enderReme");
  d.destinatario = lerParteOpcional(inf["dest"], "enderDest");
  d.expedidor = lerParteOpcional(inf["exped"], "enderExped");
  d.recebedor = lerParteOpcional(inf["receb"], "enderReceb");
  d.tomador = rotuloDoTomador(ide);
  d.valorTotalPrestacao = inf["vPrest"]["vTPrest"].texto();
  d.valorReceber = inf["vPrest"]["vRec"].texto();
  for (const auto& comp : comoLista(inf["vPrest"]["Comp"])) {
    d.componentes.push_back({comp["xNome"].texto(), comp["vComp"].texto()});
  }
  const auto cst = icms["CST"].texto();
  d.impostos = {cst.empty() ? icms["CSOSN"].texto() : cst, icms["vBC"].texto(),
                icms["pICMS"].texto(), icms["vICMS"].texto()};
  d.carga.valorCarga = carga["vCarga"].texto();
  d.carga.produtoPredominante = carga["proPred"].texto();
  for (const auto& q : comoLista(carga["infQ"])) {
    d.carga.quantidades.push_back({q["tpMed"].texto(), q["cUnid"].texto(), q["qCarga"].texto()});
  }
  d.observacoes = textoDeObservacoes(inf["compl"]);
  if (infProt.existe()) {
    d.protocolo = Protocolo{infProt["nProt"].texto(), infProt["dhRecbto"].texto(),
                            infProt["cStat"].texto() + " - " + infProt["xMotivo"].texto()};
  }
  d.qrCode = std::string(aparar(supl["qrCodCTe"].texto()));
  d.ibsCbs = lerIbsCbs(inf["imp"]["IBSCBS"]);
  d.valorTotalDocumento = inf["imp"]["vTotDFe"].texto();
  return d;
}

}  // namespace dorvane::model
