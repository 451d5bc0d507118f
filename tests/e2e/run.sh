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
source tests/lib/checks.sh
pid=""

source tests/e2e/windows.sh

# The main window's controls as the probe lists them, in client pixels of the main window:
# "class left top right bottom text" each. Read once the window is up; they never move.
controls=""
read_controls() {
  controls=$(controls_of "$kMain") && [ -n "$controls" ]
}
with_class() {  # with_class CLASS -> its controls' lines
  awk -v class="$1" 'tolower($1) == tolower(class)' <<<"$controls"
}
rect_of() {  # rect_of CLASS TEXT -> "left top right bottom" of the control that shows TEXT
  with_class "$1" | awk -v text="$2" '{ t = $0; for (i = 0; i < 5; i++) sub(/^[^ ]* /, "", t) }
    t == text { print $2, $3, $4, $5; exit }'
}
# Sets the rectangles the suite works with, from what a person sees: the buttons and check
# boxes by their captions, the input box as the shorter of the two text boxes, the swatches as
# the picture boxes of the top row from the left and the preview as the one below them, and
# the first stop's red bar as the top left scroll bar (with the length of its arrow).
find_controls() {
  read_controls || { echo "the probe lists no controls"; return 1; }
  kGenerate=$(rect_of Button Generate)
  kCopy=$(rect_of Button Copy)
  kBold=$(rect_of Button Bold)
  kUnderline=$(rect_of Button Underline)
  kInput=$(with_class Edit | awk '{ print $5 - $3, $2, $3, $4, $5 }' | sort -n | head -n 1 | cut -d' ' -f2-)
  kMarkup=$(with_class HueswayTextView | awk '{ print $2, $3, $4, $5; exit }')
  local pictures l t r b
  pictures=$(with_class HueswayPictureBox | sort -k3,3n -k2,2n | awk '{ print $2, $3, $4, $5 }')
  mapfile -t kSwatch < <(head -n 3 <<<"$pictures")
  kPreview=$(sed -n 4p <<<"$pictures")
  read -r _ l t r b kRedArrow < <(with_class ScrollBar | sort -k3,3n -k2,2n | head -n 1)
  kRed1="$l $t $r $b"
  local name
  for name in kGenerate kCopy kBold kUnderline kInput kMarkup kPreview kRedArrow; do
    [ -n "${!name}" ] || { echo "no control found for $name"; return 1; }
  done
  [ "${#kSwatch[@]}" -eq 3 ] || { echo "found ${#kSwatch[@]} swatches instead of 3"; return 1; }
}
center() {  # center "left top right bottom" -> "x y"
  local l t r b
  read -r l t r b <<<"$1"
  echo $(((l + r) / 2)) $(((t + b) / 2))
}
# Each step ends when the program has handled it: its input handled and its windows painted.
settled() { settle "$kMain" || true; }
click_at() {  # click_at X Y  (client pixels of the main window)
  probe "$kMain"
  xdotool mousemove $((CX + $1)) $((CY + $2)) click 1
  settled
}
click_control() {  # click_control "left top right bottom": at its centre
  local x y
  read -r x y <<<"$(center "$1")"
  click_at "$x" "$y"
}
click_check_box() {  # click_check_box "left top right bottom": on the box, at the control's left
  local l t r b
  read -r l t r b <<<"$1"
  click_at $((l + (b - t) / 2)) $(((t + b) / 2))
}
key() { xdotool key --delay 20 "$@"; settled; }
type_text() { xdotool type --delay 12 "$1"; settled; }

shot() { steady_screenshot "$kMain" "$work/screen.ppm"; }
pixel() {  # pixel X Y  -> RRGGBB of the last screenshot
  convert "$work/screen.ppm" -format '%[hex:p{'"$1,$2"'}]' info: | cut -c1-6
}
control_pixel() {  # control_pixel "left top right bottom" -> colour at the control's centre
  local x y
  read -r x y <<<"$(center "$1")"
  pixel $((CX + x)) $((CY + y))
}
crop() {  # crop OUT LEFT TOP RIGHT BOTTOM (screen pixels)
  convert "$work/screen.ppm" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage "$1"
}
crop_control() {  # crop_control OUT "left top right bottom"
  local l t r b
  read -r l t r b <<<"$2"
  crop "$1" $((CX + l)) $((CY + t)) $((CX + r)) $((CY + b))
}
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_html() { xclip -o -selection clipboard -t text/html 2>/dev/null; }
# The X selection follows Wine's clipboard a moment after the program has set it: check it with
# eventually.
clipboard_is() { equal "$(clipboard)" "$1"; }
clipboard_html_is() { equal "$(clipboard_html)" "$1"; }
clipboard_starts() { equal "$(clipboard | head -c 60)" "$1"; }  # its first 60 bytes

main_is_back() { probe "$kMain" && [ "$ICONIC" = 0 ] && [ "$VISIBLE" = 1 ]; }
main_behind() { probe "$kMain" && [ "$FOREGROUND" = 0 ]; }

start_program() {
  "$WINE" "$exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  wait_window "$kMain" || { echo "the main window did not appear"; return 1; }
  settled
}

swatch() { control_pixel "${kSwatch[$1]}"; }  # swatch STOP (0..2)
hex_stop() {  # hex_stop R G B -> RRGGBB
  printf '%02X%02X%02X' "$1" "$2" "$3"
}
choose_preset() {  # choose_preset INDEX (0..3) through the Presets menu
  local downs=()
  for ((i = 0; i < $1; i++)); do downs+=(Down); done
  key alt+p "${downs[@]}" Return
}

echo "== end to end"
probe_start || exit 1
start_program || exit 1
find_controls || exit 1

echo "-- type, Generate, Copy"
choose_preset 1
click_control "$kInput"
key End shift+Home
type_text "Hello, fade world"
click_control "$kGenerate"
click_control "$kCopy"
check "the clipboard holds the generated markup" \
  eventually clipboard_is "$("$fade" --preset Blue-White "Hello, fade world")"
check "a rich editor pastes the same markup as HTML" \
  eventually clipboard_html_is "$("$fade" --preset Blue-White "Hello, fade world")"

echo "-- Bold and Underline regenerate at once"
click_check_box "$kBold"
click_check_box "$kUnderline"
click_control "$kCopy"
check "the markup follows the styles" \
  eventually clipboard_is "$("$fade" --preset Blue-White --bold --underline "Hello, fade world")"
shot
probe "$kMain"
crop "$shots/main-window.png" "$L" "$T" "$R" "$B"

echo "-- the markup box: typing, selecting, copying"
click_control "$kMarkup"
key ctrl+End Return
type_text "typed by hand"
key shift+Home ctrl+c
check "Shift+Home selects the typed line and Ctrl+C copies it" eventually clipboard_is "typed by hand"
shot
probe "$kMain"
crop_control "$work/box.png" "$kMarkup"
dark=$(convert "$work/box.png" -fill white +opaque black -format '%[fx:int(w*h*(1-mean))]' info:)
check "the box shows the markup's glyphs" test "$dark" -gt 400
key ctrl+Home
# A double-click on the first word of the first line selects it: the style tags and "<Font".
read -r box_l box_t _ <<<"$kMarkup"
xdotool mousemove $((CX + box_l + 6)) $((CY + box_t + 6)) click --repeat 2 --delay 80 1
settled
key ctrl+c
check "a double-click selects a word" eventually clipboard_is "<B><U><Font"
key Delete
click_control "$kCopy"
check "Copy takes the hand edits" \
  eventually clipboard_starts "$("$fade" --preset Blue-White --bold --underline "Hello, fade world" | cut -c 12- | head -c 60)"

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
crop_control "$work/preview-before.png" "$kPreview"
before=$(swatch 0)
read -r bar_l bar_t _ bar_b <<<"$kRed1"
thumb_x=$((CX + bar_l + kRedArrow + 4))
bar_y=$((CY + (bar_t + bar_b) / 2))
xdotool mousemove "$thumb_x" "$bar_y" mousedown 1
settled
xdotool mousemove $((thumb_x + 20)) "$bar_y"
settled
xdotool mousemove $((thumb_x + 40)) "$bar_y"
shot
during=$(swatch 0)
xdotool mouseup 1
shot
after=$(swatch 0)
crop_control "$work/preview-after.png" "$kPreview"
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
  type_text "$file_win"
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
  type_text "$file_win.hsw"
  key Return
  wait_window "Load Huesway..." gone
fi
shot
probe "$kMain"
check "loading brings the saved swatches back" \
  equal "$(swatch 0) $(swatch 1) $(swatch 2)" "FF6C00 FFC900 FF3E00"

echo "-- the preview's background from the colour dialog"
click_control "$kPreview"
if wait_window "Color"; then
  # Open the custom part, then the red box by its access key and Tab on to green and blue.
  key alt+d
  key alt+r ctrl+End shift+Home
  type_text "12"
  key Tab ctrl+End shift+Home
  type_text "34"
  key Tab ctrl+End shift+Home
  type_text "200"
  key Return
  wait_window "Color" gone
fi
shot
probe "$kMain"
# Near the strip's right end, past the text: only the background.
read -r _ strip_y <<<"$(center "$kPreview")"
read -r _ _ strip_r _ <<<"$kPreview"
check "the preview strip takes the chosen colour" equal "$(pixel $((CX + strip_r - 6)) $((CY + strip_y)))" "0C22C8"

echo "-- the preview's colour dialog by keyboard alone"
focused() { focus_of "$1"; }  # focused TITLE -> "class left top right bottom" of the focused control
tab_to() {  # tab_to TITLE "class left top right bottom": Tab until that control has the focus
  local i
  for i in $(seq 30); do
    [ "$(focused "$1")" = "$2" ] && return 0
    key Tab
  done
  return 1
}
check "Tab reaches the preview strip" tab_to "$kMain" "HueswayPictureBox $kPreview"
key space
if wait_window "Color"; then
  key alt+d
  key alt+r ctrl+End shift+Home
  type_text "200"
  key Tab ctrl+End shift+Home
  type_text "150"
  key Tab ctrl+End shift+Home
  type_text "20"
  key Return
  wait_window "Color" gone
  check "Space opens the colour dialog" true
else
  check "Space opens the colour dialog" false
fi
shot
probe "$kMain"
check "the strip shows the colour chosen by keyboard" equal "$(pixel $((CX + strip_r - 6)) $((CY + strip_y)))" "C89614"

echo "-- the About window's link by keyboard alone"
# The shell opens https addresses with a stand-in browser that writes down what it was given;
# Wine's classes root does not merge the user's classes, so the machine's entry is replaced
# and given back.
https_key='HKLM\Software\Classes\https\shell\open\command'
old_https=$("$WINE" reg query "$https_key" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p')
record=$work/home-page.txt
record_win=$("$WINE" winepath -w "$record" 2>/dev/null | tr -d '\r')
recorder_win=$("$WINE" winepath -w "$win/src/windows/form2_tests.exe" 2>/dev/null | tr -d '\r')
"$WINE" reg add "$https_key" /ve /d "\"$recorder_win\" --record-url \"$record_win\" \"%1\"" /f >/dev/null 2>&1
key ctrl+a
if wait_window "$kAbout"; then
  settled
  key Tab
  about_focus=$(focused "$kAbout")
  check "the link has the focus after one Tab" test "${about_focus%% *}" = Static
  key Return
  wait_window "$kAbout" gone
  for _ in $(seq 100); do
    [ -s "$record" ] && break
    sleep 0.1
  done
  check "Enter on the link opens the home page" \
    grep -q "velmar.example.net" <(iconv -f UTF-16LE -t UTF-8 "$record" 2>/dev/null)
  check "the main window is back" eventually main_is_back
  # The browser takes the foreground, as a real one does (the stand-in, a console program, shows
  # its console window for a moment, over the main window's title bar); once the title bar shows
  # again, the user clicks it to go on.
  eventually main_behind || echo "       (nothing took the foreground from the main window)"
  title_x=$((L + 80)) title_y=$((T + 8))
  title_bar_shows() { [ "$(ask point "$title_x $title_y")" = "$kMain" ]; }
  eventually title_bar_shows || echo "       (the main window's title bar stays covered)"
  xdotool mousemove "$title_x" "$title_y" click 1
  settled
  eventually in_front "$kMain" || echo "       (the main window did not come to the front)"
else
  check "Ctrl+A opens About" false
fi
if [ -n "$old_https" ]; then
  "$WINE" reg add "$https_key" /ve /d "$old_https" /f >/dev/null 2>&1
else
  "$WINE" reg delete "$https_key" /ve /f >/dev/null 2>&1
fi

echo "-- About"
key ctrl+a
wait_window "$kAbout"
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
check "Enter closes About and the main window is back" eventually main_is_back
settled
key ctrl+a
if wait_window "$kAbout"; then
  key Escape
  wait_window "$kAbout" gone
  check "Esc closes About and the main window is back" eventually main_is_back
else
  check "Ctrl+A opens About again" false
fi
: "$about_l$about_t$about_r$about_b"

echo "-- Exit with Ctrl+X"
click_control "$kInput"
key ctrl+x
ended=0
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || { ended=1; break; }
  sleep 0.1
done
check "Ctrl+X in the input box ends the program" test "$ended" = 1

echo "-- without dwmapi.dll, as where desktop composition is missing"
WINEDLLOVERRIDES="dwmapi,$WINEDLLOVERRIDES" "$WINE" "$exe" </dev/null >/dev/null 2>&1 &
pid=$!
if wait_window "$kMain"; then
  shot
  probe "$kMain"
  band=$(pixel $((L + 6)) $((T + 5)))
  check "the program starts and paints its caption" \
    test $((16#${band:0:2})) -gt 200 -a $((16#${band:2:2})) -lt 40 -a $((16#${band:4:2})) -gt 200
  key ctrl+x
else
  check "the program starts" false
fi
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null

echo "-- huesway.exe FILE, as Open With and a file association start it"
mkdir -p "$work/presets"
build/native/tools/presets/huesway-presets "$work/presets"
printf '1,2,3,four,5,6,7,8,9\r\n' >"$work/presets/bad.hsw"
(cd "$work" && exec "$WINE" "$root/$exe" 'presets\Blue-White.hsw' </dev/null >/dev/null 2>&1) &
pid=$!
if wait_window "$kMain"; then
  shot
  probe "$kMain"
  check "presets\Blue-White.hsw on the command line shows the Blue-White swatches" \
    equal "$(swatch 0) $(swatch 1) $(swatch 2)" "0000B2 0064FF 00BAFF"
  key ctrl+x
else
  check "the program starts with a file" false
fi
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null
(cd "$work" && exec "$WINE" "$root/$exe" 'presets\bad.hsw' </dev/null >/dev/null 2>&1) &
pid=$!
if wait_window "Load Fade"; then
  check "a bad file on the command line gives Load Fade's message" true
  key Return
  wait_window "Load Fade" gone
  shot
  probe "$kMain"
  check "... and the window starts as it always does" equal "$(swatch 0) $(swatch 1) $(swatch 2)" "000000 000000 000000"
  key ctrl+x
else
  check "a bad file on the command line gives Load Fade's message" false
fi
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null

echo "-- huesway.exe with 80 fade files, as a selection opened with it"
names=()
for i in $(seq 80); do names+=("fade $i.hsw"); done
(cd "$work" && exec "$WINE" "$root/$exe" "${names[@]}" </dev/null >/dev/null 2>&1) &
pid=$!
if wait_window "Load Fade"; then
  shot
  probe "Load Fade"
  crop "$shots/many-files-message.png" "$L" "$T" "$R" "$B"
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  check "the message for 80 files lies inside the screen, title bar and button in reach" \
    test "$L" -ge 0 -a "$T" -ge 0 -a "$R" -le "$screen_w" -a "$B" -le "$screen_h"
  key Return
  wait_window "Load Fade" gone
  key ctrl+x
else
  check "80 files on the command line give Load Fade's message" false
fi
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null

echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
