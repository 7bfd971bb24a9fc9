#!/usr/bin/env bash
# A whole game won through the real window: the tetrahedron at Beginner holds
# no mine, so the first click wins; the winner dialog takes a name, the
# best-times dialog follows, and the new entry is in the settings.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"

"$settingsTool" "$settings" write text Board Tetrahedron
"$settingsTool" "$settings" write number Division 0
"$settingsTool" "$settings" write number Level 0

run_program || { fail "no window"; exit 1; }
# The middle of the view is on the solid whichever face is in front.
before=$(shown)
xdotool mousemove --window "$window" 250 $((top + 216)) click 1
# The winner dialog (it has no title), whose name field has the focus.
wait_until 20 more_shown "$before" || fail "no winner dialog came"
winner=$(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | grep -vx "$window" | head -n 1)
[ -n "$winner" ] && focus "$winner"
xdotool type --delay 50 "Ada"
xdotool key Return
table=$(find_window '^High scores$') || fail "the best-times dialog did not follow the winner dialog"
[ "$("$settingsTool" "$settings" read text 'name l0 d0 n00 oTetrahedron')" = Ada ] ||
  fail "the winner's name is not the first best time"
[ "$("$settingsTool" "$settings" read number 'time l0 d0 n00 oTetrahedron')" = 0 ] ||
  fail "the winning time is not 0 seconds"
[ -z "${table:-}" ] || { focus "$table"; xdotool key Return; wait_until 20 gone "$table"; }
focus "$window"
xdotool key Escape
wait_for_exit "the program"

finish "the game was won"
