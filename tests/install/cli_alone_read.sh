#!/bin/sh
# Run inside the tree where the kestrune-cli package was installed alone, as
# root, whose /usr/bin is writable (a headless board): the simulator makes and
# links the configuration folder and kestrune-cli reads the servo there;
# nothing is left in /usr/bin. (The tree's own terminals are root's alone: the
# install check runs the same as a user, from the install rules' cli component.)
read_as() {  # read_as WHO HOME [COMMAND PREFIX...]
  who=$1
  home=$2
  shift 2
  "$@" env -i PATH=/usr/bin:/bin HOME="$home" \
    kestrune-servo-sim --folder "$home/.config/Kestrune" --unpaced --quiet >/dev/null &
  sim=$!
  i=0
  while [ ! -L "$home/.config/Kestrune/ports/COM1" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
  "$@" env -i PATH=/usr/bin:/bin HOME="$home" LANGUAGE=en \
    timeout 60 kestrune-cli read --port COM1 >/tmp/read.out 2>&1
  echo "$who: exit $?, $(grep -c '^Punch  *1$' /tmp/read.out) line Punch 1"
  kill $sim
  wait $sim
}
mkdir -p /root
read_as root /root
ls /usr/bin | grep -E '^(ports|Kestrune\.ini)$'
exit 0
