# Sourced: StartVirtualDisplay starts Xvfb on a free display, exports DISPLAY and sets xvfbPid;
# it returns non-zero when Xvfb cannot start at all.
xvfbPid=

StartVirtualDisplay() {
  local n log=${1:-/dev/null}
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1400x1050x24 -nolisten tcp >"$log" 2>&1 &
    xvfbPid=$!
    for _ in $(seq 50); do
      xdpyinfo -display ":$n" >/dev/null 2>&1 && break
      kill -0 "$xvfbPid" 2>/dev/null || break
      sleep 0.1
    done
    if xdpyinfo -display ":$n" >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$xvfbPid" 2>/dev/null
    xvfbPid=
  done
  return 1
}
