#!/usr/bin/env bash
# Times the folder export through the screen (100 NF-e of 1 to 300 items) and
# the hidden --pdf of one file, under a virtual display and its own session
# bus. Prints figures, never fails on a time.
# Usage: bench/lote_bench.sh [DORVANE [RUNS]]
#   DORVANE defaults to build/release/src/dorvane (scripts/exemplo.sh), then
#   build/ci/src/dorvane (scripts/testes.sh); RUNS (of the hidden --pdf)
#   defaults to 5.
set -euo pipefail
source "$(dirname "$0")/comum.sh"
preparar_bancada lote_bench "${1:-}"

exec xvfb-run -a -s "-screen 0 1366x900x24" dbus-run-session -- \
  node "$raiz/bench/lote_bench.mjs" "$dorvane" "$raiz/exemplos" "${2:-5}"
