#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what clang-format makes of it with the
# committed .clang-format; `scripts/check-format.sh --fix` formats them instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${sources[@]}"
else
  clang-format --dry-run -Werror "${sources[@]}"
fi
