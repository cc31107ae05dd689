// A block of an A4 form as one value: its markup and its estimated height in
// mm, made together so that the splitter's figure is the one of the block
// that is drawn. The markup carries the estimate (data-altura), which the
// print check holds against the height WebKit lays the block out at.
// Private to render/.
#pragma once

#include "render/html.hpp"

namespace dorvane::render {

struct Bloco {
  Html html;
  double altura = 0;
};

// The block's markup with its estimate on its outer element; nothing for an
// empty block.
Html marcado(const Bloco& b);

}  // namespace dorvane::render
