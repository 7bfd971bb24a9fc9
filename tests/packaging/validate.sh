#!/usr/bin/env bash
# The AppStream file, the desktop entry and the manual pages as installed,
# through the validators a distribution runs: any error or warning fails.
set -uo pipefail
made=$1 sources=$2
failures=0 skipped=0 checked=0
check() {  # tool what command...
  local tool=$1 what=$2 output
  shift 2
  if ! command -v "$tool" >/dev/null; then
    echo "no $tool: $what not checked"
    skipped=$((skipped + 1))
    return
  fi
  checked=$((checked + 1))
  if ! output=$("$@" 2>&1) || [ -n "$output" ]; then
    echo "FAIL: $what"
    echo "$output"
    failures=$((failures + 1))
  fi
}
metainfo() {  # infos are advice; errors and warnings fail
  local output status
  output=$(appstreamcli validate --no-net --no-color "$1" 2>&1); status=$?
  echo "$output" | grep -E '^(E|W):'
  return $status
}
check appstreamcli "the AppStream file" metainfo "$made"/*.metainfo.xml
check desktop-file-validate "the desktop entry" desktop-file-validate "$made"/*.desktop
manual_page() {  # groff's warnings, not the page itself
  LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null
}
for page in "$sources"/*.6; do
  check man "the manual page $(basename "$page")" manual_page "$page"
done
[ "$failures" -eq 0 ] || exit 1
# None of the validators here: the check could not run (a skip, or under
# CI=true a failure).
if [ "$checked" -eq 0 ]; then
  echo "could not run: no validator installed"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
echo "checked $checked, skipped $skipped"
