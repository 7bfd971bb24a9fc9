#!/usr/bin/env bash
# The real program changes its settings through its menus and is killed with
# SIGKILL at random moments, ROUNDS times (30 unless given): the settings file
# always reads, holds every value whose write had completed (the one being
# written is either old or new), the log is whole lines, and the next start
# comes up as usual. Then two instances change different settings at once and
# neither loses its value.
program=$(realpath "$1") build=$(realpath "$2") settingsTool=$(realpath "$3")
rounds=${ROUNDS:-30}
. "$(dirname "$0")/common.sh"
lay_program "$program" "$build"
log="$work/program/quarvel.log"
seed=${SEED:-$RANDOM}
RANDOM=$seed
echo "seed $seed, $rounds rounds"

stored() { "$settingsTool" "$settings" read number "$1" 2>/dev/null; }
stored_is() { [ "$(stored "$1")" = "$2" ]; }

start_instance() {  # sets pid, window and counter (its frames) of a new instance, or fails
  instances=$((${instances:-0} + 1))
  counter="$work/frames-$instances"
  (cd "$work" && exec env QUARVEL_FRAME_COUNTER="$counter" "$work/program/quarvel") &
  pid=$!
  window=
  for _ in $(seq 1 200); do
    # --all: without it xdotool takes a window of any instance with that name.
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Quarvel$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=
  return 1
}

# The menus are opened and left with common.sh's menu, which waits for each.
downs() { printf 'Down %.0s' $(seq 1 "$1"); }
# The menu commands that write one value each. Game: New, Hint, Deal number,
# -, Safe start, No guessing, -, Beginner, Intermediate, Expert, -,
# Subdivision 1 to 4. Tools: Language, -, Marks.
choose_level()    { menu alt+g $(downs $(($1 + 5))) Return; }
choose_division() { menu alt+g $(downs $(($1 + 8))) Return; }
toggle_marks()    { menu alt+t Down Return; }
# Escape until the program ends: one may only leave the menu bar's keys.
quit() {
  for _ in 1 2 3; do
    focus "$1"
    xdotool key Escape
    for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  wait_for_exit "$2"
}

# One change, as the player makes it; sets key and value to what it writes.
change() {
  case $((RANDOM % 3)) in
    0) key=Level; value=$(( (level + 1 + RANDOM % 2) % 3 )); choose_level "$value" ;;
    1) key=Division; value=$(( (division + 1 + RANDOM % 3) % 4 )); choose_division "$value" ;;
    *) key=Marks; value=$((1 - marks)); toggle_marks ;;
  esac
}
confirm() {  # waits until the change is in the file, then counts it as kept
  wait_until 20 stored_is "$key" "$value" || { fail "round $round: $key $value never reached the file"; return 1; }
  case $key in Level) level=$value ;; Division) division=$value ;; Marks) marks=$value ;; esac
}

well_formed() {  # every line a comment, the key header or an encoded value
  local bad
  bad=$(grep -nvE '^(#.*|\[SOFTWARE\\Tarnwick\\Quarvel\]|[^=#[][^=]*=(dword:[0-9a-f]{8}|sz:[^ ]*))$' \
    "$settings" | head -n 3 | cut -c 1-70)
  [ -z "$bad" ] || { echo "$bad"; return 1; }
}
whole_log() {  # every line a stamped entry, or the empty line after Stopped
  [ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] || { echo "log ends inside a line"; return 1; }
  tr -d '\r' <"$log" | awk '/^[0-9][0-9]\.[0-9][0-9]\.[0-9][0-9][0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] - ./ || /^$/ { next }
    { bad = 1; print "bad line " NR ": " substr($0, 1, 60) } END { exit bad }'
}

# Known values to begin with.
"$settingsTool" "$settings" write number Level 0
"$settingsTool" "$settings" write number Division 2
"$settingsTool" "$settings" write number Marks 0
level=0 division=2 marks=0

for round in $(seq 1 "$rounds"); do
  start_instance || { fail "round $round: no window"; continue; }
  [ "$(stored Level)" = "$level" ] && [ "$(stored Marks)" = "$marks" ] ||
    fail "round $round: the start changed the settings"
  if [ $((RANDOM % 5)) -eq 0 ]; then
    # Killed while it starts up: the build writes the board and division.
    sleep "0.$((RANDOM % 10))"
  else
    wait_until 20 drawn_after 0 "$counter" || fail "round $round: the window drew nothing"
    focus "$window"
    for _ in $(seq 1 $((RANDOM % 3))); do change; confirm || break; done
    change
    # Right as the menu command writes, or a while after.
    if [ $((RANDOM % 2)) -eq 0 ]; then sleep "0.0$((RANDOM % 6))"; else sleep "0.$(printf '%03d' $((RANDOM % 400)))"; fi
  fi
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=
  problems=$(well_formed) || fail "round $round: the settings file does not read: $problems"
  for name in Level Division Marks; do
    now=$(stored "$name") || { fail "round $round: $name is gone"; continue; }
    case $name in Level) kept=$level ;; Division) kept=$division ;; Marks) kept=$marks ;; esac
    if [ "$now" != "$kept" ]; then
      if [ "${key:-}" = "$name" ] && [ "$now" = "$value" ]; then
        case $name in Level) level=$now ;; Division) division=$now ;; Marks) marks=$now ;; esac
      else
        fail "round $round: $name is $now, not $kept${key:+ or the $value being written}"
      fi
    fi
  done
  key=
  problems=$(whole_log) || fail "round $round: the log is not whole lines: $problems"
done

# The next start after all that is an ordinary one.
start_instance || { fail "no window after the last kill"; exit 1; }
wait_until 20 drawn_after 0 "$counter" || fail "the start after the kills drew nothing"
quit "$window" "the start after the kills"

# Two instances at once, each changing its own setting; both values stay.
"$settingsTool" "$settings" write number Level 0
"$settingsTool" "$settings" write number Marks 0
for attempt in 1 2 3; do
  start_instance || { fail "no first instance"; break; }
  first=$pid firstWindow=$window firstCounter=$counter
  start_instance || { fail "no second instance"; kill "$first"; break; }
  second=$pid secondWindow=$window
  # Each change must reach its own instance, or this is one writer twice.
  if [ "$firstWindow" = "$secondWindow" ] || [ "$(xdotool getwindowpid "$firstWindow")" != "$first" ] ||
     [ "$(xdotool getwindowpid "$secondWindow")" != "$second" ]; then
    fail "two instances: their windows are not told apart"
  fi
  wait_until 20 drawn_after 0 "$firstCounter" && wait_until 20 drawn_after 0 "$counter" ||
    fail "two instances: a window drew nothing"
  wanted=$((attempt % 3))
  marksWanted=$((attempt % 2))
  # A busy machine may lose a key of the menu's way: a choice that is not
  # stored within a while is made again, and one never stored fails here, not
  # as a value lost between the two.
  pid=$first
  for _ in 1 2 3; do
    focus "$firstWindow"; choose_level "$wanted"
    wait_until 10 stored_is Level "$wanted" && break
  done
  stored_is Level "$wanted" || fail "two instances: the first never stored Level $wanted"
  pid=$second
  for _ in 1 2 3; do
    stored_is Marks "$marksWanted" && break
    focus "$secondWindow"; toggle_marks
    wait_until 10 stored_is Marks "$marksWanted" && break
  done
  stored_is Marks "$marksWanted" || fail "two instances: the second never stored Marks $marksWanted"
  pid=$first; quit "$firstWindow" "the first of two instances"
  pid=$second; quit "$secondWindow" "the second of two instances"
  [ "$(stored Level)" = "$wanted" ] || fail "two instances: Level is $(stored Level), not $wanted"
  [ "$(stored Marks)" = "$marksWanted" ] || fail "two instances: Marks is $(stored Marks), not $marksWanted"
done
problems=$(whole_log) || fail "two instances: the log is not whole lines: $problems"
[ "$(grep -c ' - Stopped' "$log")" -ge 7 ] || fail "two instances: a Stopped line is missing"

finish "$rounds kills and two instances at once lost nothing"
