#!/usr/bin/env bash
# Builds Dorvane and runs its main job on the bundled sample NF-e: the DANFE
# written as PDF next to the XML, without any window (under a virtual
# display when there is no screen). Also prints the sample's normalized
# document as JSON, as `dorvane-doc` reads it.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDORVANE_TESTS=OFF -DDORVANE_BENCH=OFF
cmake --build build/release -j2

build/release/tools/dorvane-doc/dorvane-doc json exemplos/nfe-exemplo.xml

# The destination is named, so an earlier PDF is replaced without the
# question the file manager's verb would ask.
pdf=exemplos/nfe-exemplo.pdf
comando=(build/release/src/dorvane exemplos/nfe-exemplo.xml --pdf "$pdf")
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  "${comando[@]}"
else
  xvfb-run -a "${comando[@]}"
fi
echo "PDF gravado: $pdf ($(stat -c %s "$pdf") bytes)"
