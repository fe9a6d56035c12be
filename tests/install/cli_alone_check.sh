#!/usr/bin/env bash
# Installs the kestrune-cli package alone, as "apt install ./kestrune-cli_*.deb"
# with its recommendations, in a fresh minimal Debian tree made from this
# machine's own apt sources, and runs its programs there: nothing of a desktop
# may come with it, and as root it reads a simulated servo (cli_alone_read.sh). The tree lives only while mmdebstrap runs.
# Exits 77 (skipped, with the reason) where the tree cannot be made.
#   cli_alone_check.sh <cpack executable> <build folder> <kestrune-cli executable>
#                      <servo-sim executable>
set -uo pipefail
cpack=$1
build=$2
build_cli=$3
build_sim=$4
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
sources=/etc/apt/sources.list.d/debian.sources
command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed (scripts/install-deps installs it)"
[ -r "$sources" ] || skip "no apt sources in $sources to make the tree from"
[ "$(id -u)" -eq 0 ] || skip "making the tree needs root (mmdebstrap's root mode)"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || skip "/etc/os-release names no release to make the tree of"

# The work folder in the build tree, kept with its logs when the check fails
# (a skip, 77, is no failure).
. "$(dirname "$0")/../../scripts/failed-logs"
work=$(failed_logs_folder install-cli-alone) || exit 1
trap 'status=$?; [ $status -ne 77 ] || status=0; failed_logs_keep $status "$work"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/kestrune-cli_*.deb) || exit 1

# In a mount namespace of its own with the machine's serial ports masked, so
# that nothing run in the tree can reach the console on /dev/ttyS0.
unshare -m --propagation private bash -c '
  for tty in /dev/ttyS*; do [ -e "$tty" ] && { mount --bind /dev/null "$tty" || exit 1; }; done
  exec "$@"' _ \
  mmdebstrap --mode=root --variant=apt --format=null --quiet \
    --customize-hook="copy-in $deb /tmp" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y \
        /tmp/$(basename "$deb") >$work/apt.log 2>&1; echo \$? >$work/apt.rc" \
    --customize-hook="chroot \"\$1\" dpkg-query -W -f='\${Package}\n' >$work/installed" \
    --customize-hook="chroot \"\$1\" kestrune-cli --version >$work/version 2>&1; echo \$? >>$work/version" \
    --customize-hook="chroot \"\$1\" kestrune-servo-sim --help >$work/sim-help 2>&1; echo \$? >>$work/sim-help" \
    --customize-hook="copy-in $here/cli_alone_read.sh /tmp" \
    --customize-hook="chroot \"\$1\" sh /tmp/cli_alone_read.sh >$work/read 2>&1" \
    "$suite" /dev/null "$sources" >"$work/mmdebstrap.log" 2>&1
made=$?
if [ ! -e "$work/apt.rc" ]; then
  tail -n 20 "$work/mmdebstrap.log"
  skip "the minimal Debian tree could not be made from $sources (mmdebstrap exit $made; no network?)"
fi

fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else
    echo "FAIL: $1"; diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | sed 's/^/  /'; fail=1
  fi
}
expect "apt installs the package in a fresh tree" "$(cat "$work/apt.rc")" 0
[ "$(cat "$work/apt.rc")" = 0 ] || tail -n 30 "$work/apt.log"
echo "packages in the tree: $(grep -c . "$work/installed")"
expect "no GUI library, X, font or translation came with it" \
  "$(grep -E '^(libqt6(gui|widgets|opengl|xcb)|qt6-(qpa-plugins|translations)|libx11|libxcb|libgl1|libwayland|fonts-)' \
    "$work/installed")" ""
expect "kestrune-cli --version runs there as in the build" "$(cat "$work/version")" \
  "$("$build_cli" --version 2>&1; echo $?)"
expect "kestrune-servo-sim --help runs there as in the build" "$(cat "$work/sim-help")" \
  "$( (exec -a kestrune-servo-sim "$build_sim" --help) 2>&1; echo $?)"
expect "as root, the package alone reads the servo it simulates" \
  "$(cat "$work/read")" "root: exit 0, 1 line Punch 1"
[ $made -eq 0 ] || { echo "FAIL: mmdebstrap exit $made"; tail -n 20 "$work/mmdebstrap.log"; fail=1; }
exit $fail
