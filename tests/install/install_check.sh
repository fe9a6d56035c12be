#!/usr/bin/env bash
# Installs this build folder into a temporary root (DESTDIR) and checks what a
# desktop reads of it: the menu entry, the metadata and the theme icons.
#   install_check.sh <cmake executable> <build folder>
set -uo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
prefix=/usr
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
share=$root$prefix/share
fail=0
check() {  # check WHAT COMMAND...: runs the command, reports it
  if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}

check "Kestrune installed in bin/" test -x "$root$prefix/bin/Kestrune"
check "desktop entry valid" desktop-file-validate "$share/applications/org.kestrune.Kestrune.desktop"
check "AppStream metadata valid" appstreamcli validate --no-net \
  "$share/metainfo/org.kestrune.Kestrune.metainfo.xml"
# Every icon sits in the folder of its own size.
icons=0
for icon in "$share"/icons/hicolor/*/apps/org.kestrune.Kestrune.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  check "icon in $folder is $folder" test "$(identify -format '%wx%h' "$icon")" = "$folder"
  icons=$((icons + 1))
done
check "icons at 16 to 256 pixels" test "$icons" -eq 6
exit $fail
