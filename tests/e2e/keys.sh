#!/usr/bin/env bash
# Nothing lost by a key, and a game played with the keyboard alone, through
# the real window: Escape ends the program at once only when no game is in
# play, and asks first when one is (Ctrl+Q as well); after a menu, the help
# window and back, the game's keys still work; a whole game is won with the
# cell cursor's keys; P hides the board and stops the clock; F10 opens the
# first menu; the window's close box asks as Escape does.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3") keyplay=$(realpath "$4")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"

# A small board with mines: the Icosahedron's 20 cells at Expert hold three.
"$settingsTool" "$settings" write text Board Icosahedron
"$settingsTool" "$settings" write number Division 0
"$settingsTool" "$settings" write number Level 2
# The keys that win the first deal of a start with this seed.
seed=20261219
keys=$("$keyplay" "$work/program" Icosahedron 0 2 "$seed") || { fail "no winning keys for the first deal"; exit 1; }
first_move=$(cut -d' ' -f1-2 <<<"$keys")

# --all: without it xdotool ORs the pid with the name and counts every window.
shown_list() { xdotool search --all --onlyvisible --pid "$pid" '' 2>/dev/null | sort; }
windows() { shown_list | wc -l; }
wait_windows() {  # op count: waits until the number of visible windows is op count
  for _ in $(seq 1 200); do [ "$(windows)" "$1" "$2" ] && return 0; sleep 0.1; done
  return 1
}
# The window that came since the list given (the question), focused, so that
# the next key reaches it even on a busy machine.
focus_new() {  # list of the windows before
  local new
  new=$(comm -13 <(printf '%s\n' "$1") <(shown_list) | head -n 1)
  [ -n "$new" ] && focus "$new"
}
alive() { kill -0 "$pid" 2>/dev/null; }
view() {  # name -> a hash of the view below the status panel
  convert "$work/$1.png" -crop "500x392+0+$((top + 40))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
clock() { convert "$work/$1.png" -crop "57x32+443+$top" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# Without a game in play one Escape ends the program.
run_program -- --seed "$seed" || { fail "no window"; exit 1; }
xdotool key Escape
wait_for_exit "the program, after Escape with no game in play,"

# With one, Escape asks; Escape again answers "play on"; Ctrl+Q asks too.
run_program -- --seed "$seed" || { fail "no window"; exit 1; }
one=$(windows) before=$(shown_list)
xdotool key $first_move
xdotool key Escape
wait_windows -gt "$one" || fail "Escape in a game in play asked nothing"
alive || fail "Escape in a game in play ended the program"
focus_new "$before"
xdotool key Escape
wait_windows -le "$one" || fail "Escape did not answer the question with play on"
sleep 0.3
alive || fail "playing on ended the program"
focus "$window"
xdotool key ctrl+q
wait_windows -gt "$one" || fail "Ctrl+Q in a game in play asked nothing"
focus_new "$before"
xdotool key alt+x
wait_for_exit "the program, after Exit was confirmed,"

# The menu, the help window, back: the game's keys work as before.
run_program -- --seed "$seed" || { fail "no window"; exit 1; }
one=$(windows)
xdotool mousemove 0 0
shot before
xdotool key alt+g
wait_windows -gt "$one" || fail "Alt+G opened no menu"
xdotool key Escape
wait_windows -le "$one" || fail "Escape did not close the menu"
xdotool key alt+h
wait_windows -gt "$one" || fail "Alt+H opened no menu"
xdotool key Return
help=$(find_window '^Quarvel Help') || fail "the help window did not open, titled after the help"
wait_windows -le "$((one + 1))"
[ -n "${help:-}" ] && { focus "$help"; xdotool key Escape; }
wait_windows -le "$one" || fail "Escape did not close the help window"
focus "$window"
drawn=$(frames)
xdotool key c
wait_for_frame "$drawn" "C after the menu and the help"
shot cursor
[ "$(view cursor)" != "$(view before)" ] || fail "after the menu and the help, C showed no cursor"
xdotool key c
xdotool key Escape
wait_for_exit "the program, after the menu, the help and Escape,"

# A whole game won with the keyboard alone.
run_program -- --seed "$seed" || { fail "no window"; exit 1; }
one=$(windows)
xdotool key --delay 40 $keys
wait_windows -gt "$one" || fail "the keys did not win the game (no winner dialog)"
xdotool type --delay 40 "Kay"
xdotool key Return
find_window '^High scores$' >/dev/null || fail "the best-times dialog did not follow the win"
[ "$("$settingsTool" "$settings" read text 'name l2 d0 n00 oIcosahedron')" = Kay ] ||
  fail "the keyboard's win is not the first best time"
xdotool key Escape
wait_windows -le "$one" || fail "Escape did not close the best times"
focus "$window"
xdotool key Escape
wait_for_exit "the program, after the won game and Escape,"

# The first deal again, one move in, paused and resumed.
run_program -- --seed "$seed" || { fail "no window"; exit 1; }
one=$(windows)
xdotool key $first_move
xdotool mousemove 0 0
# The clock counts the game in play.
shot playing
for _ in $(seq 1 40); do shot ticking; [ "$(clock ticking)" != "$(clock playing)" ] && break; sleep 0.1; done
[ "$(clock ticking)" != "$(clock playing)" ] || fail "the clock did not count the game in play"
drawn=$(frames)
xdotool key p
wait_for_frame "$drawn" "P"
shot paused
[ "$(view paused)" != "$(view ticking)" ] || fail "P did not hide the board"
# A second and more without a tick.
sleep 2.2
shot still
[ "$(clock still)" = "$(clock paused)" ] || fail "the clock counted while paused"
[ "$(view still)" = "$(view paused)" ] || fail "the paused board came back by itself"
# Nothing opens while paused; P brings the board back as it was.
drawn=$(frames)
xdotool key space
xdotool key p
wait_for_frame "$drawn" "P again"
shot resumed
[ "$(view resumed)" = "$(view ticking)" ] || fail "P did not bring back the board as it was"
for _ in $(seq 1 40); do shot counting; [ "$(clock counting)" != "$(clock resumed)" ] && break; sleep 0.1; done
[ "$(clock counting)" != "$(clock resumed)" ] || fail "the clock did not count again after the pause"
before=$(shown_list)
xdotool key Escape
wait_windows -gt "$one" || fail "Escape in a game in play asked nothing"
focus_new "$before"
xdotool key alt+x
wait_for_exit "the program, after the paused game,"

# Under a window manager: F10 opens the first menu with its first item (New)
# marked; the window's close box (the manager's Alt+F4) ends the program at
# once with no game in play, and asks first, as Escape does, with one.
command -v openbox >/dev/null || { fail "openbox is needed for the window's close box"; exit 1; }
openbox >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null; [ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
run_program -- --seed "$seed" || { fail "no window under the window manager"; exit 1; }
one=$(windows)
xdotool key F10
wait_windows -gt "$one" || fail "F10 opened no menu"
xdotool key Return
wait_windows -le "$one" || fail "Return in the menu F10 opened chose nothing"
focus "$window"
xdotool key alt+F4
wait_for_exit "the program, after its close box with no game in play,"

# Leaving by the close box counts the game in play as Exit does: one more
# game played on the Icosahedron in the statistics.
export XDG_DATA_HOME="$work/home/data"
statistics="$XDG_DATA_HOME/quarvel/statistics"
played() { awk -F'\t' '$1 == "Icosahedron" { sum += $5 } END { print sum + 0 }' "$statistics" 2>/dev/null; }
played_before=$(played)
run_program -- --seed "$seed" || { fail "no window under the window manager"; exit 1; }
one=$(windows) before=$(shown_list)
xdotool key $first_move
xdotool key alt+F4
wait_windows -gt "$one" || fail "the close box in a game in play asked nothing"
alive || fail "the close box in a game in play ended the program"
focus_new "$before"
xdotool key Escape
wait_windows -le "$one" || fail "Escape did not answer the close box's question with play on"
sleep 0.3
alive || fail "playing on after the close box ended the program"
focus "$window"
xdotool key alt+F4
wait_windows -gt "$one" || fail "the close box asked nothing the second time"
focus_new "$before"
xdotool key alt+x
wait_for_exit "the program, after its close box and Exit,"
[ "$(played)" -eq $((played_before + 1)) ] ||
  fail "the game left by the close box is not in the statistics: $(cat "$statistics" 2>&1)"

finish "keys play and nothing is lost by accident"
