#!/usr/bin/env bash
# A whole game won through the real window: the tetrahedron at Beginner holds
# no mine, so the first click wins; the winner dialog takes a name, the
# best-times dialog follows, and the new entry is in the settings.
set -uo pipefail
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no display or no xdotool: skipped"
  exit 77
fi
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/home/config"
cp "$program" "$work/program/quarvel"
for folder in objects texture locale sound resources; do
  [ -e "$build/$folder" ] && ln -s "$build/$folder" "$work/program/$folder"
done
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
settings="$XDG_CONFIG_HOME/Tarnwick/Quarvel.conf"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
find_window() {  # a title pattern; echoes the first visible match within 10 s
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

"$settingsTool" "$settings" write text Board Tetrahedron
"$settingsTool" "$settings" write number Division 0
"$settingsTool" "$settings" write number Level 0

(cd "$work" && exec "$work/program/quarvel") &
pid=$!
window=$(find_window '^Quarvel$') || { fail "no window"; exit 1; }
sleep 1.5
xdotool windowfocus --sync "$window" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$window")"
# The middle of the view is on the solid whichever face is in front.
xdotool mousemove --window "$window" 250 $((HEIGHT - 216)) click 1
sleep 1.5
xdotool type --delay 50 "Ada"
xdotool key Return
table=$(find_window '^High scores\.\.\.$') || fail "the best-times dialog did not follow the winner dialog"
[ "$("$settingsTool" "$settings" read text 'name l0 d0 n00 oTetrahedron')" = Ada ] ||
  fail "the winner's name is not the first best time"
[ "$("$settingsTool" "$settings" read number 'time l0 d0 n00 oTetrahedron')" = 0 ] ||
  fail "the winning time is not 0 seconds"
[ -z "${table:-}" ] || { xdotool windowfocus --sync "$table" 2>/dev/null; xdotool key Return; sleep 0.5; }
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key Escape
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"; status=$?
pid=
[ "$status" -eq 0 ] || fail "exit code $status"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "the game was won"
