#!/usr/bin/env bash
# Installs into a scratch root and starts the installed program on the PATH:
# it must find its data folders in the installed tree's share/quarvel, keep
# its log in the user's state folder and write nothing into the tree.
build=$(realpath "$1") id=$2
. "$(dirname "$0")/common.sh"

DESTDIR="$work/install" cmake --install "$build" --prefix /opt/quarvel --strip >/dev/null || { echo "install failed"; exit 1; }
tree="$work/install/opt/quarvel"
for file in games/quarvel games/quarvel-board share/quarvel/quarvel.installed \
            share/quarvel/texture/texture.dat share/quarvel/sound/game.mp3 \
            share/quarvel/locale/english.chm share/quarvel/resources/panel.bmp \
            share/applications/$id.desktop share/icons/hicolor/48x48/apps/quarvel.png \
            share/metainfo/$id.metainfo.xml share/man/man6/quarvel.6.gz \
            share/man/man6/quarvel-board.6.gz share/doc/quarvel/copyright share/doc/quarvel/changelog.gz; do
  [ -e "$tree/$file" ] || fail "not installed: $file"
done
ls "$tree"/share/quarvel/objects/*.qvm >/dev/null 2>&1 || fail "no boards installed"
[ -e "$tree/lib" ] && fail "something was installed into lib/: $(find "$tree/lib" | head -n 3)"
# One icon set: the program's own is the desktop's, through a relative link.
[ "$(readlink "$tree/share/quarvel/resources/icons")" = ../../icons ] || fail "the program's icons are not the desktop's"
# The AppStream file, the desktop entry and the running window all go by the
# one desktop id, in lower case.
[ "$id" = "$(tr A-Z a-z <<<"$id")" ] || fail "the desktop id $id is not in lower case"
grep -q "<id>$id</id>" "$tree/share/metainfo/$id.metainfo.xml" || fail "the AppStream file is not named after its id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$tree/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream file does not launch the installed desktop entry"
grep -q '^Exec=quarvel$' "$tree/share/applications/$id.desktop" || fail "the desktop entry does not start the program on the PATH"
# Every installed path is the install's own, so a package lists it too.
for file in games/quarvel share/applications/$id.desktop; do
  grep -qx "/opt/quarvel/$file" "$build/install_manifest.txt" || fail "the install manifest does not list $file"
done
readelf -S "$tree/games/quarvel" | grep -q '\.symtab' && fail "the installed program is not stripped"
# One version everywhere: the board tool's is the program's.
version=$("$tree/games/quarvel" --version)
[ "$("$tree/games/quarvel-board" --version)" = "quarvel-board ${version#quarvel }" ] || fail "the board tool's version is not the program's"
PATH="$tree/games:$PATH" quarvel-board list | grep -q . || fail "the board tool is not on the PATH"

export XDG_STATE_HOME="$work/home/state"
# File times are finer than the program's start takes: whatever it writes is
# newer than this.
touch "$work/before-run"
QUARVEL_FRAME_COUNTER="$frame_counter" "$tree/games/quarvel" &
pid=$!
window=$(find_window '^Quarvel$') || fail "the installed program showed no window"
if [ -n "$window" ] && wait_for_frame 0 "the installed program"; then
  focus "$window"
  xdotool key Escape
fi
wait_for_exit "the installed program"
log="$XDG_STATE_HOME/quarvel/quarvel.log"
[ -f "$log" ] || fail "no log in the user's state folder"
grep -q Started "$log" && grep -q Stopped "$log" || fail "the log holds no whole run"
if grep -q ERROR "$log"; then fail "the installed program logged: $(grep ERROR "$log" | head -n 1)"; fi
written=$(find "$tree" -newer "$work/before-run" | head -n 3)
[ -z "$written" ] || fail "the installed program wrote into its tree: $written"

finish "the installed program runs"
