#!/bin/sh
# Runs ctest (the command line given) and keeps its output short: a passed
# test is only counted, and a line tells how far the suite is at every tenth
# of it and at least every half minute; failures, with their output, and the
# summary are printed whole. Ends with ctest's status.
#   test-summary.sh ctest ARGUMENT...
status_file=$(mktemp)
trap 'rm -f "$status_file"' EXIT
{ "$@" 2>&1; echo $? >"$status_file"; } | {
  total=0 passed=0 reported=0 last=$(date +%s)
  while IFS= read -r line; do
    case $line in
      *"Start "*[0-9]": "*) continue ;;
      *" Passed "*" sec")
        passed=$((passed + 1))
        total=${line#*/}
        total=${total%% *}
        now=$(date +%s)
        if [ $((passed * 10 / total)) -gt $((reported * 10 / total)) ] || [ $((now - last)) -ge 30 ]; then
          echo "tests: $passed of $total passed"
          reported=$passed last=$now
        fi
        ;;
      *) echo "$line"; last=$(date +%s) ;;
    esac
  done
}
exit "$(cat "$status_file")"
