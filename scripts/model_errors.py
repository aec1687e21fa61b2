#!/usr/bin/env python3
"""Errors of the shipped NDDO1 set against its reference method, RHF/STO-3G.

    model_errors.py KELVANE

On twelve small molecules (none of them used to make the set), at the same
structures for both methods: atomisation energies (from the UHF/STO-3G
ground-state atoms, which the set reproduces exactly), six reaction energies,
and the bond lengths of three structures optimised by each method. Prints one
line per molecule, reaction and bond, then the mean and largest errors. Every
run happens in a temporary folder. Not run in CI (a few seconds).
"""
import itertools
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data", "nddo1-sto3g.dat")
KCAL = 627.5095  # kcal/mol per hartree
ATOM_ENERGY = {1: -0.4665818496, 6: -37.1983925637, 7: -53.7190101626, 8: -73.8041502333}

# Structures in Angstrom (near the experimental ones).
MOLECULES = {
    "H2": "1 0 0 0\n1 0 0 0.741",
    "H2O": "8 0 0 0.1173\n1 0 0.7572 -0.4692\n1 0 -0.7572 -0.4692",
    "NH3": "7 0 0 0.1162\n1 0 0.9397 -0.2711\n1 0.8138 -0.4699 -0.2711\n1 -0.8138 -0.4699 -0.2711",
    "CH4": "6 0 0 0\n1 0.6276 0.6276 0.6276\n1 -0.6276 -0.6276 0.6276\n1 -0.6276 0.6276 -0.6276\n"
           "1 0.6276 -0.6276 -0.6276",
    "CO": "6 0 0 0\n8 0 0 1.128",
    "N2": "7 0 0 0\n7 0 0 1.098",
    "HCN": "1 0 0 -1.6296\n6 0 0 -0.5626\n7 0 0 0.5910",
    "H2CO": "6 0 0 -0.5265\n8 0 0 0.6770\n1 0 0.9375 -1.1097\n1 0 -0.9375 -1.1097",
    "CO2": "6 0 0 0\n8 0 0 1.16\n8 0 0 -1.16",
    "C2H4": "6 0 0 0.6695\n6 0 0 -0.6695\n1 0 0.9289 1.2321\n1 0 -0.9289 1.2321\n1 0 0.9289 -1.2321\n"
            "1 0 -0.9289 -1.2321",
    "CH3OH": "6 -0.0467 0.6635 0\n8 -0.0467 -0.7585 0\n1 -1.0864 0.9737 0\n1 0.4381 1.0804 0.8877\n"
             "1 0.4381 1.0804 -0.8877\n1 0.8996 -1.0339 0",
    "HCONH2": "6 0 0.4189 0\n8 1.2032 0.5539 0\n7 -0.8032 -0.6713 0\n1 -0.5262 1.3508 0\n"
              "1 -1.8002 -0.5201 0\n1 -0.4226 -1.6067 0",
}
REACTIONS = [
    ({"CH4": 1, "H2O": 1}, {"CH3OH": 1, "H2": 1}),
    ({"H2CO": 1, "H2": 1}, {"CH3OH": 1}),
    ({"CO": 1, "H2": 1}, {"H2CO": 1}),
    ({"HCN": 1, "H2O": 1}, {"HCONH2": 1}),
    ({"CO2": 1, "CH4": 1}, {"H2CO": 2}),
    ({"N2": 1, "H2": 3}, {"NH3": 2}),
]
OPTIMISED = ["H2O", "CH4", "HCONH2"]
METHODS = {"RHF/STO-3G": "theory=hf basis=sto-3g.bas", "NDDO1": "theory=nddo1 basis=%s" % DATA}


def run(kelvane, task, method, structure):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "job.inp"), "w", encoding="ascii") as f:
            f.write("$control task=%s %s $end\n$molecule units=a cartesian\n%s\n$end\n"
                    % (task, METHODS[method], structure))
        proc = subprocess.run([kelvane, "job.inp"], cwd=work, capture_output=True, text=True)
    if proc.returncode != 0:
        sys.exit("%s %s ended with status %d:\n%s" % (task, method, proc.returncode, proc.stdout[-2000:]))
    return proc.stdout


def energy(out):
    return float(re.findall(r"eng> E=(\S+)", out)[-1])


def final_structure(out):
    atoms = re.findall(r"^MOL>\s+(\d+)\s+(\S+)\s+(\S+)\s+(\S+)\s*$", out, re.M)
    return [(int(z), (float(x), float(y), float(w))) for z, x, y, w in atoms]


def summary(name, errors, digits):
    print("%s: mean |error| %.*f, largest %.*f (%d)" % (name, digits, sum(map(abs, errors)) / len(errors),
                                                       digits, max(map(abs, errors)), len(errors)))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: model_errors.py KELVANE")
    kelvane = os.path.abspath(sys.argv[1])
    os.environ["basis"] = os.path.join(ROOT, "basis")
    energies = {m: {k: energy(run(kelvane, "energy", k, s)) for k in METHODS} for m, s in MOLECULES.items()}
    atomisation = []
    for m, structure in MOLECULES.items():
        atoms = sum(ATOM_ENERGY[int(line.split()[0])] for line in structure.split("\n"))
        ref, model = ((atoms - energies[m][k]) * KCAL for k in METHODS)
        atomisation.append(model - ref)
        print("%-8s atomisation energy RHF/STO-3G %7.1f NDDO1 %7.1f kcal/mol" % (m, ref, model))
    reactions = []
    for left, right in REACTIONS:
        ref, model = ((sum(c * energies[m][k] for m, c in right.items())
                       - sum(c * energies[m][k] for m, c in left.items())) * KCAL for k in METHODS)
        reactions.append(model - ref)
        print("%-28s RHF/STO-3G %7.1f NDDO1 %7.1f kcal/mol"
              % (" + ".join(left) + " -> " + " + ".join(right), ref, model))
    bonds = []
    for m in OPTIMISED:
        ref, model = (final_structure(run(kelvane, "optimize", k, MOLECULES[m])) for k in METHODS)
        for i, j in itertools.combinations(range(len(ref)), 2):
            r = math.dist(ref[i][1], ref[j][1])
            if r < 1.6 and (ref[i][0], ref[j][0]) != (1, 1):
                d = math.dist(model[i][1], model[j][1])
                bonds.append(d - r)
                print("%-8s bond %d-%d RHF/STO-3G %.3f NDDO1 %.3f A" % (m, i + 1, j + 1, r, d))
    summary("atomisation energies (kcal/mol)", atomisation, 1)
    summary("reaction energies (kcal/mol)", reactions, 1)
    summary("bond lengths (A)", bonds, 3)


if __name__ == "__main__":
    main()
