#!/usr/bin/env bash
# Builds Dorvane and reads the bundled sample NF-e, printing its normalized
# document as JSON.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDORVANE_TESTS=OFF -DDORVANE_BENCH=OFF
cmake --build build/release -j2
build/release/tools/dorvane-doc/dorvane-doc json exemplos/nfe-exemplo.xml
