# The pass/fail bookkeeping of the shell suites: source it, then `check NAME COMMAND...`; the
# suite ends with `[ "$failed" -eq 0 ]`.
passed=0
failed=0

check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "  ok   $name"
  else
    failed=$((failed + 1))
    echo "  FAIL $name"
  fi
}

# equal GOT EXPECTED: true when they are the same text; otherwise shows the start of both.
equal() { [ "$1" = "$2" ] || { echo "       expected: ${2:0:300}"; echo "       got:      ${1:0:300}"; return 1; }; }
