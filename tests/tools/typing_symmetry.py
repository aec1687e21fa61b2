#!/usr/bin/env python3
"""Checks that the force fields' typing gives every bond one value.

    typing_symmetry.py KELVANE SOURCE_TREE

A fragment of a set's library writes a bond value into the row of each
atom that lists the bond, and the energy reads a bond's row from the end of
higher index, so a fragment that names a bond's value at one end only
leaves the molecule's result hanging on the order of its atoms (the MM0
set's fragment for a carbon on an aziridine carbon once did: 76 kcal/mol
between two orders of 2-methylaziridine). Types every structure of the
tree (the training molecules of data/ff/, the held-out and coverage
molecules of bench/models/) with both shipped force fields (connect=3,
print=environment) and fails on a bond whose two rows carry different
values, naming the set, the molecule and the atoms. Every run takes place
in a temporary folder, removed at the end (about a minute on one core).
"""
import concurrent.futures
import glob
import os
import subprocess
import sys
import tempfile

SETS = (("mm0", "mm0-b3lyp.dat"), ("mm", "mm-b3lyp.dat"))


def one_sided(out):
    """(atom, atom, value there, value at the other end) of every bond of the
    typed group (the lines "<" that the run printed) whose two rows differ."""
    import make_mm0
    return make_mm0.one_sided_bonds("\n".join(line for line in out.split("\n") if line.startswith("<")))


def check(kelvane, data, theory, path):
    import make_mm0
    group = make_mm0.molecule_group(make_mm0.read_structure(path)).replace("units=a", "units=a connect=3")
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "t.inp"), "w", encoding="ascii") as f:
            f.write("$control task=energy theory=%s basis=%s print=environment $end\n" % (theory, data) + group)
        out = subprocess.run([kelvane, "t.inp"], cwd=work, capture_output=True, text=True, timeout=120).stdout
    if "type=" not in out:
        return "%s %s: no typed structure in the output" % (theory, os.path.basename(path))
    bad = one_sided(out)
    if bad:
        return "%s %s: bonds whose two ends carry different values (atom, atom, value, value): %s" % (
            theory, os.path.basename(path), bad)
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kelvane, tree = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sys.path.insert(0, os.path.join(tree, "scripts"))
    paths = sorted(glob.glob(os.path.join(tree, "data", "ff", "*.xyz"))
                   + glob.glob(os.path.join(tree, "bench", "models", "structures", "*.xyz"))
                   + glob.glob(os.path.join(tree, "bench", "models", "coverage", "*.xyz")))
    jobs = [(theory, os.path.join(tree, "data", name), p) for theory, name in SETS for p in paths]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        failures = [r for r in pool.map(lambda j: check(kelvane, j[1], j[0], j[2]), jobs) if r]
    for failure in failures:
        print(failure)
    print("typing_symmetry: %d structures, %d typings, %d with a one-sided bond value"
          % (len(paths), len(jobs), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
