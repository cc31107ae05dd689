#include "model/documento_json.hpp"

#include <nlohmann/json.hpp>

namespace dorvane::model {

namespace {

using Json = nlohmann::ordered_json;

Json paraJson(const ValorArvore& v) {
  switch (v.forma) {
    case ValorArvore::Forma::Texto:
      return v.texto;
    case ValorArvore::Forma::Lista: {
      Json r = Json::array();
      for (const auto& i : v.itens) r.push_back(paraJson(i));
      return r;
    }
    case ValorArvore::Forma::Registro: {
      Json r = Json::object();
      for (const auto& [nome, valor] : v.entradas) r[nome] = paraJson(valor);
      return r;
    }
  }
  return nullptr;
}

Json paraJson(const Endereco& e) {
  return {{"logradouro", e.logradouro},
          {"numero", e.numero},
          {"complemento", e.complemento},
          {"bairro", e.bairro},
          {"municipio", e.municipio},
          {"uf", e.uf},
          {"cep", e.cep},
          {"fone", e.fone},
          {"pais", e.pais}};
}

Json paraJson(const Parte& p) {
  return {{"documento", p.documento},
          {"nome", p.nome},
          {"fantasia", p.fantasia},
          {"ie", p.ie},
          {"im", p.im},
          {"endereco", paraJson(p.endereco)},
          {"email", p.email}};
}

Json paraJson(const Protocolo& p) {
  return {{"numero", p.numero}, {"dataHora", p.dataHora}, {"situacao", p.situacao}};
}

template <typename T>
Json paraJson(const std::optional<T>& v) {
  return v ? paraJson(*v) : Json(nullptr);
}

Json paraJson(const Item& i) {
  return {{"numero", i.numero},
          {"codigo", i.codigo},
          {"descricao", i.descricao},
          {"ncm", i.ncm},
          {"cst", i.cst},
          {"cfop", i.cfop},
          {"unidade", i.unidade},
          {"quantidade", i.quantidade},
          {"valorUnitario", i.valorUnitario},
          {"valorTotal", i.valorTotal},
          {"desconto", i.desconto},
          {"bcIcms", i.bcIcms},
          {"valorIcms", i.valorIcms},
          {"aliqIcms", i.aliqIcms},
          {"valorIpi", i.valorIpi},
          {"aliqIpi", i.aliqIpi},
          {"bcIcmsSt", i.bcIcmsSt},
          {"valorIcmsSt", i.valorIcmsSt},
          {"infoAdic", i.infoAdic},
          {"rastro", i.rastro}};
}

Json paraJson(const Totais& t) {
  return {{"bcIcms", t.bcIcms},
          {"valorIcms", t.valorIcms},
          {"bcIcmsSt", t.bcIcmsSt},
          {"valorIcmsSt", t.valorIcmsSt},
          {"valorProdutos", t.valorProdutos},
          {"valorFrete", t.valorFrete},
          {"valorSeguro", t.valorSeguro},
          {"valorDesconto", t.valorDesconto},
          {"valorOutros", t.valorOutros},
          {"valorIpi", t.valorIpi},
          {"valorPis", t.valorPis},
          {"valorCofins", t.valorCofins},
          {"valorTotal", t.valorTotal},
          {"valorTributos", t.valorTributos},
          {"valorServicos", t.valorServicos},
          {"bcIssqn", t.bcIssqn},
          {"valorIssqn", t.valorIssqn}};
}

Json paraJson(const Transporte& t) {
  return {{"modalidade", t.modalidade},
          {"transportador", t.transportador},
          {"documento", t.documento},
          {"ie", t.ie},
          {"endereco", t.endereco},
          {"municipio", t.municipio},
          {"uf", t.uf},
          {"placa", t.placa},
          {"ufPlaca", t.ufPlaca},
          {"quantidade", t.quantidade},
          {"especie", t.especie},
          {"marca", t.marca},
          {"numeracao", t.numeracao},
          {"pesoLiquido", t.pesoLiquido},
          {"pesoBruto", t.pesoBruto}};
}

template <typename T, typename F>
Json lista(const std::vector<T>& v, F&& f) {
  Json r = Json::array();
  for (const auto& x : v) r.push_back(f(x));
  return r;
}

Json paraJson(const DocumentoNfe& d) {
  Json r;
  r["tipo"] = d.tipo;
  r["chave"] = d.chave;
  r["numero"] = d.numero;
  r["serie"] = d.serie;
  r["modelo"] = d.modelo;
  r["naturezaOperacao"] = d.naturezaOperacao;
  r["tipoOperacao"] = d.tipoOperacao;
  r["dataEmissao"] = d.dataEmissao;
  r["dataSaidaEntrada"] = d.dataSaidaEntrada;
  r["ambiente"] = d.ambiente;
  r["finalidade"] = d.finalidade;
  r["emitente"] = paraJson(d.emitente);
  r["destinatario"] = paraJson(d.destinatario);
  r["itens"] = lista(d.itens, [](const Item& i) { return paraJson(i); });
  r["totais"] = paraJson(d.totais);
  r["duplicatas"] = lista(d.duplicatas, [](const Duplicata& x) {
    return Json{{"numero", x.numero}, {"vencimento", x.vencimento}, {"valor", x.valor}};
  });
  r["transporte"] = paraJson(d.transporte);
  r["protocolo"] = paraJson(d.protocolo);
  r["infoComplementar"] = d.infoComplementar;
  r["infoFisco"] = d.infoFisco;
  r["pagamentos"] = lista(d.pagamentos, [](const Pagamento& p) {
    return Json{{"forma", p.forma}, {"valor", p.valor}};
  });
  r["qrCode"] = d.qrCode;
  r["urlConsulta"] = d.urlConsulta;
  r["notasReferenciadas"] = d.notasReferenciadas;
  r["reformaTributaria"] = Json{{"total", paraJson(d.reformaTributaria.total)}};
  return r;
}

Json paraJson(const DocumentoCte& d) {
  Json r;
  r["tipo"] = d.tipo;
  r["chave"] = d.chave;
  r["numero"] = d.numero;
  r["serie"] = d.serie;
  r["modelo"] = d.modelo;
  r["cfop"] = d.cfop;
  r["naturezaOperacao"] = d.naturezaOperacao;
  r["dataEmissao"] = d.dataEmissao;
  r["ambiente"] = d.ambiente;
  r["modal"] = d.modal;
  r["tipoServico"] = d.tipoServico;
  r["origem"] = Json{{"municipio", d.origem.municipio}, {"uf", d.origem.uf}};
  r["destino"] = Json{{"municipio", d.destino.municipio}, {"uf", d.destino.uf}};
  r["emitente"] = paraJson(d.emitente);
  r["remetente"] = paraJson(d.remetente);
  r["destinatario"] = paraJson(d.destinatario);
  r["expedidor"] = paraJson(d.expedidor);
  r["recebedor"] = paraJson(d.recebedor);
  r["tomador"] = d.tomador;
  r["valorTotalPrestacao"] = d.valorTotalPrestacao;
  r["valorReceber"] = d.valorReceber;
  r["componentes"] = lista(d.componentes, [](const Componente& c) {
    return Json{{"nome", c.nome}, {"valor", c.valor}};
  });
  r["impostos"] = Json{{"icmsCst", d.impostos.icmsCst},
                       {"bcIcms", d.impostos.bcIcms},
                       {"aliqIcms", d.impostos.aliqIcms},
                       {"valorIcms", d.impostos.valorIcms}};
  r["carga"] = Json{{"valorCarga", d.carga.valorCarga},
                    {"produtoPredominante", d.carga.produtoPredominante},
                    {"quantidades", lista(d.carga.quantidades, [](const QuantidadeCarga& q) {
                       return Json{{"tipo", q.tipo}, {"unidade", q.unidade}, {"valor", q.valor}};
                     })}};
  r["observacoes"] = d.observacoes;
  r["protocolo"] = paraJson(d.protocolo);
  r["qrCode"] = d.qrCode;
  return r;
}

}  // namespace

std::string documentoParaJson(const Documento& doc) {
  const Json j = std::visit([](const auto& d) { return paraJson(d); }, doc);
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace dorvane::model

namespace dorvane::model {

namespace {

using Json = nlohmann::ordered_json;

std::string texto(const Json& j, const char* chave) {
  const auto it = j.find(chave);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json& campo(const Json& j, const char* chave) {
  static const Json kNulo;
  const auto it = j.find(chave);
  return it != j.end() ? *it : kNulo;
}

// The elements of the list at `chave` that are objects, each made by `f`.
template <typename F>
auto lista(const Json& j, const char* chave, F&& f) {
  std::vector<decltype(f(j))> r;
  const auto& v = campo(j, chave);
  if (v.is_array())
    for (const auto& x : v)
      if (x.is_object()) r.push_back(f(x));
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

Endereco enderecoDe(const Json& j) {
  return {texto(j, "logradouro"), texto(j, "numero"),    texto(j, "complemento"),
          texto(j, "bairro"),     texto(j, "municipio"), texto(j, "uf"),
          texto(j, "cep"),        texto(j, "fone"),      texto(j, "pais")};
}

Parte parteDe(const Json& j) {
  return {texto(j, "documento"), texto(j, "nome"), texto(j, "fantasia"),
          texto(j, "ie"),        texto(j, "im"),   enderecoDe(campo(j, "endereco")),
          texto(j, "email")};
}

std::optional<Parte> parteOpcional(const Json& j) {
  return j.is_object() ? std::optional(parteDe(j)) : std::nullopt;
}

std::optional<Protocolo> protocoloDe(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  return Protocolo{texto(j, "numero"), texto(j, "dataHora"), texto(j, "situacao")};
}

Item itemDe(const Json& j) {
  Item i;
  const auto& n = campo(j, "numero");
  if (n.is_number_integer()) i.numero = n.get<long long>();
  i.codigo = texto(j, "codigo");
  i.descricao = texto(j, "descricao");
  i.ncm = texto(j, "ncm");
  i.cst = texto(j, "cst");
  i.cfop = texto(j, "cfop");
  i.unidade = texto(j, "unidade");
  i.quantidade = texto(j, "quantidade");
  i.valorUnitario = texto(j, "valorUnitario");
  i.valorTotal = texto(j, "valorTotal");
  i.desconto = texto(j, "desconto");
  i.bcIcms = texto(j, "bcIcms");
  i.valorIcms = texto(j, "valorIcms");
  i.aliqIcms = texto(j, "aliqIcms");
  i.valorIpi = texto(j, "valorIpi");
  i.aliqIpi = texto(j, "aliqIpi");
  i.bcIcmsSt = texto(j, "bcIcmsSt");
  i.valorIcmsSt = texto(j, "valorIcmsSt");
  i.infoAdic = texto(j, "infoAdic");
  i.rastro = texto(j, "rastro");
  return i;
}

Totais totaisDe(const Json& j) {
  Totais t;
  t.bcIcms = texto(j, "bcIcms");
  t.valorIcms = texto(j, "valorIcms");
  t.bcIcmsSt = texto(j, "bcIcmsSt");
  t.valorIcmsSt = texto(j, "valorIcmsSt");
  t.valorProdutos = texto(j, "valorProdutos");
  t.valorFrete = texto(j, "valorFrete");
  t.valorSeguro = texto(j, "valorSeguro");
  t.valorDesconto = texto(j, "valorDesconto");
  t.valorOutros = texto(j, "valorOutros");
  t.valorIpi = texto(j, "valorIpi");
  t.valorPis = texto(j, "valorPis");
  t.valorCofins = texto(j, "valorCofins");
  t.valorTotal = texto(j, "valorTotal");
  t.valorTributos = texto(j, "valorTributos");
  t.valorServicos = texto(j, "valorServicos");
  t.bcIssqn = texto(j, "bcIssqn");
  t.valorIssqn = texto(j, "valorIssqn");
  return t;
}

Transporte transporteDe(const Json& j) {
  Transporte t;
  t.modalidade = texto(j, "modalidade");
  t.transportador = texto(j, "transportador");
  t.documento = texto(j, "documento");
  t.ie = texto(j, "ie");
  t.endereco = texto(j, "endereco");
  t.municipio = texto(j, "municipio");
  t.uf = texto(j, "uf");
  t.placa = texto(j, "placa");
  t.ufPlaca = texto(j, "ufPlaca");
  t.quantidade = texto(j, "quantidade");
  t.especie = texto(j, "especie");
  t.marca = texto(j, "marca");
  t.numeracao = texto(j, "numeracao");
  t.pesoLiquido = texto(j, "pesoLiquido");
  t.pesoBruto = texto(j, "pesoBruto");
  return t;
}

DocumentoNfe nfeDe(const Json& j) {
  DocumentoNfe d;
  d.tipo = texto(j, "tipo");
  d.chave = texto(j, "chave");
  d.numero = texto(j, "numero");
  d.serie = texto(j, "serie");
  d.modelo = texto(j, "modelo");
  d.naturezaOperacao = texto(j, "naturezaOperacao");
  d.tipoOperacao = texto(j, "tipoOperacao");
  d.dataEmissao = texto(j, "dataEmissao");
  d.dataSaidaEntrada = texto(j, "dataSaidaEntrada");
  d.ambiente = texto(j, "ambiente");
  d.finalidade = texto(j, "finalidade");
  d.emitente = parteDe(campo(j, "emitente"));
  d.destinatario = parteDe(campo(j, "destinatario"));
  d.itens = lista(j, "itens", itemDe);
  d.totais = totaisDe(campo(j, "totais"));
  d.duplicatas = lista(j, "duplicatas", [](const Json& x) {
    return Duplicata{texto(x, "numero"), texto(x, "vencimento"), texto(x, "valor")};
  });
  d.transporte = transporteDe(campo(j, "transporte"));
  d.protocolo = protocoloDe(campo(j, "protocolo"));
  d.infoComplementar = texto(j, "infoComplementar");
  d.infoFisco = texto(j, "infoFisco");
  d.pagamentos = lista(j, "pagamentos", [](const Json& x) {
    return Pagamento{texto(x, "forma"), texto(x, "valor")};
  });
  d.qrCode = texto(j, "qrCode");
  d.urlConsulta = texto(j, "urlConsulta");
  if (const auto& notas = campo(j, "notasReferenciadas"); notas.is_array())
    for (const auto& n : notas)
      if (n.is_string()) d.notasReferenciadas.push_back(n.get<std::string>());
  if (const auto& total = campo(campo(j, "reformaTributaria"), "total"); !total.is_null())
    d.reformaTributaria.total = arvoreDe(total);
  return d;
}

Local localDe(const Json& j) {
  return {texto(j, "municipio"), texto(j, "uf")};
}

DocumentoCte cteDe(const Json& j) {
  DocumentoCte d;
  d.chave = texto(j, "chave");
  d.numero = texto(j, "numero");
  d.serie = texto(j, "serie");
  d.modelo = texto(j, "modelo");
  d.cfop = texto(j, "cfop");
  d.naturezaOperacao = texto(j, "naturezaOperacao");
  d.dataEmissao = texto(j, "dataEmissao");
  d.ambiente = texto(j, "ambiente");
  d.modal = texto(j, "modal");
  d.tipoServico = texto(j, "tipoServico");
  d.origem = localDe(campo(j, "origem"));
  d.destino = localDe(campo(j, "destino"));
  d.emitente = parteOpcional(campo(j, "emitente"));
  d.remetente = parteOpcional(campo(j, "remetente"));
  d.destinatario = parteOpcional(campo(j, "destinatario"));
  d.expedidor = parteOpcional(campo(j, "expedidor"));
  d.recebedor = parteOpcional(campo(j, "recebedor"));
  d.tomador = texto(j, "tomador");
  d.valorTotalPrestacao = texto(j, "valorTotalPrestacao");
  d.valorReceber = texto(j, "valorReceber");
  d.componentes = lista(j, "componentes", [](const Json& x) {
    return Componente{texto(x, "nome"), texto(x, "valor")};
  });
  const auto& impostos = campo(j, "impostos");
  d.impostos = {texto(impostos, "icmsCst"), texto(impostos, "bcIcms"), texto(impostos, "aliqIcms"),
                texto(impostos, "valorIcms")};
  const auto& carga = campo(j, "carga");
  d.carga.valorCarga = texto(carga, "valorCarga");
  d.carga.produtoPredominante = texto(carga, "produtoPredominante");
  d.carga.quantidades = lista(carga, "quantidades", [](const Json& x) {
    return QuantidadeCarga{texto(x, "tipo"), texto(x, "unidade"), texto(x, "valor")};
  });
  d.observacoes = texto(j, "observacoes");
  d.protocolo = protocoloDe(campo(j, "protocolo"));
  d.qrCode = texto(j, "qrCode");
  return d;
}

}  // namespace

tl::expected<Documento, std::string> documentoDeJson(const std::string& json) {
  // Ordered, so a tree kept as read comes back in its own order.
  const auto j = Json::parse(json, nullptr, false);
  if (!j.is_object()) return tl::unexpected(std::string("Documento inválido."));
  if (texto(j, "tipo") == "cte") return Documento(cteDe(j));
  return Documento(nfeDe(j));
}

}  // namespace dorvane::model
