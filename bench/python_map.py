#!/usr/bin/env python3
"""Formula.map over 10^6 values against the Python loop of f(x) it replaces,
in interleaved rounds (a ratio per round, its median reported); the goal is
100 times faster. The library is ZORVEL_LIBRARY, else the Release build of
bench/run (build/bench, or $KWO_BENCH_BUILD), built first.

    bench/python_map.py [ROUNDS]
"""
import array
import os
import pathlib
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
COUNT = 10 ** 6
GOAL = 100
FORMULAS = ["X", "SIN(X)*EXP(-X/5)", "RAC(1-X²)"]  # the last fails on most of the sweep


def library():
    if "ZORVEL_LIBRARY" in os.environ:
        return os.environ["ZORVEL_LIBRARY"]
    build = pathlib.Path(os.environ.get("KWO_BENCH_BUILD", ROOT / "build" / "bench"))
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DKWO_BUILD_BENCH=ON", "-DKWO_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "zorvel"], check=True, stdout=subprocess.DEVNULL)
    return str(build / "engine" / "libzorvel.so.1")


def seconds(work):
    start = time.perf_counter()
    work()
    return time.perf_counter() - start


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    os.environ["ZORVEL_LIBRARY"] = library()
    sys.path.insert(0, str(ROOT / "python"))
    import zorvel

    xs = [-8 + 16 * i / (COUNT - 1) for i in range(COUNT)]
    doubles = array.array("d", xs)
    print(f"{COUNT} values from -8 to 8, {rounds} rounds; ns a value (median), loop / map (median, range)")
    print(f"{'formula':<18} {'loop f(x)':>10} {'map(list)':>10} {'map(array)':>11} {'ratio list':>18} {'ratio array':>18}")
    met = True
    for text in FORMULAS:
        with zorvel.Formula(text) as f:
            def run_loop():
                for x in xs:
                    try:
                        f(x)
                    except zorvel.ZorvelError:
                        pass
            times = {"loop": [], "list": [], "array": []}
            for _ in range(rounds):
                times["loop"].append(seconds(run_loop))
                times["list"].append(seconds(lambda: f.map(xs)))
                times["array"].append(seconds(lambda: f.map(doubles)))
        ratios = {kind: [loop / t for loop, t in zip(times["loop"], times[kind])] for kind in ("list", "array")}
        ns = {kind: statistics.median(t) / COUNT * 1e9 for kind, t in times.items()}
        shown = {kind: f"{statistics.median(r):.0f}x ({min(r):.0f}-{max(r):.0f})" for kind, r in ratios.items()}
        print(f"{text:<18} {ns['loop']:>10.0f} {ns['list']:>10.1f} {ns['array']:>11.1f} {shown['list']:>18} {shown['array']:>18}")
        met = met and statistics.median(ratios["list"]) >= GOAL
    print(f"goal: map of 10^6 values at least {GOAL}x faster than the loop of f(x): {'met' if met else 'NOT met'}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
