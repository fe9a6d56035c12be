#!/usr/bin/env bash
# Installs the Debian packages in a fresh Debian tree (scripts/debian-tree,
# fetched beforehand with the packages apt needs) as a user's apt does, with
# recommendations, without any network; reads the simulated servo there as an
# ordinary user; validates the AppStream metadata with that release's
# appstreamcli; and purges the packages, after which the tree holds what it
# held before.
#   tree_check.sh <tree tarball> <folder of the .deb files> [log folder]
set -uo pipefail
tarball=$1
debs=$2
logs=${3:-$(mktemp -d)}
[ "$(id -u)" -eq 0 ] || { echo "FAIL: the tree check needs root (a chroot)"; exit 1; }
[ -s "$tarball" ] || { echo "FAIL: no Debian tree $tarball (scripts/debian-tree makes it)"; exit 1; }
cli=$(ls "$debs"/kestrune-cli_*.deb 2>/dev/null | head -n 1)
window=$(ls "$debs"/kestrune_*.deb 2>/dev/null | head -n 1)
[ -n "$cli" ] && [ -n "$window" ] || { echo "FAIL: no kestrune and kestrune-cli packages in $debs"; exit 1; }
mkdir -p "$logs"
# In memory where there is room: the tree is unpacked and thrown away.
scratch=/tmp
[ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 {print $4}')" -gt 4000000 ] 2>/dev/null && scratch=/dev/shm
work=$(mktemp -d -p "$scratch")
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root"
tar -C "$root" -xf "$tarball" || { echo "FAIL: cannot unpack $tarball"; exit 1; }
mkdir -p "$root/tmp/debs"
cp "$cli" "$window" "$root/tmp/debs/"
# The packages' own files (not their folders), which a purge must take away.
for deb in "$cli" "$window"; do dpkg-deb --contents "$deb"; done |
  awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$root/tmp/debs/files"
release=$(. "$root/etc/os-release" && echo "${VERSION_CODENAME:-?}")

# The steps run in the tree in a mount and network namespace of their own: no
# network, and the machine's serial ports masked so that nothing there can
# reach the console.
cat >"$root/tmp/steps" <<'STEPS'
set -u
step() { echo "== $* ($(date +%T))"; }
export DEBIAN_FRONTEND=noninteractive
# Without fsync: the tree is thrown away.
apt_install() { apt-get install -y -q -o APT::Install-Recommends=true -o Dpkg::Options::=--force-unsafe-io "$@"; }
packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort; }
packages >/tmp/out/packages-before

step "apt install ./kestrune-cli"
apt_install /tmp/debs/kestrune-cli_*.deb >/tmp/out/apt-cli.log 2>&1; echo $? >/tmp/out/apt-cli.rc
packages | comm -13 /tmp/out/packages-before - >/tmp/out/packages-cli

step "kestrune-cli reads the simulated servo as an ordinary user"
runuser -u tester -- sh -c '
  folder=$HOME/.config/Kestrune
  mkdir -p "$folder"
  kestrune-servo-sim --folder "$folder" --port 1 --quiet & sim=$!
  i=0; while [ ! -L "$folder/ports/COM1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  timeout 60 kestrune-cli read --port COM1 -o "$HOME/read.txt"; echo $? >"$HOME/read.rc"
  kill $sim; wait $sim' >/tmp/out/read.log 2>&1
cp /home/tester/read.txt /home/tester/read.rc /tmp/out/ 2>/dev/null

step "apt install ./kestrune"
apt_install /tmp/debs/kestrune_*.deb >/tmp/out/apt-window.log 2>&1; echo $? >/tmp/out/apt-window.rc
env -u DISPLAY kestrune --version >/tmp/out/window-version 2>&1; echo $? >>/tmp/out/window-version

packages >/tmp/out/packages-installed
cp /usr/share/metainfo/org.kestrune.kestrune.metainfo.xml /tmp/metainfo.xml

step "apt purge --autoremove"
apt-get purge -y -q --autoremove kestrune kestrune-cli >/tmp/out/purge.log 2>&1; echo $? >/tmp/out/purge.rc
apt-get autoremove --purge -y -q >>/tmp/out/purge.log 2>&1
dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 != "ii" || $2 ~ /^kestrune/ {print}' \
  >/tmp/out/packages-left
while read -r f; do [ -e "$f" ] || [ -L "$f" ] && echo "$f"; done </tmp/debs/files >/tmp/out/files-left
packages >/tmp/out/packages-after

# After the purge, so that the validator's own packages stay out of it.
step "appstreamcli validate --pedantic (this release's)"
apt_install appstream >/tmp/out/apt-appstream.log 2>&1
appstreamcli --version >/tmp/out/appstream-version 2>&1
appstreamcli validate --pedantic --no-net /tmp/metainfo.xml >/tmp/out/appstream.log 2>&1
echo $? >/tmp/out/appstream.rc
STEPS
mkdir -p "$root/tmp/out"
echo "-- Debian $release tree from $(basename "$tarball")"
unshare -m -n --propagation private bash -c '
  root=$1
  mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" || exit 1
  for tty in "$root"/dev/ttyS*; do [ -e "$tty" ] && { mount --bind /dev/null "$tty" || exit 1; }; done
  exec chroot "$root" bash /tmp/steps' _ "$root"
cp -r "$root/tmp/out/." "$logs/"
out=$root/tmp/out

fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else
    echo "FAIL: $1"; diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | head -n 20 | sed 's/^/  /'; fail=1
  fi
}
value() { cat "$out/$1" 2>/dev/null || echo "<none>"; }
expect "apt installs kestrune-cli offline" "$(value apt-cli.rc)" 0
[ "$(value apt-cli.rc)" = 0 ] || tail -n 20 "$out/apt-cli.log"
echo "   it brought $(grep -c . "$out/packages-cli") packages"
expect "no GUI library, X, font or display came with kestrune-cli" \
  "$(grep -E '^(libqt6(gui|widgets|opengl|xcb)|qt6-qpa-plugins|libx11|libxcb|libgl1|libwayland|fonts-)' \
    "$out/packages-cli")" ""
# What the README says of a plain install: Qt Core recommends Qt's translations.
expect "Qt's translations came with it, through Qt Core's recommendation" \
  "$(grep -cx qt6-translations-l10n "$out/packages-cli")" 1
expect "kestrune-cli read the simulated servo as a user (exit 0)" "$(value read.rc)" 0
expect "and wrote its factory settings" "$(od -An -c "$out/read.txt" 2>/dev/null)" \
  "$(printf '3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n' | od -An -c)"
[ "$(value read.rc)" = 0 ] || cat "$out/read.log"
expect "apt installs kestrune offline" "$(value apt-window.rc)" 0
[ "$(value apt-window.rc)" = 0 ] || tail -n 20 "$out/apt-window.log"
expect "kestrune --version runs there" "$(tail -n 1 "$out/window-version")" 0
expect "appstreamcli validate --pedantic ($(value appstream-version | head -n 1)) passes" \
  "$(value appstream.rc)" 0
sed 's/^/   /' "$out/appstream.log"
expect "apt purges both packages" "$(value purge.rc)" 0
expect "no package left half-installed or with its configuration" "$(value packages-left)" ""
expect "no file of the packages is left" "$(value files-left)" ""
# apt's autoremove keeps what a package of the fresh tree recommends (apt
# itself recommends ca-certificates) and what is marked important (mount, and
# on Debian 13 systemd): said, not failed.
kept=$(comm -13 "$out/packages-before" "$out/packages-after" | tr '\n' ' ')
[ -z "$kept" ] || echo "   kept by apt after the purge and autoremove: $kept"
[ $fail -eq 0 ] || echo "The tree's logs: $logs"
exit $fail
