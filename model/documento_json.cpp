#include "model/documento_json.hpp"

#include <nlohmann/json.hpp>

namespace dorvane::model {

namespace {

// Ordered, so fields come out in the document's order and a tree kept as read
// comes back in its own order.
using Json = nlohmann::ordered_json;

// One text field of a record: its JSON name and its member. Each record lists
// its text fields once, in output order, for both directions.
template <typename T>
struct CampoTexto {
  const char* nome;
  std::string T::*membro;
};

constexpr CampoTexto<Endereco> kEndereco[] = {{"logradouro", &Endereco::logradouro},
                                              {"numero", &Endereco::numero},
                                              {"complemento", &Endereco::complemento},
                                              {"bairro", &Endereco::bairro},
                                              {"municipio", &Endereco::municipio},
                                              {"uf", &Endereco::uf},
                                              {"cep", &Endereco::cep},
                                              {"fone", &Endereco::fone},
                                              {"pais", &Endereco::pais}};

// Before "endereco"; "email" comes after it.
constexpr CampoTexto<Parte> kParte[] = {{"documento", &Parte::documento},
                                        {"nome", &Parte::nome},
                                        {"fantasia", &Parte::fantasia},
                                        {"ie", &Parte::ie},
                                        {"im", &Parte::im},
                                        {"suframa", &Parte::suframa},
                                        {"iest", &Parte::iest}};

constexpr CampoTexto<Protocolo> kProtocolo[] = {{"numero", &Protocolo::numero},
                                                {"dataHora", &Protocolo::dataHora},
                                                {"situacao", &Protocolo::situacao},
                                                {"codigoSituacao", &Protocolo::codigoSituacao}};

// After "numero", the one field that is a number.
constexpr CampoTexto<Item> kItem[] = {{"codigo", &Item::codigo},
                                      {"descricao", &Item::descricao},
                                      {"ncm", &Item::ncm},
                                      {"cst", &Item::cst},
                                      {"cfop", &Item::cfop},
                                      {"unidade", &Item::unidade},
                                      {"quantidade", &Item::quantidade},
                                      {"valorUnitario", &Item::valorUnitario},
                                      {"valorTotal", &Item::valorTotal},
                                      {"desconto", &Item::desconto},
                                      {"bcIcms", &Item::bcIcms},
                                      {"valorIcms", &Item::valorIcms},
                                      {"aliqIcms", &Item::aliqIcms},
                                      {"valorIpi", &Item::valorIpi},
                                      {"aliqIpi", &Item::aliqIpi},
                                      {"bcIcmsSt", &Item::bcIcmsSt},
                                      {"valorIcmsSt", &Item::valorIcmsSt},
                                      {"infoAdic", &Item::infoAdic},
                                      {"aliqIs", &Item::aliqIs},
                                      {"valorIs", &Item::valorIs}};

constexpr CampoTexto<Lote> kLote[] = {{"numero", &Lote::numero},
                                      {"fabricacao", &Lote::fabricacao},
                                      {"validade", &Lote::validade},
                                      {"quantidade", &Lote::quantidade}};

constexpr CampoTexto<IbsCbs> kIbsCbs[] = {{"cst", &IbsCbs::cst},
                                          {"classificacao", &IbsCbs::classificacao},
                                          {"base", &IbsCbs::base},
                                          {"aliqIbsUf", &IbsCbs::aliqIbsUf},
                                          {"valorIbsUf", &IbsCbs::valorIbsUf},
                                          {"aliqIbsMun", &IbsCbs::aliqIbsMun},
                                          {"valorIbsMun", &IbsCbs::valorIbsMun},
                                          {"valorIbs", &IbsCbs::valorIbs},
                                          {"aliqCbs", &IbsCbs::aliqCbs},
                                          {"valorCbs", &IbsCbs::valorCbs}};

constexpr CampoTexto<Totais> kTotais[] = {{"bcIcms", &Totais::bcIcms},
                                          {"valorIcms", &Totais::valorIcms},
                                          {"bcIcmsSt", &Totais::bcIcmsSt},
                                          {"valorIcmsSt", &Totais::valorIcmsSt},
                                          {"valorProdutos", &Totais::valorProdutos},
                                          {"valorFrete", &Totais::valorFrete},
                                          {"valorSeguro", &Totais::valorSeguro},
                                          {"valorDesconto", &Totais::valorDesconto},
                                          {"valorOutros", &Totais::valorOutros},
                                          {"valorIpi", &Totais::valorIpi},
                                          {"valorPis", &Totais::valorPis},
                                          {"valorCofins", &Totais::valorCofins},
                                          {"valorTotal", &Totais::valorTotal},
                                          {"valorTributos", &Totais::valorTributos},
                                          {"valorServicos", &Totais::valorServicos},
                                          {"bcIssqn", &Totais::bcIssqn},
                                          {"valorIssqn", &Totais::valorIssqn},
                                          {"valorIs", &Totais::valorIs},
                                          {"valorII", &Totais::valorII},
                                          {"valorIcmsUfDest", &Totais::valorIcmsUfDest},
                                          {"valorIcmsUfRemet", &Totais::valorIcmsUfRemet},
                                          {"valorFcpUfDest", &Totais::valorFcpUfDest},
                                          {"valorFcp", &Totais::valorFcp},
                                          {"valorFcpSt", &Totais::valorFcpSt},
                                          {"valorTotalComIbsCbs", &Totais::valorTotalComIbsCbs}};

constexpr CampoTexto<Transporte> kTransporte[] = {{"modalidade", &Transporte::modalidade},
                                                  {"transportador", &Transporte::transportador},
                                                  {"documento", &Transporte::documento},
                                                  {"ie", &Transporte::ie},
                                                  {"endereco", &Transporte::endereco},
                                                  {"municipio", &Transporte::municipio},
                                                  {"uf", &Transporte::uf},
                                                  {"placa", &Transporte::placa},
                                                  {"ufPlaca", &Transporte::ufPlaca},
                                                  {"rntc", &Transporte::rntc}};

// "volumes" follows the carrier's fields.
constexpr CampoTexto<Volume> kVolume[] = {{"quantidade", &Volume::quantidade},
                                          {"especie", &Volume::especie},
                                          {"marca", &Volume::marca},
                                          {"numeracao", &Volume::numeracao},
                                          {"pesoLiquido", &Volume::pesoLiquido},
                                          {"pesoBruto", &Volume::pesoBruto}};

constexpr CampoTexto<Fatura> kFatura[] = {{"numero", &Fatura::numero},
                                          {"valorOriginal", &Fatura::valorOriginal},
                                          {"desconto", &Fatura::desconto},
                                          {"valorLiquido", &Fatura::valorLiquido}};

constexpr CampoTexto<Duplicata> kDuplicata[] = {{"numero", &Duplicata::numero},
                                                {"vencimento", &Duplicata::vencimento},
                                                {"valor", &Duplicata::valor}};

constexpr CampoTexto<Pagamento> kPagamento[] = {{"forma", &Pagamento::forma},
                                                {"valor", &Pagamento::valor},
                                                {"descricao", &Pagamento::descricao}};

// The envelope, up to the first record.
constexpr CampoTexto<DocumentoNfe> kNfeInicio[] = {
    {"tipo", &DocumentoNfe::tipo},
    {"chave", &DocumentoNfe::chave},
    {"numero", &DocumentoNfe::numero},
    {"serie", &DocumentoNfe::serie},
    {"modelo", &DocumentoNfe::modelo},
    {"naturezaOperacao", &DocumentoNfe::naturezaOperacao},
    {"tipoOperacao", &DocumentoNfe::tipoOperacao},
    {"dataEmissao", &DocumentoNfe::dataEmissao},
    {"dataSaidaEntrada", &DocumentoNfe::dataSaidaEntrada},
    {"ambiente", &DocumentoNfe::ambiente},
    {"finalidade", &DocumentoNfe::finalidade},
    {"tipoEmissao", &DocumentoNfe::tipoEmissao},
    {"dataContingencia", &DocumentoNfe::dataContingencia},
    {"justificativaContingencia", &DocumentoNfe::justificativaContingencia},
    {"regimeTributario", &DocumentoNfe::regimeTributario}};

constexpr CampoTexto<Local> kLocal[] = {{"municipio", &Local::municipio}, {"uf", &Local::uf}};

constexpr CampoTexto<Componente> kComponente[] = {{"nome", &Componente::nome},
                                                  {"valor", &Componente::valor}};

constexpr CampoTexto<ImpostosCte> kImpostos[] = {{"icmsCst", &ImpostosCte::icmsCst},
                                                 {"bcIcms", &ImpostosCte::bcIcms},
                                                 {"aliqIcms", &ImpostosCte::aliqIcms},
                                                 {"valorIcms", &ImpostosCte::valorIcms}};

constexpr CampoTexto<QuantidadeCarga> kQuantidade[] = {{"tipo", &QuantidadeCarga::tipo},
                                                       {"unidade", &QuantidadeCarga::unidade},
                                                       {"valor", &QuantidadeCarga::valor}};

constexpr CampoTexto<DocumentoCte> kCteInicio[] = {
    {"tipo", &DocumentoCte::tipo},
    {"chave", &DocumentoCte::chave},
    {"numero", &DocumentoCte::numero},
    {"serie", &DocumentoCte::serie},
    {"modelo", &DocumentoCte::modelo},
    {"cfop", &DocumentoCte::cfop},
    {"naturezaOperacao", &DocumentoCte::naturezaOperacao},
    {"dataEmissao", &DocumentoCte::dataEmissao},
    {"ambiente", &DocumentoCte::ambiente},
    {"modal", &DocumentoCte::modal},
    {"tipoServico", &DocumentoCte::tipoServico},
    {"tipoEmissao", &DocumentoCte::tipoEmissao},
    {"dataContingencia", &DocumentoCte::dataContingencia},
    {"justificativaContingencia", &DocumentoCte::justificativaContingencia},
    {"tipoCte", &DocumentoCte::tipoCte}};

constexpr CampoTexto<DocumentoOriginario> kDocumentoOriginario[] = {
    {"grupo", &DocumentoOriginario::grupo},
    {"modelo", &DocumentoOriginario::modelo},
    {"descricao", &DocumentoOriginario::descricao},
    {"chave", &DocumentoOriginario::chave},
    {"numero", &DocumentoOriginario::numero},
    {"serie", &DocumentoOriginario::serie},
    {"dataEmissao", &DocumentoOriginario::dataEmissao},
    {"valor", &DocumentoOriginario::valor}};

// "manuseio", "perigosos" and "balsas" follow these.
constexpr CampoTexto<DadosModal> kModal[] = {{"rntrc", &DadosModal::rntrc},
                                             {"minuta", &DadosModal::minuta},
                                             {"oca", &DadosModal::oca},
                                             {"previsaoEntrega", &DadosModal::previsaoEntrega},
                                             {"classeTarifa", &DadosModal::classeTarifa},
                                             {"codigoTarifa", &DadosModal::codigoTarifa},
                                             {"valorTarifa", &DadosModal::valorTarifa},
                                             {"dimensoes", &DadosModal::dimensoes},
                                             {"navio", &DadosModal::navio},
                                             {"afrmm", &DadosModal::afrmm},
                                             {"baseAfrmm", &DadosModal::baseAfrmm},
                                             {"viagem", &DadosModal::viagem},
                                             {"direcao", &DadosModal::direcao},
                                             {"irin", &DadosModal::irin},
                                             {"tipoNavegacao", &DadosModal::tipoNavegacao},
                                             {"fluxo", &DadosModal::fluxo},
                                             {"tipoTrafego", &DadosModal::tipoTrafego},
                                             {"valorFrete", &DadosModal::valorFrete},
                                             {"inicio", &DadosModal::inicio},
                                             {"fim", &DadosModal::fim},
                                             {"valorTarifaDuto", &DadosModal::valorTarifaDuto},
                                             {"cotm", &DadosModal::cotm},
                                             {"negociavel", &DadosModal::negociavel},
                                             {"seguradora", &DadosModal::seguradora},
                                             {"cnpjSeguradora", &DadosModal::cnpjSeguradora},
                                             {"apolice", &DadosModal::apolice},
                                             {"averbacao", &DadosModal::averbacao},
                                             {"taf", &DadosModal::taf},
                                             {"registroEstadual", &DadosModal::registroEstadual},
                                             {"placa", &DadosModal::placa},
                                             {"ufPlaca", &DadosModal::ufPlaca},
                                             {"renavam", &DadosModal::renavam},
                                             {"tipoFretamento", &DadosModal::tipoFretamento},
                                             {"dataViagem", &DadosModal::dataViagem}};

constexpr CampoTexto<PerigosoAereo> kPerigoso[] = {{"onu", &PerigosoAereo::onu},
                                                   {"embalagens", &PerigosoAereo::embalagens},
                                                   {"quantidade", &PerigosoAereo::quantidade},
                                                   {"unidade", &PerigosoAereo::unidade}};

constexpr CampoTexto<Servico> kServico[] = {{"descricao", &Servico::descricao},
                                            {"quantidade", &Servico::quantidade}};

// "quantidades" follows these.
constexpr CampoTexto<Carga> kCarga[] = {{"valorCarga", &Carga::valorCarga},
                                        {"produtoPredominante", &Carga::produtoPredominante},
                                        {"outrasCaracteristicas", &Carga::outrasCaracteristicas}};

// ---- Document to JSON ------------------------------------------------------

template <typename T, std::size_t N>
void escreverTextos(Json& r, const T& v, const CampoTexto<T> (&campos)[N]) {
  for (const auto& c : campos) r[c.nome] = v.*(c.membro);
}

template <typename T, std::size_t N>
Json registro(const T& v, const CampoTexto<T> (&campos)[N]) {
  Json r = Json::object();
  escreverTextos(r, v, campos);
  return r;
}

template <typename T, typename F>
Json lista(const std::vector<T>& v, F&& f) {
  Json r = Json::array();
  for (const auto& x : v) r.push_back(f(x));
  return r;
}

template <typename T, std::size_t N>
Json listaDeRegistros(const std::vector<T>& v, const CampoTexto<T> (&campos)[N]) {
  return lista(v, [&campos](const T& x) { return registro(x, campos); });
}

Json paraJson(const ValorArvore& v) {
  switch (v.forma) {
    case ValorArvore::Forma::Texto:
      return v.texto;
    case ValorArvore::Forma::Lista:
      return lista(v.itens, [](const ValorArvore& i) { return paraJson(i); });
    case ValorArvore::Forma::Registro: {
      Json r = Json::object();
      for (const auto& [nome, valor] : v.entradas) r[nome] = paraJson(valor);
      return r;
    }
  }
  return nullptr;
}

Json paraJson(const Parte& p) {
  Json r = registro(p, kParte);
  r["endereco"] = registro(p.endereco, kEndereco);
  r["email"] = p.email;
  return r;
}

Json paraJson(const Protocolo& p) {
  return registro(p, kProtocolo);
}

Json paraJson(const IbsCbs& g) {
  return registro(g, kIbsCbs);
}

template <typename T>
Json paraJson(const std::optional<T>& v) {
  return v ? paraJson(*v) : Json(nullptr);
}

Json paraJson(const Item& i) {
  Json r = {{"numero", i.numero}};
  escreverTextos(r, i, kItem);
  r["lotes"] = listaDeRegistros(i.lotes, kLote);
  r["ibsCbs"] = paraJson(i.ibsCbs);
  return r;
}

Json paraJson(const DocumentoNfe& d) {
  Json r = registro(d, kNfeInicio);
  r["emitente"] = paraJson(d.emitente);
  r["destinatario"] = paraJson(d.destinatario);
  r["retirada"] = paraJson(d.retirada);
  r["entrega"] = paraJson(d.entrega);
  r["itens"] = lista(d.itens, [](const Item& i) { return paraJson(i); });
  r["totais"] = registro(d.totais, kTotais);
  r["fatura"] = registro(d.fatura, kFatura);
  r["duplicatas"] = listaDeRegistros(d.duplicatas, kDuplicata);
  r["transporte"] = registro(d.transporte, kTransporte);
  r["transporte"]["volumes"] = listaDeRegistros(d.transporte.volumes, kVolume);
  r["protocolo"] = paraJson(d.protocolo);
  r["cancelamento"] = paraJson(d.cancelamento);
  r["infoComplementar"] = d.infoComplementar;
  r["infoFisco"] = d.infoFisco;
  r["pagamentos"] = listaDeRegistros(d.pagamentos, kPagamento);
  r["troco"] = d.troco;
  r["qrCode"] = d.qrCode;
  r["urlConsulta"] = d.urlConsulta;
  r["notasReferenciadas"] = d.notasReferenciadas;
  r["reformaTributaria"] = Json{{"total", paraJson(d.reformaTributaria.total)}};
  return r;
}

Json paraJson(const DocumentoCte& d) {
  Json r = registro(d, kCteInicio);
  r["origem"] = registro(d.origem, kLocal);
  r["destino"] = registro(d.destino, kLocal);
  r["emitente"] = paraJson(d.emitente);
  r["remetente"] = paraJson(d.remetente);
  r["destinatario"] = paraJson(d.destinatario);
  r["expedidor"] = paraJson(d.expedidor);
  r["recebedor"] = paraJson(d.recebedor);
  r["tomador"] = d.tomador;
  r["dadosTomador"] = paraJson(d.dadosTomador);
  r["valorTotalPrestacao"] = d.valorTotalPrestacao;
  r["valorReceber"] = d.valorReceber;
  r["componentes"] = listaDeRegistros(d.componentes, kComponente);
  r["impostos"] = registro(d.impostos, kImpostos);
  r["carga"] = registro(d.carga, kCarga);
  r["carga"]["quantidades"] = listaDeRegistros(d.carga.quantidades, kQuantidade);
  r["documentos"] = listaDeRegistros(d.documentos, kDocumentoOriginario);
  r["dadosModal"] = registro(d.dadosModal, kModal);
  r["dadosModal"]["manuseio"] = d.dadosModal.manuseio;
  r["dadosModal"]["perigosos"] = listaDeRegistros(d.dadosModal.perigosos, kPerigoso);
  r["dadosModal"]["balsas"] = d.dadosModal.balsas;
  r["servico"] = registro(d.servico, kServico);
  r["ufsPercurso"] = d.ufsPercurso;
  r["observacoes"] = d.observacoes;
  r["observacoesFisco"] = d.observacoesFisco;
  r["ctesComplementados"] = d.ctesComplementados;
  r["cteSubstituido"] = d.cteSubstituido;
  r["cteAnulado"] = d.cteAnulado;
  r["protocolo"] = paraJson(d.protocolo);
  r["cancelamento"] = paraJson(d.cancelamento);
  r["qrCode"] = d.qrCode;
  r["ibsCbs"] = paraJson(d.ibsCbs);
  r["valorTotalDocumento"] = d.valorTotalDocumento;
  return r;
}

// ---- JSON to document: tolerant, a missing or mistyped field is empty -----

std::string texto(const Json& j, const char* chave) {
  const auto it = j.find(chave);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json& campo(const Json& j, const char* chave) {
  static const Json kNulo;
  const auto it = j.find(chave);
  return it != j.end() ? *it : kNulo;
}

template <typename T, std::size_t N>
void lerTextos(const Json& j, T& v, const CampoTexto<T> (&campos)[N]) {
  for (const auto& c : campos) v.*(c.membro) = texto(j, c.nome);
}

template <typename T, std::size_t N>
T deRegistro(const Json& j, const CampoTexto<T> (&campos)[N]) {
  T v{};
  lerTextos(j, v, campos);
  return v;
}

// The elements of the list at `chave` that are objects, each made by `f`.
template <typename F>
auto listaDe(const Json& j, const char* chave, F&& f) {
  std::vector<decltype(f(j))> r;
  const auto& v = campo(j, chave);
  if (v.is_array())
    for (const auto& x : v)
      if (x.is_object()) r.push_back(f(x));
  return r;
}

template <typename T, std::size_t N>
std::vector<T> registrosDe(const Json& j, const char* chave, const CampoTexto<T> (&campos)[N]) {
  return listaDe(j, chave, [&campos](const Json& x) { return deRegistro(x, campos); });
}

// The strings of the list at `chave`.
std::vector<std::string> textosDe(const Json& j, const char* chave) {
  std::vector<std::string> r;
  if (const auto& v = campo(j, chave); v.is_array())
    for (const auto& x : v)
      if (x.is_string()) r.push_back(x.get<std::string>());
  return r;
}

ValorArvore arvoreDe(const Json& j) {
  ValorArvore v;
  if (j.is_object()) {
    v.forma = ValorArvore::Forma::Registro;
    for (const auto& [nome, filho] : j.items()) v.entradas.push_back({nome, arvoreDe(filho)});
  } else if (j.is_array()) {
    v.forma = ValorArvore::Forma::Lista;
    for (const auto& filho : j) v.itens.push_back(arvoreDe(filho));
  } else {
    v.texto = j.is_string() ? j.get<std::string>() : std::string();
  }
  return v;
}

Parte parteDe(const Json& j) {
  auto p = deRegistro(j, kParte);
  p.endereco = deRegistro(campo(j, "endereco"), kEndereco);
  p.email = texto(j, "email");
  return p;
}

std::optional<Parte> parteOpcional(const Json& j) {
  return j.is_object() ? std::optional(parteDe(j)) : std::nullopt;
}

std::optional<Protocolo> protocoloDe(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  return deRegistro(j, kProtocolo);
}

std::optional<IbsCbs> ibsCbsDe(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  return deRegistro(j, kIbsCbs);
}

Item itemDe(const Json& j) {
  auto i = deRegistro(j, kItem);
  i.lotes = registrosDe(j, "lotes", kLote);
  i.ibsCbs = ibsCbsDe(campo(j, "ibsCbs"));
  if (const auto& n = campo(j, "numero"); n.is_number_integer()) i.numero = n.get<long long>();
  return i;
}

DocumentoNfe nfeDe(const Json& j) {
  auto d = deRegistro(j, kNfeInicio);
  d.emitente = parteDe(campo(j, "emitente"));
  d.destinatario = parteDe(campo(j, "destinatario"));
  d.retirada = parteOpcional(campo(j, "retirada"));
  d.entrega = parteOpcional(campo(j, "entrega"));
  d.itens = listaDe(j, "itens", itemDe);
  d.totais = deRegistro(campo(j, "totais"), kTotais);
  d.fatura = deRegistro(campo(j, "fatura"), kFatura);
  d.duplicatas = registrosDe(j, "duplicatas", kDuplicata);
  const auto& transporte = campo(j, "transporte");
  d.transporte = deRegistro(transporte, kTransporte);
  d.transporte.volumes = registrosDe(transporte, "volumes", kVolume);
  d.protocolo = protocoloDe(campo(j, "protocolo"));
  d.cancelamento = protocoloDe(campo(j, "cancelamento"));
  d.infoComplementar = texto(j, "infoComplementar");
  d.infoFisco = texto(j, "infoFisco");
  d.pagamentos = registrosDe(j, "pagamentos", kPagamento);
  d.troco = texto(j, "troco");
  d.qrCode = texto(j, "qrCode");
  d.urlConsulta = texto(j, "urlConsulta");
  d.notasReferenciadas = textosDe(j, "notasReferenciadas");
  if (const auto& total = campo(campo(j, "reformaTributaria"), "total"); !total.is_null())
    d.reformaTributaria.total = arvoreDe(total);
  return d;
}

DocumentoCte cteDe(const Json& j) {
  auto d = deRegistro(j, kCteInicio);
  d.origem = deRegistro(campo(j, "origem"), kLocal);
  d.destino = deRegistro(campo(j, "destino"), kLocal);
  d.emitente = parteOpcional(campo(j, "emitente"));
  d.remetente = parteOpcional(campo(j, "remetente"));
  d.destinatario = parteOpcional(campo(j, "destinatario"));
  d.expedidor = parteOpcional(campo(j, "expedidor"));
  d.recebedor = parteOpcional(campo(j, "recebedor"));
  d.tomador = texto(j, "tomador");
  d.dadosTomador = parteOpcional(campo(j, "dadosTomador"));
  d.valorTotalPrestacao = texto(j, "valorTotalPrestacao");
  d.valorReceber = texto(j, "valorReceber");
  d.componentes = registrosDe(j, "componentes", kComponente);
  d.impostos = deRegistro(campo(j, "impostos"), kImpostos);
  const auto& carga = campo(j, "carga");
  d.carga = deRegistro(carga, kCarga);
  d.carga.quantidades = registrosDe(carga, "quantidades", kQuantidade);
  d.documentos = registrosDe(j, "documentos", kDocumentoOriginario);
  const auto& modal = campo(j, "dadosModal");
  d.dadosModal = deRegistro(modal, kModal);
  d.dadosModal.manuseio = textosDe(modal, "manuseio");
  d.dadosModal.perigosos = registrosDe(modal, "perigosos", kPerigoso);
  d.dadosModal.balsas = textosDe(modal, "balsas");
  d.servico = deRegistro(campo(j, "servico"), kServico);
  d.ufsPercurso = textosDe(j, "ufsPercurso");
  d.observacoes = texto(j, "observacoes");
  d.observacoesFisco = texto(j, "observacoesFisco");
  d.ctesComplementados = textosDe(j, "ctesComplementados");
  d.cteSubstituido = texto(j, "cteSubstituido");
  d.cteAnulado = texto(j, "cteAnulado");
  d.protocolo = protocoloDe(campo(j, "protocolo"));
  d.cancelamento = protocoloDe(campo(j, "cancelamento"));
  d.qrCode = texto(j, "qrCode");
  d.ibsCbs = ibsCbsDe(campo(j, "ibsCbs"));
  d.valorTotalDocumento = texto(j, "valorTotalDocumento");
  return d;
}

}  // namespace

std::string documentoParaJson(const Documento& doc) {
  const Json j = std::visit([](const auto& d) { return paraJson(d); }, doc);
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

tl::expected<Documento, std::string> documentoDeJson(const std::string& json) {
  const auto j = Json::parse(json, nullptr, false);
  if (!j.is_object()) return tl::unexpected(std::string("Documento inválido."));
  if (texto(j, "tipo") == "cte") return Documento(cteDe(j));
  return Documento(nfeDe(j));
}

}  // namespace dorvane::model
