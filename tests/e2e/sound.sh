#!/usr/bin/env bash
# The real program's sound: with SDL's disk driver a new game writes the music
# to a file; with no usable audio driver the game still starts and plays.
set -uo pipefail
program=$(realpath "$1") build=$(realpath "$2")
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no display or no xdotool: skipped"
  exit 77
fi
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/home/config"
cp "$program" "$work/program/quarvel"
for folder in objects texture locale sound resources; do
  [ -e "$build/$folder" ] && ln -s "$build/$folder" "$work/program/$folder"
done
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config"
# Under the sanitizers the GL driver, unloaded at exit, leaves allocations
# that no stack can name; leaks are the unit tests' business, not these.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {  # seconds, then environment assignments for the program
  local seconds=$1; shift
  (cd "$work" && exec env "$@" "$work/program/quarvel") &
  pid=$!
  window=
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Quarvel$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { fail "no window with $*"; kill "$pid"; wait "$pid"; pid=; return 1; }
  sleep "$seconds"
  xdotool windowfocus --sync "$window" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" 250 $((HEIGHT - 216)) click 1
  sleep 0.5
  xdotool key Escape
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"; local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit code $status with $*"
}

# The mixed output of the disk driver: S16LE stereo. Music means samples far
# from zero.
run 2 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mixed.raw"
[ -s "$work/mixed.raw" ] || fail "the disk driver wrote nothing"
loud=$(od -An -v -t d2 -w2 "$work/mixed.raw" 2>/dev/null | awk '$1 > 1000 || $1 < -1000 { n++ } END { print n + 0 }')
[ "$loud" -gt 1000 ] || fail "the game music did not reach the output ($loud loud samples)"

run 1 SDL_AUDIODRIVER=no-such-driver
grep -q ' - Stopped' "$work/program/quarvel.log" || fail "no clean stop without a sound device"
if grep -q 'ERROR' "$work/program/quarvel.log"; then fail "a missing sound device was logged as an error"; fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "sound behaved"
