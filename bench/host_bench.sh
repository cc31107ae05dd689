#!/usr/bin/env bash
# Times the built program under a virtual display and its own session bus:
# window reveal, app_pronto, a one-page PDF export and the command round trip
# from the page, a hidden --pdf run. Prints figures, never fails on a time.
# Usage: bench/host_bench.sh [DORVANE [RUNS]]
#   DORVANE defaults to build/release/src/dorvane (scripts/exemplo.sh), then
#   build/ci/src/dorvane (scripts/testes.sh); RUNS defaults to 5.
set -euo pipefail
source "$(dirname "$0")/comum.sh"
preparar_bancada host_bench "${1:-}"

exec xvfb-run -a dbus-run-session -- \
  node "$raiz/bench/host_bench.mjs" "$dorvane" "$raiz/exemplos" "${2:-5}"
