# Sourced by the real-window checks: the virtual display's functions, a work
# folder of the check's own (removed at exit), and the checks' verdicts.
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-display"
work=$(mktemp -d)
on_exit 'rm -rf "$work"'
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
