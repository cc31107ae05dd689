#!/usr/bin/env bash
# Runs the real program from the command line, as a file manager would:
# hidden PDF export, the question about existing PDFs (answered by the test
# seam), the print run; with --vigia, the watchdog instead. EXEMPLO.xml is
# the NF-e sample; the other kinds' samples sit beside it.
# Usage: linha_de_comando.sh DORVANE EXEMPLO.xml [--vigia]
# Run under xvfb-run.
set -uo pipefail
dorvane=$1
exemplo=$2
exemplos=$(dirname "$exemplo")
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
falhas=0
# Every start registers the program's desktop entries: keep them in here.
export XDG_DATA_HOME="$pasta/xdg"
export APPDATA="$pasta/dados"

source "$(dirname "${BASH_SOURCE[0]}")/comum.sh"

e_a4() { pdfinfo "$1" | grep -q 'Page size: *595 x 842 pts (A4)'; }
# A receipt: one page, 80 mm wide, as long as the receipt (the sample's is
# about 160 mm; an A4 would be 842 pt).
e_cupom() { pdfinfo "$1" | grep -q 'Pages: *1$' && pdfinfo "$1" | grep -Eq 'Page size: *227 x [3-6][0-9]{2} pts'; }
# Words run across lines in the extracted text: compare it with blanks joined.
pdf_contem() { pdftotext "$1" - | tr -s ' \n' '  ' | grep -qF -- "$2"; }
sem_linha() { ! grep -qF -- "$1" <<<"$erro"; }
depois_de() { sed -n "/$1/,\$p" <<<"$erro" | grep -qxF -- "$2"; }  # a line, a later one

# The watchdog alone. Its seconds, and those of the PDF limit, last 100 ms
# here (test seam), so its 20 s and 70 s pass in 2 s and 7 s.
if [[ "${3:-}" == "--vigia" ]]; then
  export DORVANE_TESTE_SEGUNDO_MS=100
  cp "$exemplo" "$pasta/nota.xml"
  # A print run lasts until the watchdog ends it when nobody prints.
  DORVANE_TESTE_DIALOGOS='' executar --print "$pasta/nota.xml"
  confere "o vigia termina com 1" test "$status" -eq 1
  confere "o vigia escreve sua linha" \
    grep -qx '\[watchdog\] modo oculto excedeu 20s — encerrando' <<<"$erro"

  # A hidden export whose prints never complete: 20 s plus 10 per file.
  parado="$pasta/parado"
  mkdir -p "$parado"
  for n in 1 2 3 4 5; do cp "$exemplo" "$parado/nota$n.xml"; done
  DORVANE_TESTE_DIALOGOS="impressao=nunca" executar --pdf "$parado"/nota?.xml
  confere "o vigia de cinco arquivos termina com 1" test "$status" -eq 1
  confere "o vigia de cinco arquivos espera 70s" \
    grep -qx '\[watchdog\] modo oculto excedeu 70s — encerrando' <<<"$erro"
  confere "o vigia de cinco arquivos nao deixa PDF" test -z "$(find "$parado" -name '*.pdf')"
  confere "o vigia de cinco arquivos nao deixa temporario" test -z "$(find "$parado" -name '*.tmp')"
  exit $((falhas > 0))
fi

# Hidden export: the PDF next to the XML, on A4, status 0, never revealed.
cp "$exemplo" "$pasta/nota.xml"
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
arquivos_antes=$(ls -A "$pasta")
DORVANE_TESTE_DIALOGOS="conflito=cancelar" executar --pdf "$pasta/nota.xml"
confere "nao fazer nada termina com 0" test "$status" -eq 0
confere "a pergunta nomeia o arquivo" grep -q '^\[dialogo\] conflito: .*nota.pdf' <<<"$erro"
confere "nao fazer nada nao escreve" test "$(stat -c %Y.%s "$pasta/nota.pdf")" = "$antes"
confere "nao fazer nada nao cria arquivo" test "$(ls -A "$pasta")" = "$arquivos_antes"
confere "nao fazer nada nao abre janela" bash -c "! grep -q 'setup: janela main' <<<'$erro'"

# Keeping both takes the next free number each time and leaves the others.
cp "$pasta/nota.pdf" "$pasta/original.pdf"
DORVANE_TESTE_DIALOGOS="conflito=manter" executar --pdf "$pasta/nota.xml"
confere "manter os dois escreve nota (1).pdf" test -s "$pasta/nota (1).pdf"
cp "$pasta/nota (1).pdf" "$pasta/primeira-copia.pdf"
DORVANE_TESTE_DIALOGOS="conflito=manter" executar --pdf "$pasta/nota.xml"
confere "manter os dois de novo escreve nota (2).pdf" test -s "$pasta/nota (2).pdf"
confere "manter os dois termina com 0" test "$status" -eq 0
confere "manter os dois preserva nota.pdf" cmp -s "$pasta/nota.pdf" "$pasta/original.pdf"
confere "manter os dois preserva nota (1).pdf" \
  cmp -s "$pasta/nota (1).pdf" "$pasta/primeira-copia.pdf"
confere "a copia numerada e o DANFE" pdf_contem "$pasta/nota (2).pdf" "DANFE"

# Explicit destination that exists: overwritten without asking.
DORVANE_TESTE_DIALOGOS="conflito=cancelar" executar "$pasta/nota.xml" --pdf "$pasta/nota.pdf"
confere "destino explicito nao pergunta" bash -c "! grep -q conflito <<<'$erro'"
confere "destino explicito e sobrescrito" test "$(stat -c %Y.%s "$pasta/nota.pdf")" != "$antes"

# Replacing writes the new PDF under the same name.
printf 'nao e um PDF' >"$pasta/nota.pdf"
DORVANE_TESTE_DIALOGOS="conflito=substituir" executar --pdf "$pasta/nota.xml"
confere "substituir termina com 0" test "$status" -eq 0
confere "substituir pergunta" grep -q '^\[dialogo\] conflito: .*nota.pdf' <<<"$erro"
confere "substituir grava no mesmo nome" pdf_contem "$pasta/nota.pdf" "DANFE"
confere "substituir nao cria copia numerada" test ! -e "$pasta/nota (3).pdf"

# Five documents of the four kinds, one in a folder of its own and with its
# extension in capitals, and among them two files that are no fiscal
# document: each PDF lands beside its XML with its own document; the bad
# files are dropped without a word and the jobs after them go on.
lote="$pasta/lote"
mkdir -p "$lote/sub"
cp "$exemplos/nfe-exemplo.xml" "$lote/nfe.xml"
cp "$exemplos/nfce-exemplo.xml" "$lote/nfce.xml"
cp "$exemplos/cte-exemplo.xml" "$lote/cte.xml"
cp "$exemplos/cteos-exemplo.xml" "$lote/cteos.xml"
cp "$exemplos/nfe-exemplo.xml" "$lote/sub/copia.XML"
printf '<a/>' >"$lote/vazio.xml"
printf 'isto nao e XML' >"$lote/texto.xml"
executar "$lote/nfe.xml" "$lote/vazio.xml" "$lote/nfce.xml" "$lote/texto.xml" "$lote/cte.xml" \
  "$lote/cteos.xml" "$lote/sub/copia.XML" --pdf
confere "varios arquivos terminam com 0" test "$status" -eq 0
confere "varios arquivos nunca revelam a janela" sem_linha "revelar"
confere "varios arquivos nao tocam a pasta de dados" \
  test ! -e "$pasta/dados/br.com.tavorin.dorvane"
confere "arquivos que nao sao notas nao geram PDF" \
  test -z "$(find "$lote" -name 'vazio.pdf' -o -name 'texto.pdf')"
confere "arquivos que nao sao notas nao abrem aviso" sem_linha "[dialogo] aviso"
confere "cada arquivo que nao e nota tem sua linha" \
  grep -qxF "$lote/vazio.xml: Este XML não é uma NF-e (modelo 55), NFC-e (modelo 65) nem CT-e." \
  <<<"$erro"
confere "o XML malformado diz o motivo" grep -q "^$lote/texto.xml: Conteúdo não parece" <<<"$erro"
confere "nfce.pdf e uma faixa de 80 mm do comprimento do cupom" e_cupom "$lote/nfce.pdf"
while IFS='|' read -r pdf forma chave; do
  [[ "$pdf" == nfce.pdf ]] || confere "$pdf e um A4" e_a4 "$lote/$pdf"
  confere "$pdf traz \"$forma\"" pdf_contem "$lote/$pdf" "$forma"
  confere "$pdf traz a sua chave" pdf_contem "$lote/$pdf" "$chave"
done <<'CASOS'
nfe.pdf|DANFE|3524 0112 3456 7800 0199 5500 1000 0012 3410 0001 2347
nfce.pdf|Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica|3524 0112 3456 7800 0199 6500 1000 0000 7710 0000 0777
cte.pdf|DACTE|3524 0112 3456 7800 0199 5700 1000 0004 5610 0000 4566
cteos.pdf|DACTE OS|3524 0112 3456 7800 0199 6700 1000 0000 8910 0000 0899
sub/copia.pdf|DANFE|3524 0112 3456 7800 0199 5500 1000 0012 3410 0001 2347
CASOS
# What a reader looks for, in the printed text: the receipt's number and
# date, the DACTE's stub and source key, the DACTE OS's taker.
while IFS='|' read -r pdf texto; do
  confere "$pdf traz \"$texto\"" pdf_contem "$lote/$pdf" "$texto"
done <<'CASOS'
nfce.pdf|NFC-e nº 77 Série 1 20/01/2024 18:05:40
nfce.pdf|Valor a pagar R$
cte.pdf|DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO
cte.pdf|3524 0198 7654 3200 0155 5500 1000 0098 7610 0009 8768
cteos.pdf|Colégio Monte Claro
CASOS

# A run without window given nothing usable says so for each argument and
# ends at once with 1; it never becomes the interactive window.
mkdir -p "$pasta/pasta.xml"
while IFS='|' read -r chave argumento linha; do
  inicio=$SECONDS
  executar --$chave "$argumento"
  confere "--$chave $argumento termina com 1" test "$status" -eq 1
  confere "--$chave $argumento diz o motivo" grep -qxF -- "$linha" <<<"$erro"
  confere "--$chave $argumento termina logo" test $((SECONDS - inicio)) -lt 10
  confere "--$chave $argumento nao abre janela" sem_linha "setup: janela main"
done <<CASOS
pdf|/nao-existe.xml|/nao-existe.xml: arquivo não encontrado
pdf|$pasta/pasta.xml|$pasta/pasta.xml: é uma pasta, não um arquivo XML
pdf|$pasta/nota.txt|$pasta/nota.txt: não é um arquivo .xml
print|/nao-existe.xml|/nao-existe.xml: arquivo não encontrado
CASOS

# A disk that fills up under the print: no truncated PDF is left, the PDF
# that was there stays as it was, and the run says why and ends with 1. The
# print of the sample is about 140 KB before its fonts are cut: 64 KB hold the
# XML but not the print.
cheio="$pasta/cheio"
mkdir -p "$cheio"
if mount -t tmpfs -o size=64k tmpfs "$cheio" 2>/dev/null; then
  cp "$exemplo" "$cheio/nota.xml"
  printf 'PDF anterior' >"$cheio/nota.pdf"
  executar "$cheio/nota.xml" --pdf "$cheio/nota.pdf"
  confere "disco cheio termina com 1" test "$status" -eq 1
  # The system's reason, in the user's language.
  confere "disco cheio diz o motivo" \
    grep -Eq "^$cheio/nota.xml: .*(No space left on device|Não há espaço)" <<<"$erro"
  confere "disco cheio preserva o PDF anterior" test "$(cat "$cheio/nota.pdf")" = "PDF anterior"
  confere "disco cheio nao deixa temporario" test -z "$(find "$cheio" -name '.nota.pdf.*')"
  umount "$cheio"
else
  echo "skip disco cheio: sem permissao para montar tmpfs"
fi

# Print run of a valid file: the window shows and, once the document is on
# it, the print dialog of the asked kind is requested. The run would last
# until the watchdog; it is ended as soon as the request is seen.
espera_linha() {  # file, exact line: waits for it, 30 s at most
  local i
  for ((i = 0; i < 300; i++)); do
    grep -qxF -- "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}
imprimir_ate() {  # line, then the arguments; standard error in $erro
  local linha=$1 saida="$pasta/impressao.err" pid
  shift
  DORVANE_TESTE_DIALOGOS='' "$dorvane" "$@" 2>"$saida" >/dev/null </dev/null &
  pid=$!
  espera_linha "$saida" "$linha"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  erro=$(<"$saida")
}
while read -r tipo argumentos; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  imprimir_ate "[dialogo] impressao: $tipo" "$pasta/nota.xml" --print $argumentos
  confere "--print $argumentos pede o dialogo $tipo" \
    grep -qxF "[dialogo] impressao: $tipo" <<<"$erro"
  confere "--print $argumentos revela a janela antes do dialogo" \
    depois_de "revelar (via" "[dialogo] impressao: $tipo"
done <<'CASOS'
system
browser browser
CASOS

# Print run of a file that cannot be opened: the warning box carries the
# reader's message, with the place in the file, and the run ends with 1
# without asking to print.
printf '<nfeProc><NFe>' >"$pasta/quebrado.xml"
DORVANE_TESTE_DIALOGOS='' executar --print "$pasta/quebrado.xml"
confere "--print de arquivo quebrado termina com 1" test "$status" -eq 1
confere "--print de arquivo quebrado avisa o erro do XML" \
  grep -qx '\[dialogo\] aviso: XML malformado: .* (linha 1, coluna 14)' <<<"$erro"
confere "--print de arquivo quebrado nao pede impressao" sem_linha "[dialogo] impressao"


exit $((falhas > 0))
