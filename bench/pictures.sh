#!/usr/bin/env bash
# Speed and faithfulness of uzeraz-flv's pictures of a file, on the files of
# bench/flv.sh (made once into the cache folder $BENCH_DIR, else
# build-bench/):
#   hd.flv     ten minutes of 1280x720 H.264 with 128 kbit/s MP3
#   hour.flv   one hour of 320x240 Sorenson H.263 at 25 fps, 64 kbit/s MP3
# Targets: thumbnail at least 2 times faster than ffmpegthumbnailer -s 256
# on hd.flv, its picture within 40 dB PSNR of ffmpeg's decode of the same
# frame (scaled by the same filter); sheet at least 10 times faster than
# ffmpeg's fps=...,tile=4x4 on hour.flv; plot (SVG and CSV) within 3 times
# the time of info on hour.flv. Alternating runs, medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BENCH_DIR:-$root/build-bench}
mkdir -p "$cache"

. "$root/bench/lib.sh"
build_tool uzeraz-flv uzeraz-flv-media preview-start-bench
make_long_files

# Median seconds of each of two commands, run alternately (hyperfine runs
# the commands one after the other per round with --runs).
medians() { # runs command-a command-b
  local csv=$cache/hyperfine-pictures.csv
  hyperfine -N --warmup 1 --runs "$1" --export-csv "$csv" "$2" "$3" >/dev/null 2>&1
  awk -F, 'NR == 2 { a = $4 } NR == 3 { b = $4 } END { print a, b }' "$csv"
}
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
report_width=58
out=$cache/pictures
mkdir -p "$out"

hd=$cache/hd.flv
read -r ours theirs < <(medians 10 "$UZERAZ_FLV thumbnail $hd $out/hd.png -s 256" \
  "ffmpegthumbnailer -i $hd -o $out/hd.ffmpegthumbnailer.png -s 256")
printf 'hd.flv thumbnail: %s ms, ffmpegthumbnailer %s ms\n' "$(ms "$ours")" "$(ms "$theirs")"
report "  thumbnail vs ffmpegthumbnailer -s 256" "$(ratio "$theirs" "$ours")" 2

# The picture is the key frame at a tenth of the ten minutes (60 s, where
# the encoder put one); ffmpeg decodes that frame and scales it alike.
ffmpeg -v error -nostdin -y -ss 60 -i "$hd" -frames:v 1 \
  -vf scale=256:144:flags=bicubic+accurate_rnd "$out/hd.ffmpeg.png"
psnr=$(ffmpeg -hide_banner -nostdin -i "$out/hd.png" -i "$out/hd.ffmpeg.png" -lavfi psnr -f null - 2>&1 |
  sed -n 's/.*average:\([^ ]*\).*/\1/p')
[ "$psnr" = inf ] && psnr=99
report "  thumbnail PSNR vs ffmpeg's frame: $psnr dB (40 dB as 1x)" "$(ratio "$psnr" 40)" 1

# The sheet of the hour: ffmpeg decodes every frame to keep sixteen.
hour=$cache/hour.flv
read -r ours theirs < <(medians 3 "$UZERAZ_FLV sheet $hour $out/hour-sheet.png" \
  "ffmpeg -v error -nostdin -y -i $hour -vf fps=16/3600,scale=308:-1,tile=4x4 -frames:v 1 $out/hour-sheet.ffmpeg.png")
printf 'hour.flv sheet: %s ms, ffmpeg fps+tile %s ms\n' "$(ms "$ours")" "$(ms "$theirs")"
report "  sheet vs ffmpeg fps=16/3600,tile=4x4" "$(ratio "$theirs" "$ours")" 10

# The plot is one walk, as info is: its time against info's, three times
# info's being the bound (shown as 1x).
for format in svg csv; do
  read -r ours theirs < <(medians 10 "$UZERAZ_FLV plot $hour $out/hour-plot.$format" \
    "$UZERAZ_FLV info $hour")
  printf 'hour.flv plot .%s: %s ms, info %s ms\n' "$format" "$(ms "$ours")" "$(ms "$theirs")"
  report "  plot .$format within 3x of info" "$(ratio "$(awk -v t="$theirs" 'BEGIN { print 3 * t }')" "$ours")" 1
done

# The seek bar's previews of the hour: their key frames from the list the
# walk at open makes, against the walk of their own they made before; and
# that walk at open, listing them, within 5 % of its time without (shown as 1x).
preview_bench=$(dirname "$UZERAZ_FLV")/preview-start-bench
if [ -x "$preview_bench" ]; then
  lines=$("$preview_bench" "$hour" 21)
  printf '%s\n' "$lines"
  read -r open listing < <(printf '%s\n' "$lines" | sed -n 's/^open walk \([0-9.]*\) ms, with the key frames listed \([0-9.]*\) ms.*/\1 \2/p')
  read -r own list < <(printf '%s\n' "$lines" | sed -n 's/^previews. own walk \([0-9.]*\) ms, from the list \([0-9.]*\) ms/\1 \2/p')
  report "  previews' key frames: list vs own walk" "$(ratio "$own" "$list")" 1
  report "  walk at open listing them, within 5 %" "$(ratio "$(awk -v t="$open" 'BEGIN { print 1.05 * t }')" "$listing")" 1
fi
summary
