#!/bin/sh
# Start-up time: from exec of the program to its first painted invoice, offscreen, on a fresh
# profile, over a number of runs (10 unless given). Prints each run and the median in ms.
#   bench/startup_bench.sh build/release/src/app/durvan [runs]
set -eu
program=${1:?path of the durvan program}
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
# The first run installs the bundled sheets and is not counted.
"$program" --quit-after-paint >/dev/null 2>&1 || true
times=""
i=0
while [ "$i" -lt "$runs" ]; do
  start=$(date +%s%N)
  "$program" --quit-after-paint >/dev/null 2>&1
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  echo "run $((i + 1)): ${ms} ms"
  times="$times $ms"
  i=$((i + 1))
done
echo "$times" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "median %s ms, fastest %s ms, slowest %s ms over %d runs\n", m, a[1], a[NR], NR}'
