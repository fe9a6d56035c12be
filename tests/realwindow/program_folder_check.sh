#!/usr/bin/env bash
# The real program run from a folder whose name is no valid UTF-8 (Shift-JIS
# bytes, as a Windows archive unpacks): it must read and write the Kestrune.ini
# in that very folder and talk to the ports/COM1 link there.
#   program_folder_check.sh <Kestrune executable> <servo-sim executable>
set -uo pipefail
. "$(dirname "$0")/check.sh"
app_src=$1
sim=$2
display_start || exit 1
lines() { tr -d '\r' < "$1" | paste -sd, -; }

folder="$work/$(printf '\x83\x54\x81\x5b\x83\x6f')"   # "サーボ" in Shift-JIS
mkdir -p "$folder/ports" "$work/sim"
cp "$app_src" "$folder/Kestrune"
# A Punch line with blanks before it: written back without them, so a file
# rewritten from what was read shows that the program read this one.
printf '2\r\n1\r\n  7\r\n4\r\n2\r\n6\r\n1900\r\n1100\r\n1\r\n' > "$folder/Kestrune.ini"

"$sim" --folder "$work/sim" --port 1 --settings 3,2,5,3,1,8,2100,900 --log "$work/sim.log" &
stop_at_exit $!
wait_until 10 "the simulator's link" test -L "$work/sim/ports/COM1" || exit 1
ln -s "$(readlink "$work/sim/ports/COM1")" "$folder/ports/COM1" || exit 1

# start LOG: the program in a real window; app and win set once it is drawn.
start() {
  QT_QPA_PLATFORM=xcb "$folder/Kestrune" 2>"$work/$1" &
  app=$!
  stop_at_exit $app KILL
  win=$(wait_window '^Kestrune Ver1.0J$') && wait_painted "$win" ||
    { echo "FAIL: no window drawn"; cat "$work/$1"; exit 1; }
}

# First run: start and end. The file there is read and written back.
start app1.log
kill -TERM $app; wait_ended $app
expect "first run ended normally" $? 0
expect "last settings read and written back in the folder" "$(lines "$folder/Kestrune.ini")" \
  "2,1,7,4,2,6,1900,1100,1"

# Second run: "Read" goes to the link in the folder, and the settings read are
# what the program writes at its end.
start app2.log
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 36)) $((Y + 250)) click 1   # "Read"
wait_until 20 "the program to close the port after Read" \
  grep -q 'the program closed the port' "$work/sim.log"
kill -TERM $app; wait_ended $app
expect "second run ended normally" $? 0
expect "the read request reached the link's simulator" \
  "$(grep -c '^.*rx C5$' "$work/sim.log")" 1
expect "the settings read were written in the folder" "$(lines "$folder/Kestrune.ini")" \
  "3,2,5,3,1,8,2100,900,1"
expect "nothing else in the folder" "$(ls -A "$folder" | sort | paste -sd, -)" "Kestrune,Kestrune.ini,ports"

[ $fail -eq 0 ] || cat "$work/sim.log"
verdict
