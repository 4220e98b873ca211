#!/usr/bin/env bash
# Makes the README's pictures again with the program itself, headless, on a
# fixed 1600 x 1000 screen with DejaVu Sans 9 pt: a photograph Debian ships
# (Garden.jpg of the package mate-backgrounds, installed here when missing)
# is opened, converted to a chart of the width proposed (300 stitches), the
# main window holding it is grabbed, and the chart document it saves as a PDF
# gives the pictures of a chart sheet and of its key (pdftoppm). ImageMagick (installed here
# when missing) keeps each picture to 256 colours, a tenth of a megabyte.
#   tools/make_pictures.sh [build folder, default build] [output folder]
# Writes main-window.png, chart-sheet.png and chart-key.png into the output
# folder, docs/images by default. With an output folder given, the tool is
# not built: the suite's pictures test (tests/readme_pictures.sh) runs it so,
# after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/images}
photograph=/usr/share/backgrounds/mate/nature/Garden.jpg
command -v pdftoppm >/dev/null || tools/setup.sh
missing=()
[ -e "$photograph" ] || missing+=(mate-backgrounds)
[ -x /usr/bin/convert ] || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

if [ $# -lt 2 ]; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  [ -e "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target tool_app_pictures -j"${JOBS:-$(nproc)}"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/chart-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$out"
# The program runs with a home of its own and without a display: nothing of
# the user's desktop (fonts, scaling, settings) changes the pictures.
env -i PATH="$PATH" HOME="$work/home" LANG=C.UTF-8 \
  QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/data/screens/desktop.json" \
  QT_SCALE_FACTOR=1 QT_AUTO_SCREEN_SCALE_FACTOR=0 \
  "$build/tools/tool_app_pictures" "$photograph" resources "$work"
# 256 colours hold the window's few hundred, and a page's, without a dither.
small() { convert "$1" +dither -colors 256 -strip "PNG8:$out/$2.png"; }
small "$work/main-window.png" main-window

# The colour chart's sheet at the middle of the flower and the first page of
# the detailed key, found by their texts, each whole.
pages=$(pdfinfo "$work/chart.pdf" | sed -n 's/^Pages: *//p')
find_page() {
  for ((page = 1; page <= pages; page++)); do
    if pdftotext -f "$page" -l "$page" "$work/chart.pdf" - | grep -q "$1"; then
      echo "$page"
      return
    fi
  done
  echo "no page of the chart document says \"$1\"" >&2
  exit 1
}
render() {
  pdftoppm -png -r 60 -f "$1" -l "$1" -singlefile "$work/chart.pdf" "$work/page"
  small "$work/page.png" "$2"
}
render "$(find_page "This is Page 8 of")" chart-sheet
render "$(find_page "Ref# Shape")" chart-key
ls -l "$out"
