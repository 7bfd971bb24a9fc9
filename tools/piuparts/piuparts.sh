#!/bin/sh
# The packages through piuparts: installed together on a pristine root of
# this release, removed and purged, with nothing left behind. Run as root.
# The pristine root (mmdebstrap's minimal one, the base piuparts expects) is
# kept in the cache folder for the next run.
#   piuparts.sh [--cache FOLDER] PACKAGE.deb...
set -eu
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quarvel-piuparts
if [ "${1:-}" = "--cache" ]; then
  cache=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--cache FOLDER] PACKAGE.deb..." >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "piuparts needs root" >&2; exit 1; }
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
base=$cache/$codename-minbase.tar.gz
mkdir -p "$cache"
if [ ! -s "$base" ]; then
  echo "== A pristine $codename root for piuparts (mmdebstrap)"
  # mmdebstrap tells the tarball by the name's ending.
  mmdebstrap --quiet --variant=minbase "$codename" "$cache/making.tar.gz"
  mv "$cache/making.tar.gz" "$base"
fi
echo "== piuparts:" "$@"
log=$cache/piuparts.log
rm -f "$log"
if piuparts --keep-sources-list --distribution="$codename" --basetgz="$base" \
     --log-file="$log" "$@" >/dev/null 2>&1; then
  grep -o 'PASS: .*' "$log"
else
  echo "piuparts failed; its log: $log (last lines below)" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
