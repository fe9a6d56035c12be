#!/usr/bin/env bash
# The real program in a real window under Xvfb, without a window manager, driven by
# the real pointer and keyboard (xdotool); after each step a screenshot, taken once
# the screen holds still, probed pixel by pixel:
#  - at start: the window is active, the row under the resting pointer is entered,
#    every label's caption lies within its width;
#  - the pointer over the Punch row, the ProtectionTimer row, "Read", the Damping
#    row (Damping 2) and the window's background;
#  - Space on a ">" that reaches its row's end leaves no control focused;
#  - a box closing over a row does not enter it.
# The box is found by its title, in the language the environment chooses
# (KESTRUNE_BOX_TITLE, "警告" by default). KESTRUNE_KEEP_SHOTS names a folder to
# keep the screenshots in.
#   hover_check.sh <Kestrune executable> <servo-sim executable>
set -uo pipefail
. "$(dirname "$0")/check.sh"
app_src=$1
sim=$2
box_title=${KESTRUNE_BOX_TITLE:-警告}
keep=${KESTRUNE_KEEP_SHOTS:-}
[ -z "$keep" ] || on_exit 'mkdir -p "$keep" && cp "$work"/*.png "$keep"/'

# A program folder of its own: the last settings there hold Punch 8, Damping 2,
# ProtectionTimer 8 and Limit 40. The servo never answers, and logs what it gets.
cp "$app_src" "$work/Kestrune"
printf '3\r\n3\r\n8\r\n2\r\n2\r\n8\r\n2100\r\n900\r\n1\r\n' > "$work/Kestrune.ini"
"$sim" --folder "$work" --port 1 --quiet --fault silent --log "$work/sim.log" &
stop_at_exit $!
received() { grep -c ' rx ' "$work/sim.log"; }

display_start || exit 1
# Where the window appears: centred on the 1024 x 768 screen. All positions
# below are the window's own.
X=226; Y=232
point() { xdotool mousemove $((X + $1)) $((Y + $2)); }

# Panels' own pixels (left of their labels), edit boxes' insides, the picture
# area's background, and the text panel.
stretch_panel="4 20"; punch_panel="4 70"; timer_panel="4 145"; damping_panel="4 120"
punch_edit="185 77"; picture_bg="331 25"; text="322 170 248 44"
LIME=00FF00; BLACK=000000; NAVY=000080; WHITE=FFFFFF

# The screenshot the colours are read from, and the steps that take it.
current=""
colour() { pixel "$current" $((X + $1)) $((Y + $2)); }
region() {  # region X Y W H: a digest of a rectangle's pixels
  convert "$current" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
ink_right() {  # ink_right X Y W H: the last column with dark pixels in a rectangle, -1 for none
  convert "$current" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage -colorspace gray -threshold 40% \
    -negate -trim -format '%[fx:page.x + w - 1]' info: 2>/dev/null || echo -1
}
# settle FILE [X Y COLOUR]: the screen has taken in what was done (the pixel
# shows it, when one is named) and holds still; the checks that follow report
# what it shows if it never does.
settle() {
  current=$1
  if [ $# -eq 4 ]; then wait_screen "$1" $((X + $2)) $((Y + $3)) "$4"; else wait_screen "$1"; fi
}
n=0
shot() {  # shot NAME [X Y COLOUR]: the settled screenshot, kept as N-NAME.png
  n=$((n + 1))
  settle "$work/$n-$1.png" "${@:2}"
}
key() { xdotool key --delay 60 "$@"; settle "$work/keys.png"; }
# focus X Y ROW_PANEL_Y: the pointer onto a row (which gives its box the focus)
# and off the window again, each time until the row shows it.
focus() {
  point "$1" "$2"; settle "$work/focus.png" 4 "$3" $LIME
  xdotool mousemove 5 5; settle "$work/focus.png" 4 "$3" "!$LIME"
}

check_start() {
  expect "the window is active" "$(xdotool getwindowfocus)" "$win"
  expect "the resting pointer entered the Punch row" "$(colour $punch_panel)" $LIME
  expect_not "PulseStretch row not green at start" "$(colour $stretch_panel)" $LIME
  # Each label: name left top width; its caption's ink ends inside its width (the
  # crop reaches 4 pixels further, up to the next control).
  local l right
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
}

check_hover() {
  point 450 285; shot target-row $punch_panel "!$LIME"
  local start_text punch_text timer_text read_text damping_text inside
  start_text=$(region $text)

  point 280 77; shot punch $punch_panel $LIME
  expect "Punch row green" "$(colour $punch_panel)" $LIME
  expect "Punch edit box white" "$(colour $punch_edit)" $WHITE
  expect "Punch picture shown (black field)" "$(colour $picture_bg)" $BLACK
  expect_not "PulseStretch row not green" "$(colour $stretch_panel)" $LIME
  expect_not "ProtectionTimer row not green" "$(colour $timer_panel)" $LIME
  punch_text=$(region $text)
  expect_not "text panel shows the Punch text" "$punch_text" "$start_text"

  point 280 152; shot protection-timer $timer_panel $LIME
  expect "ProtectionTimer row green" "$(colour $timer_panel)" $LIME
  expect_not "Punch row back to normal" "$(colour $punch_panel)" $LIME
  expect "logo shown for ProtectionTimer" "$(colour $picture_bg)" $NAVY
  timer_text=$(region $text)
  expect_not "text changed for ProtectionTimer" "$timer_text" "$punch_text"

  point 36 250; shot read $timer_panel "!$LIME"
  expect_not "no row green on Read" "$(colour $timer_panel)" $LIME
  expect "logo shown on Read" "$(colour $picture_bg)" $NAVY
  read_text=$(region $text)
  expect_not "text changed for Read" "$read_text" "$timer_text"

  point 280 127; shot damping $damping_panel $LIME
  expect "Damping row green" "$(colour $damping_panel)" $LIME
  expect "Damping picture shown (black field)" "$(colour $picture_bg)" $BLACK
  damping_text=$(region $text)
  expect_not "text changed for Damping" "$damping_text" "$read_text"

  point 312 100; shot background $damping_panel "!$LIME"
  expect_not "no row green on the background" "$(colour $damping_panel)" $LIME
  expect "logo back on the background" "$(colour $picture_bg)" $NAVY
  # An empty text panel is one colour inside its border.
  inside=$(convert "$current" -crop "240x36+$((X + 326))+$((Y + 174))" +repage -format '%k' info:)
  expect "text panel empty on the background" "$inside" 1
}

# Keys with the pointer away from the window: a ">" that reaches the end of its
# range is disabled and leaves no control focused, so the next Space does nothing.
check_keys() {
  xdotool mousemove 5 5
  focus 280 177 170                                  # the focus on Limit's box
  key Tab space space space space space space space space space space   # Limit 40 -> 50
  key space
  focus 280 77 70                                    # Punch's box
  key Tab space space                                # Punch 8 -> 10
  shot punch-at-ten
  expect_not "DeadBandWidth row not entered" "$(colour 4 95)" $LIME
  key space
  focus 280 152 145                                  # ProtectionTimer's box
  key Tab space space                                # ProtectionTimer 8 -> 10
  key space                                          # would lower Limit if the focus moved on
  expect "nothing was read from the servo" "$(received)" 0
}

# A box closing over a row: "Read" fails (the servo is silent), the pointer goes
# onto the box, Tab and Space answer Abort.
check_box() {
  local box under
  point 36 250; xdotool click 1
  box=$(wait_window "^$box_title\$") || { echo "FAIL: no Abort/Retry box titled $box_title"; fail=1; return; }
  eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/BOX_/')"
  xdotool mousemove $((BOX_X + BOX_WIDTH / 2)) $((BOX_Y + BOX_HEIGHT / 2))
  settle "$work/box.png"
  key Tab space
  wait_no_window "^$box_title\$" || fail=1
  shot after-box
  under=$(( (BOX_Y + BOX_HEIGHT / 2 - Y - 15) / 25 ))   # the row under the pointer
  expect_not "the row under the closed box not entered" "$(colour 4 $((20 + 25 * under)))" $LIME
  expect "logo shown after the box" "$(colour $picture_bg)" $NAVY
}

# The pointer rests on the Punch row before the window is there.
point 280 77
QT_QPA_PLATFORM=xcb "$work/Kestrune" 2>"$work/app.log" &
app=$!
stop_at_exit $app KILL
win=$(wait_window '^Kestrune Ver1.0J$') || { echo "FAIL: no window appeared"; cat "$work/app.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win" | sed 's/^/WIN_/')"
echo "window at $WIN_X,$WIN_Y size ${WIN_WIDTH}x$WIN_HEIGHT"
expect "window size" "${WIN_WIDTH}x$WIN_HEIGHT" 572x303
expect "window centred" "$WIN_X,$WIN_Y" "$X,$Y"

shot start $punch_panel $LIME
check_start
check_hover
check_keys
check_box

kill -TERM $app
wait_ended $app || { echo "FAIL: the program did not end normally"; fail=1; }
# The program wrote its last settings when it ended: Damping still 2, Punch,
# ProtectionTimer and Limit at the ends the keys took them to.
expect "last settings Punch, Damping, ProtectionTimer, limits" \
  "$(tr -d '\r' < "$work/Kestrune.ini" | sed -n '3p;5,8p' | paste -sd' ')" "10 2 10 2200 800"
verdict
