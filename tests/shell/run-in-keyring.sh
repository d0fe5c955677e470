#!/bin/sh
# Runs a test program with the desktop's Secret Service: a private session bus and an unlocked
# GNOME keyring in a throw-away home. Exit 77 (skipped) where either is not installed.
set -eu
command -v dbus-run-session >/dev/null 2>&1 || exit 77
command -v gnome-keyring-daemon >/dev/null 2>&1 || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DURVAN_SECRET_STORE
export DURVAN_EXPECT_SECRET_SERVICE=1
dbus-run-session -- sh -c 'printf durvan | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' sh "$@"
