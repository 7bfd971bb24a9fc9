#!/usr/bin/env bash
# The real program in odd surroundings: pipes where files should be, data
# folders missing or empty, a settings file that is garbage, unreadable or a
# folder, a log that is a folder, a sound device that cannot be opened. In
# each the program must come up (or end) cleanly, never hang, and log what its
# readers say about it.
program=$(realpath "$1") build=$(realpath "$2") boardTool=$(realpath "$3")
. "$(dirname "$0")/common.sh"

log="$work/program/quarvel.log"

# A program folder of its own for each case, with real folders where a case
# changes what is inside them.
fresh() {
  rm -rf "$work/program" "$work/home"
  mkdir -p "$work/home/config"
  lay_program "$program" "$build"
}
own_folder() {  # folder: a copy of links to the shipped files, to change
  rm "$work/program/$1"
  mkdir "$work/program/$1"
  for file in "$build/$1"/*; do ln -s "$file" "$work/program/$1/"; done
}

# The cases. Each changes the fresh program folder or home; then the program
# is started, given its action (if any) and ended with Escape.
board_fifo()        { own_folder objects; mkfifo "$work/program/objects/waiting.qvm"; }
objects_empty()     { rm "$work/program/objects"; mkdir "$work/program/objects"; }
objects_missing()   { rm "$work/program/objects"; }
texture_missing()   { rm "$work/program/texture"; }
texture_fifo()      { own_folder texture; rm "$work/program/texture/texture.dat"
                      mkfifo "$work/program/texture/texture.dat"; }
help_fifo()         { own_folder locale; rm "$work/program/locale/english.chm"
                      mkfifo "$work/program/locale/english.chm"; }
settings_garbage()  { mkdir -p "$(dirname "$settings")"
                      { head -c 3000 /dev/urandom; printf '\r\r\nhalf a line'; } >"$settings"
                      cp "$settings" "$work/garbage"; }
settings_unreadable() { mkdir -p "$(dirname "$settings")"
                      # A link to itself cannot be opened, not even by root.
                      ln -s "$(basename "$settings")" "$settings"; }
settings_folder()   { mkdir -p "$settings"; }
log_folder()        { mkdir "$log"; }
# ALSA with a device that is not there: its library's complaints are the
# ones a machine without a sound card shows.
no_sound_device()   { surroundings="SDL_AUDIODRIVER=alsa AUDIODEV=quarvel-no-such-device"; }

# Nothing may open for the pipe: a while for a window that must not come.
open_help() { open_menu alt+h && xdotool key Return; sleep 1; }

logged() { grep -qF " - $1" "$log" 2>/dev/null; }

# What must hold afterwards, beyond a clean start and end.
garbage_kept() {  # every byte of the garbage is still there, in front
  cmp -s -n "$(stat -c %s "$work/garbage")" "$work/garbage" "$settings" ||
    fail "the garbage settings lost bytes on a write"
}
still_link()   { [ -L "$settings" ] || fail "the unreadable settings file was replaced"; }
still_folder() { [ -d "$1" ] || fail "$1 is no longer a folder"; }
quiet_terminal() { ! grep -m 3 . "$work/stderr" || fail "the program wrote to the terminal"; }
no_help()      { xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null | wc -l |
                 grep -qx 1 || fail "a help window opened for a pipe"; }

#  name                 set-up               action     log line ("-" for none)               check afterwards
cases=(
  "board-fifo|board_fifo||ERROR 0006: Cannot load object|"
  "objects-empty|objects_empty||ERROR 0007: Object list empty|"
  "objects-missing|objects_missing||ERROR 0007: Object list empty|"
  "texture-missing|texture_missing||-|"
  "texture-fifo|texture_fifo||-|"
  "help-fifo|help_fifo|open_help|-|no_help"
  "settings-garbage|settings_garbage||-|garbage_kept"
  "settings-unreadable|settings_unreadable||ERROR 0032: Not a plain file of this user, left alone: $settings|still_link"
  "settings-folder|settings_folder||ERROR 0032: Not a plain file of this user, left alone: $settings|still_folder $settings"
  "log-folder|log_folder||-|still_folder $log"
  "no-sound-device|no_sound_device||-|quiet_terminal"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name setup action line check <<<"$entry"
  echo "== $name"
  fresh
  surroundings=
  $setup
  # shellcheck disable=SC2086 # the surroundings are words for env
  rm -f "$frame_counter"
  (cd "$work" && exec env QUARVEL_FRAME_COUNTER="$frame_counter" $surroundings "$work/program/quarvel" \
    2>"$work/stderr") &
  pid=$!
  window=
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Quarvel$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    fail "$name: no window within 20 s"
    kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=
    continue
  fi
  # Up and running: the window has drawn its board, or, with no board to
  # draw, the start has logged why.
  if [ "$line" = - ]; then
    wait_for_frame 0 "$name: the window"
  else
    wait_until 20 logged "$line" || fail "$name: the log lacks \"$line\" within 20 s"
  fi
  focus "$window"
  [ -z "$action" ] || $action
  focus "$window"
  xdotool key Escape
  wait_for_exit "$name: the program"
  if [ -f "$log" ]; then
    grep -q ' - Started' "$log" || fail "$name: no Started line"
    grep -q ' - Stopped' "$log" || fail "$name: no Stopped line"
    if [ "$line" = - ]; then
      if grep -q 'ERROR' "$log"; then fail "$name: logged $(grep ERROR "$log" | head -n 1)"; fi
    else
      grep -qF " - $line" "$log" || fail "$name: the log lacks \"$line\""
    fi
  elif [ "$name" != log-folder ]; then
    fail "$name: no log"
  fi
  [ -z "$check" ] || $check
done

# The board tool on a pipe: it must say it cannot read it, not wait for it.
echo "== board-tool-fifo"
mkfifo "$work/pipe.qvm"
timeout 10 "$boardTool" info "$work/pipe.qvm" >"$work/tool.txt" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "board-tool-fifo: info on a pipe ended with $status"
grep -q 'cannot be loaded' "$work/tool.txt" || fail "board-tool-fifo: no reason given"

finish "every surrounding was handled"
