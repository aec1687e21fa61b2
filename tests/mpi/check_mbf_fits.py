#!/usr/bin/env python3
"""Runs the MOLBF and MOLDF cases on 1, 2 and 3 processes and compares them.

Each case folder (tests/cases/<name>) is copied into a fresh folder and run
as "program input out###". Every run must end normally. From the master's
output the numbers of the final report are taken (MOLBF: the lines
" name e=value" after the coefficient blocks; MOLDF: the multipole report),
and for MOLDF also every number of the fit-basis and "$multipole" files the
run writes; the runs on two and three processes must give those of the
one-process run within 1e-10.

usage: check_mbf_fits.py --mpiexec M [--np-flag=-n] [--flags=...] --program P CASES_DIR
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

NUMBER = re.compile(r"[-+]?\d+\.\d+(?:[eE][-+]?\d+)?")
CASES = {"molbf_water_nh3": "molbf", "moldf_synthetic": "moldf"}


def run(options, case, np):
    env = dict(os.environ)
    for name, value in MPI_ENVIRONMENT.items():
        env.setdefault(name, value)
    for name in ("input", "output"):
        env.pop(name, None)
    with tempfile.TemporaryDirectory() as work:
        for entry in os.listdir(case):
            src = os.path.join(case, entry)
            (shutil.copytree if os.path.isdir(src) else shutil.copy)(src, os.path.join(work, entry))
        command = command_on(options, np, options.program, ["input", "out###"])
        proc = launch(command, work, own_session(env, work), 240)
        master = os.path.join(work, "out000" if np > 1 else "out###")
        with open(master, encoding="utf-8", errors="replace") as f:
            text = f.read()
        files = {}
        for path in sorted(glob.glob(os.path.join(work, "*.bas")) + glob.glob(os.path.join(work, "*.mp"))):
            with open(path) as f:
                files[os.path.basename(path)] = [float(x) for x in NUMBER.findall(f.read())]
        return proc.returncode, text, files


def report(text, kind):
    if kind == "molbf":
        tail = text[text.rfind(" atom "):]
        return [float(x) for x in re.findall(r"^ \S+ +e=(-?[0-9.]+)$", tail, re.M)]
    start = text.find(" molecule: ")
    return [float(x) for x in NUMBER.findall(text[start:text.find(" file: ", start)])]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("cases")
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    failures = []
    runs = every_count(lambda name, np: run(options, os.path.join(options.cases, name), np), CASES)
    for name, kind in CASES.items():
        reference = None
        for np in (1, 2, 3):
            status, text, files = runs[(name, np)]
            if status != 0:
                failures.append("%s on %d processes: status %d" % (name, np, status))
                continue
            values = report(text, kind)
            if not values:
                failures.append("%s on %d processes: no final report" % (name, np))
                continue
            if reference is None:
                reference = (values, files)
                continue
            pairs = [("report", reference[0], values)]
            pairs += [(f, reference[1][f], files.get(f, [])) for f in reference[1]]
            for what, a, b in pairs:
                if len(a) != len(b) or any(abs(x - y) > 1e-10 for x, y in zip(a, b)):
                    failures.append("%s on %d processes: %s differs from one process" % (name, np, what))
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
