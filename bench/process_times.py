#!/usr/bin/env python3
"""Whole-process timings of nonogram-solve, one build against another.

Runs each command of a list with each executable given, the runs of the executables interleaved
so that a machine that gets busier or quieter meanwhile weighs on both alike, and prints the
minimum, median and maximum wall time of each, the median processor time (user and system: less
moved by other work on a busy machine than the wall time is), and the ratio of the medians (the
later executable over the first). Standard output and error are discarded; an exit status that differs between the
executables is reported, since the runs would then not be comparable.

    bench/process_times.py --runs 30 OLD/nonogram-solve NEW/nonogram-solve -- \\
        'examples/heart_15.non' '--line examples/heart_15.non' '--unique --batch puzzles/'

Each command is split on spaces and given to each executable as its arguments.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(executable, arguments):
    """Wall time, processor time (user and system, the child's own) and exit status of one run."""
    start = time.perf_counter()
    child = subprocess.Popen([executable] + arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_utime + usage.ru_stime, child.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=20, help="runs of each command with each executable")
    parser.add_argument("executables", nargs="+", help="the nonogram-solve executables, then -- and the commands")
    arguments = sys.argv[1:]
    if "--" not in arguments:
        parser.error("give the commands after --")
    split = arguments.index("--")
    options = parser.parse_args(arguments[:split])
    commands = arguments[split + 1:]
    print(f"{'command':50} {'build':>5} {'min ms':>8} {'median':>8} {'max':>8} {'ratio':>6} {'cpu ms':>8} {'ratio':>6}")
    for command in commands:
        words = command.split()
        times = {executable: [] for executable in options.executables}
        cpu = {executable: [] for executable in options.executables}
        statuses = {executable: set() for executable in options.executables}
        for _ in range(options.runs):
            for executable in options.executables:
                took, used, status = run_once(executable, words)
                times[executable].append(took * 1000)
                cpu[executable].append(used * 1000)
                statuses[executable].add(status)
        first_median = statistics.median(times[options.executables[0]])
        first_cpu = statistics.median(cpu[options.executables[0]])
        for number, executable in enumerate(options.executables):
            each = times[executable]
            median = statistics.median(each)
            cpu_median = statistics.median(cpu[executable])
            ratio = f"{median / first_median:6.3f}" if number > 0 else ""
            cpu_ratio = f"{cpu_median / first_cpu:6.3f}" if number > 0 and first_cpu > 0 else ""
            label = command if number == 0 else ""
            print(f"{label[:50]:50} {number:>5} {min(each):8.2f} {median:8.2f} {max(each):8.2f} {ratio:>6} "
                  f"{cpu_median:8.2f} {cpu_ratio:>6}")
        if len({frozenset(s) for s in statuses.values()}) > 1:
            print(f"  exit statuses differ: {statuses}")


if __name__ == "__main__":
    main()
