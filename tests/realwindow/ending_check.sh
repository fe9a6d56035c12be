#!/usr/bin/env bash
# The real program told to end by SIGTERM while its save at exit cannot work (a
# FIFO, then a folder, where Kestrune.ini goes): it must end within 1 s, leave
# no window, and say why on standard error in one line instead of a box. The
# second SIGTERM, sent right after the first, changes nothing.
#   ending_check.sh <Kestrune executable>
set -uo pipefail
. "$(dirname "$0")/check.sh"
app_src=$1
display_start || exit 1
run_case() {  # run_case BLOCKER
  local blocker=$1 dir="$work/$1"
  mkdir -p "$dir/runtime"
  chmod 700 "$dir/runtime"
  cp "$app_src" "$dir/Kestrune"
  case $blocker in
    fifo) mkfifo "$dir/Kestrune.ini" ;;
    folder) mkdir "$dir/Kestrune.ini" ;;
  esac
  XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=xcb "$dir/Kestrune" 2>"$dir/app.log" &
  local app=$! win ended=yes start
  stop_at_exit $app KILL
  win=$(wait_window '^Kestrune Ver1.0J$') ||
    { echo "FAIL: $blocker: no window appeared"; cat "$dir/app.log"; fail=1; return; }
  start=$(date +%s%N)
  kill -TERM $app
  kill -TERM $app 2>/dev/null
  wait_ended $app 1
  [ $? -ne 124 ] || ended=no
  echo "$blocker: ended after $(( ($(date +%s%N) - start) / 1000000 )) ms"
  expect "$blocker: the program ended within 1 s" $ended yes
  [ $ended = yes ] || { kill -KILL $app; wait $app 2>/dev/null; }
  expect "$blocker: no window left" \
    "$(xdotool search --name '^(Kestrune Ver1.0J|Kestrune)$' 2>/dev/null | wc -l)" 0
  expect "$blocker: one line on standard error" "$(wc -l < "$dir/app.log")" 1
  expect "$blocker: the line names the file" \
    "$(grep -c "$dir/Kestrune.ini" "$dir/app.log")" 1
  sed 's/^/  stderr: /' "$dir/app.log"
}
run_case fifo
run_case folder
verdict
