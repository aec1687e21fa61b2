#!/usr/bin/env python3
"""Whether the force fields say when a molecule lies outside their sets.

    coverage.py KELVANE [SET_FOLDER]

Runs theories mm and mm0 (the shipped sets by their short names, or those
of SET_FOLDER, with connect=3) on the coverage test molecules of
bench/models/coverage/ (B3LYP/def2-SVP optima from references.py
structures, the energies in b3lyp_energies.txt), on the held-out molecules
of bench/models/structures/ and data/ff/held-out/ (the B3LYP energies of
reference_energies.txt) and on the training molecules at their listed
structures (the energies of data/ff/reference/), and prints per molecule
each set's energy minus its target at the same structure (kcal/mol: the
target is B3LYP's energy moved so that reactions take CCSD(T)/cc-pVDZ
energies, for a molecule with a CCSD(T) energy, else B3LYP's energy,
marked "(B3LYP)"), or that the set stops, and whether it warns. The targets: no molecule's energy more
than MM_LIMIT off without a stop of mm, none more than MM0_LIMIT off without
a warning of mm0; a line "SILENT" marks a miss, and the exit status is 1
when there is one. Every run happens in a temporary folder; a few seconds
on one core.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
COVERAGE = os.path.join(HERE, "coverage")
HELD_OUT = [os.path.join(HERE, "structures"), os.path.join(ROOT, "data", "ff", "held-out")]
TRAINING = os.path.join(ROOT, "data", "ff")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import make_mm0 as mm0  # noqa: E402  (the targets of the sets' fits)
KCAL = 627.5095
MM_LIMIT = 10.0
MM0_LIMIT = 30.0
SETS = [("mm", "mm-b3lyp.dat", MM_LIMIT), ("mm0", "mm0-b3lyp.dat", MM0_LIMIT)]


def read_xyz(path):
    with open(path, encoding="ascii") as f:
        return [w for w in (l.split() for l in f) if w]


def energies(path):
    with open(path, encoding="ascii") as f:
        return {w[0]: [float(x) for x in w[1:]] for w in (l.split() for l in f) if w and not w[0].startswith("#")}


def run(kelvane, theory, data, atoms):
    """(energy or None, the stop line or None, the first warning or None)."""
    text = ("$control task=energy theory=%s basis=%s $end\n$molecule units=a connect=3 cartesian\n" % (theory, data)
            + "".join(" %s %s %s %s\n" % tuple(a[:4]) for a in atoms) + "$end\n")
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "job.inp"), "w", encoding="ascii") as f:
            f.write(text)
        proc = subprocess.run([kelvane, "job.inp"], cwd=work, capture_output=True, text=True,
                              env=dict(os.environ, basis=os.path.join(ROOT, "basis")))
    out = proc.stdout
    warning = re.search(r"^ (?:MM0|MM) warning: (.*)$", out, re.M)
    energy = re.findall(r"eng> E=(\S+)", out)
    if proc.returncode != 0 or not energy:
        stop = re.findall(r"^ (MM0?: .*|mmtype.*|typing: .*)$", out, re.M)
        return None, (stop[-1] if stop else "status %d" % proc.returncode), warning and warning.group(1)
    return float(energy[-1]), None, warning and warning.group(1)


def molecules():
    """(group, name, atoms, the sets' target energy, whether the target is
    B3LYP's alone) of every molecule surveyed. The sets are fitted to
    B3LYP energies moved so that reactions take CCSD(T)'s energies
    (make_mm0.reaction_corrections): the target of a molecule with a
    CCSD(T) energy is its CCSD(T) energy less the per-element constants of
    that move; of one without, its B3LYP energy."""
    found = []
    held = energies(os.path.join(HERE, "reference_energies.txt"))
    constants = mm0.reaction_corrections()[1]

    def target(name, atoms, b3lyp):
        # B3LYP plus a training molecule's shift is the same: its CCSD(T)
        # energy less the constants.
        if name in held:
            return held[name][0] - sum(constants[int(a[0])] for a in atoms), False
        return b3lyp, True
    b3lyp = energies(os.path.join(COVERAGE, "b3lyp_energies.txt"))
    for name in sorted(b3lyp):
        atoms = read_xyz(os.path.join(COVERAGE, name + ".xyz"))
        found.append(("coverage", name, atoms) + target(name, atoms, b3lyp[name][0]))
    for folder in HELD_OUT:
        for file in sorted(os.listdir(folder)):
            name = file[:-4]
            if file.endswith(".xyz") and name in held:
                atoms = read_xyz(os.path.join(folder, file))
                found.append(("held out", name, atoms) + target(name, atoms, held[name][1]))
    for file in sorted(os.listdir(TRAINING)):
        name = file[:-4]
        if file.endswith(".xyz") and os.path.isfile(mm0.reference_file(name + "_0")):
            atoms = read_xyz(os.path.join(TRAINING, file))
            found.append(("training", name, atoms) + target(name, atoms, mm0.reference_energy(name + "_0")))
    return found


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    kelvane = os.path.abspath(sys.argv[1])
    folder = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else None
    misses = 0
    print("%-9s %-16s %-30s %-30s" % ("group", "molecule", "mm (kcal/mol)", "mm0 (kcal/mol)"))
    details = []
    for group, name, atoms, reference, b3lyp_only in molecules():
        cells = []
        for theory, data, limit in SETS:
            e, stop, warning = run(kelvane, theory, os.path.join(folder, data) if folder else data, atoms)
            if stop:
                cells.append("stops")
                details.append("%s %s: %s" % (name, theory, stop))
                continue
            error = (e - reference) * KCAL
            silent = abs(error) > limit and not (theory == "mm0" and warning)
            if theory == "mm" and abs(error) > limit:
                silent = True  # mm stops beyond its limit; a warning does not do
            cells.append("%+8.1f%s%s" % (error, " warns" if warning else "", " SILENT" if silent else ""))
            if warning:
                details.append("%s %s: %s" % (name, theory, warning))
            misses += silent
        print("%-9s %-16s %-30s %-30s%s" % (group, name, cells[0], cells[1], "  (B3LYP)" if b3lyp_only else ""),
              flush=True)
    print()
    for line in details:
        print(line[:300])
    print("\n%d molecule%s off beyond the limits (mm %g, mm0 %g kcal/mol) without a stop or warning"
          % (misses, "" if misses == 1 else "s", MM_LIMIT, MM0_LIMIT))
    sys.exit(1 if misses else 0)


if __name__ == "__main__":
    main()
