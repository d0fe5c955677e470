#!/usr/bin/env bash
# on-x-display.sh PROGRAM [ARGUMENTS...]: runs a test program on an X server of its own, a
# 1366×768 Xvfb with the openbox window manager, as a user's desktop is. Only there do windows get
# placed by a window manager, which is where a window's known place and its real one can part.
set -euo pipefail
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup" >&2; exit 1; }
done
work=$(mktemp -d)
server=""
manager=""
cleanup() {
  [ -z "$manager" ] || kill "$manager" 2>/dev/null || true
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The server picks a free display itself and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/server.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
# openbox runs its start-up command once it manages the screen.
openbox --sm-disable --startup "touch $work/managed" >"$work/manager.log" 2>&1 &
manager=$!
for _ in $(seq 100); do [ -e "$work/managed" ] && break; sleep 0.1; done
[ -e "$work/managed" ] || { cat "$work/manager.log" >&2; echo "openbox did not start" >&2; exit 1; }
# xkbcommon hands strndup a key name that is not ended by a zero, as strndup allows; the strict
# string checks of a sanitized run would take that for an overflow on every start under X.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi
QT_QPA_PLATFORM=xcb "$@"
