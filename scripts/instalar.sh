#!/usr/bin/env bash
# Installs, from Debian's packages, everything Dorvane needs to build and run,
# and the page's packages (viewer/, npm ci); with --web, what the web mode
# needs (Emscripten, the sources of the libraries it compiles for wasm, and
# Chromium for its tests); with --testes, what the whole test suite needs,
# the web mode's included. Run as root.
set -euo pipefail

pacotes=(
  g++ cmake make pkg-config
  libpugixml-dev libexpected-dev nlohmann-json3-dev
  libqrencode-dev libpng-dev libicu-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev brotli libqpdf-dev libharfbuzz-dev
  fonts-liberation2 python3-fonttools fonts-dejavu fonts-noto-color-emoji xvfb xauth nodejs
)
web=0
for opcao in "$@"; do
  if [[ "$opcao" == "--web" || "$opcao" == "--testes" ]]; then web=1; fi
done
if [[ " $* " == *" --testes "* ]]; then
  pacotes+=(
    libgtest-dev libbenchmark-dev
    zbar-tools librsvg2-bin
    clang-format clang-tidy clang libclang-rt-14-dev locales tzdata
    python3-gi gir1.2-gtk-3.0 gir1.2-webkit2-4.1 xvfb xauth poppler-utils
    webkit2gtk-driver dbus-daemon libxtst-dev
    dpkg-dev file appstream x11-utils
  )
fi

if ((web)); then
  # Emscripten's own ports download their sources: the wasm build compiles
  # Debian's instead (apt-get source, which needs the deb-src lines).
  # chromium: the web mode's end-to-end test and the engine comparison drive
  # it through the DevTools protocol; poppler-utils and xvfb check its PDFs
  # against WebKitGTK's.
  pacotes+=(emscripten libfast-float-dev libdragonbox-dev dpkg-dev brotli chromium poppler-utils
    python3-gi gir1.2-gtk-3.0 gir1.2-webkit2-4.1 xvfb xauth)
  if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    cat > /etc/apt/sources.list.d/dorvane-fontes.sources <<'FONTES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
FONTES
  fi
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${pacotes[@]}"

# The page is built with its pinned packages (npm comes with nodejs here).
(cd "$(dirname "$0")/../viewer" && npm ci --no-audit --no-fund)

if [[ " $* " == *" --testes "* ]] && ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen
fi
