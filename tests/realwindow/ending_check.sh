#!/usr/bin/env bash
# The real program told to end by SIGTERM while its save at exit cannot work (a
# FIFO, then a folder, where Kestrune.ini goes; then a read-only program
# folder): it must end within 1 s, leave no window, say why on standard error
# in one line instead of a box, with the system's reason where there is one,
# and exit non-zero. The second SIGTERM, sent right after the first, changes
# nothing. Ended by its "Exit" button instead, the read-only folder's failure
# is the error box, and again the exit status.
#   ending_check.sh <Kestrune executable>
set -uo pipefail
. "$(dirname "$0")/check.sh"
app_src=$1
display_start || exit 1
# As root a read-only mount of its own (root may write anywhere else), in a
# mount namespace of the run's own; for a user, a folder without write permission.
if [ "$(id -u)" -eq 0 ]; then
  read_only_reason="Read-only file system"
  run_in() {  # run_in FOLDER COMMAND...: the command, FOLDER read-only if asked for
    local folder=$1
    shift
    if [ -e "$folder/read-only" ]; then
      exec unshare -m --propagation private bash -c 'mount --bind -o ro "$1" "$1" || exit 99
        shift && exec "$@"' _ "$folder" "$@"
    else
      exec "$@"
    fi
  }
else
  read_only_reason="Permission denied"
  run_in() { [ ! -e "$1/read-only" ] || chmod a-w "$1"; shift; exec "$@"; }
fi
on_exit 'chmod -R u+w "$work" 2>/dev/null'
# start BLOCKER: the program in a folder of its own, where BLOCKER stands in
# the way of Kestrune.ini; sets dir and app.
start() {
  local blocker=$1
  dir="$work/$1-$2"
  mkdir -p "$dir/runtime"
  chmod 700 "$dir/runtime"
  cp "$app_src" "$dir/Kestrune"
  case $blocker in
    fifo) mkfifo "$dir/Kestrune.ini" ;;
    folder) mkdir "$dir/Kestrune.ini" ;;
    read-only) printf '3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n1\r\n' >"$dir/Kestrune.ini"
               : >"$dir/read-only" ;;
  esac
  (XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=xcb run_in "$dir" "$dir/Kestrune") 2>"$dir/app.log" &
  app=$!
  stop_at_exit $app KILL
}
run_case() {  # run_case BLOCKER REASON
  local blocker=$1 reason=$2 app dir win ended=yes start status
  start "$blocker" term
  win=$(wait_window '^Kestrune Ver1.0J$') ||
    { echo "FAIL: $blocker: no window appeared"; cat "$dir/app.log"; fail=1; return; }
  start=$(date +%s%N)
  kill -TERM $app
  kill -TERM $app 2>/dev/null
  wait_ended $app 1
  status=$?
  [ $status -ne 124 ] || ended=no
  echo "$blocker: ended after $(( ($(date +%s%N) - start) / 1000000 )) ms"
  expect "$blocker: the program ended within 1 s" $ended yes
  [ $ended = yes ] || { kill -KILL $app; wait $app 2>/dev/null; }
  expect "$blocker: the failed save is the exit status" $status 1
  expect "$blocker: no window left" \
    "$(xdotool search --name '^(Kestrune Ver1.0J|Kestrune 1.0J|エラー)$' 2>/dev/null | wc -l)" 0
  expect "$blocker: one line on standard error" "$(wc -l < "$dir/app.log")" 1
  expect "$blocker: the line names the file" \
    "$(grep -c "$dir/Kestrune.ini" "$dir/app.log")" 1
  [ -z "$reason" ] ||
    expect "$blocker: the line gives the system's reason" "$(grep -c "（$reason）\$" "$dir/app.log")" 1
  sed 's/^/  stderr: /' "$dir/app.log"
}
run_case fifo ""
run_case folder ""
run_case read-only "$read_only_reason"

# "Exit" on the read-only folder: the error box, answered with Enter, then the status.
start read-only exit
if win=$(wait_window '^Kestrune Ver1.0J$') && wait_painted "$win"; then
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 228)) $((Y + 282)) click 1   # "Exit"
  if box=$(wait_window '^エラー$'); then
    xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
  else
    echo "FAIL: Exit: no error box"; fail=1
  fi
  wait_ended $app 10
  status=$?
  expect "Exit: the failed save is the exit status" $status 1
  expect "Exit: the old file stays" "$(tr -d '\r' < "$dir/Kestrune.ini" | paste -sd' ')" \
    "3 3 1 2 1 10 2200 800 1"
else
  echo "FAIL: Exit: no window drawn"; cat "$dir/app.log"; fail=1
fi
verdict
