#!/usr/bin/env bash
# Installs this build folder into a temporary root (DESTDIR) and checks what a
# desktop reads of it: the commands, the menu entry, the metadata and the theme
# icons.
# Then starts the installed program with a read-only bin/ (installed_run.sh),
# and the command line installed alone (cli_only_run.sh).
#   install_check.sh <cmake executable> <build folder> <Kestrune executable> <servo-sim executable>
set -uo pipefail
cmake=$1
build=$2
program=$3
sim=$4
here=$(dirname "$0")
# The work folder in the build tree, kept with its logs when the check fails.
. "$here/../../scripts/failed-logs"
work=$(failed_logs_folder install-tree) || exit 1
trap 'status=$?; chmod -R u+w "$work"; failed_logs_keep $status "$work"' EXIT
root=$work/root
prefix=/usr
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
share=$root$prefix/share
fail=0
check() {  # check WHAT COMMAND...: runs the command, reports it
  if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}

for command in kestrune kestrune-cli kestrune-servo-sim; do
  check "$command installed in bin/" test -x "$root$prefix/bin/$command"
done
check "no capitalised command in bin/" test ! -e "$root$prefix/bin/Kestrune"
# Answered before any window exists: no display needed.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root$prefix/bin/kestrune" --version)
check "kestrune --version in the GNU form, with the licence" test "$version" = "Kestrune 1.0
Copyright (c) 2026 the Kestrune developers
License: MIT <https://opensource.org/licenses/MIT>"
check "desktop entry valid" desktop-file-validate "$share/applications/org.kestrune.kestrune.desktop"
check "desktop entry starts the installed command" \
  grep -qx 'Exec=kestrune' "$share/applications/org.kestrune.kestrune.desktop"
metainfo=$share/metainfo/org.kestrune.kestrune.metainfo.xml
# Pedantic and strict, but AppStream before 1.0 (Debian 12's 0.16) does not
# know the <developer> element yet and says so; that one note is let pass.
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1
appstream_rc=$?
check "AppStream metadata valid, pedantic" test $appstream_rc -eq 0
check "and no other note, warning or error (strict)" test -z "$(grep -E '^[EWIP]: ' "$work/appstream.log" |
  grep -vE '^I: [^ ]+: unknown-tag developer$')"
[ $appstream_rc -eq 0 ] || cat "$work/appstream.log"
# One release entry a change log entry, same versions and dates, same order.
zcat "$share/doc/kestrune/changelog.gz" >"$work/changelog"
from_log=$(paste -d ' ' <(dpkg-parsechangelog -l "$work/changelog" --all -S Version) \
  <(dpkg-parsechangelog -l "$work/changelog" --all -S Date | while read -r d; do date -u -d "$d" +%F; done))
from_metainfo=$(sed -n 's|.*<release version="\([^"]*\)" date="\([^"]*\)"/>.*|\1 \2|p' "$metainfo")
check "a release entry for each change log entry" test "$from_metainfo" = "$from_log"

# Every theme icon sits in the folder of its own size, with an alpha channel
# and a transparent background (its corner), and a scalable one beside them.
icons=0
for icon in "$share"/icons/hicolor/*/apps/org.kestrune.kestrune.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  check "icon in $folder is $folder with a transparent background" \
    test "$(identify -format '%wx%h %A %[fx:p{0,0}.a]' "$icon")" = "$folder True 0"
  icons=$((icons + 1))
done
check "icons at 16 to 256 pixels" test "$icons" -eq 6
svg=$share/icons/hicolor/scalable/apps/org.kestrune.kestrune.svg
check "scalable icon is a square SVG drawing" test "$(xmllint --xpath \
  'concat(local-name(/*), " ", /*[local-name()="svg"]/@viewBox)' "$svg" 2>&1)" = "svg 0 0 256 256"

# A read-only bin/: root passes every permission check, so for root it is a
# read-only mount of its own, in a mount namespace of the run's own. There the
# machine's /dev/ttyS* are masked too, so that a port looked up in the wrong
# folder can never reach the console. Root runs it a second time with bin/
# writable, as "sudo Kestrune" would: an installed program still keeps out of it.
bin=$root$prefix/bin
chmod a-w "$bin"
mkdir -p "$work/read-only" "$work/writable"
if [ "$(id -u)" -eq 0 ]; then
  in_namespace() {  # in_namespace MOUNT-BIN-READ-ONLY COMMAND...
    unshare -m --propagation private bash -c '
      if [ "$1" = yes ]; then mount --bind -o ro "$2" "$2" || exit 1; fi
      for tty in /dev/ttyS*; do [ -e "$tty" ] && { mount --bind /dev/null "$tty" || exit 1; }; done
      shift 2 && exec "$@"' _ "$@"
  }
  echo "-- installed bin/ read-only"
  in_namespace yes "$bin" "$here/installed_run.sh" "$root" "$prefix" "$work/read-only" \
    "$program" "$sim" || fail=1
  echo "-- installed bin/ writable for root"
  in_namespace no "$bin" "$here/installed_run.sh" "$root" "$prefix" "$work/writable" \
    "$program" "$sim" || fail=1
else
  "$here/installed_run.sh" "$root" "$prefix" "$work/read-only" "$program" "$sim" || fail=1
fi
echo "-- kestrune-cli installed alone"
"$here/cli_only_run.sh" "$cmake" "$build" "$work" || fail=1
exit $fail
