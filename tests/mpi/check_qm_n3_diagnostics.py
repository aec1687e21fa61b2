#!/usr/bin/env python3
"""Runs the diagnostic print values of theory QM_N3 on a water-like and a
chain fixture, on 1 and 3 processes. Every run ends with status 0, prints
no inf or NaN and the lines of its run (and its section times, none left
running); only the master prints them; the
numbers the master prints from the density-matrix bench are the same on 3
processes as on 1.

usage: check_qm_n3_diagnostics.py --mpiexec M [--np-flag=-n] [--flags=...] --program P --library QMDATA
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
from check_mpi_runs import MPI_ENVIRONMENT, command_on, every_count, launch, own_session  # noqa: E402

FIXTURES = {
    "water": ("distance=25.0,1.0", """ 8 0.0 0.0 0.0
 1 1.43 0.0 1.11
 1 -1.43 0.0 1.11"""),
    # A zig-zag chain of six hydrogen atoms whose masks and domains cut it.
    "chain": ("distance=5.0,1.0", "\n".join(" 1 %.1f %.1f 0.0" % (2.0 * k, 0.6 * (k % 2)) for k in range(6))),
}

# Print value: lines the master prints (in this order).
RUNS = {
    103: ["D test", "fm=", "q(1)", "dN =", "D - DD:"],
    105: ["D test", "fm=", "nc="],
    110: ["D test", "NN=", "g(   1)=", "H:", "T:"],
    111: ["D test", "NN=", "It= 0:", "D:", "o:"],
    151: ["D test", "L =", " dE =", "localization", "fm="],
    201: ["converged!", "D test", "D:", "D - DD:", "o:"],
    211: ["converged!", "D test", "It= 0:", "o:"],
    300: ["converged!", " r=", "It=  0:", "o:", "k:", "max=", "max="],
    400: ["converged!", "E=", "e:", "xg=", "k:", "C:", "S:", "F:", "D:"],
    500: ["converged!", " it= 0: f="],
    # Bench codes without a method: the purification alone.
    100: ["D test", "Nrr=", "fm=", "it= 0:", "c="],
    299: ["converged!", "D test", "fm="],
}
# Lines of the methods that must not appear for the codes without one, and
# the density-decay table that print value 111 does not reach.
ABSENT = {100: ["D:", "NN=", "L ="], 299: ["D:", "NN="], 111: ["Dmax(r):"]}
BAD = re.compile(r"\b-?(nan|inf)\b", re.I)
NUMBER = re.compile(r"[-+]?\d+\.\d+(?:e[-+]\d+)?")


def region(text, value):
    """The master's lines of the bench up to the statistics, without timing.
    The bench works on the one-electron matrix, which is the same on every
    process count; the solvers on the Fock matrix follow its last digits
    (which the iteration leaves within 1e-10), and on symmetric molecules
    the pair rotations of degenerate levels amplify them: their numbers are
    not compared."""
    if value >= 300:
        return []
    start = text.find("D test")
    end = text.find(" ====")
    return [l for l in text[start:end].splitlines() if not l.startswith(" time:")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("--library", required=True)
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    env = dict(os.environ)
    for name, value in MPI_ENVIRONMENT.items():
        env.setdefault(name, value)
    for name in ("input", "output"):
        env.pop(name, None)
    failures = []

    def run(case, np):
        fixture, value = case
        distance, atoms = FIXTURES[fixture]
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "input"), "w") as f:
                f.write("$control task=energy theory=qm_n3 basis=%s $end\n" % options.library)
                f.write("$scf print=%d iterations=400 %s $end\n" % (value, distance))
                f.write("$molecule charge=0 multiplicity=1 units=b cartesian\n%s\n$end\n" % atoms)
            command = command_on(options, np, options.program, ["input", "out###"])
            proc = launch(command, work, own_session(env, work), 240)
            outputs = []
            for node in range(np):
                path = os.path.join(work, "out%03d" % node if np > 1 else "out###")
                outputs.append(open(path, errors="replace").read() if os.path.exists(path) else "")
        return proc, outputs

    # Every run goes side by side with others; the checks follow in order.
    runs = every_count(run, [(fixture, value) for fixture in FIXTURES for value in RUNS], (1, 3))
    for fixture in FIXTURES:
        for value, expected in RUNS.items():
            reference = None
            for np in (1, 3):
                name = "%s print=%d on %d processes" % (fixture, value, np)
                proc, outputs = runs[((fixture, value), np)]
                text = outputs[0]
                if proc.returncode != 0:
                    failures.append("%s: status %d\n%s" % (name, proc.returncode, text[-1500:]))
                    continue
                if re.search(r"^ time: .*:\s+-", text, re.M):
                    failures.append("%s: a negative section time (a section left running)" % name)
                if BAD.search(text):
                    failures.append("%s: %s" % (name, BAD.search(text).group(0)))
                at = 0
                for line in expected:
                    found = text.find(line, at)
                    if found < 0:
                        failures.append("%s: no '%s' (in order)" % (name, line))
                        break
                    at = found + len(line)
                for line in ABSENT.get(value, []):
                    if line in text[text.find("D test"):]:
                        failures.append("%s: '%s' printed" % (name, line))
                for node, other in enumerate(outputs[1:], 1):
                    for line in expected:
                        if line.strip() and line in other:
                            failures.append("%s: node %d prints '%s'" % (name, node, line))
                numbers = [float(x) for l in region(text, value) for x in NUMBER.findall(l)]
                if reference is None:
                    reference = numbers
                else:
                    if numbers != reference:
                        worst = max((abs(a - b) for a, b in zip(numbers, reference)), default=-1)
                        failures.append("%s: %d numbers against %d on 1 process (largest difference %g)" %
                                        (name, len(numbers), len(reference), worst))
                print("%s: %d lines" % (name, text.count("\n")))
    for f in failures:
        print("FAILED", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
