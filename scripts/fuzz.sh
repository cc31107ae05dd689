#!/usr/bin/env bash
# Fuzzes the document core: builds it alone with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, then runs both targets at
# once for SEGUNDOS each (one core each):
#   leitura_fuzz  any text -> reader -> every form, title, JSON and back
#   json_fuzz     any text as the page's JSON document -> form
# Seeds: the project's fixtures and samples, and the samples as JSON; the
# dictionary holds the element names the reader looks for. New inputs are
# kept in PASTA/corpus between runs; a crash, leak, timeout or sanitizer
# report is written to PASTA/achados and makes the script exit 1.
#
# Uso: scripts/fuzz.sh [SEGUNDOS] [PASTA]
#   SEGUNDOS  default 60 (a long campaign: 3600 or more)
#   PASTA     default build/fuzz
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
segundos="${1:-60}"
pasta="${2:-$raiz/build/fuzz}"

cmake -S "$raiz" -B "$pasta" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDORVANE_FUZZ=ON >/dev/null
cmake --build "$pasta" -j2 >/dev/null

mkdir -p "$pasta/corpus/leitura" "$pasta/corpus/json" "$pasta/achados"
rodar() {  # name, then the seed folders
  local nome=$1
  shift
  "$pasta/tests/fuzz/${nome}_fuzz" -max_total_time="$segundos" -timeout=25 -rss_limit_mb=2048 \
    -max_len=262144 -print_final_stats=1 -dict="$raiz/tests/fuzz/elementos.dict" \
    -artifact_prefix="$pasta/achados/$nome-" "$pasta/corpus/$nome" "$@" >"$pasta/$nome.log" 2>&1
}
rodar leitura "$raiz/tests/fixtures" "$raiz/exemplos" &
leitura=$!
rodar json "$raiz/tests/fuzz/sementes-json" &
json=$!

falhas=0
for par in "leitura:$leitura" "json:$json"; do
  nome=${par%%:*}
  if wait "${par#*:}"; then
    resumo=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$pasta/$nome.log" | tail -1 || true)
    echo "fuzz $nome: ok  $resumo"
  else
    falhas=$((falhas + 1))
    echo "fuzz $nome: ACHADO (veja $pasta/achados)"
    tail -40 "$pasta/$nome.log"
  fi
done
exit $((falhas > 0))
