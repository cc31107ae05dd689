# The core compiled to WebAssembly, configured by scripts/web.sh under
# Emscripten's toolchain: model/, render/ and the page's facade, with a thin
# binding (web/) that gives the page the facade's four calls.
if(NOT DORVANE_PREFIXO_WEB OR NOT DORVANE_DIST_WEB)
  message(FATAL_ERROR "Configured by scripts/web.sh (DORVANE_PREFIXO_WEB, DORVANE_DIST_WEB)")
endif()

# Debian's header-only libraries, reached through a folder of links to their
# own folders: /usr/include as a whole would put glibc's headers in place of
# Emscripten's libc.
set(DORVANE_CABECALHOS_WEB ${CMAKE_BINARY_DIR}/cabecalhos)
file(MAKE_DIRECTORY ${DORVANE_CABECALHOS_WEB})
foreach(pasta tl nlohmann fast_float)
  if(NOT EXISTS /usr/include/${pasta})
    message(FATAL_ERROR "/usr/include/${pasta} missing (bash scripts/instalar.sh --web)")
  endif()
  file(CREATE_LINK /usr/include/${pasta} ${DORVANE_CABECALHOS_WEB}/${pasta} SYMBOLIC)
endforeach()
add_library(tl::expected INTERFACE IMPORTED)
target_include_directories(tl::expected INTERFACE ${DORVANE_CABECALHOS_WEB})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${DORVANE_CABECALHOS_WEB})

# The libraries compiled for wasm by scripts/web.sh, and only those.
find_package(pugixml REQUIRED CONFIG)
set(ENV{PKG_CONFIG_LIBDIR} ${DORVANE_PREFIXO_WEB}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Emscripten's libc++ has no floating-point to_chars/from_chars: every C++
# file of this build sees the stand-ins of web/charconv_web.hpp.
include_directories(BEFORE SYSTEM ${DORVANE_CABECALHOS_WEB})
add_compile_options(-include ${PROJECT_SOURCE_DIR}/web/charconv_web.hpp)

add_subdirectory(model)
add_subdirectory(render)
add_subdirectory(fachada)
add_subdirectory(web)
