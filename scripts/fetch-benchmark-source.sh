#!/usr/bin/env bash
# Fetches the Debian source package of Google Benchmark and unpacks it into DEST.
#   scripts/fetch-benchmark-source.sh DEST
# Debian ships Google Benchmark as a binary for Linux only; the Windows benchmarks build the
# same version from its source with mingw-w64. DEST appears only once it is complete.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
dest=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The machine's own package sources, as source-package entries, in a private apt state.
mkdir -p "$work/parts" "$work/lists/partial" "$work/src"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/sources.list"
else
  : >"$work/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb /deb-src /p' "$f" >"$work/parts/$(basename "$f")"
done
apt_src=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
         -o Dir::State::Lists="$work/lists" -o APT::Sandbox::User=root)
apt-get "${apt_src[@]}" update -qq
(cd "$work" && apt-get "${apt_src[@]}" source --download-only -qq benchmark=1.7.1-1 >/dev/null)
tar -xzf "$work"/benchmark_*.orig.tar.gz -C "$work/src" --strip-components=1
mkdir -p "$(dirname "$dest")"
rm -rf "$dest"
mv "$work/src" "$dest"
