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
