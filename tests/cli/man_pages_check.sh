#!/usr/bin/env bash
# kestrune-cli's manual pages, English and Japanese, as man shows them at 80
# columns: each fits, lost no character (a character help2man or man could not
# decode shows as '?'; the help has no question mark of its own), names the
# dialout group, and the Japanese one is Japanese and breaks as Japanese does.
#   man_pages_check.sh <English page> <Japanese page>
set -u
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0
fail() { echo "FAIL: $*"; failed=1; }
check() {
  local page=$1 language=$2 shown
  shown=$(man -l "$page" 2>/dev/null) || { fail "$language: man -l $page failed"; return; }
  [ -n "$shown" ] || { fail "$language: $page shows nothing"; return; }
  local widest
  widest=$(wc -L <<<"$shown")
  [ "$widest" -le 80 ] || fail "$language: a line is $widest columns wide"
  if grep -n '?' <<<"$shown"; then fail "$language: '?' in the page"; fi
  grep -q dialout <<<"$shown" || fail "$language: dialout is not named"
  shift 2
  for text in "$@"; do
    grep -q -- "$text" <<<"$shown" || fail "$language: no \"$text\""
  done
  [ "$language" = ja ] || return
  if grep -nE '^ *[、。，．）」』】]' <<<"$shown"; then
    fail "ja: a line starts with closing punctuation"
  fi
  if grep -nP '[\p{Han}\p{Hiragana}\p{Katakana}、。] [\p{Han}\p{Hiragana}\p{Katakana}「（]' <<<"$shown"; then
    fail "ja: a blank between two Japanese characters (a joined line)"
  fi
}
check "$1" en 'old → new' '^ENVIRONMENT' '^COMMANDS' 'LANGUAGE'
check "$2" ja '「旧 → 新」' '^名前' '^環境変数' '^コマンド' '照合' 'サーボの設定を読込んで表示します'
exit $failed
