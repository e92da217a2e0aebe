#!/usr/bin/env bash
# The walk of every menu entry once under a real X server (Xvfb, 1280x800)
# and window manager (openbox): what the window system was told of each
# window's owner is read back with xprop. The offscreen walk cannot see it.
set -euo pipefail
build=${1:-build}
walk="$build/tests/shell/walk/shell_walk_tests"
[ -x "$walk" ] || { echo "x11-walk: $walk is not built" >&2; exit 1; }

# A display number no other server of this machine holds.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do
  xprop -root >/dev/null 2>&1 && break
  sleep 0.1
done
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done

QT_QPA_PLATFORM=xcb TEST_DATA_DIR="$PWD/tests/data" "$walk" \
  --gtest_filter='WalkTest.EveryMenuEntryOpensAndClosesOnTheDemonstrationData:ProgressColumnWalkTest.AProgressInvoiceShowsItsFiguresWhole:*UnderAWindowManager*'
