#!/usr/bin/env bash
# The real program's sound: with SDL's disk driver a new game writes the music
# to a file; with no usable audio driver the game still starts and plays.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"
# A board with mines at Beginner, so that the click below does not win the
# game at once and leave a winner dialog open.
"$settingsTool" "$settings" write text Board Icosahedron || fail "cannot store the board"

# The mixed output of the disk driver: S16LE stereo. Music means samples far
# from zero.
# Loud samples in a byte range of the mixed output.
loud_between() {  # first byte, last byte
  tail -c +$(($1 + 1)) "$work/mixed.raw" 2>/dev/null | head -c $(($2 - $1)) |
    od -An -v -t d2 -w2 | awk '$1 > 1000 || $1 < -1000 { n++ } END { print n + 0 }'
}
size() { stat -c %s "$work/mixed.raw" 2>/dev/null || echo 0; }
music_played() { [ "$(loud_between 0 "$(size)")" -gt 1000 ]; }
# The output goes on at the device's pace, silence or not: waiting for so
# many bytes more is waiting for so much of it to be played.
grown() { [ "$(size)" -ge $(($1 + $2)) ]; }  # from bytes
# After a switch, the mixer's buffers already filled (1024 frames each) are
# still to come out: four of them.
IN_FLIGHT=16384
stored_sound() { [ "$("$settingsTool" "$settings" read number Sound 2>/dev/null)" = "$1" ]; }

run() {  # how to wait before the click (a command), then environment assignments for the program
  local waiting=$1 drawn
  shift
  run_program "$@" || { fail "no window with $*"; kill "$pid"; wait "$pid"; pid=; return 1; }
  $waiting
  drawn=$(frames)
  xdotool mousemove --window "$window" 250 $((top + 216)) click 1
  wait_for_frame "$drawn" "the click with $*"
  escape_to_exit
  wait_for_exit "the run with $*"
}
# The first two seconds' music, or the time-out.
music() { wait_until 20 music_played; }
# A new game with the sound off: nothing must play for a while.
quiet_while() { sleep 2; }

run music SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mixed.raw"
[ -s "$work/mixed.raw" ] || fail "the disk driver wrote nothing"
loud=$(loud_between 0 "$(size)")
[ "$loud" -gt 1000 ] || fail "the game music did not reach the output ($loud loud samples)"

# Tools -> Sound while the music plays: silence at once, and the music back
# when it is switched on again, since the game still waits for its first move.
rm -f "$work/mixed.raw"
if run_program SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mixed.raw"; then
  music
  playing=$(size)
  menu alt+t s
  wait_until 20 stored_sound 0 || fail "Sound off was not stored as 0"
  wait_until 20 grown "$(size)" "$IN_FLIGHT"
  quiet_from=$(size)
  # Silence for a while: 200 000 bytes, more than a second of it.
  wait_until 20 grown "$quiet_from" 200000
  quiet_to=$(size)
  menu alt+t s
  wait_until 20 stored_sound 1 || fail "Sound on was not stored as 1"
  wait_until 20 grown "$(size)" "$IN_FLIGHT"
  back_from=$(size)
  wait_until 20 grown "$back_from" 200000
  back_to=$(size)
  xdotool key Escape
  wait_for_exit "the run switching sound"
  [ "$(loud_between 0 "$playing")" -gt 1000 ] || fail "no music before switching sound off"
  [ $((quiet_to - quiet_from)) -ge 200000 ] || fail "the output stopped instead of going silent"
  [ "$(loud_between "$quiet_from" "$quiet_to")" -eq 0 ] || fail "sound went on after Tools -> Sound switched it off"
  [ "$(loud_between "$back_from" "$back_to")" -gt 1000 ] || fail "the music did not come back with the sound switched on"
  [ "$("$settingsTool" "$settings" read number Sound)" = 1 ] || fail "Sound on was not stored as 1"
else
  fail "no window for switching sound"; kill "$pid"; wait "$pid"; pid=
fi

# Sound switched off in an earlier run: a new game plays nothing.
"$settingsTool" "$settings" write number Sound 0 || fail "cannot store Sound"
rm -f "$work/mixed.raw"
run quiet_while SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mixed.raw"
[ "$(loud_between 0 "$(size)")" -eq 0 ] || fail "a run with the sound off played sound"
"$settingsTool" "$settings" write number Sound 1 || fail "cannot store Sound"

run : SDL_AUDIODRIVER=no-such-driver
grep -q ' - Stopped' "$work/program/quarvel.log" || fail "no clean stop without a sound device"
if grep -q 'ERROR' "$work/program/quarvel.log"; then fail "a missing sound device was logged as an error"; fi

finish "sound behaved"
