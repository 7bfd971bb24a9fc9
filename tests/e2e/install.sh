#!/usr/bin/env bash
# Installs into a scratch root and starts the installed program through the
# link on the PATH: it must find its data folders in the installed tree.
set -uo pipefail
build=$(realpath "$1")
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no display or no xdotool: skipped"
  exit 77
fi
root=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$root"' EXIT
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/config" SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$root/install" cmake --install "$build" --prefix /opt/quarvel >/dev/null || { echo "install failed"; exit 1; }
tree="$root/install/opt/quarvel"
for file in bin/quarvel lib/quarvel/quarvel lib/quarvel/texture/texture.dat lib/quarvel/sound/game.mp3 \
            lib/quarvel/locale/english.chm lib/quarvel/resources/panel.bmp \
            share/applications/quarvel.desktop share/icons/hicolor/48x48/apps/quarvel.png; do
  [ -e "$tree/$file" ] || fail "not installed: $file"
done
ls "$tree"/lib/quarvel/objects/*.qvm >/dev/null 2>&1 || fail "no boards installed"
grep -q '^Exec=/opt/quarvel/bin/quarvel$' "$tree/share/applications/quarvel.desktop" || fail "the desktop entry does not start the installed program"

"$tree/bin/quarvel" &
pid=$!
window=
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Quarvel$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the installed program showed no window"
sleep 1
if [ -n "$window" ]; then
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key Escape
fi
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"; status=$?
pid=
[ "$status" -eq 0 ] || fail "exit code $status"
log="$tree/lib/quarvel/quarvel.log"
[ -f "$log" ] || fail "no log beside the installed program"
if grep -q ERROR "$log"; then fail "the installed program logged: $(grep ERROR "$log" | head -n 1)"; fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "the installed program runs"
