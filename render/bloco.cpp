#include "render/bloco.hpp"

#include <algorithm>
#include <string>

#include "render/alturas_a4.hpp"
#include "render/metricas_texto.hpp"
#include "render/primitivas.hpp"

namespace dorvane::render {

namespace {

struct LarguraFixa {
  Largura largura;
  std::string_view classe;
  double mm;
};

// The stylesheet's fixed widths (base.css and danfe.css, .campo.w-*); a test
// holds the two together.
constexpr LarguraFixa kLargurasFixas[] = {
    {Largura::Cnpj, "w-cnpj", 40},   {Largura::Uf, "w-uf", 11},
    {Largura::Data, "w-data", 27},   {Largura::Cep, "w-cep", 24},
    {Largura::Antt, "w-antt", 24},   {Largura::Placa, "w-placa", 25},
    {Largura::Frete, "w-frete", 30}, {Largura::Finalidade, "w-finalidade", 46}};

const LarguraFixa* fixa(Largura l) {
  for (const auto& f : kLargurasFixas) {
    if (f.largura == l) return &f;
  }
  return nullptr;
}

}  // namespace

Html marcado(const Bloco& b) {
  const std::string& s = b.html.str();
  // After the outer element's name: "<section class=..." or "<div>".
  const auto fim = s.find_first_of(" />", 1);
  if (s.empty() || s.front() != '<' || fim == std::string::npos) return b.html;
  return Html::confiavel(s.substr(0, fim) + " data-altura=\"" + comprimentoCss(b.altura, 2, "") +
                         "\"" + s.substr(fim));
}

std::string_view classeDaLargura(Largura l) {
  if (l == Largura::Cresce) return "cresce";
  const auto* f = fixa(l);
  return f != nullptr ? f->classe : std::string_view{};
}

double mmDaLargura(Largura l) {
  const auto* f = fixa(l);
  return f != nullptr ? f->mm : 0;
}

Bloco camposEmLinha(const std::vector<DefCampo>& campos) {
  using namespace alturas;
  std::vector<Html> caixas;
  caixas.reserve(campos.size());
  double fixas = 0, partes = 0;
  for (const auto& c : campos) {
    std::string classes(classeDaLargura(c.largura));
    if (c.destaque) classes += classes.empty() ? "destaque" : " destaque";
    caixas.push_back(Campo(c.rotulo,
                           c.valor ? std::optional<std::string_view>(*c.valor) : std::nullopt,
                           {.classes = classes, .num = c.num}));
    if (mmDaLargura(c.largura) > 0) {
      fixas += mmDaLargura(c.largura);
    } else {
      partes += c.largura == Largura::Cresce ? 3 : 1;
    }
  }

  // The box's padding and rule leave its value 9 px less than its width.
  const double parte = partes > 0 ? (kLarguraFolha - fixas) / partes : 0;
  double valor = kValor;
  for (const auto& c : campos) {
    const double pt = c.destaque ? 10 : 8.5;
    double linhas = 1;
    // a numeric value never wraps
    if (c.valor && !c.valor->empty() && !c.num) {
      const double mm = mmDaLargura(c.largura) > 0 ? mmDaLargura(c.largura)
                                                   : parte * (c.largura == Largura::Cresce ? 3 : 1);
      linhas = static_cast<double>(
          metricas::linhas(*c.valor, (mm - 9 * kPx) / kFolgaLargura, pt, c.destaque, true));
    }
    valor = std::max(valor, linhas * linha(pt));
  }
  return {Linha(caixas), (4 + 1) * kPx + kRotulo + valor};
}

Bloco secaoDeBlocos(std::string_view titulo, std::string_view classes,
                    const std::vector<Bloco>& blocos) {
  Html conteudo;
  double altura = alturas::kFimSecao + (titulo.empty() ? 0 : alturas::kTituloSecao);
  for (const auto& b : blocos) {
    conteudo += b.html;
    altura += b.altura;
  }
  return {Secao(titulo, classes, conteudo), altura};
}

}  // namespace dorvane::render
