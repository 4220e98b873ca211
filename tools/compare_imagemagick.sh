#!/usr/bin/env bash
# Runs the exact conversion (255 colour-space divisions, Floyd-Steinberg)
# beside ImageMagick's "-dither FloydSteinberg -remap" on the same picture and
# the same DMC thread colours, in one run, and prints the best and the median
# of five runs of each and their ratios.
#
# The picture: 1000 x 1000, ImageMagick's plasma blurred, its channels
# equalised and a little noise added, so that nearly every stitch has a colour
# of its own (the script says how many distinct colours it has). The palette:
# the thread colours of resources/DMCCottonFloss.csv as a one-row picture,
# with --blends those of resources/DMCCottonFlossBlend.csv after them.
#
# ImageMagick's time is its whole command reading the picture from its own
# uncompressed format and writing nothing; its time for reading alone is
# given too. Ours is the conversion alone (the picture already in memory),
# after a first conversion that finds the range's grid of the colour cube,
# as the dialog's first conversion does for its later ones (its time is
# given, and that of a new session's first conversion, which reads the grid
# the first kept, in the same process and in a new one, whose memory is all
# fresh: in a new process as the program's road has it, the kept grid read
# ahead as the program reads it at its start while it waits for a picture,
# with that reading's own time, and without the reading ahead, the grid read
# by the first conversion itself); and the search alone, in nanoseconds a stitch, for the
# picture's own colours, and the threads each of the five conversions took
# (the engine counts the processors free as it starts). ImageMagick is installed with apt-get when it is
# missing.
#
# Usage: tools/compare_imagemagick.sh [--workers N] [--blends] [--busy N] [build folder, default build] [rounds, default 3]
# --workers N: the conversion's threads (default: the engine's choice).
# --blends: the threads and their blends (blend mode).
# --busy N: N busy loops run beside both programs for the whole comparison,
#   started before the first round and stopped at the end (or on Ctrl+C), as
#   other programs keep processors busy.
# Pin it to processors with taskset, e.g. taskset -c 0,1 tools/compare_imagemagick.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ours_options=()
blends=0
busy=0
positional=()
usage() { sed -n '/^# Usage:/,/^# Pin it/s/^# \{0,1\}//p' "$0"; }
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --workers)
      if ! [[ "${2:-}" =~ ^[0-9]+$ ]]; then
        echo "--workers takes a number of threads" >&2
        usage >&2
        exit 1
      fi
      ours_options+=(--workers "$2"); shift 2 ;;
    --blends) ours_options+=(--blends); blends=1; shift ;;
    --busy)
      busy="${2:-}"
      if ! [[ "$busy" =~ ^[0-9]+$ ]]; then
        echo "--busy takes a number of busy loops" >&2
        usage >&2
        exit 1
      fi
      shift 2 ;;
    -*) echo "Unknown option $1" >&2; usage >&2; exit 1 ;;
    *) positional+=("$1"); shift ;;
  esac
done
build="${positional[0]:-build}"
rounds="${positional[1]:-3}"
bench="$build/bin/bench_conversion_engine"
if [ ! -x "$bench" ]; then
  echo "$bench is missing: build with -DCHART_BUILD_BENCH=ON" >&2
  exit 1
fi
magick=""
for candidate in convert-im6.q16 convert-im6 convert; do
  if command -v "$candidate" >/dev/null; then
    magick=$(command -v "$candidate")
    break
  fi
done
if [ -z "$magick" ]; then
  echo "Installing ImageMagick..." >&2
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq && $sudo apt-get install -y -qq imagemagick >/dev/null
  magick=$(command -v convert-im6.q16 || command -v convert)
fi

work=$(mktemp -d)
busy_pids=()
stop_busy() {
  if [ "${#busy_pids[@]}" -gt 0 ]; then
    kill "${busy_pids[@]}" 2>/dev/null || true
    wait "${busy_pids[@]}" 2>/dev/null || true
    busy_pids=()
  fi
}
trap 'stop_busy; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# The palette: one pixel per thread, in the range's order, then the blends.
palette_files=(resources/DMCCottonFloss.csv)
[ "$blends" -eq 1 ] && palette_files+=(resources/DMCCottonFlossBlend.csv)
cat "${palette_files[@]}" | grep -v '^#' | tr -d '\r' | awk -F, 'BEGIN { n = 0 }
  NF >= 5 { r[n] = $3; g[n] = $4; b[n] = $5; n++ }
  END { print "P3"; print n, 1; print 255; for (i = 0; i < n; i++) print r[i], g[i], b[i] }' >"$work/dmc.ppm"
colours=$(sed -n 2p "$work/dmc.ppm" | awk '{print $1}')

"$magick" -size 1000x1000 -seed 4 plasma:fractal -blur 0x2 -channel RGB -equalize +channel \
  -attenuate 0.5 +noise Gaussian -depth 8 "$work/picture.png"
"$magick" "$work/picture.png" "$work/picture.miff"
distinct=$(identify -format '%k' "$work/picture.png")
if [ "$blends" -eq 1 ]; then what="DMC threads and blends"; else what="DMC threads"; fi
echo "Picture: 1000 x 1000, $distinct distinct colours; palette: $colours $what."
echo "ImageMagick: $("$magick" -version | head -1)"
echo "Processors this run may use: $(nproc); the conversion's threads: ${ours_options[*]:-as the engine chooses}"
echo "Load (1, 5, 15 minutes): $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$busy" -gt 0 ]; then
  for _ in $(seq 1 "$busy"); do
    # A shell loop of its own, stopped by its process number.
    bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done
  sleep 1
  echo "Busy loops beside the comparison: $busy (processes ${busy_pids[*]}); load now $(cut -d' ' -f1 /proc/loadavg)"
fi

# The best and the median of five runs of a command, in milliseconds.
time_five() {
  local times=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "best %.1f median %.1f\n", t[1] / 1000, t[3] / 1000 }'
}

rounds_of_both() {
for round in $(seq 1 "$rounds"); do
  magick_remap=$(time_five "$magick" "$work/picture.miff" -dither FloydSteinberg -remap "$work/dmc.ppm" null:)
  magick_read=$(time_five "$magick" "$work/picture.miff" null:)
  ours=$("$bench" --picture "$work/picture.png" "${ours_options[@]}")
  # A new process's first conversion, the grid kept by the process before.
  [ -d "$work/cache" ] || { mkdir "$work/cache" && "$bench" --new-session "$work/picture.png" "$work/cache" "${ours_options[@]}" >/dev/null; }
  session=$("$bench" --new-session "$work/picture.png" "$work/cache" "${ours_options[@]}")
  read -r _ session_kept _ session_later _ <<<"$session"
  # The same as the program has it: the grid read ahead at its start.
  ahead=$("$bench" --new-session "$work/picture.png" "$work/cache" --read-ahead "${ours_options[@]}")
  read -r _ ahead_kept _ ahead_later _ _ _ _ _ ahead_read <<<"$ahead"
  read -r _ im_best _ im_median <<<"$magick_remap"
  read -r _ rd_best _ rd_median <<<"$magick_read"
  read -r _ our_first _ our_kept _ our_best _ our_median _ our_search _ our_workers <<<"$ours"
  echo "Round $round (load $(cut -d' ' -f1 /proc/loadavg)):"
  echo "  ImageMagick remap (whole command): best $im_best ms, median $im_median ms"
  echo "  ImageMagick reading alone:         best $rd_best ms, median $rd_median ms"
  echo "  Exact conversion:                  best $our_best ms, median $our_median ms"
  echo "  First conversion of a session:     no grid kept $our_first ms, the grid kept $our_kept ms"
  echo "  A new process's first conversion:  the grid kept and read ahead at the start $ahead_kept ms (the reading ahead $ahead_read ms; a later one $ahead_later ms)"
  echo "    the same without the reading ahead: $session_kept ms (a later one $session_later ms)"
  echo "  The search alone:                  $our_search ns a stitch"
  echo "  Threads of the five conversions:   ${our_workers//,/ }"
  awk -v ib="$im_best" -v im="$im_median" -v rb="$rd_best" -v ob="$our_best" -v om="$our_median" 'BEGIN {
    printf "  Ratio of bests %.1f, of medians %.1f; of bests with ImageMagick'"'"'s reading taken off %.1f\n",
           ib / ob, im / om, (ib - rb) / ob }'
done
}

# The rounds run as a job of their own (a process group apart), so that Ctrl+C
# or TERM stops them at once, with the busy loops: a shell acts on a signal only
# once the command it waits for has ended, and a wait for a job ends at once.
set -m
rounds_of_both &
rounds_job=$!
set +m
trap 'kill -TERM -- -"$rounds_job" 2>/dev/null; exit 130' INT TERM
wait "$rounds_job"
