#!/usr/bin/env bash
# Builds the web mode (the core as WebAssembly and the page, dist-web/) next to
# the native build and tests it: both cores give the same bytes
# (web/paridade.test.mjs, under Node), the page's Vitest tests that use the
# core on the wasm core, and the site end to end in headless Chromium
# (tests/web/); then checks that Chromium prints the forms as WebKitGTK does
# (comparar_motores.sh, skipped without chromium).
# Usage: scripts/testes-web.sh [BUILD_DIR]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
pasta=${1:-build/dev}
cmake -S . -B "$pasta" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_WERROR=ON -DDORVANE_WEB=ON
cmake --build "$pasta" -j2 --target dorvane-doc dorvane_web
ctest --test-dir "$pasta" -R '^(NucleoWeb|Web)\.' --output-on-failure
bash scripts/comparar_motores.sh "$pasta/tools/dorvane-doc/dorvane-doc" "$pasta/motores"
