#!/bin/sh
# Writes the dynamic list of what the window module takes from the program: the symbols its
# objects use and do not define. The program exports those and nothing else, so that a link that drops
# what the program never reaches (scripts/check_dead) still drops the rest.
# Usage: module_imports.sh NM LIST OBJECT...
set -eu
nm=$1 list=$2
shift 2
"$nm" -P --defined-only "$@" | awk '{ print $1 }' | sort -u >"$list.defined"
"$nm" -P --undefined-only "$@" | awk '{ print $1 }' | sort -u >"$list.used"
{
  echo "{"
  comm -23 "$list.used" "$list.defined" | sed 's/.*/  "&";/'
  echo "};"
} >"$list"
rm -f "$list.defined" "$list.used"
