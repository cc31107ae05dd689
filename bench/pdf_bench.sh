#!/usr/bin/env bash
# Size and time of cutting the fonts of the PDFs the web view prints: prints
# the samples' forms (NF-e DANFE, NFC-e, DACTE) the way the viewer does, with
# every font embedded whole, then runs dorvane_pdf_bench on them.
# Usage: bench/pdf_bench.sh [BUILD_DIR]   (default build/release)
# Needs a display (run under xvfb-run, or it starts one) and the Debian
# packages python3-gi gir1.2-webkit2-4.1 gir1.2-gtk-3.0 xvfb xauth.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$raiz/build/release}")
doc=$build/tools/dorvane-doc/dorvane-doc
bench=$build/bench/dorvane_pdf_bench
py="${PYTHON:-/usr/bin/python3}"
for programa in "$doc" "$bench" "$py" xvfb-run; do
  command -v "$programa" >/dev/null || { echo "pdf_bench: $programa missing" >&2; exit 2; }
done

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
paginas=()
for tipo in nfe nfce cte; do
  "$doc" html "$raiz/exemplos/$tipo-exemplo.xml" >"$pasta/$tipo.html"
  paginas+=("$pasta/$tipo.html")
done
xvfb-run -a "$py" "$raiz/scripts/conferir_formularios.py" imprimir "${paginas[@]}" >/dev/null
"$bench" "$pasta/nfe.pdf" "$pasta/nfce.pdf" "$pasta/cte.pdf"
