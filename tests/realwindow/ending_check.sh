#!/usr/bin/env bash
# The real program told to end by SIGTERM while its save at exit cannot work (a
# FIFO, then a folder, where Kestrune.ini goes): it must end within 1 s, leave
# no window, and say why on standard error in one line instead of a box. The
# second SIGTERM, sent right after the first, changes nothing.
#   ending_check.sh <Kestrune executable>
set -uo pipefail
app_src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$app_src" "$work" <<'INNER'
app_src=$1; work=$2
fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: got $2, wanted $3"; fail=1; fi
}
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
  local app=$! win=""
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Kestrune Ver1.0J$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  expect "$blocker: the window appeared" "$([ -n "$win" ] && echo yes)" yes
  local start ended=no
  start=$(date +%s%N)
  kill -TERM $app
  kill -TERM $app 2>/dev/null
  while kill -0 $app 2>/dev/null; do
    [ $(( ($(date +%s%N) - start) / 1000000 )) -ge 1000 ] && break
    sleep 0.02
  done
  kill -0 $app 2>/dev/null || ended=yes
  echo "$blocker: ended after $(( ($(date +%s%N) - start) / 1000000 )) ms"
  expect "$blocker: the program ended within 1 s" $ended yes
  [ $ended = yes ] || kill -KILL $app
  wait $app 2>/dev/null
  expect "$blocker: no window left" \
    "$(xdotool search --name '^(Kestrune Ver1.0J|Kestrune)$' 2>/dev/null | wc -l)" 0
  expect "$blocker: one line on standard error" "$(wc -l < "$dir/app.log")" 1
  expect "$blocker: the line names the file" \
    "$(grep -c "$dir/Kestrune.ini" "$dir/app.log")" 1
  sed 's/^/  stderr: /' "$dir/app.log"
}
run_case fifo
run_case folder
exit $fail
INNER
status=$?
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
