#!/usr/bin/env bash
# Inside the Wine harness: starts huesway.exe, takes a screenshot of the main window and of the
# About window, and prints how tall the text of some labels and buttons is on the screen, one
# "name height" line each: the rows that hold ink, from the highest to the lowest.
#   tests/e2e/text-heights.sh SHOTS-PREFIX      (the screenshots go to SHOTS-PREFIX-main.png, -about.png)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
shots=${1:?usage: text-heights.sh SHOTS-PREFIX}
win=${HUESWAY_WIN_BUILD:-build/win}
exe=$win/src/windows/huesway.exe
probe=$win/tests/e2e/huesway-probe.exe
work=$(mktemp -d /tmp/huesway-text.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$shots")"

kMain="Huesway 2.0 - Velmar"
kAbout="About Huesway"

source tests/e2e/windows.sh
window_up() {  # window_up TITLE: waits for it, or says it never came
  wait_window "$1" || { echo "text-heights: no window \"$1\"" >&2; return 1; }
}
# "left top right bottom" in client pixels of the control of this class that shows this text.
rect_of() {  # rect_of TITLE CLASS TEXT
  awk -v class="$2" -v text="$3" 'tolower($1) == tolower(class) {
      t = $0; for (i = 0; i < 5; i++) sub(/^[^ ]* /, "", t)
      if (t == text) { print $2, $3, $4, $5; exit } }' <<<"$(controls_of "$1")"
}

# The ink of a rectangle of the screenshot: its most frequent colour is the background, and a
# pixel that differs from it by more than a third of the range in some channel is ink.
ink_rows() {  # ink_rows IMAGE LEFT TOP RIGHT BOTTOM -> height of the ink
  convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -depth 8 txt:- | awk '
    NR > 1 { split($1, at, /[,:]/); n++; row[n] = at[2] + 0; c = $2; gsub(/[()]/, "", c); rgb[n] = c; count[c]++ }
    END {
      for (c in count) if (count[c] > best) { best = count[c]; background = c }
      split(background, b, ",")
      top = -1; bottom = -1
      for (i = 1; i <= n; i++) {
        split(rgb[i], p, ","); far = 0
        for (k = 1; k <= 3; k++) { d = p[k] - b[k]; if (d < 0) d = -d; if (d > 85) far = 1 }
        if (!far) continue
        if (top < 0 || row[i] < top) top = row[i]
        if (row[i] > bottom) bottom = row[i]
      }
      print (top < 0 ? 0 : bottom - top + 1)
    }'
}

measure() {  # measure IMAGE TITLE NAME CLASS TEXT INSET [left]  (left: the left half only)
  local rect l t r b
  rect=$(rect_of "$2" "$4" "$5")
  [ -n "$rect" ] || { echo "text-heights: no $4 \"$5\" in \"$2\"" >&2; return 1; }
  read -r l t r b <<<"$rect"
  [ "${7:-}" = left ] && r=$(((l + r) / 2))
  echo "$3 $(ink_rows "$1" $((CX + l + $6)) $((CY + t + $6)) $((CX + r - $6)) $((CY + b - $6)))"
}

probe_start || exit 1
"$WINE" "$exe" </dev/null >/dev/null 2>&1 &
pid=$!
window_up "$kMain" || exit 1
steady_screenshot "$kMain" "$work/main.ppm"
convert "$work/main.ppm" -crop "$((R - L))x$((B - T))+$L+$T" +repage "$shots-main.png"
failed=0
# Buttons lose their frame (two or three pixels) to the inset; labels have none.
measure "$work/main.ppm" "$kMain" label-red Static "Red: 0" 0 || failed=1
measure "$work/main.ppm" "$kMain" label-green Static "Green: 0" 0 || failed=1
measure "$work/main.ppm" "$kMain" label-blue Static "Blue: 0" 0 || failed=1
measure "$work/main.ppm" "$kMain" button-generate Button Generate 3 || failed=1
measure "$work/main.ppm" "$kMain" button-copy Button Copy 3 || failed=1
measure "$work/main.ppm" "$kMain" button-clear Button Clear 3 || failed=1

xdotool key ctrl+a
window_up "$kAbout" || exit 1
steady_screenshot "$kAbout" "$work/about.ppm"
convert "$work/about.ppm" -crop "$((R - L))x$((B - T))+$L+$T" +repage "$shots-about.png"
# The link's left half: its tallest letters and its underline, clear of the button beside it.
measure "$work/about.ppm" "$kAbout" about-link Static "Velmar's Domain" 0 left || failed=1
# The focused default button has a thicker frame and a dotted focus rectangle three pixels in.
measure "$work/about.ppm" "$kAbout" about-button Button "Close About Dialog" 5 || failed=1

"$WINESERVER" -k >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true
exit "$failed"
