#!/usr/bin/env bash
# Any size through the real window: it can be resized, with the view and the
# status panel filling the client area and the whole solid in sight; its size
# is kept for the next run, and a window left maximised comes back maximised
# under a window manager. The wheel zooms toward the point under the pointer.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"
command -v openbox >/dev/null || { echo "FAIL: openbox is needed to maximise the window"; exit 1; }
lay_program "$program" "$build"

# A background that is not there is black: whatever is not black is the solid.
"$settingsTool" "$settings" write text Background none.bmp
"$settingsTool" "$settings" write text Board "Soccer Ball"

# The client area's size, and the view's (all of it below the menu bar).
measure() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  viewHeight=$((HEIGHT - bar))
}
# The solid's box in the view below the status panel: x y width height.
solid_box() {  # shot
  convert "$work/$1.png" -crop "${WIDTH}x$((viewHeight - 32))+0+$((bar + 32))" +repage \
    -fuzz 8% -trim -format '%X %Y %w %h' info: | tr -d '+'
}
whole_and_centred() {  # shot what
  local x y w h room middle
  read -r x y w h <<<"$(solid_box "$1")"
  room=$((viewHeight - 32 < WIDTH ? viewHeight - 32 : WIDTH))
  [ "$x" -gt 0 ] && [ "$y" -gt 0 ] && [ $((x + w)) -lt "$WIDTH" ] && [ $((y + h)) -lt $((viewHeight - 32)) ] ||
    fail "$2: the solid (${w}x$h at $x,$y) is cut by the view (${WIDTH}x$((viewHeight - 32)))"
  [ "$h" -gt $((room / 2)) ] || fail "$2: the solid is only $h pixels high in a view of $room"
  middle=$((x + w / 2))
  [ "$middle" -gt $((WIDTH / 2 - 6)) ] && [ "$middle" -lt $((WIDTH / 2 + 6)) ] ||
    fail "$2: the solid is not in the middle ($middle of $WIDTH)"
}
clock() {  # shot: a hash of the clock, at the right end of the status panel
  convert "$work/$1.png" -crop "57x32+$((WIDTH - 57))+$bar" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
resize_to() {  # width height: at the screen's corner, so that all of it is in the shots
  xdotool windowmove "$window" 0 0
  xdotool windowsize "$window" "$1" "$2"
  for _ in $(seq 1 50); do measure; [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ] && return 0; sleep 0.1; done
  fail "the window did not take the size $1x$2 (it is ${WIDTH}x$HEIGHT)"
}

run_program || { fail "no window"; exit 1; }
bar=$top
measure
xdotool mousemove 0 0
shot start
whole_and_centred start "at the start"
start_clock=$(clock start)

# Wide, then tall: the view and the panel follow, the solid stays whole;
# Home after a zoom brings back the whole solid in the new shape.
for size in "1100 560" "520 900"; do
  resize_to $size
  shot "sized-${size/ /x}"
  whole_and_centred "sized-${size/ /x}" "at ${size/ /x}"
  [ "$(clock "sized-${size/ /x}")" = "$start_clock" ] || fail "at ${size/ /x} the clock is not at the panel's right end"
  xdotool mousemove --window "$window" $((WIDTH / 2)) $((bar + viewHeight / 2))
  for _ in 1 2 3 4; do xdotool click 4; done
  xdotool mousemove 0 0
  xdotool key Home
  sleep 0.5
  shot "home-${size/ /x}"
  whole_and_centred "home-${size/ /x}" "after Home at ${size/ /x}"
done

# The wheel zooms toward the pointer: with the pointer on a flag set off the
# middle, the flag stays under it while the solid comes nearer.
resize_to 800 700
xdotool mousemove --window "$window" $((WIDTH / 2 + 110)) $((bar + 32 + (viewHeight - 32) / 2 + 40)) click 3
xdotool mousemove 0 0
sleep 0.5
shot flagged
red() {  # shot [x y]: the flag's red pixels, all or within 12 pixels of x y: "count x y"
  convert "$work/$1.png" -depth 8 txt:- |
    awk -F'[(),:]' -v x="${2:--1}" -v y="${3:--1}" 'NR > 1 && $4 > 170 && $5 < 90 && $6 < 90 &&
      (x < 0 || (($1 - x) ^ 2 + ($2 - y) ^ 2 < 144)) { n++; sx += $1; sy += $2 }
      END { if (n) printf "%d %d %d\n", n, sx / n, sy / n; else print "0 0 0" }'
}
read -r count px py <<<"$(red flagged)"
[ "$count" -gt 20 ] || fail "no flag shows after the right click"
xdotool mousemove --window "$window" "$px" "$py"
for _ in 1 2 3 4 5; do xdotool click 4; sleep 0.1; done
sleep 0.5
shot zoomed
read -r count _ _ <<<"$(red zoomed "$px" "$py")"
[ "$count" -gt 20 ] || fail "the flag left the pointer while zooming in ($(red zoomed))"
read -r _ _ zw zh <<<"$(solid_box zoomed)"
read -r _ _ fw fh <<<"$(solid_box flagged)"
[ "$zh" -gt "$fh" ] || [ "$zw" -gt "$fw" ] || fail "the wheel did not bring the solid nearer"
xdotool key F2

# The size is kept: the next run opens at it.
xdotool key Escape
wait_for_exit "the program, after resizing,"
[ "$("$settingsTool" "$settings" read number WindowWidth)" = 800 ] || fail "the width was not stored"
run_program || { fail "no window at the second start"; exit 1; }
measure
[ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -eq 700 ] || fail "the second start is ${WIDTH}x$HEIGHT, not 800x700"
xdotool key Escape
wait_for_exit "the program, at the second start,"

# Maximised under a window manager: the window fills the screen, the solid
# is whole in it, and it comes back maximised.
openbox >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null; [ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
"$settingsTool" "$settings" write number WindowMaximised 1
run_program || { fail "no window when maximised"; exit 1; }
screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
for _ in $(seq 1 50); do measure; [ "$WIDTH" -ge $((screen_width - 20)) ] && break; sleep 0.1; done
[ "$WIDTH" -ge $((screen_width - 20)) ] || fail "the maximised window is $WIDTH wide on a screen of $screen_width"
xdotool mousemove 0 0
sleep 0.5
shot maximised
whole_and_centred maximised "maximised"
xdotool key Escape
wait_for_exit "the program, maximised,"
[ "$("$settingsTool" "$settings" read number WindowMaximised)" = 1 ] || fail "the maximised state was not kept"
[ "$("$settingsTool" "$settings" read number WindowWidth)" = 800 ] || fail "maximising lost the window's own size"

finish "the window takes any size"
