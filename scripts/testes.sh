#!/usr/bin/env bash
# Builds Dorvane with warnings as errors (the web mode's site included),
# checks the formatting, runs the linters, runs the whole test suite under
# C/UTC (the web mode's: the wasm core against the native one, the page's
# suite on it, the site in headless Chromium) and the unit and page suites
# again under pt_BR/Sao Paulo (dates and numbers must depend on neither),
# prints every sample form through WebKitGTK and checks the PDFs, builds,
# installs and removes the Debian package, then fuzzes the core for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== formatting"
mapfile -t fontes < <(git ls-files '*.cpp' '*.hpp' 2>/dev/null || find model render tools tests bench -name '*.[ch]pp')
clang-format --dry-run --Werror "${fontes[@]}"

echo "== build"
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_WERROR=ON -DDORVANE_WEB=ON
cmake --build build/ci -j2

echo "== linters (clang-tidy on the program's and the tests' C++, Biome on the page)"
bash scripts/tidy.sh build/ci
(cd viewer && npm run --silent lint)

echo "== tests (C, UTC)"
LC_ALL=C TZ=UTC ctest --test-dir build/ci --output-on-failure -j2

echo "== tests (pt_BR.UTF-8, America/Sao_Paulo)"
# The core's and the page's suites; the program itself, driven end to end,
# its prints and the web mode's site run once.
LC_ALL=pt_BR.UTF-8 TZ=America/Sao_Paulo ctest --test-dir build/ci --output-on-failure -j2 \
  -E '^(E2E|Impressao|Web|NucleoWeb)\.'

echo "== printed forms in WebKitGTK (A4, text, page breaks)"
bash scripts/conferir-formularios.sh build/ci/tools/dorvane-doc/dorvane-doc build/ci/conferencia

echo "== Debian package (built, installed, used, removed)"
bash scripts/pacote.sh build/ci

echo "== fuzzing the core (60 s per target)"
bash scripts/fuzz.sh 60 build/fuzz
