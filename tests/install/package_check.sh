#!/usr/bin/env bash
# Makes the Debian packages from this build folder, twice into the same output
# folder (the second time with stale files left in CPack's staging tree), and
# checks them: the same packages both times, each one's dependencies, lintian,
# every file against the install tree, and the split debug symbols.
#   package_check.sh <cpack> <cmake> <build folder> <source folder>
set -uo pipefail
cpack=$1
cmake=$2
build=$3
source=$4
# The work folder in the build tree, kept with its logs when the check fails.
. "$(dirname "$0")/../../scripts/failed-logs"
work=$(failed_logs_folder install-package) || exit 1
trap 'failed_logs_keep $? "$work"' EXIT
out=$work/out
fail=0
check() {  # check WHAT COMMAND...: runs the command, reports it
  if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}
same() {  # same WHAT ACTUAL WANTED: compares two texts, shows the difference
  if [ "$2" = "$3" ]; then echo "ok: $1"; else
    echo "FAIL: $1"; diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | sed 's/^/  /'; fail=1
  fi
}
make_packages() {
  "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
}
# What a package is, apart from its files' dates: its control, its files and
# their modes and sizes, and its md5sums.
fingerprint() {
  for p in "$out"/*.deb "$out"/*.ddeb; do
    echo "== $(basename "$p")"
    dpkg-deb --field "$p"
    dpkg-deb --contents "$p" | awk '{print $1, $2, $3, $6}'
    dpkg-deb --ctrl-tarfile "$p" | tar -xOf - ./md5sums
  done
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
# The architecture the build is for (in a cross build not this machine's).
arch=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
make_packages
first=$(fingerprint)
staging=$out/_CPack_Packages/Linux/DEB
for component in cli window; do
  mkdir -p "$staging/kestrune-$version-Linux/$component/usr/bin"
  echo stale >"$staging/kestrune-$version-Linux/$component/usr/bin/stale-file"
done
mkdir -p "$staging/kestrune-cli-dbgsym/usr/lib/debug"
echo stale >"$staging/kestrune-cli-dbgsym/usr/lib/debug/stale-file"
make_packages
same "a second build into a dirty folder gives the same packages" "$(fingerprint)" "$first"

same "the packages built" "$(cd "$out" && ls -1 ./*.deb ./*.ddeb | sed 's|^\./||')" \
  "$(printf '%s\n' "kestrune-cli-dbgsym_${version}_$arch.ddeb" "kestrune-cli_${version}_$arch.deb" \
    "kestrune-dbgsym_${version}_$arch.ddeb" "kestrune_${version}_$arch.deb")"
cli=$out/kestrune-cli_${version}_$arch.deb
window=$out/kestrune_${version}_$arch.deb

# The package names of a relation field, one a line, without versions.
relation() { dpkg-deb --field "$1" "$2" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort; }
same "kestrune-cli depends on Qt Core and the C++ runtime alone" "$(relation "$cli" Depends)" \
  "$(printf '%s\n' libc6 libgcc-s1 libqt6core6 libstdc++6)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 \
           qt6-qpa-plugins fonts-ipafont-gothic qt6-translations-l10n; do
  check "kestrune depends on $lib" grep -qxF "$lib" <(relation "$window" Depends)
done
same "kestrune recommends kestrune-cli of its own version" \
  "$(dpkg-deb --field "$window" Recommends)" "kestrune-cli (= $version)"

# Errors and warnings fail the package; no hardening tag may show at any level.
for p in "$out"/*.deb "$out"/*.ddeb; do
  name=$(basename "$p")
  check "lintian --pedantic: no error or warning in $name" \
    lintian --pedantic --fail-on error,warning "$p"
  lintian --pedantic --display-info --display-experimental "$p" >"$work/lintian" 2>/dev/null
  check "lintian: no hardening tag in $name" test -z "$(grep -i hardening "$work/lintian")"
done

# Each package holds what its component installs, nothing less and nothing
# more; together they hold the whole install tree.
listing() { find "$1" -mindepth 1 -printf '/%P\n' | sort; }
contents() { dpkg-deb --contents "$1" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort; }
install_tree() {  # install_tree FOLDER [COMPONENT]
  DESTDIR=$1 "$cmake" --install "$build" --prefix /usr ${2:+--component "$2"} >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
}
install_tree "$work/tree-cli" cli
install_tree "$work/tree-window" window
install_tree "$work/tree-all"
same "kestrune-cli holds exactly its install tree" "$(contents "$cli")" "$(listing "$work/tree-cli")"
same "kestrune holds exactly its install tree" "$(contents "$window")" "$(listing "$work/tree-window")"
same "the two packages hold the whole install tree" \
  "$(sort -u <(contents "$cli") <(contents "$window"))" "$(listing "$work/tree-all")"

for f in /usr/bin/kestrune /usr/share/applications/org.kestrune.kestrune.desktop \
         /usr/share/metainfo/org.kestrune.kestrune.metainfo.xml \
         /usr/share/icons/hicolor/16x16/apps/org.kestrune.kestrune.png \
         /usr/share/icons/hicolor/scalable/apps/org.kestrune.kestrune.svg \
         /usr/share/man/man1/kestrune.1.gz /usr/share/doc/kestrune/copyright; do
  check "kestrune holds $f" grep -qxF "$f" <(contents "$window")
done
for f in /usr/bin/kestrune-cli /usr/bin/kestrune-servo-sim /usr/share/man/man1/kestrune-cli.1.gz \
         /usr/share/man/man1/kestrune-servo-sim.1.gz /usr/share/doc/kestrune-cli/copyright; do
  check "kestrune-cli holds $f" grep -qxF "$f" <(contents "$cli")
done
# The shell completions come with kestrune-cli's own install rules; until those
# exist there is nothing to hold, and this says so.
for f in bash-completion/completions/kestrune-cli zsh/vendor-completions/_kestrune-cli \
         fish/vendor_completions.d/kestrune-cli.fish; do
  if grep -qxF "/usr/share/$f" <(contents "$cli"); then
    echo "ok: kestrune-cli holds /usr/share/$f"
  elif grep -qF "${f%%/*}" "$source/cli/CMakeLists.txt"; then
    echo "FAIL: cli/CMakeLists.txt installs ${f##*/} but kestrune-cli does not hold /usr/share/$f"
    fail=1
  else
    echo "NOT CHECKED: /usr/share/$f: cli/CMakeLists.txt has no install rule for it yet"
  fi
done
grep -qxF /usr/share/doc/kestrune/copyright <(contents "$window") &&
  dpkg-deb --fsys-tarfile "$window" | tar -xOf - ./usr/share/doc/kestrune/copyright >"$work/copyright"
check "copyright names the MIT licence in the machine-readable form" \
  grep -qx 'License: Expat' "$work/copyright"

# The programs are stripped, and each one's debug symbols are in its -dbgsym
# package under its own build ID.
for package in kestrune-cli kestrune; do
  rm -rf "$work/x" "$work/dbg"
  dpkg-deb --extract "$out/${package}_${version}_$arch.deb" "$work/x"
  dpkg-deb --extract "$out/${package}-dbgsym_${version}_$arch.ddeb" "$work/dbg"
  ids=""
  for program in "$work"/x/usr/bin/*; do
    check "$(basename "$program") is stripped" \
      test -z "$(readelf -S -W "$program" | grep -E ' \.(symtab|debug_info|comment) ')"
    id=$(readelf -n "$program" | sed -n 's/.*Build ID: //p')
    ids="$ids $id"
    debug=$work/dbg/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    check "$(basename "$program")'s debug symbols in $package-dbgsym" \
      test -n "$(readelf -S -W "$debug" 2>/dev/null | grep ' \.debug_info ')"
  done
  same "$package-dbgsym lists the build IDs of its programs" \
    "$(dpkg-deb --field "$out/${package}-dbgsym_${version}_$arch.ddeb" Build-Ids | tr ' ' '\n' | sort)" \
    "$(tr ' ' '\n' <<<"${ids# }" | sort)"
done
exit $fail
