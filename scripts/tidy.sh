#!/usr/bin/env bash
# clang-tidy, with the repository's .clang-tidy, over the C++ sources (the
# core, the facade, file reading, the tool, the host and the tests), on
# the compile database of a configured build; fails on any finding. The PDF
# rewriting (src/pdf) and its tests are left out: qpdf's headers do not
# compile under clang 14 with GCC 12's standard library (a vector of an
# incomplete type). The fuzz targets belong to the clang-only build.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
banco=${1:-build/ci}
git ls-files 'model/*.cpp' 'render/*.cpp' 'fachada/*.cpp' 'leitura/*.cpp' 'tools/*.cpp' 'src/*.cpp' \
  'tests/*.cpp' |
  grep -Ev '^(src|tests)/pdf/|^tests/fuzz/' |
  xargs -P2 -n4 clang-tidy -p "$banco" --quiet --warnings-as-errors='*' \
    --extra-arg=-Wno-unknown-warning-option 2> >(grep -v ' warnings\? generated\.$' >&2)
