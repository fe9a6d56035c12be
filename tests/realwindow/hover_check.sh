#!/usr/bin/env bash
# The real program in a real window under Xvfb, without a window manager, driven by
# the real pointer and keyboard (xdotool); a screenshot after each step, probed
# pixel by pixel:
#  - at start: the window is active, the row under the resting pointer is entered,
#    every label's caption lies within its width;
#  - the pointer over the Punch row, the ProtectionTimer row, "Read", the Damping
#    row (Damping 2) and the window's background;
#  - Space on a ">" that reaches its row's end leaves no control focused;
#  - a box closing over a row does not enter it.
# The box is found by its title, in the language the environment chooses
# (KESTRUNE_BOX_TITLE, "警告" by default).
#   hover_check.sh <Kestrune executable> <servo-sim executable>
set -uo pipefail
app_src=$1
sim=$2
work=$(mktemp -d)
keep=${KESTRUNE_KEEP_SHOTS:-}   # a folder to keep the screenshots in
trap '[ -n "$keep" ] && mkdir -p "$keep" && cp "$work"/*.png "$keep"/; kill $sim_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# A program folder of its own: the last settings there hold Punch 8, Damping 2,
# ProtectionTimer 8 and Limit 40. The servo never answers, and logs what it gets.
cp "$app_src" "$work/Kestrune"
printf '3\r\n3\r\n8\r\n2\r\n2\r\n8\r\n2100\r\n900\r\n1\r\n' > "$work/Kestrune.ini"
"$sim" --folder "$work" --port 1 --quiet --fault silent --log "$work/sim.log" &
sim_pid=$!

# -noreset: the server keeps the pointer where it was put before the program connects.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -s "$work" "${KESTRUNE_BOX_TITLE:-警告}" <<'INNER'
set -uo pipefail
work=$1
box_title=$2
fail=0
# Where the window appears: centred on the 1024 x 768 screen.
X=226; Y=232
# The pointer rests on the Punch row before the window is there.
xdotool mousemove $((X + 280)) $((Y + 77))
QT_QPA_PLATFORM=xcb "$work/Kestrune" 2>"$work/app.log" &
app=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Kestrune Ver1.0J$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window appeared"; cat "$work/app.log"; exit 1; }
want="$X,$Y"
eval "$(xdotool getwindowgeometry --shell "$win")"   # X, Y, WIDTH, HEIGHT
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 572 ] && [ "$HEIGHT" = 303 ] || { echo "FAIL: window size ${WIDTH}x$HEIGHT"; fail=1; }
[ "$X,$Y" = "$want" ] || { echo "FAIL: window at $X,$Y, not centred at $want"; fail=1; }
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

key() { xdotool key --delay 60 "$@"; sleep 0.3; }
received() { grep -c ' rx ' "$work/sim.log"; }
ink_right() {  # ink_right X Y W H: the last column with dark pixels in a client rectangle, -1 for none
  convert "$current" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage -colorspace gray -threshold 40% \
    -negate -trim -format '%[fx:page.x + w - 1]' info: 2>/dev/null || echo -1
}

shot start
expect "the window is active" "$(xdotool getwindowfocus)" "$win"
expect "the resting pointer entered the Punch row" "$(pixel $punch_panel)" $LIME
expect_not "PulseStretch row not green at start" "$(pixel $stretch_panel)" $LIME
# Each label: name left top width; its caption's ink ends inside its width (the
# crop reaches 4 pixels further, up to the next control).
for l in "Parameter 0 0 52" "PulseStretch 17 21 65" "Speed 17 46 31" "Punch 17 71 31" \
         "DeadBandWidth 17 96 80" "Damping 17 121 44" "ProtectionTimer 17 146 81" "Limit 17 171 25" \
         "Setting 0 216 36" "File 160 216 19" "CommPort 320 216 53" "PortNumber 328 243 60" \
         "Target 328 273 33" "Explanation 320 0 59"; do
  set -- $l
  right=$(ink_right "$2" "$3" $(($4 + 4)) 12)
  if [ "$right" -ge 0 ] && [ "$right" -lt "$4" ] && [ "$right" -ge $(($4 * 3 / 4)) ]; then
    echo "ok: caption $1 within $4 pixels"
  else
    echo "FAIL: caption $1: ink ends at column $right, width $4"; fail=1
  fi
done

point 450 285; shot target-row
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

# Keys with the pointer away from the window: a ">" that reaches the end of its
# range is disabled and leaves no control focused, so the next Space does nothing.
xdotool mousemove 5 5
point 280 177; xdotool mousemove 5 5; sleep 0.3   # the focus on Limit's box
key Tab space space space space space space space space space space   # Limit 40 -> 50
key space
point 280 77; xdotool mousemove 5 5; sleep 0.3    # Punch's box
key Tab space space                                # Punch 8 -> 10
shot punch-at-ten
expect_not "DeadBandWidth row not entered" "$(pixel 4 95)" $LIME
key space
point 280 152; xdotool mousemove 5 5; sleep 0.3   # ProtectionTimer's box
key Tab space space                                # ProtectionTimer 8 -> 10
key space                                          # would lower Limit if the focus moved on
expect "nothing was read from the servo" "$(received)" 0

# A box closing over a row: "Read" fails (the servo is silent), the pointer goes
# onto the box, Tab and Space answer Abort.
point 36 250; xdotool click 1
box=""
for _ in $(seq 60); do
  box=$(xdotool search --name "^$box_title\$" 2>/dev/null | head -n 1)
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -n "$box" ]; then
  eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/BOX_/')"
  xdotool mousemove $((BOX_X + BOX_WIDTH / 2)) $((BOX_Y + BOX_HEIGHT / 2)); sleep 0.3
  key Tab space
  sleep 0.5
  shot after-box
  under=$(( (BOX_Y + BOX_HEIGHT / 2 - Y - 15) / 25 ))   # the row under the pointer
  expect_not "the row under the closed box not entered" "$(pixel 4 $((20 + 25 * under)))" $LIME
  expect "logo shown after the box" "$(pixel $picture_bg)" $NAVY
else
  echo "FAIL: no Abort/Retry box titled $box_title"; fail=1
fi

kill -TERM $app; wait $app
exit $fail
INNER
status=$?
# The program wrote its last settings when it ended: Damping still 2, Punch,
# ProtectionTimer and Limit at the ends the keys took them to.
got=$(tr -d '\r' < "$work/Kestrune.ini" | sed -n '3p;5,8p' | paste -sd' ')
[ "$got" = "10 2 10 2200 800" ] || { echo "FAIL: last settings Punch, Damping, ProtectionTimer, limits: $got"; status=1; }
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
