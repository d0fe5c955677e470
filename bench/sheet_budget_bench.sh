#!/bin/bash
# What a large sheet costs at every start: the program started offscreen on a fresh profile whose
# default sheet is replaced by a generated one, timed to the moment its first view is prepared
# (the sheet read and laid out, or refused), as the program's own start-up trace says, with its
# peak resident memory from /usr/bin/time -v. The sheets:
#   sample         the shipped sales sheet, for the floor
#   tables         100 tables of 256 columns and 1,000 rows: inside every single bound
#   layout         a print layout of about 46 MB in many bands: inside every single bound
#   formula        84 tables of 1,000 filled rows with a row formula (a 1 MB configuration)
#   gather         84 tables of 1,000 filled rows gathered by one table of 256 columns
#   long-formula   one table of 1,000 filled rows with a row formula of 300,000 terms
# and at the budget (each table counts 5,000 cells besides its own):
#   budget-tables  10 tables of 9 columns and 500 rows
#   budget-many    20 tables of no rows
#   budget-wide    one table of 94 columns and 1,000 rows
#   budget-layout  a print layout of 5,000 elements, the sample's own among them
#   budget-formula 12 tables of 2 columns and 1,000 filled rows with a row formula (96 %)
#   budget-all     the cells of budget-formula, the whole layout and picture budgets, and a pack
#                  of nearly the whole byte budget
# A sheet the program refuses leaves the window without a sheet; its line says "refused" (the
# refusal is the message the user gets). Each sheet runs a number of times (3 unless given); the
# medians are printed.
#   bench/sheet_budget_bench.sh build/release/src/app/durvan build/release/tools/durvan-tool [runs]
set -eu
program=${1:?path of the durvan program}
tool=${2:?path of durvan-tool}
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
sales="$here/../resources/sheets/sales"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes config.ini and report.xml of one generated sheet into $work/$1 and packs it.
make_sheet() {
  local name=$1
  mkdir -p "$work/$name"
  cp "$sales/logo.png" "$sales/preview.png" "$work/$name/"
  python3 - "$name" "$work/$name" "$sales" <<'EOF'
import base64, os, struct, sys, zlib
name, out, sales = sys.argv[1:4]
config = open(os.path.join(sales, 'config.ini'), encoding='utf-8').read()
report = open(os.path.join(sales, 'report.xml'), encoding='utf-8').read()
head = config[:config.index('[Table]')]
end = config[config.index('[EndCalcs]'):]

def table(n, cols, rows, filled=False, formula=False, terms=1):
    section = 'Table' if n == 0 else 'Table%d' % n
    lines = ['[%s]' % section, 'Caption=t%d' % n, 'Cols=%d' % cols, 'DefRowCount=%d' % rows,
             'AutoAddTaxability=false']
    if formula:
        lines += ['name0=a', 'name1=b', 'Calcs=b:a*2+a/3-1' + '+a' * terms]
    if filled:
        lines += ['row%d=%d' % (r, r + 1) for r in range(rows)]
    return '\n'.join(lines) + '\n\n'

def memos(count, per_band=5000):
    bands, left = [], count
    b = 0
    while left > 0:
        n = min(per_band, left)
        body = ''.join('<memo name="m%d_%d" left="1" top="1" width="20" height="5" text="[a%d]"/>' % (b, i, i)
                       for i in range(n))
        bands.append('<band type="child" name="x%d" height="5">%s</band>' % (b, body))
        left -= n
        b += 1
    return ''.join(bands)

def png(width, height):
    row = b'\x00' + b'\x00' * ((width + 7) // 8)
    raw = zlib.compress(row * height, 9)
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 1, 0, 0, 0, 0))
            + chunk(b'IDAT', raw) + chunk(b'IEND', b''))

def with_bands(extra):
    i = report.rindex('</page>')
    return report[:i] + extra + report[i:]

tables = ''
layout = report
if name == 'tables':
    tables = ''.join(table(n, 256, 1000) for n in range(100))
elif name == 'layout':
    layout = with_bands(memos(480000))
elif name == 'formula':
    tables = ''.join(table(n, 2, 1000, filled=True, formula=True) for n in range(84))
elif name == 'gather':
    tables = ''.join(table(n, 1, 1000, filled=True, formula=False) .replace('AutoAddTaxability=false', 'AutoAddTaxability=false\nname0=a')
                     for n in range(84))
    tables += '[Table84]\nType=autofromtables\nCols=256\nTableSource=%s\nname0=a\n%s\n\n' % (
        ','.join(str(n) for n in range(84)), '\n'.join('Calcs%d=a:a' % n for n in range(84)))
elif name == 'long-formula':
    tables = table(0, 2, 1000, filled=True, formula=True, terms=300000)
elif name == 'budget-tables':
    tables = ''.join(table(n, 9, 500) for n in range(10))
elif name == 'budget-many':
    tables = ''.join(table(n, 0, 0) for n in range(20))
elif name == 'budget-wide':
    tables = table(0, 94, 1000)
elif name == 'budget-layout':
    layout = with_bands(memos(5000 - 71 - 1))
elif name == 'budget-formula':
    tables = ''.join(table(n, 2, 1000, filled=True, formula=True) for n in range(12))
elif name == 'budget-all':
    tables = ''.join(table(n, 2, 1000, filled=True, formula=True) for n in range(12))
    picture = '<band type="child" name="pic" height="5"><picture name="big" width="5" height="5">%s</picture></band>' % \
        base64.b64encode(png(4096, 4000)).decode()
    layout = with_bands(memos(5000 - 71 - 3) + picture)
    # Filler up to near the byte budget, packed as an entry of its own.
    head = head.replace('[Includes]\n', '[Includes]\nfile0=filler.bin\n')
    open(os.path.join(out, 'filler.bin'), 'wb').write(os.urandom(15 * 1024 * 1024))
if name != 'sample':
    if tables:
        config = head + tables + end
    open(os.path.join(out, 'report.xml'), 'w', encoding='utf-8').write(layout)
else:
    open(os.path.join(out, 'report.xml'), 'w', encoding='utf-8').write(report)
open(os.path.join(out, 'config.ini'), 'w', encoding='utf-8').write(config)
EOF
  "$tool" pack build "$work/$name/config.ini" "$work/$name.qvd" >/dev/null
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'; }

printf '%-15s %10s %14s %12s  %s\n' sheet "pack KB" "view ready s" "peak MB" note
for name in ${SHEETS:-sample tables layout formula gather long-formula budget-tables budget-many budget-wide budget-layout budget-formula budget-all}; do
  make_sheet "$name"
  times="" peaks="" note=""
  for _ in $(seq "$runs"); do
    export HOME="$work/home-$name" XDG_DATA_HOME="$work/home-$name/data" QT_QPA_PLATFORM=offscreen
    rm -rf "$HOME"
    mkdir -p "$HOME"
    # The first start installs the shipped sheet and makes it the default; it is replaced in place.
    "$program" --quit-after-paint >/dev/null 2>&1 || true
    installed=$(find "$HOME" -name '*.qvd' -path '*Durvans*' | head -1)
    cp "$work/$name.qvd" "$installed"
    DURVAN_STARTUP_TRACE=1 timeout 300 /usr/bin/time -v "$program" --quit-after-paint >"$work/out" 2>"$work/log" ||
      true
    elapsed=$(sed -n 's/.*startup *\([0-9.]*\) ms  first view prepared.*/\1/p' "$work/log" |
      awk '{printf "%.2f", $1 / 1000}')
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/log")
    times="$times $elapsed"
    peaks="$peaks $((peak / 1024))"
    grep -q 'باز نمی‌شود' "$work/log" && note="refused"
  done
  printf '%-15s %10s %14s %12s  %s\n' "$name" "$(($(stat -c %s "$work/$name.qvd") / 1024))" \
    "$(echo "$times" | median)" "$(echo "$peaks" | median)" "$note"
done
