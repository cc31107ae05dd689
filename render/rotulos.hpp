// Code tables of the forms: each form keeps the tables it shows, and looks
// a code up here. The model keeps every code as the document writes it.
#pragma once

#include <cstddef>
#include <string_view>

namespace dorvane::render {

struct Rotulo {
  std::string_view codigo, rotulo;
};

// The label of a code, looked up by its exact text ("1" is not "01"); codes
// outside the table are shown as written.
template <std::size_t N>
constexpr std::string_view rotuloDe(const Rotulo (&tabela)[N], std::string_view codigo) {
  for (const auto& r : tabela) {
    if (r.codigo == codigo) return r.rotulo;
  }
  return codigo;
}

}  // namespace dorvane::render
