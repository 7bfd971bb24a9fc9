#!/bin/sh
# Makes the fuzz targets' seed corpora from the files that ship with the game.
#   fuzz/make-seeds.sh DATA_FOLDER OUT_FOLDER
# DATA_FOLDER is a build's output folder, holding objects/, texture/ and
# locale/ as they are laid beside the program; OUT_FOLDER gets one folder per
# target. Each seed carries the leading bytes its target reads first.
set -eu
data=$1
out=$2
for folder in objects texture locale; do
  [ -d "$data/$folder" ] || { echo "make-seeds: no $data/$folder (build the game first)" >&2; exit 1; }
done
mkdir -p "$out/board" "$out/language" "$out/settings" "$out/texture" "$out/help" \
  "$out/help-archive" "$out/replay"
here=$(cd "$(dirname "$0")" && pwd)

# One raw byte from its value, 0 to 255.
byte() { printf "\\$(printf '%03o' "$1")"; }

for file in "$data"/objects/*.qvm; do
  name=$(basename "$file" .qvm)
  { byte 0; cat "$file"; } >"$out/board/game-$name"
  { byte 1; cat "$file"; } >"$out/board/tool-$name"
done

for file in "$data"/locale/*.lang; do
  cp "$file" "$out/language/$(basename "$file")"
done

# Texture: control 0, the 24-bit length of texture.dat, the file, a bitmap.
size=$(wc -c <"$data/texture/texture.dat")
for file in "$data"/texture/*.bmp; do
  name=$(basename "$file" .bmp)
  { byte 0; byte $((size & 255)); byte $((size >> 8 & 255)); byte $((size >> 16 & 255))
    cat "$data/texture/texture.dat" "$file"; } >"$out/texture/$name"
done
# The same bitmap after a short run of texture.dat that is repeated to size.
first=$(ls "$data"/texture/*.bmp | head -n 1)
{ byte 1; byte 0; byte 16; byte 0; head -c 4096 "$data/texture/texture.dat"; cat "$first"; } \
  >"$out/texture/repeated"

topic=0
for file in "$data"/locale/*.chm; do
  { byte $topic; cat "$file"; } >"$out/help/$(basename "$file" .chm)"
  cp "$file" "$out/help-archive/$(basename "$file")"
  topic=$((topic + 1))
done
# The shipped files are large with the boards' pictures; a small one made of
# two shipped pages lets the archive's target change its headers and index
# far more often. chmcmd is the build's help compiler.
small=$(mktemp -d)
cp "$here/../data/help/english/about.html" "$here/../data/help/english/times.html" "$small/"
printf '[OPTIONS]\nCompiled file=small.chm\nDefault topic=about.html\n\n[FILES]\nabout.html\ntimes.html\n' \
  >"$small/small.hhp"
if (cd "$small" && chmcmd small.hhp >/dev/null 2>&1) && [ -s "$small/small.chm" ]; then
  cp "$small/small.chm" "$out/help-archive/small.chm"
else
  echo "make-seeds: chmcmd could not make the small help file; the shipped ones seed alone" >&2
fi
rm -rf "$small"

# Settings: no file ships, so a few in the form the store writes, with CR LF
# and hand edits; mode 1 with the write flags, then the other modes on the
# symbols of an encoded text and on a language file's units.
settings() {
  printf '# Quarvel settings and best times; names and values are encoded.\n'
  printf '[SOFTWARE\\Tarnwick\\Quarvel]\n'
  printf 'YjQwjIYf=dword:f8fee7d4\n'
  printf 'Wj8wTf6e=sz:IWxY6QwBI66e\n'
  printf 'VjUwfIYI=dword:f8fee7d6\r\n'
  printf 'Ujewxj8f=sz:8YQf8w6e\r\r\n'
  printf '@=dword:00000001\n'
  printf 'loose line\n'
}
{ byte 1; byte 128; settings; } >"$out/settings/write-level"
{ byte 1; byte 192; settings; } >"$out/settings/write-named"
{ byte 1; byte 7; settings; } >"$out/settings/read"
{ byte 0; byte 0; printf 'IWxY6QwBI66e'; } >"$out/settings/symbols"
lang=$(ls "$data"/locale/*.lang | head -n 1)
{ byte 2; byte 3; head -c 200 "$lang"; } >"$out/settings/format"
{ byte 3; byte 0; head -c 380 "$lang"; } >"$out/settings/text"

# Replays: none ships, so two in the form the program writes. A word of
# COUNT bytes, low byte first; the double 1.0 and 3.0 as their bytes.
word() { value=$1; for _ in $(seq 1 "$2"); do byte $((value & 255)); value=$((value >> 8)); done; }
one() { word 0 6; byte 240; byte 63; }
three() { word 0 6; byte 8; byte 64; }
view() {  # time: a view step, the board unturned at distance 3
  byte 4; word "$1" 4
  for entry in 1 0 0 0 1 0 0 0 1; do if [ "$entry" = 1 ]; then one; else word 0 8; fi; done
  three
}
replay_head() {  # deal-number marks cells clock count
  printf 'Quarvel replay\n'; word 1 2
  byte 4; printf 'C\000u\000b\000e\000'
  word "$1" 8; byte "$2"; word "$3" 4; word "$4" 2; word "$5" 4
}
{ replay_head 12345 0 6 1 4; view 0; byte 1; word 400 4; word 3 2; view 900
  byte 2; word 1500 4; word 2 2; } >"$out/replay/classic"
# A safe start on cell 3 at Expert, with marks, a chord and a question mark.
{ replay_head $(( (3 + 1) * 2147483648 + 2147483648 * 65536 * (2 * 3 + 1) + 77 )) 1 6 12 5
  view 0; byte 1; word 10 4; word 3 2; byte 3; word 20 4; word 3 2
  byte 2; word 30 4; word 2 2; byte 2; word 40 4; word 2 2; } >"$out/replay/safe"
# Statistics: a control byte, then a file as the program writes it, one with
# hand edits (CR LF, a duplicate record, a comment, broken lines), and one
# of a later version.
mkdir -p "$out/statistics"
statistics() {
  printf 'Quarvel statistics 1\n'
  printf '# board\tsubdivision\tlevel\trules\tplayed\twon\tstreak\tlongest streak\tbest time (s)\tbest 3BV/s\ttime of all wins (s)\n'
  printf 'Cube\t1\tbeginner\tclassic\t9\t3\t0\t2\t61.000\t0.845\t190.500\n'
  printf 'Tab\\tname\t4\texpert\tno-guessing\t1\t1\t1\t1\t-\t-\t1.000\n'
}
{ byte 3; statistics; } >"$out/statistics/written"
{ byte 6; statistics; printf 'Cube\t1\tbeginner\tclassic\t1\t1\t1\t1\t2.000\t1.000\t2.000\r\n'
  printf '# a note\ngarbage\r\r\nCube\t5\tbeginner\tclassic\t1\t0\t0\t0\t-\t-\t0.000\n'; } \
  >"$out/statistics/edited"
{ byte 1; printf 'Quarvel statistics 2\nCube\t1\n'; } >"$out/statistics/later"
