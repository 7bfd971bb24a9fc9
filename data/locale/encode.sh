#!/bin/sh
# Writes every language file from its UTF-8 source in utf8/: the program reads
# UTF-16 little-endian with a byte order mark and CR LF line ends, which git
# cannot show as text, so the sources are what gets reviewed and edited.
set -eu
here=$(dirname "$0")
for source in "$here"/utf8/*.txt; do
  name=$(basename "$source" .txt)
  {
    printf '\377\376'
    sed 's/$/\r/' "$source" | iconv -f UTF-8 -t UTF-16LE
  } > "$here/$name.lang.new"
  mv "$here/$name.lang.new" "$here/$name.lang"
done
