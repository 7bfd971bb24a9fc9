#!/usr/bin/env bash
# The view is drawn only when its picture changes: start-up draws at most two
# frames, a dealt board at rest nothing, the help, a dialog or another
# language over the board at most one, a click draws, a lost game's explosion
# plays its three seconds smoothly and then rests. The program counts its
# frames into a file.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"

# A fine sphere at Expert: a mine lies under one of a few clicks.
"$settingsTool" "$settings" write text Board "Geodesic Sphere"
"$settingsTool" "$settings" write number Division 1
"$settingsTool" "$settings" write number Level 2

# run_program counts the frames, and comes back once the dealt board is drawn.
run_program || { fail "no window, or the dealt board was never drawn"; exit 1; }

first=$(frames)
sleep 1.2
[ "$(frames)" -eq "$first" ] || fail "at rest the board was drawn $(($(frames) - first)) more times in 1.2 s"
[ "$(frames)" -le 2 ] || fail "start-up drew $(frames) frames"

# What a change draws, counted once it is done and the picture has had time
# to settle: the board under it is as it was, so one frame at most.
settled_since() {  # count what
  sleep 0.6
  local drawn=$(($(frames) - $1))
  [ "$drawn" -le 1 ] || fail "$2 drew $drawn frames"
}
one=$(shown)
before=$(frames)
open_menu alt+h && xdotool key Return
help=$(find_window '^Quarvel Help') || fail "the help did not open"
settled_since "$before" "the help opening over the window"
before=$(frames)
[ -n "${help:-}" ] && { focus "$help"; xdotool key Escape; wait_until 20 gone "$help" ||
  fail "the help did not close"; }
focus "$window"
settled_since "$before" "the help closing"
# Game: New, Hint, Deal number.
before=$(frames)
open_menu alt+g && xdotool key Down Down Return
wait_until 20 more_shown "$one" || fail "the deal number dialog did not open"
settled_since "$before" "the deal number dialog opening"
before=$(frames)
xdotool key Escape
wait_until 20 no_more_shown "$one" || fail "the deal number dialog did not close"
focus "$window"
settled_since "$before" "the deal number dialog closing"
# Tools: Language, the second of the list.
stored_language() { "$settingsTool" "$settings" read text Language 2>/dev/null; }
language=$(stored_language)
before=$(frames)
menu alt+t Return Down Return
changed_language() { [ "$(stored_language)" != "$language" ]; }
wait_until 20 changed_language || fail "no other language was chosen"
settled_since "$before" "a change of language"

# Clicks over the sphere, a grid across its middle, until one opens a mine:
# the explosion then keeps drawing on its own long after the click's frame.
lost=
for y in $(seq 76 40 356); do
  for x in $(seq 90 40 410); do
    [ $(( (x - 250) * (x - 250) + (y - 216) * (y - 216) )) -le $((170 * 170)) ] || continue
    # The pointer leaves the board first: a click on a cell an earlier one
    # opened changes nothing but the mark, and that only when the mark comes
    # from elsewhere.
    previous=$(frames)
    xdotool mousemove --window "$window" 4 $((top + 216))
    wait_until 2 drawn_after "$previous"
    clicked=$(date +%s%N)
    previous=$(frames)
    xdotool mousemove --window "$window" "$x" $((top + y)) click 1
    wait_for_frame "$previous" "the click at $x $y"
    before=$(frames)
    # An opened mine goes on drawing by itself, 60 frames a second: five more
    # within 0.3 s. Any other click's picture holds still that long.
    wait_until 0.3 drawn_after $((before + 4)) && { lost=yes; break 2; }
  done
done
if [ -z "$lost" ]; then
  fail "no click opened a mine"
else
  start=$before
  # Three seconds from the click the explosion is over.
  while [ $(( ($(date +%s%N) - clicked) / 1000000 )) -lt 3300 ]; do sleep 0.1; done
  played=$(($(frames) - start))
  # A third of a second had gone by at the first count; at 60 frames a second
  # the rest is 160 frames, and a busy machine still draws well over 50.
  [ "$played" -ge 50 ] || fail "the explosion drew only $played frames in its last 2.7 s"
  rest=$(frames)
  sleep 1.2
  [ "$(frames)" -eq "$rest" ] || fail "after the explosion the board was drawn $(($(frames) - rest)) more times"
fi

xdotool key Escape
wait_for_exit "the program"
finish "frames came when the picture changed and only then"
