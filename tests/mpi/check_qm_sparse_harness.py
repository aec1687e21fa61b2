#!/usr/bin/env python3
"""Runs the builder check of the sparse QM theories (print value 101) on 1, 2
and 3 processes: every run ends with status 0 and the master prints five
"max=" lines, each at most 1e-12.

usage: check_qm_sparse_harness.py --mpiexec M [--np-flag=-n] [--flags=...] --program P CASE_DIR
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "runtime", "tests", "mpi"))
from check_mpi_runs import MPI_ENVIRONMENT  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("case")
    options = parser.parse_args()
    flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    env = dict(os.environ)
    for name, value in MPI_ENVIRONMENT.items():
        env.setdefault(name, value)
    for name in ("input", "output"):
        env.pop(name, None)
    failures = []
    for np in (1, 2, 3):
        with tempfile.TemporaryDirectory() as work:
            shutil.copy(os.path.join(options.case, "input"), work)
            command = [options.mpiexec, options.np_flag, str(np)] + flags + [options.program, "input", "out###"]
            proc = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True, timeout=240)
            master = os.path.join(work, "out000" if np > 1 else "out###")
            text = open(master, encoding="utf-8", errors="replace").read() if os.path.exists(master) else ""
            values = [float(x) for x in re.findall(r"^max=(\S+)$", text, re.M)]
            if proc.returncode != 0:
                failures.append("%d processes: status %d\n%s" % (np, proc.returncode, proc.stderr[-2000:]))
            elif len(values) != 5 or max(values) > 1e-12:
                failures.append("%d processes: max= lines %s" % (np, values))
            else:
                print("%d processes: %s" % (np, " ".join("%.1e" % v for v in values)))
    for f in failures:
        print("FAILED", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
