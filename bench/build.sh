#!/usr/bin/env bash
# The cost of a cold build: the tree at HEAD (or the commit given) cloned
# into a temporary folder and built as make test builds it, with an empty
# compiler cache; prints the wall and CPU time (user + system of every
# process of the build), the CPU seconds per 1,000 lines of source and the
# sum of the build's step times in ninja's log (every line, as a step that
# writes several files logs each: the figure the build's goals are set in).
#
#   bash bench/build.sh [commit]      JOBS=N to build with N jobs
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-HEAD}
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git clone -q --no-checkout . "$work/src"
git -C "$work/src" checkout -q "$commit"
lines=$(git -C "$work/src" ls-files -- src tests bench fuzz |
        grep -E '\.(cpp|h)$' | (cd "$work/src" && xargs cat) | wc -l)
load=$(cut -d' ' -f1-3 /proc/loadavg)

export CCACHE_DIR="$work/ccache"
cd "$work/src"
TIMEFORMAT='%R %U %S'
{ time make build JOBS="$jobs" >"$work/build.log" 2>&1; } 2>"$work/time" ||
  { tail -20 "$work/build.log"; exit 1; }
read -r wall user sys <"$work/time"
read -r steps sum < <(awk 'NR > 1 { n++; s += ($2 - $1) / 1000 } END { printf "%d %.0f", n, s }' build/.ninja_log)
awk -v n="$steps" -v t="$sum" -v c="$(git rev-parse --short HEAD)" -v l="$lines" -v w="$wall" -v u="$user" -v s="$sys" \
    -v j="$jobs" -v load="$load" 'BEGIN {
  cpu = u + s
  printf "cold build of %s: %d lines, %d jobs (load before: %s)\n", c, l, j, load
  printf "  wall %.0f s, cpu %.0f s (user %.0f, system %.0f)\n", w, cpu, u, s
  printf "  %.2f cpu s per 1,000 lines\n", cpu / (l / 1000)
  printf "  ninja log: %d lines, step times summing to %.0f s\n", n, t
}'
