#!/usr/bin/env bash
# Speed and memory of uzeraz-flv against the usual tools, on two files that
# ffmpeg makes once into a cache folder ($BENCH_DIR, else build-bench/):
#   hour.flv   one hour of 320x240 Sorenson H.263 at 25 fps, 64 kbit/s MP3
#   hd.flv     ten minutes of 1280x720 H.264 with MP3
# Targets: info at or under a bare mapped walk of the same headers
# (bench/walk), ahead of mediainfo by at least 5 % (it reads far less of the
# file) and of the last release's binary, at least 20 times faster than
# ffprobe and flvmeta; check within 1.1 times info's time and faster than
# flvmeta --check; extract-mp3 at least 10 times faster than ffmpeg; peak
# memory of either command under 8 MiB. The commands compared take turns, run
# after run (bench/alternate.py); each figure is a median. Prints each ratio
# and whether it is met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BENCH_DIR:-$root/build-bench}
mkdir -p "$cache"

. "$root/bench/lib.sh"
build_tool uzeraz-flv
build_release_tool
build_bare_walk
make_long_files
release=$(release_revision)
report_width=56

ms() { awk -v s="$1" 'BEGIN { printf "%.2f", s * 1000 }'; }

for name in hour hd; do
  f=$cache/$name.flv
  printf '\n%s.flv: %s bytes\n' "$name" "$(stat -c %s "$f")"
  read -r ours previous bare theirs < <(alternate "$UZERAZ_FLV info $f" "$RELEASE_FLV info $f" \
    "$BARE_WALK $f" "mediainfo $f" | paste -sd' ')
  printf '  uzeraz-flv info: %s ms (release %s: %s ms, bare walk: %s ms, mediainfo: %s ms)\n' \
    "$(ms "$ours")" "$release" "$(ms "$previous")" "$(ms "$bare")" "$(ms "$theirs")"
  report "  info vs mediainfo (5 % ahead)" "$(ratio "$theirs" "$ours")" 1.05
  report "  info vs the bare mapped walk" "$(ratio "$bare" "$ours")" 1
  report "  info vs release $release" "$(ratio "$previous" "$ours")" 1

  # check exits 1 on damage (and, in older releases, on a missing index): let it.
  read -r checked info < <(alternate --any-status "$UZERAZ_FLV check $f" "$UZERAZ_FLV info $f" |
    paste -sd' ')
  printf '  uzeraz-flv check: %s ms\n' "$(ms "$checked")"
  report "  check vs info (within 1.1x: 0.91)" "$(ratio "$info" "$checked")" 0.91

  # The slow tools: fewer rounds.
  read -r ours checked ffprobe flvmeta < <(BENCH_ROUNDS=10 alternate --any-status \
    "$UZERAZ_FLV info $f" "$UZERAZ_FLV check $f" \
    "ffprobe -v error -count_packets -show_streams $f" "flvmeta --check $f" | paste -sd' ')
  report "  info vs ffprobe -count_packets -show_streams" "$(ratio "$ffprobe" "$ours")" 20
  report "  info vs flvmeta --check" "$(ratio "$flvmeta" "$ours")" 20
  report "  check vs flvmeta --check" "$(ratio "$flvmeta" "$checked")" 1

  out=$cache/$name.mp3
  read -r ours theirs < <(BENCH_ROUNDS=10 alternate "$UZERAZ_FLV extract-mp3 $f $out" \
    "ffmpeg -v error -nostdin -y -i $f -vn -c:a copy -f mp3 $cache/$name.ffmpeg.mp3" | paste -sd' ')
  printf '  uzeraz-flv extract-mp3: %s ms\n' "$(ms "$ours")"
  report "  extract-mp3 vs ffmpeg -vn -c:a copy" "$(ratio "$theirs" "$ours")" 10

  for cmd in "info $f" "extract-mp3 $f $out"; do
    kib=$(peak_kib "$UZERAZ_FLV" $cmd)
    # Reported as how many times the 8 MiB budget is larger than the peak.
    report "  peak memory of ${cmd%% *}: ${kib} KiB (budget 8192 KiB)" "$(ratio 8192 "$kib")" 1
  done
done
summary
