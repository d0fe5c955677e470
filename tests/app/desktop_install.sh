#!/usr/bin/env bash
# Installs Durvan from a build into a fresh home and checks what the desktop makes of it: the
# entry validates, each file kind is known by name (in any case) or by content, and Durvan is
# the default program for each. Arguments: source folder, build folder, a scratch folder.
set -euo pipefail
src=$1 build=$2 home=$3
rm -rf "$home"
mkdir -p "$home"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_DIRS=/usr/share
unset XDG_CURRENT_DESKTOP

"$src/scripts/install" --prefix "$home/.local" --build "$build" >/dev/null
share="$home/.local/share"
test -x "$home/.local/lib/durvan/durvan"
# The thumbnail worker lies beside the program, where the files tab looks for it.
test -x "$home/.local/lib/durvan/durvan-thumbnailer"
test -L "$home/.local/bin/durvan"
test -f "$home/.local/lib/durvan/sheets/sales.qvd"
test -d "$home/.local/lib/durvan/Lan" && test -d "$home/.local/lib/durvan/help_files"
desktop-file-validate "$share/applications/durvan.desktop"
grep -qx "Exec=\"$home/.local/lib/durvan/durvan\" %f" "$share/applications/durvan.desktop"

files="$home/files"
mkdir -p "$files"
fail=0
check() { # file, expected type
  printf '\001\002 durvan sample \003' > "$files/$1"
  local got
  got=$(gio info -a standard::content-type "$files/$1" | sed -n 's/^ *standard::content-type: //p')
  if [ "$got" != "$2" ]; then echo "$1: $got, not $2"; fail=1; fi
}
check invoice.qkf application/x-durvan-document
check INVOICE.QKF application/x-durvan-document
check sales.qvd application/x-durvan-sheet
check sales.QVDI application/x-durvan-sheet-package
check form.qvdt application/x-durvan-template
check all.qvdb application/x-durvan-backup
check Data.qkdf application/x-durvan-warehouse
# A backup known by its header alone.
printf '&QVDB @Quarvelton Durvan\0\0\0\0\0\0\001\002' > "$files/backup-copy"
got=$(gio info -a standard::content-type "$files/backup-copy" | sed -n 's/^ *standard::content-type: //p')
[ "$got" = application/x-durvan-backup ] || { echo "backup-copy: $got"; fail=1; }

for type in document sheet sheet-package template backup warehouse; do
  # Read whole: cut short by head, gio would die of a broken pipe now and then.
  default=$(gio mime "application/x-durvan-$type" | sed -n 1p)
  case "$default" in
    *": durvan.desktop") ;;
    *) echo "application/x-durvan-$type: $default"; fail=1 ;;
  esac
done
[ "$fail" -eq 0 ]

# Taken away again, nothing of it is left in the prefix.
"$src/scripts/install" --remove --prefix "$home/.local" >/dev/null
test ! -e "$home/.local/lib/durvan" && test ! -e "$home/.local/bin/durvan"
test ! -e "$share/applications/durvan.desktop" && test ! -e "$share/mime/packages/durvan.xml"
echo "desktop install checked"
