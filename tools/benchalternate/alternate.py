#!/usr/bin/env python3
"""Runs Google Benchmark programs in alternating rounds and reports each
benchmark's median and best time per item, so that two builds (or one build
under two settings) meet the machine's changing load alike.

    python3 tools/benchalternate/alternate.py [--rounds N] [--core C] [--filter RE]
        [--min-time S] [--ratio NUM DEN] PROGRAM...

PROGRAM is a benchmark program's path, or NAME=VALUE[,NAME=VALUE...]:PATH to
run it with those environment variables. Each round runs every program once,
in the order given, pinned to core C when one is given. The time per item is
1 / items_per_second where a benchmark counts items, its real time otherwise,
in microseconds. With --ratio, every round also gives the ratio of benchmark
NUM's time per item to benchmark DEN's from the same run; its median and
range are printed, as a single run's ratio says little on a shared machine.

For example, the cost per monster of 5,000 monsters against 50:

    python3 tools/benchalternate/alternate.py --rounds 10 --core 1 \\
        --filter '^EnemyFrame/(50|5000)$' --ratio EnemyFrame/5000 EnemyFrame/50 \\
        build/release/bench/skirmer/bench_skirmer_enemies
"""
import argparse
import json
import os
import statistics
import subprocess
import sys


def parse_program(spec):
    """(label, path, environment) of a PROGRAM argument."""
    env = dict(os.environ)
    head, sep, tail = spec.partition(":")
    if sep and "=" in head and os.sep not in head:
        for pair in head.split(","):
            name, eq, value = pair.partition("=")
            if not eq or not name:
                sys.exit(f"not NAME=VALUE: {pair!r} in {spec!r}")
            env[name] = value
        return spec, tail, env
    return spec, spec, env


def time_per_item(entry):
    """Microseconds per item (or per iteration) of one benchmark result."""
    rate = entry.get("items_per_second")
    if rate:
        return 1e6 / rate
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry.get("time_unit", "ns")]
    return entry["real_time"] * scale


def run_once(path, env, args):
    command = [path, "--benchmark_format=json", f"--benchmark_min_time={args.min_time}"]
    if args.filter:
        command.append(f"--benchmark_filter={args.filter}")
    if args.core is not None:
        command = ["taskset", "-c", str(args.core)] + command
    proc = subprocess.run(command, capture_output=True, text=True, env=env)
    if proc.returncode != 0:
        sys.exit(f"{path} exited with {proc.returncode}:\n{proc.stderr.strip()}")
    try:
        report = json.loads(proc.stdout)
    except json.JSONDecodeError:
        sys.exit(f"{path} wrote no JSON report: {proc.stderr.strip() or proc.stdout.strip()}")
    times = {}
    for entry in report.get("benchmarks", []):
        if entry.get("run_type", "iteration") != "iteration":
            continue
        if entry.get("error_occurred"):
            sys.exit(f"{path}: {entry['name']}: {entry.get('error_message', 'failed')}")
        times[entry["name"]] = time_per_item(entry)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("programs", nargs="+", metavar="PROGRAM")
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--core", type=int)
    parser.add_argument("--filter")
    parser.add_argument("--min-time", type=float, default=0.3)
    parser.add_argument("--ratio", nargs=2, metavar=("NUM", "DEN"))
    args = parser.parse_args()
    if args.rounds < 1:
        sys.exit("--rounds must be at least 1")

    programs = [parse_program(spec) for spec in args.programs]
    if len({label for label, _, _ in programs}) != len(programs):
        sys.exit("each PROGRAM once: to time a program against itself, give a copy of it")
    times = {label: {} for label, _, _ in programs}
    ratios = {label: [] for label, _, _ in programs}
    for _ in range(args.rounds):
        for label, path, env in programs:
            run = run_once(path, env, args)
            for name, value in run.items():
                times[label].setdefault(name, []).append(value)
            if args.ratio:
                num, den = args.ratio
                if num not in run or den not in run:
                    sys.exit(f"{label}: no {num if num not in run else den} in the run")
                ratios[label].append(run[num] / run[den])

    for label, _, _ in programs:
        print(label)
        for name, values in times[label].items():
            print(f"  {name}: median {statistics.median(values):.3f} us, best {min(values):.3f} us")
        if args.ratio:
            values = ratios[label]
            print(f"  {args.ratio[0]} / {args.ratio[1]}: median {statistics.median(values):.3f}"
                  f" (range {min(values):.3f} to {max(values):.3f})")


if __name__ == "__main__":
    main()
