#!/bin/sh
# Runs ctest (the command line given) and keeps its output short: a passed
# test is only counted, and a line tells how far the suite is at every tenth
# of it, and every half minute while it waits for slow tests, naming them;
# failures, with their output, and the summary are printed whole. Ends with
# ctest's status.
#   test-summary.sh ctest ARGUMENT...
status_file=$(mktemp)
trap 'rm -f "$status_file"' EXIT
tick="@@ test-summary tick"
{
  # The clock of the half-minute lines: ctest says nothing while tests run.
  # Its sleep holds no end of the pipe, so the pipe closes with ctest.
  while sleep 10 >/dev/null 2>&1; do echo "$tick"; done &
  ticker=$!
  "$@" 2>&1
  echo $? >"$status_file"
  kill "$ticker"
} | {
  total=0 passed=0 reported=0 running="" last=$(date +%s)
  # running: the names of the tests started and not yet ended, each after a |.
  while IFS= read -r line; do
    case $line in
      "$tick")
        now=$(date +%s)
        if [ $((now - last)) -ge 30 ] && [ -n "$running" ]; then
          # The oldest of them, its name cut short: some names are long.
          oldest=${running#|}
          oldest=${oldest%%|*}
          echo "tests: $passed passed, waiting for $oldest" | cut -c 1-100
          last=$now
        fi
        ;;
      *"Start "*[0-9]": "*)
        name=${line#*: }
        running="$running|$name"
        ;;
      *" Test "*"#"*": "*)
        name=${line#*: }
        name=${name%% *}
        remaining=""
        set -f
        old_ifs=$IFS IFS="|"
        for entry in $running; do
          [ -z "$entry" ] || [ "$entry" = "$name" ] || remaining="$remaining|$entry"
        done
        IFS=$old_ifs
        set +f
        running=$remaining
        total=${line#*/}
        total=${total%% *}
        case $line in
          *" Passed "*" sec")
            passed=$((passed + 1))
            now=$(date +%s)
            if [ $((passed * 10 / total)) -gt $((reported * 10 / total)) ] || [ $((now - last)) -ge 30 ]; then
              echo "tests: $passed of $total passed"
              reported=$passed last=$now
            fi
            ;;
          *) echo "$line"; last=$(date +%s) ;;
        esac
        ;;
      *) echo "$line"; last=$(date +%s) ;;
    esac
  done
}
exit "$(cat "$status_file")"
