#!/usr/bin/env bash
# Runs bench/lote_bench.sh for two builds in turn, round after round on the
# same machine, and prints the median of each figure per build and the ratio
# new/old. Never fails on a time.
# Usage: bench/comparar_lote.sh OLD_DORVANE NEW_DORVANE [ROUNDS [RUNS]]
#   ROUNDS defaults to 3; RUNS (hidden --pdf of one file, each round) to 3.
set -uo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
antigo=$1
novo=$2
rodadas=${3:-3}
vezes=${4:-3}
saida=$(mktemp -d)
trap 'rm -rf "$saida"' EXIT
for r in $(seq 1 "$rodadas"); do
  for lado in antigo novo; do
    if ! "$aqui/lote_bench.sh" "${!lado}" "$vezes" >"$saida/$lado-$r.txt" 2>&1; then
      echo "round $r, $lado: the benchmark failed" >&2
      tail -n 20 "$saida/$lado-$r.txt" >&2
    fi
    sed -n "s/^RESUMO /$lado /p" "$saida/$lado-$r.txt" >>"$saida/resumos"
    echo "round $r, $lado: $(sed -n 's/^RESUMO //p' "$saida/$lado-$r.txt")"
  done
done
node - "$saida/resumos" <<'JS'
const fs = require("node:fs");
const linhas = fs.readFileSync(process.argv[2], "utf8").trim().split("\n").filter(Boolean);
const por = { antigo: [], novo: [] };
for (const l of linhas) {
  const i = l.indexOf(" ");
  por[l.slice(0, i)].push(JSON.parse(l.slice(i + 1)));
}
const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const chaves = Object.keys(por.novo[0] ?? por.antigo[0] ?? {});
console.log(`\nmedians of ${por.antigo.length} and ${por.novo.length} rounds`);
console.log(`${"figure".padEnd(16)} ${"old".padStart(10)} ${"new".padStart(10)} ${"new/old".padStart(8)}`);
for (const k of chaves) {
  const a = mediana(por.antigo.map((r) => r[k]));
  const n = mediana(por.novo.map((r) => r[k]));
  console.log(`${k.padEnd(16)} ${a.toFixed(2).padStart(10)} ${n.toFixed(2).padStart(10)} ${(n / a).toFixed(2).padStart(8)}`);
}
JS
