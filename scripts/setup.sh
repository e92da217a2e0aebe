#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing, then the
# npm packages pinned in third_party/npm (the French postcode list, the one
# npm dependency). Idempotent, and silent when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache lld
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6opengl6-dev
  qt6-translations-l10n
  libsqlite3-dev
  # workbooks written by list exports; tests read them back with another reader
  libxlsxwriter-dev python3-openpyxl
  mdbtools-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  # pictures of the icon bar, buttons and messages: an SVG theme, Qt's SVG reader
  breeze-icon-theme libqt6svg6
  # spelling: the engine and its French dictionary
  libhunspell-dev hunspell-fr
  # barcodes drawn by the print engine; tests decode them and read PDF pages
  libzint-dev zbar-tools poppler-utils
  # raw jobs of the text-mode printer sent to a CUPS queue
  libcups2-dev
  # zip archives of backups and price lists; tests check them with unzip, the
  # benchmark compares with zip
  libzip-dev zip unzip
)
# "setup.sh fuzz": also clang and its sanitizer runtime, for make fuzz.
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

install_debian_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "setup: installing ${missing[*]}"
  local SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Nothing to do while every package of the lock file is installed at its
# version, so a build offline works once the packages are there.
npm_packages_current() {
  command -v node >/dev/null && node -e '
    const fs = require("fs");
    const lock = JSON.parse(fs.readFileSync("package-lock.json", "utf8"));
    for (const [path, p] of Object.entries(lock.packages))
      if (path && JSON.parse(fs.readFileSync(path + "/package.json", "utf8")).version !== p.version)
        process.exit(1);
  ' 2>/dev/null
}

install_npm_packages() {
  local dir
  dir="$(cd "$(dirname "$0")/../third_party/npm" && pwd)"
  if (cd "$dir" && npm_packages_current); then
    return 0
  fi
  # An npm already there (with its own node) is kept: Debian's would clash.
  if ! command -v npm >/dev/null; then
    packages=(npm)
    install_debian_packages
  fi
  echo "setup: installing the npm packages of third_party/npm"
  (cd "$dir" && npm ci --omit=dev --no-audit --no-fund --prefer-offline --loglevel=error >/dev/null)
}

install_debian_packages
install_npm_packages
