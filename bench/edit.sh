#!/usr/bin/env bash
# Editing without re-encoding, against ffmpeg doing the same with -c copy:
#   cut     10 minutes from the middle of hour.flv (see lib.sh), ours against
#           ffmpeg -ss ... -to ... -i ... -c copy              target 5x
#   join    the two halves of hour.flv, ours against ffmpeg's concat demuxer
#                                                              target 2x
#   remux   100 small files (-r over a folder) against ffmpeg -c copy run
#           over them with xargs -P$(nproc)                    target 1.5x
# Runs alternate (ours, theirs, ours, ...) so both see the same machine;
# medians of the wall times, warm cache, outputs on the cache's disk.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BENCH_DIR:-$root/build-bench}
mkdir -p "$cache"
jobs=$(nproc)
runs=${BENCH_RUNS:-5}

. "$root/bench/lib.sh"
build_tool uzeraz-flv uzeraz-flv-media
make_long_files
work=$cache/edit
rm -rf "$work"
mkdir -p "$work"

now() { date +%s.%N; }
# alternate NAME OURS THEIRS: median seconds of each, runs interleaved.
alternate() {
  local name=$1 ours=$2 theirs=$3 a=() b=() t
  for _ in $(seq "$runs"); do
    t=$(now); bash -c "$ours" >/dev/null 2>&1; a+=("$(awk -v s="$t" -v e="$(now)" 'BEGIN { print e - s }')")
    t=$(now); bash -c "$theirs" >/dev/null 2>&1; b+=("$(awk -v s="$t" -v e="$(now)" 'BEGIN { print e - s }')")
  done
  local ma mb
  ma=$(printf '%s\n' "${a[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  mb=$(printf '%s\n' "${b[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  printf '  %-44s ours %7.3f s, ffmpeg %7.3f s\n' "$name" "$ma" "$mb"
  last_ratio=$(ratio "$mb" "$ma")
}

q() { printf %q "$1"; }
T=$(q "$UZERAZ_FLV")
hour=$(q "$cache/hour.flv")

# Both must give a file that plays before their speed counts.
check_output() { # FILE SECONDS
  local d
  d=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$1")
  awk -v d="$d" -v want="$2" 'BEGIN { exit !(d > want - 3 && d < want + 3) }' ||
    { echo "bench: $1 lasts $d s, not about $2" >&2; exit 1; }
}

echo "cut: 10 minutes (20:00 to 30:00) of the hour"
alternate "cut --from 1200 --to 1800 (.flv)" \
  "$T cut $hour $(q "$work/ours.flv") --from 1200 --to 1800" \
  "ffmpeg -nostdin -y -ss 1200 -to 1800 -i $hour -c copy $(q "$work/theirs.flv")"
check_output "$work/ours.flv" 600
check_output "$work/theirs.flv" 600
report "  ours vs ffmpeg -ss -to -c copy" "$last_ratio" 5

echo "join: the two halves of the hour"
"$UZERAZ_FLV" cut "$cache/hour.flv" "$work/half1.flv" --from 0 --to 1800 2>/dev/null
"$UZERAZ_FLV" cut "$cache/hour.flv" "$work/half2.flv" --from 1800 2>/dev/null
printf "file '%s'\nfile '%s'\n" "$work/half1.flv" "$work/half2.flv" > "$work/list.txt"
alternate "join half1 half2 (.flv)" \
  "$T join $(q "$work/half1.flv") $(q "$work/half2.flv") $(q "$work/joined.flv")" \
  "ffmpeg -nostdin -y -f concat -safe 0 -i $(q "$work/list.txt") -c copy $(q "$work/concat.flv")"
check_output "$work/joined.flv" 3600
check_output "$work/concat.flv" 3600
report "  ours vs ffmpeg -f concat -c copy" "$last_ratio" 2

echo "remux -r: 100 small files"
clip() { # NAME FFMPEG-ARGS...: a 3 s clip
  local name=$1
  shift
  make_file "$cache/clip-$name.flv" -f lavfi -i "testsrc=size=320x240:rate=25:duration=3" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3" "$@"
}
clip h264 -c:v libx264 -preset ultrafast -b:v 300k -c:a aac -b:a 64k
clip h264mp3 -c:v libx264 -preset ultrafast -b:v 150k -c:a libmp3lame -b:a 32k
mkdir -p "$work/small"
for f in $(seq -w 0 99); do
  cp "$cache/clip-$([ $((10#$f % 2)) = 0 ] && echo h264 || echo h264mp3).flv" "$work/small/$f.flv"
done
small=$(q "$work/small")
alternate "remux -r 100 files to .mp4" \
  "rm -rf $(q "$work/ours-mp4") && $T remux -r $small $(q "$work/ours-mp4")" \
  "rm -rf $(q "$work/theirs-mp4") && mkdir -p $(q "$work/theirs-mp4") && cd $small &&
   find . -name '*.flv' -print0 | xargs -0 -P$jobs -I{} ffmpeg -nostdin -v error -y -i {} -c copy $(q "$work/theirs-mp4")/{}.mp4"
[ "$(find "$work/ours-mp4" -name '*.mp4' | wc -l)" = 100 ] || { echo "bench: ours wrote no 100 copies" >&2; exit 1; }
[ "$(find "$work/theirs-mp4" -name '*.mp4' | wc -l)" = 100 ] || { echo "bench: ffmpeg wrote no 100 copies" >&2; exit 1; }
report "  ours vs ffmpeg -c copy (xargs -P$jobs)" "$last_ratio" 1.5

rm -rf "$work"
summary
