#!/bin/sh
# Installs the Debian packages named on the command line that are not yet
# installed: directly as root, through sudo for a user allowed to use it.
# Anyone else gets one line with the command to run as root, and status 1.
#   install-packages.sh [--then COMMAND] PACKAGE...
# COMMAND (one word-split string) is added to that line, for what the
# caller still has to do once the packages are there.
then=
if [ "${1:-}" = "--then" ]; then
  then=$2
  shift 2
fi

missing=
for package in "$@"; do
  dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed' \
    || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=
elif command -v sudo >/dev/null 2>&1 &&
     { sudo -n true 2>/dev/null || id -nG | tr ' ' '\n' | grep -qx -e sudo -e admin -e wheel; }; then
  as_root=sudo
else
  # A pristine system has no package lists yet: the line fetches them first.
  command="apt-get update && apt-get install -y$missing"
  [ -z "$then" ] || command="$command && $then"
  echo "Installing packages needs root; as root, run: $command" >&2
  exit 1
fi

# No input: a run without a terminal (CI) must not wait for an answer.
apt() { $as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null; }
echo "Installing:$missing"
# Lists fetched within the hour (a moment ago, for make) are fetched again
# only when the install cannot find a package in them.
if find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -mmin -60 2>/dev/null | grep -q .; then
  apt install --simulate -qq $missing >/dev/null 2>&1 || fresh_lists=no
else
  fresh_lists=no
fi
if [ "${fresh_lists:-yes}" = no ]; then
  echo "Fetching the package lists"
  apt update -qq || exit 1
fi
# apt's status lines (what it downloads and installs, and how far it is)
# become a short line at every tenth of the way, so a download of minutes is
# never silent; the rest of its output and dpkg's is left out, its errors
# still go to standard error.
status_file=$(mktemp)
{ apt install -y -qq -o APT::Status-Fd=1 $missing; echo $? >"$status_file"; } |
  awk -F: '
    $1 == "dlstatus" || $1 == "pmstatus" {
      phase = $1 == "dlstatus" ? "Downloading" : "Installing"
      percent = -1
      for (i = 3; i <= NF && percent < 0; i++) if ($i ~ /^[0-9]+(\.[0-9]+)?$/) percent = $i + 0
      if (percent < 0) next
      if (phase != shown || int(percent / 10) > last) {
        printf "%s: %d %%\n", phase, percent; fflush()
        shown = phase; last = int(percent / 10)
      }
    }
    $1 == "pmerror" { print; fflush() }'
status=$(cat "$status_file")
rm -f "$status_file"
exit "$status"
