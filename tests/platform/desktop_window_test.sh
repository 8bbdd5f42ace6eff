#!/usr/bin/env bash
# The window as a user meets it, under a virtual X display: a quiet start, an ended text screen
# that stays readable, the F5 message while a terminal window runs the shell, the quit question's
# default, a window that fits the desktop and keeps its minimum size, and the drawing kept when
# a signal or the loss of the display ends the program.
# Usage: desktop_window_test.sh PATH/TO/sorvane
set -u

source "$(dirname "$0")/window_test_support.sh" "$1"
# The desktop of StartVirtualDisplay.
desktopWidth=1400
desktopHeight=1050
cc -o "$work/close_window" "$here/close_window.c" -lX11 2>"$work/cc.log" ||
  fail "cannot build close_window: $(cat "$work/cc.log")"
cd "$work" || exit 1

# Waits until the window's title is $1.
WaitForTitle() {
  for _ in $(seq "$waitTenths"); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window's title is not \"$1\" but \"$(xdotool getwindowname "$window")\""
}

# Waits until the drawing area of the window (scale 1) shows the bitmap $1 (a PBM written
# headless); pixel rows 472..479, the status line, are not compared.
WaitForDrawingArea() {
  local expected=$1 differing=
  convert "$expected" -crop 640x472+0+0 +repage "$work/expected-area.pbm"
  for _ in $(seq "$waitTenths"); do
    Alive || fail "the program ended unexpectedly"
    timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -crop 640x472+0+0 +repage -colorspace gray -threshold 98% -negate \
      "$work/window.pbm"
    differing=$(compare -metric AE "$work/window.pbm" "$work/expected-area.pbm" null: 2>&1)
    [ "$differing" = 0 ] && return 0
    sleep 0.1
  done
  fail "the window does not show the expected drawing area ($differing pixels differ)"
}

# Writes the screen that the keys $1 leave headless to $2 (extra options follow).
Headless() {
  local keys=$1 out=$2
  shift 2
  echo "$keys" >"$work/keys"
  "$binary" --headless --keys "$work/keys" --drive "C=$data" --screen "$out" "$@" \
    >/dev/null 2>&1 || fail "the headless run of $keys failed"
}

# --- A normal start says nothing, with sound on and off, whatever the machine's sound ---------
# (the test machine has no audio device; the audio driver is SDL's own choice here)
for sound in 1 0; do
  Start --scale 1
  Keys c space "$sound" Insert Right Right
  Headless "C Space $sound Insert Right Right" "$work/expected.pbm"
  WaitForDrawingArea "$work/expected.pbm"
  Keys ctrl+e y
  ExpectEnd 0 "Ctrl-E, Y with sound $sound"
  [ -s "$work/program.err" ] && fail "a start with sound $sound prints on standard error"
  [ -s "$work/program.out" ] && fail "a start with sound $sound prints on standard output"
done
export SDL_AUDIODRIVER=dummy

# --- The end on a text screen stays up until a key ---------------------------------------------
Start --scale 1
Keys d
WaitForTitle "SORVANE has ended - press any key"
sleep 0.5
Alive || fail "the ended text screen did not stay"
grep -q "CAN NOT FIND THE  SV3  DIRECTORY containing the \*.GLY files" "$work/program.err" ||
  fail "the ended text screen's text is not on standard error"
timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null
grey=$(convert "$work/shot.png" -fill black +opaque 'rgb(170,170,170)' -format '%[fx:mean>0.002]' info:)
[ "$grey" = 1 ] || fail "the ended window shows no text"
Keys space
ExpectEnd 0 "a key on the ended text screen"

# The fatal error screen stays the same way; closing the ended window ends the program and
# asks nothing.
Start --scale 1 --fault probe=5
Keys c
WaitForTitle "SORVANE has ended - press any key"
grep -q "ERROR =  5" "$work/program.err" || fail "the fatal error screen is not on standard error"
"$work/close_window" "$window"
ExpectEnd 0 "closing the ended window"
[ -z "$(QuestionWindow)" ] || fail "closing the ended window asks a question"

# SIGTERM on the ended screen ends the program by the signal, as it would anywhere else.
Start --scale 1
Keys d
WaitForTitle "SORVANE has ended - press any key"
kill -TERM "$programPid"
ExpectEnd 143 "SIGTERM on the ended text screen"

# --- F5 shows its message while the shell runs in a terminal window ---------------------------
# Standard input is not a terminal, so the shell gets a window of its own: this one notes its
# arguments and stays until it is released.
cat >"$work/terminal" <<EOF
#!/bin/sh
echo "\$@" > "$work/terminal.args"
while [ ! -e "$work/release" ]; do sleep 0.1; done
EOF
chmod +x "$work/terminal"
export TERMINAL="$work/terminal"
# The shell is the one that SHELL names. bash gives itself a SHELL that it does not export when
# the environment has none, so the test names one.
export SHELL=/bin/bash
Start --scale 1
Keys c space 1 Insert Right Right Right Down Down F5 n
for _ in $(seq "$waitTenths"); do
  [ -e "$work/terminal.args" ] && break
  sleep 0.1
done
[ -e "$work/terminal.args" ] || fail "F5 opened no terminal window"
[ "$(cat "$work/terminal.args")" = "-e /bin/bash" ] ||
  fail "the terminal window was asked to run: $(cat "$work/terminal.args")"
# The shell's screen, as headless shows it before the handler's message (pixel rows 0..471).
Headless "C Space 1 Insert Right Right Right Down Down F5 n" "$work/expected.pbm" --fault shell=53
WaitForDrawingArea "$work/expected.pbm"
touch "$work/release"
Headless "C Space 1 Insert Right Right Right Down Down F5 n" "$work/expected.pbm"
WaitForDrawingArea "$work/expected.pbm"
Keys space
unset TERMINAL

# --- Enter at the quit question keeps the program ---------------------------------------------
AskToClose "$work/close_window" "$window"
xdotool mousemove --window "$box" 5 5
xdotool windowfocus "$box" 2>/dev/null
Keys Return
WaitForNoQuestion Enter
sleep 0.3
Alive || fail "Enter at the close question ended the program"
xdotool mousemove --window "$window" 40 40
xdotool windowfocus "$window" 2>/dev/null
Keys ctrl+e y
ExpectEnd 0 "Ctrl-E, Y after No at the close question"

# --- The window fits the desktop and keeps its minimum size -----------------------------------
Start --scale 3
size=$(Size)
width=${size%x*}
height=${size#*x}
[ "$width" -le "$desktopWidth" ] && [ "$height" -le "$desktopHeight" ] ||
  fail "the window at --scale 3 is $size, larger than the desktop"
[ "$size" = 1280x960 ] || fail "the window at --scale 3 is $size, not scale 2"
[ "$(wc -l <"$work/program.err")" = 1 ] && grep -q -- "--scale 3" "$work/program.err" ||
  fail "a reduced scale is not said in one line on standard error"
xdotool windowsize "$window" 300 200
for _ in $(seq "$waitTenths"); do
  size=$(Size)
  [ "${size%x*}" -ge 640 ] && [ "${size#*x}" -ge 480 ] && break
  sleep 0.1
done
[ "${size%x*}" -ge 640 ] && [ "${size#*x}" -ge 480 ] ||
  fail "the window was made $size, smaller than 640x480"
kill -KILL "$programPid"
wait "$programPid" 2>/dev/null
programPid=

# --- SIGTERM, SIGHUP and the loss of the display keep the drawing -----------------------------
# The rescue pair holds the drawing area as drawn, without the cursor on it: here the pen line
# of the keys, as F5 saves it in DRAW_Z.DRW.
Headless "C Space 1 Insert Right Right Right Down Down" "$work/expected.pbm"
mkdir "$work/shell"
(cd "$work/shell" && Headless "C Space 1 Insert Right Right Right Down Down F5 y" screen.pbm)
ExpectRescue() {
  local drawing
  drawing=$(ls "$work"/RESCUE*.DRW 2>/dev/null | head -1)
  [ -n "$drawing" ] || fail "$1 wrote no rescue drawing"
  ls "$work"/RESCUE*.K >/dev/null 2>&1 || fail "$1 wrote no rescue companion"
  [ "$(stat -c %s "$drawing")" = 37767 ] || fail "the rescue drawing after $1 is not whole"
  cmp -s "$drawing" "$work/shell/DRAW_Z.DRW" || fail "the rescue drawing after $1 is not the drawing"
  grep -q "RESCUE" "$work/program.err" || fail "standard error does not say where the drawing is"
  rm -f "$work"/RESCUE*
}
for signal in TERM HUP; do
  Start --scale 1
  Keys c space 1 Insert Right Right Right Down Down
  WaitForDrawingArea "$work/expected.pbm"
  kill -s "$signal" "$programPid"
  ExpectEnd $((128 + $(kill -l "$signal"))) "SIG$signal"
  ExpectRescue "SIG$signal"
done

Start --scale 1
Keys c space 1 Insert Right Right Right Down Down
WaitForDrawingArea "$work/expected.pbm"
kill "$xvfbPid"
wait "$xvfbPid" 2>/dev/null
xvfbPid=
ExpectEnd 1 "the loss of the display"
ExpectRescue "the loss of the display"
echo "PASS"
