#!/usr/bin/env bash
# A whole game won through the real window, with a safe start: on the cube at
# Beginner the first click keeps its face and the four around it free of the
# one mine, which must be on the face behind; the click opens the other five.
# The cell cursor, shown on the face in front, goes two faces to the left,
# round to the back, whatever the turn of an arrow key; the view follows it,
# and F flags the cursor's cell, the mine, and wins. The winner dialog takes a name, the
# best-times dialog follows, and the entry is in the safe-start list. A second
# game, begun and left by Exit, is lost: the statistics count both.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"
export XDG_DATA_HOME="$work/home/data"
statistics="$XDG_DATA_HOME/quarvel/statistics"

"$settingsTool" "$settings" write text Board Cube
"$settingsTool" "$settings" write number Division 0
"$settingsTool" "$settings" write number Level 0
"$settingsTool" "$settings" write number 'Safe start' 1

run_program || { fail "no window"; exit 1; }
# The middle of the view is on the solid whichever face is in front. The
# safe start opens the face there and the four around it; the mine is the
# face opposite, turned to the front and flagged.
eval "$(xdotool getwindowgeometry --shell "$window")"
middle=$((HEIGHT - 216))
drawn=$(frames)
xdotool mousemove --window "$window" 250 "$middle" click 1
wait_for_frame "$drawn" "the first opening"
drawn=$(frames)
xdotool key c Left Left
wait_for_frame "$drawn" "the cursor's walk"
before=$(shown)
xdotool key f
# The winner dialog (it has no title), whose name field has the focus.
wait_until 20 more_shown "$before" || fail "no winner dialog came"
winner=$(xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | grep -vx "$window" | head -n 1)
[ -n "$winner" ] && focus "$winner"
xdotool type --delay 50 "Ada"
xdotool key Return
table=$(find_window '^High scores$') || fail "the best-times dialog did not follow the winner dialog"
[ "$("$settingsTool" "$settings" read text 'name safe l0 d0 n00 oCube')" = Ada ] ||
  fail "the winner's name is not the first best time of the safe-start list"
time=$("$settingsTool" "$settings" read number 'time safe l0 d0 n00 oCube')
[ -n "$time" ] && [ "$time" -lt 999 ] 2>/dev/null || fail "no winning time in the safe-start list"
[ -z "$("$settingsTool" "$settings" read text 'name l0 d0 n00 oCube' 2>/dev/null)" ] ||
  fail "a safe-start win went into the classic list"
[ -z "${table:-}" ] || { focus "$table"; xdotool key Return; wait_until 20 gone "$table"; }
focus "$window"
tab=$(printf '\t')
won_line="^Cube${tab}1${tab}beginner${tab}safe-start${tab}1${tab}1${tab}1${tab}1${tab}[0-9]+\.[0-9]{3}${tab}[0-9]+\.[0-9]{3}${tab}"
grep -Eq "$won_line" "$statistics" 2>/dev/null || fail "the win is not in the statistics: $(cat "$statistics" 2>&1)"
# A new game, one cell opened, then Exit: the game in play is lost.
xdotool key F2
drawn=$(frames)
xdotool mousemove --window "$window" 250 "$middle" click 1
wait_for_frame "$drawn" "the second game's opening"
# Escape asks whether to leave the game in play; Exit, in the question, says so.
before=$(shown)
xdotool key Escape
wait_until 20 more_shown "$before" || fail "Escape in a game in play asked nothing"
question=$(xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | grep -vx "$window" | head -n 1)
[ -n "$question" ] && focus "$question"
xdotool key alt+x
wait_for_exit "the program"
lost_line="^Cube${tab}1${tab}beginner${tab}safe-start${tab}2${tab}1${tab}0${tab}1${tab}"
grep -Eq "$lost_line" "$statistics" || fail "the game left by Exit is not a loss: $(cat "$statistics")"

finish "the game was won"
