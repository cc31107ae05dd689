#include "render/reforma_tributaria.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/formatar.hpp"
#include "render/primitivas.hpp"

namespace dorvane::render::reforma {

namespace {

using model::formatarMoeda;
using model::formatarQuantidade;
using model::positivo;
using model::ValorArvore;

constexpr OpcoesCampo kNum{.num = true};

Html div(std::string_view classes, const Html& conteudo) {
  return elemento("div", classes, conteudo);
}

Html texto(std::string_view t) {
  return Html::texto(t);
}

// The text at `caminho` inside the totals group kept as read; the empty text
// when any step is missing.
std::string textoEm(const ValorArvore& raiz, std::initializer_list<std::string_view> caminho) {
  const ValorArvore* v = &raiz;
  for (std::string_view nome : caminho) {
    const ValorArvore* proximo = nullptr;
    if (v->forma == ValorArvore::Forma::Registro) {
      for (const auto& e : v->entradas) {
        if (e.nome == nome) {
          proximo = &e.valor;
          break;
        }
      }
    }
    if (proximo == nullptr) return {};
    v = proximo;
  }
  return v->forma == ValorArvore::Forma::Texto ? v->texto : std::string();
}

// Rates are written with up to four decimals ("0.1000" gives "0,1").
std::string aliquota(std::string_view p) {
  return formatarQuantidade(p, 0, 4);
}

// Boxes per row in the credits and deferrals of the DANFE section.
constexpr std::size_t kCamposPorLinha = 6;

// Credits, deferrals, returned taxes and single-phase amounts of the totals
// group: each is a box only when the document gives it a positive value.
struct Opcional {
  std::string_view rotulo;
  std::initializer_list<std::string_view> caminho;
};

std::vector<Html> camposOpcionais(const ValorArvore& t) {
  static const Opcional kOpcionais[] = {
      {"IBS UF DIFERIDO", {"gIBS", "gIBSUF", "vDif"}},
      {"IBS UF DEVOLVIDO", {"gIBS", "gIBSUF", "vDevTrib"}},
      {"IBS MUN. DIFERIDO", {"gIBS", "gIBSMun", "vDif"}},
      {"IBS MUN. DEVOLVIDO", {"gIBS", "gIBSMun", "vDevTrib"}},
      {"CRÉD. PRESUMIDO IBS", {"gIBS", "vCredPres"}},
      {"CRÉD. PRES. IBS SUSPENSO", {"gIBS", "vCredPresCondSus"}},
      {"CBS DIFERIDA", {"gCBS", "vDif"}},
      {"CBS DEVOLVIDA", {"gCBS", "vDevTrib"}},
      {"CRÉD. PRESUMIDO CBS", {"gCBS", "vCredPres"}},
      {"CRÉD. PRES. CBS SUSPENSO", {"gCBS", "vCredPresCondSus"}},
      {"IBS MONOFÁSICO", {"gMono", "vIBSMono"}},
      {"CBS MONOFÁSICA", {"gMono", "vCBSMono"}},
      {"IBS MONOF. RETENÇÃO", {"gMono", "vIBSMonoReten"}},
      {"CBS MONOF. RETENÇÃO", {"gMono", "vCBSMonoReten"}},
      {"IBS MONOF. RETIDO ANT.", {"gMono", "vIBSMonoRet"}},
      {"CBS MONOF. RETIDA ANT.", {"gMono", "vCBSMonoRet"}},
  };
  std::vector<Html> campos;
  for (const auto& o : kOpcionais) {
    const std::string v = textoEm(t, o.caminho);
    if (positivo(v)) campos.push_back(Campo(o.rotulo, formatarMoeda(v), kNum));
  }
  return campos;
}

Html linhasOpcionais(const ValorArvore& t) {
  const std::vector<Html> campos = camposOpcionais(t);
  Html linhas;
  for (std::size_t i = 0; i < campos.size(); i += kCamposPorLinha) {
    const auto fim =
        campos.begin() + static_cast<long>(std::min(i + kCamposPorLinha, campos.size()));
    linhas += Linha(std::vector<Html>(campos.begin() + static_cast<long>(i), fim));
  }
  return linhas;
}

// "IBS UF 2% 16,00": the part is left out when neither rate nor value is
// positive, so an item taxed by one sphere only does not list the others.
void acrescentarParte(std::string& linha, std::string_view nome, std::string_view p,
                      std::string_view v) {
  if (!positivo(p) && !positivo(v)) return;
  if (!linha.empty()) linha += " | ";
  linha += nome;
  if (!p.empty()) linha += " " + aliquota(p) + "%";
  if (!v.empty()) linha += " " + formatarMoeda(v);
}

}  // namespace

Html secaoDanfe(const model::DocumentoNfe& doc) {
  if (!doc.reformaTributaria.total) return {};
  const ValorArvore& t = *doc.reformaTributaria.total;
  auto moeda = [&t](std::initializer_list<std::string_view> caminho) {
    return formatarMoeda(textoEm(t, caminho));
  };
  std::vector<Html> principais = {
      Campo("BASE DE CÁLCULO IBS/CBS", moeda({"vBCIBSCBS"}), kNum),
      Campo("VALOR DO IBS UF", moeda({"gIBS", "gIBSUF", "vIBSUF"}), kNum),
      Campo("VALOR DO IBS MUNICIPAL", moeda({"gIBS", "gIBSMun", "vIBSMun"}), kNum),
      Campo("VALOR TOTAL DO IBS", moeda({"gIBS", "vIBS"}), kNum),
      Campo("VALOR DA CBS", moeda({"gCBS", "vCBS"}), kNum)};
  // The selective tax total sits beside the IBS/CBS group; its box is drawn
  // when the document has it.
  if (!doc.totais.valorIs.empty()) {
    principais.push_back(Campo("VALOR DO IS", formatarMoeda(doc.totais.valorIs), kNum));
  }
  return Secao("CÁLCULO DO IBS / CBS / IS", "secao-ibscbs", Linha(principais) + linhasOpcionais(t));
}

std::size_t linhasDaSecaoDanfe(const model::DocumentoNfe& doc) {
  if (!doc.reformaTributaria.total) return 0;
  const std::size_t opcionais = camposOpcionais(*doc.reformaTributaria.total).size();
  return 1 + (opcionais + kCamposPorLinha - 1) / kCamposPorLinha;
}

std::string linhaDoItem(const model::Item& item) {
  std::string linha;
  if (item.ibsCbs) {
    const model::IbsCbs& g = *item.ibsCbs;
    linha = "IBS/CBS";
    if (!g.cst.empty()) linha += " CST " + g.cst;
    if (!g.classificacao.empty()) linha += " cClassTrib " + g.classificacao;
    if (!g.base.empty()) linha += " BC " + formatarMoeda(g.base);
    acrescentarParte(linha, "IBS UF", g.aliqIbsUf, g.valorIbsUf);
    acrescentarParte(linha, "IBS Mun", g.aliqIbsMun, g.valorIbsMun);
    acrescentarParte(linha, "CBS", g.aliqCbs, g.valorCbs);
  }
  acrescentarParte(linha, "IS", item.aliqIs, item.valorIs);
  return linha;
}

Html linhasCupom(const model::DocumentoNfe& doc) {
  if (!doc.reformaTributaria.total) return {};
  const ValorArvore& t = *doc.reformaTributaria.total;
  auto linha = [](std::string_view rotulo, const std::string& valor) {
    return div({}, elemento("span", {}, texto(rotulo)) +
                       elemento("span", {}, texto("R$ " + formatarMoeda(valor))));
  };
  Html linhas = linha("Base de cálculo IBS/CBS", textoEm(t, {"vBCIBSCBS"})) +
                linha("Valor do IBS", textoEm(t, {"gIBS", "vIBS"})) +
                linha("Valor da CBS", textoEm(t, {"gCBS", "vCBS"}));
  if (!doc.totais.valorIs.empty()) linhas += linha("Valor do IS", doc.totais.valorIs);
  return div("nfce-ibscbs", linhas);
}

Html secaoDacte(const model::DocumentoCte& doc) {
  if (!doc.ibsCbs) return {};
  const model::IbsCbs& g = *doc.ibsCbs;
  std::vector<Html> primeira = {Campo("CST IBS / CBS", g.cst),
                                Campo("CLASSIFICAÇÃO TRIBUTÁRIA", g.classificacao),
                                Campo("BASE DE CÁLCULO IBS / CBS", formatarMoeda(g.base), kNum),
                                Campo("VALOR TOTAL DO IBS", formatarMoeda(g.valorIbs), kNum)};
  if (!doc.valorTotalDocumento.empty()) {
    primeira.push_back(
        Campo("VALOR TOTAL DO DOCUMENTO", formatarMoeda(doc.valorTotalDocumento), kNum));
  }
  return Secao(
      "INFORMAÇÕES RELATIVAS AO IBS / CBS", "secao-ibscbs",
      Linha(primeira) + Linha({Campo("ALÍQ. IBS UF", aliquota(g.aliqIbsUf), kNum),
                               Campo("VALOR IBS UF", formatarMoeda(g.valorIbsUf), kNum),
                               Campo("ALÍQ. IBS MUNICIPAL", aliquota(g.aliqIbsMun), kNum),
                               Campo("VALOR IBS MUNICIPAL", formatarMoeda(g.valorIbsMun), kNum),
                               Campo("ALÍQ. CBS", aliquota(g.aliqCbs), kNum),
                               Campo("VALOR DA CBS", formatarMoeda(g.valorCbs), kNum)}));
}

}  // namespace dorvane::render::reforma
