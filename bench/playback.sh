#!/usr/bin/env bash
# The player beside mpv under one Xvfb with a window manager (the end-to-end
# tests' session), in three parts:
#   seeking: a 1 h 640x360 H.264 FLV without a key-frame index, paused; the
#     keys 1, 5 and 9 (10 %, 50 %, 90 %); the time from the key press to the
#     new picture on the screen, and how many frames the picture shown is from
#     the target, beside mpv --vo=x11 given the same keys (bound to exact
#     percent seeks); target: within 1.2x of mpv's time, within one frame.
#     The clip's pictures carry their frame numbers (tests/e2e/frame_code.py),
#     read back from the screen. Its key frames are 251 frames apart, so no
#     target is a key frame: each seek decodes up to it from the one before.
#   playback CPU: user + system time for 20 s of 1280x720 H.264, beside
#     mpv --vo=x11 and mpv --vo=null (decoding alone); target: at most
#     mpv --vo=x11's.
#   the end: from the window going to the lock being free and to the process
#     ending, after 5 s of playback; target: the end within 0.3 s.
# Files are made by ffmpeg once into $BENCH_DIR (else build-bench/); the
# player comes from $BUILD_DIR (else build/). Prints each figure and ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${BENCH_DIR:-$root/build-bench}
build=${BUILD_DIR:-$root/build}
mkdir -p "$cache"
. "$root/bench/lib.sh"
build_player
make_play_file

export UZERAZ_PROGRAM
export BENCH_CACHE=$cache
export BENCH_PLAY_FILE=$cache/play-720p-h264.flv
export BENCH_RUNS=${BENCH_RUNS:-5}
export PYTHONDONTWRITEBYTECODE=1
exec python3 - "$root/tests/e2e" "$root/bench" <<'PY'
import os, statistics, subprocess, sys, time
sys.path[:0] = sys.argv[1:3]
from uzeraz_session import LOCK_NAME, Session, lock_is_free, wait_until
from player_bench import close_player, timed
from frame_code import Screen, make_coded_flv

program = os.environ["UZERAZ_PROGRAM"]
cache = os.environ["BENCH_CACHE"]
play_file = os.environ["BENCH_PLAY_FILE"]
runs = int(os.environ["BENCH_RUNS"])
RATE, HOURS = 25, 1
GOP = 251
SEEK_FILE = os.path.join(cache, f"seek-1h-coded-h264-g{GOP}.flv")
if not os.path.exists(SEEK_FILE):
    print(f"bench: generating {os.path.basename(SEEK_FILE)} (once)", file=sys.stderr)
    make_coded_flv(SEEK_FILE + ".part", HOURS * 3600, rate=RATE, codec="libx264", gop=GOP)
    os.rename(SEEK_FILE + ".part", SEEK_FILE)
TOTAL = HOURS * 3600 * RATE
TARGETS = (("1", 0.1), ("5", 0.5), ("9", 0.9))
MPV = ["mpv", "--no-config", "--ao=null", "--really-quiet"]


def measure_seeks(s, screen, window, picture):
    """{key: [(seconds to the new picture, frames off the target, pictures shown)]}."""
    x, y, w, h = picture
    read = lambda: screen.frame(x, y + h - 30, w)
    results = {key: [] for key, _ in TARGETS}
    for _ in range(runs):
        for key, share in TARGETS:
            # From the start each time, so every seek crosses the file.
            s.focus(window)
            s.xdotool("key", "0")
            if not wait_until(lambda: read() == 0, 20, 0.01):
                raise SystemExit(f"bench: no picture at the start ({read()})")
            time.sleep(0.3)
            t0 = time.monotonic()
            s.xdotool("key", key)
            # Every picture shown until none has come for 0.3 s; the time is
            # the first showing of the last one, the one the seek ended on.
            seen, last_change = [], None
            while True:
                now, f = time.monotonic(), read()
                if f is not None and f != 0 and (not seen or seen[-1][1] != f):
                    seen.append((now - t0, f))
                    last_change = now
                if last_change and now - last_change > 0.3:
                    break
                if now - t0 > 20:
                    raise SystemExit(f"bench: key {key} showed nothing new")
                time.sleep(0.001)
            took, final = seen[-1]
            results[key].append((took, final - round(share * TOTAL), len(seen)))
    return results


def ours_seek(s):
    p = s.start(SEEK_FILE)
    window = s.wait_for_window()
    g = s.wait_for_size(window, 650, 426, timeout=30)
    if not g:
        raise SystemExit("bench: the player never took the video's size")
    s.xdotool("mousemove", "0", "0")
    s.key(window, "space")
    screen = Screen(s.display)
    try:
        return measure_seeks(s, screen, window, (g[0] + 5, g[1] + 27, 640, 360))
    finally:
        screen.close()
        s.key(window, "Escape")
        p.wait(timeout=15)


def mpv_seek(s):
    conf = os.path.join(s.root, "input.conf")
    with open(conf, "w") as f:
        f.write("0 seek 0 absolute+exact\n")
        for key, share in TARGETS:
            f.write(f"{key} seek {share * 100:g} absolute-percent+exact\n")
    p = subprocess.Popen(MPV + ["--vo=x11", "--pause", "--keep-open=yes", f"--input-conf={conf}",
                                "--geometry=640x360+100+100", "--title=mpv-bench", SEEK_FILE],
                         env=s.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        found = wait_until(lambda: s.windows(title="mpv-bench"), 20)
        if not found:
            raise SystemExit("bench: mpv showed no window")
        window = found[0]
        time.sleep(1)
        g = s.geometry(window)
        screen = Screen(s.display)
        try:
            return measure_seeks(s, screen, window, (g[0], g[1], g[2], g[3]))
        finally:
            screen.close()
    finally:
        p.terminate()
        p.wait(timeout=15)


def the_end(s):
    lock = os.path.join(s.runtime, LOCK_NAME)
    p = s.start(play_file)
    window = s.wait_for_window()
    time.sleep(5)
    s.focus(window)
    s.xdotool("key", "Escape")
    wait_until(lambda: not s.windows(), 10, 0.001)
    gone = time.monotonic()
    wait_until(lambda: lock_is_free(lock), 10, 0.001)
    freed = time.monotonic() - gone
    p.wait(timeout=10)
    return freed, time.monotonic() - gone


s = Session(program)
try:
    ours, theirs = ours_seek(s), mpv_seek(s)
    for key, share in TARGETS:
        a = statistics.median(t for t, _, _ in ours[key])
        b = statistics.median(t for t, _, _ in theirs[key])
        off_a = max(abs(d) for _, d, _ in ours[key])
        off_b = max(abs(d) for _, d, _ in theirs[key])
        # More than one picture: the seek showed others on its way.
        way_a = max(n for _, _, n in ours[key]) - 1
        way_b = max(n for _, _, n in theirs[key]) - 1
        r = a / b
        print(f"seek to {share:.0%} of 1 h: uzeraz {a * 1000:.0f} ms, mpv --vo=x11 "
              f"{b * 1000:.0f} ms, ratio {r:.2f} (target <= 1.2: {'met' if r <= 1.2 else 'NOT met'}); "
              f"frames off the target at most: uzeraz {off_a}, mpv {off_b} "
              f"(target <= 1: {'met' if off_a <= 1 else 'NOT met'}); pictures shown on the way: "
              f"uzeraz {way_a}, mpv {way_b}")

    cpu_x11 = timed(s, MPV + ["--vo=x11", "--length=20", play_file], 21, lambda p: None)[0]
    cpu_null = timed(s, MPV + ["--vo=null", "--length=20", play_file], 21, lambda p: None)[0]
    cpu_ours = timed(s, [program, play_file], 20, close_player(s))[0]
    r = cpu_ours / cpu_x11
    print(f"CPU for 20 s of 720p H.264: uzeraz {cpu_ours:.1f} s, mpv --vo=x11 {cpu_x11:.1f} s "
          f"(ratio {r:.2f}, target <= 1.0: {'met' if r <= 1.0 else 'NOT met'}), "
          f"mpv --vo=null {cpu_null:.1f} s (ratio {cpu_ours / cpu_null:.2f})")

    ends = [the_end(s) for _ in range(runs)]
    freed = statistics.median(f for f, _ in ends)
    ended = statistics.median(e for _, e in ends)
    print(f"the end after the window went: lock free in {freed * 1000:.0f} ms, process ended "
          f"in {ended * 1000:.0f} ms (median of {runs}; target <= 300 ms: "
          f"{'met' if max(e for _, e in ends) <= 0.3 else 'NOT met'})")
finally:
    s.close()
PY
