#!/usr/bin/env bash
# The program in a terminal: --help and --version answer before any window
# or log, anything else is refused, and with no display (none named, or one
# named that does not answer, or one whose OpenGL cannot draw) it says so in
# one line and ends with status 1; an X server without GLX is no missing
# display.
program=$(realpath "$1") version=$2
set -uo pipefail
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/program/quarvel"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run expected-status environment... -- arguments...: output in out, err
run() {
  local expected=$1 status
  shift
  local environment=()
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  rm -f "$work/program/quarvel.log"
  env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" "${environment[@]}" "$work/program/quarvel" "$@" \
    >"$work/out" 2>"$work/err" </dev/null
  status=$?
  [ "$status" -eq "$expected" ] || fail "quarvel $* (${environment[*]}) ended with $status, not $expected: $(head -n 3 "$work/err")"
}

for option in --help -h; do
  run 0 -- "$option"
  head -n 1 "$work/out" | grep -q '^Usage: quarvel' || fail "$option printed no usage"
  [ -s "$work/err" ] && fail "$option wrote to standard error"
  [ -e "$work/program/quarvel.log" ] && fail "$option wrote a log"
done

run 0 -- --version
[ "$(cat "$work/out")" = "quarvel $version" ] || fail "--version printed '$(cat "$work/out")', not 'quarvel $version'"
[ -e "$work/program/quarvel.log" ] && fail "--version wrote a log"

for arguments in --bogus "--help extra" board.qvm -platform; do
  # shellcheck disable=SC2086
  run 2 -- $arguments
  [ -s "$work/out" ] && fail "quarvel $arguments wrote to standard output"
  grep -q '^Usage: quarvel' "$work/err" || fail "quarvel $arguments printed no usage on standard error"
done

# A display number nothing listens on, and a compositor name that is stale.
free_display=:$((200 + RANDOM % 500))
while [ -e "/tmp/.X11-unix/X${free_display#:}" ]; do free_display=:$((${free_display#:} + 1)); done
touch "$work/runtime/wayland-stale"
for environment in "" "DISPLAY=$free_display" "WAYLAND_DISPLAY=wayland-stale" \
                   "DISPLAY=$free_display WAYLAND_DISPLAY=wayland-gone" \
                   "QT_QPA_PLATFORM=xcb DISPLAY=$free_display" "QT_QPA_PLATFORM=wayland" \
                   "QT_QPA_PLATFORM=offscreen"; do
  # shellcheck disable=SC2086
  run 1 $environment --
  lines=$(wc -l <"$work/err")
  [ "$lines" -eq 1 ] || fail "with '$environment' standard error holds $lines lines: $(head -n 3 "$work/err")"
  grep -q 'no display to open the window on' "$work/err" && grep -q 'xvfb-run' "$work/err" \
    || fail "with '$environment' no word of the missing display: $(cat "$work/err")"
  grep -q 'ERROR 0030: No display to open the window on' "$work/program/quarvel.log" \
    || fail "with '$environment' no ERROR 0030 in the log"
done

# Qt's own options are Qt's: accepted, and -platform and -display decide
# where the window is looked for. The line names the program as started.
for arguments in "-platform xcb -display $free_display" "--platform xcb --display $free_display" \
                 "-reverse -style=fusion" "-style fusion -qwindowtitle Mines" "-platform offscreen"; do
  # shellcheck disable=SC2086
  run 1 -- $arguments
  grep -q "xvfb-run $work/program/quarvel gives it a virtual one" "$work/err" \
    || fail "quarvel $arguments: no word of the missing display: $(cat "$work/err")"
done

# An X server without GLX is still a display: Qt draws through EGL there. The
# program comes up and draws its board rather than take it for one without
# OpenGL.
# An X server of the script's own, with the options given; true once it takes
# connections, its display number in $work/display.
start_server() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" \
    >"$work/server.log" 2>&1 &
  server=$!
  for _ in $(seq 1 300); do
    [ -s "$work/display" ] && return 0
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
if start_server -extension GLX; then
  # The data the board is drawn from lies beside the built program.
  for folder in objects texture locale sound resources; do
    [ -e "$(dirname "$program")/$folder" ] && ln -s "$(dirname "$program")/$folder" "$work/program/$folder"
  done
  rm -f "$work/program/quarvel.log" "$work/frames"
  env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" DISPLAY=":$(tr -d ' \n' <"$work/display")" \
    SDL_AUDIODRIVER=dummy QUARVEL_FRAME_COUNTER="$work/frames" "$work/program/quarvel" \
    >"$work/out" 2>"$work/err" </dev/null &
  player=$!
  for _ in $(seq 1 300); do
    [ "$(tr -dc 0-9 2>/dev/null <"$work/frames")" -ge 1 ] 2>/dev/null && break
    kill -0 "$player" 2>/dev/null || break
    sleep 0.1
  done
  [ "$(tr -dc 0-9 2>/dev/null <"$work/frames")" -ge 1 ] 2>/dev/null ||
    fail "on an X server without GLX no frame was drawn: $(head -n 3 "$work/err")"
  kill "$player" 2>/dev/null
  wait "$player" 2>/dev/null
  grep -q 'ERROR 0030' "$work/program/quarvel.log" && fail "an X server without GLX was taken for no display"
else
  fail "no X server without GLX to start on: $(tail -n 1 "$work/server.log")"
fi

# GLX that lists frame buffer configurations but cannot draw (indirect
# rendering, which the server refuses) is a display without OpenGL: the
# program says so and ends, as for no display, rather than fail in the view.
if start_server; then
  rm -f "$work/program/quarvel.log"
  env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" DISPLAY=":$(tr -d ' \n' <"$work/display")" \
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_INDIRECT=1 timeout 60 "$work/program/quarvel" \
    >"$work/out" 2>"$work/err" </dev/null
  status=$?
  [ "$status" -eq 1 ] || fail "GLX that cannot draw ended with status $status: $(head -n 3 "$work/err")"
  grep -q 'ERROR 0030' "$work/program/quarvel.log" 2>/dev/null ||
    fail "GLX that cannot draw was not logged as no display"
else
  fail "no X server with GLX to start on: $(tail -n 1 "$work/server.log")"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "the command line and the missing display are answered"
