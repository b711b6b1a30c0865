#!/usr/bin/env bash
# Writes a few small FLV files (one per common codec pair, cut to their
# first tags) into the folder given, as seeds for the FLV fuzzers.
set -euo pipefail
out=$1
mkdir -p "$out"
[ -n "$(ls -A "$out" 2>/dev/null)" ] && exit 0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
while read -r video audio rate; do
  i=$((i + 1))
  vargs=(-vn); aargs=(-an)
  [ "$video" != none ] && vargs=(-c:v "$video")
  [ "$audio" != none ] && aargs=(-c:a "$audio" -ar "$rate")
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc=size=64x48:rate=10:duration=0.5" \
    -f lavfi -i "sine=frequency=440:duration=0.5" \
    "${vargs[@]}" "${aargs[@]}" -f flv "$tmp/$i.flv"
  head -c 4096 "$tmp/$i.flv" >"$tmp/seed-$i.flv"
done <<'LIST'
flv libmp3lame 22050
libx264 aac 44100
flashsv adpcm_swf 11025
flashsv2 nellymoser 16000
none pcm_s16le 44100
none libspeex 16000
flv none 0
LIST
# A keyframe index in the metadata, as the repair writes one.
ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc=size=64x48:rate=10:duration=2" -c:v flv -g 5 \
  -flvflags add_keyframe_index -f flv "$tmp/index.flv"
head -c 8192 "$tmp/index.flv" >"$tmp/seed-index.flv"
# The smallest accepted file, and a header with a DataOffset past its end.
printf 'FLV\001\005\000\000\000\011\000\000\000\000' >"$tmp/seed-header-only.flv"
printf 'FLV\001\005\000\000\377\377\000' >"$tmp/seed-far-offset.flv"
# Only a complete set lands, so a failed run is redone next time.
cp "$tmp"/seed-* "$out/"
