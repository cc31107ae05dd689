#!/usr/bin/env bash
# Times the built program under a virtual display and its own session bus:
# window reveal, app_pronto, a one-page PDF export and the command round trip
# from the page, a hidden --pdf run. Prints figures, never fails on a time.
# Usage: bench/host_bench.sh [DORVANE [RUNS]]
#   DORVANE defaults to build/release/src/dorvane (scripts/exemplo.sh), then
#   build/ci/src/dorvane (scripts/testes.sh); RUNS defaults to 5.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

dorvane=${1:-}
if [[ -z "$dorvane" ]]; then
  for candidato in "$raiz/build/release/src/dorvane" "$raiz/build/ci/src/dorvane"; do
    if [[ -x "$candidato" ]]; then dorvane=$candidato; break; fi
  done
fi
if [[ -z "$dorvane" || ! -x "$dorvane" ]]; then
  echo "host_bench: no dorvane binary; build it or pass its path" >&2
  exit 2
fi
dorvane=$(realpath "$dorvane")

for programa in xvfb-run dbus-run-session node WebKitWebDriver pdfinfo; do
  command -v "$programa" >/dev/null || { echo "host_bench: $programa missing" >&2; exit 2; }
done

exec xvfb-run -a dbus-run-session -- \
  node "$raiz/bench/host_bench.mjs" "$dorvane" "$raiz/exemplos" "${2:-5}"
