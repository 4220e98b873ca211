#!/usr/bin/env bash
# The README's pictures are what the program shows now: tools/make_pictures.sh
# makes them again into a temporary folder, and each must match the committed
# one (docs/images) but for a few pixels (the chart sheet's vary by a few
# hundred from run to run). A change that alters a window
# or a page updates its picture in the same commit: run tools/make_pictures.sh.
# Usage: tests/readme_pictures.sh <build folder>
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/chart-pictures-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$source/tools/make_pictures.sh" "$build" "$work" >"$work/make.log" 2>&1 || { cat "$work/make.log"; echo "FAIL: make_pictures.sh"; exit 1; }
failures=0
for name in main-window chart-sheet chart-key; do
  committed=$source/docs/images/$name.png
  made=$work/$name.png
  size_committed=$(identify -format '%wx%h' "$committed")
  size_made=$(identify -format '%wx%h' "$made")
  if [ "$size_committed" != "$size_made" ]; then
    echo "FAIL: $name.png is $size_made now, $size_committed committed: run tools/make_pictures.sh"
    failures=$((failures + 1))
    continue
  fi
  # Pixels that differ by more than a shade: at most one in 10,000 of the
  # window and the key, which come out the same each time, and one in 500 of
  # the chart sheet, whose symbols vary by a hundred or two from run to run.
  allowance=10000
  [ "$name" = chart-sheet ] && allowance=500
  differ=$(compare -metric AE -fuzz 8% "$committed" "$made" null: 2>&1 || true)
  differ=${differ%%.*}
  pixels=$(( ${size_made%x*} * ${size_made#*x} ))
  echo "$name.png: $differ of $pixels pixels differ"
  if ! [[ "$differ" =~ ^[0-9]+$ ]] || [ $((differ * allowance)) -gt "$pixels" ]; then
    echo "FAIL: $name.png differs from the committed picture: run tools/make_pictures.sh"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] && echo "all pictures match"
exit $((failures > 0))
