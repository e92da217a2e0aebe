#!/usr/bin/env bash
# Starts the program on the demonstration data directory, offscreen when
# there is no display.
set -euo pipefail
build=${1:-build}
data="$PWD/$build/demo-data"
mkdir -p "$data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/src/app/velmarot" "/CH:$data/"
