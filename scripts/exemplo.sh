#!/usr/bin/env bash
# Builds Dorvane and runs its main job on the bundled sample NF-e: the DANFE
# written as PDF next to the XML, without any window (under a virtual
# display when there is no screen). Also prints the sample's normalized
# document as JSON, as `dorvane-doc` reads it.
#
#   scripts/exemplo.sh          the sample NF-e
#   scripts/exemplo.sh --todos  every bundled sample, in one hidden run
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDORVANE_TESTS=OFF -DDORVANE_BENCH=OFF
cmake --build build/release -j2

sem_janela() {
  if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    "$@"
  else
    xvfb-run -a "$@"
  fi
}

if [[ "${1:-}" == "--todos" ]]; then
  # Each PDF goes next to its XML. The earlier PDFs of the samples are made
  # by this script; they are removed first so the run asks nothing.
  xmls=(exemplos/*-exemplo.xml)
  for xml in "${xmls[@]}"; do rm -f "${xml%.xml}.pdf"; done
  sem_janela build/release/src/dorvane "${xmls[@]}" --pdf
  for xml in "${xmls[@]}"; do
    pdf="${xml%.xml}.pdf"
    echo "PDF gravado: $pdf ($(stat -c %s "$pdf") bytes)"
  done
  exit 0
fi

build/release/tools/dorvane-doc/dorvane-doc json exemplos/nfe-exemplo.xml

# The destination is named, so an earlier PDF is replaced without the
# question the file manager's verb would ask.
pdf=exemplos/nfe-exemplo.pdf
sem_janela build/release/src/dorvane exemplos/nfe-exemplo.xml --pdf "$pdf"
echo "PDF gravado: $pdf ($(stat -c %s "$pdf") bytes)"
