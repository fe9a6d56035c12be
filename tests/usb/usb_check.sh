#!/usr/bin/env bash
# The command line over a real USB serial driver: builds (or finds) the cached
# guest image, then runs the session of usb_session.py in a mount namespace of
# its own where every /dev/ttyS* of this machine is /dev/null, so that neither
# QEMU nor the relay can ever reach the machine's console, and with pseudo-terminals
# of its own (a devpts instance of the namespace): root passes TIOCEXCL and a
# program that takes no flock passes the flock, but no program outside the
# namespace can name the simulators' terminals (a stale link of another check to a
# reused /dev/pts number once reached one).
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
rm -rf "$logs_root"/usb "$logs_root"/usb-*  # an earlier run's: this run's logs alone
as_root=(unshare -m --propagation private)
[ "$(id -u)" -eq 0 ] || as_root=(unshare -r -m --propagation private)
# Runs a python script of this folder in the namespace: the logs of the run go to
# a folder of their own in the build tree, kept when it fails.
#   in_namespace NAME SCRIPT ARGS... (the log folder last)
in_namespace() {
  local name=$1 script=$2 logs status
  shift 2
  logs=$(KESTRUNE_FAILED_LOGS=$logs_root failed_logs_folder "$name") || return 1
  "${as_root[@]}" bash -c '
    for tty in /dev/ttyS*; do
      [ -e "$tty" ] || continue
      mount --bind /dev/null "$tty" || { echo "FAIL: cannot mask $tty"; exit 1; }
    done
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts /dev/pts &&
      mount --bind /dev/pts/ptmx /dev/ptmx ||
      { echo "FAIL: cannot give the session pseudo-terminals of its own"; exit 1; }
    exec /usr/bin/python3 -B "$@"' _ "$here/$script" "$@" "$logs" 2>&1 | tee "$logs/output.log"
  status=${PIPESTATUS[0]}
  failed_logs_keep "$status" "$logs"
  return "$status"
}
session() {
  rm -rf "$work"/*
  in_namespace usb usb_session.py "$image" "$cli" "$sim" "$work"
}
# The relay first, on its own: a few seconds, and a session whose relay misreads
# its terminal says nothing true of the program.
in_namespace usb-relay relay_check.py "$sim" "$cli" || {
  echo "usb check: $(($(date +%s) - started)) s in all"
  exit 1
}
session
status=$?
# 75: QEMU itself crashed. That says nothing of the program, so the whole session
# runs once more, and must pass whole; a second crash fails the check.
if [ $status -eq 75 ]; then
  echo "note: QEMU crashed during the session (its logs are kept above);" \
    "running the whole session once more"
  session
  status=$?
fi
echo "usb check: $(( $(date +%s) - started )) s in all"
exit $status
