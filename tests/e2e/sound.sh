#!/usr/bin/env bash
# The real program's sound: with SDL's disk driver a new game writes the music
# to a file; with no usable audio driver the game still starts and plays.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"
# A board with mines at Beginner, so that the click below does not win the
# game at once and leave a winner dialog open.
"$settingsTool" "$settings" write text Board Icosahedron || fail "cannot store the board"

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
  escape_to_exit
  wait_for_exit "the run with $*"
}

# The mixed output of the disk driver: S16LE stereo. Music means samples far
# from zero.
run 2 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mixed.raw"
[ -s "$work/mixed.raw" ] || fail "the disk driver wrote nothing"
loud=$(od -An -v -t d2 -w2 "$work/mixed.raw" 2>/dev/null | awk '$1 > 1000 || $1 < -1000 { n++ } END { print n + 0 }')
[ "$loud" -gt 1000 ] || fail "the game music did not reach the output ($loud loud samples)"

# Loud samples in a byte range of the mixed output.
loud_between() {  # first byte, last byte
  tail -c +$(($1 + 1)) "$work/mixed.raw" | head -c $(($2 - $1)) |
    od -An -v -t d2 -w2 | awk '$1 > 1000 || $1 < -1000 { n++ } END { print n + 0 }'
}
size() { stat -c %s "$work/mixed.raw" 2>/dev/null || echo 0; }

# Tools -> Sound while the music plays: silence at once, and the music back
# when it is switched on again, since the game still waits for its first move.
rm -f "$work/mixed.raw"
(cd "$work" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mixed.raw" "$work/program/quarvel") &
pid=$!
if window=$(find_window '^Quarvel$'); then
  sleep 2
  focus "$window"
  playing=$(size)
  xdotool key alt+t s
  sleep 0.5
  quiet_from=$(size)
  sleep 1.5
  quiet_to=$(size)
  [ "$("$settingsTool" "$settings" read number Sound)" = 0 ] || fail "Sound off was not stored as 0"
  xdotool key alt+t s
  sleep 0.5
  back_from=$(size)
  sleep 1.5
  back_to=$(size)
  xdotool key Escape
  wait_for_exit "the run switching sound"
  [ "$(loud_between 0 "$playing")" -gt 1000 ] || fail "no music before switching sound off"
  [ $((quiet_to - quiet_from)) -gt 100000 ] || fail "the output stopped instead of going silent"
  [ "$(loud_between "$quiet_from" "$quiet_to")" -eq 0 ] || fail "sound went on after Tools -> Sound switched it off"
  [ "$(loud_between "$back_from" "$back_to")" -gt 1000 ] || fail "the music did not come back with the sound switched on"
  [ "$("$settingsTool" "$settings" read number Sound)" = 1 ] || fail "Sound on was not stored as 1"
else
  fail "no window for switching sound"; kill "$pid"; wait "$pid"; pid=
fi

# Sound switched off in an earlier run: a new game plays nothing.
"$settingsTool" "$settings" write number Sound 0 || fail "cannot store Sound"
rm -f "$work/mixed.raw"
run 2 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mixed.raw"
[ "$(loud_between 0 "$(size)")" -eq 0 ] || fail "a run with the sound off played sound"
"$settingsTool" "$settings" write number Sound 1 || fail "cannot store Sound"

run 1 SDL_AUDIODRIVER=no-such-driver
grep -q ' - Stopped' "$work/program/quarvel.log" || fail "no clean stop without a sound device"
if grep -q 'ERROR' "$work/program/quarvel.log"; then fail "a missing sound device was logged as an error"; fi

finish "sound behaved"
