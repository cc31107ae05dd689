#!/usr/bin/env bash
# Builds the Debian package from a configured build folder (default
# build/ci), installs it with apt-get as a user would, converts a sample to
# PDF with the installed program, checks the installed files and removes the
# package again. Run as root (the CI runs it so).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}

cmake --build "$build" -j2 --target dorvane dorvane-doc dorvane_extensao
(cd "$build" && rm -f dorvane_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/dorvane_*.deb)
echo "pacote: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb -f "$deb" Depends

pasta=$(mktemp -d)
trap 'apt-get remove -y -q dorvane >/dev/null 2>&1 || true; rm -rf "$pasta"' EXIT
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends "$(realpath "$deb")" >/dev/null

for f in /usr/bin/dorvane /usr/bin/dorvane-doc /usr/lib/dorvane/extensao/dorvane_extensao.so \
  /usr/share/applications/br.com.tavorin.dorvane.desktop \
  /usr/share/metainfo/br.com.tavorin.dorvane.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/br.com.tavorin.dorvane.svg \
  /usr/share/icons/hicolor/48x48/apps/br.com.tavorin.dorvane.png; do
  [[ -e "$f" ]] || { echo "falta $f" >&2; exit 1; }
done
appstreamcli validate --no-net /usr/share/metainfo/br.com.tavorin.dorvane.metainfo.xml >/dev/null

# The installed program, not the build tree's: a hidden PDF run in a clean home.
cp exemplos/nfe-exemplo.xml "$pasta/nota.xml"
HOME="$pasta" XDG_CONFIG_HOME="$pasta/.config" XDG_DATA_HOME="$pasta/.local/share" \
  xvfb-run -a /usr/bin/dorvane "$pasta/nota.xml" --pdf
pdftotext "$pasta/nota.pdf" - | grep -q "DANFE"
/usr/bin/dorvane-doc json "$pasta/nota.xml" | grep -q '"tipo":"nfe"'

apt-get remove -y -q dorvane >/dev/null
[[ ! -e /usr/bin/dorvane && ! -e /usr/lib/dorvane ]] || { echo "remoção incompleta" >&2; exit 1; }
trap 'rm -rf "$pasta"' EXIT
echo "pacote instalado, usado e removido"
