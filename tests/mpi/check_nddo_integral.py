#!/usr/bin/env python3
"""Runs task NDDO_INTEGRAL on 1, 2 and 3 processes and compares the results.

The case folder is copied into a fresh folder and run as "program input
out###". Every run must end normally. From the master's output the "ro:" and
"roo:" tables and the "$nddo1" and "$nddo2" groups are taken, and every
table file the run writes is read; the runs on two and three processes must
give exactly the text of the one-process run (atoms and pairs are derived
on different nodes and gathered on the master).

usage: check_nddo_integral.py --mpiexec M [--np-flag=-n] [--flags=...] --program P [--groups=4] CASE_DIR
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
from check_mpi_runs import MPI_ENVIRONMENT, command_on, every_count, launch, own_session  # noqa: E402


def run(options, np):
    env = dict(os.environ)
    for name, value in MPI_ENVIRONMENT.items():
        env.setdefault(name, value)
    for name in ("input", "output"):
        env.pop(name, None)
    with tempfile.TemporaryDirectory() as work:
        for entry in os.listdir(options.case):
            if entry != "expect":
                shutil.copy(os.path.join(options.case, entry), os.path.join(work, entry))
        command = command_on(options, np, options.program, ["input", "out###"])
        proc = launch(command, work, own_session(env, work), 240)
        master = os.path.join(work, "out000" if np > 1 else "out###")
        with open(master, encoding="utf-8", errors="replace") as f:
            text = f.read()
        files = {}
        for path in sorted(glob.glob(os.path.join(work, "*.dat"))):
            with open(path) as f:
                files[os.path.basename(path)] = f.read()
        return proc.returncode, text, files


def results(text):
    parts = re.findall(r"^(ro:.*?)^ atom=", text, re.M | re.S)
    parts += re.findall(r"^(roo:.*?)^ atom=", text, re.M | re.S)
    parts += re.findall(r"^(\$nddo[123]\n.*?^\$end)$", text, re.M | re.S)
    return parts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("--groups", type=int, default=4, help="tables and groups the master prints")
    parser.add_argument("case")
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    failures = []
    reference = None
    runs = every_count(lambda case, np: run(options, np), [options.case])
    for np in (1, 2, 3):
        status, text, files = runs[(options.case, np)]
        if status != 0:
            failures.append("%d processes: status %d" % (np, status))
            continue
        found = results(text)
        if len(found) != options.groups:
            failures.append("%d processes: %d of the tables and groups found, %d expected"
                            % (np, len(found), options.groups))
            continue
        if reference is None:
            reference = (found, files)
            continue
        for k, (a, b) in enumerate(zip(reference[0], found)):
            if a != b:
                failures.append("%d processes: %s differs from one process" % (np, a.split("\n")[0]))
        if sorted(files) != sorted(reference[1]):
            failures.append("%d processes: table files %s, one process wrote %s" % (np, sorted(files),
                                                                                     sorted(reference[1])))
        for name in reference[1]:
            if name in files and files[name] != reference[1][name]:
                failures.append("%d processes: table file %s differs from one process" % (np, name))
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
