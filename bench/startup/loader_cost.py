#!/usr/bin/env python3
"""What the client pays before main, against the floor window, and what each library the client
loads beyond the floor's adds to the floor when preloaded. Rounds alternate between the runs, so a
load that changes meanwhile spreads over all of them; min and median of wall and CPU time.

    bench/startup/loader_cost.py BUILD_DIR [rounds] [client...]

The clients default to BUILD_DIR/bin/corvidhall; name others (a copy of an earlier build) to
compare them back to back.
"""
import os
import resource
import statistics
import subprocess
import sys
import time


def needed(exe):
    out = subprocess.run(["readelf", "-d", exe], capture_output=True, text=True, check=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in out.splitlines() if "(NEEDED)" in line]


def loaded(exe):
    out = subprocess.run(["ldd", exe], capture_output=True, text=True, check=True).stdout
    return {os.path.basename(line.split()[0]) for line in out.splitlines() if line.strip()}


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    clients = sys.argv[3:] or [os.path.join(build, "bin", "corvidhall")]
    floor = os.path.join(build, "bench", "startup", "bench_floor_window")
    shim = os.path.join(build, "bench", "startup", "libbench_exit_before_main.so")
    # What the first client names that the floor does not load at all.
    extra = [lib for lib in needed(clients[0]) if lib not in loaded(floor)]
    binDir = os.path.join(build, "bin")
    runs = [(os.path.basename(os.path.dirname(c)) + "/" + os.path.basename(c), c, []) for c in clients]
    runs.append(("floor", floor, []))
    runs += [("floor + " + lib, floor, [lib]) for lib in extra]
    runs.append(("floor + all of them", floor, extra))
    wall = {name: [] for name, _, _ in runs}
    cpu = {name: [] for name, _, _ in runs}
    quiet = os.open(os.devnull, os.O_WRONLY)
    for _ in range(rounds):
        for name, exe, libs in runs:
            # The system's libraries by name; ours lie in bin/.
            paths = [os.path.join(binDir, lib) if os.path.exists(os.path.join(binDir, lib)) else lib for lib in libs]
            env = dict(os.environ, LD_PRELOAD=" ".join([shim] + paths), QT_QPA_PLATFORM="offscreen")
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            pid = os.posix_spawn(exe, [exe], env, file_actions=[(os.POSIX_SPAWN_DUP2, quiet, 1), (os.POSIX_SPAWN_DUP2, quiet, 2)])
            os.waitpid(pid, 0)
            wall[name].append((time.perf_counter() - start) * 1000)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu[name].append((after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000)
    print(f"before main, {rounds} rounds, load {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    floorCpu = statistics.median(cpu["floor"])
    for name, _, _ in runs:
        print(f"  {name:42s} wall min {min(wall[name]):6.2f} median {statistics.median(wall[name]):6.2f} ms"
              f"   cpu median {statistics.median(cpu[name]):6.2f} ms ({statistics.median(cpu[name]) - floorCpu:+.2f})")


if __name__ == "__main__":
    main()
