#!/usr/bin/env bash
# Starts an installed kestrune and a copy of it in a writable folder under Xvfb,
# closes each with its "Exit" button, and checks where the last settings went.
#   installed_run.sh <installed root> <prefix> <work folder> <Kestrune executable to copy>
#                    <servo-sim executable>
# The installed bin/ must be read-only for the user already.
set -uo pipefail
. "$(dirname "$0")/../../scripts/virtual-display"
root=$1
prefix=$2
work=$3
build_program=$4
sim=$5
bin=$root$prefix/bin
export HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME"
config=$XDG_CONFIG_HOME/Kestrune
factory=$'3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n1\r\n'
changed=$'2\r\n1\r\n7\r\n4\r\n2\r\n6\r\n1900\r\n1100\r\n5\r\n'
fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: got $(printf %q "$2"), wanted $(printf %q "$3")"; fail=1; fi
}
contents() { if [ -e "$1" ]; then od -An -c "$1"; else echo "<no file $1>"; fi; }
listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }

display_start || exit 1
# run PROGRAM: starts it, clicks "Exit" once its window is drawn, and waits until it has ended.
run() {
  local app win
  QT_QPA_PLATFORM=xcb "$1" 2>"$work/app.log" &
  app=$!
  stop_at_exit $app KILL
  win=$(wait_window '^Kestrune Ver1.0J$') && wait_painted "$win" ||
    { echo "FAIL: no window drawn"; cat "$work/app.log"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 228)) $((Y + 282)) click 1
  wait_ended $app
  case $? in
    0) ;;
    124) echo "FAIL: the program did not end on \"Exit\" (an error box?)"; return 1 ;;
    *) echo "FAIL: the program ended with an error"; cat "$work/app.log"; return 1 ;;
  esac
}

before=$(listing "$root")
run "$bin/kestrune" || fail=1
expect "first start: factory values and COM1 in the configuration folder" \
  "$(contents "$config/Kestrune.ini")" "$(printf %s "$factory" | od -An -c)"
expect "configuration folder for the user alone" "$(stat -c %a "$config")" 700

printf %s "$changed" >"$config/Kestrune.ini"
run "$bin/kestrune" || fail=1
expect "second start reads the file back and writes it again" \
  "$(contents "$config/Kestrune.ini")" "$(printf %s "$changed" | od -An -c)"
expect "nothing written in the installed tree" "$(listing "$root")" "$before"

# The installed kestrune-cli finds its port links in the same folder.
if [ -x "$bin/kestrune-cli" ]; then
  "$sim" --folder "$config" --port 1 --quiet &
  sim_pid=$!
  stop_at_exit $sim_pid
  wait_until 10 "the simulator's link" test -L "$config/ports/COM1" || fail=1
  timeout 60 "$bin/kestrune-cli" read --port COM1 >"$work/cli.log" 2>&1
  expect "kestrune-cli reads the servo linked in the configuration folder" "$?" 0
  pty=$(readlink "$config/ports/COM1")
  com1=$(timeout 30 "$bin/kestrune-cli" ports | grep '^COM1 ')
  expect "kestrune-cli ports shows that link for COM1" "$(grep -cF "$pty" <<<"$com1")" 1
  kill $sim_pid; wait $sim_pid 2>/dev/null
fi

# The same program from a writable folder keeps its file beside itself.
portable=$work/portable
mkdir -p "$portable"
cp "$build_program" "$portable/Kestrune"
run "$portable/Kestrune" || fail=1
expect "a writable program folder keeps the file beside the program" \
  "$(contents "$portable/Kestrune.ini")" "$(printf %s "$factory" | od -An -c)"
expect "and leaves the configuration folder alone" \
  "$(contents "$config/Kestrune.ini")" "$(printf %s "$changed" | od -An -c)"
exit $fail
