# Sourced by the benchmarks: make_file OUT FFMPEG-ARGS... generates a clip
# into the benchmark cache once; later runs reuse it.
make_file() {
  local out=$1
  shift
  [ -s "$out" ] && return 0
  echo "bench: generating $(basename "$out") (once)" >&2
  ffmpeg -hide_banner -loglevel error -nostdin -y "$@" -f flv "$out.part"
  mv "$out.part" "$out"
}
