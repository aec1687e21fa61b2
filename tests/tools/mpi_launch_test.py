#!/usr/bin/env python3
"""launch() of tests/mpi/runs/check_mpi_runs.py past its timeout, on a
made-up launcher whose "rank" has a process group of its own in the
launcher's session (as Open MPI's ranks have): the launcher ends on SIGTERM,
the rank, orphaned, must be ended too (at once, not when it ends by itself),
and the output so far is kept."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mpi", "runs"))
from check_mpi_runs import launch  # noqa: E402

LAUNCHER = """import os, time
if os.fork() == 0:
    os.setpgid(0, 0)
    with open("rank.new", "w") as f:
        f.write(str(os.getpid()))
    os.replace("rank.new", "rank")
    time.sleep(30)
    open("late", "w").close()
    os._exit(0)
print("started", flush=True)
time.sleep(100)
"""


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        start = time.time()
        try:
            launch([sys.executable, "-c", LAUNCHER], work, dict(os.environ), 1)
            failures.append("no timeout raised")
        except subprocess.TimeoutExpired as e:
            if e.output != "started\n":
                failures.append(f"output {e.output!r}")
        if time.time() - start > 15:
            failures.append(f"launch() returned after {time.time() - start:.0f} s, not on the rank's end")
        rank = int(open(os.path.join(work, "rank")).read())
        deadline = time.time() + 5
        while running(rank) and time.time() < deadline:
            time.sleep(0.05)
        if running(rank):
            failures.append(f"the rank {rank} still runs")
            os.kill(rank, 9)
        if os.path.exists(os.path.join(work, "late")):
            failures.append("the rank ran on to its end")
    for line in failures:
        print("FAILED " + line)
    print(f"mpi launch: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
