#!/usr/bin/env bash
# The pictures committed in docs/ are the ones that the program makes from their key scripts
# at build time ($1 is the build's docs folder, $2 the repository's): a change of the program
# that changes a README picture shows up here until the picture is copied over. Pictures are
# compared by their pixels where ImageMagick is there (its encoder may change its bytes).
set -euo pipefail
built=$1 committed=$2
status=0
SamePixels() {
  command -v compare >/dev/null && [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
for picture in "$committed"/*.png; do
  name=$(basename "$picture")
  if [ ! -e "$built/$name" ]; then
    echo "SKIP: $name is not made by this build"
  elif ! cmp -s "$built/$name" "$picture" && ! SamePixels "$built/$name" "$picture"; then
    echo "FAIL: docs/$name differs from the one the program makes: cp $built/$name $picture"
    status=1
  fi
done
exit $status
