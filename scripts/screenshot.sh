#!/usr/bin/env bash
# Inside the Wine harness: starts the program, waits for its main window, presses the given
# keys, saves a screenshot of the window and closes the program.
#   scripts/screenshot.sh EXE OUT.png [KEY...]      e.g. alt+p Return
set -euo pipefail
exe=$1
out=$2
shift 2

"$WINE" "$exe" </dev/null >/dev/null 2>&1 &
pid=$!
window=""
for _ in $(seq 150); do
  window=$(xdotool search --name '^Huesway 2.0 - Velmar$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "screenshot: the main window did not appear" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi
sleep 1
for key in "$@"; do
  xdotool key "$key"
  sleep 0.4
done
sleep 1
mkdir -p "$(dirname "$out")"
# The desktop around the window is one flat colour; trimming it leaves the window.
import -window root png:- | convert png:- -trim +repage "$out"
"$WINESERVER" -k >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true
