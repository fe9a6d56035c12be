#!/usr/bin/env bash
# The command line over a real USB serial driver: builds (or finds) the cached
# guest image, then runs the session of usb_session.py in a mount namespace of
# its own where every /dev/ttyS* of this machine is /dev/null, so that neither
# QEMU nor the relay can ever reach the machine's console.
#   usb_check.sh <kestrune-cli> <servo-sim>
set -uo pipefail
cli=$1
sim=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/failed-logs"
started=$(date +%s)
image=$("$here/build-guest") || { echo "FAIL: the guest image could not be built"; exit 1; }
[ -r /dev/kvm ] && [ -w /dev/kvm ] ||
  echo "note: no usable /dev/kvm; QEMU emulates the guest's processor (tcg)"
# The guest always runs on tcg, so the timings are the same on every machine.
# The sockets and the disk in a scratch folder; the logs in the build tree, kept
# there when the session fails.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
logs_root=$(cd "$(dirname "$cli")" && failed_logs_root)
rm -rf "$logs_root"/usb "$logs_root"/usb-[0-9]*  # an earlier run's: this run's logs alone
as_root=(unshare -m --propagation private)
[ "$(id -u)" -eq 0 ] || as_root=(unshare -r -m --propagation private)
session() {
  rm -rf "$work"/*
  logs=$(KESTRUNE_FAILED_LOGS=$logs_root failed_logs_folder usb) || return 1
  "${as_root[@]}" bash -c '
    for tty in /dev/ttyS*; do
      [ -e "$tty" ] || continue
      mount --bind /dev/null "$tty" || { echo "FAIL: cannot mask $tty"; exit 1; }
    done
    exec /usr/bin/python3 "$@"' _ "$here/usb_session.py" "$image" "$cli" "$sim" "$work" "$logs" \
    2>&1 | tee "$logs/session.log"
  local status=${PIPESTATUS[0]}
  failed_logs_keep $status "$logs"
  return $status
}
session
status=$?
# 75: QEMU itself crashed. That says nothing of the program, so the whole session
# runs once more, and must pass whole; a second crash fails the check.
if [ $status -eq 75 ]; then
  echo "note: QEMU crashed during the session; running the whole session once more"
  session
  status=$?
fi
echo "usb check: $(( $(date +%s) - started )) s in all"
exit $status
