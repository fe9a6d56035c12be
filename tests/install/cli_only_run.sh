#!/usr/bin/env bash
# The command line installed alone (the cli component, no desktop entry beside
# it), run as root with its bin/ writable, as on a headless board, and as an
# ordinary user: each time the simulator makes and links the user's
# configuration folder, kestrune-cli finds COM1 there and reads the servo, and
# nothing is written into the installed tree.
#   cli_only_run.sh <cmake executable> <build folder> <work folder>
set -uo pipefail
cmake=$1
build=$2
work=$3
prefix=/usr
root=$work/cli-root
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" --component cli \
  >"$work/cli-install.log" 2>&1 || { cat "$work/cli-install.log"; exit 1; }
bin=$root$prefix/bin
fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else
    echo "FAIL: $1"; diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | sed 's/^/  /'; fail=1
  fi
}
listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }
expect "no desktop entry with the command line alone" \
  "$(find "$root" -name '*.desktop' | wc -l)" 0

# The factory settings as read prints them.
factory=$'PulseStretch 3\nSpeed 3\nPunch 1\nDeadBandWidth 2\nDamping 1\nProtectionTimer 10'
# read_as WHO HOME COMMAND-PREFIX...: the simulator and a read, as that user.
read_as() {
  local who=$1 home=$2
  shift 2
  local config=$home/.config/Kestrune before sim_pid status
  before=$(listing "$root")
  "$@" env -i PATH=/usr/bin:/bin HOME="$home" LANGUAGE=en \
    "$bin/kestrune-servo-sim" --folder "$config" --port 1 --unpaced --quiet &
  sim_pid=$!
  local tries=0
  until [ -L "$config/ports/COM1" ] || [ $tries -ge 200 ]; do sleep 0.05; tries=$((tries + 1)); done
  expect "$who: the simulator made the configuration folder and linked COM1" \
    "$([ -L "$config/ports/COM1" ] && echo yes)" yes
  ("$@" env -i PATH=/usr/bin:/bin HOME="$home" LANGUAGE=en \
    timeout 60 "$bin/kestrune-cli" read --port COM1) >"$work/cli-$who.log" 2>&1
  status=$?
  expect "$who: kestrune-cli installed alone reads the servo" $status 0
  [ $status -eq 0 ] || sed 's/^/  /' "$work/cli-$who.log"
  expect "$who: it read the factory settings" \
    "$(grep -E '^(PulseStretch|Speed|Punch|DeadBandWidth|Damping|ProtectionTimer) ' \
       "$work/cli-$who.log" | tr -s ' ')" "$factory"
  kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null
  expect "$who: nothing written in the installed tree" "$(listing "$root")" "$before"
}

if [ "$(id -u)" -eq 0 ]; then
  # The machine's serial ports masked, so that a port looked up in the wrong
  # folder can never reach the console.
  masked() {  # replaces the shell it runs in
    exec unshare -m --propagation private bash -c '
      for tty in /dev/ttyS*; do [ -e "$tty" ] && { mount --bind /dev/null "$tty" || exit 1; }; done
      exec "$@"' _ "$@"
  }
  mkdir -p "$work/root-home"
  read_as root "$work/root-home" masked
  uid=61000
  while getent passwd $uid >/dev/null || getent group $uid >/dev/null; do uid=$((uid + 1)); done
  mkdir -p "$work/user-home"
  chown $uid:$uid "$work/user-home"
  chmod 711 "$work"
  read_as user "$work/user-home" masked setpriv --reuid=$uid --regid=$uid --clear-groups \
    --inh-caps=-all
else
  mkdir -p "$work/user-home"
  read_as user "$work/user-home"
fi
exit $fail
