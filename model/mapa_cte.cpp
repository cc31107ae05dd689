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

// The text with each run of white space made one space, except a single line
// break alone, which the issuer meant: a break with indentation around it, or
// blank lines, came from how the XML was laid out.
std::string colapsarEspacos(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  std::size_t quebras = 0, brancos = 0;
  auto fecharRun = [&r, &quebras, &brancos] {
    if (quebras + brancos > 0) r += quebras == 1 && brancos == 0 ? '\n' : ' ';
    quebras = brancos = 0;
  };
  for (std::size_t pos = 0; pos < texto.size();) {
    const std::size_t inicio = pos;
    const char32_t c = lerUtf8(texto, pos);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && pos < texto.size() && texto[pos] == '\n') ++pos;
      ++quebras;
    } else if (ehEspaco(c)) {
      ++brancos;
    } else {
      fecharRun();
      r.append(texto.substr(inicio, pos - inicio));
    }
  }
  return std::string(aparar(r));
}

// One "campo: texto" line per ObsCont (or ObsFisco), then each xObs, joined
// by line feeds.
std::string textoDeObservacoes(const Valor& compl_, std::string_view grupo, bool comXObs) {
  std::string r;
  auto linha = [&r](std::string_view t) {
    const std::string limpo = colapsarEspacos(t);
    if (limpo.empty()) return;
    if (!r.empty()) r += '\n';
    r += limpo;
  };
  for (const auto& obs : comoLista(compl_[grupo])) {
    linha(obs["@_xCampo"].texto() + ": " + obs["xTexto"].texto());
  }
  if (comXObs) {
    for (const auto& xObs : comoLista(compl_["xObs"])) linha(xObs.texto());
  }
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

std::vector<std::string> textos(const Valor& lista) {
  std::vector<std::string> r;
  for (const auto& v : comoLista(lista)) {
    if (auto t = v.texto(); !t.empty()) r.push_back(std::move(t));
  }
  return r;
}

void lerAereo(const Valor& aereo, DadosModal& m) {
  m.minuta = aereo["nMinu"].texto();
  m.oca = aereo["nOCA"].texto();
  m.previsaoEntrega = aereo["dPrevAereo"].texto();
  m.classeTarifa = aereo["tarifa"]["CL"].texto();
  m.codigoTarifa = aereo["tarifa"]["cTar"].texto();
  m.valorTarifa = aereo["tarifa"]["vTar"].texto();
  m.dimensoes = aereo["natCarga"]["xDime"].texto();
  m.manuseio = textos(aereo["natCarga"]["cInfManu"]);
  for (const auto& p : comoLista(aereo["peri"])) {
    m.perigosos.push_back({.onu = p["nONU"].texto(),
                           .embalagens = p["qTotEmb"].texto(),
                           .quantidade = p["infTotAP"]["qTotProd"].texto(),
                           .unidade = p["infTotAP"]["uniAP"].texto()});
  }
}

void lerAquaviario(const Valor& aquav, DadosModal& m) {
  m.navio = aquav["xNavio"].texto();
  m.afrmm = aquav["vAFRMM"].texto();
  m.baseAfrmm = aquav["vPrest"].texto();
  m.viagem = aquav["nViag"].texto();
  m.direcao = aquav["direc"].texto();
  m.irin = aquav["irin"].texto();
  m.tipoNavegacao = aquav["tpNav"].texto();
  for (const auto& b : comoLista(aquav["balsa"])) {
    if (auto nome = b["xBalsa"].texto(); !nome.empty()) m.balsas.push_back(std::move(nome));
  }
}

// The insurance sits in multimodal/seg; some files put seg beside the
// multimodal group, or the policy inside infSeg.
void lerMultimodal(const Valor& infModal, DadosModal& m) {
  const auto multimodal = infModal["multimodal"];
  m.cotm = multimodal["COTM"].texto();
  m.negociavel = multimodal["indNegociavel"].texto();
  const auto seg = multimodal["seg"].existe() ? multimodal["seg"] : infModal["seg"];
  const auto infSeg = seg["infSeg"];
  m.seguradora = infSeg["xSeg"].texto();
  m.cnpjSeguradora = infSeg["CNPJ"].texto();
  m.apolice = primeiroNaoVazio({seg["nApol"], infSeg["nApol"]});
  m.averbacao = primeiroNaoVazio({seg["nAver"], infSeg["nAver"]});
}

DadosModal lerModal(const Valor& infModal) {
  const auto rodo = infModal["rodo"];
  const auto ferrov = infModal["ferrov"];
  const auto duto = infModal["duto"];
  const auto rodoOS = infModal["rodoOS"];
  // A CT-e OS names one vehicle; an older road CT-e may list several.
  const auto veiculos = comoLista(rodoOS.existe() ? rodoOS["veic"] : rodo["veic"]);
  const auto veiculo = veiculos.empty() ? Valor() : veiculos.front();
  DadosModal m;
  m.rntrc = rodo["RNTRC"].texto();
  lerAereo(infModal["aereo"], m);
  lerAquaviario(infModal["aquav"], m);
  m.fluxo = ferrov["fluxo"].texto();
  m.tipoTrafego = ferrov["tpTraf"].texto();
  m.valorFrete = ferrov["trafMut"]["vFrete"].texto();
  m.inicio = duto["dIni"].texto();
  m.fim = duto["dFim"].texto();
  m.valorTarifaDuto = duto["vTar"].texto();
  lerMultimodal(infModal, m);
  m.taf = rodoOS["TAF"].texto();
  m.registroEstadual = rodoOS["NroRegEstadual"].texto();
  m.placa = veiculo["placa"].texto();
  m.ufPlaca = veiculo["UF"].texto();
  m.renavam = veiculo["RENAVAM"].texto();
  m.tipoFretamento = rodoOS["infFretamento"]["tpFretamento"].texto();
  m.dataViagem = rodoOS["infFretamento"]["dhViagem"].texto();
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
  d.observacoes = textoDeObservacoes(inf["compl"], "ObsCont", true);
  d.observacoesFisco = textoDeObservacoes(inf["compl"], "ObsFisco", false);
  for (const auto& comp : comoLista(inf["infCteComp"])) {
    if (auto chave = comp["chCTe"].texto(); !chave.empty()) {
      d.ctesComplementados.push_back(std::move(chave));
    }
  }
  d.cteSubstituido = norm["infCteSub"]["chCte"].texto();
  d.cteAnulado = inf["infCteAnu"]["chCte"].texto();
  d.qrCode = std::string(aparar(supl["qrCodCTe"].texto()));
  d.ibsCbs = lerIbsCbs(inf["imp"]["IBSCBS"]);
  d.valorTotalDocumento = inf["imp"]["vTotDFe"].texto();
  return d;
}

}  // namespace dorvane::model
