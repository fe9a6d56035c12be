#!/usr/bin/env bash
# seed_check.sh SOURCE_DIR QT_PREFIX WORK_DIR
# Packs the Qt at QT_PREFIX with --pack, unpacks the seed into an empty cache
# with --seed-only, and builds the probe program against the unpacked copy into
# WORK_DIR/probe (qtseed.probe runs it). Then seeds that must be refused: each
# gets one line, and leaves no folder in the cache.
set -euo pipefail
src="$1" qt="$2" work="$3"
script="$src/scripts/build-qt-windows"
name="$(basename "$qt")"
version="$(dpkg-query -W -f='${Version}' "qt6-base-dev:$(dpkg --print-architecture)")"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/seeds"
seed="$work/seeds/$name.tar.xz"
KESTRUNE_QT_CACHE="$(dirname "$qt")" "$script" --pack "$seed" >/dev/null
[ -s "$seed" ] || fail "--pack wrote no seed"

out="$(KESTRUNE_QT_CACHE="$work/cache" KESTRUNE_QT_SEEDS="$work/seeds" "$script" --seed-only)"
unpacked="$work/cache/$name"
[ "$(tail -n1 <<<"$out")" = "$unpacked" ] || fail "the seed was not unpacked to $unpacked: $out"
[ -f "$unpacked/.complete" ] || fail "the unpacked Qt is not marked complete"
# Only the libraries' debug strings may still name the folder it came from.
if stale="$(grep -rlIF -- "$qt" "$unpacked")"; then
  fail "files of the unpacked Qt still name $qt: $stale"
fi
[ -z "$(find "$work/cache" -maxdepth 1 -name '.unpack.*')" ] || fail "an unpack folder was left behind"

cmake -G Ninja -S "$src/scripts/qt-probe" -B "$work/probe" \
  -DCMAKE_TOOLCHAIN_FILE="$unpacked/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/probe.log" 2>&1 &&
  cmake --build "$work/probe" >>"$work/probe.log" 2>&1 || { cat "$work/probe.log"; fail "the probe does not build"; }
echo "packed, unpacked into an empty cache, probe built"

# Seeds to refuse, each in a seed folder of its own: what it is, then the
# words its one line must hold.
fixture() {
  local kind="$1" dir="$work/bad/$kind"
  mkdir -p "$dir/seeds" "$dir/make"
  case "$kind" in
    truncated) head -c "$(($(stat -c %s "$seed") / 2))" "$seed" >"$dir/seeds/$name.tar.xz" ;;
    checksum)
      cp "$seed" "$dir/seeds/"
      printf '%064d  %s\n' 0 "$name.tar.xz" >"$dir/seeds/SHA256SUMS"
      ;;
    other-key)
      mkdir -p "$dir/make/qt-0.0.0-mingw-static-000000000000"
      echo "$version" >"$dir/make/qt-0.0.0-mingw-static-000000000000/.complete"
      tar -C "$dir/make" -cJf "$dir/seeds/$name.tar.xz" qt-0.0.0-mingw-static-000000000000
      ;;
    unfinished)
      mkdir -p "$dir/make/$name/lib/cmake/Qt6"
      : >"$dir/make/$name/lib/cmake/Qt6/qt.toolchain.cmake"
      tar -C "$dir/make" -cJf "$dir/seeds/$name.tar.xz" "$name"
      ;;
    no-qt)
      mkdir -p "$dir/make/$name/lib/cmake/Qt6"
      echo "$version" >"$dir/make/$name/.complete"
      echo 'message(FATAL_ERROR "not a Qt")' >"$dir/make/$name/lib/cmake/Qt6/qt.toolchain.cmake"
      tar -C "$dir/make" -cJf "$dir/seeds/$name.tar.xz" "$name"
      ;;
  esac
}
while IFS='|' read -r kind words; do
  fixture "$kind"
  dir="$work/bad/$kind"
  status=0
  KESTRUNE_QT_CACHE="$dir/cache" KESTRUNE_QT_SEEDS="$dir/seeds" "$script" --seed-only \
    >"$dir/out" 2>"$dir/err" || status=$?
  [ "$status" -ne 0 ] || fail "$kind: a bad seed was taken"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$kind: not one line: $(cat "$dir/err")"
  grep -qF "not used: $words" "$dir/err" || fail "$kind: '$words' not said: $(cat "$dir/err")"
  [ ! -e "$dir/cache/$name" ] || fail "$kind: a folder of the bad seed is in the cache"
  [ -z "$(find "$dir/cache" -maxdepth 1 -name '.unpack.*')" ] || fail "$kind: an unpack folder was left behind"
  echo "$kind: refused"
done <<'CASES'
truncated|it does not unpack
checksum|its checksum is not the one in
other-key|it unpacks to qt-0.0.0-mingw-static-000000000000, not
unfinished|it holds no finished build
no-qt|a program does not build with it
CASES
