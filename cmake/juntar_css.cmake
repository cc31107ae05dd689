# Joins the stylesheet parts into one CSS file and a C++ source that embeds it.
# Arguments: PARTES (list), SAIDA_CSS, SAIDA_CPP.
string(REPLACE "|" ";" PARTES "${PARTES}")
set(css "")
foreach(parte IN LISTS PARTES)
  file(READ "${parte}" conteudo)
  string(APPEND css "${conteudo}")
endforeach()
file(WRITE "${SAIDA_CSS}" "${css}")
file(WRITE "${SAIDA_CPP}"
  "#include <string_view>\n#include \"render/formularios.hpp\"\n"
  "namespace dorvane::render {\n"
  "std::string_view folhaDeEstilo() {\n  static constexpr std::string_view css = R\"css_dorvane(${css})css_dorvane\";\n  return css;\n}\n"
  "}  // namespace dorvane::render\n")
