#!/usr/bin/env bash
# Sets everything up and runs every test suite: native (with g++ and with Clang), under Wine (also
# at 144 dpi), the release packages, fuzzers briefly; ends with the time each stage took.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

jobs=$(nproc 2>/dev/null || echo 2)
keepalive=build/win/tests/support/huesway-keepalive.exe
failed=0
timings=()

# stage NAME COMMAND...: runs one stage, notes how long it took and whether it failed.
stage() {
  local name=$1 start=$EPOCHREALTIME rc
  shift
  echo "== $name"
  "$@"
  rc=$?
  [ "$rc" -eq 0 ] || failed=1
  timings+=("$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%7.1f", e - s }') s  $name$([ "$rc" -eq 0 ] || echo "  (FAILED)")")
  return "$rc"
}
print_timings() {
  echo "== stage times"
  printf '  %s\n' "${timings[@]}"
}

native_clang() {
  cmake --preset native-clang >/dev/null && cmake --build --preset native-clang &&
    ctest --preset native-clang --timeout 300 -j "$jobs"
}
# Each Wine test program runs once with all its cases; a start that Wine itself fails is made once
# more by scripts/wine-start.sh, and every other failure fails the stage.
wine_suites() {
  scripts/wine-harness.sh --keepalive "$keepalive" -- \
    ctest --test-dir build/win --output-on-failure --timeout 300 -j "$jobs"
}
end_to_end() { scripts/wine-harness.sh --keepalive "$keepalive" -- tests/e2e/run.sh; }
release_packages() {
  scripts/package.sh && scripts/wine-harness.sh --keepalive "$keepalive" -- tests/release/package-test.sh
}

stage "setup" scripts/setup.sh || { print_timings; exit 1; }
stage "build" scripts/build.sh all || { print_timings; exit 1; }
stage "formatting" scripts/check-format.sh || echo "format: run scripts/check-format.sh --fix"
stage "the Visual Studio path, as far as this machine can check it" scripts/check-msvc-path.sh
stage "native suites" ctest --test-dir build/native --output-on-failure --timeout 300 -j "$jobs"
stage "native suites built with Clang" native_clang
stage "Windows suites under Wine" wine_suites
stage "end to end under Wine" end_to_end
stage "text at a high DPI under Wine" tests/e2e/high-dpi.sh
stage "benchmarks, each once and briefly (no timing is checked)" scripts/run-benchmarks.sh --brief
stage "release packages" release_packages
stage "fuzzers (brief)" scripts/fuzz.sh --seconds "${HUESWAY_FUZZ_SECONDS:-5}"

print_timings
if [ "$failed" -ne 0 ]; then
  echo "test.sh: FAILED"
  exit 1
fi
echo "test.sh: all suites passed"
