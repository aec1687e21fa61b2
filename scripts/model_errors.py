#!/usr/bin/env python3
"""Errors of a shipped model set against its reference method.

    model_errors.py KELVANE [nddo1|mm0|qm|mm] [FILE]
    model_errors.py KELVANE mm0|mm --in-sample   (the training molecules alone)

FILE, for nddo1 and qm: a parameter file of that theory in place of the
shipped set (a set being made, or the model-1 set of make_qm1.py).

MM0 and MM (data/mm0-b3lyp.dat, data/mm-b3lyp.dat) against their
reference B3LYP/def2-SVP (and in sample against the fits' targets too,
make_mm0.reaction_corrections), in sample (the training molecules at their
listed structures, the training reactions of make_mm0.py, the bonds of the
training molecules listed at B3LYP optima) and on the two held-out sets of
bench/models/compare_models.py (at their B3LYP/def2-SVP optima, with
training molecules as partners; the B3LYP energies of
bench/models/reference_energies.txt and the atom energies of
data/ff/reference/): atomisation energies, the reaction energies (against
B3LYP and CCSD(T)/cc-pVDZ), and the bond lengths and 1-3 distances (of
two atoms bonded to one atom: the bond angles) of the held-out molecules
optimised by the set against the B3LYP optima. NDDO1 and QM
against RHF/STO-3G, their reference:

NDDO1 (data/nddo1-sto3g.dat, the default): twelve small molecules, none of
them used to make the set. QM (data/qm-sto3g.dat): the molecules of both
lists (the NDDO1 ones at their structures, and nine saturated ones of the
earlier MM0 list: propane, dimethyl ether, ethanol, ethylamine,
dimethylamine, hydroxylamine, hydrazine, hydrogen peroxide, eclipsed
ethane) and six more; the seven of its training set (data/qm/, data/mm0/)
are partners in reactions only, so 22 are held out, and every reaction and
optimised structure holds one.

At the same structures for both methods: atomisation energies (from the
ground-state atoms of the reference, which the sets reproduce exactly), reaction
energies, and the bond lengths of structures optimised by each method. Prints
one line per molecule, reaction and bond, then the mean and largest errors.
Every run happens in a temporary folder. Not run in CI (a few seconds).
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

# Saturated molecules of the QM set's list (Angstrom, standard bond lengths
# and angles); the first nine (with eclipsed ethane) are held out, the others
# are training molecules of the QM set.
MM0_MOLECULES = {
    "C3H8": "6 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.53000\n6 1.00310 1.00310 2.10315\n1 -0.71955 -0.71955 -0.39062\n1 0.98293 -0.26337 -0.39062\n1 -0.26337 0.98293 -0.39062\n1 0.98964 0.98964 3.19298\n1 0.77082 2.01712 1.77772\n1 2.01712 0.77082 1.77772\n1 -1.00000 0.24933 1.88487\n1 0.24933 -1.00000 1.88487",
    "CH3OCH3": "8 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.41000\n6 0.92442 0.92442 -0.52820\n1 -0.73707 -0.73707 1.72869\n1 -0.26337 0.98293 1.80062\n1 0.98293 -0.26337 1.80062\n1 0.85725 0.85725 -1.61405\n1 1.93845 0.69214 -0.20277\n1 0.69214 1.93845 -0.20277",
    "C2H5OH": "6 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.52000\n8 0.96167 0.96167 1.96189\n1 0.96760 0.96760 2.92186\n1 -0.72194 -0.72194 -0.38173\n1 0.98618 -0.26425 -0.38173\n1 -0.26425 0.98618 -0.38173\n1 -0.98936 0.26510 1.89280\n1 0.26510 -0.98936 1.89280",
    "C2H5NH2": "6 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.52000\n7 0.97676 0.97676 2.02277\n1 0.51696 1.64897 2.62011\n1 1.64897 0.51696 2.62011\n1 -0.72194 -0.72194 -0.38173\n1 0.98618 -0.26425 -0.38173\n1 -0.26425 0.98618 -0.38173\n1 -0.98936 0.26510 1.89280\n1 0.26510 -0.98936 1.89280",
    "CH3NHCH3": "7 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.46000\n6 0.95720 0.95720 -0.54693\n1 -0.93050 0.21482 -0.32882\n1 -0.72654 -0.72654 1.82385\n1 -0.26593 0.99247 1.82385\n1 0.99247 -0.26593 1.82385\n1 0.92358 0.92358 -1.63589\n1 1.96103 0.70263 -0.20689\n1 0.70263 1.96103 -0.20689",
    "NH2OH": "7 0.00000 0.00000 0.00000\n8 0.00000 0.00000 1.45000\n1 0.66399 0.66399 1.64960\n1 0.25364 -0.94661 -0.24434\n1 -0.94661 0.25364 -0.24434",
    "N2H4": "7 0.00000 0.00000 0.00000\n7 0.00000 0.00000 1.45000\n1 0.67527 0.67527 -0.32882\n1 -0.92243 0.24717 -0.32882\n1 -0.67527 0.67527 1.77882\n1 0.92243 0.24717 1.77882",
    "H2O2": "8 0.00000 0.00000 0.00000\n8 0.00000 0.00000 1.45000\n1 0.66851 0.66851 -0.16670\n1 -0.88840 0.32335 1.61670",
    "C2H6_ECL": "6 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.53000\n1 0.71955 0.71955 -0.39062\n1 0.26337 -0.98293 -0.39062\n1 -0.98293 0.26337 -0.39062\n1 0.71955 0.71955 1.92062\n1 -0.98293 0.26337 1.92062\n1 0.26337 -0.98293 1.92062",
    "CH4": "6 0.00000 0.00000 0.00000\n1 0.00000 0.00000 1.09000\n1 0.72667 0.72667 -0.36331\n1 0.26598 -0.99265 -0.36331\n1 -0.99265 0.26598 -0.36331",
    "C2H6": "6 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.53000\n1 0.71955 0.71955 -0.39062\n1 0.26337 -0.98293 -0.39062\n1 -0.98293 0.26337 -0.39062\n1 -0.71955 -0.71955 1.92062\n1 -0.26337 0.98293 1.92062\n1 0.98293 -0.26337 1.92062",
    "CH3OH": "6 0.00000 0.00000 0.00000\n8 0.00000 0.00000 1.42000\n1 0.64374 0.64374 1.72461\n1 -0.72654 -0.72654 -0.36385\n1 0.99247 -0.26593 -0.36385\n1 -0.26593 0.99247 -0.36385",
    "CH3NH2": "6 0.00000 0.00000 0.00000\n7 0.00000 0.00000 1.47000\n1 0.67111 0.67111 1.81544\n1 0.32461 -0.89185 1.81544\n1 0.22239 -1.00312 -0.36385\n1 -0.97992 0.30897 -0.36385\n1 0.75754 0.69415 -0.36385",
    "H2O": "8 0.00000 0.00000 0.00000\n1 0.00000 0.00000 0.96000\n1 0.65720 0.65720 -0.24036",
}
MM0_REACTIONS = [
    ({"C2H6": 1}, {"C2H6_ECL": 1}),
    ({"CH3OCH3": 1}, {"C2H5OH": 1}),
    ({"C3H8": 1, "CH4": 1}, {"C2H6": 2}),
    ({"CH3OH": 2}, {"CH3OCH3": 1, "H2O": 1}),
    ({"C2H5NH2": 1, "CH4": 1}, {"CH3NH2": 1, "C2H6": 1}),
    ({"CH3NHCH3": 1, "CH4": 1}, {"CH3NH2": 1, "C2H6": 1}),
    ({"N2H4": 1, "C2H6": 1}, {"CH3NH2": 2}),
    ({"H2O2": 1, "C2H6": 1}, {"CH3OH": 2}),
    ({"NH2OH": 1, "C2H6": 1}, {"CH3NH2": 1, "CH3OH": 1}),
]
MM0_TRAINING = {"H2O", "NH3", "CH4", "C2H6", "CH3OH", "CH3NH2"}
# The QM set on both lists and six more held-out molecules (the structures of
# bench/models/compare_models.py, which holds them too).
QM_MOLECULES = dict(MM0_MOLECULES, **MOLECULES, **{
    "C2H2": "6 0 0 0.6010\n6 0 0 -0.6010\n1 0 0 1.6630\n1 0 0 -1.6630",
    "HCOOH": "6 0.00000 0.00000 0.00000\n8 0.00000 0.00000 1.20200\n8 0.31650 -1.05501 -0.76839\n1 -0.26102 0.87007 -0.61502\n1 0.53417 -1.78058 -0.15933",
    "CH3CHO": "6 0.00000 0.00000 0.00000\n8 0.00000 0.00000 1.21000\n6 0.35799 -1.19331 -0.83718\n1 -0.27722 0.92407 -0.55700\n1 0.61106 -2.03687 -0.19495\n1 -0.48480 -1.47098 -1.47018\n1 1.21446 -0.96120 -1.47018",
    "C4H10_ANTI": "6 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.53000\n6 -0.40763 1.35876 2.10315\n6 -0.40763 1.35876 3.63315\n1 0.29337 -0.97791 -0.38173\n1 0.70021 0.74303 -0.38173\n1 -0.99359 0.23489 -0.38173\n1 -0.70100 2.33668 4.01487\n1 0.58596 1.12388 4.01487\n1 -1.10784 0.61574 4.01487\n1 -0.68486 -0.76595 1.89385\n1 0.99339 -0.26248 1.89385\n1 -1.40102 1.62124 1.73930\n1 0.27723 2.12472 1.73930",
    "C4H10_GAUCHE": "6 0.00000 0.00000 0.00000\n6 0.00000 0.00000 1.53000\n6 -0.40763 1.35876 2.10315\n6 -1.85632 1.71344 1.76199\n1 0.29337 -0.97791 -0.38173\n1 0.70021 0.74303 -0.38173\n1 -0.99359 0.23489 -0.38173\n1 -2.12056 2.68422 2.18135\n1 -2.53802 0.96588 2.16762\n1 -1.99471 1.75569 0.68163\n1 -0.68486 -0.76595 1.89385\n1 0.99339 -0.26248 1.89385\n1 0.25716 2.12963 1.71338\n1 -0.28116 1.34707 3.18572",
    "ISOC4H10": "6 0.00000 0.00000 0.00000\n1 0.00000 0.00000 1.10000\n6 0.41812 -1.39375 -0.47280\n6 -1.41608 0.33477 -0.47280\n6 0.99796 1.05898 -0.47280\n1 0.43179 -1.43929 -1.56176\n1 -0.27913 -2.14665 -0.10525\n1 1.41467 -1.63851 -0.10525\n1 -1.46235 0.34571 -1.56176\n1 -1.71949 1.31505 -0.10525\n1 -2.12633 -0.40589 -0.10525\n1 1.03057 1.09358 -1.56176\n1 1.99861 0.83159 -0.10525\n1 0.71165 2.04440 -0.10525",
})
QM_REACTIONS = REACTIONS + MM0_REACTIONS + [
    ({"C2H2": 1, "H2": 1}, {"C2H4": 1}),
    ({"H2CO": 1, "H2O": 1}, {"HCOOH": 1, "H2": 1}),
    ({"CH3CHO": 1, "H2": 1}, {"C2H5OH": 1}),
    ({"C4H10_ANTI": 1}, {"C4H10_GAUCHE": 1}),
    ({"ISOC4H10": 1}, {"C4H10_ANTI": 1}),
]
QM_OPTIMISED = ["HCONH2", "H2CO", "C2H4", "HCN", "C3H8", "CH3OCH3", "N2H4"]
QM_TRAINING = MM0_TRAINING | {"H2"}
REFERENCE = ("RHF/STO-3G", "theory=hf basis=sto-3g.bas")
MODELS = {
    "nddo1": (("NDDO1", "theory=nddo1 basis=%s" % DATA), MOLECULES, REACTIONS, OPTIMISED, set()),
    # The force fields (against B3LYP, force_field_errors).
    "mm0": (("MM0", "theory=mm0 print=energy basis=%s" % os.path.join(ROOT, "data", "mm0-b3lyp.dat")),),
    "qm": (("QM", "theory=qm basis=%s" % os.path.join(ROOT, "data", "qm-sto3g.dat")),
           QM_MOLECULES, QM_REACTIONS, QM_OPTIMISED, QM_TRAINING),
    "mm": (("MM", "theory=mm print=energy basis=%s" % os.path.join(ROOT, "data", "mm-b3lyp.dat")),),
}
METHODS = {}
# The molecule group's head per method (the MM set types its molecules).
HEADS = {"MM": "units=a connect=3 cartesian"}


def run(kelvane, task, method, structure, stop=True):
    """The output of one run; a run that fails stops the script, or with
    stop=False gives None."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "job.inp"), "w", encoding="ascii") as f:
            f.write("$control task=%s %s $end\n$molecule %s\n%s\n$end\n"
                    % (task, METHODS[method], HEADS.get(method, "units=a cartesian"), structure))
        proc = subprocess.run([kelvane, "job.inp"], cwd=work, capture_output=True, text=True)
    if proc.returncode != 0 and not stop:
        return None
    if proc.returncode != 0:
        sys.exit("%s %s ended with status %d:\n%s" % (task, method, proc.returncode, proc.stdout[-2000:]))
    return proc.stdout


def energy(out):
    return float(re.findall(r"eng> E=(\S+)", out)[-1])


def final_structure(out):
    atoms = re.findall(r"^MOL>\s+(\d+)\s+(\S+)\s+(\S+)\s+(\S+)(?:\s+\S+=\S+)*\s*$", out, re.M)
    return [(int(z), (float(x), float(y), float(w))) for z, x, y, w in atoms]


def bond_errors(m, reference, ref, label, model):
    """Bond lengths of the model's structure less the reference's, over the
    reference's bonds (pairs within 1.6 A, H-H left out); prints a line each."""
    errors = []
    for i, j in bonded_pairs(ref):
        r, d = math.dist(ref[i][1], ref[j][1]), math.dist(model[i][1], model[j][1])
        errors.append(d - r)
        print("%-8s bond %d-%d %s %.3f %s %.3f A" % (m, i + 1, j + 1, reference, r, label, d))
    return errors


def bonded_pairs(ref):
    """The bonds of a structure: its atom pairs within 1.6 A, H-H left out."""
    return [(i, j) for i, j in itertools.combinations(range(len(ref)), 2)
            if math.dist(ref[i][1], ref[j][1]) < 1.6 and (ref[i][0], ref[j][0]) != (1, 1)]


def geminal_pairs(ref):
    """The pairs of atoms bonded to one atom (bonded_pairs) of a structure."""
    bonded = set(bonded_pairs(ref))
    arms = [[j for j in range(len(ref)) if (min(i, j), max(i, j)) in bonded] for i in range(len(ref))]
    return sorted(set((min(a, b), max(a, b)) for row in arms for a, b in itertools.combinations(row, 2)))


def geminal_errors(m, reference, ref, label, model):
    """The distances of the atom pairs bonded to one atom (so the bond
    angles) in the model's structure less the reference's; prints the
    largest of the molecule."""
    pairs = geminal_pairs(ref)
    errors = [math.dist(model[i][1], model[j][1]) - math.dist(ref[i][1], ref[j][1]) for i, j in pairs]
    if not pairs:
        return errors
    k = max(range(len(pairs)), key=lambda n: abs(errors[n]))
    i, j = pairs[k]
    print("%-8s largest 1-3 distance change %d-%d %s %.3f %s %.3f A"
          % (m, i + 1, j + 1, reference, math.dist(ref[i][1], ref[j][1]), label, math.dist(model[i][1], model[j][1])))
    return errors


def summary(name, errors, digits):
    print("%s: mean |error| %.*f, largest %.*f (%d)" % (name, digits, sum(map(abs, errors)) / len(errors),
                                                       digits, max(map(abs, errors)), len(errors)))


def optimised_bonds(kelvane, label, names, structures, atoms_of):
    """Bond errors of the molecules optimised by a force field against their
    B3LYP structures, and the words that name the optimisations that failed
    (left out of the bonds)."""
    bonds, geminal, failed = [], [], []
    for m in names:
        out = run(kelvane, "optimize", label, structures[m], stop=False)
        if out is None:
            print("%-10s %s optimisation failed (left out of the bond lengths)" % (m, label))
            failed.append(m)
            continue
        bonds += bond_errors(m, "B3LYP", atoms_of(structures[m]), label, final_structure(out))
        geminal += geminal_errors(m, "B3LYP", atoms_of(structures[m]), label, final_structure(out))
    return bonds, geminal, ", optimisations failed: " + " ".join(failed) if failed else ""


def force_field_errors(kelvane, label, in_sample_only=False):
    """A force-field set (MM0 or MM) against B3LYP/def2-SVP: in sample (its
    training molecules and reactions) and, unless in_sample_only (the
    figures a fit's choices may look at), on the held-out sets of
    bench/models/."""
    sys.path.insert(0, os.path.join(ROOT, "bench", "models"))
    sys.path.insert(0, os.path.join(ROOT, "scripts"))
    import compare_models as cm  # noqa: E402  (the held-out sets and their reference energies)
    import make_mm0 as mm0  # noqa: E402  (the training molecules, reactions and reference files)
    references = cm.reference_energies()
    atom = {z: mm0.reference_energy("atom-" + symbol) for z, symbol in mm0.SYMBOL.items()}
    METHODS[label] = MODELS[label.lower()][0][1]
    HEADS[label] = "units=a connect=3 cartesian"

    def atomisation(structure, e):
        return (sum(atom[int(line.split()[0])] for line in structure.split("\n")) - e) * KCAL

    # In sample: the training molecules at their listed structures, the
    # training reactions, and the bonds of the training molecules whose
    # listed structures are B3LYP/def2-SVP optima.
    training = mm0.MM0_MOLECULES if label == "MM0" else mm0.FF_MOLECULES
    listed = {m: "\n".join("%d %.6f %.6f %.6f" % ((z,) + tuple(p)) for z, p in mm0.read_ff_structure(m))
              for m in training}
    e = {m: energy(run(kelvane, "energy", label, listed[m])) for m in training}
    b3lyp = {m: mm0.reference_energy(m + "_0") for m in training}
    # The fits' targets: B3LYP moved so that the reactions take CCSD(T)'s
    # energies (make_mm0.reaction_corrections).
    target = {m: b3lyp[m] + mm0.reaction_corrections()[0][m] for m in training}
    in_sample = [atomisation(listed[m], e[m]) - atomisation(listed[m], b3lyp[m]) for m in training]
    in_target = [atomisation(listed[m], e[m]) - atomisation(listed[m], target[m]) for m in training]
    for m, error, aimed in zip(training, in_sample, in_target):
        print("training %-10s atomisation energy error %7.1f kcal/mol (%7.1f against the fits' target)"
              % (m, error, aimed))
    in_reactions, in_ccsdt = [], []
    for left, right in mm0.FF_REACTIONS:
        if all(m in e for m in list(left) + list(right)):
            ref, high, model = ((sum(c * v[m] for m, c in right.items()) - sum(c * v[m] for m, c in left.items()))
                                * KCAL for v in (b3lyp, target, e))
            in_reactions.append(model - ref)
            in_ccsdt.append(model - high)
            print("training %-28s B3LYP %7.1f CCSD(T) %7.1f %s %7.1f kcal/mol"
                  % (" + ".join(left) + " -> " + " + ".join(right), ref, high, label, model))
    optima = training_optima(training, mm0.reference_gradient)
    in_bonds, in_geminal, failed = optimised_bonds(kelvane, label, optima, listed, cm.atoms_of)
    results = [("in sample: atomisation energies of the %d training molecules (kcal/mol)" % len(training),
                in_sample, 1),
               ("in sample: atomisation energies against the fits' targets (kcal/mol)", in_target, 1),
               ("in sample: training reaction energies against B3LYP (kcal/mol)", in_reactions, 1),
               ("in sample: training reaction energies against CCSD(T)/cc-pVDZ, the fits' targets (kcal/mol)",
                in_ccsdt, 1),
               ("in sample: bond lengths of the %d training molecules at B3LYP optima (A)%s"
                % (len(optima), failed), in_bonds, 3),
               ("in sample: 1-3 distances of the %d training molecules at B3LYP optima (A)%s"
                % (len(optima), failed), in_geminal, 3)]
    for title, held_out, partners, reactions in [] if in_sample_only else cm.HELD_OUT_SETS:
        names = held_out + [m for m in partners if m not in held_out]
        structures = {m: cm.read_structure(m) for m in names}
        # A molecule the set stops on (outside what it was fitted on) is left
        # out, with the reactions that hold it and its bonds.
        outputs = {m: run(kelvane, "energy", label, structures[m], stop=False) for m in names}
        stopped = [m for m in names if outputs[m] is None]
        for m in stopped:
            print("%-10s %s stops: the set does not describe it (left out)" % (m, label))
        e = {m: energy(outputs[m]) for m in names if m not in stopped}
        held_out = [m for m in held_out if m not in stopped]
        reactions = [r for r in reactions if not any(m in stopped for m in list(r[0]) + list(r[1]))]
        names = [m for m in names if m in references and m not in stopped]  # dimethyl ether is in no reaction
        errors = [atomisation(structures[m], e[m]) - atomisation(structures[m], references[m]["B3LYP"])
                  for m in names]
        for m in names:
            print("%-10s atomisation energy B3LYP %7.1f %s %7.1f kcal/mol"
                  % (m, atomisation(structures[m], references[m]["B3LYP"]), label, atomisation(structures[m], e[m])))
        reaction_errors, against_ccsdt = [], []
        for left, right in reactions:
            ref, high, model = ((sum(c * v[m] for m, c in right.items()) - sum(c * v[m] for m, c in left.items()))
                                * KCAL for v in ({m: references[m]["B3LYP"] for m in names},
                                                 {m: references[m]["CCSD(T)"] for m in names}, e))
            reaction_errors.append(model - ref)
            against_ccsdt.append(model - high)
            print("%-28s B3LYP %7.1f CCSD(T) %7.1f %s %7.1f kcal/mol"
                  % (" + ".join(left) + " -> " + " + ".join(right), ref, high, label, model))
        bonds, geminal, failed = optimised_bonds(kelvane, label, held_out, structures, cm.atoms_of)
        results += [("%s: atomisation energies (kcal/mol)" % title, errors, 1),
                    ("%s: reaction energies (kcal/mol)" % title, reaction_errors, 1),
                    ("%s: reaction energies against CCSD(T)/cc-pVDZ (kcal/mol)" % title, against_ccsdt, 1),
                    ("%s: bond lengths (A)%s" % (title, failed), bonds, 3),
                    ("%s: 1-3 distances (A)%s" % (title, failed), geminal, 3)]
    for name, errors, digits in results:
        summary(name, errors, digits)


# The training molecules whose listed structures are B3LYP/def2-SVP optima
# (the others have standard bond lengths and angles): those whose kept
# reference gradient at the listed structure has no component above
# OPTIMUM_GRADIENT (Eh/bohr). Their optimised bonds are the in-sample bond
# errors.
OPTIMUM_GRADIENT = 1e-3


def training_optima(molecules, reference_gradient):
    """The molecules whose listed structure is a B3LYP/def2-SVP optimum
    (reference_gradient(name): the gradient of a kept reference file)."""
    return [m for m in molecules if max(abs(v) for v in reference_gradient(m + "_0")) <= OPTIMUM_GRADIENT]


def main():
    if len(sys.argv) in (3, 4) and sys.argv[2] in ("mm0", "mm") and sys.argv[3:] in ([], ["--in-sample"]):
        os.environ["basis"] = os.path.join(ROOT, "basis")
        force_field_errors(os.path.abspath(sys.argv[1]), sys.argv[2].upper(), sys.argv[3:] == ["--in-sample"])
        return
    if (len(sys.argv) not in (2, 3, 4) or len(sys.argv) >= 3 and sys.argv[2] not in MODELS
            or len(sys.argv) == 4 and sys.argv[2] not in ("nddo1", "qm")):
        sys.exit("usage: model_errors.py KELVANE [%s] [FILE]" % "|".join(MODELS))
    kelvane = os.path.abspath(sys.argv[1])
    os.environ["basis"] = os.path.join(ROOT, "basis")
    model, molecules, reactions, optimised, training = MODELS[sys.argv[2] if len(sys.argv) >= 3 else "nddo1"]
    if len(sys.argv) == 4:
        if not os.path.isfile(sys.argv[3]):
            sys.exit("model_errors.py: no parameter file %s" % sys.argv[3])
        model = (model[0], model[1].split(" basis=")[0] + " basis=" + os.path.abspath(sys.argv[3]))
    METHODS.update((REFERENCE, model))
    label = model[0]
    energies = {m: {k: energy(run(kelvane, "energy", k, s)) for k in METHODS} for m, s in molecules.items()}
    atomisation, held_out = [], []
    for m, structure in molecules.items():
        atoms = sum(ATOM_ENERGY[int(line.split()[0])] for line in structure.split("\n"))
        ref, model = ((atoms - energies[m][k]) * KCAL for k in METHODS)
        atomisation.append(model - ref)
        if m not in training:
            held_out.append(model - ref)
        print("%-8s atomisation energy RHF/STO-3G %7.1f %s %7.1f kcal/mol" % (m, ref, label, model))
    reaction_errors = []
    for left, right in reactions:
        ref, model = ((sum(c * energies[m][k] for m, c in right.items())
                       - sum(c * energies[m][k] for m, c in left.items())) * KCAL for k in METHODS)
        reaction_errors.append(model - ref)
        print("%-28s RHF/STO-3G %7.1f %s %7.1f kcal/mol"
              % (" + ".join(left) + " -> " + " + ".join(right), ref, label, model))
    bonds = []
    for m in optimised:
        ref, model = (final_structure(run(kelvane, "optimize", k, molecules[m])) for k in METHODS)
        bonds += bond_errors(m, "RHF/STO-3G", ref, label, model)
    summary("atomisation energies (kcal/mol)", atomisation, 1)
    if len(held_out) != len(atomisation):
        summary("atomisation energies of the held-out molecules (kcal/mol)", held_out, 1)
    summary("reaction energies (kcal/mol)", reaction_errors, 1)
    summary("bond lengths (A)", bonds, 3)


if __name__ == "__main__":
    main()
