#!/usr/bin/env python3
"""Runs cases of the sparse QM theories on 1, 2 and 3 processes; every run
ends with status 0. A case whose master prints "max=" lines (the builder
check, print value 101) must print five, each at most 1e-12; otherwise the
numbers of the master's "eng>" block (energy, dipole, gradient) must equal
those of the one-process run within 1e-10.

usage: check_qm_sparse_runs.py --mpiexec M [--np-flag=-n] [--flags=...] --program P CASE_DIR...
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
from check_mpi_runs import MPI_ENVIRONMENT, command_on, every_count, launch, own_session  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("cases", nargs="+")
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    env = dict(os.environ)
    for name, value in MPI_ENVIRONMENT.items():
        env.setdefault(name, value)
    for name in ("input", "output"):
        env.pop(name, None)
    failures = []

    def run(case, np):
        with tempfile.TemporaryDirectory() as work:
            shutil.copy(os.path.join(case, "input"), work)
            command = command_on(options, np, options.program, ["input", "out###"])
            proc = launch(command, work, own_session(env, work), 240)
            master = os.path.join(work, "out000" if np > 1 else "out###")
            text = open(master, encoding="utf-8", errors="replace").read() if os.path.exists(master) else ""
        return proc, text

    runs = every_count(run, options.cases)
    for case in options.cases:
        name = os.path.basename(case.rstrip("/"))
        reference = None
        for np in (1, 2, 3):
            proc, text = runs[(case, np)]
            if proc.returncode != 0:
                failures.append("%s on %d processes: status %d\n%s" % (name, np, proc.returncode, proc.stderr[-2000:]))
                continue
            maxima = [float(x) for x in re.findall(r"^max=(\S+)$", text, re.M)]
            if maxima:
                if len(maxima) != 5 or max(maxima) > 1e-12:
                    failures.append("%s on %d processes: max= lines %s" % (name, np, maxima))
                print("%s, %d processes: max= %s" % (name, np, " ".join("%.1e" % v for v in maxima)))
                continue
            values = [float(x) for line in re.findall(r"^eng> (.*)$", text, re.M)
                      for x in re.findall(r"[-+]?\d+\.\d+e[-+]\d+", line)]
            if not values:
                failures.append("%s on %d processes: no eng> block" % (name, np))
            elif reference is None:
                reference = values
            elif len(values) != len(reference) or max(abs(a - b) for a, b in zip(values, reference)) > 1e-10:
                failures.append("%s on %d processes: %s differ from %s" % (name, np, values, reference))
            print("%s, %d processes: %s" % (name, np, " ".join("%.10g" % v for v in values[:4])))
    for f in failures:
        print("FAILED", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
