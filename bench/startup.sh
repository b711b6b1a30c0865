#!/usr/bin/env bash
# Start-up and playback cost of the player against mpv, under one Xvfb with a
# window manager (the end-to-end tests' session):
#   first frame: from process start to the first picture of a 640x360 file on
#     screen (the window takes the video's size in the frame that shows it),
#     beside the whole run of `mpv --frames=1` on the same file; target 1.5x.
#   playback: CPU time (user + system) and peak resident memory for 20 s of
#     1280x720 H.264, beside mpv playing the same 20 s; targets 1.3x each;
#     then the same with the OpenGL scene graph forced, for reference.
# Files are made by ffmpeg once into $BENCH_DIR (else build-bench/); the
# player comes from $BUILD_DIR (else build/). Prints each ratio and verdict.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BENCH_DIR:-$root/build-bench}
build=${BUILD_DIR:-$root/build}
mkdir -p "$cache"
. "$root/bench/lib.sh"
build_player
make_file "$cache/start-640x360.flv" \
  -f lavfi -i "testsrc2=size=640x360:rate=25:duration=10" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=10" \
  -c:v flv -b:v 800k -c:a libmp3lame -b:a 128k
make_play_file

export UZERAZ_PROGRAM
export BENCH_START_FILE=$cache/start-640x360.flv
export BENCH_PLAY_FILE=$cache/play-720p-h264.flv
export BENCH_RUNS=${BENCH_RUNS:-5}
export PYTHONDONTWRITEBYTECODE=1
exec python3 - "$root/tests/e2e" "$root/bench" <<'PY'
import os, statistics, subprocess, sys, time
sys.path[:0] = sys.argv[1:3]
from uzeraz_session import Session, wait_until
from player_bench import close_player, timed

program = os.environ["UZERAZ_PROGRAM"]
start_file = os.environ["BENCH_START_FILE"]
play_file = os.environ["BENCH_PLAY_FILE"]
runs = int(os.environ["BENCH_RUNS"])
MPV = ["mpv", "--no-config", "--ao=null", "--really-quiet", "--force-window=immediate"]

def player_first_frame(s):
    t0 = time.monotonic()
    p = s.start(start_file)
    def sized():
        ws = s.windows()
        return ws and s.geometry(ws[0])[2:] == (650, 426)
    if not wait_until(sized, 30, interval=0.005):
        raise SystemExit("bench: the player never showed the video")
    t = time.monotonic() - t0
    p.kill(); p.wait()
    return t

def mpv_first_frame(s):
    t0 = time.monotonic()
    subprocess.run(MPV + ["--frames=1", start_file], env=s.env(), check=True, timeout=60,
                   stderr=subprocess.DEVNULL)
    return time.monotonic() - t0

s = Session(program)
try:
    # Warm the caches once for both.
    player_first_frame(s); mpv_first_frame(s)
    ours = statistics.median(player_first_frame(s) for _ in range(runs))
    theirs = statistics.median(mpv_first_frame(s) for _ in range(runs))
    ratio = ours / theirs
    print(f"first frame: uzeraz {ours*1000:.0f} ms, mpv --frames=1 {theirs*1000:.0f} ms, "
          f"ratio {ratio:.2f} (target <= 1.5: {'met' if ratio <= 1.5 else 'NOT met'})")

    cpu_mpv, mem_mpv = timed(s, MPV + ["--length=20", play_file], 21, lambda p: None)
    # As it starts (the runtime picks Qt Quick's scene graph itself: software
    # where OpenGL would run on the CPU, as under Xvfb), then, for reference
    # and without a verdict, forced onto the OpenGL scene graph.
    for label, extra in (("", {}), (" [QSG_RHI_BACKEND=opengl]", {"QSG_RHI_BACKEND": "opengl"})):
        cpu_ours, mem_ours = timed(s, [program, play_file], 20, close_player(s), extra)
        for name, a, b, unit in (("CPU time", cpu_ours, cpu_mpv, "s"),
                                 ("peak memory", mem_ours / 1024, mem_mpv / 1024, "MiB")):
            r = a / b
            verdict = f" (target <= 1.3: {'met' if r <= 1.3 else 'NOT met'})" if not extra else ""
            print(f"{name} for 20 s of 720p H.264{label}: uzeraz {a:.1f} {unit}, "
                  f"mpv {b:.1f} {unit}, ratio {r:.2f}{verdict}")
finally:
    s.close()
PY
