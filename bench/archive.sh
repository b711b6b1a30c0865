#!/usr/bin/env bash
# Whole archives: files a second of `uzeraz-flv info -r --jsonl` against
# mediainfo and ffprobe run the usual way over the same files (find | xargs
# -P$(nproc), mediainfo up to 50 files a process, ffprobe one), and run so they
# read the whole file as ours does, on two folders made once into the
# benchmark cache ($BENCH_DIR, else build-bench/):
#   archive-small/  10 000 clips of 3 s (four kinds, 100 folders of 100)
#   archive-large/  four copies each of hour.flv and hd.flv (see flv.sh)
# Target: ahead of both by at least 5x in files a second. Warm cache; medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BENCH_DIR:-$root/build-bench}
mkdir -p "$cache"
jobs=$(nproc)

. "$root/bench/lib.sh"
build_tool uzeraz-flv
clip() { # NAME FFMPEG-ARGS...: a 3 s clip
  local name=$1
  shift
  make_file "$cache/clip-$name.flv" -f lavfi -i "testsrc=size=320x240:rate=25:duration=3" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3" "$@"
}
clip h263 -c:v flv -b:v 200k -c:a libmp3lame -b:a 64k
clip h264 -c:v libx264 -preset ultrafast -b:v 300k -c:a aac -b:a 64k
clip h264mp3 -c:v libx264 -preset ultrafast -b:v 150k -c:a libmp3lame -b:a 32k
clip h263nosound -an -c:v flv -b:v 100k
make_long_files

# The folders, filled once: copies (not links), so every file is its own.
small=$cache/archive-small
if [ ! -f "$small.done" ]; then
  echo "bench: filling $(basename "$small") (once)" >&2
  rm -rf "$small"
  kinds=(h263 h264 h264mp3 h263nosound)
  for d in $(seq -w 0 99); do
    mkdir -p "$small/$d"
    for f in $(seq -w 0 99); do
      cp "$cache/clip-${kinds[$((10#$f % 4))]}.flv" "$small/$d/$f.flv"
    done
  done
  touch "$small.done"
fi
large=$cache/archive-large
if [ ! -f "$large.done" ]; then
  echo "bench: filling $(basename "$large") (once)" >&2
  rm -rf "$large"
  mkdir -p "$large"
  for k in 1 2 3 4; do
    cp "$cache/hour.flv" "$large/hour-$k.flv"
    cp "$cache/hd.flv" "$large/hd-$k.flv"
  done
  touch "$large.done"
fi

# Median seconds of a shell command line over a few runs (the folder is in
# the page cache already: ours has just read it).
median() { # RUNS COMMAND
  local csv=$cache/hyperfine.csv
  hyperfine -S bash --runs "$1" --export-csv "$csv" "$2" >/dev/null 2>&1
  awk -F, 'NR == 2 { print $4 }' "$csv"
}

report_width=52
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f\n", n / s }'; }

for dir in "$small" "$large"; do
  files=$(find "$dir" -type f | wc -l)
  bytes=$(du -sb "$dir" | cut -f1)
  printf '\n%s: %d files, %d MB\n' "$(basename "$dir")" "$files" "$((bytes / 1000000))"

  # What ours says must be right before its speed counts.
  lines=$("$UZERAZ_FLV" info -r --jsonl "$dir" | grep -c '"durationMs"')
  [ "$lines" -eq "$files" ] || { echo "bench: uzeraz-flv described $lines of $files files" >&2; exit 1; }

  q=$(printf %q "$dir")
  ours=$(rate "$files" "$(median 10 "$(printf %q "$UZERAZ_FLV") info -r --jsonl $q > /dev/null")")
  printf '  %-50s %10s files/s\n' "uzeraz-flv info -r --jsonl" "$ours"
  # One run over 10 000 files is already a mean over 10 000 processes.
  runs=3
  [ "$files" -ge 1000 ] && runs=1
  # mediainfo takes many files a process: up to 50, fewer when that would
  # leave cores idle. The usual invocations read only part of each file and
  # report much of what it declares; the "whole file" ones read every packet,
  # as our walk reads every tag header.
  batch=$(( (files + jobs - 1) / jobs ))
  [ "$batch" -gt 50 ] && batch=50
  for tool in mediainfo mediainfo-full ffprobe ffprobe-count; do
    case $tool in
    mediainfo) name="mediainfo --Output=JSON" cmd="mediainfo --Output=JSON" n=$batch ;;
    mediainfo-full) name="mediainfo --ParseSpeed=1 (whole file)"
      cmd="mediainfo --ParseSpeed=1 --Output=JSON" n=$batch ;;
    ffprobe) name="ffprobe -show_format -show_streams"
      cmd="ffprobe -v error -show_format -show_streams -of json" n=1 ;;
    ffprobe-count) name="ffprobe -count_packets (whole file)"
      cmd="ffprobe -v error -count_packets -show_format -show_streams -of json" n=1 ;;
    esac
    theirs=$(rate "$files" "$(median "$runs" "find $q -type f -print0 | xargs -0 -P$jobs -n $n $cmd > /dev/null")")
    printf '  %-50s %10s files/s\n' "$name (xargs -P$jobs -n $n)" "$theirs"
    report "    ours vs $name" "$(ratio "$ours" "$theirs")" 5
  done
done
summary
