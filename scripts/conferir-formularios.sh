#!/usr/bin/env bash
# Visual check of the printed forms.
#
# For every exemplos/*.xml, for NF-e of 41 and 300 items (the first item of
# exemplos/nfe-exemplo.xml repeated), for NF-e of the item counts that put
# the blocks under the item table at a sheet's end, for an NF-e with 6,000
# characters of additional information, for a CT-e with 60 components and
# long observations, for an NF-e and an NFC-e of extreme item rows, for each
# sample with long unbroken words in its free texts, for an NFC-e of 90 items
# of three lines, an NFC-e of 150 items, the receipts of tests/fixtures (an
# offline one, one with a consumer's address and a PIX code), a CT-e of each
# modal with every field filled (tests/fixtures), and the DANFE fixtures of
# values at the schema's widest and of an FS-DA emission, writes into the
# output folder:
#   NOME.html   the page `dorvane-doc html` prints
#   NOME.json   the document `dorvane-doc json` prints
#   NOME.pdf    the page printed by WebKitGTK, as the viewer prints it
#               (A4 portrait, page setup margins of 8 mm, scale 100; a
#               receipt on a strip 80 mm wide as long as the receipt)
#   NOME-N.png  each PDF page at 60 dpi, to be looked at
# then checks that every page is A4 (a receipt: 80 mm wide, one page per
# copy, little blank under its end), that the access key (in groups of four),
# the issuer's name and the form's title are selectable text, that each sheet
# of a DANFE or DACTE prints on one page of its own with "FOLHA n/N" (N the
# page count), the header frame, the grouped key and (DANFE) the item
# table's column titles, that no item row (of the DANFE or of the receipt)
# is split and every item and component prints once, that the DANFE's sections and its receipt stub
# stay whole (the stub once, at the foot of the first sheet under the additional
# data may continue on the next sheet), that each extreme value prints
# as one whole word, and that a long word prints whole inside its box without
# shrinking the form; then that every block's estimated height (data-altura)
# is not below the height WebKitGTK lays it out at, and that a form's
# estimates together are at most 8 % above, on these pages and on every
# sample of ../shared/fixtures. Exits 1 when a check fails. The PNGs are for the eye:
# header frame, section order, column rules, the receipt filling its strip.
#
# Uso: scripts/conferir-formularios.sh [DORVANE_DOC] [PASTA_DE_SAIDA]
#   DORVANE_DOC     default build/release/tools/dorvane-doc/dorvane-doc
#                   (built by scripts/exemplo.sh)
#   PASTA_DE_SAIDA  default build/conferencia
#
# Installs nothing. Debian packages it needs:
#   python3-gi gir1.2-webkit2-4.1 gir1.2-gtk-3.0 xvfb xauth poppler-utils
#   fonts-liberation2 fonts-dejavu
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
ajudante="$raiz/scripts/conferir_formularios.py"
# python3-gi is installed for the system's Python, not for one that another
# tool may have put first on PATH.
py="${PYTHON:-/usr/bin/python3}"

doc="${1:-$raiz/build/release/tools/dorvane-doc/dorvane-doc}"
saida="${2:-$raiz/build/conferencia}"

if [[ ! -x "$doc" ]]; then
  echo "dorvane-doc não encontrado em $doc (gere com scripts/exemplo.sh)" >&2
  exit 2
fi
for programa in "$py" xvfb-run xauth pdfinfo pdftotext pdftoppm; do
  if ! command -v "$programa" >/dev/null; then
    echo "falta o programa $programa (veja os pacotes no início deste script)" >&2
    exit 2
  fi
done
if ! "$py" -c 'import gi; gi.require_version("Gtk", "3.0"); gi.require_version("WebKit2", "4.1"); from gi.repository import Gtk, WebKit2' 2>/dev/null; then
  echo "faltam python3-gi, gir1.2-gtk-3.0 ou gir1.2-webkit2-4.1" >&2
  exit 2
fi

mkdir -p "$saida"
saida="$(cd "$saida" && pwd)"
rm -f "$saida"/*.html "$saida"/*.json "$saida"/*.pdf "$saida"/*.png "$saida"/*.xml \
  "$saida"/*.valores "$saida"/*.palavras

"$py" "$ajudante" itens "$raiz/exemplos/nfe-exemplo.xml" 300 "$saida/nfe-300-itens.xml"
"$py" "$ajudante" itens "$raiz/exemplos/nfe-exemplo.xml" 41 "$saida/nfe-41-itens.xml"
"$py" "$ajudante" adicionais "$raiz/exemplos/nfe-exemplo.xml" 6000 "$saida/nfe-adicionais-longos.xml"
"$py" "$ajudante" componentes "$raiz/exemplos/cte-exemplo.xml" 60 "$saida/cte-60-componentes.xml"
"$py" "$ajudante" extremos "$raiz/exemplos/nfe-exemplo.xml" "$saida/nfe-extremos.xml"
"$py" "$ajudante" extremos "$raiz/exemplos/nfce-exemplo.xml" "$saida/nfce-extremos.xml"
"$py" "$ajudante" itens "$raiz/exemplos/nfce-exemplo.xml" 90 "$saida/nfce-linhas-longas.xml" \
  "Pao frances integral com gergelim e castanhas selecionadas embalagem economica tamanho familia"
for tipo in nfe nfce cte cteos; do
  "$py" "$ajudante" palavras "$raiz/exemplos/$tipo-exemplo.xml" "$saida/$tipo-palavras-longas.xml"
done
"$py" "$ajudante" itens "$raiz/exemplos/nfce-exemplo.xml" 150 "$saida/nfce-150-itens.xml"
cp "$raiz/tests/fixtures/nfce-offline.xml" "$raiz/tests/fixtures/nfce-consumidor-pix.xml" "$saida/"
# With 12 to 17 items the blocks under the item table (additional data,
# receipt stub) reach the end of page 1 one after another; with 45 and 46
# they reach the end of page 2.
contagens=(12 13 14 15 16 17 45 46)
gerados=()
for n in "${contagens[@]}"; do
  "$py" "$ajudante" itens "$raiz/exemplos/nfe-exemplo.xml" "$n" "$saida/nfe-$n-itens.xml"
  gerados+=("$saida/nfe-$n-itens.xml")
done

# A CT-e of each modal with every box of its block filled, the CT-e OS of
# passengers and the complementary CT-e.
conhecimentos=()
for nome in cte-aereo-completo cte-aquaviario-completo cte-multimodal-seguro cte-ferroviario \
  cte-dutoviario cte-complementar cteos-passageiros; do
  conhecimentos+=("$raiz/tests/fixtures/$nome.xml")
done
# The DANFE's own cases: every item value at the schema's widest (with the
# values that must print whole), an FS-DA emission with several volume
# groups, pickup and delivery places and the invoice, and a rejected one.
for nome in nfe-valores-maximos nfe-fsda-volumes-locais nfe-protocolo-rejeitado; do
  cp "$raiz/tests/fixtures/$nome.xml" "$saida/"
  [[ -f "$raiz/tests/fixtures/$nome.valores" ]] && cp "$raiz/tests/fixtures/$nome.valores" "$saida/"
  gerados+=("$saida/$nome.xml")
done

nomes=()
for xml in "$raiz"/exemplos/*.xml "$saida"/nfe-300-itens.xml "$saida"/nfe-41-itens.xml \
  "$saida"/nfe-adicionais-longos.xml "$saida"/cte-60-componentes.xml "$saida"/nfe-extremos.xml \
  "$saida"/nfce-extremos.xml "$saida"/nfce-linhas-longas.xml "$saida"/*-palavras-longas.xml \
  "$saida"/nfce-150-itens.xml "$saida"/nfce-offline.xml "$saida"/nfce-consumidor-pix.xml \
  "${gerados[@]}" "${conhecimentos[@]}"; do
  nome="$(basename "$xml" .xml)"
  "$doc" html "$xml" >"$saida/$nome.html"
  "$doc" json "$xml" >"$saida/$nome.json"
  nomes+=("$nome")
done

paginas=()
for nome in "${nomes[@]}"; do paginas+=("$saida/$nome.html"); done
xvfb-run -a "$py" "$ajudante" imprimir "${paginas[@]}"

for nome in "${nomes[@]}"; do
  if [[ -f "$saida/$nome.pdf" ]]; then
    pdftoppm -r 60 -png "$saida/$nome.pdf" "$saida/$nome"
  fi
done

# Each block's estimated height against the height WebKit lays it out at,
# on these pages and on every sample of the shared corpus when it is there
# (in CI it must be).
medidos=("${nomes[@]}")
corpus="$raiz/../shared/fixtures"
if [[ -d "$corpus" ]]; then
  for xml in "$corpus"/*.xml; do
    nome="corpus-$(basename "$xml" .xml)"
    if "$doc" html "$xml" >"$saida/$nome.html" 2>/dev/null; then
      medidos+=("$nome")
    else
      rm -f "$saida/$nome.html"
    fi
  done
elif [[ -n "${CI:-}" ]]; then
  echo "falta o corpus de amostras em $corpus" >&2
  exit 1
fi
paginas=()
for nome in "${medidos[@]}"; do paginas+=("$saida/$nome.html"); done
xvfb-run -a "$py" "$ajudante" medir "${paginas[@]}"

echo "Saída em $saida"
status=0
"$py" "$ajudante" conferir "$saida" "${nomes[@]}" || status=1
echo "Alturas estimadas contra as medidas:"
"$py" "$ajudante" alturas "$saida" "${medidos[@]}" || status=1
exit "$status"
