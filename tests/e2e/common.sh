# Shared by the end-to-end scripts, which source it: a scratch folder with its
# own home, a private copy of the program folder, and the ways of waiting for
# the program's windows and its end.

set -uo pipefail
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "no display or no xdotool/import: skipped"
  exit 77
fi

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
mkdir -p "$work/home/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" SDL_AUDIODRIVER=dummy
settings="$XDG_CONFIG_HOME/Tarnwick/Quarvel.conf"
# Under the sanitizers the GL driver, unloaded at exit, leaves allocations
# that no stack can name; leaks are the unit tests' business, not these.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {  # the closing word when nothing failed
  [ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
  echo "$1"
}

# A private program folder: the program writes its log beside itself, and
# finds its data folders there.
lay_program() {  # program build
  mkdir -p "$work/program"
  cp "$1" "$work/program/quarvel"
  for folder in objects texture locale sound resources; do
    [ -e "$2/$folder" ] && ln -s "$2/$folder" "$work/program/$folder"
  done
}

find_window() {  # title pattern: echoes the first visible match within 10 s
  local found
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts the laid-out program from the scratch folder, with the given
# environment assignments, and waits until its window has settled: sets pid,
# window, the window's geometry (X Y WIDTH HEIGHT) and top, the first row of
# the view (the lower 500 x 432 of the client area). Fails without a window.
run_program() {
  (cd "$work" && exec env "$@" "$work/program/quarvel") &
  pid=$!
  window=$(find_window '^Quarvel$') || return 1
  sleep 1.5
  focus "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  top=$((HEIGHT - 432))
}

# Keys go through the X server's test extension to the focused window; events
# sent straight to a window are ignored as synthetic.
focus() { xdotool windowfocus --sync "$1" 2>/dev/null; }

# A shot once the picture holds still: two in a row alike, so that a menu
# still closing or a frame still to come on a busy machine does not count.
# (The clock is still: no game here runs past its first action long enough.)
shot() {  # name: a shot of $window in $work/name.png
  local previous= current
  for _ in $(seq 1 20); do
    import -window "$window" "$work/$1.png" 2>/dev/null
    current=$(convert "$work/$1.png" -depth 8 rgb:- | md5sum)
    [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.3
  done
}
wait_for_exit() {  # what the run was: checks that the program ended with 0
  local status
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then fail "$1 did not end"; kill "$pid"; fi
  wait "$pid"; status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$1 ended with exit code $status"
}
# Escape ends the program at once when no game is in play; with one it asks
# first, and Alt+X answers Exit.
escape_to_exit() {
  xdotool key Escape
  for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  xdotool key alt+x
}
