#!/usr/bin/env bash
# The Windows installer under Wine, as a user or an administrator's script
# meets it: a silent install of an older version, then of this one over it,
# and a silent uninstall, in a fresh prefix of the project's (every COM port
# mapped to test links or nowhere). Between them the installed Kestrune.exe
# runs from a Program Files folder made read-only on the Linux side: its
# settings go to %APPDATA%\Kestrune and come back. The installer and the
# uninstaller refuse while the program runs; a portable copy keeps its file
# beside itself.
#   install_check.sh SETUP.exe NSI STAGE WORK
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
setup="$(realpath "$1")" nsi="$(realpath "$2")" stage="$(realpath "$3")" work="$(realpath -m "$4")"

# A mount namespace of its own, for the read-only bind mount.
if [ -z "${KESTRUNE_IN_NAMESPACE:-}" ]; then
  exec env KESTRUNE_IN_NAMESPACE=1 unshare -m --propagation private "$0" "$@"
fi

rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
"$root/scripts/wine-prefix" "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;mountmgr.sys=d"
unset DISPLAY WAYLAND_DISPLAY
wineserver -p60 </dev/null >>"$work/server.log" 2>&1 || true
. "$root/scripts/failed-logs"
# The work folder stays for the next run; a failure says so and shows its logs.
trap 'status=$?; wineserver -k 2>/dev/null || true; failed_logs_report $status "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }
win() { wine "$@" </dev/null 2>>"$work/wine.log"; }

installed="$prefix/drive_c/Program Files/Kestrune"
link="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kestrune.lnk"
# Wine names the Windows user after the Linux one.
appdata="$prefix/drive_c/users/$(id -un)/AppData/Roaming/Kestrune"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune'
files=(Kestrune.exe kestrune-cli.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt LGPL-3.txt
  GPL-3.txt Kestrune.installed "Uninstall Kestrune.exe")

reg_value() { win reg query "$key" /v "$1" | tr -d '\r' | awk -v v="$1" '$1 == v { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }

# quiet_uninstall: runs the uninstall entry's QuietUninstallString as a
# package manager does (through cmd, the line as written) and exits with its code.
quiet_uninstall() {
  local line
  line="$(reg_value QuietUninstallString)"
  [ -n "$line" ] || fail "no QuietUninstallString"
  printf '%s\r\nexit /b %%ERRORLEVEL%%\r\n' "$line" >"$prefix/drive_c/quiet-uninstall.bat"
  win cmd /c 'C:\quiet-uninstall.bat' >/dev/null
}

# start_program EXE: runs it in the background; its pid in $app.
start_program() {
  wine "$1" </dev/null >>"$work/program.log" 2>&1 &
  app=$!
}
# close_program: asks the window to close (as its close box does) until the
# program has ended, which writes the last settings.
close_program() {
  for _ in $(seq 1 120); do
    kill -0 "$app" 2>/dev/null || { wait "$app" || true; return 0; }
    win taskkill /im Kestrune.exe >/dev/null 2>&1 || true
    sleep 0.5
  done
  fail "Kestrune.exe did not close"
}
# A run of the installed program with its folder read-only to everyone.
run_installed_read_only() {
  mount --bind "$installed" "$installed"
  mount -o remount,ro,bind "$installed"
  touch "$installed/probe" 2>/dev/null && fail "the program folder is still writable"
  start_program 'C:\Program Files\Kestrune\Kestrune.exe'
  close_program
  umount "$installed"
}

# 1. An older version, silently. It stands in for a release, so its files go in
# with the quick compressor: the installer under test keeps the real one.
older="$work/Kestrune-0.9-setup.exe"
makensis -V1 -INPUTCHARSET UTF8 '-XSetCompressor /FINAL zlib' -DVERSION=0.9 -DSTAGE="$stage" \
  -DOUTFILE="$older" "$nsi" ||
  fail "makensis of the older version"
win "$older" /S || fail "silent install of 0.9 exited $?"
[ "$(reg_value DisplayVersion)" = 0.9 ] || fail "the uninstall entry is not 0.9"
pass "silent install of an older version"

# 2. The installed program on a read-only Program Files: the file goes to
# %APPDATA%\Kestrune, and what is there comes back at the next start.
run_installed_read_only
factory="$work/factory.ini" changed="$work/changed.ini"
printf '3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n1\r\n' >"$factory"
printf '2\r\n1\r\n5\r\n3\r\n2\r\n7\r\n2100\r\n900\r\n4\r\n' >"$changed"
cmp -s "$appdata/Kestrune.ini" "$factory" ||
  fail "no factory Kestrune.ini in %APPDATA%\\Kestrune: $(ls -la "$appdata" 2>&1)"
[ ! -e "$installed/Kestrune.ini" ] || fail "Kestrune.ini was written beside the installed program"
cp "$changed" "$appdata/Kestrune.ini"
run_installed_read_only
cmp -s "$appdata/Kestrune.ini" "$changed" || fail "the settings did not come back: $(od -c "$appdata/Kestrune.ini")"
pass "the installed program keeps its settings in %APPDATA%\\Kestrune"

# 3. While the program runs, neither the setup nor the uninstaller touches anything.
start_program 'C:\Program Files\Kestrune\Kestrune.exe'
sleep 3
before="$(cd "$installed" && ls -l --time-style=+%s.%N)"
status=0
win "$setup" /S || status=$?
[ "$status" -ne 0 ] || fail "the setup went ahead while the program ran"
ustatus=0
quiet_uninstall || ustatus=$?
[ "$ustatus" -ne 0 ] || fail "the silent uninstall exited 0 while the program ran"
[ "$(cd "$installed" && ls -l --time-style=+%s.%N)" = "$before" ] || fail "installed files changed"
[ "$(reg_value DisplayVersion)" = 0.9 ] || fail "the uninstall entry changed"
close_program
pass "setup (exit $status) and silent uninstall (exit $ustatus) refuse while the program runs"

# 4. This version over the older one: the settings stay.
win "$setup" /S || fail "silent upgrade exited $?"
wineserver -w
for f in "${files[@]}"; do [ -f "$installed/$f" ] || fail "$f is not installed"; done
[ -f "$link" ] || fail "no Start menu link"
[ "$(reg_value DisplayVersion)" = 1.0 ] || fail "the uninstall entry is not 1.0"
[ "$(reg_value DisplayName)" = Kestrune ] || fail "DisplayName"
[ "$(reg_value DisplayIcon)" = 'C:\Program Files\Kestrune\Kestrune.exe,0' ] || fail "DisplayIcon"
size=$(reg_value EstimatedSize)
[ $((size)) -gt 1000 ] || fail "EstimatedSize $size"
quiet=$(reg_value QuietUninstallString)
[ -n "$quiet" ] || fail "no QuietUninstallString"
cmp -s "$appdata/Kestrune.ini" "$changed" || fail "the upgrade changed the settings"
pass "upgrade: files, Start menu link and uninstall entry ($((size)) KB); settings kept"

# 5. The silent uninstall, as "Apps & features" runs it: every installed file
# goes, the settings stay.
quiet_uninstall || fail "silent uninstall exited $?"
wineserver -w
# Run in place, the uninstaller goes at the next start of the system: under
# Wine, where a running program cannot be moved away, the next session.
win cmd /c exit
wineserver -w
[ ! -e "$installed" ] || fail "left behind: $(ls -A "$installed")"
[ ! -e "$link" ] || fail "the Start menu link is left"
win reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left"
cmp -s "$appdata/Kestrune.ini" "$changed" || fail "the uninstall changed the settings"
pass "silent uninstall leaves no installed file and keeps the settings"

# 6. Per user, as one without administrator rights gets it: the user's own
# programs folder, the user's uninstall entry; removed again as silently.
win "$setup" /S /CurrentUser || fail "silent per-user install exited $?"
wineserver -w
user_installed="$prefix/drive_c/users/$(id -un)/AppData/Local/Programs/Kestrune"
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune'
for f in "${files[@]}"; do [ -f "$user_installed/$f" ] || fail "$f is not installed per user"; done
[ ! -e "$installed" ] || fail "a per-user install wrote into Program Files"
win reg query "$user_key" /v DisplayVersion >/dev/null 2>&1 || fail "no per-user uninstall entry"
win "$user_installed/Uninstall Kestrune.exe" /S /CurrentUser || fail "per-user uninstall exited $?"
wineserver -w
[ ! -e "$user_installed" ] || fail "left behind per user: $(ls -A "$user_installed")"
win reg query "$user_key" >/dev/null 2>&1 && fail "the per-user uninstall entry is left"
pass "per-user install into the user's programs folder, and its uninstall"

# 6b. /D= names the folder, for either kind of install.
for mode in AllUsers CurrentUser; do
  # NSIS takes /D= unquoted: no blank in the folder given from here.
  chosen="$prefix/drive_c/サーボツール-$mode/Kestrune"
  win "$setup" /S /$mode "/D=$(winepath -w "$chosen" 2>/dev/null)" || fail "/D= install ($mode) exited $?"
  wineserver -w
  for f in "${files[@]}"; do [ -f "$chosen/$f" ] || fail "/D= ($mode): $f is not in the folder given"; done
  win "$chosen/Uninstall Kestrune.exe" /S /$mode || fail "/D= uninstall ($mode) exited $?"
  wineserver -w
  [ ! -e "$chosen" ] || fail "/D= ($mode): left behind: $(ls -A "$chosen")"
done
pass "/D= installs into the folder given, per machine and per user"

# 6c. /D= as typed at a prompt, a blank in the folder; then /D= folders that
# cannot be made or written (no such drive, a file in the way, a read-only
# folder): exit 6, and the installed version as it was.
setup_line() {
  printf '"%s" %s\r\nexit /b %%ERRORLEVEL%%\r\n' "$(winepath -w "$setup" 2>/dev/null)" "$1" \
    >"$prefix/drive_c/setup-line.bat"
  win cmd /c 'C:\setup-line.bat' >/dev/null
}
blank="$prefix/drive_c/Servo Tools/Kestrune"
setup_line '/S /AllUsers /D=C:\Servo Tools\Kestrune' || fail "/D= with a blank exited $?"
wineserver -w
for f in "${files[@]}"; do [ -f "$blank/$f" ] || fail "/D= with a blank: $f is not there"; done
[ "$(reg_value InstallLocation)" = 'C:\Servo Tools\Kestrune' ] || fail "/D= with a blank: the entry"
touch "$prefix/drive_c/in-the-way"
mkdir -p "$prefix/drive_c/read-only"
mount --bind "$prefix/drive_c/read-only" "$prefix/drive_c/read-only"
mount -o remount,ro,bind "$prefix/drive_c/read-only"
before="$(cd "$blank" && ls -l --time-style=+%s.%N)"
for bad in 'Q:\Kestrune' 'C:\in-the-way\Kestrune' 'C:\read-only\Kestrune'; do
  status=0
  setup_line "/S /AllUsers /D=$bad" || status=$?
  wineserver -w
  [ "$status" -eq 6 ] || fail "/D=$bad exited $status, not 6"
  [ "$(cd "$blank" && ls -l --time-style=+%s.%N)" = "$before" ] || fail "/D=$bad changed the installed files"
  [ "$(reg_value InstallLocation)" = 'C:\Servo Tools\Kestrune' ] || fail "/D=$bad changed the entry"
done
[ -f "$prefix/drive_c/in-the-way" ] && [ -z "$(ls -A "$prefix/drive_c/read-only")" ] ||
  fail "a refused /D= left something behind"
umount "$prefix/drive_c/read-only"
quiet_uninstall || fail "uninstall of the /D= install exited $?"
wineserver -w
win cmd /c exit
wineserver -w
[ ! -e "$blank" ] || fail "/D= with a blank: left behind: $(ls -A "$blank")"
pass "/D= with a blank; a folder that cannot be made or written is exit 6 with nothing changed"

# 7. A portable copy (what the zip holds) keeps Kestrune.ini beside itself.
portable="$work/portable"
mkdir -p "$portable"
cp "$stage/Kestrune.exe" "$portable/"
start_program "$(winepath -w "$portable/Kestrune.exe" 2>/dev/null)"
close_program
cmp -s "$portable/Kestrune.ini" "$factory" || fail "no Kestrune.ini beside the portable copy"
cmp -s "$appdata/Kestrune.ini" "$changed" || fail "the portable copy wrote into %APPDATA%"
pass "a portable copy keeps Kestrune.ini beside itself"
echo "9 passed, 0 failed"
