#!/bin/bash
# The whole-process PDF: `durvan-tool report render` of the shipped sales layout with 300 rows,
# from exec to exit, beside LibreOffice's `soffice --headless --convert-to pdf` of the same
# invoice's 300 lines as CSV (the lightest document soffice turns into a PDF), run alternately so
# both see the same load. Prints each run, both medians and the ratio soffice/Durvan.
#   bench/pdf_process_bench.sh build/release/tools/durvan-tool [runs]
# soffice is not part of setup; without it only Durvan's figure is printed.
set -eu
tool=${1:?path of durvan-tool}
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
sheet="$here/../resources/sheets/sales"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The sample invoice's values with its five lines repeated to 300, and the same lines as CSV.
python3 - "$sheet/sample-values.json" "$work" <<'EOF'
import csv, json, sys
values = json.load(open(sys.argv[1], encoding="utf-8"))
columns = [name for name, value in values.items() if isinstance(value, list)]
for name in columns:
    items = values[name]
    values[name] = [str(i + 1) for i in range(300)] if name == "#radif" else [items[i % len(items)] for i in range(300)]
json.dump(values, open(sys.argv[2] + "/values.json", "w", encoding="utf-8"), ensure_ascii=False)
with open(sys.argv[2] + "/invoice.csv", "w", newline="", encoding="utf-8") as out:
    writer = csv.writer(out)
    writer.writerow(columns)
    for i in range(300):
        writer.writerow([values[name][i] for name in columns])
EOF

durvan_once() {
  "$tool" report render "$sheet/report.xml" --values "$work/values.json" --rows UserDataSet1=300 \
    -o "$work/durvan.pdf" >/dev/null
}
soffice_once() {
  soffice --headless --convert-to pdf --outdir "$work/soffice" "$work/invoice.csv" >/dev/null 2>&1
}
# Milliseconds one call of the function takes, by bash's own clock.
time_ms() {
  local start end
  start=${EPOCHREALTIME/./}
  "$1"
  end=${EPOCHREALTIME/./}
  echo $(( (end - start) / 1000 ))
}

have_soffice=0
command -v soffice >/dev/null && have_soffice=1
# First runs fill caches (and soffice's profile) and are not counted.
durvan_once
[ "$have_soffice" = 1 ] && soffice_once

durvan=""
office=""
for i in $(seq 1 "$runs"); do
  if [ "$have_soffice" = 1 ] && [ $((i % 2)) -eq 0 ]; then
    o=$(time_ms soffice_once)
    d=$(time_ms durvan_once)
  else
    d=$(time_ms durvan_once)
    o=""
    [ "$have_soffice" = 1 ] && o=$(time_ms soffice_once)
  fi
  echo "run $i: durvan-tool ${d} ms${o:+, soffice ${o} ms}"
  durvan="$durvan $d"
  office="$office $o"
done
median_of() {
  echo "$1" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'
}
echo "durvan-tool report render: median $(median_of "$durvan") ms over $runs runs"
if [ "$have_soffice" = 1 ]; then
  echo "soffice --convert-to pdf:  median $(median_of "$office") ms over $runs runs"
  awk -v o="$(median_of "$office")" -v d="$(median_of "$durvan")" \
    'BEGIN {printf "ratio soffice/Durvan of the medians: %.1f\n", o / d}'
else
  echo "soffice is not installed: no ratio"
fi
