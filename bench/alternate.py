#!/usr/bin/env python3
"""Median wall time of several commands run in turn, one run of each a round.

    alternate.py [--rounds N] [--warmup N] [--any-status] COMMAND...

Each COMMAND is one shell-free command line (split like a shell would, no
expansion). Prints one median in seconds a line, in the order given. Runs
alternate so that whatever else the machine does at a moment (other builds,
a frequency change) falls on every command alike; the median, not the mean,
so that a few preempted runs do not decide a ratio. Output goes to
/dev/null; a command that exits with a status other than 0 stops the run
unless --any-status is given.
"""
import argparse
import shlex
import statistics
import subprocess
import sys
import time


def run_once(argv, any_status):
    start = time.perf_counter()
    status = subprocess.call(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if status != 0 and not any_status:
        sys.exit(f"alternate.py: {shlex.join(argv)} exited with {status}")
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--any-status", action="store_true")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    argvs = [shlex.split(c) for c in args.commands]
    for _ in range(args.warmup):
        for argv in argvs:
            run_once(argv, args.any_status)
    times = [[] for _ in argvs]
    for _ in range(args.rounds):
        for k, argv in enumerate(argvs):
            times[k].append(run_once(argv, args.any_status))
    for samples in times:
        print(f"{statistics.median(samples):.6f}")


if __name__ == "__main__":
    main()
