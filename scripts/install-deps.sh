#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test QV Parvane 2000 (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build
  lld                    # links the test programs faster (used when present)
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6svg6
  libssl-dev libsqlite3-dev
  openssl                # scripts/sign-update.sh signs update manifests (and its test runs it)
  poppler-utils          # pdftotext / pdftoppm / pdfinfo / pdffonts read printed pages back in the tests
  libqpdf-dev qpdf       # the package PDF's outline and document properties; qpdf --json in the tests
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35   # the printed forms use Nimbus Sans
  xvfb xauth             # a real window for screenshots
  postgresql libqt6sql6-psql   # the shared lists on an office server; the tests start a throwaway one
  dpkg-dev               # scripts/package.sh: dpkg-shlibdeps names the package's libraries
  xdg-utils desktop-file-utils shared-mime-info   # the test of the desktop entry and the .qv2 type
  dbus at-spi2-core python3-pyatspi   # the screen-reader test reads the accessibility bus (AT-SPI)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
