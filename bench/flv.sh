#!/usr/bin/env bash
# Speed and memory of uzeraz-flv against the usual tools, on two files that
# ffmpeg makes once into a cache folder ($BENCH_DIR, else build-bench/):
#   hour.flv   one hour of 320x240 Sorenson H.263 at 25 fps, 64 kbit/s MP3
#   hd.flv     ten minutes of 1280x720 H.264 with MP3
# Targets: info faster than mediainfo, at least 20 times faster than ffprobe
# and flvmeta; check about as fast as info (its time at most 1.25 times
# info's) and faster than flvmeta --check; extract-mp3 at least 10 times
# faster than ffmpeg; peak memory of either command under 8 MiB. Prints each
# ratio and whether it is met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BENCH_DIR:-$root/build-bench}
mkdir -p "$cache"

# Our tool from its own small build (the FLV core needs nothing else).
if [ -z "${UZERAZ_FLV:-}" ]; then
  if [ ! -f "$cache/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$cache/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DUZERAZ_QT=OFF -DUZERAZ_TESTS=OFF >/dev/null
  fi
  cmake --build "$cache/build" --target uzeraz-flv >/dev/null
  UZERAZ_FLV=$cache/build/bin/uzeraz-flv
fi

. "$root/bench/media.sh"
make_file "$cache/hour.flv" \
  -f lavfi -i "testsrc=size=320x240:rate=25:duration=3600" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3600" \
  -c:v flv -b:v 200k -c:a libmp3lame -b:a 64k
make_file "$cache/hd.flv" \
  -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=600" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=600" \
  -c:v libx264 -preset ultrafast -b:v 2500k -c:a libmp3lame -b:a 128k

# Median seconds of a command over several runs (warm cache, no shell). The
# median, not the mean: on a shared machine one preemption adds as much to a
# run of a few milliseconds as to one of a hundred, and the mean would let
# those few runs decide the ratio.
median() { # command [-i: its exit status does not matter]
  local csv=$cache/hyperfine.csv
  hyperfine -N ${2:-} --warmup 3 --min-runs 20 --export-csv "$csv" "$1" >/dev/null 2>&1
  awk -F, 'NR == 2 { print $4 }' "$csv"
}

# Peak resident memory in KiB.
peak_kib() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}

met=0
missed=0
report() { # name ratio target
  local verdict
  verdict=$(awk -v r="$2" -v t="$3" 'BEGIN { print (r >= t ? "met" : "MISSED") }')
  [ "$verdict" = met ] && met=$((met + 1)) || missed=$((missed + 1))
  printf '%-48s %8.2fx  (target %sx: %s)\n' "$1" "$2" "$3" "$verdict"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.2f", s * 1000 }'; }

for name in hour hd; do
  f=$cache/$name.flv
  printf '\n%s.flv: %s bytes\n' "$name" "$(stat -c %s "$f")"
  ours=$(median "$UZERAZ_FLV info $f")
  printf '  uzeraz-flv info: %s ms\n' "$(ms "$ours")"
  report "  info vs mediainfo" "$(ratio "$(median "mediainfo $f")" "$ours")" 1
  report "  info vs ffprobe -count_packets -show_streams" \
    "$(ratio "$(median "ffprobe -v error -count_packets -show_streams $f")" "$ours")" 20
  report "  info vs flvmeta --check" "$(ratio "$(median "flvmeta --check $f")" "$ours")" 20

  # check exits 1 on these files (they have no keyframe index): let it.
  checked=$(median "$UZERAZ_FLV check $f" -i)
  printf '  uzeraz-flv check: %s ms\n' "$(ms "$checked")"
  report "  check vs info (1 is as fast)" "$(ratio "$ours" "$checked")" 0.8
  report "  check vs flvmeta --check" "$(ratio "$(median "flvmeta --check $f")" "$checked")" 1

  out=$cache/$name.mp3
  ours=$(median "$UZERAZ_FLV extract-mp3 $f $out")
  printf '  uzeraz-flv extract-mp3: %s ms\n' "$(ms "$ours")"
  theirs=$(median "ffmpeg -v error -nostdin -y -i $f -vn -c:a copy -f mp3 $cache/$name.ffmpeg.mp3")
  report "  extract-mp3 vs ffmpeg -vn -c:a copy" "$(ratio "$theirs" "$ours")" 10

  for cmd in "info $f" "extract-mp3 $f $out"; do
    kib=$(peak_kib "$UZERAZ_FLV" $cmd)
    # Reported as how many times the 8 MiB budget is larger than the peak.
    report "  peak memory of ${cmd%% *}: ${kib} KiB (budget 8192 KiB)" "$(ratio 8192 "$kib")" 1
  done
done
printf '\nbench: %d targets met, %d missed\n' "$met" "$missed"
