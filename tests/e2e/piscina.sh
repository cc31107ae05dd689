#!/usr/bin/env bash
# The print pool from the command line: a hidden PDF export of many files
# prints them two at a time, each view in a web process of its own. Each PDF
# is the one its file gives when exported alone; a view that fails does not
# stop the other nor take its file; nothing is left beside the PDFs nor in
# the desktop's recent files.
# Usage: piscina.sh DORVANE EXEMPLOS_DIR
# Run under xvfb-run and dbus-run-session; needs node (for a long NF-e).
set -uo pipefail
dorvane=$1
exemplos=$2
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
falhas=0
export HOME="$pasta/casa"
export XDG_DATA_HOME="$pasta/casa/.local/share"
export APPDATA="$pasta/dados"
mkdir -p "$XDG_DATA_HOME"

source "$(dirname "${BASH_SOURCE[0]}")/comum.sh"

paginas() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
texto() { pdftotext -layout "$1" -; }
sem_temporarios() { test -z "$(find "$1" -name '*.tmp')"; }
# Every page of every PDF given on its form's paper: A4, or for a receipt
# (named *nfce*) one strip 80 mm wide.
no_papel() {
  local pdf tamanho
  for pdf in "$@"; do
    tamanho='595 x 842 pts \(A4\)'
    [[ "$pdf" == *nfce* ]] && tamanho='227 x [0-9.]+ pts'
    [[ "$(pdfinfo -f 1 -l "$(paginas "$pdf")" "$pdf" | grep -Ec "^Page .* size: *$tamanho")" \
      == "$(paginas "$pdf")" ]] || return 1
  done
}
# The same document: pages and text alike, sizes within 2 %.
iguais() {
  [[ "$(paginas "$1")" == "$(paginas "$2")" ]] && cmp -s <(texto "$1") <(texto "$2") &&
    awk -v a="$(stat -c %s "$1")" -v b="$(stat -c %s "$2")" 'BEGIN { exit !(a <= b * 1.02 && b <= a * 1.02) }'
}
sem_recentes() { ! grep -qs '<bookmark ' "$XDG_DATA_HOME/recently-used.xbel"; }

# Five kinds of form, one of them of several sheets.
modelos="$pasta/modelos"
mkdir -p "$modelos"
for tipo in nfe nfce cte cteos; do cp "$exemplos/$tipo-exemplo.xml" "$modelos/$tipo.xml"; done
node --input-type=module -e "
  import fs from 'node:fs';
  import { nfeComItens } from '$(dirname "$0")/documentos.mjs';
  fs.writeFileSync('$modelos/longa.xml', nfeComItens('$exemplos', 60));"
tipos=(nfe nfce cte cteos longa)

# Thirty files by two views: every PDF whole and on A4, no temporary file.
lote="$pasta/lote"
mkdir -p "$lote"
for i in $(seq -w 1 30); do
  tipo=${tipos[$((10#$i % 5))]}
  cp "$modelos/$tipo.xml" "$lote/doc-$i-$tipo.xml"
done
executar "$lote"/*.xml --pdf
confere "trinta arquivos terminam com 0" test "$status" -eq 0
confere "trinta arquivos dao trinta PDFs" test "$(find "$lote" -name '*.pdf' | wc -l)" -eq 30
confere "cada PDF do lote esta inteiro no papel do seu formulario" no_papel "$lote"/*.pdf
confere "o lote nao deixa arquivo temporario" sem_temporarios "$lote"
confere "os PDFs nao entram nos arquivos recentes" sem_recentes

# Each kind exported alone, in one view: the same PDF as from the pool.
for tipo in "${tipos[@]}"; do
  mkdir -p "$pasta/so-$tipo"
  cp "$modelos/$tipo.xml" "$pasta/so-$tipo/"
  executar "$pasta/so-$tipo/$tipo.xml" --pdf
  um=$(ls "$lote"/doc-*-"$tipo".pdf | head -n 1)
  confere "$tipo: o PDF do lote e o de um arquivo sozinho" iguais "$pasta/so-$tipo/$tipo.pdf" "$um"
done
confere "a pagina longa tem mais de uma folha" test "$(paginas "$pasta/so-longa/longa.pdf")" -gt 1

# The web process of one view ends under a print (test seam): that file
# fails with the reason, the status says a PDF was not written, and the
# other view and the next jobs go on.
falha="$pasta/falha"
mkdir -p "$falha"
for l in a b c d e f; do cp "$modelos/nfe.xml" "$falha/$l.xml"; done
DORVANE_TESTE_DIALOGOS="impressao=encerrar:c.pdf" executar "$falha"/*.xml --pdf
confere "uma visao que falha da status 1" test "$status" -eq 1
confere "a falha nomeia o arquivo e o motivo" \
  grep -qxF "$falha/c.xml: O processo que imprime o PDF terminou." <<<"$erro"
confere "so o arquivo que falhou fica sem PDF" \
  test "$(cd "$falha" && ls ./*.pdf | tr '\n' ' ')" = "./a.pdf ./b.pdf ./d.pdf ./e.pdf ./f.pdf "
confere "os outros PDFs sao inteiros" no_papel "$falha"/*.pdf
confere "a falha nao deixa arquivo temporario" sem_temporarios "$falha"

exit $((falhas > 0))
