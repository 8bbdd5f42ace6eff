#!/usr/bin/env bash
# The window and the PDF writer are modules loaded when first needed: a headless session,
# convert and a print to PNG pages open neither SDL nor cairo (seen in the files they open), a
# print to PDF loads the PDF module, and a copy of the program without its modules still does
# all that needs none, and says in one line which module it cannot load (status 1).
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
for run in headless convert png; do
  if grep -E 'libSDL2|libcairo|/window\.so|/pdf\.so' "$run.files" >"$run.loaded"; then
    fail "$run loads what it does not need: $(cat "$run.loaded")"
  fi
done
Traced pdf "$binary" print stream.prn -o page.pdf
grep -q '/pdf\.so"' pdf.files || fail "print to PDF did not load the PDF module"
grep -q 'libSDL2' pdf.files && fail "print to PDF loads SDL"
[ "$(head -c 5 page.pdf)" = "%PDF-" ] || fail "page.pdf is not a PDF"

# A copy of the program, with the data directory but no modules beside it.
mkdir -p bare && cp "$binary" bare/sorvane && ln -s "$(dirname "$binary")/data" bare/data
"bare/sorvane" --headless --keys keys.txt --text bare.txt || fail "the bare copy cannot run headless"
grep -q '^SKETCH MODE' bare.txt || fail "the bare copy did not reach sketch mode"
bare/sorvane convert PICTURE.DRW bare.png || fail "the bare copy cannot convert"
bare/sorvane print stream.prn -o bare-page.png || fail "the bare copy cannot print PNG pages"

# Expect NAME MODULE COMMAND...: status 1 and one line on standard error naming the module.
Expect() {
  local name=$1 module=$2
  shift 2
  "$@" </dev/null >"$name.out" 2>"$name.err"
  local status=$?
  [ "$status" = 1 ] || fail "$name ended with $status, not 1"
  [ "$(wc -l <"$name.err")" = 1 ] || fail "$name says more than one line: $(cat "$name.err")"
  grep -qE "^sorvane( print)?: the $module module [^ ]*/$module\.so could not be loaded: .*No such file" \
    "$name.err" || fail "$name says: $(cat "$name.err")"
}
DISPLAY= WAYLAND_DISPLAY= Expect window window bare/sorvane
Expect pdf pdf bare/sorvane print stream.prn -o bare.pdf
[ -e bare.pdf ] && fail "a PDF was written without the PDF module"
echo "modules load when needed"
