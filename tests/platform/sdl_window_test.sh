#!/usr/bin/env bash
# The real window under a virtual X display: keys typed with xdotool reach the program once
# each, and the window shows exactly the picture that the same keys give headless.
# Usage: sdl_window_test.sh PATH/TO/sorvane
set -u

source "$(dirname "$0")/window_test_support.sh" "$1"
export SDL_AUDIODRIVER=dummy

SCALE=2
shot="$work/shot.png"

# Takes a picture of the window into $shot; fails when the program has ended.
Screenshot() {
  kill -0 "$programPid" 2>/dev/null || fail "the program ended unexpectedly"
  timeout 10 import -window "$window" "$shot" 2>/dev/null
}

# The colour of screen pixel (x, y) in the last picture, as r,g,b.
Pixel() {
  convert "$shot" -crop "1x1+$(($1 * SCALE))+$(($2 * SCALE))" +repage \
    -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

# Waits until the window shows the bitmap $1 (a PBM written headless): white where a bit is set.
WaitForPicture() {
  local expected=$1 differing=
  for _ in $(seq 100); do
    Screenshot
    convert "$shot" -sample 640x480! -colorspace gray -threshold 98% -negate "$work/window.pbm"
    differing=$(compare -metric AE "$work/window.pbm" "$expected" null: 2>&1)
    [ "$differing" = 0 ] && return 0
    sleep 0.1
  done
  fail "the window does not show the expected picture ($differing pixels differ)"
}

cd "$work" || exit 1
# The picture that the same keys give headless.
keys="C Space 1 Insert Right Right Right Down Down"
echo "$keys" >"$work/keys"
"$binary" --headless --keys "$work/keys" --drive "C=$data" --screen "$work/expected.pbm" \
  >/dev/null 2>&1 || fail "the headless run failed"

"$binary" --scale $SCALE --drive "C=$data" </dev/null >"$work/program.out" 2>"$work/program.err" &
programPid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^SORVANE$' | head -1)
[ -n "$window" ] || fail "no window appeared"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q "Geometry: $((640 * SCALE))x$((480 * SCALE))" ||
  fail "the window is not 640x480 at scale $SCALE: $geometry"
xdotool mousemove --window "$window" 40 40
xdotool windowfocus --sync "$window" 2>/dev/null

# The start-up text screen: grey characters on black.
for _ in $(seq 50); do
  Screenshot
  grey=$(convert "$shot" -fill black +opaque 'rgb(170,170,170)' -format '%[fx:mean>0.005]' info:)
  [ "$grey" = 1 ] && break
  sleep 0.1
done
[ "$grey" = 1 ] || fail "the text screen shows no grey characters"

# The second Down comes from the keypad (NumLock is off).
Keys c space 1 Insert Right Right Right Down KP_Down
WaitForPicture "$work/expected.pbm"

# The pen drew from (320, 239) to (343, 239) and down from (344, 239); the background stays.
white=255,255,255
for point in "320 239" "331 239" "343 239" "344 246"; do
  set -- $point
  [ "$(Pixel "$1" "$2")" = "$white" ] || fail "pixel ($1, $2) is $(Pixel "$1" "$2"), not white"
done
[ "$(Pixel 330 241)" != "$white" ] || fail "pixel (330, 241) is white but nothing was drawn there"
# The status line shows white glyph pixels on the background.
mean=$(convert "$shot" -crop $((344 * SCALE))x$((8 * SCALE))+0+$((472 * SCALE)) -colorspace gray \
  -threshold 98% -format '%[fx:mean]' info:)
awk "BEGIN { exit !($mean > 0.1 && $mean < 0.5) }" ||
  fail "the status line text has a white share of $mean"

# Closing the window asks first; Esc at the question keeps the program and its drawing.
closer=
if cc -o "$work/close_window" "$here/close_window.c" -lX11 2>"$work/cc.log"; then
  closer="$work/close_window"
else
  echo "note: cannot build close_window, the close question is not tested" >&2
fi

# Asks the window to close and answers the question with the key $1, or for Yes with a click on
# the right-hand button (Enter and Esc both answer No).
CloseAndAnswer() {
  AskToClose "$closer" "$window"
  if [ "$1" = Yes ]; then
    local size
    size=$(xwininfo -id "$box" | awk '/Width:/ { w = $2 } /Height:/ { print w, $2 }')
    set -- Yes ${size}
    xdotool mousemove --window "$box" $(($2 * 68 / 100)) $(($3 * 73 / 100)) click 1
  else
    xdotool mousemove --window "$box" 5 5
    xdotool windowfocus "$box" 2>/dev/null
    Keys "$1"
  fi
  WaitForNoQuestion "$1"
}

if [ -n "$closer" ]; then
  CloseAndAnswer Escape
  kill -0 "$programPid" 2>/dev/null || fail "the program ended although the answer was No"
  xdotool mousemove --window "$window" 40 40
  xdotool windowfocus "$window" 2>/dev/null
  Keys Left
  keys="$keys Left"
  echo "$keys" >"$work/keys"
  "$binary" --headless --keys "$work/keys" --drive "C=$data" --screen "$work/expected.pbm" \
    >/dev/null 2>&1 || fail "the headless run failed"
  WaitForPicture "$work/expected.pbm"
fi

# Ctrl-E, Y ends the program with status 0.
Keys ctrl+e
Keys y
ExpectEnd 0 "Ctrl-E, Y"

# Closing the window and answering Yes ends it too.
if [ -n "$closer" ]; then
  "$binary" --scale $SCALE --drive "C=$data" </dev/null >"$work/program.out" 2>"$work/program.err" &
  programPid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^SORVANE$' | head -1)
  [ -n "$window" ] || fail "no window appeared"
  CloseAndAnswer Yes
  ExpectEnd 0 "closing the window with the answer Yes"
fi

# While the program waits on a printer that takes no bytes the window still answers: closing it
# asks, and Yes ends the program at once, long before the printer time-out.
if [ -n "$closer" ]; then
  "$binary" --scale $SCALE --drive "C=$data" --printer '|sleep 300' --printer-timeout 300 \
    </dev/null >"$work/program.out" 2>"$work/program.err" &
  programPid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^SORVANE$' | head -1)
  [ -n "$window" ] || fail "no window appeared"
  xdotool mousemove --window "$window" 40 40
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 1
  # A dump of the whole drawing area: far more bytes than the pipe holds.
  Keys c space 1 F3 n 1 8 ctrl+End Return
  sleep 2
  CloseAndAnswer Yes
  ExpectEnd 0 "closing the window with the answer Yes while the printer waits"
fi
echo "PASS"
