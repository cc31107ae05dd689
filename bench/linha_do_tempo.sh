#!/usr/bin/env bash
# The wall-clock timeline of a hidden --pdf run (strace's process events),
# under a virtual display and its own session bus. Prints figures only.
# Usage: bench/linha_do_tempo.sh [DORVANE [ARQUIVO.xml [RUNS]]]
#   ARQUIVO defaults to the sample NF-e, RUNS to 3.
set -euo pipefail
source "$(dirname "$0")/comum.sh"
preparar_bancada linha_do_tempo "${1:-}"
command -v strace >/dev/null || { echo "linha_do_tempo: strace missing" >&2; exit 2; }

exec xvfb-run -a -s "-screen 0 1366x900x24" dbus-run-session -- \
  node "$raiz/bench/linha_do_tempo.mjs" "$dorvane" "${2:-$raiz/exemplos/nfe-exemplo.xml}" "${3:-3}"
