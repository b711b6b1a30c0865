#!/usr/bin/env bash
# Movie runtime benchmark. Prints ratios against the targets:
#   CallFunction round trips a second on a trivial callback (target >= 20000);
#   time from the Movie put to the first decoded frame of a 640x360 FLV file,
#   beside mpv --vo=null --ao=null --frames=1 on the same file (target <= 1.5x).
# usage: bench/runtime.sh [BUILD_DIR]   (default: build)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
bench="$build/bin/runtime-bench"
[ -x "$bench" ] || { echo "runtime.sh: build the runtime-bench target in $build first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
video="$work/clip.flv"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=d=5:s=640x360:r=25 \
  -f lavfi -i sine=d=5 -c:v flv -b:v 800k -c:a libmp3lame -ar 44100 "$video"

export QT_QPA_PLATFORM=offscreen UZERAZ_AUDIO_OUTPUT=null
export UZERAZ_CONTROL_PATH="$build/lib/uzeraz/plugins"
runs=7

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now_ms() { date +%s%N | awk '{ printf "%.3f", $1 / 1e6 }'; }

rate=$(for _ in $(seq 3); do "$bench" calls 200000; done | median)
echo "callfunction_per_second=$rate target=20000 ratio=$(awk -v r="$rate" 'BEGIN { printf "%.2f", r / 20000 }')"

ours=$(for _ in $(seq $runs); do "$bench" firstframe "$video"; done | median)
# Wall time of a whole process, in ms.
wall() {
  local start end
  start=$(now_ms)
  "$@" >/dev/null 2>&1
  end=$(now_ms)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
theirs=$(for _ in $(seq $runs); do
  wall mpv --no-config --vo=null --ao=null --frames=1 --really-quiet "$video"
done | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "first_frame_ms=$ours mpv_frames1_ms=$theirs target_ratio=1.5 ratio=$(ratio "$ours" "$theirs")"
# The same with our whole process (start-up, plugin, movie, first frame).
process=$(for _ in $(seq $runs); do wall "$bench" firstframe "$video"; done | median)
echo "first_frame_process_ms=$process mpv_frames1_ms=$theirs ratio=$(ratio "$process" "$theirs")"
