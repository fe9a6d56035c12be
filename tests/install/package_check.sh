#!/usr/bin/env bash
# Makes the Debian package from this build folder and checks it: dependencies
# found from the binaries, the files a desktop needs, and no lintian error.
#   package_check.sh <cpack executable> <build folder> <1 when kestrune-cli is built>
set -euo pipefail
cpack=$1
build=$2
with_cli=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/kestrune_*.deb)
fail=0
check() {  # check WHAT COMMAND...: runs the command, reports it
  if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}

dpkg-deb --info "$deb" | tee "$work/info"
# The package names of the Depends line, one a line, without versions.
sed -n 's/^ Depends: //p' "$work/info" | tr ',' '\n' | sed 's/^ *//; s/ .*//' >"$work/depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins fonts-ipafont-gothic; do
  check "depends on $lib" grep -qxF "$lib" "$work/depends"
done

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/Kestrune /usr/share/applications/org.kestrune.Kestrune.desktop \
         /usr/share/metainfo/org.kestrune.Kestrune.metainfo.xml \
         /usr/share/icons/hicolor/32x32/apps/org.kestrune.Kestrune.png \
         /usr/share/icons/hicolor/256x256/apps/org.kestrune.Kestrune.png \
         /usr/share/man/man1/Kestrune.1.gz /usr/share/doc/kestrune/copyright; do
  check "package holds $f" grep -qx "$f" "$work/files"
done
if [ "$with_cli" = 1 ]; then
  for f in /usr/bin/kestrune-cli /usr/share/man/man1/kestrune-cli.1.gz; do
    check "package holds $f" grep -qx "$f" "$work/files"
  done
fi

# lintian refuses nothing but errors here; it says so when run as root.
check "lintian reports no error" lintian --fail-on error "$deb"
exit $fail
