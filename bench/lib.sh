# Sourced by the benchmarks after they set root and cache: making the files
# once, building our tool, measuring memory and printing the verdicts.

# make_file OUT FFMPEG-ARGS...: generates a clip into the benchmark cache
# once; later runs reuse it.
make_file() {
  local out=$1
  shift
  [ -s "$out" ] && return 0
  echo "bench: generating $(basename "$out") (once)" >&2
  ffmpeg -hide_banner -loglevel error -nostdin -y "$@" -f flv "$out.part"
  mv "$out.part" "$out"
}

# The two long files several benchmarks share:
#   hour.flv   one hour of 320x240 Sorenson H.263 at 25 fps, 64 kbit/s MP3
#   hd.flv     ten minutes of 1280x720 H.264 with 128 kbit/s MP3
make_long_files() {
  make_file "$cache/hour.flv" \
    -f lavfi -i "testsrc=size=320x240:rate=25:duration=3600" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3600" \
    -c:v flv -b:v 200k -c:a libmp3lame -b:a 64k
  make_file "$cache/hd.flv" \
    -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=600" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=600" \
    -c:v libx264 -preset ultrafast -b:v 2500k -c:a libmp3lame -b:a 128k
}

# The 30 s of 1280x720 H.264 with MP3 that the player benchmarks play.
make_play_file() {
  make_file "$cache/play-720p-h264.flv" \
    -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=30" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" \
    -c:v libx264 -preset veryfast -b:v 2500k -c:a libmp3lame -b:a 128k
}

# The player from $build, unless UZERAZ_PROGRAM names one.
build_player() {
  [ -n "${UZERAZ_PROGRAM:-}" ] && return 0
  cmake --build "$build" --target uzeraz >/dev/null
  UZERAZ_PROGRAM=$build/bin/uzeraz
}

# build_tool TARGET...: our tool (and whatever else is named) from its own
# small build, unless UZERAZ_FLV names one; the FLV core needs no Qt.
build_tool() {
  [ -n "${UZERAZ_FLV:-}" ] && return 0
  if [ ! -f "$cache/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$cache/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DUZERAZ_QT=OFF -DUZERAZ_TESTS=OFF >/dev/null
  fi
  cmake --build "$cache/build" --target "$@" >/dev/null
  UZERAZ_FLV=$cache/build/bin/uzeraz-flv
}

# The release the benchmarks compare against: the last one shipped, unless
# UZERAZ_RELEASE names another revision. Its source is taken from git (no
# checkout, no work tree of ours touched) into the cache and built there once.
# f2b352f is the last commit of the release before the folders by stage.
release_revision() {
  git -C "$root" rev-parse --short "${UZERAZ_RELEASE:-f2b352f}"
}

# build_release_tool: that release's uzeraz-flv, into $RELEASE_FLV.
build_release_tool() {
  local rev dir
  rev=$(release_revision)
  dir=$cache/release-$rev
  if [ ! -x "$dir/build/bin/uzeraz-flv" ]; then
    echo "bench: building uzeraz-flv of release $rev (once)" >&2
    rm -rf "$dir"
    mkdir -p "$dir/src"
    git -C "$root" archive "$rev" | tar -x -C "$dir/src"
    cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DUZERAZ_QT=OFF -DUZERAZ_TESTS=OFF >/dev/null
    cmake --build "$dir/build" --target uzeraz-flv >/dev/null
  fi
  RELEASE_FLV=$dir/build/bin/uzeraz-flv
}

# build_bare_walk: the floor for a walk of the tag headers (bench/walk), built
# as our tool is (optimised, static), into $BARE_WALK.
build_bare_walk() {
  BARE_WALK=$cache/flv-bare-walk
  local src=$root/bench/walk/BareWalk.cpp
  if [ ! -x "$BARE_WALK" ] || [ "$src" -nt "$BARE_WALK" ]; then
    c++ -std=c++20 -O3 -static -o "$BARE_WALK" "$src"
  fi
}

# alternate [--any-status] COMMAND...: the median seconds of each command,
# one a line, from runs that take turns (bench/alternate.py).
alternate() {
  python3 "$root/bench/alternate.py" --rounds "${BENCH_ROUNDS:-30}" "$@"
}

# Peak resident memory in KiB.
peak_kib() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}

# report NAME RATIO TARGET: one verdict, its name padded to $report_width.
met=0
missed=0
report_width=48
report() {
  local verdict
  verdict=$(awk -v r="$2" -v t="$3" 'BEGIN { print (r >= t ? "met" : "MISSED") }')
  [ "$verdict" = met ] && met=$((met + 1)) || missed=$((missed + 1))
  printf '%-*s %8.2fx  (target %sx: %s)\n' "$report_width" "$1" "$2" "$3" "$verdict"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", a / b }'; }
summary() { printf '\nbench: %d targets met, %d missed\n' "$met" "$missed"; }
