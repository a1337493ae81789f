#!/usr/bin/env bash
# The heap a board costs each viewer beyond its empty start, measured with
# heaptrack: bench_memory runs once without a file (the viewer's state and
# its 1920 x 1080 drawing image) and once opening the board (readers, initial
# state or .con file, one drawing); the figure is the difference of the two
# peaks. Boards: a full-capacity .krw board (krwgen --full: 10 000 parts,
# 50 000 pins, 4096 nails, 1000 outline points) and a .brd board of 20 000
# pins (brdgen, at the older program's capacities for the other tables).
# Each must stay under 64 MiB. Exit status 1 when one does not.
#
#   bash bench/memory.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
limit=$((64 * 1024 * 1024))

command -v heaptrack >/dev/null || { echo "memory.sh: heaptrack is needed (apt install heaptrack)"; exit 2; }
cmake --build "$build" --target bench_memory krwgen brdgen >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/bin/krwgen" --full "$tmp/full.krw"
"$build/bin/brdgen" --pins 20000 --parts 5000 --nails 5000 --nets 9999 -o "$tmp/pins20000.brd"
export QT_QPA_PLATFORM=offscreen

# Peak heap of one run, in bytes.
peak() {
  local name=$1
  shift
  heaptrack -o "$tmp/$name" "$build/bin/bench_memory" "$@" >"$tmp/$name.out" 2>&1
  local data
  data=$(ls "$tmp/$name".*st 2>/dev/null || ls "$tmp/$name".* | grep -v '\.out$' | head -1)
  # The summary's peak, e.g. "18.41M" (1000-based units, four significant
  # digits: to 10 kB at these sizes). The massif-style dump is no substitute:
  # it holds a handful of snapshots and misses the peak of a short run.
  heaptrack_print -f "$data" 2>/dev/null |
    awk '/^peak heap memory consumption:/ {
           v = $NF; unit = substr(v, length(v)); n = substr(v, 1, length(v) - 1)
           m = 1
           if (unit == "K" || unit == "k") m = 1e3; else if (unit == "M") m = 1e6
           else if (unit == "G") m = 1e9; else if (unit == "B") m = 1; else n = v
           printf "%.0f\n", n * m; found = 1 }
         END { if (!found) exit 1 }'
}

status=0
report() {
  local what=$1 empty=$2 opened=$3
  local extra=$((opened - empty))
  local mib
  mib=$(awk -v b="$extra" 'BEGIN { printf "%.1f", b / 1048576 }')
  local ratio
  ratio=$(awk -v b="$extra" -v l="$limit" 'BEGIN { printf "%.2f", b / l }')
  local verdict=ok
  [ "$extra" -lt "$limit" ] || { verdict=OVER; status=1; }
  local peaks
  peaks=$(awk -v e="$empty" -v o="$opened" 'BEGIN { printf "peaks %.1f / %.1f MiB", e / 1048576, o / 1048576 }')
  printf '%-34s %6s MiB beyond the empty start (limit 64 MiB, ratio %s; %s) %s\n' \
    "$what" "$mib" "$ratio" "$peaks" "$verdict"
}

k0=$(peak kerrow-empty kerrow)
k1=$(peak kerrow-open kerrow "$tmp/full.krw")
r0=$(peak kerrowr4-empty kerrowr4)
r1=$(peak kerrowr4-open kerrowr4 "$tmp/pins20000.brd")
grep '^kerrow:' "$tmp/kerrow-open.out"
grep '^kerrowr4:' "$tmp/kerrowr4-open.out"
report "kerrow, full-capacity .krw board" "$k0" "$k1"
report "kerrowr4, 20 000-pin .brd board" "$r0" "$r1"
exit "$status"
