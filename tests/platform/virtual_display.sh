# Sourced: StartVirtualDisplay starts Xvfb on a display it finds free itself (so that window tests
# running side by side each get their own), exports DISPLAY and sets xvfbPid; it returns non-zero
# when Xvfb cannot start at all (it is given a minute, for a busy machine).
xvfbPid=

StartVirtualDisplay() {
  local log=${1:-/dev/null} numberFile
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1400x1050x24 -nolisten tcp 3>"$numberFile" >"$log" 2>&1 &
  xvfbPid=$!
  local number=
  for _ in $(seq 600); do
    number=$(head -1 "$numberFile")
    [ -n "$number" ] && break
    kill -0 "$xvfbPid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numberFile"
  if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
    export DISPLAY=":$number"
    return 0
  fi
  kill "$xvfbPid" 2>/dev/null
  xvfbPid=
  return 1
}
