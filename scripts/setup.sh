#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64
  xvfb xauth xdotool xclip imagemagick fonts-wine fonts-liberation fonts-dejavu-core fonts-wqy-microhei
  fonts-symbola fonts-tlwg-loma-ttf fonts-lohit-deva fonts-lao man-db unicode-data chromium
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

# The Windows benchmarks are built from Google Benchmark's source when it is there and left
# out when it is not (bench/CMakeLists.txt), so a failed fetch is reported, not fatal.
bench_src="$root/build/_deps/benchmark-src"
if [ ! -f "$bench_src/CMakeLists.txt" ]; then
  echo "setup: fetching the Debian source of Google Benchmark"
  "$root/scripts/fetch-benchmark-source.sh" "$bench_src" ||
    echo "setup: could not fetch the Google Benchmark source; the Windows benchmarks are not built" >&2
fi
