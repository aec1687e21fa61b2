#!/usr/bin/env python3
"""Checks the model-1 start set of scripts/make_qm1.py against closed forms.

    qm1_start_set.py KELVANE SOURCE_TREE

The start set is the shipped model-0 set with the monopole two-electron
rows added, so its energies differ from model 0's by terms known in closed
form:
- every model atom (the UHF occupations of data/nddo1/atom-*.inp) keeps its
  model-0 energy: its deformation density is zero;
- H+ and H- each lie U/2 above model 0 (U the hydrogen (ss|ss) value of the
  start set): one electron off the reference occupation;
- H2 lies exp(-U r)/r above model 0: its one-centre deformation density is
  zero, and the reference pair term adds what the screened function
  (1 - exp(-U r))/r of two hydrogen s shells falls short of 1/r.
Runs in a temporary folder, removed at the end (a few seconds).
"""
import math
import os
import re
import subprocess
import sys
import tempfile

TOLERANCE = 1e-8
H2_DISTANCE = 1.4  # bohr


def run(kelvane, work, text):
    with open(os.path.join(work, "job.inp"), "w", encoding="ascii") as f:
        f.write(text)
    proc = subprocess.run([kelvane, "job.inp"], cwd=work, capture_output=True, text=True, timeout=120)
    if proc.returncode != 0:
        sys.exit("job.inp ended with status %d:\n%s\n%s" % (proc.returncode, proc.stdout[-3000:], proc.stderr))
    m = re.search(r"eng> E=\s*(\S+)", proc.stdout)
    if not m:
        sys.exit("no energy in the output:\n" + proc.stdout[-3000:])
    return float(m.group(1))


def group(text):
    return text[text.index("$qmdata"):]


def main():
    kelvane, tree = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    env = dict(os.environ, basis=os.path.join(tree, "basis"))
    proc = subprocess.run([sys.executable, os.path.join(tree, "scripts", "make_qm1.py"), kelvane, "--start"],
                          capture_output=True, text=True, timeout=300, env=env)
    if proc.returncode != 0:
        sys.exit("make_qm1.py --start ended with status %d:\n%s\n%s" % (proc.returncode, proc.stdout[-3000:],
                                                                        proc.stderr))
    start = group(proc.stdout)
    with open(os.path.join(tree, "data", "qm-sto3g.dat"), encoding="ascii") as f:
        model0 = group(f.read())
    u = float(re.search(r"(?m)^ga 1 0 0 0 0 0 (\S+)$", start).group(1))
    jobs = []
    for symbol in ("H", "C", "N", "O"):
        with open(os.path.join(tree, "data", "nddo1", "atom-%s.inp" % symbol), encoding="ascii") as f:
            atom = f.read().replace("theory=hf basis=sto-3g.bas", "theory=qm")
        jobs.append(("atom " + symbol, atom, 0.0))
    for charge in (1, -1):
        jobs.append(("H charge %+d" % charge, "$control task=energy theory=qm $end\n$molecule charge=%d units=b "
                     "cartesian\n 1 0 0 0\n$end\n" % charge, 0.5 * u))
    jobs.append(("H2", "$control task=energy theory=qm $end\n$molecule units=b cartesian\n 1 0 0 0\n 1 0 0 %.1f\n"
                 "$end\n" % H2_DISTANCE, math.exp(-u * H2_DISTANCE) / H2_DISTANCE))
    failed = []
    with tempfile.TemporaryDirectory() as work:
        os.environ["basis"] = env["basis"]
        for name, text, expected in jobs:
            shift = run(kelvane, work, text + start) - run(kelvane, work, text + model0)
            print("%-12s model 1 start - model 0 = %.10f (expected %.10f)" % (name, shift, expected))
            if abs(shift - expected) > TOLERANCE:
                failed.append("%s: model-1 start set %.10f above model 0, expected %.10f" % (name, shift, expected))
    if failed:
        sys.exit("\n".join(failed))


if __name__ == "__main__":
    main()
