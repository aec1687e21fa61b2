#!/usr/bin/env python3
"""Runs whole-program cases on 1, 2 and 3 processes and compares the results.

Each named case folder (CASES_DIR/<name>, or NAME itself when it is an
absolute path) is copied into a fresh folder and run as "program input
out###" (on one process without the launcher); every run must end normally. From the
master's output the energy ("eng> E="), the dipole ("eng> D=") and the
gradient ("eng> G=" and the lines that continue it) are taken; the runs on
two and three processes must give the one-process energy within 1e-10 and
its dipole and gradient within 1e-9.  They are not compared bit for bit: the
stored two-electron integrals are shared out among the processes, so the
sums of the Fock build (and of everything after it) run in an order that
depends on the process count, in either arithmetic.  --energy-tolerance
sets a tighter bound on the energies where the cases allow one.

usage: check_case_energies.py --mpiexec M [--np-flag=-n] [--flags=...] [--energy-tolerance=T] --program P CASES_DIR NAME...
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

NUMBER = re.compile(r"[-+]?\d+\.\d+(?:[eE][-+]?\d+)?")


def run(options, case, np):
    env = dict(os.environ)
    for name, value in MPI_ENVIRONMENT.items():
        env.setdefault(name, value)
    for name in ("input", "output"):
        env.pop(name, None)
    with tempfile.TemporaryDirectory() as work:
        for entry in os.listdir(case):
            src = os.path.join(case, entry)
            if os.path.isfile(src):
                shutil.copy(src, os.path.join(work, entry))
        command = command_on(options, np, options.program, ["input", "out###"])
        proc = launch(command, work, own_session(env, work), 240)
        master = os.path.join(work, "out000" if np > 1 else "out###")
        if not os.path.exists(master):
            # The launcher or the program ended before the master wrote its
            # output: say what they printed instead of failing on the file.
            said = (proc.stderr + proc.stdout).strip().splitlines()[-20:]
            return (proc.returncode or 1), "no output file; the run printed:\n" + "\n".join(said)
        with open(master, encoding="utf-8", errors="replace") as f:
            return proc.returncode, f.read()


def results(text):
    """The energy, the dipole and the gradient numbers of the last report."""
    start = text.rfind("eng>$Energy")
    if start < 0:
        return None, [], []
    block = text[start:text.find("eng>$end", start)]
    energy = [float(x) for x in NUMBER.findall(block[block.find("E="):].split("\n")[0])]
    dipole = []
    at = block.find("D=")
    if at >= 0:
        dipole = [float(x) for x in NUMBER.findall(block[at:].split("\n")[0])]
    gradient = []
    at = block.find("G=")
    if at >= 0:
        for line in block[at:].split("\n"):
            if not line.startswith("eng>") and not line.startswith("G="):
                break
            gradient += [float(x) for x in NUMBER.findall(line)]
    return (energy[0] if energy else None), dipole, gradient


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("--energy-tolerance", type=float, default=1e-10)
    parser.add_argument("cases")
    parser.add_argument("names", nargs="+")
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    failures = []

    def launch(name, np):
        status, text = run(options, os.path.join(options.cases, name), np)
        if text.startswith("no output file"):
            # Once, a launch under a full machine ended before the master
            # wrote anything; a second launch tells a passing hitch of the
            # launcher from a program that cannot start.
            print("%s on %d processes: %s\n(launched again)" % (name, np, text))
            status, text = run(options, os.path.join(options.cases, name), np)
        return status, text

    # Every run goes side by side with others; the checks follow in order.
    runs = every_count(launch, options.names)
    for name in options.names:
        reference = None
        for np in (1, 2, 3):
            status, text = runs[(name, np)]
            if status != 0:
                failures.append("%s on %d processes: status %d" % (name, np, status))
                if text.startswith("no output file"):
                    failures.append(text)
                continue
            energy, dipole, gradient = results(text)
            if energy is None:
                failures.append("%s on %d processes: no energy" % (name, np))
                continue
            if reference is None:
                reference = (energy, dipole, gradient)
                continue
            if abs(energy - reference[0]) > options.energy_tolerance:
                failures.append("%s on %d processes: energy %.12f, one process %.12f" % (name, np, energy, reference[0]))
            for what, values, first in (("dipole", dipole, reference[1]), ("gradient", gradient, reference[2])):
                if len(values) != len(first) or any(abs(a - b) > 1e-9 for a, b in zip(values, first)):
                    failures.append("%s on %d processes: the %s differs from one process" % (name, np, what))
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
