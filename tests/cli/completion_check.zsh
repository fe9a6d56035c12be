#!/usr/bin/env zsh
# Drives bash, zsh and fish as a user does: each shell runs on a terminal of
# its own (zsh's zpty), loads kestrune-cli's completion, gets a command line
# with a Tab in it and Enter; a kestrune-cli function of that shell prints the
# words it was given. A completion that misses, adds a blank or offers files
# where a command takes none shows in those words.
#   completion_check.zsh <completions folder> <scratch folder> [bash|zsh|fish ...]
emulate -L zsh
setopt err_return no_unset
zmodload zsh/zpty
completions=$1 scratch=$2
shift 2
shells=(${@:-bash zsh fish})
failed=0

# The files a user would complete: a name with blanks, a device-like name.
work=$scratch/completion-$$
rm -rf $work && mkdir -p $work/devices
: >"$work/walker settings.txt"
: >$work/devices/ttyFake0
cd $work

typeset -A setup
setup[bash]="bind 'set bell-style none'; source '$completions/kestrune-cli'; kestrune-cli() { printf 'WORDS:'; printf '%s|' \"\$@\"; printf 'END\\n'; }"
setup[zsh]="fpath=('$completions' \$fpath); autoload -Uz compinit; compinit -u -d '$work/zcompdump'; kestrune-cli() { print -r -- \"WORDS:\${(j:|:)@}|END\"; }"
setup[fish]="source '$completions/kestrune-cli.fish'; function kestrune-cli; echo 'WORDS:'(string join '|' -- \$argv)'|END'; end"
# No history: a shell ended by zpty -d writes it into $work while it is removed.
typeset -A start
start[bash]="env HISTFILE=/dev/null bash --norc --noprofile -i"
start[zsh]="zsh -f -i"
start[fish]="fish --no-config --private -i"

# Reads from the shell until `pattern` shows, for at most 20 s (a shell that
# never answers fails instead of hanging the test).
read_until() {
  local pattern=$1 chunk
  output=
  local deadline=$(( SECONDS + 20 ))
  while (( SECONDS < deadline )); do
    if zpty -rt S chunk 2>/dev/null; then
      output+=$chunk
      [[ $output == *$~pattern* ]] && return 0
    else
      sleep 0.05
    fi
  done
  return 1
}

for shell in $shells; do
  zpty -d S 2>/dev/null || true
  zpty S env TERM=dumb HOME=$work ${=start[$shell]}
  zpty -w S "${setup[$shell]}"
  zpty -w S "kestrune-cli ready"
  if ! read_until 'WORDS:ready?END'; then
    echo "FAIL $shell: the shell did not start its kestrune-cli: $output"
    failed=1
    continue
  fi
  # Typed, then Tab, then what follows the Tab; the words the command gets.
  cases=(
    'show walk' ' --json' 'show|walker settings.txt|--json|'
    'program --set Pun' '5' 'program|--set|Punch=5|'
    'program --set=Pun' '5' 'program|--set=Punch=5|'
    'read --port ./devices/tty' '' 'read|--port|./devices/ttyFake0|'
    'read walk' 'X' 'read|walkX|'
    'reset walk' 'X' 'reset|walkX|'
    '--help se' '' '--help|settings|'
    'show ./devices/tty' '' 'show|./devices/ttyFake0|'
  )
  for typed after expected in "${cases[@]}"; do
    # The shell reads its input in order: the Tab is done before what follows.
    zpty -n -w S "kestrune-cli $typed"$'\t'"$after"$'\n'
    if read_until 'WORDS:*END'; then
      words=${${output##*WORDS:}%%END*}
      if [[ $words != $expected ]]; then
        echo "FAIL $shell: kestrune-cli ${typed}<Tab>${after} gave the words [$words], not [$expected]"
        failed=1
      fi
    else
      echo "FAIL $shell: kestrune-cli ${typed}<Tab>${after}: no answer: ${output[-300,-1]}"
      failed=1
    fi
  done
  zpty -d S
done
cd / && rm -rf $work
exit $failed
