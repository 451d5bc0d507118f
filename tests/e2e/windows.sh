# Finding the program's windows through the probe, for the shell suites under the harness:
# source it after setting $probe to huesway-probe.exe.

# Where a window is: sets L T R B (window), CX CY (client origin), ICONIC, VISIBLE.
probe() {
  local line
  line=$("$WINE" "$probe" "$1" 2>/dev/null | tr -d '\r') || return 1
  [ "$line" != none ] || return 1
  read -r L T R B CX CY ICONIC VISIBLE <<<"$line"
}

wait_window() {  # wait_window TITLE [gone]: until it is visible, or with "gone" until it is not
  for _ in $(seq 100); do
    if probe "$1" && [ "$VISIBLE" = 1 ]; then
      [ "${2:-}" = gone ] || return 0
    else
      [ "${2:-}" = gone ] && return 0
    fi
    sleep 0.1
  done
  return 1
}
