#!/usr/bin/env bash
# The real program ended by SIGTERM, SIGINT and SIGHUP in the middle of a
# "Read": while it waits for a silent servo, and while its Abort and Retry box
# is open. Each time the program must end at once, send no further request and
# write its last settings.
#   signal_check.sh <Kestrune executable> <servo-sim executable>
set -uo pipefail
# A display of its own: see scripts/virtual-display.
virtual_display="$(cd "$(dirname "$0")/../.." && pwd)/scripts/virtual-display"
app_src=$1
sim=$2
work=$(mktemp -d)
trap 'wait 2>/dev/null; rm -rf "$work"' EXIT

# -noreset: six programs one after another on one display; a server that resets
# when the last one has gone may turn the next one away.
"$virtual_display" -s "-screen 0 1024x768x24 -noreset" bash -s "$app_src" "$sim" "$work" <<'INNER'
app_src=$1; sim=$2; work=$3
fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: got $2, wanted $3"; fail=1; fi
}
run_case() {  # run_case SIGNAL FAULT MOMENT
  local signal=$1 fault=$2 moment=$3 dir="$work/$1-$3"
  mkdir -p "$dir"
  cp "$app_src" "$dir/Kestrune"
  # Blanks before Punch: a file written by the program at its end has none.
  printf '2\r\n1\r\n  7\r\n4\r\n2\r\n6\r\n1900\r\n1100\r\n1\r\n' > "$dir/Kestrune.ini"
  "$sim" --folder "$dir" --port 1 --fault "$fault" --log "$dir/sim.log" 2>/dev/null &
  local sim_pid=$!
  for _ in $(seq 100); do [ -L "$dir/ports/COM1" ] && break; sleep 0.05; done
  QT_QPA_PLATFORM=xcb "$dir/Kestrune" 2>"$dir/app.log" &
  local app=$! win=""
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Kestrune Ver1.0J$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  eval "$(xdotool getwindowgeometry --shell "$win")"
  sleep 0.3
  xdotool mousemove $((X + 36)) $((Y + 250)) click 1   # "Read"
  for _ in $(seq 100); do grep -q 'rx C5$' "$dir/sim.log" && break; sleep 0.05; done
  if [ "$moment" = box ]; then
    for _ in $(seq 100); do xdotool search --name '^警告$' >/dev/null 2>&1 && break; sleep 0.05; done
  else
    sleep 0.3
  fi
  kill -"$signal" $app
  local ended=no
  for _ in $(seq 40); do kill -0 $app 2>/dev/null || { ended=yes; break; }; sleep 0.05; done
  expect "$signal during the $moment: the program ended within 2 s" $ended yes
  [ $ended = yes ] || kill -KILL $app
  wait $app 2>/dev/null
  sleep 0.2
  expect "$signal during the $moment: one request only" "$(grep -c 'rx C5$' "$dir/sim.log")" 1
  expect "$signal during the $moment: last settings written" \
    "$(tr -d '\r' < "$dir/Kestrune.ini" | sed -n 3p)" 7
  kill $sim_pid; wait $sim_pid 2>/dev/null
}
for signal in TERM INT HUP; do
  run_case $signal silent wait
  run_case $signal wrong-checksum box
done
exit $fail
INNER
status=$?
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
