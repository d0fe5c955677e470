#!/bin/bash
# Start-up time: from exec of the program to its first painted invoice, offscreen, on a fresh
# profile, over a number of runs (10 unless given). The program is handed the moment before its
# exec and logs when its invoice grid has been painted (the loader's share counts); the time to
# its exit is shown beside it.
# Beside it, and alternating with it run by run so both see the same load, runs the floor of this
# machine: bench/startup_bare.cpp, a bare Qt Widgets window with one right-to-left table of
# Persian text painted the same way, built here with the compiler and Qt's pkg-config. Prints
# each run, both medians and the ratio bare/Durvan (1 would be a start as cheap as the floor).
#   bench/startup_bench.sh build/release/src/app/durvan [runs]
# The clock is bash's own, so no helper program's start is counted.
# With DURVAN_STARTUP_TRACE=1 the program itself logs each step of its start.
set -eu
program=${1:?path of the durvan program}
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
font="$here/../build-deps/npm/node_modules/vazir-font/dist/Vazir-Regular.ttf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -fPIC "$here/startup_bare.cpp" -o "$work/startup_bare" $(pkg-config --cflags --libs Qt6Widgets)
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
# The first run installs the bundled sheets and shows the intro once; it is not counted.
"$program" --quit-after-paint >/dev/null 2>&1 || true
"$work/startup_bare" "$font" >/dev/null 2>&1 || true

# Runs one program once; prints "painted exited" in ms.
run_once() {
  local start end paint
  start=${EPOCHREALTIME/./}000
  DURVAN_STARTUP_TRACE=$start "$@" >/dev/null 2>"$work/log"
  end=${EPOCHREALTIME/./}000
  paint=$(sed -n 's/.*startup *\([0-9.]*\) ms  invoice painted.*/\1/p' "$work/log")
  if [ -z "$paint" ]; then
    echo "$1: no invoice was painted" >&2
    cat "$work/log" >&2
    exit 1
  fi
  echo "$(printf '%.0f' "$paint") $(( (end - start) / 1000000 ))"
}

painted=""
exited=""
bare=""
i=0
while [ "$i" -lt "$runs" ]; do
  # The order swaps each run, so neither program always follows the other.
  if [ $((i % 2)) -eq 0 ]; then
    read -r paint exit_ms < <(run_once "$program" --quit-after-paint)
    read -r bare_paint _ < <(run_once "$work/startup_bare" "$font")
  else
    read -r bare_paint _ < <(run_once "$work/startup_bare" "$font")
    read -r paint exit_ms < <(run_once "$program" --quit-after-paint)
  fi
  echo "run $((i + 1)): invoice painted after ${paint} ms, exited after ${exit_ms} ms; bare window painted after ${bare_paint} ms"
  painted="$painted $paint"
  exited="$exited $exit_ms"
  bare="$bare $bare_paint"
  i=$((i + 1))
done
median_of() {
  echo "$1" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'
}
median() {
  echo "$1" | tr ' ' '\n' | grep . | sort -n |
    awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "median %s ms, fastest %s ms, slowest %s ms over %d runs\n", m, a[1], a[NR], NR}'
}
echo "invoice painted: $(median "$painted")"
echo "program exited:  $(median "$exited")"
echo "bare window:     $(median "$bare")"
awk -v b="$(median_of "$bare")" -v d="$(median_of "$painted")" \
  'BEGIN {printf "ratio bare/Durvan of the medians: %.2f\n", b / d}'
