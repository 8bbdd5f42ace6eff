#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: the program, which finds its data there, the data
# directory, the desktop entry with its icon in every size, the mime entry of drawings, the
# AppStream metainfo, the window module and the manual page, which names every option the program and
# its subcommands take; and no empty directory. The manual page is taken away from the build first:
# the install makes what a build of the program alone lacks.
# Usage: install_tree_test.sh BUILD_DIRECTORY
set -u

build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in appstreamcli desktop-file-validate man od update-mime-database; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
done

rm -f "$build/generated/sorvane.1.gz"
cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$prefix/install.log")"
empty=$(find "$prefix" -type d -empty)
[ -z "$empty" ] || fail "empty directories are installed: $empty"

for f in bin/sorvane share/sorvane/SV3/WIRE.GLY share/sorvane/SV3/BOLD.GLY \
  share/sorvane/README.DOC share/sorvane/SETUP.DOC share/sorvane/ORDER.FRM \
  share/applications/sorvane.desktop share/metainfo/io.github.sorvane.metainfo.xml \
  share/mime/packages/sorvane.xml share/man/man1/sorvane.1.gz share/doc/sorvane/copyright \
  share/doc/sorvane/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/sorvane" ] || fail "bin/sorvane is not executable"
[ -n "$(find "$prefix" -path "*/sorvane/window.so")" ] || fail "the window module is not installed"

# The desktop entry and the metainfo are valid, and point at what is installed.
desktop=$prefix/share/applications/sorvane.desktop
desktop-file-validate "$desktop" || fail "sorvane.desktop does not validate"
grep -qx 'Exec=sorvane %f' "$desktop" || fail "the desktop entry does not start sorvane with the file it opens"
# A drawing opens with it: the entry names the drawing type, which the installed mime entry
# declares for *.DRW in any case.
grep -qx 'MimeType=image/x-sorvane-drawing;' "$desktop" || fail "the desktop entry names no drawing type"
mimeEntry=$prefix/share/mime/packages/sorvane.xml
[ -s "$mimeEntry" ] || fail "the mime entry of drawings is not installed"
grep -q '<mime-type type="image/x-sorvane-drawing">' "$mimeEntry" &&
  grep -q '<glob pattern="\*.DRW"/>' "$mimeEntry" || fail "the mime entry does not declare *.DRW"
grep -qx 'Icon=sorvane' "$desktop" || fail "the desktop entry has no icon sorvane"
metainfo=$prefix/share/metainfo/io.github.sorvane.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$prefix/validate.log" 2>&1 ||
  fail "the metainfo does not validate: $(cat "$prefix/validate.log")"
grep -q '<launchable type="desktop-id">sorvane.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch sorvane.desktop"

# The mime entry builds a mime database that knows drawings by their extension in any case (a
# glob without the flag cs), and the desktop entry names that type.
cp -r "$prefix/share/mime" "$prefix/mime-check"
update-mime-database "$prefix/mime-check" >/dev/null 2>&1 ||
  fail "the mime entry does not build a database"
grep -qx '[0-9]*:image/x-sorvane-drawing:\*\.drw' "$prefix/mime-check/globs2" ||
  fail "the mime database does not know *.DRW: $(cat "$prefix/mime-check/globs2")"
rm -r "$prefix/mime-check"
grep -qx 'MimeType=image/x-sorvane-drawing;' "$desktop" ||
  fail "the desktop entry does not name the drawing type"

# Each icon is a square 1-bit PNG of the size its directory names.
for size in 32 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/sorvane.png
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  # Bytes 16..24 of a PNG: the width and height (big-endian) and the bit depth.
  read -r w0 w1 w2 w3 h0 h1 h2 h3 depth < <(od -An -tu1 -j16 -N9 "$icon")
  width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
  height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] && [ "$depth" = 1 ] ||
    fail "the ${size}x${size} icon is ${width}x${height} at $depth bits"
done
cmp -s "$prefix/share/icons/hicolor/32x32/apps/sorvane.png" \
  "$prefix/share/icons/hicolor/64x64/apps/sorvane.png" && fail "the icons are all the same file"

# The manual page renders, and names every option that --help lists.
page=$(MANWIDTH=80 man --warnings=w -l "$prefix/share/man/man1/sorvane.1.gz" 2>/dev/null) ||
  fail "the manual page does not render"
grep -q '^SORVANE(1)' <<<"$page" || fail "the manual page has no title SORVANE(1)"
for command in "" convert print; do
  # shellcheck disable=SC2086  # the subcommand is a word, or none
  options=$("$prefix/bin/sorvane" $command --help | grep -o -- '--[a-z][a-z-]*[a-z]' | sort -u)
  [ -n "$options" ] || fail "sorvane $command --help lists no options"
  for option in $options; do
    grep -q -- "$option" <<<"$page" || fail "the manual page does not name $option ($command)"
  done
done
for heading in 'PRINT PREVIEW' 'PICTURES IN AND OUT: SORVANE CONVERT' 'EXIT STATUS'; do
  grep -q "^$heading" <<<"$page" || fail "the manual page has no section $heading"
done

# The installed program finds its data directory beside it, as drive C.
cd "$prefix" || fail "no prefix"
printf 'C Space 1\n' >keys.txt
"$prefix/bin/sorvane" --headless --keys keys.txt --text screen.txt ||
  fail "the installed program does not run headless"
grep -q '^SKETCH MODE' screen.txt || fail "the installed program did not reach sketch mode: $(cat screen.txt)"
# ... and its window module in its library directory: without a display, the module says that
# it cannot open a window.
DISPLAY= SDL_VIDEODRIVER=x11 "$prefix/bin/sorvane" </dev/null 2>window.err &&
  fail "the installed program opened a window without a display"
grep -q '^sorvane: cannot open a window' window.err ||
  fail "the installed program did not load its window module: $(cat window.err)"
echo "install tree complete"
