#!/bin/sh
# Renders the manual page with man -l and fails on any warning or a missing section.
# Exit 77 (skipped) where man is not installed.
page=$1
command -v man >/dev/null 2>&1 || { echo "man is not installed"; exit 77; }
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
MANWIDTH=80 man --warnings -l "$page" >"$out" 2>"$err" || { cat "$err"; exit 1; }
if [ -s "$err" ]; then
  cat "$err"
  exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS COLOURS FORMATS FILES "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" "$out" || { echo "no $section section"; exit 1; }
done
