#!/usr/bin/env bash
# The cable pulled during a "Read" and plugged in again, in the real window: the
# simulator on COM1 ends while the program waits for its reply, and another is
# started on the same COM1 (a new terminal behind the same link). The box says
# the port went (a longer text than any other box's); Retry while COM1
# is missing says that in a box of its own; Retry once it is back reads the
# new servo, whose settings the program then writes at exit.
#   retry_check.sh <Kestrune executable> <servo-sim executable>
set -uo pipefail
. "$(dirname "$0")/check.sh"
app_src=$1
sim=$2
dir=$work
cp "$app_src" "$dir/Kestrune"
printf '3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n1\r\n' >"$dir/Kestrune.ini"
display_start || exit 1

box_id() { xdotool search --onlyvisible --name '^警告$' 2>/dev/null | head -n 1; }
other_box() { local id; id=$(box_id); [ -n "$id" ] && [ "$id" != "$1" ]; }
box_width() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^WIDTH=//p'; }
retry() {  # retry BOX: Return, Retry being the box's default button
  xdotool windowactivate --sync "$1" key Return 2>/dev/null || xdotool key Return
}

"$sim" --folder "$dir" --port 1 --fault silent --log "$dir/sim1.log" 2>/dev/null &
sim1=$!
stop_at_exit $sim1
wait_until 10 "the simulator's link" test -L "$dir/ports/COM1" || exit 1
QT_QPA_PLATFORM=xcb "$dir/Kestrune" 2>"$dir/app.log" &
app=$!
stop_at_exit $app KILL
win=$(wait_window '^Kestrune Ver1.0J$') && wait_painted "$win" ||
  { echo "FAIL: no window drawn"; cat "$dir/app.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 36)) $((Y + 250)) click 1   # "Read"
wait_until 10 "the read request on the line" grep -q 'rx C5$' "$dir/sim1.log" || exit 1

# The cable goes: the simulator ends and takes its link away.
kill -TERM $sim1
wait_ended $sim1 10 >/dev/null
removed=$(wait_window '^警告$' 10) || { echo "FAIL: no box after the port went"; exit 1; }
removed_width=$(box_width "$removed")
retry "$removed"
wait_until 10 "the box for the port still missing" other_box "$removed" ||
  { echo "FAIL: Retry with COM1 missing showed no new box"; exit 1; }
missing=$(box_id)
# The texts differ, and so do the boxes: the removed port's has the longer lines.
expect "the box for the removed port is not the one for the missing port" \
  "$(( removed_width > $(box_width "$missing") ))" 1

# The cable is back: another terminal behind the same link.
"$sim" --folder "$dir" --port 1 --settings 1,2,3,4,2,5,2000,1000 --log "$dir/sim2.log" 2>/dev/null &
sim2=$!
stop_at_exit $sim2
wait_until 10 "the new simulator's link" test -L "$dir/ports/COM1" || exit 1
retry "$missing"
wait_until 10 "the read request to reach the new servo" grep -q 'rx C5$' "$dir/sim2.log" ||
  fail=1
wait_no_window '^警告$' 10 || { echo "FAIL: a box is still open"; fail=1; }
# Once the read is done the window takes input again: "Exit".
wait_until 10 "the program to close the port" grep -q 'the program closed the port' "$dir/sim2.log" ||
  fail=1
xdotool mousemove $((X + 228)) $((Y + 282)) click 1
wait_ended $app 10
expect "the program ended normally" $? 0
expect "the settings read from the new servo were kept" \
  "$(tr -d '\r' < "$dir/Kestrune.ini" | paste -sd' ')" "1 2 3 4 2 5 2000 1000 1"
expect "the new servo heard one request" "$(grep -c 'rx C5$' "$dir/sim2.log")" 1
verdict
