// A block of an A4 form as one value: its markup and its estimated height in
// mm, made together from one description, so that the splitter's figure is
// the one of the block that is drawn. The markup carries the estimate
// (data-altura), which the print check holds against the height WebKit lays
// the block out at. Private to render/.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/html.hpp"

namespace dorvane::render {

struct Bloco {
  Html html;
  double altura = 0;
};

// The block's markup with its estimate on its outer element; nothing for an
// empty block.
Html marcado(const Bloco& b);

// How a field box takes its width in its row: a share of what the fixed
// boxes leave (one, or three for `Cresce`), or the fixed width of one of the
// stylesheet's width classes (w-cnpj ...).
enum class Largura { Comum, Cresce, Cnpj, Uf, Data, Cep, Antt, Placa, Frete, Finalidade };

// The class and the width in mm of a fixed width (empty and 0 for the shares).
std::string_view classeDaLargura(Largura l);
double mmDaLargura(Largura l);

// One field box: its label, its value (none: an always-blank box, which
// holds a space), its width, and whether it is numeric (right-aligned,
// never wrapped) or highlighted (bold 10pt).
struct DefCampo {
  std::string_view rotulo;
  std::optional<std::string> valor;
  Largura largura = Largura::Comum;
  bool num = false;
  bool destaque = false;
};

// A row of field boxes, `Linha` of `Campo`s, and its height: the value that
// wraps most sets it.
Bloco camposEmLinha(const std::vector<DefCampo>& campos);

// A titled section holding blocks (`Secao`): its title's height, theirs and
// its closing rule.
Bloco secaoDeBlocos(std::string_view titulo, std::string_view classes,
                    const std::vector<Bloco>& blocos);

}  // namespace dorvane::render
