#!/usr/bin/env bash
# The release packages as a user gets them: unpacked into fresh folders, their programs run from
# there, the fade files and the manual page checked. Runs inside scripts/wine-harness.sh after
# scripts/package.sh.
#   tests/release/package-test.sh
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
version=$(sed -n 's/^project(Huesway VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=build/dist/huesway-$version-win64.zip
tarball=build/dist/huesway-fade-$version-linux-x86_64.tar.gz
objdump=x86_64-w64-mingw32-objdump
work=$(mktemp -d /tmp/huesway-package-test.XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

source tests/lib/checks.sh

for f in "$zip" "$tarball"; do
  [ -f "$f" ] || { echo "package-test: $f is missing; scripts/package.sh makes it" >&2; exit 1; }
done
presets=(Blue-Violet-Blue Blue-White Orange-Yellow-Red Yellow-Green)

echo "== the Windows package"
win=$work/windows
mkdir -p "$win"
(cd "$win" && cmake -E tar xf "$root/$zip")
listing=$(cd "$win" && LC_ALL=C find . -type f | LC_ALL=C sort | tr '\n' ' ')
expected="./README.txt ./huesway-fade.exe ./huesway.exe"
for p in "${presets[@]}"; do expected+=" ./presets/$p.hsw"; done
check "the zip holds the programs, the README and the four presets" equal "$listing" "$expected "

# Windows' own DLLs only: nothing of the compiler's runtime may have to come along.
system_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleacc.dll oleaut32.dll shell32.dll user32.dll usp10.dll "
imports_ok() {  # imports_ok EXE
  local dll bad=""
  for dll in $("$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    [[ $system_dlls == *" $dll "* ]] || bad+=" $dll"
  done
  [ -z "$bad" ] || { echo "       imports$bad"; return 1; }
}
for exe in huesway.exe huesway-fade.exe; do
  check "$exe imports only Windows' own DLLs" imports_ok "$win/$exe"
  check "$exe is stripped" test -z "$("$objdump" -t "$win/$exe" | grep '^\[')$("$objdump" -h "$win/$exe" | grep debug)"
done
# The programs are built at the tested trees' optimisation; they must stay small downloads. The
# window's bound leaves room for what it holds since the preview shapes every script as a browser
# does and the box moves by the Unicode segmentation rules (their tables, the bidi and shaping
# path, the mark guard: about 60 KB), with about 80 KB to spare.
size_below() {  # size_below FILE BYTES
  local size
  size=$(wc -c <"$1")
  [ "$size" -lt "$2" ] || { echo "       $size bytes"; return 1; }
}
check "huesway.exe is under 700 KB" size_below "$win/huesway.exe" 700000
check "huesway-fade.exe is under 500 KB" size_below "$win/huesway-fade.exe" 500000
check "README.txt has Windows line ends" test "$(grep -c $'\r$' "$win/README.txt")" = "$(wc -l <"$win/README.txt")"

echo "-- huesway.exe from the unpacked folder"
(cd "$win" && exec "$WINE" huesway.exe </dev/null >/dev/null 2>&1) &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Huesway 2\.0 - Velmar$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
check "its main window opens" test -n "$window"
if [ -n "$window" ]; then
  sleep 0.5
  import -window root "$work/screen.png"
  # The desktop around the window is one flat colour: trimming it leaves the window, which is
  # drawn when its painted title bar and controls give it many colours where a blank has few.
  read -r w h colours <<<"$(convert "$work/screen.png" -trim +repage -format '%w %h %k' info:)"
  echo "       the window: $w x $h pixels, $colours colours"
  check "the window is drawn" test "$w" -gt 200 -a "$h" -gt 200 -a "$colours" -gt 50
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""

echo "== the Linux package"
linux=$work/linux
mkdir -p "$linux"
tar -xzf "$tarball" -C "$linux"
top=$linux/huesway-fade-$version-linux-x86_64
fade=$top/bin/huesway-fade
check "the tarball has bin/huesway-fade" test -x "$fade"
check "bin/huesway-fade needs no dynamic loader, shared library or glibc version, and runs" \
  sh tools/huesway-fade/tests/check-static.sh "$fade"

echo "-- the preset files and both companions"
for p in "${presets[@]}"; do
  want=$("$fade" --preset "$p" "Fade me")
  check "$p.hsw loads as the preset it is named after" equal "$("$fade" --fade "$win/presets/$p.hsw" "Fade me")" "$want"
done
want=$("$fade" --preset Blue-White --bold "Fade me")
got=$(cd "$win" && "$WINE" huesway-fade.exe --fade 'presets\Blue-White.hsw' --bold "Fade me" 2>&1)
check "huesway-fade.exe gives what the native companion gives" equal "$got" "$want"

echo "-- the manual page"
page=$top/share/man/man1/huesway-fade.1
check "the tarball holds the manual page" test -f "$page"
MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err"
rc=$?
check "man renders it without warnings" test "$rc" = 0 -a -s "$work/man.txt" -a ! -s "$work/man.err"
[ -s "$work/man.err" ] && sed 's/^/       /' "$work/man.err"
for heading in NAME SYNOPSIS OPTIONS "EXIT STATUS" EXAMPLES; do
  check "it has $heading" grep -q "^$heading" "$work/man.txt"
done

echo "package-test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
