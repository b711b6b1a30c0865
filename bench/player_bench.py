"""What the player benchmarks share: a program run for a while under GNU
time inside the end-to-end tests' session, and how the player is closed."""
import os
import subprocess
import time


def timed(s, argv, seconds, close, extra=None):
    """CPU seconds and peak KiB of argv run for `seconds` (GNU time)."""
    out = os.path.join(s.root, "time.txt")
    p = subprocess.Popen(["/usr/bin/time", "-o", out, "-f", "%U %S %M"] + argv,
                         env=s.env(**(extra or {})),
                         cwd=s.root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    close(p)
    p.wait(timeout=60)
    user, system, peak = open(out).read().split()[-3:]
    return float(user) + float(system), int(peak)


def close_player(s):
    """A close for timed: Escape to the player's window, then wait for it."""
    def close(p):
        ws = s.windows()
        if ws:
            s.key(ws[0], "Escape")
        try:
            p.wait(timeout=15)
        except subprocess.TimeoutExpired:
            p.terminate()
    return close
