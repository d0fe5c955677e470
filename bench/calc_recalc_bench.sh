#!/bin/bash
# The calculation driver against LibreOffice Calc's full recalculation of the same rows.
# Each round runs, order swapped every round so both see the same load:
#  - bench_invoice's runDriver/10000 (the driver over 10,000 goods rows, median of its own 10
#    repetitions) and beside it runStraightLoops/10000, the floor the bench runs by itself;
#  - one headless soffice on a fresh profile that loads a spreadsheet of the same 10,000 rows
#    (written here) and times calculateAll(), Calc's hard recalculation, a few times in the one
#    process with a Basic macro; loading is not counted, only the recalculations.
# Prints each round, the medians of the rounds and the ratio Calc/driver (how many times faster
# the driver is).
#   bench/calc_recalc_bench.sh [build/release/bench/bench_invoice] [rounds] [recalcs per round]
#
# The spreadsheet: row r (1..10000) holds a name, count r%7+1 and fee 12500+250r, like the bench's
# rows, and the sheet's formulas as cell formulas: price=count*fee, discount=price*5/100,
# net=price-discount, tax=net*10/100, total=net+tax, flag=IF(total>1000000;"big";""), the row
# number as ROW()-1; under them the footer: the row count, the sums of price, discount, tax and
# total, and the end fields jam, takhfif, maliyat and pay=jam-takhfif+maliyat.
# What differs: the driver keeps its cells as texts, so it reads every input from text and writes
# every result, sum and the footer as formatted money text; it also checks each sum for the
# out-of-range amount and writes the total in Persian words. Calc keeps numbers and interprets
# 7 formulas a row (the driver computes 6 and writes the row number without a formula); it may
# take a column's shared formulas as one group and spread them over several threads, where the
# driver uses one. Calc's clock is Basic's GetSystemTicks (whole milliseconds).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/release/bench/bench_invoice}
rounds=${2:-5}
recalcs=${3:-5}
rows=10000
if ! command -v soffice >/dev/null 2>&1; then
  echo "skipped: soffice not installed"
  exit 0
fi
[ -x "$bench" ] || { echo "no bench program at $bench (build the bench_invoice target)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The spreadsheet, as a flat OpenDocument file.
python3 - "$work/rows.fods" "$rows" <<'EOF'
import sys
path, rows = sys.argv[1], int(sys.argv[2])
def num(v): return f'<table:table-cell office:value-type="float" office:value="{v}"/>'
def text(t): return f'<table:table-cell office:value-type="string"><text:p>{t}</text:p></table:table-cell>'
def formula(f): return f'<table:table-cell table:formula="of:={f}"/>'
out = ['<?xml version="1.0" encoding="UTF-8"?>',
       '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
       ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"'
       ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
       ' xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"'
       ' office:mimetype="application/vnd.oasis.opendocument.spreadsheet">',
       '<office:body><office:spreadsheet><table:table table:name="goods"><table:table-row>']
out += [text(n) for n in ('radif', 'name', 'count', 'fee', 'price', 'discount', 'net', 'tax', 'total', 'flag')]
out.append('</table:table-row>')
for r in range(1, rows + 1):
    x = r + 1
    out.append('<table:table-row>' + formula('ROW()-1') + text(f'Item {r}') + num(r % 7 + 1) + num(12500 + r * 250)
               + formula(f'[.C{x}]*[.D{x}]') + formula(f'[.E{x}]*5/100') + formula(f'[.E{x}]-[.F{x}]')
               + formula(f'[.G{x}]*10/100') + formula(f'[.G{x}]+[.H{x}]')
               + formula(f'IF([.I{x}]&gt;1000000;&quot;big&quot;;&quot;&quot;)') + '</table:table-row>')
last = rows + 1
sums = ''.join(formula(f'SUM([.{c}2:.{c}{last}])') for c in 'EF') + '<table:table-cell/>' \
    + ''.join(formula(f'SUM([.{c}2:.{c}{last}])') for c in 'HI')
out.append('<table:table-row>' + formula(f'COUNT([.C2:.C{last}])') + '<table:table-cell table:number-columns-repeated="3"/>'
           + sums + '</table:table-row>')
# The end fields, one row below the footer: jam, takhfif, maliyat, pay.
f = last + 1
out.append('<table:table-row>' + formula(f'[.E{f}]') + formula(f'[.F{f}]') + formula(f'[.H{f}]')
           + formula(f'[.A{f + 1}]-[.B{f + 1}]+[.C{f + 1}]') + '</table:table-row>')
out.append('</table:table></office:spreadsheet></office:body></office:document>')
open(path, 'w').write('\n'.join(out))
EOF

# The macro that loads the file hidden, recalculates it a few times and writes each time in ms,
# then the invoice total (pay) so a sheet that calculated nothing is caught.
profile="$work/profile"
soffice -env:UserInstallation="file://$profile" --headless --norestore --terminate_after_init >/dev/null 2>&1
cat >"$profile/user/basic/Standard/Module1.xba" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub Recalc(url As String, outPath As String, times As Integer)
  Dim props(0) As New com.sun.star.beans.PropertyValue
  props(0).Name = "Hidden"
  props(0).Value = True
  doc = StarDesktop.loadComponentFromURL(url, "_blank", 0, props())
  f = FreeFile
  Open outPath For Output As #f
  For i = 1 To times
    start = GetSystemTicks()
    doc.calculateAll()
    Print #f, CStr(GetSystemTicks() - start)
  Next
  Print #f, "pay " + Format(doc.Sheets.getByIndex(0).getCellByPosition(3, 10002).getValue(), "0.00")
  Close #f
  doc.close(True)
  StarDesktop.terminate()
End Sub
</script:module>
EOF

# One soffice run; prints the median of its recalculations, the total and each recalculation, in ms.
calc_once() {
  rm -f "$work/calc.txt"
  soffice -env:UserInstallation="file://$profile" --headless --norestore \
    "macro:///Standard.Module1.Recalc(\"file://$work/rows.fods\",\"$work/calc.txt\",$recalcs)" >/dev/null 2>&1 || true
  if ! grep -q '^pay [1-9]' "$work/calc.txt" 2>/dev/null; then
    echo "Calc calculated nothing" >&2
    cat "$work/calc.txt" >&2 2>/dev/null || true
    exit 1
  fi
  echo "$(grep -v '^pay' "$work/calc.txt" | median_of) $(sed -n 's/^pay //p' "$work/calc.txt")" \
    "$(grep -v '^pay' "$work/calc.txt" | tr '\n' ' ')"
}

# One bench run; prints the driver's and the straight loops' medians in ms.
driver_once() {
  "$bench" --benchmark_filter="^(runDriver|runStraightLoops)/$rows/" 2>/dev/null |
    sed -e "s/\x1b\[[0-9;]*m//g" -n -e "s/^$rows rows: driver \([0-9.]*\) ms, straight loops \([0-9.]*\) ms.*/\1 \2/p"
}

median_of() {
  tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'
}

drivers=""
loops=""
calcs=""
i=0
while [ "$i" -lt "$rounds" ]; do
  driver=""
  calc=""
  if [ $((i % 2)) -eq 0 ]; then
    read -r driver loop < <(driver_once) || true
    read -r calc pay each < <(calc_once) || true
  else
    read -r calc pay each < <(calc_once) || true
    read -r driver loop < <(driver_once) || true
  fi
  [ -n "${driver:-}" ] || { echo "the bench printed no driver figure" >&2; exit 1; }
  [ -n "${calc:-}" ] || exit 1
  echo "round $((i + 1)): driver $driver ms, straight loops $loop ms; Calc recalculation $calc ms (each: $each; pay $pay)"
  drivers="$drivers $driver"
  loops="$loops $loop"
  calcs="$calcs $calc"
  i=$((i + 1))
done
d=$(echo "$drivers" | median_of)
l=$(echo "$loops" | median_of)
c=$(echo "$calcs" | median_of)
echo "medians over $rounds rounds, $rows rows: driver $d ms, Calc full recalculation $c ms, straight loops $l ms"
awk -v d="$d" -v c="$c" -v l="$l" \
  'BEGIN {printf "Calc/driver %.2f (times faster the driver is), driver/straight loops %.2f\n", c / d, d / l}'
