#!/usr/bin/env bash
# The view aids through the real program: the mark under the resting
# pointer, the wheel's zoom, the arrow keys' turn, and Reset view (the Home
# key and the Game menu item) bringing back the start picture.
program=$(realpath "$1") build=$(realpath "$2")
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"

run_program || { fail "no window titled Quarvel appeared"; exit 1; }

board() {  # name -> a hash of the view below the status panel
  convert "$work/$1.png" -crop "500x392+0+$((top + 40))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
differing() {  # name name -> how many pixels of the view differ
  convert "$work/$1.png" -crop "500x392+0+$((top + 40))" +repage "$work/a.png"
  convert "$work/$2.png" -crop "500x392+0+$((top + 40))" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}
# Each step waits for the frame it causes, then for the picture to hold still.
after() {  # what, then the xdotool command: waits for the frame it causes
  local what=$1 drawn
  shift
  drawn=$(frames)
  xdotool "$@"
  wait_for_frame "$drawn" "$what"
}
# Away from the view: a mark there goes (the shot after it waits for the
# picture to hold still; there may be no mark, and then no frame, to wait for).
away() { xdotool mousemove 0 0; }

away
shot start

# Resting over the middle of the board marks the cell there, and only there.
after "the pointer resting on the board" mousemove --window "$window" 250 $((top + 216))
shot hover
# A mark is an outline: some hundreds of pixels, not a new picture.
changed=$(differing start hover)
changed=${changed%.*}
[ "$changed" -gt 200 ] || fail "the resting pointer marked nothing ($changed pixels changed)"
[ "$changed" -lt 20000 ] || fail "the resting pointer changed $changed pixels, more than a mark"
after "the pointer leaving the marked cell" mousemove 0 0
shot left
[ "$(board left)" = "$(board start)" ] || fail "the mark stayed after the pointer left the view"

# Three notches of the wheel bring the board nearer; Home brings back the start.
xdotool mousemove --window "$window" 250 $((top + 216))
for notch in 1 2 3; do after "notch $notch of the wheel" click 4; done
away
shot zoomed
[ "$(board zoomed)" != "$(board start)" ] || fail "the wheel did not change the view"
after "Home" key Home
shot reset
[ "$(board reset)" = "$(board start)" ] || fail "Home did not bring back the start view after the wheel"

# The arrow keys turn the board; the Game menu's Reset view turns it back.
after "the arrow keys" key Right Right Up
shot turned
[ "$(board turned)" != "$(board start)" ] || fail "the arrow keys did not turn the board"
drawn=$(frames)
menu alt+g r
wait_for_frame "$drawn" "Reset view"
away
shot menu-reset
[ "$(board menu-reset)" = "$(board start)" ] || fail "Reset view in the Game menu did not bring back the start view"

xdotool key Escape
wait_for_exit "the program, after Escape,"
finish "view aids work"
