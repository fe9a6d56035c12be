#!/usr/bin/env bash
# The real program, as an ordinary user, finds a Kestrune.ini it may not read
# (mode 000): it says so at start, goes on with the factory values, and at
# exit keeps that file under a new name beside the one it writes, leaving an
# earlier file kept so alone. Root reads any file, so as root the program runs
# under a user id of its own that no account uses.
#   unreadable_check.sh <Kestrune executable>
set -uo pipefail
. "$(dirname "$0")/check.sh"
app_src=$1
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  uid=61000
  while getent passwd $uid >/dev/null || getent group $uid >/dev/null; do uid=$((uid + 1)); done
  as_user=(setpriv --reuid=$uid --regid=$uid --clear-groups --inh-caps=-all)
  chmod 711 "$work"
fi
dir=$work/program
mkdir -p "$dir/runtime"
chmod 700 "$dir/runtime"
cp "$app_src" "$dir/Kestrune"
start=$'2\r\n1\r\n7\r\n4\r\n2\r\n6\r\n1900\r\n1100\r\n3\r\n'
factory=$'3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n1\r\n'
printf %s "$start" >"$dir/Kestrune.ini"
printf 'an older one' >"$dir/Kestrune.ini.unreadable"
chmod 000 "$dir/Kestrune.ini"
[ ${#as_user[@]} -eq 0 ] || chown -R $uid:$uid "$dir"
display_start || exit 1
contents() { if [ -e "$1" ]; then od -An -c "$1"; else echo "<no file $1>"; fi; }
# Return on the box titled NAME, if it appears.
answer_box() {  # answer_box WHAT NAME
  local box
  if box=$(wait_window "$2" 10); then
    xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
    wait_no_window "$2" || fail=1
    echo "ok: $1"
  else
    echo "FAIL: $1: no box titled $2"; fail=1
  fi
}

HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb \
  "${as_user[@]}" "$dir/Kestrune" 2>"$work/app.log" &
app=$!
stop_at_exit $app KILL
answer_box "the start says the file cannot be read" '^エラー$'
if win=$(wait_window '^Kestrune Ver1.0J$') && wait_painted "$win"; then
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 228)) $((Y + 282)) click 1   # "Exit"
  answer_box "the exit says where the file went" '^情報$'
else
  echo "FAIL: no window drawn"; cat "$work/app.log"; fail=1
fi
wait_ended $app 10
expect "the program ended normally" $? 0
expect "the new file holds the factory values" "$(contents "$dir/Kestrune.ini")" \
  "$(printf %s "$factory" | od -An -c)"
expect "the unreadable file is kept under a new name" "$(contents "$dir/Kestrune.ini.unreadable.2")" \
  "$(printf %s "$start" | od -An -c)"
expect "the file kept before stays as it was" "$(cat "$dir/Kestrune.ini.unreadable")" "an older one"
verdict
