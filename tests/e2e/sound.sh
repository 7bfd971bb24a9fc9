#!/usr/bin/env bash
# The real program's sound: with SDL's disk driver a new game writes the music
# to a file; with no usable audio driver the game still starts and plays.
program=$(realpath "$1") build=$(realpath "$2")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"

run() {  # seconds, then environment assignments for the program
  local seconds=$1; shift
  (cd "$work" && exec env "$@" "$work/program/quarvel") &
  pid=$!
  window=$(find_window '^Quarvel$') || { fail "no window with $*"; kill "$pid"; wait "$pid"; pid=; return 1; }
  sleep "$seconds"
  focus "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" 250 $((HEIGHT - 216)) click 1
  sleep 0.5
  xdotool key Escape
  wait_for_exit "the run with $*"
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

finish "sound behaved"
