#!/usr/bin/env bash
# Configures and builds the native and the Windows build trees.
#   scripts/build.sh [native|win|all]   (default all)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
which=${1:-all}
werror=${HUESWAY_WERROR:-ON}

if [ "$which" = native ] || [ "$which" = all ]; then
  cmake -S . -B build/native -G Ninja -DHUESWAY_WERROR="$werror" >/dev/null
  cmake --build build/native
fi
if [ "$which" = win ] || [ "$which" = all ]; then
  cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DHUESWAY_WERROR="$werror" >/dev/null
  cmake --build build/win
fi
