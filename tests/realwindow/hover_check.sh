#!/usr/bin/env bash
# The real program in a real window under Xvfb: the pointer moved with xdotool over
# the Punch row, the ProtectionTimer row, "Read", the Damping row (Damping 2) and
# the window's background; a screenshot after each, probed pixel by pixel.
#   hover_check.sh <Kestrune executable> <servo-sim executable>
set -uo pipefail
app_src=$1
sim=$2
work=$(mktemp -d)
keep=${KESTRUNE_KEEP_SHOTS:-}   # a folder to keep the screenshots in
trap '[ -n "$keep" ] && mkdir -p "$keep" && cp "$work"/*.png "$keep"/; kill $sim_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# A program folder of its own: the last settings there hold Damping 2.
cp "$app_src" "$work/Kestrune"
printf '3\r\n3\r\n1\r\n2\r\n2\r\n10\r\n2200\r\n800\r\n1\r\n' > "$work/Kestrune.ini"
"$sim" --folder "$work" --port 1 --quiet &
sim_pid=$!

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$work" <<'INNER'
set -uo pipefail
work=$1
fail=0
QT_QPA_PLATFORM=xcb "$work/Kestrune" 2>"$work/app.log" &
app=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Kestrune Ver1.0J$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window appeared"; cat "$work/app.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"   # X, Y, WIDTH, HEIGHT
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 572 ] && [ "$HEIGHT" = 303 ] || { echo "FAIL: window size ${WIDTH}x$HEIGHT"; fail=1; }
sleep 0.5

n=0
shot() {  # shot NAME: moves nothing, waits for the repaint, takes a screenshot
  n=$((n + 1))
  sleep 0.4
  import -window root "$work/$n-$1.png"
  current="$work/$n-$1.png"
}
pixel() {  # pixel X Y: the colour at client coordinates, as RRGGBB
  convert "$current" -format "%[hex:p{$((X + $1)),$((Y + $2))}]" info: | cut -c1-6
}
region() {  # region X Y W H: a digest of a client rectangle's pixels
  convert "$current" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
expect() {  # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: got $2, wanted $3"; fail=1; fi
}
expect_not() {
  if [ "$2" != "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: still $2"; fail=1; fi
}
point() { xdotool mousemove $((X + $1)) $((Y + $2)); }

# Panels' own pixels (left of their labels), edit boxes' insides, the picture
# area's background, and the text panel.
stretch_panel="4 20"; punch_panel="4 70"; timer_panel="4 145"; damping_panel="4 120"
punch_edit="185 77"; picture_bg="331 25"; text="322 170 248 44"
LIME=00FF00; BLACK=000000; NAVY=000080; WHITE=FFFFFF

point 450 285; shot start
start_text=$(region $text)

point 280 77; shot punch
expect "Punch row green" "$(pixel $punch_panel)" $LIME
expect "Punch edit box white" "$(pixel $punch_edit)" $WHITE
expect "Punch picture shown (black field)" "$(pixel $picture_bg)" $BLACK
expect_not "PulseStretch row not green" "$(pixel $stretch_panel)" $LIME
expect_not "ProtectionTimer row not green" "$(pixel $timer_panel)" $LIME
punch_text=$(region $text)
expect_not "text panel shows the Punch text" "$punch_text" "$start_text"

point 280 152; shot protection-timer
expect "ProtectionTimer row green" "$(pixel $timer_panel)" $LIME
expect_not "Punch row back to normal" "$(pixel $punch_panel)" $LIME
expect "logo shown for ProtectionTimer" "$(pixel $picture_bg)" $NAVY
timer_text=$(region $text)
expect_not "text changed for ProtectionTimer" "$timer_text" "$punch_text"

point 36 250; shot read
expect_not "no row green on Read" "$(pixel $timer_panel)" $LIME
expect "logo shown on Read" "$(pixel $picture_bg)" $NAVY
read_text=$(region $text)
expect_not "text changed for Read" "$read_text" "$timer_text"

point 280 127; shot damping
expect "Damping row green" "$(pixel $damping_panel)" $LIME
expect "Damping picture shown (black field)" "$(pixel $picture_bg)" $BLACK
damping_text=$(region $text)
expect_not "text changed for Damping" "$damping_text" "$read_text"

point 312 100; shot background
expect_not "no row green on the background" "$(pixel $damping_panel)" $LIME
expect "logo back on the background" "$(pixel $picture_bg)" $NAVY
# An empty text panel is one colour inside its border.
inside=$(convert "$current" -crop "240x36+$((X + 326))+$((Y + 174))" +repage -format '%k' info:)
expect "text panel empty on the background" "$inside" 1

kill -TERM $app; wait $app
exit $fail
INNER
status=$?
# Damping was 2 at start; the program wrote its last settings when it ended.
if [ $status -eq 0 ]; then
  tr -d '\r' < "$work/Kestrune.ini" | sed -n 5p | grep -qx 2 || { echo "FAIL: last settings lost Damping 2"; status=1; }
fi
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
