#!/usr/bin/env bash
# Sets everything up, builds the program and opens it under Wine.
#   ./run.sh            on your $DISPLAY when there is one; without one, a private display
#                       and a screenshot of the window (build/huesway.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

scripts/setup.sh
scripts/build.sh win huesway huesway-keepalive >/dev/null
exe=build/win/src/windows/huesway.exe

if [ -n "${DISPLAY:-}" ]; then
  echo "run: starting Huesway on $DISPLAY"
  scripts/wine-harness.sh --own-display -- sh -c '"$WINE" "$0"' "$exe"
else
  shot=build/huesway.png
  echo "run: no display; opening Huesway on a private one"
  scripts/wine-harness.sh --keepalive build/win/tests/support/huesway-keepalive.exe -- \
    scripts/screenshot.sh "$exe" "$shot" alt+p Return
  echo "run: screenshot of the main window saved to $root/$shot"
fi
