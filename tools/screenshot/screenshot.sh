#!/usr/bin/env bash
# Writes a screenshot of a game in progress, drawn by the game's own frame
# code under a virtual X server. Uses the boards and art of the build folder
# when they are there.
#
#   tools/screenshot/screenshot.sh [OUTPUT.png] [extra quarvel-screenshot options]
#
# BUILD names the build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD:-$root/build}"
output="${1:-$root/screenshot.png}"
shift || true
if [ ! -x "$build/quarvel-screenshot" ]; then
  cmake -S "$root" -B "$build" >/dev/null
  cmake --build "$build" --target quarvel-screenshot -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/config" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/quarvel-screenshot" --data "$build" "$@" "$output"
