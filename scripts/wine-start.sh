#!/usr/bin/env bash
# Starts one Windows program under Wine and passes on its output and exit code: CTest's emulator
# for the Windows build, and the way the shell suites start a program inside scripts/wine-harness.sh.
#   scripts/wine-start.sh PROGRAM [ARGS...]
#
# Now and then, on a loaded machine, Wine fails to start a process at all: it reports error 1359
# (STATUS_INTERNAL_ERROR, c00000e5) or ends at once without a word. Such a start, and only such a
# start, is made once more, with a line that says so; every other failure is the program's own and
# is passed on as it is.
set -uo pipefail

[ $# -gt 0 ] || { echo "usage: $0 PROGRAM [ARGS...]" >&2; exit 2; }
wine=${WINE:-/usr/lib/wine/wine64}
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) || { echo "wine-start: no Wine found" >&2; exit 1; }

out=$(mktemp /tmp/huesway-wine-start.XXXXXX)
trap 'rm -f "$out"' EXIT

# A start Wine failed: the process gave a nonzero code and either Wine itself reported the
# internal error, or nothing at all was printed within a couple of seconds of starting.
start_failed() {  # start_failed EXIT-CODE SECONDS
  [ "$1" -ne 0 ] || return 1
  grep -qiE '^wine: .*(1359|c00000e5)' "$out" && return 0
  [ ! -s "$out" ] && [ "$2" -lt 2 ]
}

for attempt in 1 2; do
  started=$SECONDS
  # The output goes on as it comes (a test that hangs still shows how far it got) and is kept
  # to tell a failed start from a failed program.
  "$wine" "$@" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
  if [ "$attempt" -eq 1 ] && start_failed "$rc" $((SECONDS - started)); then
    echo "wine-start: Wine did not start $1 (exit code $rc, nothing from the program); starting it once more" >&2
    continue
  fi
  exit "$rc"
done
