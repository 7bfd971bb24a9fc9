#!/bin/sh
# check-coverage.sh COMPILE_COMMANDS TEST_FOLDER: every file of the build is
# compiled with AddressSanitizer and UndefinedBehaviorSanitizer; an ignore
# list, where one is given, names nothing but the test folder and Google
# Test, so no function of the program's own (inline ones compiled into a test
# object among them) goes unchecked.
commands=$1 tests=$2
[ -f "$commands" ] || { echo "no $commands"; exit 1; }
status=0
problems=$(awk '
  /"command":/ { command = $0 }
  /"file":/ {
    file = $0; sub(/.*"file": *"/, "", file); sub(/".*/, "", file); count++
    if (command !~ /-fsanitize=address,undefined/) print "compiled without the sanitizers: " file
  }
  END { if (count == 0) print "no compile commands" }' "$commands")
[ -z "$problems" ] || { echo "$problems"; status=1; }
for list in $(grep -o -- '-fsanitize-ignorelist=[^ "]*' "$commands" | sort -u | cut -d= -f2); do
  wide=$(grep -v '^#' "$list" | grep . | grep -v -e "^src:$tests/" -e '^src:/usr/include/gtest/' \
    -e '^src:/usr/include/gmock/')
  [ -z "$wide" ] || { echo "the ignore list $list spares more than the tests: $wide"; status=1; }
done
[ "$status" -eq 0 ] && echo "every file is compiled with the sanitizers; only the tests' own functions are spared"
exit "$status"
