#!/usr/bin/env bash
# The window is a module loaded when a window opens: a headless session, convert and a print to
# PDF or PNG pages open neither SDL nor cairo nor the module (seen in the files they open), and
# a copy of the program without its module still does all that, and says in one line that it
# cannot load the module when a window is asked for (status 1).
# Usage: modules_test.sh PATH/TO/sorvane
set -u

binary=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v strace >/dev/null || fail "strace is not installed (scripts/setup installs it)"
cd "$scratch" || fail "no scratch directory"

printf 'C Space 1\n' >keys.txt
printf 'P1\n8 2\n1 0 1 0 1 0 1 0\n0 1 0 1 0 1 0 1\n' >picture.pbm
printf '\033K\010\000\377\201\201\201\201\201\201\377\r\n' >stream.prn

# Runs NAME COMMAND...: the command under strace, its opened files in NAME.files.
Traced() {
  local name=$1
  shift
  strace -f -e trace=openat,open -o "$name.files" "$@" >"$name.out" 2>&1 ||
    fail "$name failed: $(cat "$name.out")"
}
Traced headless "$binary" --headless --keys keys.txt --text screen.txt
grep -q '^SKETCH MODE' screen.txt || fail "the headless session did not reach sketch mode"
Traced convert "$binary" convert picture.pbm PICTURE.DRW
Traced png "$binary" print stream.prn -o page.png
Traced pdf "$binary" print stream.prn -o page.pdf
[ "$(head -c 5 page.pdf)" = "%PDF-" ] || fail "page.pdf is not a PDF"
for run in headless convert png pdf; do
  if grep -E 'libSDL2|libcairo|/window\.so' "$run.files" >"$run.loaded"; then
    fail "$run loads what it does not need: $(cat "$run.loaded")"
  fi
done

# A copy of the program, with the data directory but no module beside it.
mkdir -p bare && cp "$binary" bare/sorvane && ln -s "$(dirname "$binary")/data" bare/data
"bare/sorvane" --headless --keys keys.txt --text bare.txt || fail "the bare copy cannot run headless"
grep -q '^SKETCH MODE' bare.txt || fail "the bare copy did not reach sketch mode"
bare/sorvane convert PICTURE.DRW bare.png || fail "the bare copy cannot convert"
bare/sorvane print stream.prn -o bare-page.png || fail "the bare copy cannot print PNG pages"
bare/sorvane print stream.prn -o bare-page.pdf || fail "the bare copy cannot print PDF pages"

# Asked for a window, the bare copy ends with status 1 and one line naming the module.
DISPLAY= WAYLAND_DISPLAY= bare/sorvane </dev/null >window.out 2>window.err
status=$?
[ "$status" = 1 ] || fail "the bare copy ended with $status, not 1"
[ "$(wc -l <window.err)" = 1 ] || fail "the bare copy says more than one line: $(cat window.err)"
grep -qE "^sorvane: the window module [^ ]*/window\.so could not be loaded: .*No such file" \
  window.err || fail "the bare copy says: $(cat window.err)"
echo "the window module loads when needed"
