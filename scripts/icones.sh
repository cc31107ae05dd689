#!/usr/bin/env bash
# Draws the program's icon at the sizes of the hicolor theme from its SVG
# (rsvg-convert, Debian's librsvg2-bin). The PNGs are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/../dados/icones"
for lado in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$lado" -h "$lado" br.com.tavorin.dorvane.svg -o "$lado.png"
done
