#!/usr/bin/env bash
# Builds the web mode's site into PASTA/dist-web: the document core as
# WebAssembly (Debian's emscripten), dorvane-nucleo.js, its loader with the
# wasm inside, and beside it the page (viewer/ built with `--mode web`: one
# classic script) with its assets and fonts. Any static server can serve the
# folder, and Chromium runs it opened from disk (file://).
#
#   bash scripts/web.sh [PASTA]     PASTA defaults to build/dev
#
# The page takes the forms' cut fonts from the native build in PASTA
# (render/fontes), which is configured and asked for them when missing.
#
# The libraries it links (zlib, libpng, qrencode, pugixml) are compiled for
# wasm from Debian's source packages (apt-get source: `scripts/instalar.sh
# --web` adds the deb-src lines), once, into PASTA/web-deps. Emscripten's
# ports are never used: they download their sources.
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
pasta="$(mkdir -p "${1:-$raiz/build/dev}" && cd "${1:-$raiz/build/dev}" && pwd)"
deps="$pasta/web-deps"
prefixo="$deps/prefixo"
nucleos="$(nproc)"

# The optimizer's scripts load acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs
for ferramenta in emcc emcmake emconfigure emmake; do
  command -v "$ferramenta" > /dev/null || {
    echo "web.sh: $ferramenta não encontrado (bash scripts/instalar.sh --web)" >&2
    exit 1
  }
done

# The upstream tarball of a Debian source package, unpacked in $deps/NOME;
# Debian's own patches concern its packaging and are not needed (one of them
# is not always served).
fontes() {
  local pacote="$1" nome="$2"
  [[ -d "$deps/$nome" ]] && return 0
  mkdir -p "$deps/baixados"
  (cd "$deps/baixados" && { ls "$pacote"_*.orig.tar.* > /dev/null 2>&1 ||
    apt-get source --download-only -q "$pacote" > /dev/null || true; })
  local tarball
  tarball="$(ls "$deps/baixados/$pacote"_*.orig.tar.* 2> /dev/null | head -n1)"
  if [[ -z "$tarball" ]]; then
    echo "web.sh: fonte de $pacote não obtida (deb-src: bash scripts/instalar.sh --web)" >&2
    exit 1
  fi
  mkdir -p "$deps/$nome.tmp"
  tar -xf "$tarball" -C "$deps/$nome.tmp" --strip-components=1
  mv "$deps/$nome.tmp" "$deps/$nome"
}

# A static library configured with CMake for wasm and installed in $prefixo,
# once (its stamp file marks it done).
construir() {
  local nome="$1"
  shift
  [[ -f "$deps/$nome.feito" ]] && return 0
  emcmake cmake -S "$deps/$nome" -B "$deps/$nome-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefixo" -DCMAKE_FIND_ROOT_PATH="$prefixo" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$deps/$nome.log"
  cmake --build "$deps/$nome-build" -j"$nucleos" >> "$deps/$nome.log"
  cmake --install "$deps/$nome-build" >> "$deps/$nome.log"
  touch "$deps/$nome.feito"
}

mkdir -p "$deps"
fontes zlib zlib
fontes libpng1.6 libpng
fontes qrencode qrencode
fontes pugixml pugixml

if [[ ! -f "$deps/zlib.feito" ]]; then
  (cd "$deps/zlib" && emconfigure ./configure --static --prefix="$prefixo" &&
    emmake make -j"$nucleos" libz.a && emmake make install) > "$deps/zlib.log"
  touch "$deps/zlib.feito"
fi
construir libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_INCLUDE_DIR="$prefixo/include" \
  -DZLIB_LIBRARY="$prefixo/lib/libz.a"
construir qrencode -DWITHOUT_PNG=ON -DWITH_TOOLS=OFF -DWITH_TESTS=OFF
construir pugixml -DPUGIXML_BUILD_TESTS=OFF

# The core itself: this project's own CMakeLists under Emscripten's toolchain.
emcmake cmake -S "$raiz" -B "$pasta/nucleo-web" -DCMAKE_BUILD_TYPE=Release -DDORVANE_WERROR=ON \
  -DCMAKE_FIND_ROOT_PATH="$prefixo" -DDORVANE_PREFIXO_WEB="$prefixo" \
  -DDORVANE_DIST_WEB="$pasta/dist-web" > "$pasta/nucleo-web.log"
cmake --build "$pasta/nucleo-web" -j"$nucleos"

# The page, built into a folder of its own and laid beside the core. Under
# the native build (target dorvane_web) the fonts are cut already.
cortadas="${DORVANE_PASTA_FONTES_CORTADAS:-$pasta/render/fontes}"
if [[ ! -f "$cortadas/DorvaneSerif-Regular.ttf" ]]; then
  [[ -f "$pasta/CMakeCache.txt" ]] || cmake -S "$raiz" -B "$pasta" > "$pasta/configurar.log"
  cmake --build "$pasta" --target dorvane_fontes
fi
(cd "$raiz/viewer" && DORVANE_PASTA_FONTES_CORTADAS="$cortadas" \
  npm run --silent build -- --mode web --outDir "$pasta/pagina-web" --emptyOutDir --logLevel warn)
find "$pasta/dist-web" -mindepth 1 ! -name dorvane-nucleo.js -exec rm -rf {} +
cp -R "$pasta/pagina-web/." "$pasta/dist-web/"
ls -l "$pasta/dist-web" "$pasta/dist-web/assets"
