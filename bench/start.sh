#!/usr/bin/env bash
# The start as a user waits for it: the real program launched offscreen,
# timed from the launch until it prints that its main window is shown with
# its company (VELMAROT_START_REPORT). RUNS starts (11 by default); prints
# each time and their median against the goal, then the same for a plain
# Qt Widgets main window with the program's menus, icon bar and texts,
# started the same way (bench/start/), in turns with the program, and the
# ratio of the two medians.
set -euo pipefail
build=${1:-build}
runs=${RUNS:-11}
goal_ms=300
goal_ratio=1.5
program="$PWD/$build/src/app/velmarot"
plain="$PWD/$build/bench/start/start_plain_window"
[ -x "$program" ] || { echo "start: $program is not built" >&2; exit 1; }
[ -x "$plain" ] || { echo "start: $plain is not built" >&2; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The fax server a run of the program started, found by the home folder
# of that run: it would outlive the run. One the program had just forked
# may still bear the program's name on its way to the server's.
stop_fax_server() {
  local folder=$1 p
  for p in $(pgrep -x 'zuvfax|velmarot' || true); do
    # A process may end between the listing and the reading.
    if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "HOME=$folder/home"; then
      kill "$p" 2>/dev/null || true
    fi
  done
}

# Runs a program (the second argument, the program by default) on a
# prepared folder until its start line, waiting at most the third argument
# in seconds (60 by default); prints the milliseconds from the launch and
# the processor time. The program is stopped there: every run has a folder
# of its own, so nothing it leaves behind reaches the next.
start_once() {
  local folder=$1
  local binary=${2:-$program}
  local patience=${3:-60}
  mkfifo "$folder/out"
  local begin end line
  local runtime="$folder/run"
  # A session's runtime folder is held in memory (/run/user/N): the
  # instance lock written there costs no wait for the disk.
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    runtime=$(mktemp -d -p /dev/shm velmarot-run.XXXXXX)
    chmod 700 "$runtime"
  fi
  begin=$(date +%s%N)
  HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/.config" XDG_RUNTIME_DIR="$runtime" \
    QT_QPA_PLATFORM=offscreen VELMAROT_START_REPORT=1 \
    "$binary" "/CH:$folder/data/" >"$folder/out" 2>"$folder/err" &
  pid=$!
  exec 3<"$folder/out"
  while :; do
    if ! IFS= read -r -t "$patience" line <&3; then
      if kill -0 "$pid" 2>/dev/null; then
        echo "start: no start line within $patience s (see $folder/err)" >&2
      else
        echo "start: the program ended before its start line (see $folder/err)" >&2
      fi
      exec 3<&-
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      pid=
      stop_fax_server "$folder"
      [ "$runtime" = "$folder/run" ] || rm -rf "$runtime"
      return 1
    fi
    [[ $line == "velmarot: main window shown with company"* ]] && break
  done
  end=$(date +%s%N)
  # Processor time of the start, user and system, which a loaded machine
  # stretches less than the wall time: as the process read it at the line,
  # since what it does once the window is up is not the start.
  local cpu_ms=
  if [[ $line =~ \(processor\ ([0-9]+)\ ms\)$ ]]; then
    cpu_ms=${BASH_REMATCH[1]}
  else
    cpu_ms=$(($(awk '{print $14 + $15}' "/proc/$pid/stat") * 1000 / $(getconf CLK_TCK)))
  fi
  exec 3<&-
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  stop_fax_server "$folder"
  [ "$runtime" = "$folder/run" ] || rm -rf "$runtime"
  echo "$(((end - begin) / 1000000)) $cpu_ms"
}

# The first start on an empty folder makes the demonstration data and
# opens its company: it is stopped at its start line, as the timed starts
# are, once the company is whole (a busy disk may take minutes to make it).
# The company is marked as a euro company, as a company in use today is,
# and the folder kept as it is as the seed of every timed start.
seed="$work/seed"
mkdir -p "$seed/data" "$seed/home/.config" "$seed/run"
chmod 700 "$seed/run"
start_once "$seed" "$program" 600 >/dev/null || { echo "start: the first start did not open its company" >&2; exit 1; }
company=$(ls "$seed"/data/*/Pradel.mdb 2>/dev/null | head -1 || true)
[ -n "$company" ] || { echo "start: the first start made no company" >&2; exit 1; }
# The program's mark of demonstration data it has not finished making.
[ ! -e "$seed/data/demo-unfinished" ] || { echo "start: the first start left its company unfinished" >&2; exit 1; }
sqlite3 "$company" "UPDATE DefSte SET DossierEuro = -1"
rm -f "$seed/out" "$seed/err"
mv "$seed" "$work/template"

times=()
cpus=()
plain_times=()
plain_cpus=()
for i in $(seq 1 "$runs"); do
  cp -a "$work/template" "$work/run$i"
  read -r wall cpu < <(start_once "$work/run$i")
  times+=("$wall")
  cpus+=("$cpu")
  rm -rf "$work/run$i"
  cp -a "$work/template" "$work/plain$i"
  read -r wall cpu < <(start_once "$work/plain$i" "$plain")
  plain_times+=("$wall")
  plain_cpus+=("$cpu")
  rm -rf "$work/plain$i"
done

median_of() { printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"; }
median=$(median_of "${times[@]}")
echo "Start to main window with its company, $runs runs (ms): ${times[*]}"
echo "  processor time of each (ms, user and system): ${cpus[*]}; median $(median_of "${cpus[@]}") ms"
verdict=met
[ "$median" -le "$goal_ms" ] || verdict=missed
echo "  median ${median} ms (goal <= ${goal_ms} ms: $verdict); load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Plain Qt main window with the same menus, icon bar and texts, started the same way, $runs runs (ms): ${plain_times[*]}"
echo "  processor time of each (ms, user and system): ${plain_cpus[*]}"
plain_median=$(median_of "${plain_times[@]}")
cpu_median=$(median_of "${cpus[@]}")
plain_cpu_median=$(median_of "${plain_cpus[@]}")
awk -v p="$median" -v e="$plain_median" -v pc="$cpu_median" -v ec="$plain_cpu_median" -v g="$goal_ratio" 'BEGIN {
  r = p / (e > 0 ? e : 1)
  printf "  start %d ms / plain window %d ms = %.2fx (cpu %d / %d ms = %.2fx) (goal <= %.2fx: %s)\n", \
    p, e, r, pc, ec, pc / (ec > 0 ? ec : 1), g, r <= g ? "met" : "missed"
}'
