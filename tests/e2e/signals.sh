#!/usr/bin/env bash
# SIGTERM (a logout) ends the program as its Exit command does: the log says
# "Stopped", the exit code is 0 and what was set stays set; also while a
# modal dialog runs its own loop.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"
log="$work/program/quarvel.log"

run() {  # what: starts the program and leaves it running
  run_program || { fail "no window for $1"; return 1; }
}
terminated() {  # what
  kill -TERM "$pid"
  wait_for_exit "$1"
  [ "$(tail -n 2 "$log" | head -n 1 | tr -d '\r' | sed 's/^.* - //')" = "Stopped" ] ||
    fail "$1: the log does not end with Stopped"
  [ -z "$(tail -n 1 "$log" | tr -d '\r')" ] || fail "$1: no empty line after Stopped"
}

# Expert from the Game menu is written at once, and kept through the signal.
stored_level() { [ "$("$settingsTool" "$settings" read number Level 2>/dev/null)" = "$1" ]; }
run "a game" || exit 1
# Past New and the four fair-play items (Hint, Deal number, Safe start, No
# guessing) to Expert.
menu alt+g Down Down Down Down Down Down Down Return
wait_until 20 stored_level 2 || fail "Expert was not written at once"
terminated "SIGTERM during a game"
stored_level 2 || fail "the level chosen before the signal was lost"

# The About dialog from the Help menu runs a loop of its own.
run "a dialog" || exit 1
open_menu alt+h
xdotool key Down Return
find_window '^About' >/dev/null || fail "the About dialog did not open"
terminated "SIGTERM with the About dialog open"
[ "$(grep -c ' - Started' "$log")" -eq 2 ] && [ "$(grep -c ' - Stopped' "$log")" -eq 2 ] ||
  fail "two runs did not log two starts and two stops"

finish "SIGTERM ended the program cleanly"
