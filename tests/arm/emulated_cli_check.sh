#!/usr/bin/env bash
# The cross-built kestrune-cli under qemu-user against the cross-built simulated
# servo on a pseudo-terminal, at the line's pace: it reads the servo's settings,
# programs others with --verify, and a second read gives back what was
# programmed. The simulator's log keeps the bytes it received.
#   emulated_cli_check.sh <build folder>
set -uo pipefail
build=$(cd "$1" && pwd)
cli=$build/emulated/kestrune-cli
sim=$build/emulated/servo-sim
for p in "$cli" "$sim"; do
  [ -x "$p" ] || { echo "FAIL: $p is missing (not a cross build of both programs?)"; exit 1; }
done
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -z "$sim_pid" ] || { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else
    echo "FAIL: $1"; diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | sed 's/^/  /'; fail=1
  fi
}

"$sim" --folder "$work" --port 1 --settings 1,2,3,4,2,5,2000,1000 >"$work/sim.log" 2>&1 &
sim_pid=$!
port=$work/ports/COM1
for _ in $(seq 200); do
  [ -L "$port" ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
[ -L "$port" ] || { echo "FAIL: the simulator made no $port"; cat "$work/sim.log"; exit 1; }

"$cli" read --port "$port" -o "$work/read.txt" >"$work/read.log" 2>&1
expect "read exits 0" "$?" 0
expect "read saves the simulated servo's settings" "$(tr -d '\r' <"$work/read.txt" | paste -sd,)" \
  1,2,3,4,2,5,2000,1000

printf '3\r\n1\r\n7\r\n2\r\n1\r\n9\r\n2150\r\n850\r\n' >"$work/wanted.txt"
"$cli" program "$work/wanted.txt" --port "$port" --verify >"$work/program.log" 2>&1
expect "program --verify exits 0" "$?" 0
"$cli" read --port "$port" -o "$work/after.txt" >>"$work/read.log" 2>&1
expect "a second read gives what was programmed" "$(cat "$work/after.txt")" "$(cat "$work/wanted.txt")"
# What the simulator received: the read request, the program request with the
# wanted settings' block and its checksum, and the verify's read request.
received=$(sed -n 's/^\[ *[0-9.]*\] rx //p' "$work/sim.log" | paste -sd' ')
case " $received " in
  *" C5 D5 5A 03 01 07 02 01 09 00 08 66 03 52 34 C5 "*) echo "ok: the simulator received the program request of those settings" ;;
  *) echo "FAIL: the simulator received: $received"; fail=1 ;;
esac
if [ "$fail" -ne 0 ]; then
  for log in read program; do echo "-- $log:"; cat "$work/$log.log"; done
  echo "-- simulator:"; tail -n 40 "$work/sim.log"
fi
exit $fail
