# Sourced by the window tests with the program's path as $1: sets binary, data (the program's
# data directory), here (this folder) and work (a scratch directory, the tests' own), starts a
# virtual display, and defines the helpers below. Everything is removed again at the exit.
binary=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data=$(dirname "$binary")/data
work=$(mktemp -d)
programPid=  # the program started in the background, while it runs
# How long a wait on the program's state may take, in tenths of a second: long, so that a machine
# busy with other work makes the test slower, never failed.
waitTenths=600
source "$here/virtual_display.sh"

cleanup() {
  [ -n "$programPid" ] && kill -KILL "$programPid" 2>/dev/null
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Ends the test as failed, with what the program wrote on standard error.
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/program.err" ] && sed 's/^/program: /' "$work/program.err" >&2
  exit 1
}

for tool in Xvfb xdpyinfo xdotool xwininfo import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
if ! StartVirtualDisplay "$work/xvfb.log"; then
  echo "SKIP: Xvfb cannot start"
  exit 0
fi

Keys() {
  xdotool key --delay 30 "$@" || fail "xdotool could not send $*"
}

Alive() { kill -0 "$programPid" 2>/dev/null; }

# Starts the program in the background with the given options; sets programPid and window.
Start() {
  "$binary" --drive "C=$data" "$@" </dev/null >"$work/program.out" 2>"$work/program.err" &
  programPid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^SORVANE$' | head -1)
  [ -n "$window" ] || fail "no window appeared"
  xdotool mousemove --window "$window" 40 40
  xdotool windowfocus --sync "$window" 2>/dev/null
}

# Width and height of the window as "WxH".
Size() { xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }'; }

# Waits until the program has ended and checks that its exit status is $1; $2 says after what.
ExpectEnd() {
  local expected=$1 what=$2
  for _ in $(seq "$waitTenths"); do
    Alive || break
    sleep 0.1
  done
  Alive && fail "the program did not end after $what"
  wait "$programPid" 2>/dev/null # bash would report an end by a signal as a job message
  local status=$?
  programPid=
  [ "$status" = "$expected" ] || fail "the program ended with status $status after $what"
}

# The id of the close question's window, if it is shown (its name is UTF-8, which xdotool
# does not search).
QuestionWindow() { xwininfo -root -tree | awk '/"Quit SORVANE"/ { print $1; exit }'; }

# Asks the window $2 to close with the program $1 (close_window.c) and waits for the question;
# sets box to its window.
AskToClose() {
  "$1" "$2" || fail "cannot send the close request"
  box=
  for _ in $(seq "$waitTenths"); do
    box=$(QuestionWindow)
    [ -n "$box" ] && return 0
    sleep 0.1
  done
  fail "closing the window asks no question"
}

# Waits until the close question has gone after the answer $1.
WaitForNoQuestion() {
  for _ in $(seq "$waitTenths"); do
    [ -z "$(QuestionWindow)" ] && return 0
    sleep 0.1
  done
  fail "the close question stays after $1"
}
