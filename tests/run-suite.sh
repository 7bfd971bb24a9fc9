#!/usr/bin/env bash
# Runs the suite: tests/run-suite.sh ctest --test-dir BUILD [ctest options...]
# under a virtual X server of its own, for the tests that draw (the end-to-end
# scripts start one each). A test that could not run fails the run: ctest
# counts a skip as a pass, and a suite whose X server or GL broke would
# otherwise pass with every drawing test left out. The tests that could not
# run are named in one line, with their reasons, after ctest's own summary.
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 ctest --test-dir BUILD [ctest options...]" >&2; exit 2; }

scratch=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$scratch"' EXIT

# -displayfd picks a free display and writes its number once the server takes
# connections; -noreset keeps it up when its last client leaves, so a test
# connecting at that moment still finds it. Without a server the run goes on:
# the tests that need one then say so, and the run fails naming them.
unset DISPLAY
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" \
    >"$scratch/server.log" 2>&1 &
  server=$!
  for _ in $(seq 1 300); do
    [ -s "$scratch/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$scratch/display" ]; then
    export DISPLAY=:$(tr -d ' \n' <"$scratch/display")
  else
    echo "the suite's X server did not start: $(tail -n 1 "$scratch/server.log")"
    kill "$server" 2>/dev/null
    server=
  fi
else
  echo "no Xvfb: the suite runs without an X server"
fi

"$@" --output-junit "$scratch/results.xml"
status=$?

# ctest's JUnit file holds each test's output. A test could not run when its
# status is "notrun" (a skip) or when it failed saying "could not run:" (as
# the tests do under CI=true); the reason is what follows those words, or
# else the last line the test wrote.
if [ -f "$scratch/results.xml" ]; then
  not_run=$(awk '
    function unescape(text) {
      gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
      gsub(/&apos;/, "'"'"'", text); gsub(/&amp;/, "\\&", text)
      return text
    }
    /<testcase / {
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
      skipped = ($0 ~ /status="notrun"/); reason = ""; last = ""; given = ""; inside = 1
      next
    }
    inside && /<skipped message="/ {
      given = $0; sub(/.*<skipped message="/, "", given); sub(/".*/, "", given)
    }
    inside && !/<skipped |<\/testcase>/ {
      line = $0; sub(/.*<system-out>/, "", line); sub(/<\/system-out>.*/, "", line)
      if (reason == "" && line ~ /could not run: /) { reason = line; sub(/.*could not run: /, "", reason) }
      if (line ~ /[^ \t\r]/) last = line
    }
    inside && /<\/testcase>/ {
      inside = 0
      if (reason == "" && !skipped) next
      if (reason == "") reason = (last != "" ? last : given)
      reason = unescape(reason); gsub(/^[ \t]+|[ \t\r]+$/, "", reason)
      names[reason] = names[reason] (names[reason] == "" ? "" : ", ") name
      count[reason]++; total++
    }
    END {
      if (total == 0) exit
      printf "%d test%s could not run:", total, total == 1 ? "" : "s"
      separator = " "
      for (reason in names) {
        printf "%s%s (%d): %s", separator, reason, count[reason], names[reason]
        separator = "; "
      }
      printf "\n"
    }' "$scratch/results.xml")
  if [ -n "$not_run" ]; then
    echo "FAIL: $not_run"
    status=1
  fi
else
  echo "FAIL: ctest wrote no results"
  status=1
fi
exit "$status"
