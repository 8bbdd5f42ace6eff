#!/usr/bin/env bash
# The magnifier in a real window under a virtual X display: F4 widens the window, lowering the
# scale of both parts together where the desktop is too small for the wider window; the window
# shows what the headless --view writes for the same keys; F4 again gives the screen's width
# back.
# Usage: magnifier_window_test.sh PATH/TO/sorvane
set -u

source "$(dirname "$0")/window_test_support.sh" "$1"
export SDL_AUDIODRIVER=dummy
cd "$work" || exit 1

WaitForSize() {
  for _ in $(seq "$waitTenths"); do
    [ "$(Size)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is $(Size), not $1"
}

# Waits until the window, shrunk by the scale $2, shows the picture $1 pixel for pixel.
WaitForPicture() {
  local expected=$1 scale=$2 differing=
  for _ in $(seq "$waitTenths"); do
    Alive || fail "the program ended unexpectedly"
    timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -sample "$((100 / scale))%" "$work/shrunk.png"
    differing=$(compare -metric AE "$work/shrunk.png" "$expected" null: 2>&1)
    [ "$differing" = 0 ] && return 0
    sleep 0.1
  done
  fail "the window does not show the view of the same keys ($differing pixels differ)"
}

keys="C Space 1 F4 F1 y Backspace*60 \"HOUSE\" Enter Ctrl-Home Right*6 Down*8 Enter Right*12 Down*5 Idle"
echo "$keys" >"$work/keys"
"$binary" --headless --keys "$work/keys" --drive "C=$data" --view "$work/view.png" >/dev/null 2>&1 ||
  fail "the headless run failed"

# The desktop (1400 x 1050) holds the screen at scale 2 but the wider window only at scale 1.
Start --scale 2
WaitForSize 1280x960
Keys c space 1 F4
WaitForSize 1120x480
Keys F1 y $(printf 'BackSpace %.0s' $(seq 60)) H O U S E Return ctrl+Home
Keys $(printf 'Right %.0s' $(seq 6)) $(printf 'Down %.0s' $(seq 8)) Return
Keys $(printf 'Right %.0s' $(seq 12)) $(printf 'Down %.0s' $(seq 5))
WaitForPicture "$work/view.png" 1
Keys Escape F4
WaitForSize 640x480
Keys ctrl+e y
ExpectEnd 0 "Ctrl-E, Y"
echo "PASS"
