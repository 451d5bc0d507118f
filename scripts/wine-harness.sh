#!/usr/bin/env bash
# Runs a command inside a private Xvfb display and a warm Wine prefix, then stops
# everything it started.
#
#   scripts/wine-harness.sh [--prefix DIR] [--dpi N] [--keepalive EXE] [--screen WxHxD] [--own-display]
#                           -- COMMAND [ARGS...]
#
# --own-display uses the caller's $DISPLAY instead of a private Xvfb. --dpi sets the prefix's
# screen to N dots per inch (LogPixels); a prefix keeps its DPI until another is asked for.
# The prefix (default build/wine) is made once, with Wine's virtual desktop and fonts,
# and reused by later runs. Inside COMMAND: DISPLAY, WINEPREFIX, WINEDEBUG, WINE and
# WINESERVER are set. Runs that share a prefix must not overlap; give each its own.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix="$root/build/wine"
dpi=""
keepalive=""
screen="1280x1024x24"
own_display=0
usage() {
  [ -n "${1:-}" ] && echo "wine-harness: $1" >&2
  echo "usage: $0 [--prefix DIR] [--dpi N] [--keepalive EXE] [--screen WxHxD] [--own-display] -- COMMAND [ARGS...]" >&2
  exit 2
}
needs_value() {  # needs_value ARGC OPTION
  [ "$1" -ge 2 ] || usage "$2 needs a value"
}
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) needs_value $# "$1"; prefix=$2; shift 2 ;;
    --dpi) needs_value $# "$1"; dpi=$2; shift 2
      [[ "$dpi" =~ ^[1-9][0-9]*$ ]] || usage "--dpi needs a number" ;;
    --keepalive) needs_value $# "$1"; keepalive=$2; shift 2 ;;
    --screen) needs_value $# "$1"; screen=$2; shift 2 ;;
    --own-display) own_display=1; shift ;;
    --) shift; break ;;
    -*) usage "unknown option $1" ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || usage "no command"

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
mkdir -p "$prefix"
export WINE WINESERVER
export WINEPREFIX=$(cd "$prefix" && pwd)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
server_pid=""
keepalive_pid=""
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  "$WINESERVER" -k >/dev/null 2>&1 || true
  for pid in $keepalive_pid $server_pid; do kill "$pid" 2>/dev/null || true; done
  # wineserver -k ends the Wine processes; give them a moment before the display goes.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "${display_file:-}"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ "$own_display" -eq 1 ] && [ -n "${DISPLAY:-}" ]; then
  :
else
  # Xvfb picks a free display itself and tells us which.
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "wine-harness: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  [ -s "$display_file" ] || { echo "wine-harness: Xvfb gave no display" >&2; exit 1; }
  export DISPLAY=":$(tr -dc '0-9' <"$display_file")"
fi

marker="$WINEPREFIX/.huesway-ready"
if [ ! -f "$marker" ]; then
  "$WINE" wineboot -i </dev/null >/dev/null 2>&1
  regfile="$WINEPREFIX/huesway.reg"
  cat >"$regfile" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x1024"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
REG
  "$WINE" regedit /S "$regfile" </dev/null >/dev/null 2>&1
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -f /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # The registry reaches the disk when the server ends.
  "$WINESERVER" -w
  touch "$marker"
fi

# The CJK face joins every prefix, also one made before it was listed; a copy only when missing.
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
if [ -f "$cjk_font" ] && [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/wqy-microhei.ttc" ]; then
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -f "$cjk_font" "$WINEPREFIX/drive_c/windows/Fonts/"
fi

# The DPI that the marker records is the prefix's; the registry reaches the disk when the server ends.
if [ -n "$dpi" ] && [ "$(cat "$marker")" != "dpi=$dpi" ]; then
  dpifile="$WINEPREFIX/huesway-dpi.reg"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$dpi" >"$dpifile"
  "$WINE" regedit /S "$dpifile" </dev/null >/dev/null 2>&1
  "$WINESERVER" -w
  echo "dpi=$dpi" >"$marker"
fi

# The shared wineserver, detached from every pipe so that CTest never waits on it.
setsid nohup "$WINESERVER" -p -f </dev/null >/dev/null 2>&1 &
server_pid=$!
"$WINE" wineboot </dev/null >/dev/null 2>&1 || true

# A tiny GUI process that lives for the whole run keeps the desktop's explorer.exe up.
if [ -n "$keepalive" ] && [ -f "$keepalive" ]; then
  setsid "$WINE" "$keepalive" </dev/null >/dev/null 2>&1 &
  keepalive_pid=$!
  sleep 0.5
fi

set +e
"$@"
rc=$?
set -e
exit "$rc"
