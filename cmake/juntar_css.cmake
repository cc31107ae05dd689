# Joins the stylesheet parts into one CSS file and a C++ source that embeds it.
# The fonts the parts name as url("dorvane-fontes/NAME") are read from PASTA_FONTES
# and put inline as data: URLs.
# Arguments: PARTES (list), PASTA_FONTES, SAIDA_CSS, SAIDA_CPP.
string(REPLACE "|" ";" PARTES "${PARTES}")
set(css "")
foreach(parte IN LISTS PARTES)
  file(READ "${parte}" conteudo)
  string(APPEND css "${conteudo}")
endforeach()
string(REGEX MATCHALL "url\\(\"dorvane-fontes/[A-Za-z0-9-]+\\.ttf\"\\)" referencias "${css}")
list(REMOVE_DUPLICATES referencias)
foreach(referencia IN LISTS referencias)
  string(REGEX REPLACE "^url\\(\"dorvane-fontes/(.*)\"\\)$" "\\1" nome "${referencia}")
  execute_process(COMMAND base64 -w0 "${PASTA_FONTES}/${nome}" OUTPUT_VARIABLE dados
                  RESULT_VARIABLE falhou)
  if(falhou)
    message(FATAL_ERROR "cannot read the font ${PASTA_FONTES}/${nome}")
  endif()
  string(REPLACE "${referencia}" "url(\"data:font/ttf;base64,${dados}\")" css "${css}")
endforeach()
file(WRITE "${SAIDA_CSS}" "${css}")
# As bytes, not as a string literal: with the fonts inline the sheet is far
# longer than compilers are bound to take in one literal.
file(READ "${SAIDA_CSS}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE "${SAIDA_CPP}"
  "// Made at build time by cmake/juntar_css.cmake.\n"
  "#include <string_view>\n#include \"render/formularios.hpp\"\n"
  "namespace dorvane::render {\n"
  "std::string_view folhaDeEstilo() {\n"
  "  static constexpr unsigned char kCss[] = {${bytes}};\n"
  "  return {reinterpret_cast<const char*>(kCss), sizeof kCss};\n}\n"
  "}  // namespace dorvane::render\n")
