#!/usr/bin/env bash
# Starts the real program from another folder under the X server of the test
# run and plays it with xdotool: the window, a click, F2, the menu, Escape,
# what it leaves behind, and a restart that restores the choices.
program=$(realpath "$1") build=$(realpath "$2") settingsRead=$(realpath "$3")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"
mkdir -p "$work/elsewhere"

start() {
  rm -f "$frame_counter"
  (cd "$work/elsewhere" && exec env QUARVEL_FRAME_COUNTER="$frame_counter" "$work/program/quarvel") &
  pid=$!
  window=$(find_window '^Quarvel$') || { fail "no window titled Quarvel appeared"; return 1; }
  wait_for_picture "$window" || return 1
  focus "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The view is the lower 500 x 432 of the client area, under the menu bar.
  top=$((HEIGHT - 432))
  [ "$WIDTH" -eq 500 ] || fail "client width $WIDTH, not 500"
  [ "$top" -gt 10 ] || fail "no menu bar above the view (client height $HEIGHT)"
  # The window manager may make it smaller, down to a least size, and larger
  # without a limit.
  local hints least most
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  least=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
  most=$(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
  read -r leastWidth leastHeight <<<"${least:-$WIDTH $HEIGHT}"
  [ "$leastWidth" -lt "$WIDTH" ] && [ "$leastHeight" -lt "$HEIGHT" ] && [ -z "$most" ] ||
    fail "size limits $least to $most for a window of ${WIDTH}x$HEIGHT"
}

stored_level() { [ "$("$settingsRead" "$settings" read number Level 2>/dev/null)" = "$1" ]; }
stored_division() { [ "$("$settingsRead" "$settings" read number Division 2>/dev/null)" = "$1" ]; }
board_changed() {  # from
  local now
  now=$("$settingsRead" "$settings" read text Board 2>/dev/null)
  [ -n "$now" ] && [ "$now" != "$1" ]
}
region() {  # name x y w h (client coordinates) -> a hash of those pixels
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
stop() {
  xdotool key Escape
  wait_for_exit "the program, after Escape,"
}

# A board with mines at Beginner: the Cube, first by name, has none at
# Subdivision 1, and the click below would win the game at once.
"$settingsRead" "$settings" write text Board Icosahedron || fail "cannot store the board"
start || exit 1
shot first
# A click on the cell in the middle of the view opens it.
drawn=$(frames)
xdotool mousemove --window "$window" 250 $((top + 216)) click 1
# Away from the view, so that the mark of the cell under a resting pointer
# does not count as a change of the board.
xdotool mousemove 0 0
wait_for_frame "$drawn" "the click"
shot clicked
[ "$(region first 230 $((top + 196)) 40 40)" != "$(region clicked 230 $((top + 196)) 40 40)" ] ||
  fail "the click changed nothing where the cell is"
# F2 deals anew: the board looks as it did at the start.
drawn=$(frames)
xdotool key F2
wait_for_frame "$drawn" "F2"
shot dealt
[ "$(region first 0 $((top + 40)) 500 392)" == "$(region dealt 0 $((top + 40)) 500 392)" ] ||
  fail "after F2 the board does not look freshly dealt"

# Expert from the Game menu: more mines on the counter.
counter_before=$(region dealt 3 "$top" 57 32)
# Expert by its letter, wherever the other items stand.
drawn=$(frames)
menu alt+g e
wait_until 20 stored_level 2 || fail "Expert was not stored"
wait_for_frame "$drawn" "Expert"
shot expert
[ "$(region expert 3 "$top" 57 32)" != "$counter_before" ] || fail "Expert did not change the counter"
board_before=$("$settingsRead" "$settings" read text Board)
# The second board of the Board menu's first family (its submenu opens with
# Return), then Subdivision 2 from the Game menu, by its letter.
open_menu alt+b && xdotool key Return
wait_until 20 more_shown $((menu_base + 1)) || fail "the first family's submenu did not open"
xdotool key Down Return
wait_until 20 no_more_shown "$menu_base" || fail "the Board menu did not close"
wait_until 20 board_changed "$board_before" || fail "the Board menu stored no other board"
drawn=$(frames)
menu alt+g 2
wait_until 20 stored_division 1 || fail "Subdivision 2 was not stored"
wait_for_frame "$drawn" "Subdivision 2"
shot chosen
stop

log="$work/program/quarvel.log"
[ -f "$log" ] || fail "no quarvel.log beside the program"
grep -q ' - Started' "$log" || fail "the log has no Started line"
grep -q ' - Stopped' "$log" || fail "the log has no Stopped line"
[ "$(tail -c 4 "$log" | od -An -c | tr -d ' ')" = '\r\n\r\n' ] || fail "the log does not end with Stopped and an empty line"
[ -f "$settings" ] || fail "no settings file at $settings"
if grep -qE 'Board|Level|Division|Language|English' "$settings"; then fail "the settings file holds readable names"; fi
[ "$("$settingsRead" "$settings" read number Level)" = 2 ] || fail "Level was not stored as 2"
[ "$("$settingsRead" "$settings" read number Division)" = 1 ] || fail "Division was not stored as 1"
board=$("$settingsRead" "$settings" read text Board) || fail "no Board stored"
[ -n "$board" ] && [ "$board" != "$board_before" ] || fail "the Board menu did not change the stored board ($board_before, $board)"
if [ -n "$board" ] && grep -qF "$board" "$settings"; then fail "the board name $board stands readable in the settings file"; fi
[ "$("$settingsRead" "$settings" read text Language)" = English ] || fail "Language was not stored as English"

# A restart comes back with Expert on the same board and subdivision.
start || exit 1
shot restarted
[ "$(region restarted 0 "$top" 500 432)" == "$(region chosen 0 "$top" 500 432)" ] ||
  fail "the restarted game does not show the level, board and subdivision as they were left"
[ "$(region chosen 0 "$top" 500 432)" != "$(region expert 0 "$top" 500 432)" ] ||
  fail "the other board and subdivision look like the first"
stop

finish "the window behaved"
