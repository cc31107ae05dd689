#!/usr/bin/env bash
# A folder of 10,000 XML files through the folder export screen: memory
# against documents done, an interruption and the run that finishes it.
# Usage: bench/pasta_grande.sh [DORVANE [N]]
set -euo pipefail
source "$(dirname "$0")/comum.sh"
preparar_bancada pasta_grande "${1:-}"

exec xvfb-run -a -s "-screen 0 1366x900x24" dbus-run-session -- \
  node "$raiz/bench/pasta_grande.mjs" "$dorvane" "$raiz/exemplos" "${2:-10000}"
