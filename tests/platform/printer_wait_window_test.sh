#!/usr/bin/env bash
# The window while the program waits on a printer that takes no bytes: it still answers, so
# closing it asks the question, and Yes ends the program at once, long before the time-out.
# Usage: printer_wait_window_test.sh PATH/TO/sorvane
set -u

binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
data=$(dirname "$binary")/data
work=$(mktemp -d)
programPid=
source "$here/virtual_display.sh"

cleanup() {
  [ -n "$programPid" ] && kill "$programPid" 2>/dev/null
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/program.err" ] && sed 's/^/program: /' "$work/program.err" >&2
  exit 1
}

for tool in Xvfb xdpyinfo xdotool xwininfo cc; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
if ! StartVirtualDisplay "$work/xvfb.log"; then
  echo "SKIP: Xvfb cannot start"
  exit 0
fi
export SDL_AUDIODRIVER=dummy
cc -o "$work/close_window" "$here/close_window.c" -lX11 2>"$work/cc.log" ||
  fail "cannot build close_window: $(cat "$work/cc.log")"

cd "$work" || exit 1
"$binary" --scale 1 --drive "C=$data" --printer '|sleep 300' --printer-timeout 300 \
  </dev/null >"$work/program.out" 2>"$work/program.err" &
programPid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^SORVANE$' | head -1)
[ -n "$window" ] || fail "no window appeared"
xdotool mousemove --window "$window" 40 40
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 1
# To sketch mode, then a dump of the whole drawing area: far more bytes than the pipe holds.
xdotool key --delay 50 c space 1 F3 n 1 8 ctrl+End Return || fail "xdotool could not type"
sleep 2
kill -0 "$programPid" 2>/dev/null || fail "the program ended while printing"

"$work/close_window" "$window" || fail "cannot send the close request"
box=
for _ in $(seq 100); do
  box=$(xwininfo -root -tree | awk '/"Quit SORVANE"/ { print $1; exit }')
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "closing the window while the printer waits asks no question"
xdotool mousemove --window "$box" 5 5
xdotool windowfocus "$box" 2>/dev/null
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$programPid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$programPid" 2>/dev/null && fail "the program did not end after Yes"
wait "$programPid"
status=$?
programPid=
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "PASS"
