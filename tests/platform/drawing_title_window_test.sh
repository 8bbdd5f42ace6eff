#!/usr/bin/env bash
# The window's title names the drawing's file, with "*" while the drawing has changes not saved
# (after a change, not after a save, nor after an undo back to the saved drawing); the question
# before a close says that the drawing is not saved only while that is so.
# Usage: drawing_title_window_test.sh PATH/TO/sorvane
set -u

source "$(dirname "$0")/window_test_support.sh" "$1"
export SDL_AUDIODRIVER=dummy
cc -o "$work/close_window" "$here/close_window.c" -lX11 2>"$work/cc.log" ||
  fail "cannot build close_window: $(cat "$work/cc.log")"
cd "$work" || exit 1

"$binary" --drive "C=$data" --scale 1 </dev/null >"$work/program.out" 2>"$work/program.err" &
programPid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^SORVANE$' | head -1)
[ -n "$window" ] || fail "no window appeared"

Focus() {
  xdotool mousemove --window "$1" 5 5
  xdotool windowfocus --sync "$1" 2>/dev/null
}

# Waits until the window's title is $1.
WaitForTitle() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && return 0
    Alive || fail "the program ended unexpectedly"
    sleep 0.1
  done
  fail "the window's title is not \"$1\" but \"$(xdotool getwindowname "$window")\""
}

# Asks the window to close, notes the width of the question (its text sets it), and answers No
# with Enter; sets questionWidth.
QuestionWidth() {
  AskToClose "$work/close_window" "$window"
  questionWidth=$(xwininfo -id "$box" | awk '/Width:/ { print $2 }')
  Focus "$box"
  Keys Return
  WaitForNoQuestion Enter
  Focus "$window"
}

Focus "$window"
Keys c space 1
WaitForTitle "SORVANE"
QuestionWidth
blankWidth=$questionWidth

Keys Insert Right Right
WaitForTitle "*SORVANE"
QuestionWidth
unsavedWidth=$questionWidth
[ "$unsavedWidth" -gt "$blankWidth" ] ||
  fail "the close question of a blank drawing ($blankWidth wide) is as long as that of a changed one ($unsavedWidth)"

# F1 of the whole drawing area as HOUSE.
Keys F1 y h o u s e Return ctrl+Home Return ctrl+End Return
WaitForTitle "SORVANE - HOUSE.DRW"
[ -s HOUSE.DRW ] || fail "F1 wrote no HOUSE.DRW"
Keys space
QuestionWidth
[ "$questionWidth" = "$blankWidth" ] ||
  fail "after a save the close question ($questionWidth wide) is not the short one ($blankWidth)"

# The pen still draws: a change, then its undo.
Keys Up
WaitForTitle "*SORVANE - HOUSE.DRW"
QuestionWidth
[ "$questionWidth" = "$unsavedWidth" ] ||
  fail "after a change the close question ($questionWidth wide) is not the long one ($unsavedWidth)"
Keys ctrl+z
WaitForTitle "SORVANE - HOUSE.DRW"
Keys ctrl+y
WaitForTitle "*SORVANE - HOUSE.DRW"

# F2 of HOUSE replaces the drawing with what the file holds.
Keys F2 y Return y
WaitForTitle "SORVANE - HOUSE.DRW"
Keys ctrl+e y
ExpectEnd 0 "Ctrl-E, Y"
echo "PASS"
