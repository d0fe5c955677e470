#!/bin/bash
# Start-up time: from exec of the program to its first painted invoice, offscreen, on a fresh
# profile, over a number of runs (10 unless given). The program is handed the moment before its
# exec and logs when its invoice grid has been painted (the loader's share counts); the time to
# its exit is shown beside it. Prints each run and the medians in ms.
#   bench/startup_bench.sh build/release/src/app/durvan [runs]
# The clock is bash's own, so no helper program's start is counted.
# With DURVAN_STARTUP_TRACE=1 the program itself logs each step of its start.
set -eu
program=${1:?path of the durvan program}
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
# The first run installs the bundled sheets and shows the intro once; it is not counted.
"$program" --quit-after-paint >/dev/null 2>&1 || true
painted=""
exited=""
i=0
while [ "$i" -lt "$runs" ]; do
  start=${EPOCHREALTIME/./}000
  DURVAN_STARTUP_TRACE=$start "$program" --quit-after-paint >/dev/null 2>"$work/log"
  end=${EPOCHREALTIME/./}000
  paint=$(sed -n 's/.*startup *\([0-9.]*\) ms  invoice painted.*/\1/p' "$work/log")
  if [ -z "$paint" ]; then
    echo "run $((i + 1)): no invoice was painted" >&2
    cat "$work/log" >&2
    exit 1
  fi
  paint=$(printf '%.0f' "$paint")
  exit_ms=$(( (end - start) / 1000000 ))
  echo "run $((i + 1)): invoice painted after ${paint} ms, exited after ${exit_ms} ms"
  painted="$painted $paint"
  exited="$exited $exit_ms"
  i=$((i + 1))
done
median() {
  echo "$1" | tr ' ' '\n' | grep . | sort -n |
    awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "median %s ms, fastest %s ms, slowest %s ms over %d runs\n", m, a[1], a[NR], NR}'
}
echo "invoice painted: $(median "$painted")"
echo "program exited:  $(median "$exited")"
