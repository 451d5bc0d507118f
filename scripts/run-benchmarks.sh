#!/usr/bin/env bash
# Runs every benchmark program built: the native ones in build/native/bench, then the Windows
# ones in build/win/bench under the Wine harness.
#   scripts/run-benchmarks.sh [--brief] [BENCHMARK-FLAGS...]
# BENCHMARK-FLAGS go to every program (--benchmark_filter=..., --benchmark_min_time=...).
# --brief runs each benchmark once, as briefly as it allows, and shows a program's output only
# when it fails: a tree with no benchmark programs, a program that cannot start, exits non-zero
# or reports a benchmark's error fails the run. No timing is checked.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

brief=0
if [ "${1:-}" = --brief ]; then
  brief=1
  shift
fi

# run_each KIND RUNNER PROGRAM...: runs the programs with RUNNER (empty: directly).
run_each() {
  local kind=$1 runner=$2 failed=0 program log
  shift 2
  log=$(mktemp "${TMPDIR:-/tmp}/huesway-bench.XXXXXX")
  for program in "$@"; do
    if [ "$brief" -eq 1 ]; then
      if $runner "$program" --benchmark_min_time=0.001 "${flags[@]}" >"$log" 2>&1 &&
        ! grep -q 'ERROR OCCURRED' "$log"; then
        echo "  ok   $program"
      else
        echo "  FAIL $program"
        sed 's/^/       /' "$log"
        failed=1
      fi
    else
      echo "== $program"
      $runner "$program" "${flags[@]}" || failed=1
    fi
  done
  rm -f "$log"
  return "$failed"
}

flags=("$@")
failed=0

# Inside the harness (see the end): the Windows programs, with the harness's Wine.
if [ "${HUESWAY_RUN_BENCHMARKS_IN_WINE:-}" = 1 ]; then
  shopt -s nullglob
  programs=(build/win/bench/*.exe)
  [ ${#programs[@]} -gt 0 ] || { echo "run-benchmarks: no Windows benchmark programs in build/win/bench" >&2; exit 1; }
  run_each Windows "$WINE" "${programs[@]}"
  exit
fi

shopt -s nullglob
native=()
for program in build/native/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] && native+=("$program")
done
if [ ${#native[@]} -eq 0 ]; then
  echo "run-benchmarks: no native benchmark programs in build/native/bench" >&2
  failed=1
else
  run_each native "" "${native[@]}" || failed=1
fi

HUESWAY_RUN_BENCHMARKS_IN_WINE=1 scripts/wine-harness.sh --keepalive build/win/tests/support/huesway-keepalive.exe -- \
  "$0" $([ "$brief" -eq 1 ] && echo --brief) "${flags[@]}" || failed=1
exit "$failed"
