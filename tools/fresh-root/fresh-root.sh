#!/usr/bin/env bash
# Tries the README's Quick start as a new user would: makes a pristine Debian
# root (priority "important" plus git) with mmdebstrap, from the archive this
# machine's own apt sources name, and inside it, with no display and no input:
#   1. an ordinary user without sudo runs the test command: one line must
#      tell what to run as root;
#   2. root runs the first command as the README writes it (timed): it must
#      install and build on its own and, with no display, say so in one line;
#      then the test command (timed);
#   3. root builds the Debian package (timed), which lintian must pass, and
#      piuparts installs, removes and purges it on a pristine root;
#   4. on a second pristine root the package is installed with apt-get and
#      started by an ordinary user under a virtual X server: it must draw,
#      log under the user's state folder and write nothing into its tree;
#   5. on a third pristine root, root runs the line the user of step 1 was
#      given, exactly as printed: it must install what the test command
#      needs.
# Every step must show its progress: no minute passes without a line of
# output. With --sudo-user, a user with sudo rights also runs the test
# command on a fourth pristine root (timed). Not part of the suite: it
# downloads a few hundred megabytes and takes a while. Run as root.
# --cpus N runs everything inside on the first N processors (the build's
# job count follows); --picture FILE keeps the screen of the installed run.
#   tools/fresh-root/fresh-root.sh [--sudo-user] [--cpus N] [--picture FILE] [--work DIR] [--keep]
set -euo pipefail

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
arguments=("$@")
picture=
sudo_user=
keep=
cpus=
work_parent=${TMPDIR:-/tmp}
while [ $# -gt 0 ]; do
  case $1 in
    --sudo-user) sudo_user=1 ;;
    --keep) keep=1 ;;
    --cpus) cpus=$2; shift ;;
    --picture) picture=$(realpath "$2"); shift ;;
    --work) work_parent=$2; shift ;;
    *) echo "usage: $0 [--sudo-user] [--cpus N] [--picture FILE] [--work DIR] [--keep]" >&2; exit 2 ;;
  esac
  shift
done
[ "$(id -u)" -eq 0 ] || { echo "run as root (mmdebstrap and chroot need it)" >&2; exit 1; }
sh "$repo/tools/packages/install-packages.sh" mmdebstrap piuparts

# Mounts made here vanish with this process.
if [ -z "${QUARVEL_FRESH_ROOT_PRIVATE:-}" ]; then
  export QUARVEL_FRESH_ROOT_PRIVATE=1
  exec unshare --mount --propagation private "$0" "${arguments[@]}"
fi

codename=$(. /etc/os-release && echo "$VERSION_CODENAME")

# "deb URI SUITE COMPONENTS" for every enabled entry of this machine's apt
# sources whose suite belongs to this release, in one-line and deb822 form.
archive_lines() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v release="$codename" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        uri = $i; suite = $(i + 1); components = ""
        for (j = i + 2; j <= NF && $j !~ /^#/; j++) components = components " " $j
        if (index(suite, release) == 1) print "deb " uri " " suite components
      }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v release="$codename" '
      function flush(   u, s, nu, ns, us, ss) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          nu = split(uris, us, " "); ns = split(suites, ss, " ")
          for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
            if (index(ss[s], release) == 1) print "deb " us[u] " " ss[s] " " components
        }
        types = uris = suites = components = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
        if (key == "types") types = $0
        else if (key == "uris") uris = $0
        else if (key == "suites") suites = $0
        else if (key == "components") components = $0
        else if (key == "enabled") enabled = tolower($0)
      }
      END { flush() }' "$file"
  done
}

mapfile -t archives < <(archive_lines)
[ ${#archives[@]} -gt 0 ] || { echo "no apt source of $codename on this machine" >&2; exit 1; }

# The Quick start as the README writes it: the lines indented by four spaces
# in its section; the second one is the test command.
mapfile -t quick_start < <(awk '/^## /{inside = ($0 == "## Quick start")} inside && /^    [^ ]/{sub(/^    /, ""); print}' "$repo/README.md")
[ ${#quick_start[@]} -eq 2 ] || { echo "the Quick start is not two commands" >&2; exit 1; }
first_command=${quick_start[0]}
test_command=${quick_start[1]}

work=$(mktemp -d "$work_parent/quarvel-fresh-root.XXXXXX")
roots=()
release_roots() {
  local root process status=$?
  # A process that ends between the listing and the kill is no failure.
  set +e
  for root in "${roots[@]}"; do
    # What the runs left behind inside (a virtual X server, an agent).
    for process in /proc/[0-9]*; do
      [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ] && kill -9 "${process#/proc/}" 2>/dev/null
    done
    umount --recursive "$root/dev" "$root/proc" "$root/sys" 2>/dev/null ||
      umount --recursive --lazy "$root/dev" "$root/proc" "$root/sys" 2>/dev/null
  done
  if [ -n "$keep" ]; then
    echo "kept $work"
  else
    # Never into a mount that is still there; the mount points themselves
    # go once they are empty folders again.
    rm -rf --one-file-system "$work" 2>/dev/null
    [ ! -d "$work" ] || find "$work" -xdev -depth -type d -empty -delete 2>/dev/null
    [ ! -e "$work" ] || echo "left behind: $(find "$work" -maxdepth 3 | head -n 5 | tr '\n' ' ')"
  fi
  exit "$status"
}
trap release_roots EXIT

figures=()
timed() {  # label command...: runs the command, adds its time to the figures
  local label=$1 start status
  shift
  start=$(date +%s)
  "$@" && status=0 || status=$?
  figures+=("$(printf '%-44s %4d s  (exit %d)' "$label" $(($(date +%s) - start)) "$status")")
  return "$status"
}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# watched log command...: runs the command with its output (both streams)
# into the log, and fails when a minute passes without a line of it, as a
# user would wonder whether anything is happening.
longest_silence_allowed=60
watched() {
  local log=$1 start status silence
  shift
  printf -v start '%(%s)T' -1
  "$@" > >(while IFS= read -r line; do printf '%(%s)T %s\n' -1 "$line"; done >"$log.stamped") 2>&1 \
    && status=0 || status=$?
  # The stamping ends with the command's output; its last line is written.
  wait $! 2>/dev/null
  cut -d' ' -f2- "$log.stamped" >"$log"
  printf '%(%s)T (the end)\n' -1 >>"$log.stamped"
  silence=$(awk -v start="$start" '
    { gap = $1 - (NR == 1 ? start : last); if (gap > longest) { longest = gap; line = $0 }; last = $1 }
    END { printf "%d %s\n", longest, line }' "$log.stamped")
  if [ "${silence%% *}" -gt "$longest_silence_allowed" ]; then
    fail "$(basename "$log"): ${silence%% *} s without a line, until: ${silence#* }"
  fi
  return "$status"
}

echo "== release $codename, from:"
printf '   %s\n' "${archives[@]}"
timed "pristine root (mmdebstrap)" \
  mmdebstrap --quiet --variant=important --include=git "$codename" "$work/pristine.tar" "${archives[@]}"

# new_root name: a fresh copy of the pristine root, with /dev, /proc, /sys,
# in $made_root. Not to be called in a subshell: the list of roots to
# release on exit is this shell's.
new_root() {
  made_root=$work/$1
  mkdir "$made_root"
  tar -C "$made_root" -xf "$work/pristine.tar"
  cp /etc/resolv.conf "$made_root/etc/resolv.conf"
  roots+=("$made_root")
  mount --rbind /dev "$made_root/dev"
  mount -t proc proc "$made_root/proc"
  mount --rbind /sys "$made_root/sys"
}
# inside root user command: a login-like environment, no display, no input
inside() {
  local root=$1 user=$2 home
  shift 2
  home=$(chroot "$root" getent passwd "$user" | cut -d: -f6)
  ${cpus:+taskset -c 0-$((cpus - 1))} chroot --userspec="$user:$user" "$root" env -i HOME="$home" USER="$user" LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/local/games:/usr/games \
    sh -c "$*" </dev/null
}
clone_into() {  # root user: the repository's current commit in ~user/quarvel
  local root=$1 user=$2 home
  home=$(chroot "$root" getent passwd "$user" | cut -d: -f6)
  git clone -q --no-checkout "$repo" "$root$home/quarvel"
  git -C "$root$home/quarvel" checkout -q "$(git -C "$repo" rev-parse HEAD)"
  chroot "$root" chown -R "$user:$user" "$home/quarvel"
}

new_root quick-start
root=$made_root
chroot "$root" useradd -m -s /bin/sh player
clone_into "$root" root
clone_into "$root" player

echo "== a user without sudo: $test_command"
if inside "$root" player "cd ~/quarvel && $test_command" >"$work/user.out" 2>"$work/user.err"; then
  fail "the test command succeeded for a user who cannot install packages"
fi
cat "$work/user.err"
[ "$(wc -l <"$work/user.err")" -eq 1 ] && grep -q 'as root, run: ' "$work/user.err" \
  || fail "a user without sudo is not told in one line what to run as root"
hint=$(sed -n 's/.*as root, run: //p' "$work/user.err" | head -n 1)

echo "== root, no display: $first_command (the first, so that it installs and builds alone)"
timed "root: $first_command" watched "$work/run.log" inside "$root" root "cd ~/quarvel && $first_command" \
  && fail "the program started with no display"
grep -i 'no display' "$work/run.log" || fail "no display message: $(tail -n 3 "$work/run.log")"
# The line says how to start this copy, the one in the build folder.
grep -qF 'xvfb-run ./build/quarvel gives it' "$work/run.log" \
  || fail "the no-display line does not name ./build/quarvel: $(grep -i 'no display' "$work/run.log")"
# The first start builds the game alone.
[ -e "$root/root/quarvel/build/tests" ] && fail "the first start built the tests"

echo "== root: $test_command"
timed "root: $test_command" watched "$work/test.log" inside "$root" root "cd ~/quarvel && $test_command" \
  || fail "the test command failed as root (tail of its output below)"
tail -n 15 "$work/test.log"
noise=$(cat "$work/run.log" "$work/test.log" | grep -cE "Entering directory|Leaving directory|XDG_RUNTIME_DIR|QStandardPaths" || true)
[ "$noise" -eq 0 ] || fail "$noise lines of make's folders or Qt's runtime folder in the output"
longest=$(cat "$work/run.log" "$work/test.log" | awk '{ if (length($0) > n) n = length($0) } END { print n }')
echo "   the longest line of the first start and the tests: $longest characters"

echo "== root: ./dev.sh package"
timed "root: ./dev.sh package" watched "$work/package.log" inside "$root" root "cd ~/quarvel && ./dev.sh package" \
  || fail "the package was not built or lintian did not pass it (tail of its output below)"
tail -n 8 "$work/package.log"
# The program's package and its data's.
debs=("$root"/root/quarvel/build-package/quarvel*.deb)
[ -e "${debs[0]}" ] || debs=()

if [ ${#debs[@]} -gt 0 ]; then
  echo "== piuparts"
  timed "piuparts (install, remove, purge)" sh "$repo/tools/piuparts/piuparts.sh" --cache "$work/piuparts" \
    "${debs[@]}" >"$work/piuparts.out" 2>&1 || fail "piuparts did not pass the packages (its output below)"
  tail -n 8 "$work/piuparts.out"

  echo "== the packages on a pristine root, started by a user under Xvfb"
  new_root package
  installed=$made_root
  cp "${debs[@]}" "$installed/tmp/"
  chroot "$installed" useradd -m -s /bin/sh player
  names=$(printf ' /tmp/%s' "${debs[@]##*/}")
  timed "apt-get install$names" inside "$installed" root \
    "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq$names" \
    >"$work/apt.log" 2>&1 || fail "the package did not install: $(tail -n 3 "$work/apt.log")"
  # Only the tools to look at it, after the package brought its own.
  inside "$installed" root "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb xauth xdotool imagemagick" \
    >>"$work/apt.log" 2>&1
  touch "$installed/tmp/before-run"
  cat >"$installed/tmp/look.sh" <<'LOOK'
quarvel & program=$!
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Quarvel$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
sleep 3
import -window root /tmp/installed.png
[ -n "$window" ] && xdotool windowfocus --sync "$window" key Escape
wait $program
LOOK
  inside "$installed" player 'xvfb-run -a -s "-screen 0 1024x768x24" sh /tmp/look.sh' >"$work/installed.out" 2>&1 \
    || fail "the installed program did not end well: $(tail -n 3 "$work/installed.out")"
  [ -z "$picture" ] || { cp "$installed/tmp/installed.png" "$picture" && echo "picture: $picture"; }
  log=$installed/home/player/.local/state/quarvel/quarvel.log
  if [ -f "$log" ]; then
    tr -d '\r' <"$log"
    grep -q ERROR "$log" && fail "the installed program logged an error"
    grep -q Stopped "$log" || fail "the installed program did not stop cleanly"
  else
    fail "no log under the user's state folder"
  fi
  written=$(find "$installed/usr" -newer "$installed/tmp/before-run" -print | head -n 5)
  [ -z "$written" ] || fail "the installed program wrote into the system: $written"
else
  fail "no package to install"
fi

echo "== root on a pristine root: the line the user without sudo was given"
if [ -n "$hint" ]; then
  echo "   $hint"
  new_root hint
  hinted=$made_root
  chroot "$hinted" useradd -m -s /bin/sh player
  clone_into "$hinted" player
  timed "root: the line given to the user" watched "$work/hint.log" inside "$hinted" root "$hint" \
    || fail "the line given to the user failed as printed: $(tail -n 3 "$work/hint.log")"
  # After it the user can go on: nothing of the test command's is missing.
  inside "$hinted" player "cd ~/quarvel && make deps-test" >"$work/hint-after.log" 2>&1 \
    || fail "after the line, the user still cannot install: $(tail -n 3 "$work/hint-after.log")"
else
  fail "no line to run as root was given"
fi

if [ -n "$sudo_user" ]; then
  echo "== a user with sudo rights: $test_command"
  new_root sudo-user
  sudoer=$made_root
  inside "$sudoer" root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo" \
    >"$work/sudo-install.log" 2>&1 || fail "sudo did not install: $(tail -n 3 "$work/sudo-install.log")"
  chroot "$sudoer" useradd -m -s /bin/sh -G sudo builder
  # No terminal to type a password on: this user may use sudo without one.
  echo 'builder ALL=(ALL:ALL) NOPASSWD: ALL' >"$sudoer/etc/sudoers.d/builder"
  clone_into "$sudoer" builder
  timed "sudo user: $test_command" watched "$work/sudo.log" inside "$sudoer" builder "cd ~/quarvel && $test_command" \
    || fail "the test command failed for a user with sudo rights"
  tail -n 5 "$work/sudo.log"
fi

echo "== figures (${cpus:-$(nproc)} processors of $(nproc))"
printf '%s\n' "${figures[@]}"
[ "$failures" -eq 0 ] || { echo "$failures failure(s); outputs in $work"; keep=1; exit 1; }
echo "the Quick start works on a pristine root"
