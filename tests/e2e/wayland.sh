#!/usr/bin/env bash
# The program native on Wayland, in a nested weston (its X11 back end inside
# the test run's X server): it draws, takes a click on a cell, opens a dialog,
# and lives on through the maximise button of the dialog's and of its own
# title bar, which Qt offers even on a fixed window. Cannot run without weston.
program=$1 build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
command -v weston >/dev/null || cannot_run "no weston"
[ -d /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms ] &&
  ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-*.so >/dev/null 2>&1 &&
  cannot_run "no Qt Wayland plugin"
lay_program "$program" "$build"
# A board of many cells, so that the one click cannot win the game.
"$settingsTool" "$settings" write text Board "Soccer Ball"
"$settingsTool" "$settings" write number Division 1

runtime="$work/runtime"
mkdir -m 700 "$runtime"
socket=quarvel-test-$$
# Nothing else runs on the script's X server, so weston's output lies at 0,0.
# No panel: its clock changes by itself, and a click that reaches its
# launcher starts a terminal that covers the program.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\n' >"$work/weston.ini"
XDG_RUNTIME_DIR="$runtime" weston --config="$work/weston.ini" --backend=x11-backend.so \
  --width=1000 --height=740 --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
weston=$!
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill "$weston" 2>/dev/null; wait "$weston"
      [ -n "$server" ] && kill "$server" 2>/dev/null
      [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
socket_up() { [ -S "$runtime/$socket" ]; }
wait_until 20 socket_up
[ -S "$runtime/$socket" ] || { cat "$work/weston.log"; echo "weston did not start"; exit 1; }

# Only weston's output, at the top left of the screen.
shot() { import -window root -crop 1000x740+0+0 +repage "$work/$1.png" 2>/dev/null; }
# The box (WxH+X+Y) of the largest patch where picture $2 differs from
# picture $1, empty if none: a new window, not the text that dims in the
# title bar of the one that lost the focus.
changed_box() {
  compare -fuzz 3% -compose src -highlight-color white -lowlight-color black \
    "$work/$1.png" "$work/$2.png" "$work/diff.png" 2>/dev/null
  convert "$work/diff.png" -threshold 50% \
    -morphology Dilate Square:3 -define connected-components:verbose=true \
    -define connected-components:area-threshold=50 -connected-components 8 null: 2>/dev/null |
    awk '/\(255/ { print $2; exit }'
}
# The change from picture $1, at least $3 pixels wide and $4 high (a window,
# not the highlight of a menu item, which a busy machine may show for a while
# before the window comes), once it holds still: a busy machine draws late.
# With $5 "still", nothing at all may change between two shots (a window's
# frame comes before what it draws inside); without, the game's clock may.
# Shot as $2; empty when none came within 20 s.
settled_change() {
  local box previous= least=${3:-1} lowest=${4:-1} still=${5:-} rest
  rm -f "$work/$2-before.png"
  for _ in $(seq 1 40); do
    sleep 0.5
    shot "$2"
    box=$(changed_box "$1" "$2")
    rest=${box#*x}
    if [ -n "$box" ] && [ "$box" = "$previous" ] && [ "${box%%x*}" -ge "$least" ] &&
       [ "${rest%%+*}" -ge "$lowest" ] &&
       { [ -z "$still" ] || [ -z "$(changed_box "$2-before" "$2")" ]; }; then
      echo "$box"
      return
    fi
    previous=$box
    cp "$work/$2.png" "$work/$2-before.png"
  done
}
alive() { kill -0 "$pid" 2>/dev/null; }
# Weston's X11 back end moves its pointer by the difference between two
# motion events, and sets it where the X pointer is only when that enters its
# window: a motion it missed would move every later click. So each click
# comes from outside weston's window.
OUTSIDE="1100 900"
press() {
  xdotool mousemove $OUTSIDE sleep 0.3 mousemove "$1" "$2" sleep 0.3 click 1
}
# Qt's title bar holds the maximise button 40 pixels left of the right edge,
# 15 below the top.
maximise() {  # box
  local width height left top
  IFS='x+' read -r width height left top <<<"$1"
  press $((left + width - 40)) $((top + 15))
}
width_of() { echo "${1%%x*}"; }

# The desktop, painted and holding still, is what every later picture is
# compared with. A busy machine paints weston's background seconds late; a
# window found against the black before it would be the whole desktop.
desktop_shown() {  # picture: not one flat colour
  convert "$work/$1.png" -format '%[fx:standard_deviation > 0.005]' info: 2>/dev/null
}
# The pointer rests outside weston's window while nothing is clicked.
xdotool mousemove $OUTSIDE
desktop=
for _ in $(seq 1 60); do
  sleep 0.5
  shot blank
  if [ "$(desktop_shown blank)" = 1 ] && [ -f "$work/blank-before.png" ] &&
     [ -z "$(changed_box blank-before blank)" ]; then
    desktop=shown
    break
  fi
  cp "$work/blank.png" "$work/blank-before.png"
done
[ -n "$desktop" ] || { tail -n 20 "$work/weston.log"; echo "weston's desktop did not settle within 30 s"; exit 1; }
env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
  "$work/program/quarvel" >"$work/program.out" 2>&1 &
pid=$!

box=$(settled_change blank window 200 200 still)
[ -n "$box" ] || fail "no window showed on the compositor"
echo "window $box"
IFS='x+' read -r width height left top <<<"${box:-0x0+0+0}"

if [ -n "$box" ]; then
  # The About dialog through the Help menu, 170 pixels into the menu bar.
  # When the menu or the dialog does not come, the menu is tried again;
  # Escape goes to the menu only while it is open: to the main window it
  # would end the program.
  for _ in 1 2 3; do
    press $((left + 170)) $((top + 38))
    if [ -z "$(settled_change window menu)" ]; then
      echo "the Help menu did not open: again"
      continue
    fi
    xdotool key Up Return
    # Against the window before the menu opened: where the compositor put
    # the window, the closed menu may lie beside the dialog, and their
    # changes would make one patch.
    dialog=$(settled_change window dialog 150 60)
    [ -n "$dialog" ] && break
    echo "the About dialog did not open: again"
    shot still-open
    [ -n "$(changed_box window still-open)" ] && xdotool key Escape
    settled_change blank window 200 200 still >/dev/null
  done
  echo "dialog $dialog"
  if [ -z "$dialog" ]; then
    fail "the About dialog did not open"
  else
    maximise "$dialog"
    sleep 1
    alive || fail "maximising the dialog ended the program"
    grown=$(settled_change dialog dialog-maximised $(($(width_of "$dialog") + 1)))
    [ "$(width_of "${grown:-0x0}")" -gt "$(width_of "$dialog")" ] || fail "the dialog did not grow ($grown)"
    alive && xdotool key Escape
  fi

  settled_change blank before-click >/dev/null
  press $((left + width / 2)) $((top + height * 3 / 5))
  sleep 1
  alive || fail "a click on a cell ended the program"
  [ -n "$(settled_change before-click clicked)" ] || fail "a click on a cell changed nothing"

  maximise "$box"
  sleep 1
  alive || fail "maximising the main window ended the program"
  big=$(settled_change clicked maximised $((width + 1)))
  echo "maximised $big"
  [ "$(width_of "${big:-0x0}")" -gt "$width" ] || fail "the maximised window kept its size ($big)"
  # The same button gives the window its own size back.
  [ -n "$big" ] && maximise "$big"
  restored=$(settled_change maximised restored 200)
  alive || fail "restoring the main window ended the program"
  [ "$(width_of "$(changed_box blank restored)")" -eq "$width" ] || fail "the window did not take its own size back"
  alive && escape_to_exit
fi
if alive; then
  wait_for_exit "the program on Wayland"
else
  wait "$pid"; pid=
fi
grep -q 'Protocol error\|fatal error' "$work/program.out" && fail "$(grep -m 1 'error' "$work/program.out")"
log="$work/program/quarvel.log"
grep -q Stopped "$log" || fail "the log has no Stopped line"
grep -q ERROR "$log" && fail "the program logged: $(grep -m 1 ERROR "$log")"
finish "the program lives through Wayland's title bar"
