#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: the program, which finds its data there, the data
# directory, the desktop entry with its icon in every size, the AppStream metainfo and the
# manual page, which names every option the program takes.
# Usage: install_tree_test.sh BUILD_DIRECTORY
set -u

build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in appstreamcli desktop-file-validate man od; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
done

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$prefix/install.log")"

for f in bin/sorvane share/sorvane/SV3/WIRE.GLY share/sorvane/SV3/BOLD.GLY \
  share/sorvane/README.DOC share/sorvane/SETUP.DOC share/sorvane/ORDER.FRM \
  share/applications/sorvane.desktop share/metainfo/io.github.sorvane.metainfo.xml \
  share/man/man1/sorvane.1; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/sorvane" ] || fail "bin/sorvane is not executable"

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
page=$(MANWIDTH=80 man --warnings=w -l "$prefix/share/man/man1/sorvane.1" 2>/dev/null) ||
  fail "the manual page does not render"
grep -q '^SORVANE(1)' <<<"$page" || fail "the manual page has no title SORVANE(1)"
options=$("$prefix/bin/sorvane" --help | grep -o -- '--[a-z][a-z-]*[a-z]' | sort -u)
[ -n "$options" ] || fail "--help lists no options"
for option in $options; do
  grep -q -- "$option" <<<"$page" || fail "the manual page does not name $option"
done

# The installed program finds its data directory beside it, as drive C.
cd "$prefix" || fail "no prefix"
printf 'C Space 1\n' >keys.txt
"$prefix/bin/sorvane" --headless --keys keys.txt --text screen.txt ||
  fail "the installed program does not run headless"
grep -q '^SKETCH MODE' screen.txt || fail "the installed program did not reach sketch mode: $(cat screen.txt)"
echo "install tree complete"
