#include <string_view>
#include <vector>

#include "model/mapas.hpp"
#include "model/unicode.hpp"

namespace dorvane::model {

namespace {

// A CT-e party is absent when its element is missing or empty; its document
// has no third fallback.
std::optional<Parte> lerParteOpcional(const Valor& p, std::string_view elementoEndereco) {
  if (vazio(p)) return std::nullopt;
  auto r = lerParte(p, elementoEndereco, {});
  // CT-e parties keep their phone beside the address, the issuer inside it.
  if (r.endereco.fone.empty()) r.endereco.fone = p["fone"].texto();
  return r;
}

// The code of the service taker; toma03 is the older spelling of toma3.
std::string codigoDoTomador(const Valor& ide) {
  return primeiroNaoVazio(
      {ide["toma3"]["toma"], ide["toma03"]["toma"], ide["toma4"]["toma"], ide["tomador"]});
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

// The taker's data: the party the code names, or the taker's own group
// (toma4, or toma in a CT-e OS) when it is another company.
std::optional<Parte> dadosDoTomador(const Valor& inf, const DocumentoCte& d) {
  if (inf["toma"].existe()) return lerParteOpcional(inf["toma"], "enderToma");
  const auto ide = inf["ide"];
  const std::string codigo = codigoDoTomador(ide);
  if (codigo == "0") return d.remetente;
  if (codigo == "1") return d.expedidor;
  if (codigo == "2") return d.recebedor;
  if (codigo == "3") return d.destinatario;
  return lerParteOpcional(ide["toma4"], "enderToma");
}

// The source documents: infDoc of a CT-e (one kind per document, by schema),
// infDocRef of a CT-e OS.
std::vector<DocumentoOriginario> lerDocumentos(const Valor& norm) {
  std::vector<DocumentoOriginario> r;
  const auto infDoc = norm["infDoc"];
  for (const auto& n : comoLista(infDoc["infNFe"])) {
    r.push_back({.grupo = "infNFe", .chave = n["chave"].texto()});
  }
  for (const auto& n : comoLista(infDoc["infNF"])) {
    r.push_back({.grupo = "infNF",
                 .modelo = n["mod"].texto(),
                 .numero = n["nDoc"].texto(),
                 .serie = n["serie"].texto(),
                 .dataEmissao = n["dEmi"].texto(),
                 .valor = n["vNF"].texto()});
  }
  for (const auto& n : comoLista(infDoc["infOutros"])) {
    r.push_back({.grupo = "infOutros",
                 .modelo = n["tpDoc"].texto(),
                 .descricao = n["descOutros"].texto(),
                 .numero = n["nDoc"].texto(),
                 .dataEmissao = n["dEmi"].texto(),
                 .valor = n["vDocFisc"].texto()});
  }
  for (const auto& n : comoLista(infDoc["infDCe"])) {
    r.push_back({.grupo = "infDCe", .chave = n["chave"].texto()});
  }
  for (const auto& n : comoLista(norm["infDocRef"])) {
    r.push_back({.grupo = "infDocRef",
                 .chave = n["chBPe"].texto(),
                 .numero = n["nDoc"].texto(),
                 .serie = n["serie"].texto(),
                 .dataEmissao = n["dEmi"].texto(),
                 .valor = n["vDoc"].texto()});
  }
  return r;
}

DadosModal lerModal(const Valor& infModal) {
  const auto rodo = infModal["rodo"];
  const auto aereo = infModal["aereo"];
  const auto aquav = infModal["aquav"];
  const auto duto = infModal["duto"];
  const auto rodoOS = infModal["rodoOS"];
  // A CT-e OS names one vehicle; an older road CT-e may list several.
  const auto veiculos = comoLista(rodoOS.existe() ? rodoOS["veic"] : rodo["veic"]);
  const auto veiculo = veiculos.empty() ? Valor() : veiculos.front();
  DadosModal m;
  m.rntrc = rodo["RNTRC"].texto();
  m.minuta = aereo["nMinu"].texto();
  m.oca = aereo["nOCA"].texto();
  m.classeTarifa = aereo["tarifa"]["CL"].texto();
  m.navio = aquav["xNavio"].texto();
  m.afrmm = aquav["vAFRMM"].texto();
  m.fluxo = infModal["ferrov"]["fluxo"].texto();
  m.inicio = duto["dIni"].texto();
  m.fim = duto["dFim"].texto();
  m.cotm = infModal["multimodal"]["COTM"].texto();
  m.taf = rodoOS["TAF"].texto();
  m.registroEstadual = rodoOS["NroRegEstadual"].texto();
  m.placa = veiculo["placa"].texto();
  m.ufPlaca = veiculo["UF"].texto();
  return m;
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
  const auto cargaNorm = inf["infCTeNorm"]["infCarga"];
  const auto carga = cargaNorm.existe() ? cargaNorm : inf["infCarga"];
  const auto icms = primeiroComPrefixo(inf["imp"]["ICMS"], "ICMS");
  const auto ide = inf["ide"];

  DocumentoCte d;
  auto envelope = lerEnvelope(wrapper, inf, "CTe");
  d.chave = std::move(envelope.chave);
  d.protocolo = std::move(envelope.protocolo);
  d.cancelamento = std::move(envelope.cancelamento);
  d.numero = ide["nCT"].texto();
  d.serie = ide["serie"].texto();
  d.modelo = ide["mod"].texto();
  d.cfop = ide["CFOP"].texto();
  d.naturezaOperacao = ide["natOp"].texto();
  d.dataEmissao = ide["dhEmi"].texto();
  d.ambiente = ide["tpAmb"].texto();
  d.tipoEmissao = ide["tpEmis"].texto();
  d.dataContingencia = ide["dhCont"].texto();
  d.justificativaContingencia = ide["xJust"].texto();
  d.modal = ide["modal"].texto();
  d.tipoServico = ide["tpServ"].texto();
  d.tipoCte = ide["tpCTe"].texto();
  d.origem = {ide["xMunIni"].texto(), ide["UFIni"].texto()};
  d.destino = {ide["xMunFim"].texto(), ide["UFFim"].texto()};
  d.emitente = lerParteOpcional(inf["emit"], "enderEmit");
  d.remetente = lerParteOpcional(inf["rem"], "enderReme");
  d.destinatario = lerParteOpcional(inf["dest"], "enderDest");
  d.expedidor = lerParteOpcional(inf["exped"], "enderExped");
  d.recebedor = lerParteOpcional(inf["receb"], "enderReceb");
  d.tomador = codigoDoTomador(ide);
  d.dadosTomador = dadosDoTomador(inf, d);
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
  d.carga.outrasCaracteristicas = carga["xOutCat"].texto();
  for (const auto& q : comoLista(carga["infQ"])) {
    d.carga.quantidades.push_back({q["tpMed"].texto(), q["cUnid"].texto(), q["qCarga"].texto()});
  }
  const auto norm = inf["infCTeNorm"];
  d.documentos = lerDocumentos(norm);
  d.dadosModal = lerModal(norm["infModal"]);
  d.servico = {norm["infServico"]["xDescServ"].texto(),
               norm["infServico"]["infQ"]["qCarga"].texto()};
  for (const auto& p : comoLista(ide["infPercurso"])) {
    if (auto uf = p["UFPer"].texto(); !uf.empty()) d.ufsPercurso.push_back(uf);
  }
  d.observacoes = textoDeObservacoes(inf["compl"]);
  d.qrCode = std::string(aparar(supl["qrCodCTe"].texto()));
  d.ibsCbs = lerIbsCbs(inf["imp"]["IBSCBS"]);
  d.valorTotalDocumento = inf["imp"]["vTotDFe"].texto();
  return d;
}

}  // namespace dorvane::model
