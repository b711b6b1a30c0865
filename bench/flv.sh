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

. "$root/bench/lib.sh"
build_tool uzeraz-flv
make_long_files

# Median seconds of a command over several runs (warm cache, no shell). The
# median, not the mean: on a shared machine one preemption adds as much to a
# run of a few milliseconds as to one of a hundred, and the mean would let
# those few runs decide the ratio.
median() { # command [-i: its exit status does not matter]
  local csv=$cache/hyperfine.csv
  hyperfine -N ${2:-} --warmup 3 --min-runs 20 --export-csv "$csv" "$1" >/dev/null 2>&1
  awk -F, 'NR == 2 { print $4 }' "$csv"
}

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
summary
