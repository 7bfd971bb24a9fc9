#!/usr/bin/env bash
# The whole game process under the X server of the run, beside a minimal Qt
# window with an OpenGL view (the floor): the share of one core it uses at
# rest on a dealt board, with the clock running, during a left-button drag
# and while the pointer moves over the board with no button held (on the
# default board and on the 20,480 cells of Geodesic Sphere 320 at division 4,
# each the median of several runs taken in turn with the floor's), the frames
# it presents a second meanwhile, and the time from its start to its first
# frame (the median of several starts, taken in turn with the floor's) with
# the frames drawn by the time it rests. The clock is also set beside a
# one-second label in a plain window, without OpenGL. Ratios against the
# floor close the table.
#   ProgramBench.sh build-folder   (needs DISPLAY, xdotool)
set -uo pipefail
build=$(realpath "$1")
seconds=${QUARVEL_BENCH_SECONDS:-10}
starts=${QUARVEL_BENCH_STARTS:-15}
repeats=${QUARVEL_BENCH_REPEATS:-3}
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "program benchmark: no display or no xdotool, skipped"
  exit 0
fi

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/home/config" "$work/home/state" "$work/home/runtime" "$work/program"
chmod 700 "$work/home/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state"
export XDG_RUNTIME_DIR="$work/home/runtime"
export SDL_AUDIODRIVER=dummy
cp "$build/quarvel" "$work/program/quarvel"
for folder in objects texture locale sound resources; do
  [ -e "$build/$folder" ] && ln -s "$build/$folder" "$work/program/$folder"
done
settings="$XDG_CONFIG_HOME/Tarnwick/Quarvel.conf"
settingsTool="$build/tests/e2e/quarvel-settings"

# Time on the CPU of every thread of the process, in nanoseconds: a clock
# that ticks once a second costs less than the 10 ms ticks of its user and
# system time can show.
cpuNanoseconds() {
  cat "/proc/$pid"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'
}
frames() { local count; count=$(tr -dc 0-9 2>/dev/null <"$work/frames"); echo "${count:-0}"; }

# Runs the command in the background while measuring; sets cpu and rate.
measure() {
  local used0 frames0 start used1 frames1 end
  used0=$(cpuNanoseconds) frames0=$(frames) start=$(date +%s.%N)
  "$@" &
  local driver=$!
  sleep "$seconds"
  used1=$(cpuNanoseconds) frames1=$(frames) end=$(date +%s.%N)
  wait "$driver"
  cpu=$(awk -v t="$((used1 - used0))" -v s0="$start" -v s1="$end" \
    'BEGIN { printf "%.2f", 100 * t / 1e9 / (s1 - s0) }')
  rate=$(awk -v f="$((frames1 - frames0))" -v s0="$start" -v s1="$end" \
    'BEGIN { printf "%.1f", f / (s1 - s0) }')
}

# A circle around the view's centre for the measured time, a step every 5 ms:
# faster than a screen refreshes, as a real mouse moves, so that the frame rate
# shows the drawing and not the rate of the scripted moves. The steps are
# made before the measurement starts.
dragSteps() {  # x y
  awk -v x="$1" -v y="$2" -v steps="$((seconds * 200))" 'BEGIN {
    printf "mousemove %d %d mousedown 1", x, y
    for (i = 0; i < steps; i++)
      printf " mousemove %d %d sleep 0.005", x + 80 * sin(i / 40), y - 80 + 80 * cos(i / 40)
    print " mouseup 1"
  }'
}

# The pointer on a circle around the view's centre, about 55 moves a second,
# no button held: the hover mark moves from cell to cell.
hoverSteps() {  # x y
  awk -v x="$1" -v y="$2" -v steps="$((seconds * 55))" 'BEGIN {
    printf "mousemove %d %d", x, y + 80
    for (i = 0; i < steps; i++)
      printf " mousemove %d %d sleep 0.018", x + 80 * sin(i / 15), y + 80 * cos(i / 15)
    print ""
  }'
}

# subject title command...: starts it and waits for its window; sets window,
# x and y (the view's centre on the screen).
launch() {
  local subject=$1 title=$2; shift 2
  (cd "$work" && exec env QUARVEL_FRAME_COUNTER="$work/frames" "$@") &
  pid=$!
  window=
  # A big board on a busy machine may take a while to come up.
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "program benchmark: no window for $subject"; exit 1; }
  sleep 2
  xdotool windowfocus --sync "$window" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x=$((X + 250)) y=$((Y + HEIGHT - 216))
}
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
  rm -f "$work/frames"
}

# subject title command...: the clock figure alone.
clock() {
  local subject=$1
  launch "$@"
  xdotool mousemove "$x" "$y" click 3
  sleep 1.5
  measure sleep 0
  eval "${subject}Clock=$cpu"
  stop
}

# subject title command...: the hover figures alone, added to the subject's
# list of runs.
hover() {
  local subject=$1
  launch "$@"
  local steps
  read -r -a steps <<<"$(hoverSteps "$x" "$y")"
  measure xdotool "${steps[@]}"
  eval "${subject}HoverRuns+=($cpu) ${subject}HoverRateRuns+=($rate)"
  stop
}
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# subject command...: one start, timed from the fork to the first frame, in
# ms, added to the subject's list, with the most frames drawn by the time the
# window rests.
startOnce() {
  local subject=$1; shift
  rm -f "$work/frames"
  local start now
  start=$(date +%s%N)
  (cd "$work" && exec env QUARVEL_FRAME_COUNTER="$work/frames" "$@") &
  pid=$!
  for _ in $(seq 1 4000); do
    [ "$(frames)" -ge 1 ] 2>/dev/null && break
    sleep 0.005
  done
  now=$(date +%s%N)
  eval "${subject}StartRuns+=($(((now - start) / 1000000)))"
  sleep 1.5
  local drawn most
  drawn=$(frames)
  eval "most=\${${subject}StartFrames:-0}"
  [ "$drawn" -gt "$most" ] && eval "${subject}StartFrames=$drawn"
  stop
}

# subject title command...: fills the figures of one subject.
run() {
  local subject=$1
  launch "$@"
  measure sleep 0
  eval "${subject}Rest=$cpu"
  # A right click flags a cell: the game runs and its clock counts.
  xdotool mousemove "$x" "$y" click 3
  sleep 1.5
  measure sleep 0
  eval "${subject}Clock=$cpu"
  local steps
  read -r -a steps <<<"$(dragSteps "$x" "$y")"
  measure xdotool "${steps[@]}"
  eval "${subject}Drag=$cpu ${subject}Rate=$rate"
  stop
}

run game '^Quarvel$' "$work/program/quarvel"
run floor '^Floor view$' "$build/bench/quarvel-floor-view"
clock plain '^Floor clock$' "$build/bench/quarvel-floor-view" --plain
# The starts of the game and of the floor taken in turn, so that a busy
# spell of the machine weighs on both alike.
gameStartRuns=() floorStartRuns=() gameStartFrames=0 floorStartFrames=0
for _ in $(seq 1 "$starts"); do
  startOnce game "$work/program/quarvel"
  startOnce floor "$build/bench/quarvel-floor-view"
done
gameStart=$(median "${gameStartRuns[@]}") floorStart=$(median "${floorStartRuns[@]}")
# The pointer moving: the game on the default board (no settings, as at a
# first start) and on the big one, and the floor, in turn, several times.
gameHoverRuns=() gameHoverRateRuns=() bigHoverRuns=() bigHoverRateRuns=()
floorHoverRuns=() floorHoverRateRuns=()
for _ in $(seq 1 "$repeats"); do
  rm -f "$settings"
  hover game '^Quarvel$' "$work/program/quarvel"
  if [ -x "$settingsTool" ]; then
    rm -f "$settings"
    "$settingsTool" "$settings" write text Board "Geodesic Sphere 320"
    "$settingsTool" "$settings" write number Division 4
    hover big '^Quarvel$' "$work/program/quarvel"
  fi
  hover floor '^Floor view$' "$build/bench/quarvel-floor-view"
done
bigHover=- bigHoverRate=-
for subject in game big floor; do
  eval "runs=(\"\${${subject}HoverRuns[@]}\")"
  [ "${#runs[@]}" -gt 0 ] || continue
  eval "${subject}HoverAll=\"${runs[*]}\" ${subject}Hover=$(median "${runs[@]}")"
  eval "rates=(\"\${${subject}HoverRateRuns[@]}\")"
  eval "${subject}HoverRate=$(median "${rates[@]}")"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "-") printf "%.2f", a / b; else print "-" }'; }

echo "Whole program under the X server, $seconds s each (CPU in % of one core)," \
  "load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores"
printf '%-36s %10s %10s\n' "" game floor
printf '%-36s %10s %10s\n' "CPU at rest on a dealt board" "$gameRest" "$floorRest"
printf '%-36s %10s %10s\n' "CPU with the clock running" "$gameClock" "$floorClock"
printf '%-36s %10s %10s\n' "  a 1 Hz label in a plain window" "" "$plainClock"
printf '%-36s %10s %10s\n' "CPU during a drag" "$gameDrag" "$floorDrag"
printf '%-36s %10s %10s\n' "frames a second during the drag" "$gameRate" "$floorRate"
echo "Pointer moving: the median of $repeats runs each (game: ${gameHoverAll:-}; 20,480 cells:" \
  "${bigHoverAll:-}; floor: ${floorHoverAll:-})"
printf '%-36s %10s %10s\n' "CPU, pointer moving, default board" "$gameHover" "$floorHover"
printf '%-36s %10s %10s\n' "  frames a second" "$gameHoverRate" "$floorHoverRate"
printf '%-36s %10s %10s\n' "CPU, pointer moving, 20,480 cells" "$bigHover" "$floorHover"
printf '%-36s %10s %10s\n' "  frames a second" "$bigHoverRate" "$floorHoverRate"
echo "Start-up: the median of $starts starts each, in turn (game: ${gameStartRuns[*]}; floor:" \
  "${floorStartRuns[*]})"
printf '%-36s %10s %10s\n' "start to first frame, median ms" "$gameStart" "$floorStart"
printf '%-36s %10s %10s\n' "frames drawn at start" "$gameStartFrames" "$floorStartFrames"
echo "Ratios: hover 20,480 cells / default board $(ratio "$bigHover" "$gameHover")," \
  "/ floor $(ratio "$bigHover" "$floorHover"); start-up / floor $(ratio "$gameStart" "$floorStart");" \
  "clock / plain label $(ratio "$gameClock" "$plainClock")"
