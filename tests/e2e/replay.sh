#!/usr/bin/env bash
# A game recorded through the real window and watched again. On the cube at
# Beginner with a safe start, the first click opens the face in front and
# the four around it; a drag tilts the solid, Shift and the arrow keys turn
# it half round, and a right click flags the one mine, on the face behind,
# which wins. "Watch last game" (W) must end on the very picture the game
# ended on; so must the kept replay opened with --replay at the next start.
# A damaged replay file, or one of a board the program lacks, given on the
# command line leaves one log line and a program that starts as usual.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"
export XDG_DATA_HOME="$work/home/data"
replays="$XDG_DATA_HOME/quarvel/replays"

"$settingsTool" "$settings" write text Board Cube
"$settingsTool" "$settings" write number Division 0
"$settingsTool" "$settings" write number Level 0
"$settingsTool" "$settings" write number 'Safe start' 1

# The window down to the message line along the view's bottom, which says
# other things while a replay is watched: the status panel (counter, face and
# clock) is part of the picture.
view_of() {  # shot name: the window above the message line, as raw pixels
  convert "$work/$1.png" -crop "500x$((top + 375))+0+0" +repage -depth 8 rgb:- | md5sum
}
shows_end() {  # true once the view holds the picture the game ended on
  shot now && [ "$(view_of now)" = "$end" ]
}
away() { xdotool mousemove 0 0; }  # the pointer off the window: no mark under it

run_program || { fail "no window"; exit 1; }
middle=$((HEIGHT - 216))
# Another copy is writing the best file of the list (as a slow disk would
# keep it): the win must not wait for it, and Exit must wait to write it.
best="$replays/best-Cube-d1-l0-r1.quarvel-replay"
mkdir -p "$replays"
exec {other_copy}>"$best.lock"
flock "$other_copy"
# The player looks before the first click: the replay shows the fresh deal
# as long, and a shot can catch it.
sleep 2
drawn=$(frames)
xdotool mousemove --window "$window" 250 "$middle" click 1
wait_for_frame "$drawn" "the first opening"
drawn=$(frames)
xdotool mousemove --window "$window" 250 "$middle" mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$window" 250 $((middle - 5 * step))
  sleep 0.05
done
xdotool mouseup 1
wait_for_frame "$drawn" "the drag"
drawn=$(frames)
for _ in $(seq 1 18); do xdotool key shift+Left; done
wait_for_frame "$drawn" "the turn"
before=$(shown)
xdotool mousemove --window "$window" 250 "$middle" click 3
wait_until 20 more_shown "$before" || fail "the flag on the mine did not win"
winner=$(xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | grep -vx "$window" | head -n 1)
[ -n "$winner" ] && focus "$winner"
xdotool key Return
table=$(find_window '^High scores$') || fail "no best-times dialog after the win"
[ -z "${table:-}" ] || { focus "$table"; xdotool key Return; wait_until 20 gone "$table"; }
focus "$window"
away
shot end
end=$(view_of end)

# The game is kept off the window's thread: its file comes when the disk is
# done, and the best file once the other copy lets go of its lock.
kept_game() { ls "$replays"/game-*.quarvel-replay >/dev/null 2>&1; }
wait_until 20 kept_game || fail "the game was not kept in $replays"
kept=$(ls "$replays"/game-*.quarvel-replay | head -n 1)
[ ! -e "$best" ] || fail "the best file was written under another copy's lock"

drawn=$(frames)
xdotool key w
wait_for_frame "$drawn" "the replay's deal"
shot start
[ "$(view_of start)" != "$end" ] || fail "the replay did not start from a fresh deal"
wait_until 40 shows_end || fail "watching the last game did not end on the game's last picture"
cp "$work/now.png" "$work/watched.png"
# The ended game's cells take no action, but the solid turns to be looked at.
xdotool mousemove --window "$window" 250 "$middle" click 1
away
shot after-click
[ "$(view_of after-click)" = "$end" ] || fail "a click changed the board of a watched game"
drawn=$(frames)
xdotool mousemove --window "$window" 200 "$middle" mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$window" $((200 + 10 * step)) "$middle"
  sleep 0.05
done
xdotool mouseup 1
wait_for_frame "$drawn" "the turn of the watched game"
away
shot turned
[ "$(view_of turned)" != "$end" ] || fail "the ended replay could not be turned"
xdotool key ctrl+q
# Exit waits for the best file; once the other copy is done, it is written.
wait_until 20 gone "$window" || fail "the window did not close on Exit"
flock -u "$other_copy"
exec {other_copy}>&-
wait_for_exit "the program after watching"
[ -e "$best" ] || fail "the best game of the list did not keep its replay"

# The kept replay opened from the command line.
[ -n "$kept" ] && {
  run_program -- --replay "$kept" || fail "no window with --replay"
  away
  wait_until 40 shows_end || fail "--replay did not end on the game's last picture"
  xdotool key ctrl+q
  wait_for_exit "the program with --replay"
}

# A cut replay: one numbered line, and the program plays as ever.
head -c 60 "$kept" >"$work/cut.quarvel-replay"
run_program -- --replay "$work/cut.quarvel-replay" || fail "no window with a damaged replay"
wait_until 20 grep -q 'ERROR 0043' "$work/program/quarvel.log" ||
  fail "the damaged replay left no log line"
[ "$(grep -c 'ERROR 004' "$work/program/quarvel.log")" -eq 1 ] ||
  fail "the damaged replay left other than one line: $(grep 'ERROR 004' "$work/program/quarvel.log")"
drawn=$(frames)
xdotool mousemove --window "$window" 250 "$middle" click 1
wait_for_frame "$drawn" "a click after the damaged replay"
leave_by ctrl+q
wait_for_exit "the program after a damaged replay"

# A replay of a board the program does not have: its line, and the game
# dealt at the start stays in play.
cp "$kept" "$work/other.quarvel-replay"
printf 'x' | dd of="$work/other.quarvel-replay" bs=1 seek=24 conv=notrunc 2>/dev/null
rm -f "$work/program/quarvel.log"
run_program -- --replay "$work/other.quarvel-replay" || fail "no window with another board's replay"
wait_until 20 grep -q 'ERROR 0045: No board for the replay: Cubx' "$work/program/quarvel.log" ||
  fail "a replay of a missing board left no log line"
shot other
xdotool key ctrl+q
wait_for_exit "the program after another board's replay"
[ "$(view_of other)" != "$end" ] || fail "the missing board's replay was played"

finish "the game was watched again to the same picture"
