#!/usr/bin/env python3
"""Whole-process benchmarks: what a user waits for when a fresh process opens a file.

    bench/process-bench.py --build BUILD_DIR [--file FILE.dbdat] [--runs 7] [--year 2025]
                           [--gui] [--display :94]

Every command runs as a fresh process, the runs of all commands interleaved (round-robin) so
that a burst of load on the machine falls on all of them alike; the medians are shown. The
elapsed time is taken around the whole run; the peak memory is wait4's ru_maxrss of the
child (from GNU time). Output goes to /dev/null. Ratios are against `cat FILE` (the cost of reading the file),
the memory against the file size.

Without --file the realistic 200k file of the build's bench-data folder is used (written by
gendbdat with the benchmarks' seed when missing). With --gui the program's start to its first
painted year view is timed as well (DATOLINO_QUIT_AFTER_FIRST_PAINT=1), offscreen and, when
--display names a running X server (e.g. `Xvfb :94 &`), under X.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(argv, env=None, may_fail=False):
    """Elapsed seconds, user and system CPU seconds, peak RSS in KiB of one fresh process."""
    # The peak memory comes from GNU time, whose child is forked from a process of about 1 MiB:
    # a child spawned from Python itself would report Python's resident size as its own peak.
    # The CPU times come from wait4 on GNU time (its own share is a few hundred microseconds).
    with tempfile.NamedTemporaryFile("r") as report, open(os.devnull, "wb") as null:
        start = time.perf_counter()
        proc = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%x %M", "-o", report.name] + argv,
                                stdout=null, stderr=null, stdin=subprocess.DEVNULL, env=env)
        _, _, usage = os.wait4(proc.pid, 0)
        elapsed = time.perf_counter() - start
        proc.returncode = 0
        code, rss = report.read().split()[-2:]
    if int(code) != 0 and not may_fail:
        sys.exit(f"process-bench: {' '.join(argv)} ended with {code}")
    return elapsed, usage.ru_utime, usage.ru_stime, int(rss)


# The empty file is refused with a message: a process that starts, reads nothing and ends.
MAY_FAIL = {"info-empty"}


def measure(commands, runs):
    """Runs every command Runs times, interleaved; per command the medians."""
    samples = {name: [] for name in commands}
    for name, (argv, env) in commands.items():  # one warm-up each: page cache, dynamic loader
        run_once(argv, env, name in MAY_FAIL)
    for _ in range(runs):
        for name, (argv, env) in commands.items():
            samples[name].append(run_once(argv, env, name in MAY_FAIL))
    return {name: tuple(statistics.median(s[i] for s in runs_) for i in range(4))
            for name, runs_ in samples.items()}


def bench_file(build):
    data = os.path.join(build, "bench-data")
    path = os.path.join(data, "records-200k.dbdat")
    if not os.path.exists(path):
        os.makedirs(data, exist_ok=True)
        subprocess.run([os.path.join(build, "tools", "gendbdat"), "--records", "200000", "--seed", "4711",
                        path + ".part"], check=True, stderr=subprocess.DEVNULL)
        os.replace(path + ".part", path)
    return path


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", required=True, help="build folder (Release) with bin/datolino-cli")
    ap.add_argument("--file", help="appointment file; default: the 200k file of the build's bench-data")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--year", default="2025")
    ap.add_argument("--gui", action="store_true", help="also time the GUI's start to its first painted year view")
    ap.add_argument("--display", help="X display for the GUI run, e.g. :94 (a running Xvfb)")
    args = ap.parse_args()

    cli = os.path.join(args.build, "bin", "datolino-cli")
    gui = os.path.join(args.build, "bin", "datolino")
    floor = os.path.join(args.build, "bench", "qt_start_floor")  # a plain Qt window, for scale
    big = args.file or bench_file(args.build)
    size_kib = os.path.getsize(big) / 1024

    tmp = tempfile.mkdtemp(prefix="datolino-bench-")
    empty = os.path.join(tmp, "leer.dbdat")
    open(empty, "wb").close()
    tiny = os.path.join(tmp, "klein.dbdat")
    with open(tiny, "wb") as f:  # a header and one record
        f.write(b"Datolino\r\n-@Mode:Datensatz\r\n" + b"\x01".join([b"", b"0", b"15.01.2010"] + [b""] * 49) + b"\r\n")

    # Settings of their own, so that the user's do not change what is measured.
    env = dict(os.environ, XDG_CONFIG_HOME=tmp, HOME=tmp)
    commands = {
        "cat": (["cat", big], env),
        "info": ([cli, "info", big], env),
        "year": ([cli, "year", big, args.year], env),
        "info-empty": ([cli, "info", empty], env),
    }
    if args.gui:
        displays = [("offscreen", dict(env, QT_QPA_PLATFORM="offscreen"))]
        if args.display:
            x = dict(env, QT_QPA_PLATFORM="xcb", DISPLAY=args.display)
            displays.append((f"X {args.display}", x))
        for label, base in displays:
            genv = dict(base, DATOLINO_QUIT_AFTER_FIRST_PAINT="1")
            commands[f"qt floor ({label})"] = ([floor], base)
            commands[f"gui tiny ({label})"] = ([gui, tiny], genv)
            commands[f"gui 200k ({label})"] = ([gui, big], genv)
    m = measure(commands, args.runs)

    def ms(name):
        return m[name][0] * 1000

    def mib(name):
        return m[name][3] / 1024

    print(f"file {big}: {size_kib / 1024:.1f} MiB; medians of {args.runs} interleaved fresh processes\n")
    print(f"{'command':<24}{'elapsed ms':>11}{'user ms':>9}{'sys ms':>8}{'peak MiB':>10}")
    for name, (elapsed, user, system, rss) in m.items():
        print(f"{name:<24}{elapsed * 1000:>11.1f}{user * 1000:>9.0f}{system * 1000:>8.0f}{rss / 1024:>10.1f}")
    print()
    print(f"info / cat              {ms('info') / ms('cat'):6.1f} x   (goal <= 4)")
    print(f"year / cat              {ms('year') / ms('cat'):6.1f} x   (goal <= 8)")
    print(f"peak info / file        {mib('info') / (size_kib / 1024):6.2f} x   (goal <= 1.3)")
    print(f"peak year / file        {mib('year') / (size_kib / 1024):6.2f} x   (goal <= 1.5)")
    if args.gui:
        for label, _ in displays:
            grow = ms(f"gui 200k ({label})") - ms(f"gui tiny ({label})")
            print(f"gui ({label}): 200k - tiny = {grow:.0f} ms against cli year {ms('year'):.0f} ms "
                  f"({grow / ms('year'):.2f} x, goal <= 1); tiny start {ms(f'gui tiny ({label})'):.0f} ms "
                  f"(goal <= 250 under X) against a plain Qt window's {ms(f'qt floor ({label})'):.0f} ms")


if __name__ == "__main__":
    main()
