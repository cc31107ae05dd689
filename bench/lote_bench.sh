#!/usr/bin/env bash
# Times the folder export through the screen (100 NF-e of 1 to 300 items) and
# the hidden --pdf of one file, under a virtual display and its own session
# bus. Prints figures, never fails on a time.
# Usage: bench/lote_bench.sh [DORVANE [RUNS]]
#   DORVANE defaults to build/release/src/dorvane (scripts/exemplo.sh), then
#   build/ci/src/dorvane (scripts/testes.sh); RUNS (of the hidden --pdf)
#   defaults to 5.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

dorvane=${1:-}
if [[ -z "$dorvane" ]]; then
  for candidato in "$raiz/build/release/src/dorvane" "$raiz/build/ci/src/dorvane"; do
    if [[ -x "$candidato" ]]; then dorvane=$candidato; break; fi
  done
fi
if [[ -z "$dorvane" || ! -x "$dorvane" ]]; then
  echo "lote_bench: no dorvane binary; build it or pass its path" >&2
  exit 2
fi
dorvane=$(realpath "$dorvane")

for programa in xvfb-run dbus-run-session node WebKitWebDriver pdfinfo; do
  command -v "$programa" >/dev/null || { echo "lote_bench: $programa missing" >&2; exit 2; }
done

exec xvfb-run -a -s "-screen 0 1366x900x24" dbus-run-session -- \
  node "$raiz/bench/lote_bench.mjs" "$dorvane" "$raiz/exemplos" "${2:-5}"
