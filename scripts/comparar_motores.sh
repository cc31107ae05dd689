#!/usr/bin/env bash
# The printed forms in WebKitGTK (the desktop program) and in Chromium (the
# web mode, and a Windows web view): both must give the same pages.
#
# For every exemplos/*.xml, for NF-e of 1, 20, 50 and 300 items, NFC-e of 39
# and 114 items (the first item of the sample repeated; counts where
# whole-pixel line boxes decide a page) and of 90 items of three lines, and
# for every ../shared/fixtures/*.xml
# that makes a form (when that folder exists), writes into the output folder
# NOME.html, NOME.json, NOME.pdf (WebKitGTK, as the viewer prints) and
# NOME.chromium.pdf (headless Chromium, DevTools protocol, the page's @page
# size and margins), then checks that both PDFs have the same page count and
# the same words on each page, and that Chromium's PDFs pass the checks
# conferir-formularios.sh makes of WebKitGTK's (sheets, rows and blocks kept
# whole). Exits 1 when a check fails; 0 with a message when there is no
# Chromium to compare with.
#
# Uso: scripts/comparar_motores.sh [DORVANE_DOC] [PASTA_DE_SAIDA]
#   DORVANE_DOC     default build/dev/tools/dorvane-doc/dorvane-doc
#   PASTA_DE_SAIDA  default build/motores
#
# Debian packages: chromium, and those of conferir-formularios.sh.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
ajudante="$raiz/scripts/conferir_formularios.py"
py="${PYTHON:-/usr/bin/python3}"
doc="${1:-$raiz/build/dev/tools/dorvane-doc/dorvane-doc}"
saida="${2:-$raiz/build/motores}"

if ! command -v "${CHROMIUM:-chromium}" >/dev/null; then
  echo "comparar_motores: chromium ausente, comparação com o WebKitGTK pulada" \
    "(instale com scripts/instalar.sh --web)"
  exit 0
fi
if [[ ! -x "$doc" ]]; then
  echo "dorvane-doc não encontrado em $doc" >&2
  exit 2
fi
for programa in "$py" xvfb-run xauth pdfinfo pdftotext; do
  if ! command -v "$programa" >/dev/null; then
    echo "falta o programa $programa (veja os pacotes de conferir-formularios.sh)" >&2
    exit 2
  fi
done

mkdir -p "$saida"
saida="$(cd "$saida" && pwd)"
rm -f "$saida"/*.html "$saida"/*.json "$saida"/*.pdf "$saida"/*.xml

for n in 1 20 50 300; do
  "$py" "$ajudante" itens "$raiz/exemplos/nfe-exemplo.xml" "$n" "$saida/nfe-$n-itens.xml"
done
for n in 39 114; do
  "$py" "$ajudante" itens "$raiz/exemplos/nfce-exemplo.xml" "$n" "$saida/nfce-$n-itens.xml"
done
# rows of three lines, some of which meet a page's end
"$py" "$ajudante" itens "$raiz/exemplos/nfce-exemplo.xml" 90 "$saida/nfce-linhas-longas.xml" \
  "Pao frances integral com gergelim e castanhas selecionadas embalagem economica tamanho familia"
xmls=("$raiz"/exemplos/*.xml "$saida"/*.xml)
compartilhadas="$raiz/../shared/fixtures"
if [[ -d "$compartilhadas" ]]; then
  xmls+=("$compartilhadas"/*.xml)
else
  echo "comparar_motores: sem $compartilhadas, só os exemplos e os gerados"
fi

nomes=()
paginas=()
for xml in "${xmls[@]}"; do
  nome="$(basename "$xml" .xml)"
  # event files and other kinds make no form
  if "$doc" html "$xml" >"$saida/$nome.html" 2>/dev/null; then
    "$doc" json "$xml" >"$saida/$nome.json"
    nomes+=("$nome")
    paginas+=("$saida/$nome.html")
  else
    rm -f "$saida/$nome.html"
  fi
done

xvfb-run -a "$py" "$ajudante" imprimir "${paginas[@]}"
"$py" "$ajudante" imprimir-chromium "${paginas[@]}"
echo "Saída em $saida"
"$py" "$ajudante" motores "$saida" "${nomes[@]}"
