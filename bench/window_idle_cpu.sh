#!/usr/bin/env bash
# The processor share of the real window idling in sketch mode for 10 seconds, from the
# process's user and system time, under a virtual X display.
# Usage: window_idle_cpu.sh PATH/TO/sorvane [SECONDS]
set -u
binary=$(realpath "$1")
seconds=${2:-10}
source "$(dirname "$0")/../tests/platform/virtual_display.sh"
programPid=
trap '[ -n "$programPid" ] && kill "$programPid"; [ -n "$xvfbPid" ] && kill "$xvfbPid"' EXIT
StartVirtualDisplay || { echo "Xvfb cannot start"; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cd "$(mktemp -d)" || exit 1
"$binary" --drive "C=$(dirname "$binary")/data" </dev/null >/dev/null 2>&1 &
programPid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^SORVANE$' | head -1)
xdotool mousemove --window "$window" 40 40
xdotool key --delay 100 c space 1
sleep 1

Ticks() { awk '{ print $14 + $15 }' "/proc/$programPid/stat"; }
before=$(Ticks)
sleep "$seconds"
after=$(Ticks)
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
  'BEGIN { printf "idle in sketch mode: %d ticks in %d s = %.2f%% of a core\n", t, s, 100 * t / hz / s }'
