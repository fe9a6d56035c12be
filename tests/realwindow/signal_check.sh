#!/usr/bin/env bash
# The real program ended by SIGTERM, SIGINT and SIGHUP in the middle of a
# "Read": while it waits for a silent servo, and while its Abort and Retry box
# is open. Each time the program must end at once, send no further request and
# write its last settings.
#   signal_check.sh <Kestrune executable> <servo-sim executable>
set -uo pipefail
. "$(dirname "$0")/check.sh"
app_src=$1
sim=$2
# Six programs one after another on one display.
display_start || exit 1
requests() { grep -c 'rx C5$' "$1/sim.log"; }
port_closed() { grep -q 'the program closed the port' "$1/sim.log"; }
run_case() {  # run_case SIGNAL FAULT MOMENT
  local signal=$1 fault=$2 moment=$3 dir="$work/$1-$3"
  mkdir -p "$dir"
  cp "$app_src" "$dir/Kestrune"
  # Blanks before Punch: a file written by the program at its end has none.
  printf '2\r\n1\r\n  7\r\n4\r\n2\r\n6\r\n1900\r\n1100\r\n1\r\n' > "$dir/Kestrune.ini"
  "$sim" --folder "$dir" --port 1 --fault "$fault" --log "$dir/sim.log" 2>/dev/null &
  local sim_pid=$!
  stop_at_exit $sim_pid
  wait_until 10 "the simulator's link" test -L "$dir/ports/COM1" || return
  QT_QPA_PLATFORM=xcb "$dir/Kestrune" 2>"$dir/app.log" &
  local app=$! win
  stop_at_exit $app KILL
  win=$(wait_window '^Kestrune Ver1.0J$') && wait_painted "$win" || { fail=1; return; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 36)) $((Y + 250)) click 1   # "Read"
  wait_until 10 "the read request on the line" grep -q 'rx C5$' "$dir/sim.log" || fail=1
  [ "$moment" = wait ] || wait_window '^警告$' >/dev/null || fail=1
  kill -"$signal" $app
  local ended=yes
  wait_ended $app 2
  [ $? -ne 124 ] || { ended=no; kill -KILL $app; wait $app 2>/dev/null; }
  expect "$signal during the $moment: the program ended within 2 s" $ended yes
  # The port is closed by the end at the latest: what went out before is read by then.
  wait_until 10 "the simulator to see the port closed" port_closed "$dir" || fail=1
  expect "$signal during the $moment: one request only" "$(requests "$dir")" 1
  expect "$signal during the $moment: last settings written" \
    "$(tr -d '\r' < "$dir/Kestrune.ini" | sed -n 3p)" 7
  kill $sim_pid; wait $sim_pid 2>/dev/null
}
for signal in TERM INT HUP; do
  run_case $signal silent wait
  run_case $signal wrong-checksum box
done
verdict
