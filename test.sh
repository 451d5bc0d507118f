#!/usr/bin/env bash
# Sets everything up and runs every test suite: native, under Wine (also at 144 dpi), the release
# packages, fuzzers briefly.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

scripts/setup.sh || exit 1
scripts/build.sh all || exit 1

jobs=$(nproc 2>/dev/null || echo 2)
failed=0

echo "== formatting"
scripts/check-format.sh || { echo "format: run scripts/check-format.sh --fix"; failed=1; }

echo "== the Visual Studio path, as far as this machine can check it"
scripts/check-msvc-path.sh || failed=1

echo "== native suites"
ctest --test-dir build/native --output-on-failure --timeout 300 -j "$jobs" || failed=1

echo "== Windows suites under Wine"
# A test program that Wine fails to start (seen about once in a thousand runs under load:
# it ends at once, before printing anything) is run once more; a test that fails twice fails.
scripts/wine-harness.sh --keepalive build/win/tests/win32/huesway-keepalive.exe -- \
  ctest --test-dir build/win --output-on-failure --timeout 300 -j "$jobs" --repeat until-pass:2 || failed=1

echo "== end to end under Wine"
scripts/wine-harness.sh --keepalive build/win/tests/win32/huesway-keepalive.exe -- tests/e2e/run.sh || failed=1

echo "== text at a high DPI under Wine"
tests/e2e/high-dpi.sh || failed=1

echo "== benchmarks, each once and briefly (no timing is checked)"
scripts/run-benchmarks.sh --brief || failed=1

echo "== release packages"
if scripts/package.sh; then
  scripts/wine-harness.sh --keepalive build/win/tests/win32/huesway-keepalive.exe -- tests/release/package-test.sh ||
    failed=1
else
  failed=1
fi

echo "== fuzzers (brief)"
scripts/fuzz.sh --seconds "${HUESWAY_FUZZ_SECONDS:-5}" || failed=1

if [ "$failed" -ne 0 ]; then
  echo "test.sh: FAILED"
  exit 1
fi
echo "test.sh: all suites passed"
