// The normalized document: what one XML file becomes after reading.
// Every field holds the text the XML holds (only the item number is a
// number); missing data is the empty text, an empty list or an absent value.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dorvane::model {

// A piece of the document tree kept as read (used for groups the forms do not
// draw but the document carries, such as the IBS/CBS totals).
struct ValorArvore {
  enum class Forma { Texto, Registro, Lista };
  struct Entrada;  // defined below: a vector may hold a type still incomplete here
  Forma forma = Forma::Texto;
  std::string texto;               // Forma::Texto
  std::vector<Entrada> entradas;   // Forma::Registro, in order
  std::vector<ValorArvore> itens;  // Forma::Lista
};

struct ValorArvore::Entrada {
  std::string nome;
  ValorArvore valor;
};

struct Endereco {
  std::string logradouro, numero, complemento, bairro, municipio, uf, cep, fone, pais;
};

struct Parte {
  std::string documento, nome, fantasia, ie, im;
  std::string suframa;  // ISUF, the SUFRAMA registration
  std::string iest;     // IEST, the registration as tax substitute in another state
  Endereco endereco;
  std::string email;
};

// An authorization protocol, or the registration of an event: `situacao` is
// "cStat - xMotivo" as shown, `codigoSituacao` the cStat alone.
struct Protocolo {
  std::string numero, dataHora, situacao;
  std::string codigoSituacao = {};
};

// The IBS/CBS group of an NF-e item or of a CT-e (2026 tax reform):
// `IBSCBS` with its CST and tax classification, and the rates and values of
// its `gIBSCBS` (state and municipal IBS, CBS).
struct IbsCbs {
  std::string cst, classificacao, base, aliqIbsUf, valorIbsUf, aliqIbsMun, valorIbsMun, valorIbs,
      aliqCbs, valorCbs;
};

// ---- NF-e and NFC-e ------------------------------------------------------

// A batch of a traced product (rastro), as written.
struct Lote {
  std::string numero{}, fabricacao{}, validade{}, quantidade{};
};

struct Item {
  long long numero = 0;
  std::string codigo, descricao, ncm, cst, cfop, unidade, quantidade, valorUnitario, valorTotal,
      desconto, bcIcms, valorIcms, aliqIcms, valorIpi, aliqIpi, bcIcmsSt, valorIcmsSt, infoAdic;
  std::vector<Lote> lotes;
  std::optional<IbsCbs> ibsCbs;  // absent when the item has no IBSCBS group
  std::string aliqIs, valorIs;   // selective tax (IS) of the item
};

struct Totais {
  std::string bcIcms, valorIcms, bcIcmsSt, valorIcmsSt, valorProdutos, valorFrete, valorSeguro,
      valorDesconto, valorOutros, valorIpi, valorPis, valorCofins, valorTotal, valorTributos,
      valorServicos, bcIssqn, valorIssqn;
  std::string valorIs;  // ISTot/vIS: the selective tax sits beside the IBS/CBS totals
  // ICMSTot: import tax, the destination state's ICMS and the poverty funds.
  std::string valorII, valorIcmsUfDest, valorIcmsUfRemet, valorFcpUfDest, valorFcp, valorFcpSt;
  std::string valorTotalComIbsCbs;  // total/vNFTot: the document's total with IBS/CBS
};

// cobr/fat: the invoice the instalments belong to.
struct Fatura {
  std::string numero, valorOriginal, desconto, valorLiquido;
};

struct Duplicata {
  std::string numero, vencimento, valor;
};

// One vol group: a kind of packing and how many of it.
struct Volume {
  std::string quantidade{}, especie{}, marca{}, numeracao{}, pesoLiquido{}, pesoBruto{};
};

struct Transporte {
  // modalidade: the freight code (modFrete) as written; the form labels it.
  std::string modalidade, transportador, documento, ie, endereco, municipio, uf, placa, ufPlaca;
  std::string rntc;  // veicTransp/RNTC, the carrier's ANTT registration
  std::vector<Volume> volumes;
};

struct Pagamento {
  std::string forma, valor;
  std::string descricao = {};  // xPag: what "99 - Outros" stands for
};

struct ReformaTributaria {
  std::optional<ValorArvore> total;
};

struct DocumentoNfe {
  std::string tipo;  // "nfe" or "nfce"
  std::string chave, numero, serie, modelo, naturezaOperacao, tipoOperacao, dataEmissao,
      dataSaidaEntrada, ambiente, finalidade;
  // ide/tpEmis, and when in contingency ide/dhCont and ide/xJust.
  std::string tipoEmissao, dataContingencia, justificativaContingencia;
  std::string regimeTributario;  // emit/CRT
  Parte emitente, destinatario;
  // The pickup and delivery places when other than the parties' addresses.
  std::optional<Parte> retirada, entrega;
  std::vector<Item> itens;
  Totais totais;
  Fatura fatura;
  std::vector<Duplicata> duplicatas;
  Transporte transporte;
  std::optional<Protocolo> protocolo;
  // A registered cancellation event for this key saved in the same file.
  std::optional<Protocolo> cancelamento;
  std::string infoComplementar, infoFisco;
  std::vector<Pagamento> pagamentos;
  std::string troco;  // pag/vTroco
  std::string qrCode, urlConsulta;
  std::vector<std::string> notasReferenciadas;
  ReformaTributaria reformaTributaria;
};

// ---- CT-e and CT-e OS ----------------------------------------------------

struct Local {
  std::string municipio, uf;
};

struct Componente {
  std::string nome, valor;
};

struct ImpostosCte {
  std::string icmsCst, bcIcms, aliqIcms, valorIcms;
};

struct QuantidadeCarga {
  std::string tipo, unidade, valor;
};

struct Carga {
  std::string valorCarga, produtoPredominante, outrasCaracteristicas;
  std::vector<QuantidadeCarga> quantidades;
};

// One source document of the transport (infDoc of a CT-e, infDocRef of a
// CT-e OS). `grupo` is the element it came from: "infNFe", "infNF",
// "infOutros", "infDCe" or "infDocRef"; `modelo` is infNF/mod or
// infOutros/tpDoc as written.
// Members have initializers so that designated initializers may name only
// the fields a group has.
struct DocumentoOriginario {
  std::string grupo{}, modelo{}, descricao{}, chave{}, numero{}, serie{}, dataEmissao{}, valor{};
};

// One dangerous good of the air modal (aereo/peri): its UN number, the
// packages and the total quantity with its unit code (uniAP) as written.
struct PerigosoAereo {
  std::string onu{}, embalagens{}, quantidade{}, unidade{};
};

// What the XML carries for its transport mode (infModal), one group each;
// codes as written (the form labels them).
struct DadosModal {
  std::string rntrc{};  // rodo
  // aereo: the tariff is tarifa/CL, cTar and vTar; `dimensoes` natCarga/xDime.
  std::string minuta{}, oca{}, previsaoEntrega{}, classeTarifa{}, codigoTarifa{}, valorTarifa{},
      dimensoes{};
  std::vector<std::string> manuseio{};     // aereo/natCarga/cInfManu
  std::vector<PerigosoAereo> perigosos{};  // aereo/peri
  std::string navio{}, afrmm{}, baseAfrmm{}, viagem{}, direcao{}, irin{}, tipoNavegacao{};  // aquav
  std::vector<std::string> balsas{};                 // aquav/balsa/xBalsa
  std::string fluxo{}, tipoTrafego{}, valorFrete{};  // ferrov (valorFrete: trafMut/vFrete)
  std::string inicio{}, fim{}, valorTarifaDuto{};    // duto
  // multimodal: indNegociavel, and the insurance of seg.
  std::string cotm{}, negociavel{}, seguradora{}, cnpjSeguradora{}, apolice{}, averbacao{};
  // rodoOS (placa also rodo/veic); the charter of infFretamento.
  std::string taf{}, registroEstadual{}, placa{}, ufPlaca{}, renavam{}, tipoFretamento{},
      dataViagem{};
};

// The service of a CT-e OS (infServico).
struct Servico {
  std::string descricao, quantidade;
};

struct DocumentoCte {
  std::string tipo = "cte";
  std::string chave, numero, serie, modelo, cfop, naturezaOperacao, dataEmissao, ambiente, modal,
      tipoServico, tipoCte;
  std::string tipoEmissao, dataContingencia, justificativaContingencia;
  Local origem, destino;
  std::optional<Parte> emitente, remetente, destinatario, expedidor, recebedor;
  // tomador: the taker's code (toma) as written; the form labels it.
  std::string tomador, valorTotalPrestacao, valorReceber;
  // The taker's own data: the party toma3 names, or toma4 / the CT-e OS toma.
  std::optional<Parte> dadosTomador;
  std::vector<Componente> componentes;
  ImpostosCte impostos;
  Carga carga;
  std::vector<DocumentoOriginario> documentos;
  DadosModal dadosModal;
  Servico servico;
  std::vector<std::string> ufsPercurso;
  // ObsCont ("campo: texto") and xObs, one line each; ObsFisco the same, for
  // the fisco's box. Indentation runs are collapsed.
  std::string observacoes, observacoesFisco;
  // The CT-e this one complements (infCteComp/chCTe, up to ten), substitutes
  // (infCTeNorm/infCteSub/chCte) or annuls (infCteAnu/chCte, 3.00).
  std::vector<std::string> ctesComplementados;
  std::string cteSubstituido, cteAnulado;
  std::optional<Protocolo> protocolo, cancelamento;
  std::string qrCode;
  std::optional<IbsCbs> ibsCbs;     // imp/IBSCBS: a CT-e's IBS/CBS is its totals
  std::string valorTotalDocumento;  // imp/vTotDFe: the service with IBS/CBS
};

using Documento = std::variant<DocumentoNfe, DocumentoCte>;

// A CT-e OS (model 67) shares the record of the CT-e.
inline bool ehCteOs(const DocumentoCte& d) {
  return d.modelo == "67";
}

// Envelope fields shared by both families.
inline const std::string& tipoDe(const Documento& d) {
  return std::visit([](const auto& x) -> const std::string& { return x.tipo; }, d);
}
inline const std::string& chaveDe(const Documento& d) {
  return std::visit([](const auto& x) -> const std::string& { return x.chave; }, d);
}
inline const std::string& numeroDe(const Documento& d) {
  return std::visit([](const auto& x) -> const std::string& { return x.numero; }, d);
}

}  // namespace dorvane::model
