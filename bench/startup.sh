#!/usr/bin/env bash
# The cost of starting the program, as whole processes side by side with what a shell user
# would run instead, timed by hyperfine over repeated runs: the median wall time of each, the
# mean processor time (user + system), and the ratio of the program's median to the other's.
#   - a headless session that ends at once, against `true`;
#   - `sorvane convert` of a 640 x 472 PNG to a drawing, against netpbm's
#     `pngtopnm | ppmtopgm | pgmtopbm` of the same file; the same pair with eatmydata's
#     library preloaded shows what the fsyncs of the two files and the directory cost;
#   - `sorvane convert X.DRW X.png`, against `pnmtopng` of the same picture as PBM;
# and, where valgrind is installed, the instructions of the headless start and of `true`.
# The picture is the screen of docs/stroke-fonts.keys, its drawing area.
# Usage: startup.sh PATH/TO/sorvane [RUNS]
set -euo pipefail
binary=$(realpath "$1")
runs=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
for tool in hyperfine pngtopnm pnmtopng pamcut eatmydata; do
  command -v "$tool" >/dev/null || {
    echo "startup.sh: $tool is not installed (scripts/setup installs it)" >&2
    exit 1
  }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

: >empty.keys
"$binary" --headless --keys "$here/../docs/stroke-fonts.keys" --screen screen.pbm
pamcut -height 472 screen.pbm >picture.pbm
pnmtopng picture.pbm >picture.png
"$binary" convert picture.png PICTURE.DRW

# Compare NAME PROGRAM OTHER [HYPERFINE OPTION]...: times both without a shell between, prints
# one line of medians and their ratio.
Compare() {
  local name=$1 program=$2 other=$3
  shift 3
  hyperfine -N --style none --warmup 5 --runs "$runs" --export-csv times.csv "$@" \
    "$program" "$other" >/dev/null
  # times.csv: command,mean,stddev,median,user,system,min,max (seconds).
  awk -F, -v name="$name" 'NR == 2 { wall = $4; cpu = $5 + $6 }
    NR == 3 { printf "%-32s %8.2f ms %8.2f ms %10.2f ms %8.2f ms %7.2fx\n",
                     name, 1000 * wall, 1000 * cpu, 1000 * $4, 1000 * ($5 + $6), wall / $4 }' \
    times.csv
}

echo "sorvane $("$binary" --version | awk '{ print $2 }'), $runs runs each, in $work ($(stat -f -c %T .))"
printf "%-32s %11s %11s %13s %11s %8s\n" "sorvane / other" "wall" "cpu" "other wall" "other cpu" \
  "ratio"
Compare "headless start / true" "$binary --headless --keys empty.keys" true
# The pipeline needs a shell, whose start is part of its figure.
pipeline="sh -c 'pngtopnm picture.png | ppmtopgm | pgmtopbm > out.pbm'"
Compare "convert PNG to DRW / netpbm" "$binary convert picture.png OUT.DRW" "$pipeline"
LD_PRELOAD=libeatmydata.so.1 Compare "  the same without fsync" \
  "$binary convert picture.png OUT.DRW" "$pipeline"
Compare "convert DRW to PNG / pnmtopng" "$binary convert PICTURE.DRW out.png" \
  "pnmtopng picture.pbm" --output ./out-netpbm.png

# Instructions, which other work on the machine does not change: the headless start, the
# dynamic loader's part of it, and `true`.
Instructions() {
  valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$@" 2>&1 |
    awk '/refs:/ { gsub(",", "", $NF); print $NF }'
}
if command -v valgrind >/dev/null; then
  start=$(Instructions "$binary" --headless --keys empty.keys)
  # awk reads to the end: a pipe closed early would end the script by its SIGPIPE.
  loader=$(callgrind_annotate --inclusive=yes callgrind.out |
    awk '/:_dl_start / && !found { gsub(",", "", $1); print $1; found = 1 }')
  awk -v start="$start" -v loader="$loader" -v other="$(Instructions true)" 'BEGIN {
    printf "%-32s %8.2f M (loading libraries %.2f M), true %.2f M\n",
           "headless start, instructions", start / 1e6, loader / 1e6, other / 1e6 }'
fi
