#!/usr/bin/env bash
# Configures and builds the native and the Windows build trees from their presets (CMakePresets.json).
#   scripts/build.sh [native|win|all] [TARGET...]   (default all; every target unless named)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
which=${1:-all}
[ $# -gt 0 ] && shift
case "$which" in
  native | win | all) ;;
  *) echo "usage: $0 [native|win|all] [TARGET...]" >&2; exit 2 ;;
esac
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
werror=${HUESWAY_WERROR:-ON}

if [ "$which" = native ] || [ "$which" = all ]; then
  cmake --preset native -DHUESWAY_WERROR="$werror" >/dev/null
  cmake --build build/native "${targets[@]}"
fi
if [ "$which" = win ] || [ "$which" = all ]; then
  cmake --preset mingw -DHUESWAY_WERROR="$werror" >/dev/null
  cmake --build build/win "${targets[@]}"
fi
