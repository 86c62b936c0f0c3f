#!/usr/bin/env python3
"""Times exec to first frame: the game's first village frame against a bare
OpenGL ES 2.0 program's first frame (bare_first_frame), both headless.

    python3 tools/firstframe/first_frame.py BUILD_DIR [--runs N] [--kept-saves] [--timeline]

BUILD_DIR holds tarnwick and tools/firstframe/bare_first_frame (an optimised
build: build/release). The game runs with its trace in a file the tool follows; its first
village frame is the first "swap" line after the play screen becomes current
("game screen 1"), written just before that frame is presented. Each run gets
a fresh save folder (a first start, straight to the tutorial village) unless
--kept-saves lets one earlier run leave its saves for the rest. Runs of the
two programs alternate so that the machine's load weighs on both alike.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def time_bare(program):
    start = time.monotonic()
    proc = subprocess.Popen([program], stdout=subprocess.PIPE, text=True)
    for line in proc.stdout:
        if line.startswith("first frame"):
            elapsed = time.monotonic() - start
            break
    else:
        proc.wait()
        sys.exit("bare_first_frame drew no frame")
    proc.wait()
    return elapsed


def follow(path, proc):
    """The lines of a file another process is writing, as they come; ends
    when the process has ended and every line is read. The game takes its
    trace only as a regular file, so it is followed rather than piped."""
    while not os.path.exists(path):
        if proc.poll() is not None:
            return
        time.sleep(0.0005)
    with open(path) as trace:
        pending = ""
        while True:
            chunk = trace.readline()
            if chunk:
                pending += chunk
                if pending.endswith("\n"):
                    yield pending
                    pending = ""
                continue
            if proc.poll() is not None:
                rest = trace.read()
                if pending or rest:
                    yield from (pending + rest).splitlines(True)
                return
            time.sleep(0.0005)


def time_game(program, save_dir, extra, timeline=None):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "trace")
        start = time.monotonic()
        proc = subprocess.Popen([program, "--headless", "--frames", "0", "--save-dir", save_dir,
                                 "--trace", path] + extra,
                                stdout=subprocess.DEVNULL, cwd=os.path.dirname(program))
        elapsed = None
        playing = False
        for line in follow(path, proc):
            if timeline is not None:
                timeline.append((time.monotonic() - start, line.rstrip("\n")))
            if line.startswith("game screen 1"):
                playing = True
            elif playing and line.startswith("swap "):
                elapsed = time.monotonic() - start
                proc.send_signal(signal.SIGTERM)
                break
        proc.wait()
        if elapsed is None:
            sys.exit("tarnwick reached no village frame")
        return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--kept-saves", action="store_true")
    parser.add_argument("--timeline", action="store_true",
                        help="one game run, each trace line with its time since exec (where start-up goes)")
    args, extra = parser.parse_known_args()
    game = os.path.abspath(os.path.join(args.build, "tarnwick"))
    bare = os.path.abspath(os.path.join(args.build, "tools", "firstframe", "bare_first_frame"))
    if args.timeline:
        lines = []
        with tempfile.TemporaryDirectory() as fresh:
            time_game(game, fresh, extra, lines)
        previous_swap = False
        for at, line in lines:
            swap = line.startswith("swap ")
            if not (swap and previous_swap):  # runs of frames show their first
                print("%7.3f %s" % (at, line))
            previous_swap = swap
        return
    games, bares = [], []
    with tempfile.TemporaryDirectory() as kept:
        if args.kept_saves:
            time_game(game, kept, extra)
        for _ in range(args.runs):
            bares.append(time_bare(bare))
            if args.kept_saves:
                games.append(time_game(game, kept, extra))
            else:
                with tempfile.TemporaryDirectory() as fresh:
                    games.append(time_game(game, fresh, extra))
    for name, values in (("bare GLES2 first frame", bares), ("tarnwick first village frame", games)):
        print("%-30s median %.3f s  min %.3f  max %.3f  (%d runs)" %
              (name, statistics.median(values), min(values), max(values), len(values)))
    print("difference of medians %.3f s" % (statistics.median(games) - statistics.median(bares)))


if __name__ == "__main__":
    main()
