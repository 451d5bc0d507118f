#!/usr/bin/env bash
# The preview of each row's markup, drawn under Wine by the real picture box, beside Chromium's
# rendering of the same markup: the same colours in the same left-to-right order, joined where
# Chromium joins. The pictures stay in the folder (preview-*.png, chromium.png).
#   tests/browser/preview-vs-chromium.sh WINE PREVIEW-ROWS.EXE FOLDER
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 WINE PREVIEW-ROWS.EXE FOLDER" >&2; exit 2; }
wine=$1
rows=$2
out=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$out"
mkdir -p "$out"
cd "$out"
"$wine" "$rows" write
# Room for 13 rows of 30 pixels.
"$here/render-html.sh" rows.html chromium.png 320x400
convert chromium.png -depth 8 ppm:chromium.ppm
for picture in preview-*.ppm; do convert "$picture" "${picture%.ppm}.png"; done
"$wine" "$rows" compare
