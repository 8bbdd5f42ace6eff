#!/usr/bin/env bash
# The Debian package as a user's system gets it: lintian finds no error in it, its control
# fields are computed, its metainfo and desktop entry validate, and the program unpacked from it
# into a scratch root runs: --version, a headless session to sketch mode with the data
# directory of the unpacked tree and without SDL (seen in the files it looks at), convert both
# ways, print to PDF and PNG pages, and a window asked for without a display loads the window
# module of the unpacked tree, which says that it cannot open a window.
# Usage: package_test.sh sorvane_VERSION_ARCH.deb
set -u

deb=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
program=$root/usr/bin/sorvane

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in dpkg-deb lintian appstreamcli desktop-file-validate strace; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
done

# Lintian: no error; the warnings and notes are shown.
lintian --fail-on error "$deb" >"$scratch/lintian.txt" 2>/dev/null ||
  fail "lintian reports errors: $(cat "$scratch/lintian.txt")"
sed 's/^/lintian: /' "$scratch/lintian.txt"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = sorvane ] || fail "the package is called $(field Package)"
[ "$(field Section)" = graphics ] || fail "the section is $(field Section)"
# The program's libraries and its window module's (SDL), found by dpkg-shlibdeps.
for library in libc6 libstdc++6 libpng16-16 zlib1g libsdl2-2.0-0; do
  field Depends | grep -q "$library (>= " || fail "Depends lacks $library: $(field Depends)"
done
field Description | grep -q 'drawing program' || fail "the description does not say what it is"
version=$(field Version)
[ "$(basename "$deb")" = "sorvane_${version}_$(field Architecture).deb" ] ||
  fail "the package file is called $(basename "$deb")"

dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
empty=$(find "$root" -type d -empty)
[ -z "$empty" ] || fail "the package holds empty directories: $empty"
for f in usr/share/sorvane/SV3/WIRE.GLY usr/share/sorvane/SV3/BOLD.GLY \
  usr/share/applications/sorvane.desktop usr/share/mime/packages/sorvane.xml \
  usr/share/icons/hicolor/32x32/apps/sorvane.png usr/share/icons/hicolor/256x256/apps/sorvane.png \
  usr/share/man/man1/sorvane.1.gz usr/share/doc/sorvane/copyright; do
  [ -s "$root/$f" ] || fail "$f is not in the package"
done
compgen -G "$root/usr/lib/*/sorvane/window.so" >/dev/null || fail "no window module"
metainfo=$root/usr/share/metainfo/io.github.sorvane.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" >"$scratch/validate.txt" 2>&1 ||
  fail "the metainfo does not validate: $(cat "$scratch/validate.txt")"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
  fail "the metainfo has no release $version"
desktop-file-validate "$root/usr/share/applications/sorvane.desktop" ||
  fail "the desktop entry does not validate"

[ "$("$program" --version)" = "sorvane $version" ] ||
  fail "--version says $("$program" --version), the package $version"

# A session in another directory reaches sketch mode with the fonts of the unpacked tree.
mkdir "$scratch/work" && cd "$scratch/work" || fail "no scratch directory"
printf 'C Space 1\n' >keys.txt
strace -f -e trace=%file -o files.txt "$program" --headless --keys keys.txt --text screen.txt ||
  fail "the unpacked program does not run headless"
grep -q '^SKETCH MODE' screen.txt || fail "no sketch mode: $(cat screen.txt)"
grep -q "\"$root/usr/bin/../share/sorvane/SV3/WIRE.GLY\"" files.txt ||
  fail "the font file was not looked for in the unpacked tree: $(grep GLY files.txt)"
grep -E 'libSDL2|/window\.so' files.txt && fail "the headless session loads SDL"

# convert: an 8 x 2 picture to a block drawing and back.
printf 'P1\n8 2\n1 0 1 0 1 0 1 0\n0 1 0 1 0 1 0 1\n' >picture.pbm
"$program" convert picture.pbm PICTURE.DRW || fail "convert to a drawing failed"
[ -s PICTURE.DRW ] && [ -s PICTURE.K ] || fail "convert wrote no drawing pair"
"$program" convert PICTURE.DRW back.pbm || fail "convert to a picture failed"
"$program" convert PICTURE.DRW back.png || fail "convert to a PNG failed"
[ "$(head -c 8 back.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "back.png is not a PNG"
[ "$(tail -c 2 back.pbm | od -An -tx1 | tr -d ' ')" = aa55 ] ||
  fail "the picture did not come back: $(od -An -tx1 back.pbm)"

# print: one line of single-density graphics, as PDF and as PNG pages.
printf '\033K\010\000\377\201\201\201\201\201\201\377\r\n' >stream.prn
"$program" print stream.prn -o page.pdf || fail "print to PDF failed"
[ "$(head -c 5 page.pdf)" = "%PDF-" ] || fail "page.pdf is not a PDF"
"$program" print stream.prn -o page.png || fail "print to PNG failed"
[ "$(head -c 8 page.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "page.png is not a PNG"

# A window asked for without a display: the window module of the unpacked tree loads, and says
# that it cannot open a window.
DISPLAY= SDL_VIDEODRIVER=x11 "$program" </dev/null 2>window.err && fail "a window opened"
grep -q '^sorvane: cannot open a window' window.err ||
  fail "the window module of the unpacked tree did not load: $(cat window.err)"
echo "package $(basename "$deb") works unpacked"
