#!/usr/bin/env bash
# Text at a high DPI, as a person sees it: huesway.exe under Wine at 96 dpi and in a second
# prefix set to 144 dpi (build/wine-144, made on first use), each screenshot measured by
# tests/e2e/text-heights.sh. At 144 dpi the layout is half as large again, and the text of the
# labels and buttons of both windows must be at least 1.4 times as tall as at 96.
# Starts its own harnesses; the screenshots stay in build/e2e/text-96-*.png and text-144-*.png.
#   tests/e2e/high-dpi.sh
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
keepalive=build/win/tests/support/huesway-keepalive.exe
out=build/e2e
mkdir -p "$out"

measure() {  # measure DPI HARNESS-OPTIONS... -> "name height" lines in $out/text-DPI.txt
  local dpi=$1
  shift
  scripts/wine-harness.sh "$@" --keepalive "$keepalive" -- tests/e2e/text-heights.sh "$out/text-$dpi" \
    >"$out/text-$dpi.txt"
}

echo "== text at 96 and 144 dpi"
measure 96 || { echo "  FAIL the 96-dpi screenshots could not be measured"; exit 1; }
measure 144 --prefix build/wine-144 --dpi 144 || { echo "  FAIL the 144-dpi screenshots could not be measured"; exit 1; }

failed=0
while read -r name low; do
  high=$(awk -v name="$name" '$1 == name { print $2 }' "$out/text-144.txt")
  if [ -n "$high" ] && [ "$low" -gt 0 ] && [ $((high * 10)) -ge $((low * 14)) ]; then
    echo "  ok   $name: $low -> $high pixels"
  else
    echo "  FAIL $name: $low -> ${high:-nothing} pixels, not 1.4 times taller"
    failed=1
  fi
done <"$out/text-96.txt"
[ "$failed" -eq 0 ]
