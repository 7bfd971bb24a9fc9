#!/usr/bin/env bash
# Installs into a scratch root and starts the installed program through the
# link on the PATH: it must find its data folders in the installed tree.
build=$(realpath "$1")
. "$(dirname "$0")/common.sh"

DESTDIR="$work/install" cmake --install "$build" --prefix /opt/quarvel >/dev/null || { echo "install failed"; exit 1; }
tree="$work/install/opt/quarvel"
for file in bin/quarvel lib/quarvel/quarvel lib/quarvel/texture/texture.dat lib/quarvel/sound/game.mp3 \
            lib/quarvel/locale/english.chm lib/quarvel/resources/panel.bmp \
            share/applications/quarvel.desktop share/icons/hicolor/48x48/apps/quarvel.png; do
  [ -e "$tree/$file" ] || fail "not installed: $file"
done
ls "$tree"/lib/quarvel/objects/*.qvm >/dev/null 2>&1 || fail "no boards installed"
grep -q '^Exec=/opt/quarvel/bin/quarvel$' "$tree/share/applications/quarvel.desktop" || fail "the desktop entry does not start the installed program"

"$tree/bin/quarvel" &
pid=$!
window=$(find_window '^Quarvel$') || fail "the installed program showed no window"
sleep 1
if [ -n "$window" ]; then
  focus "$window"
  xdotool key Escape
fi
wait_for_exit "the installed program"
log="$tree/lib/quarvel/quarvel.log"
[ -f "$log" ] || fail "no log beside the installed program"
if grep -q ERROR "$log"; then fail "the installed program logged: $(grep ERROR "$log" | head -n 1)"; fi

finish "the installed program runs"
