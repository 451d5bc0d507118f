#!/usr/bin/env bash
# Renders an HTML file to a PNG in headless Chromium, the reference for what a browser shows.
#   tests/browser/render-html.sh IN.html OUT.png [WIDTHxHEIGHT]   (default 800x200)
# Chromium is found on PATH (chromium, chromium-browser) or in $HUESWAY_CHROMIUM.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 IN.html OUT.png [WIDTHxHEIGHT]" >&2; exit 2; }
in=$1
out=$2
size=${3:-800x200}
[[ "$size" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "render-html: size must be WIDTHxHEIGHT" >&2; exit 2; }
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}
browser=${HUESWAY_CHROMIUM:-}
[ -n "$browser" ] || browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "render-html: no chromium on PATH (set HUESWAY_CHROMIUM)" >&2; exit 2; }
[ -f "$in" ] || { echo "render-html: no file $in" >&2; exit 2; }

# Headless Chromium lays out a short window wrongly (the page slides up out of it), so it renders
# into a window of at least 400 by 400 pixels and the picture is cropped to the size asked for.
window_width=$((width > 400 ? width : 400))
window_height=$((height > 400 ? height : 400))
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
full="$profile/full.png"
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1
  --user-data-dir="$profile" --window-size="$window_width,$window_height"
  --screenshot="$full")
# Chromium will not start as root without this; users' runs keep the sandbox.
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
"$browser" "${flags[@]}" "file://$(realpath "$in")" </dev/null >/dev/null 2>&1
[ -s "$full" ] || { echo "render-html: chromium wrote no image" >&2; exit 1; }
convert "$full" -crop "${width}x${height}+0+0" +repage "$out"
