#!/usr/bin/env bash
# The real program run from a folder whose name is no valid UTF-8 (Shift-JIS
# bytes, as a Windows archive unpacks): it must read and write the Kestrune.ini
# in that very folder and talk to the ports/COM1 link there.
#   program_folder_check.sh <Kestrune executable> <servo-sim executable>
set -uo pipefail
# A display of its own: see scripts/virtual-display.
virtual_display="$(cd "$(dirname "$0")/../.." && pwd)/scripts/virtual-display"
app_src=$1
sim=$2
work=$(mktemp -d)
sim_pid=""
trap '[ -n "$sim_pid" ] && kill $sim_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: got $2, wanted $3"; fail=1; fi
}
lines() { tr -d '\r' < "$1" | paste -sd, -; }

folder="$work/$(printf '\x83\x54\x81\x5b\x83\x6f')"   # "サーボ" in Shift-JIS
mkdir -p "$folder/ports" "$work/sim"
cp "$app_src" "$folder/Kestrune"
# A Punch line with blanks before it: written back without them, so a file
# rewritten from what was read shows that the program read this one.
printf '2\r\n1\r\n  7\r\n4\r\n2\r\n6\r\n1900\r\n1100\r\n1\r\n' > "$folder/Kestrune.ini"

"$sim" --folder "$work/sim" --port 1 --settings 3,2,5,3,1,8,2100,900 --log "$work/sim.log" &
sim_pid=$!
for _ in $(seq 100); do [ -L "$work/sim/ports/COM1" ] && break; sleep 0.05; done
ln -s "$(readlink "$work/sim/ports/COM1")" "$folder/ports/COM1" || exit 1

# First run: start and end. The file there is read and written back.
QT_QPA_PLATFORM=offscreen "$folder/Kestrune" 2>"$work/app1.log" &
app=$!
sleep 1.5
kill -TERM $app; wait $app
expect "first run ended normally" $? 0
expect "last settings read and written back in the folder" "$(lines "$folder/Kestrune.ini")" \
  "2,1,7,4,2,6,1900,1100,1"

# Second run, in a real window: "Read" goes to the link in the folder, and the
# settings read are what the program writes at its end.
"$virtual_display" -s "-screen 0 1024x768x24" bash -s "$folder" "$work" <<'INNER'
folder=$1
work=$2
QT_QPA_PLATFORM=xcb "$folder/Kestrune" 2>"$work/app2.log" &
app=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Kestrune Ver1.0J$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window appeared"; cat "$work/app2.log"; kill $app; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
sleep 0.5
xdotool mousemove $((X + 36)) $((Y + 250)) click 1   # "Read"
for _ in $(seq 100); do grep -q 'the program closed the port' "$work/sim.log" && break; sleep 0.05; done
kill -TERM $app; wait $app
INNER
expect "second run ended normally" $? 0
expect "the read request reached the link's simulator" \
  "$(grep -c '^.*rx C5$' "$work/sim.log")" 1
expect "the settings read were written in the folder" "$(lines "$folder/Kestrune.ini")" \
  "3,2,5,3,1,8,2100,900,1"
expect "nothing else in the folder" "$(ls -A "$folder" | sort | paste -sd, -)" "Kestrune,Kestrune.ini,ports"

[ $fail -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; cat "$work/sim.log"; }
exit $fail
