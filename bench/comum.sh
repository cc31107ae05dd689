# shellcheck shell=bash
# Shared by the benchmark scripts that run the built program: finds it and
# checks the tools they need. Source it, then call
#   preparar_bancada NOME [DORVANE]
# which sets `raiz` and `dorvane` (absolute) or exits with status 2.
# DORVANE defaults to build/release/src/dorvane (scripts/exemplo.sh), then
# build/ci/src/dorvane (scripts/testes.sh).
preparar_bancada() {
  local nome=$1 candidato programa
  raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  dorvane=${2:-}
  if [[ -z "$dorvane" ]]; then
    for candidato in "$raiz/build/release/src/dorvane" "$raiz/build/ci/src/dorvane"; do
      if [[ -x "$candidato" ]]; then dorvane=$candidato; break; fi
    done
  fi
  if [[ -z "$dorvane" || ! -x "$dorvane" ]]; then
    echo "$nome: no dorvane binary; build it or pass its path" >&2
    exit 2
  fi
  dorvane=$(realpath "$dorvane")
  for programa in xvfb-run dbus-run-session node WebKitWebDriver pdfinfo; do
    command -v "$programa" >/dev/null || { echo "$nome: $programa missing" >&2; exit 2; }
  done
}
