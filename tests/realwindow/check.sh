# Sourced by the real-window checks: the virtual display's functions, a work
# folder of the check's own (in build/failed-logs, removed at exit unless the check
# failed), and the checks' verdicts.
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-display"
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/failed-logs"
work=$(failed_logs_folder "realwindow-$(basename "$0" .sh)") || exit 1
on_exit 'failed_logs_keep "$_vd_exit_status" "$work"'
fail=0
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: got $2, wanted $3"; fail=1; fi
}
expect_not() {  # expect_not WHAT ACTUAL UNWANTED
  if [ "$2" != "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: still $2"; fail=1; fi
}
verdict() {  # the line CTest's log shows, and the exit status
  if [ $fail -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
  exit $fail
}
