#!/usr/bin/env bash
# End-to-end suite: the real huesway.exe under Wine, used only as a person uses it (keys,
# typing and clicks through xdotool), checked only by what a person can observe: the screen,
# the clipboard and the files on disk. Runs inside scripts/wine-harness.sh.
#   tests/e2e/run.sh [--shots DIR]      (DIR: where the main-window and About screenshots go)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
shots=build/e2e
[ "${1:-}" = --shots ] && shots=$2
win=${HUESWAY_WIN_BUILD:-build/win}
exe=$win/src/windows/huesway.exe
probe=$win/tests/e2e/huesway-probe.exe
fade=build/native/tools/huesway-fade/huesway-fade
work=$(mktemp -d /tmp/huesway-e2e.XXXXXX)
mkdir -p "$shots"
trap 'rm -rf "$work"' EXIT

kMain="Huesway 2.0 - Velmar"
kAbout="About Huesway"
passed=0
failed=0
pid=""

check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "  ok   $name"
  else
    failed=$((failed + 1))
    echo "  FAIL $name"
  fi
}
equal() { [ "$1" = "$2" ] || { echo "       expected: ${2:0:200}"; echo "       got:      ${1:0:200}"; return 1; }; }

# Where a window is: sets L T R B (window), CX CY (client origin), ICONIC, VISIBLE.
probe() {
  local line
  line=$("$WINE" "$probe" "$1" 2>/dev/null | tr -d '\r') || return 1
  [ "$line" != none ] || return 1
  read -r L T R B CX CY ICONIC VISIBLE <<<"$line"
}
wait_window() {  # wait_window TITLE [gone]
  for _ in $(seq 100); do
    if probe "$1" && [ "$VISIBLE" = 1 ]; then
      [ "${2:-}" = gone ] || return 0
    else
      [ "${2:-}" = gone ] && return 0
    fi
    sleep 0.1
  done
  return 1
}

# Twips of the main window's client area to screen pixels (96 dots per inch: 15 twips).
px() { echo $(((($1) + 7) / 15)); }
click_control() {  # click_control LEFT TOP WIDTH HEIGHT  (twips, client area of the main window)
  probe "$kMain"
  xdotool mousemove $((CX + $(px "$1 + $3 / 2"))) $((CY + $(px "$2 + $4 / 2")))
  sleep 0.1
  xdotool click 1
  sleep 0.4
}
key() { xdotool key --delay 60 "$@"; sleep 0.4; }

shot() { import -window root "$work/screen.png"; }
pixel() {  # pixel X Y  -> RRGGBB of the last screenshot
  convert "$work/screen.png" -format '%[hex:p{'"$1,$2"'}]' info: | cut -c1-6
}
control_pixel() {  # control_pixel LEFT TOP WIDTH HEIGHT -> colour at the control's centre
  pixel $((CX + $(px "$1 + $3 / 2"))) $((CY + $(px "$2 + $4 / 2")))
}
crop() {  # crop OUT LEFT TOP RIGHT BOTTOM (screen pixels)
  convert "$work/screen.png" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage "$1"
}
clipboard() { xclip -o -selection clipboard 2>/dev/null; }

start_program() {
  "$WINE" "$exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  wait_window "$kMain" || { echo "the main window did not appear"; return 1; }
  sleep 0.5
}

# The swatch centres, stops 1..3, and the preview strip.
kSwatch=(120 1440 2760)
swatch() { control_pixel "${kSwatch[$1]}" 120 495 495; }
hex_stop() {  # hex_stop R G B -> RRGGBB
  printf '%02X%02X%02X' "$1" "$2" "$3"
}
choose_preset() {  # choose_preset INDEX (0..3) through the Presets menu
  local downs=()
  for ((i = 0; i < $1; i++)); do downs+=(Down); done
  key alt+p "${downs[@]}" Return
}

echo "== end to end"
start_program || exit 1

echo "-- type, Generate, Copy"
choose_preset 1
click_control 1080 1320 2775 255
key End shift+Home
xdotool type --delay 30 "Hello, fade world"
sleep 0.3
click_control 120 1320 855 255  # Generate
click_control 120 1620 855 255  # Copy
check "the clipboard holds the generated markup" \
  equal "$(clipboard)" "$("$fade" --preset Blue-White "Hello, fade world")"

echo "-- Bold and Underline regenerate at once"
click_control 120 2270 300 210  # Bold, on its box
click_control 120 2680 300 210  # Underline
click_control 120 1620 855 255  # Copy
check "the markup follows the styles" \
  equal "$(clipboard)" "$("$fade" --preset Blue-White --bold --underline "Hello, fade world")"
shot
probe "$kMain"
crop "$shots/main-window.png" "$L" "$T" "$R" "$B"

echo "-- the markup box: typing, selecting, copying"
box_l=1080 box_t=1620 box_w=2775 box_h=1300
click_control $box_l $box_t $box_w $box_h
key ctrl+End Return
xdotool type --delay 30 "typed by hand"
sleep 0.3
key shift+Home ctrl+c
check "Shift+Home selects the typed line and Ctrl+C copies it" equal "$(clipboard)" "typed by hand"
shot
probe "$kMain"
crop "$work/box.png" $((CX + $(px $box_l))) $((CY + $(px $box_t))) $((CX + $(px "$box_l + $box_w"))) $((CY + $(px "$box_t + $box_h")))
dark=$(convert "$work/box.png" -fill white +opaque black -fill black -opaque black -format '%[fx:int(w*h*(1-mean))]' info:)
check "the box shows the markup's glyphs" test "$dark" -gt 400
key ctrl+Home
# A double-click on the first word of the first line selects it: the style tags and "<Font".
probe "$kMain"
xdotool mousemove $((CX + $(px $box_l) + 6)) $((CY + $(px $box_t) + 6))
sleep 0.1
xdotool click --repeat 2 --delay 80 1
sleep 0.4
key ctrl+c
check "a double-click selects a word" equal "$(clipboard)" "<B><U><Font"
key Delete
click_control 120 1620 855 255  # Copy
check "Copy takes the hand edits" \
  equal "$(clipboard | head -c 60)" "$("$fade" --preset Blue-White --bold --underline "Hello, fade world" | cut -c 12- | head -c 60)"

echo "-- presets through the menu"
presets=("255 255 0 37 255 108 0 255 0" "0 0 178 0 100 255 0 186 255" "255 108 0 255 201 0 255 62 0"
         "62 0 255 255 0 255 62 108 255")
names=("Yellow-Green" "Blue-White" "Orange-Yellow-Red" "Blue-Violet-Blue")
for i in 0 1 2 3; do
  choose_preset "$i"
  shot
  probe "$kMain"
  read -r r1 g1 b1 r2 g2 b2 r3 g3 b3 <<<"${presets[$i]}"
  check "${names[$i]} shows its three swatches" \
    equal "$(swatch 0) $(swatch 1) $(swatch 2)" "$(hex_stop "$r1" "$g1" "$b1") $(hex_stop "$r2" "$g2" "$b2") $(hex_stop "$r3" "$g3" "$b3")"
done

echo "-- dragging a scroll bar"
choose_preset 1  # Blue-White: red1 is 0, its thumb at the left end
shot
probe "$kMain"
crop "$work/preview-before.png" $((CX + $(px 120))) $((CY + $(px 2970))) $((CX + $(px 3855))) $((CY + $(px 3300)))
before=$(swatch 0)
thumb_x=$((CX + $(px 120) + 17 + 4))
bar_y=$((CY + $(px "645 + 100")))
xdotool mousemove "$thumb_x" "$bar_y" mousedown 1
sleep 0.2
xdotool mousemove $((thumb_x + 20)) "$bar_y"
sleep 0.2
xdotool mousemove $((thumb_x + 40)) "$bar_y"
sleep 0.3
shot
during=$(swatch 0)
xdotool mouseup 1
sleep 0.4
shot
after=$(swatch 0)
crop "$work/preview-after.png" $((CX + $(px 120))) $((CY + $(px 2970))) $((CX + $(px 3855))) $((CY + $(px 3300)))
check "the swatch follows the thumb while it moves" test "$during" != "$before"
check "the swatch gains red and keeps green and blue" test "${after:2:4}" = "${before:2:4}" -a "${after:0:2}" != 00
check "the preview stays as it was" \
  test "$(compare -metric AE "$work/preview-before.png" "$work/preview-after.png" null: 2>&1)" = 0

echo "-- save with Ctrl+S, load with Ctrl+L"
file_unix="$work/e2e-fade"
file_win="Z:${file_unix//\//\\}"
choose_preset 2
key ctrl+s
if wait_window "Save Fade As..."; then
  xdotool type --delay 20 "$file_win"
  key Return
  wait_window "Save Fade As..." gone
fi
saved=$(ls "$work" | grep -i '^e2e-fade\.hsw$' || true)
check "the fade file was written under the typed name with .hsw added" test -n "$saved"
check "the file holds the record" \
  equal "$(od -An -c "$work/${saved:-missing}" 2>/dev/null | tr -s ' ')" "$(printf '255,108,0,255,201,0,255,62,0\r\n' | od -An -c | tr -s ' ')"
choose_preset 0
key ctrl+l
if wait_window "Load Huesway..."; then
  xdotool type --delay 20 "$file_win.hsw"
  key Return
  wait_window "Load Huesway..." gone
fi
sleep 0.5
shot
probe "$kMain"
check "loading brings the saved swatches back" \
  equal "$(swatch 0) $(swatch 1) $(swatch 2)" "FF6C00 FFC900 FF3E00"

echo "-- the preview's background from the colour dialog"
click_control 120 2970 3735 330
if wait_window "Color"; then
  # Open the custom part, then the red box by its access key and Tab on to green and blue.
  key alt+d
  key alt+r ctrl+End shift+Home
  xdotool type "12"
  key Tab ctrl+End shift+Home
  xdotool type "34"
  key Tab ctrl+End shift+Home
  xdotool type "200"
  key Return
  wait_window "Color" gone
fi
sleep 0.5
shot
probe "$kMain"
# Near the strip's right end, past the text: only the background.
check "the preview strip takes the chosen colour" \
  equal "$(pixel $((CX + $(px 3855) - 6)) $((CY + $(px "2970 + 165"))))" "0C22C8"

echo "-- About"
key ctrl+a
wait_window "$kAbout"
sleep 0.5
shot
probe "$kAbout"
about_l=$L about_t=$T about_r=$R about_b=$B
crop "$shots/about-window.png" "$L" "$T" "$R" "$B"
left_band=$(pixel $((L + 5)) $((T + 4)))
right_band=$(pixel $((L + (R - L) / 2)) $((T + 4)))
check "the About title bar starts magenta" \
  test $((16#${left_band:0:2})) -gt 200 -a $((16#${left_band:2:2})) -lt 40 -a $((16#${left_band:4:2})) -gt 200
check "the About title bar is a gradient" test "$left_band" != "$right_band"
probe "$kMain"
check "the main window is minimised" test "$ICONIC" = 1
key Return
wait_window "$kAbout" gone
sleep 0.5
probe "$kMain"
check "Enter closes About and the main window is back" test "$ICONIC" = 0 -a "$VISIBLE" = 1
: "$about_l$about_t$about_r$about_b"

echo "-- Exit with Ctrl+X"
click_control 1080 1320 2775 255
key ctrl+x
ended=0
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || { ended=1; break; }
  sleep 0.1
done
check "Ctrl+X in the input box ends the program" test "$ended" = 1

echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
