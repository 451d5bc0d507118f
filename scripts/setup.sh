#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64
  xvfb xauth xdotool xclip imagemagick fonts-wine fonts-liberation man-db
)

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Windows benchmarks need Google Benchmark built with mingw-w64: Debian ships it as a
# binary for Linux only, so take the same version's Debian source package.
bench_src="$root/build/_deps/benchmark-src"
if [ ! -f "$bench_src/CMakeLists.txt" ]; then
  echo "setup: fetching the Debian source of Google Benchmark"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # The machine's own package sources, as source-package entries, in a private apt state.
  mkdir -p "$work/parts" "$work/lists/partial"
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
  mkdir -p "$bench_src"
  tar -xzf "$work"/benchmark_*.orig.tar.gz -C "$bench_src" --strip-components=1
fi
