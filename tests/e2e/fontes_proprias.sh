#!/usr/bin/env bash
# The printed forms embed the fonts they carry and no other: a cancelled NF-e
# (serif, bold serif, the key's mono and the stamp's sans) and a receipt,
# through the standalone page (`dorvane-doc html`, printed as the viewer
# prints, by scripts/conferir_formularios.py) and through the program's own
# hidden PDF export (the page's bundle). pdffonts must list only the cut
# fonts, and the NF-e all four.
# Usage: fontes_proprias.sh DORVANE_DOC DORVANE NFE_CANCELADA.xml NFCE.xml
# Run under xvfb-run and dbus-run-session.
set -uo pipefail
doc=$1
dorvane=$2
nfe=$3
nfce=$4
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
export XDG_DATA_HOME="$pasta/xdg"
export APPDATA="$pasta/dados"
falhas=0

# The embedded fonts' names without the subset tag, one a line, sorted.
fontes() { pdffonts "$1" | tail -n +3 | awk '{print $1}' | sed 's/^[A-Z]\{6\}+//' | sort -u; }

confere() {  # PDF, the fonts it must embed (sorted, one a line)
  local achadas
  achadas=$(fontes "$1")
  if [[ "$achadas" == "$2" ]]; then
    echo "ok   $(basename "$1")"
  else
    echo "FAIL $(basename "$1"): embeds" $achadas
    falhas=$((falhas + 1))
  fi
}

todas=$'DorvaneMono-Bold\nDorvaneSans-Bold\nDorvaneSerif\nDorvaneSerif-Bold'
sem_carimbo=$'DorvaneMono-Bold\nDorvaneSerif\nDorvaneSerif-Bold'

cp "$nfe" "$pasta/nfe.xml"
cp "$nfce" "$pasta/nfce.xml"
for nome in nfe nfce; do
  "$doc" html "$pasta/$nome.xml" > "$pasta/$nome-pagina.html"
done
/usr/bin/python3 "$raiz/scripts/conferir_formularios.py" imprimir \
  "$pasta/nfe-pagina.html" "$pasta/nfce-pagina.html" || falhas=$((falhas + 1))
"$dorvane" "$pasta/nfe.xml" "$pasta/nfce.xml" --pdf >/dev/null 2>&1 </dev/null ||
  { echo "FAIL dorvane --pdf"; falhas=$((falhas + 1)); }

confere "$pasta/nfe-pagina.pdf" "$todas"
confere "$pasta/nfce-pagina.pdf" "$sem_carimbo"
confere "$pasta/nfe.pdf" "$todas"
confere "$pasta/nfce.pdf" "$sem_carimbo"
exit $((falhas > 0))
