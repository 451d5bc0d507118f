# Finding the program's windows and waiting for them, for the shell suites under the harness,
# through one huesway-probe.exe that stays up for the whole suite: source it after setting
# $probe to huesway-probe.exe, and call probe_start once before the first request. The probe's
# pipes reach command substitutions but not the other subshells: take an answer with $(...), never
# from the left of a pipe.

# probe_start: starts the probe and waits for its "ready". A start that Wine fails (no answer at
# all) is made once more, with a line that says so.
probe_start() {
  local attempt line
  for attempt in 1 2; do
    coproc PROBE { exec "$WINE" "$probe"; }
    if IFS= read -r -t 60 line <&"${PROBE[0]}" && [ "${line%$'\r'}" = ready ] &&
      IFS= read -r -t 60 line <&"${PROBE[0]}"; then
      return 0
    fi
    kill "$PROBE_PID" 2>/dev/null
    wait "$PROBE_PID" 2>/dev/null
    [ "$attempt" -eq 1 ] && echo "windows.sh: Wine did not start the probe; starting it once more" >&2
  done
  echo "windows.sh: the probe does not answer" >&2
  return 1
}

ask() {  # ask REQUEST TITLE -> the probe's answer, one line each
  printf '%s %s\n' "$1" "$2" >&"${PROBE[1]}" || return 1
  local line
  while IFS= read -r -t 60 line <&"${PROBE[0]}"; do
    line=${line%$'\r'}
    [ "$line" = . ] && return 0
    printf '%s\n' "$line"
  done
  return 1
}

# Where a window is: sets L T R B (window), CX CY (client origin), ICONIC, VISIBLE, FOREGROUND.
set_window() {  # set_window "the probe's window line"
  [ -n "$1" ] && [ "$1" != none ] || return 1
  read -r L T R B CX CY ICONIC VISIBLE FOREGROUND <<<"$1"
}
probe() { set_window "$(ask window "$1")"; }  # probe TITLE

in_front() { probe "$1" && [ "$FOREGROUND" = 1 ]; }  # in_front TITLE: it is the foreground window

# wait_window TITLE [gone]: until it is visible and in front, where the keys go; with "gone" until
# it is not visible.
wait_window() {
  if [ "${2:-}" = gone ]; then
    [ "$(ask gone "$1")" = gone ]
  else
    set_window "$(ask shown "$1")" && eventually in_front "$1"
  fi
}

# settle TITLE: until the window's thread has handled the input given so far and painted.
settle() { [ "$(ask settle "$1")" = settled ]; }

controls_of() { ask controls "$1"; }  # controls_of TITLE -> "class left top right bottom text" lines
focus_of() { ask focus "$1"; }        # focus_of TITLE -> "class left top right bottom" or "none"

# steady_screenshot TITLE FILE: once TITLE has settled, the screen as two screenshots in a row
# show it alike (a blinking caret may part a pair), as a PPM file.
steady_screenshot() {
  settle "$1" || echo "windows.sh: \"$1\" is still busy" >&2
  import -window root -depth 8 "ppm:$2.next"
  local i
  for i in $(seq 20); do
    mv -f "$2.next" "$2"
    import -window root -depth 8 "ppm:$2.next"
    cmp -s "$2" "$2.next" && break
  done
  rm -f "$2.next"
}

eventually() {  # eventually COMMAND...: true once COMMAND is, tried for up to 5 s; the last try speaks
  local i
  for i in $(seq 50); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  "$@"
}
