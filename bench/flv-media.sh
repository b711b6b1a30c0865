#!/usr/bin/env bash
# Speed and memory of uzeraz-flv's extract-audio and remux against ffmpeg
# doing the same copy, on the files of bench/flv.sh (made once into the
# cache folder $BENCH_DIR, else build-bench/) and on copies of them whose
# audio is AAC:
#   hour.flv      one hour of 320x240 Sorenson H.263 at 25 fps, 64 kbit/s MP3
#   hd.flv        ten minutes of 1280x720 H.264 with 128 kbit/s MP3
#   hour-aac.flv  hour.flv's video with 64 kbit/s AAC
#   hd-aac.flv    hd.flv's video with 128 kbit/s AAC
# Targets: extract-audio at least 5 times faster than ffmpeg -vn -c:a copy
# (AAC to .m4a, MP3 to .mp3), remux at least 2 times faster than ffmpeg -c
# copy to the same container; peak memory of either under 16 MiB. Prints
# each ratio and whether it is met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BENCH_DIR:-$root/build-bench}
mkdir -p "$cache"

. "$root/bench/lib.sh"
build_tool uzeraz-flv uzeraz-flv-media
make_long_files
make_file "$cache/hour-aac.flv" -i "$cache/hour.flv" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3600" \
  -map 0:v -map 1:a -c:v copy -c:a aac -b:a 64k
make_file "$cache/hd-aac.flv" -i "$cache/hd.flv" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=600" \
  -map 0:v -map 1:a -c:v copy -c:a aac -b:a 128k

# Median seconds of a command (warm cache, no shell); the median, so that a
# run preempted on a shared machine does not decide the ratio. The output
# (the command's last argument) is removed before each run: replacing the
# last run's file would add the freeing of its blocks to either side.
median() { # runs command
  local csv=$cache/hyperfine-media.csv
  hyperfine -N --warmup 1 --runs "$1" --prepare "rm -f ${2##* }" --export-csv "$csv" "$2" >/dev/null 2>&1
  awk -F, 'NR == 2 { print $4 }' "$csv"
}

report_width=58
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
memory() { # label command...
  local label=$1 kib
  shift
  kib=$(peak_kib "$@")
  report "  peak memory of $label: $kib KiB (budget 16384 KiB)" "$(ratio 16384 "$kib")" 1
}

out=$cache/out
mkdir -p "$out"
compare() { # label runs target ours theirs
  local ours theirs
  ours=$(median "$2" "$4")
  theirs=$(median "$2" "$5")
  printf '  %s: %s ms, ffmpeg %s ms\n' "$1" "$(ms "$ours")" "$(ms "$theirs")"
  report "  $1 vs ffmpeg" "$(ratio "$theirs" "$ours")" "$3"
}
ff="ffmpeg -v error -nostdin -y"

for name in hour hd; do
  f=$cache/$name.flv
  a=$cache/$name-aac.flv
  printf '\n%s.flv: %s bytes; %s-aac.flv: %s bytes\n' "$name" "$(stat -c %s "$f")" "$name" "$(stat -c %s "$a")"
  compare "extract-audio AAC to .m4a" 10 5 \
    "$UZERAZ_FLV extract-audio $a $out/$name.m4a" "$ff -i $a -vn -c:a copy $out/$name.ffmpeg.m4a"
  compare "extract-audio MP3 to .mp3" 10 5 \
    "$UZERAZ_FLV extract-audio $f $out/$name.mp3" "$ff -i $f -vn -c:a copy $out/$name.ffmpeg.mp3"
  container=mkv
  [ "$name" = hd ] && container=mp4
  compare "remux to .$container" 5 2 \
    "$UZERAZ_FLV remux $f $out/$name.$container" "$ff -i $f -c copy $out/$name.ffmpeg.$container"
  compare "remux AAC file to .$container" 5 2 \
    "$UZERAZ_FLV remux $a $out/$name-aac.$container" "$ff -i $a -c copy $out/$name-aac.ffmpeg.$container"
  memory "extract-audio to .m4a" "$UZERAZ_FLV" extract-audio "$a" "$out/$name.m4a"
  memory "extract-audio to .mp3" "$UZERAZ_FLV" extract-audio "$f" "$out/$name.mp3"
  memory "remux to .$container" "$UZERAZ_FLV" remux "$f" "$out/$name.$container"
done

# What loading FFmpeg's shared libraries alone costs the companion: the
# part of its peak memory that is not the copy's.
companion=$(dirname "$UZERAZ_FLV")/../$(cd "$(dirname "$UZERAZ_FLV")/.." && find lib -name uzeraz-flv-media | head -1)
printf '\npeak memory of uzeraz-flv-media doing nothing (its libraries): %s KiB\n' "$(peak_kib "$companion" none 2>/dev/null || true)"
summary
