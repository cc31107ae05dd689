#!/usr/bin/env bash
# Runs the real program from the command line, as a file manager would:
# hidden PDF export, the question about existing PDFs (answered by the test
# seam), the watchdog. Usage: linha_de_comando.sh DORVANE EXEMPLO.xml [--vigia]
# Run under xvfb-run.
set -uo pipefail
dorvane=$1
exemplo=$2
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
falhas=0

confere() {  # name, then a command that must succeed
  local nome=$1
  shift
  if "$@"; then echo "ok   $nome"; else echo "FAIL $nome"; falhas=$((falhas + 1)); fi
}

executar() {  # runs the program; status in $status, standard error in $erro
  erro=$("$dorvane" "$@" 2>&1 >/dev/null)
  status=$?
}

# Hidden export: the PDF next to the XML, on A4, status 0, never revealed.
cp "$exemplo" "$pasta/nota.xml"
export APPDATA="$pasta/dados"
executar --pdf "$pasta/nota.xml"
confere "exportacao oculta termina com 0" test "$status" -eq 0
confere "exportacao oculta escreve um A4" \
  bash -c "pdfinfo '$pasta/nota.pdf' | grep -q 'Page size: *595 x 842 pts (A4)'"
# The page read the file with the core inside it and printed the real form.
# Words run across lines in the extracted text: compare it with blanks joined.
texto=$(pdftotext "$pasta/nota.pdf" - | tr -s ' \n' '  ')
contem() { grep -qF -- "$1" <<<"$texto"; }
confere "o PDF e o DANFE" contem "DANFE"
confere "o PDF traz a chave em grupos de quatro" \
  contem "3524 0112 3456 7800 0199 5500 1000 0012 3410 0001 2347"
confere "o PDF traz o emitente" contem "Papelaria Horizonte Azul Ltda"
confere "o DANFE cabe em uma pagina" bash -c "pdfinfo '$pasta/nota.pdf' | grep -qE '^Pages: +1$'"
# The web view embeds whole fonts (~900 KB); cut to the glyphs drawn, the
# text above still extracts, and no temporary file is left beside it.
confere "o PDF tem menos de 150 KB" test "$(stat -c %s "$pasta/nota.pdf")" -lt 153600
confere "nenhum arquivo temporario ao lado do PDF" \
  test -z "$(find "$pasta" -maxdepth 1 -name '.nota.pdf.*')"
confere "exportacao oculta nunca revela a janela" bash -c "! grep -q revelar <<<'$erro'"
confere "exportacao oculta nao toca a sessao" test ! -e "$pasta/dados/br.com.tavorin.dorvane"

# The PDF now exists: the question is asked once.
antes=$(stat -c %Y.%s "$pasta/nota.pdf")
DORVANE_TESTE_DIALOGOS="conflito=cancelar" executar --pdf "$pasta/nota.xml"
confere "nao fazer nada termina com 0" test "$status" -eq 0
confere "a pergunta nomeia o arquivo" grep -q '^\[dialogo\] conflito: .*nota.pdf' <<<"$erro"
confere "nao fazer nada nao escreve" test "$(stat -c %Y.%s "$pasta/nota.pdf")" = "$antes"
confere "nao fazer nada nao abre janela" bash -c "! grep -q 'setup: janela main' <<<'$erro'"

DORVANE_TESTE_DIALOGOS="conflito=manter" executar --pdf "$pasta/nota.xml"
confere "manter os dois escreve nota (1).pdf" test -s "$pasta/nota (1).pdf"

# Explicit destination that exists: overwritten without asking.
DORVANE_TESTE_DIALOGOS="conflito=cancelar" executar "$pasta/nota.xml" --pdf "$pasta/nota.pdf"
confere "destino explicito nao pergunta" bash -c "! grep -q conflito <<<'$erro'"
confere "destino explicito e sobrescrito" test "$(stat -c %Y.%s "$pasta/nota.pdf")" != "$antes"

if [[ "${3:-}" == "--vigia" ]]; then
  # A print run with nothing to print lasts until the watchdog ends it.
  executar --print
  confere "o vigia termina com 1" test "$status" -eq 1
  confere "o vigia escreve sua linha" \
    grep -qx '\[watchdog\] modo oculto excedeu 20s — encerrando' <<<"$erro"
fi

exit $((falhas > 0))
