#!/usr/bin/env bash
# The processor share of the real window idling in sketch mode for 10 seconds, from the
# process's user and system time, and its wakeups (context switches), under a virtual X display.
# Usage: window_idle_cpu.sh PATH/TO/sorvane [SECONDS [OPTION...]], e.g. --magnifier
set -u
binary=$(realpath "$1")
seconds=${2:-10}
shift $(($# > 1 ? 2 : 1))
source "$(dirname "$0")/../tests/platform/virtual_display.sh"
programPid=
trap '[ -n "$programPid" ] && kill "$programPid"; [ -n "$xvfbPid" ] && kill "$xvfbPid"' EXIT
StartVirtualDisplay || { echo "Xvfb cannot start"; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cd "$(mktemp -d)" || exit 1
"$binary" --drive "C=$(dirname "$binary")/data" "$@" </dev/null >/dev/null 2>&1 &
programPid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^SORVANE$' | head -1)
xdotool mousemove --window "$window" 40 40
xdotool key --delay 100 c space 1
sleep 1

# Over all threads of the program: user and system ticks, nanoseconds on a processor, and
# context switches (each a wakeup or a preemption).
Ticks() { awk '{ print $14 + $15 }' "/proc/$programPid/stat"; }
RunNanoseconds() { cat /proc/"$programPid"/task/*/schedstat | awk '{ n += $1 } END { print n }'; }
Switches() { cat /proc/"$programPid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
before=$(Ticks)
runBefore=$(RunNanoseconds)
switchesBefore=$(Switches)
sleep "$seconds"
after=$(Ticks)
runAfter=$(RunNanoseconds)
switchesAfter=$(Switches)
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
  -v ns=$((runAfter - runBefore)) -v w=$((switchesAfter - switchesBefore)) \
  'BEGIN { printf "idle in sketch mode for %d s: %d ticks = %.2f%% of a core; %.1f ms on a processor = %.3f%%; %d wakeups (%.1f a second)\n", s, t, 100 * t / hz / s, ns / 1e6, ns / 1e7 / s, w, w / s }'
