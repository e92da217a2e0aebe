#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing, then the
# npm packages pinned in third_party/npm (the French postcode list, the one
# npm dependency). Idempotent, and silent when everything is already there.
set -euo pipefail

# The fonts setup installs, and the families a stock desktop adds that the
# printed-pages tests also run beside (make print-fonts).
font_packages=(fonts-dejavu-core fonts-liberation2)
extra_font_packages=(fonts-liberation fonts-urw-base35 fonts-noto-mono)

packages=(
  cmake ninja-build g++ pkg-config ccache lld
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6opengl6-dev
  # keys typed as a modal window comes up, held at the X connection
  libxcb1-dev
  qt6-translations-l10n
  libsqlite3-dev
  # database targets of data exports, read back by the tests
  sqlite3
  # workbooks written by list exports; tests read them back with another reader
  libxlsxwriter-dev python3-openpyxl
  mdbtools-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # counts each user action's calls on the company's files (shell_walk_tests)
  strace
  # fonts: the print engine maps the layouts' Arial, Times New Roman and
  # Courier New to the Liberation families, of the same metrics
  "${font_packages[@]}"
  # pictures of the icon bar, buttons and messages: an SVG theme, Qt's SVG reader
  breeze-icon-theme libqt6svg6
  # spelling: the engine and its French dictionary
  libhunspell-dev hunspell-fr
  # the English words scripts/check_names.py tells our names' words by
  wamerican wbritish
  # barcodes drawn by the print engine; tests decode them and read PDF pages
  libzint-dev zbar-tools poppler-utils
  # raw jobs of the text-mode printer sent to a CUPS queue
  libcups2-dev
  # zip archives of backups and price lists; tests check them with unzip, the
  # benchmark compares with zip
  libzip-dev zip unzip
  # one walk of the windows under a real X server and window manager, where
  # xprop reads what the window system was told and xdotool types as a user
  # does while a window comes up (make x11-walk)
  xvfb openbox x11-utils xdotool
)
# "setup.sh fuzz": also clang and its sanitizer runtime, for make fuzz.
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

install_debian_packages() {
  local missing=() p
  local -A installed=()
  # One query for all: one per package took seconds before each make run.
  while read -r p; do
    installed[$p]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
    awk '/ install ok installed$/ { print $1 }' || true)
  for p in "${packages[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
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

# "setup.sh fonts FOLDER": the extra font packages unpacked into FOLDER,
# never installed on the machine, and two fontconfig files there:
# setup.conf, holding only the fonts setup installs, and extra.conf, with
# the extra families beside them, their rules included.
write_font_configs() {
  local folder unpacked
  mkdir -p "$1"
  folder="$(cd "$1" && pwd)"
  unpacked="$folder/unpacked"
  mkdir -p "$folder/packages" "$unpacked"
  local p deb updated=""
  for p in "${extra_font_packages[@]}"; do
    if ! compgen -G "$folder/packages/${p}_*.deb" >/dev/null; then
      echo "setup: downloading $p"
      # As root apt warns that its sandbox user cannot write here: harmless.
      if ! (cd "$folder/packages" && apt-get download -qq "$p" 2> >(grep -v "unsandboxed" >&2)) && [ -z "$updated" ]; then
        # A machine whose package lists were never fetched.
        updated=1
        $( [ "$(id -u)" -ne 0 ] && echo sudo ) apt-get update -qq
        (cd "$folder/packages" && apt-get download -qq "$p" 2> >(grep -v "unsandboxed" >&2)) || true
      fi
    fi
    for deb in "$folder/packages/${p}_"*.deb; do
      [ -f "$deb" ] || { echo "setup: $p could not be downloaded" >&2; return 1; }
      dpkg -x "$deb" "$unpacked"
    done
  done
  local dirs=() rules=() f target
  for p in "${font_packages[@]}"; do
    while read -r f; do dirs+=("$(dirname "$f")"); done < <(dpkg -L "$p" | grep -E '\.(ttf|otf)$')
  done
  # The extra packages' rules as an installation enables them: the links of
  # their conf.d, which point into the system's folders.
  for f in "$unpacked"/etc/fonts/conf.d/*.conf; do
    [ -e "$f" ] || [ -L "$f" ] || continue
    target=$(readlink "$f" || echo "$f")
    case "$target" in /*) target="$unpacked$target" ;; *) target="$(dirname "$f")/$target" ;; esac
    rules+=("$target")
  done
  font_config "$folder" "$folder/setup.conf" "${dirs[@]}" -- 
  font_config "$folder" "$folder/extra.conf" "${dirs[@]}" "$unpacked/usr/share/fonts" -- "${rules[@]}"
}

# font_config CACHE FILE DIR... -- RULE...: the machine's rules (aliases,
# defaults), then the given ones, over the given font folders only.
font_config() {
  local cache=$1 file=$2 d
  shift 2
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
      echo "  <dir>$1</dir>"
      shift
    done
    shift
    echo "  <cachedir>$cache/cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    for d in "$@"; do echo "  <include ignore_missing=\"yes\">$d</include>"; done
    echo '</fontconfig>'
  } | awk '!seen[$0]++' >"$file"
}

install_debian_packages
install_npm_packages
if [ "${1:-}" = "fonts" ]; then
  write_font_configs "${2:?setup.sh fonts FOLDER}"
fi
