#!/usr/bin/env bash
# The real window of Kestrune.exe under Wine's X11 driver on a virtual display,
# read as a window manager reads it: the size hints fix it at the window
# description's size (572 x 303 at 96 DPI, scaled at 144 DPI), and the Motif
# hints offer neither resizing nor maximizing. In a prefix of its own, every
# COM port mapped to test links or nowhere.
#   frame_check.sh KESTRUNE.exe WORK
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
exe=$1 work=$2
mkdir -p "$work"
prefix="$work/prefix"
"$root/scripts/wine-prefix" "$prefix" --display
# Every Wine run keeps mountmgr from mapping the machine's serial devices.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;mountmgr.sys=d"
# A portable copy of its own: its Kestrune.ini stays in the work folder.
cp "$exe" "$work/Kestrune.exe"
. "$root/scripts/virtual-display"
. "$root/scripts/failed-logs"
# The work folder stays for the next run; a failure says so and shows its logs.
trap 'failed_logs_report $? "$work"' EXIT

# The program on a display of its own: its X properties and its size.
probe() {
  display_start -screen 0 1600x1200x24 || return 1
  wineserver -p10 </dev/null >>"$WINEPREFIX.server.log" 2>&1 || true
  wine "$1" </dev/null >/dev/null 2>&1 &
  local app=$! win
  if win=$(wait_window '^Kestrune Ver1.0J$' 30); then
    xprop -id "$win" WM_NORMAL_HINTS _MOTIF_WM_HINTS
    xdotool getwindowgeometry "$win"
  fi
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  display_stop
}

failed=0
for dpi in 96 144; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    </dev/null >/dev/null 2>&1
  wineserver -w
  "$root/scripts/wine-prefix" "$prefix" --display
  out="$(probe "$work/Kestrune.exe")"
  w=$(((572 * dpi + 48) / 96)) h=$(((303 * dpi + 48) / 96))
  problems=()
  grep -q "minimum size: $w by $h" <<<"$out" || problems+=("minimum size is not ${w}x$h")
  grep -q "maximum size: $w by $h" <<<"$out" || problems+=("maximum size is not ${w}x$h")
  grep -q "Geometry: ${w}x$h" <<<"$out" || problems+=("the window is not ${w}x$h")
  # Flags, functions, decorations: no "all but", no resize (2/4), no maximize (0x10/0x40).
  motif=$(sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p' <<<"$out")
  IFS=', ' read -r _ functions decorations _ <<<"$motif"
  if [ -z "$motif" ]; then
    problems+=("no Motif hints")
  else
    (((functions & 0x13) == 0)) || problems+=("window functions $functions offer resize or maximize")
    (((decorations & 0x45) == 0)) || problems+=("decorations $decorations show a sizing border or a maximize box")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $dpi DPI: fixed at ${w}x$h, no resize, no maximize"
  else
    echo "FAIL: $dpi DPI:"
    printf '  %s\n' "${problems[@]}"
    echo "$out"
    failed=$((failed + 1))
  fi
done
echo "$((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
