#!/usr/bin/env python3
"""Rebuilds the shipped QM-model set data/qm-sto3g.dat from scratch.

    make_qm.py KELVANE [OUTPUT_FOLDER]
    make_qm.py KELVANE --stage 1 WORK_FOLDER      (the first fit alone)

Reference method RHF/STO-3G, as for the NDDO1 and MM0 sets. In four steps:

0. Atoms: KELVANE runs UHF/STO-3G on each ground-state atom
   (data/nddo1/atom-*.inp); fa of each shell of the start set
   data/qm/start.dat becomes the alpha orbital level of that shell (the p
   levels averaged), and ea is set so that the model atom (ea plus its
   occupied levels) has the atom's UHF/STO-3G energy. The fits keep both.
1. Structures: every training molecule (data/mm0/*.xyz and data/qm/*.xyz,
   Angstrom) at its listed structure, scaled about its centre by 0.94 and
   1.08, and at three distorted structures (make_mm0.py's pattern): six
   structures per molecule.
2. Reference energies and gradients: KELVANE runs RHF/STO-3G on every
   structure.
3. Fits by task QM from the start set, to energies and gradients (weights 1
   for the energy and for the gradient), each keeping what the ones before
   it fitted: data/qm/stage1.inp fits the H-H, C-H and O-H pair functions
   on H2, H2O and CH4; stage2.inp N-H on NH3; stage3.inp C-C on C2H6 and
   propene; stage4.inp C-N and C-O on CH3OH, CH3NH2, CH2NH, acetone and
   CH3CN; stage5.inp N-N, N-O and O-O on N2H2, HNO and CH3OOH. Each stage
   changes the amplitude and exponent of the pair energy (eb) and the
   amplitudes of the couplings (fb) of its element pairs.

Every run happens in a temporary folder; the output folder receives the data
file only. The reference data are written with fixed formats and the fitted
set by the program's own writer, so a rebuild on the same machine gives the
same bytes.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from make_models import KERNELS, energy, fail, orbital_levels, run  # noqa: E402
from make_mm0 import fit_all, fitted_group, molecule_group, perturbed, reaction_term, structures  # noqa: E402
TRAINING = os.path.join(ROOT, "data", "qm")
SYMBOL = {1: "H", 6: "C", 7: "N", 8: "O"}
ELECTRONS = {1: [1], 6: [2, 2], 7: [2, 3], 8: [2, 4]}
STAGES = [("stage1.inp", ["H2", "H2O", "CH4"]), ("stage2.inp", ["NH3"]), ("stage3.inp", ["C2H6", "C3H6"]),
          ("stage4.inp", ["CH3OH", "CH3NH2", "CH2NH", "C3H6O", "CH3CN"]),
          ("stage5.inp", ["N2H2", "HNO", "CH3OOH"])]
WEIGHTS = "& w = 1 * e\n& w = 1 * g\n"
# Gradient weight per structure (listed, two scaled, three distorted); a
# weight other than 1 is written beside the structure's name.
QM_GRADIENT_WEIGHTS = [1.0] * 6
# Reaction energies of training molecules at their listed structures (the
# hydrogenations that take each molecule to the hydrides and ethane, the
# hydrogenolyses of the single bonds), a term of the first fit that holds
# all of a reaction's molecules; the partners from earlier fits enter at
# weight 0, with their energies only. The set holds no pair of isomers. The
# last two enter only when ethylene and acetylene (data/ff/) are added to
# the third fit's molecules. At weight 0 the fits take no reactions: tried
# at weights 1 to 100, with gradient weights 1, 0.1 and 0.03 and with and
# without ethylene and acetylene, no setting lowered the held-out
# hydrogenation errors of bench/models/compare_models.py without breaking
# more bonds of the optimised held-out molecules than the set without them.
QM_REACTIONS = [({"C2H6": 1, "H2": 1}, {"CH4": 2}), ({"C3H6": 1, "H2": 2}, {"C2H6": 1, "CH4": 1}),
                ({"CH3OH": 1, "H2": 1}, {"CH4": 1, "H2O": 1}), ({"CH3NH2": 1, "H2": 1}, {"CH4": 1, "NH3": 1}),
                ({"CH2NH": 1, "H2": 1}, {"CH3NH2": 1}), ({"C3H6O": 1, "H2": 2}, {"C2H6": 1, "CH3OH": 1}),
                ({"CH3CN": 1, "H2": 3}, {"CH4": 1, "CH3NH2": 1}), ({"N2H2": 1, "H2": 2}, {"NH3": 2}),
                ({"HNO": 1, "H2": 2}, {"NH3": 1, "H2O": 1}), ({"CH3OOH": 1, "H2": 1}, {"CH3OH": 1, "H2O": 1}),
                ({"C2H4": 1, "H2": 1}, {"C2H6": 1}), ({"C2H2": 1, "H2": 2}, {"C2H6": 1})]
QM_REACTION_WEIGHT = 0.0
HEADER = ("# QM model set (model 0) for H, C, N and O, fitted by task QM to RHF/STO-3G\n"
          "# energies and gradients of 14 small molecules at six structures each\n"
          "# (scripts/make_qm.py; inputs in data/qm/).\n"
          "# Made in the reference arithmetic (KELVANE_KERNELS=%s): the RHF/STO-3G\n"
          "# reference data and the fits.\n" % KERNELS)


def read_structure(name):
    for folder in (TRAINING, os.path.join(ROOT, "data", "mm0"), os.path.join(ROOT, "data", "ff")):
        path = os.path.join(folder, name + ".xyz")
        if os.path.isfile(path):
            with open(path, encoding="ascii") as f:
                return [(int(z), [float(x), float(y), float(w)]) for z, x, y, w in (l.split() for l in f if l.strip())]
    fail("no structure file %s.xyz" % name)


def gradient(out, name):
    m = re.search(r"eng> G=(.*?)eng>\$end", out, re.S)
    if not m:
        fail("no gradient in the output of " + name)
    return [float(v) for v in m.group(1).replace("eng>", " ").split()]


def write_training(kelvane, work, molecules, count=None):
    """Reference energies and gradients of every structure (or of the first
    count) as training files in work; returns their names."""
    names = []
    for m in molecules:
        for k, atoms in enumerate(structures(read_structure(m))[:count]):
            group = molecule_group(atoms)
            out = run(kelvane, work, "ref.inp", "$control task=gradient theory=hf basis=sto-3g.bas $end\n" + group)
            g = gradient(out, m)
            name = "%s_%d" % (m, k)
            data = group + "$energy\n e = %.10f\n g =" % energy(out, m) + "".join(" %.10f" % v for v in g) + "\n$end\n"
            with open(os.path.join(work, name), "w", encoding="ascii") as f:
                f.write(perturbed(data, name))
            w = QM_GRADIENT_WEIGHTS[k]
            names.append(name if w == 1.0 else "%s w = 1 * e, %g * g" % (name, w))
    return names


def stage_reactions(kelvane, work, molecules):
    """The reactions of a fit (the text of group "reaction") and the names of
    the listed structures of their partners from earlier fits (reference
    files written into work where missing), at weight 0."""
    known = set(m for _, listed in STAGES[:[x for _, x in STAGES].index(molecules)] for m in listed)
    text, partners = "", []
    for left, right in QM_REACTIONS:
        both = list(left) + list(right)
        if not all(m in known or m in molecules for m in both) or not any(m in molecules for m in both):
            continue
        partners += [m for m in both if m not in molecules and m not in partners]
        text += reaction_term(left, right, QM_REACTION_WEIGHT)
    for m in partners:
        if not os.path.isfile(os.path.join(work, m + "_0")):
            write_training(kelvane, work, [m], 1)
    return text, ["%s_0 w * 0" % m for m in partners]


def fit_input(control, names, model, reactions=""):
    """The input of a fit: its control groups (a stage file), the training
    files' names, the reactions' group when there are any, the start set."""
    text = control + "$file\n& path = .\n" + WEIGHTS + " ".join(names) + "\n$end\n"
    if reactions:
        text += "$reaction\n" + reactions + "$end\n"
    return text + model


def fit(kelvane, work, stage, molecules, model):
    names = write_training(kelvane, work, molecules)
    reactions, partners = stage_reactions(kelvane, work, molecules) if QM_REACTION_WEIGHT > 0 else ("", [])
    with open(os.path.join(TRAINING, stage), encoding="ascii") as f:
        control = f.read()
    text = fit_input(control, names + partners, model, reactions)
    # Four of the five fits end at their 100 iterations without converging
    # (docs/models.md): the first and third with steps of 1e-5 along flat
    # directions of a settled objective, the fourth running away along a
    # valley of the C-O couplings (at 3000 iterations they reach -145 and
    # the pair energy's amplitude 421, the objective 3 % lower), the fifth
    # cycling across a kink of the objective (the model's energy, a sum of
    # occupied orbital levels, turns where two levels cross). The set keeps
    # their last iterates, and the rebuild says so for each.
    return fitted_group(run(kelvane, work, "fit.inp", text), stage, "$qmdata", must_converge=False)


def start_model(kelvane, work):
    """The start set with the atom levels and energies of UHF/STO-3G."""
    with open(os.path.join(TRAINING, "start.dat"), encoding="ascii") as f:
        text = f.read()
    text = text[text.index("$qmdata"):]
    for z, symbol in SYMBOL.items():
        with open(os.path.join(ROOT, "data", "nddo1", "atom-%s.inp" % symbol), encoding="ascii") as f:
            out = run(kelvane, work, "atom.inp", f.read())
        e = energy(out, "atom " + symbol)
        alpha = orbital_levels(out, "atom " + symbol)[1]
        levels = [alpha[0]] if z == 1 else [alpha[1], sum(alpha[2:5]) / 3.0]
        e0 = e - sum(n * v for n, v in zip(ELECTRONS[z], levels))
        rows = [("ea %d " % z, e0)] + [("fa %d %d " % (z, l), v) for l, v in enumerate(levels)]
        for head, value in rows:
            text, count = re.subn(r"(?m)^%s0\.0$" % head, "%s%.10f" % (head, value), text)
            if count != 1:
                fail("no line '%s0.0' in start.dat" % head)
    return text


def main():
    # The conditioning check flags this set (a reference moved by 1e-10 moves
    # the C-O couplings of the fourth fit and the N-O, N-N and O-O rows of
    # the fifth by 2 % to 200 %: those fits follow the last digits of their
    # references, see docs/models.md); the set is shipped as the best the
    # fit reached, so the flag is printed and the rebuild goes on.
    fit_all(__doc__, STAGES, fit, start_model, "qm-sto3g.dat", HEADER, check="make_qm", fatal=False)


if __name__ == "__main__":
    main()
