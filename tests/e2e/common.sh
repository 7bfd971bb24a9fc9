# Shared by the end-to-end scripts, which source it: a scratch folder with its
# own home and X server, a private copy of the program folder, and the ways of
# waiting for the program's windows, menus, frames and its end.

set -uo pipefail
# A script that cannot run here says why; ctest counts its 77 as a skip,
# which fails under CI=true, and tests/run-suite.sh fails the run on it.
cannot_run() {  # reason
  echo "could not run: $1"
  [ "${CI:-}" = true ] && exit 1
  exit 77
}
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || cannot_run "no $tool"
done

work=$(mktemp -d)
pid=
server=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$server" ] && kill "$server" 2>/dev/null
      [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT

# An X server of the script's own, so the scripts run beside each other and
# beside the other tests, and nothing else's windows get in the way.
# -displayfd picks a free display and writes its number once the server takes
# connections; -noreset keeps it up between two runs of the program.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 1 300); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  said=$(tail -n 1 "$work/server.log")
  cannot_run "no X server (Xvfb did not start${said:+: $said})"
fi
export DISPLAY=:$(tr -d ' \n' <"$work/display")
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

# The scripts wait for the thing itself (a window, a menu, a frame, a value in
# the settings), never for a fixed time; the time-outs are generous, for a
# busy machine and the sanitizers. A fixed sleep is left only where a script
# checks that nothing happens for a while.
wait_until() {  # seconds (tenths at most) command...: true as soon as the command is
  local tries
  tries=$(awk -v seconds="$1" 'BEGIN { print int(seconds * 10 + 0.5) }')
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

find_window() {  # title pattern: echoes the first visible match within 20 s
  local found
  for _ in $(seq 1 200); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() {  # window: true once it is no longer shown
  ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"
}

# The program counts the frames it draws into a file when asked to
# (QUARVEL_FRAME_COUNTER); run_program asks it to.
frame_counter="$work/frames"
frames() {  # [counter file]: the count so far, 0 before the first frame
  local count
  count=$(tr -dc 0-9 <"${1:-$frame_counter}" 2>/dev/null)
  echo "${count:-0}"
}
drawn_after() {  # count [counter file]: true once a frame past count is drawn
  [ "$(frames "${2:-}")" -gt "$1" ]
}
wait_for_frame() {  # count [what]: waits for a frame past count, or fails
  wait_until 20 drawn_after "$1" || { fail "${2:-the program} drew nothing within 20 s"; return 1; }
}

# The windows the program shows, popup menus among them (--all: without it
# xdotool ORs the pid with the name and counts every window).
shown() { xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | wc -l; }
more_shown() { [ "$(shown)" -gt "$1" ]; }
no_more_shown() { [ "$(shown)" -le "$1" ]; }
open_menu() {  # key: opens a menu by its key and waits until it shows
  menu_base=$(shown)
  xdotool key "$1"
  wait_until 20 more_shown "$menu_base" || { fail "the menu of $1 did not open"; return 1; }
}
# A menu opened by its key, then the keys inside it, each step waiting for the
# menu's window to come or go, so a busy machine does not lose a key.
menu() {  # key keys...
  open_menu "$1" || return 1
  shift
  xdotool key "$@"
  wait_until 20 no_more_shown "$menu_base" || fail "the menu did not close after $*"
}

# The view (the lower 500 x 432 of the window) is on the screen: more than one
# colour. The first frame is counted before Qt has put it into the window; a
# slow start (the sanitizers) shows a black window a while longer.
painted() {  # window
  import -window "$1" "$work/painted.png" 2>/dev/null &&
    [ "$(convert "$work/painted.png" -gravity south -crop 500x432+0+0 +repage -format '%k' info: \
         2>/dev/null)" -gt 1 ]
}
wait_for_picture() {  # window
  wait_for_frame 0 "the new window" || return 1
  wait_until 20 painted "$1" || { fail "the new window showed no picture within 20 s"; return 1; }
}

# Starts the laid-out program from the scratch folder, with the given
# environment assignments and arguments, and waits until its window shows its first
# frame: sets pid, window, the window's geometry (X Y WIDTH HEIGHT) and top,
# the first row of the view (the lower 500 x 432 of the client area). Fails
# without a window.
run_program() {  # [environment assignments...] [-- the program's arguments...]
  local environment=() arguments=()
  while [ $# -gt 0 ]; do
    [ "$1" = -- ] && { shift; arguments=("$@"); break; }
    environment+=("$1")
    shift
  done
  rm -f "$frame_counter"
  (cd "$work" && exec env QUARVEL_FRAME_COUNTER="$frame_counter" "${environment[@]}" \
    "$work/program/quarvel" "${arguments[@]}") &
  pid=$!
  window=$(find_window '^Quarvel$') || return 1
  wait_for_picture "$window" || return 1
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
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for_exit() {  # what the run was: checks that the program ended with 0
  local status
  wait_until 20 ended
  if kill -0 "$pid" 2>/dev/null; then fail "$1 did not end"; kill "$pid"; fi
  wait "$pid"; status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$1 ended with exit code $status"
}
# Escape ends the program at once when no game is in play; with one it asks
# first, and Alt+X answers Exit.
ended_or_asked() { ended || more_shown "$1"; }  # windows shown before
shown_list() { xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | sort; }
escape_to_exit() { leave_by Escape; }
# The key that leaves (Escape, Ctrl+Q), and Exit in the question it asks when
# a game is in play. Where the windows cannot be listed (a Wayland client),
# Exit is chosen after the wait all the same; the caller waits for the end.
leave_by() {  # key
  local before list question
  before=$(shown) list=$(shown_list)
  xdotool key "$1"
  wait_until 20 ended_or_asked "$before"
  ended && return
  # The question, focused first, so that its key reaches it on a busy machine.
  question=$(comm -13 <(printf '%s\n' "$list") <(shown_list) | head -n 1)
  [ -n "$question" ] && focus "$question"
  xdotool key alt+x
}
