# Writes a C++ file with the page files compressed by Brotli, as the table
# of src/host/pagina.hpp. Run with -P at build time; inputs: RAIZ (the built
# page's folder: every file under it is served, by its path from RAIZ),
# BROTLI (the program), SAIDA (the .cpp to write). The folder is listed here,
# not at configure time, because the page's file names change with each
# build (hashed asset names).
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE relativos LIST_DIRECTORIES false RELATIVE "${RAIZ}" "${RAIZ}/*")
list(SORT relativos)
if(NOT "index.html" IN_LIST relativos)
  message(FATAL_ERROR "no index.html in ${RAIZ}: the page was not built")
endif()

set(codigo "// Made at build time by src/host/embutir.cmake.\n#include \"src/host/pagina.hpp\"\n\nnamespace dorvane::host {\nnamespace {\n")
set(tabela "")
set(i 0)
foreach(relativo IN LISTS relativos)
  set(entrada "${RAIZ}/${relativo}")
  set(comprimido "${SAIDA}.${i}.br")
  execute_process(COMMAND "${BROTLI}" --best --force --output=${comprimido} ${entrada}
                  RESULT_VARIABLE falhou)
  if(falhou)
    message(FATAL_ERROR "brotli failed on ${entrada}")
  endif()
  file(SIZE "${entrada}" tamanho)
  file(READ "${comprimido}" bytes HEX)
  file(REMOVE "${comprimido}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND codigo "constexpr unsigned char k${i}[] = {${bytes}};\n")
  string(APPEND tabela "    {\"/${relativo}\", k${i}, ${tamanho}},\n")
  math(EXPR i "${i} + 1")
endforeach()
string(APPEND codigo "constexpr ArquivoEmbutido kArquivos[] = {\n${tabela}};\n}  // namespace\n\n")
string(APPEND codigo "std::span<const ArquivoEmbutido> arquivosEmbutidos() {\n  return kArquivos;\n}\n\n}  // namespace dorvane::host\n")
file(WRITE "${SAIDA}.tmp" "${codigo}")
file(COPY_FILE "${SAIDA}.tmp" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.tmp")
