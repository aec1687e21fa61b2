#!/usr/bin/env python3
"""Checks the shipped model parameter sets of data/.

    shipped_models.py KELVANE SOURCE_TREE

For the NDDO1 set (data/nddo1-sto3g.dat):
- the example examples/nddo1_formamide.inp (a molecule the set was not made
  from) runs as written from a folder that sees the tree's data/ folder; its
  energy is the recorded one and three gradient components, one on an N, an
  O and an H atom, match central differences of the energy;
- the derivation of the hydrogen tables, run again on the species of the
  shipped file, gives the hydrogen tables of the file to 1e-8: the set is the
  output of its pipeline.

For the MM0 set (data/mm0-b3lyp.dat):
- the example examples/mm0_ethanol.inp (not a training molecule, typed by
  the set's fragment library) gives the recorded energy, and three gradient
  components match central differences;
- the rebuild's four fits (scripts/make_mm0.py --stage 4, from the kept
  B3LYP reference data of data/ff/reference/ and the training molecules'
  CCSD(T) energies of bench/models/reference_energies.txt; about a minute
  and a half)
  give every bond and angle row of the shipped file to 1e-8.

For the QM set (data/qm-sto3g.dat):
- the example examples/qm_acetaldehyde.inp (not a training molecule) gives
  the recorded energy, and three gradient components match central
  differences;
- the first of the rebuild's five fits (scripts/make_qm.py --stage 1: H2,
  H2O and CH4, 11 parameters, reference energies and gradients recomputed)
  gives the H-H, C-H and O-H pair functions of the shipped file to 1e-8.

For the MM set (data/mm-b3lyp.dat):
- the example examples/mm_ethylamine.inp (not a training molecule, typed by
  the set's fragment library) gives the recorded energy, and three gradient
  components match central differences; examples/mm_methylhydrazine.inp
  (an N-N bond) stops at its C-N bond beside the N-N, whose environment no
  training molecule has (the set's record of bond environments);
- the rebuild's three fits (scripts/make_mm.py --stage 3, from the same
  kept data; eight seconds) give every
  bond and angle row of the shipped file to 1e-8.

For both force-field sets: the fragment library at the file's end is the
one scripts/make_mm0.py writes for the set (fragment_library with the set's
own bond values), so that the typing the fits saw is the typing the file
ships; optimisations from B3LYP/def2-SVP optima
(OPTIMISED) converge with sound structures: bond angles near the start's,
no atoms run together, planar centres planar.

For the set of theory NDDO (data/nddo-631g.dat), whose one pass prints
matrices and orbital energies and stores no energy or gradient:
- the example examples/nddo_formamide.inp runs as written; its orbital
  energies are the recorded ones, and they match the eigenvalues of the
  one-electron matrix of the Gaussian functions over the o functions in
  their overlap metric (from the parameter check of theory NDDO1 on the same
  file and molecule), which the fitted tables reproduce to the fits'
  accuracy;
- the derivation of the hydrogen tables, run again on the species of the
  shipped file, gives the hydrogen tables of the file to 1e-8.

The rebuilds (the first fits and the derivations of the hydrogen tables) run
under KELVANE_KERNELS=reference, the arithmetic the shipped files were made
with: a fit magnifies the last digits of its objective into its parameters
(by up to 2e-5 under the default arithmetic). The examples run under the
arithmetic the check itself is given.

Everything runs in a temporary folder, removed at the end.
"""
import itertools
import math
import os
import re
import subprocess
import sys
import tempfile

# The energy of the example, from the run that made the shipped set.
FORMAMIDE_ENERGY = -166.7490436497
ETHANOL_ENERGY = -154.9179106611
ETHYLAMINE_ENERGY = -135.0637257896
ACETALDEHYDE_ENERGY = -150.8860068773
ENERGY_TOLERANCE = 1e-8
# Central differences: their step error falls as the square of the step. For
# NDDO1 (energies printed to 1e-11) 1e-6 hartree/bohr at 1e-3 Angstrom, 4e-8
# at 2e-4; the MM0 set's steep C-C and C-N rows need 5e-5 Angstrom (7e-7 at
# 2e-4, 4e-8 at 5e-5, with 2e-7 from the printed digits).
ANGSTROM = 0.529177210903  # Angstrom per bohr
GRADIENT_TOLERANCE = 1e-6
# Example, recorded energy, difference step (Angstrom) and the (atom from 1, axis 0..2) of the checked
# gradient components, per shipped set.
EXAMPLES = [
    ("nddo1_formamide.inp", FORMAMIDE_ENERGY, 2e-4, [(3, 0), (2, 1), (6, 1)]),
    ("mm0_ethanol.inp", ETHANOL_ENERGY, 5e-5, [(3, 0), (1, 2), (4, 1)]),
    ("qm_acetaldehyde.inp", ACETALDEHYDE_ENERGY, 2e-4, [(2, 2), (3, 0), (5, 1)]),
    ("mm_ethylamine.inp", ETHYLAMINE_ENERGY, 2e-4, [(3, 0), (2, 2), (4, 1)]),
]
# Examples that the shipped sets do not describe: the stop's text.
STOPPING_EXAMPLES = [("mm_methylhydrazine.inp", " MM: the bond of atoms 1 and 2 (C-N) has the environment C4 1 N3 - H,N3")]
# Optimisations by the force-field sets from B3LYP/def2-SVP optima (set
# file, theory, structure in the tree): each must converge with every
# distance of two atoms bonded to one atom (so every bond angle) within
# OPTIMISED_ANGLE_TOLERANCE of the start, no two other atoms closer than
# OPTIMISED_CONTACT, and every planar three-connected centre planar within
# OPTIMISED_PLANARITY degrees of angle sum. Sets fitted with soft angle
# terms put propane's C-C-C angle at 88 degrees (MM), brought hydrogens of
# 2,3-dimethylbutane to 1.0 A (MM), folded 2-methylbutanal's formyl
# hydrogen (MM) or turned its carbonyl carbon pyramidal without converging
# (MM0), and turned N-ethylacetamide's amide carbon pyramidal (MM0).
OPTIMISED = [("mm-b3lyp.dat", "mm", "bench/models/structures/C3H8.xyz"),
             ("mm-b3lyp.dat", "mm", "bench/models/structures/dimethylbutane23.xyz"),
             ("mm-b3lyp.dat", "mm", "bench/models/structures/methylbutanal2.xyz"),
             ("mm0-b3lyp.dat", "mm0", "bench/models/structures/methylbutanal2.xyz"),
             ("mm0-b3lyp.dat", "mm0", "data/ff/CH3CONHC2H5.xyz")]
OPTIMISED_ANGLE_TOLERANCE = 0.15
OPTIMISED_CONTACT = 1.6
OPTIMISED_PLANARITY = 5.0
# The orbital energies of the NDDO example, from the run that made the shipped
# set (printed to 1e-8), and how far they may lie from those of the Gaussian
# functions: the three-centre tables (fitted to a weighted error of 0.03125)
# leave 9.8e-3 hartree at most for this molecule, the two-centre ones 1e-4.
NDDO_EXAMPLE = "nddo_formamide.inp"
NDDO_LEVELS = [-1.78787051, -1.46716598, -0.89564755, -0.71009473, -0.62776197,
               -0.55465200, -0.53622523, -0.34118525, -0.33902291, 0.08934990,
               0.32477877, 0.38740452, 0.48727560, 0.62943906, 0.78714226]
NDDO_LEVEL_TOLERANCE = 1e-7
NDDO_GAUSSIAN_TOLERANCE = 0.02
# The rows each check compares; None: every row of the shipped set.
MM0_ROWS = None
MM_ROWS = None
QM_STAGE1_PAIRS = [("1", "1"), ("1", "6"), ("1", "8")]
TABLE_TOLERANCE = 1e-8
# The environment of the rebuilds: the arithmetic of the shipped files.
REBUILD_ENV = dict(os.environ, KELVANE_KERNELS="reference")


def run(kelvane, work, name, text, env=None):
    with open(os.path.join(work, name), "w", encoding="ascii") as f:
        f.write(text)
    proc = subprocess.run([kelvane, name], cwd=work, capture_output=True, text=True, timeout=300, env=env)
    if proc.returncode != 0:
        sys.exit("%s ended with status %d:\n%s\n%s" % (name, proc.returncode, proc.stdout[-3000:], proc.stderr))
    return proc.stdout


def energy(out):
    m = re.search(r"eng> E=(\S+)", out)
    if not m:
        sys.exit("no energy in the output:\n" + out[-3000:])
    return float(m.group(1))


def gradient(out):
    m = re.search(r"eng> G=(.*?)eng>\$end", out, re.S)
    if not m:
        sys.exit("no gradient in the output:\n" + out[-3000:])
    return [float(v) for v in m.group(1).replace("eng>", " ").split()]


def displaced(text, atom, axis, step):
    """The input with one Cartesian coordinate of one atom moved by step."""
    lines = text.split("\n")
    head = next(i for i, l in enumerate(lines) if l.lower().startswith("$molecule"))
    words = lines[head + atom].split()
    words[1 + axis] = "%.10f" % (float(words[1 + axis]) + step)
    lines[head + atom] = " " + " ".join(words)
    return "\n".join(lines).replace("task=gradient", "task=energy")


def numbers(text):
    return [float(v) for v in re.findall(r"[-+]?\d+\.\d+(?:[eE][-+]?\d+)?", text)]


def blocks(text, group):
    """The blocks of a "$nddo1/2/3" group, keyed by their atom line."""
    at = text.find("\n" + group + "\n")
    end = text.find("\n$end", at)
    if at < 0 or end < 0:
        sys.exit("no group %s" % group)
    found, key = {}, None
    for line in text[at + len(group) + 2:end].split("\n"):
        m = re.match(r"\s*(atom=\S+)\s*(.*)", line)
        if m:
            key = m.group(1)
            found[key] = m.group(2) + "\n"
        elif key:
            found[key] += line + "\n"
    return found


def check_example(kelvane, tree, work, name, recorded, step, components, failed):
    with open(os.path.join(tree, "examples", name), encoding="ascii") as f:
        example = f.read()
    out = run(kelvane, work, "example.inp", example)
    e, g = energy(out), gradient(out)
    print("%s: E=%.10f (recorded %.10f)" % (name, e, recorded))
    if abs(e - recorded) > ENERGY_TOLERANCE:
        failed.append("%s: energy %.10f, not %.10f" % (name, e, recorded))
    for atom, axis in components:
        plus = energy(run(kelvane, work, "plus.inp", displaced(example, atom, axis, step)))
        minus = energy(run(kelvane, work, "minus.inp", displaced(example, atom, axis, -step)))
        difference = (plus - minus) / (2.0 * step) * ANGSTROM
        analytic = g[3 * (atom - 1) + axis]
        print("atom %d axis %d: G=% .9f central difference % .9f" % (atom, axis, analytic, difference))
        if abs(analytic - difference) > GRADIENT_TOLERANCE:
            failed.append("%s: gradient of atom %d axis %d: %.9f, central difference %.9f"
                          % (name, atom, axis, analytic, difference))


def check_stopping_example(kelvane, tree, work, name, stop, failed):
    with open(os.path.join(tree, "examples", name), encoding="ascii") as f:
        example = f.read()
    with open(os.path.join(work, "example.inp"), "w", encoding="ascii") as f:
        f.write(example)
    proc = subprocess.run([kelvane, "example.inp"], cwd=work, capture_output=True, text=True, timeout=300)
    print("%s: status %d" % (name, proc.returncode))
    if proc.returncode != 1 or stop not in proc.stdout:
        failed.append("%s: status %d, not 1 with '%s'" % (name, proc.returncode, stop))


def angle_sum(atoms, centre, arms):
    total = 0.0
    for a in range(len(arms)):
        for b in range(a + 1, len(arms)):
            u = [atoms[arms[a]][1][k] - atoms[centre][1][k] for k in range(3)]
            v = [atoms[arms[b]][1][k] - atoms[centre][1][k] for k in range(3)]
            total += math.degrees(math.acos(sum(x * y for x, y in zip(u, v)) / math.hypot(*u) / math.hypot(*v)))
    return total


def check_optimised(kelvane, tree, work, data, theory, path, failed):
    import model_errors  # the bonds, 1-3 pairs and final structure of the model-error script
    with open(os.path.join(tree, path), encoding="ascii") as f:
        start = [(int(w[0]), [float(x) for x in w[1:4]]) for w in (l.split() for l in f) if len(w) == 4]
    text = ("$control task=optimize theory=%s print=energy basis=%s $end\n$molecule units=a connect=3 cartesian\n%s"
            "\n$end\n" % (theory, data, "\n".join("%d %.6f %.6f %.6f" % ((z,) + tuple(p)) for z, p in start)))
    name = "%s %s" % (theory, os.path.basename(path))
    with open(os.path.join(work, "optimise.inp"), "w", encoding="ascii") as f:
        f.write(text)
    proc = subprocess.run([kelvane, "optimise.inp"], cwd=work, capture_output=True, text=True, timeout=300)
    if proc.returncode != 0:
        failed.append("%s: the optimisation ended with status %d" % (name, proc.returncode))
        return
    end = model_errors.final_structure(proc.stdout)
    if len(end) != len(start):
        failed.append("%s: no final structure" % name)
        return
    bonds, geminal = set(model_errors.bonded_pairs(start)), model_errors.geminal_pairs(start)
    worst = max([abs(math.dist(end[i][1], end[j][1]) - math.dist(start[i][1], start[j][1])) for i, j in geminal],
                default=0.0)
    contact, flat = None, None
    for i, j in itertools.combinations(range(len(start)), 2):
        r = math.dist(end[i][1], end[j][1])
        if (i, j) not in bonds and (i, j) not in geminal and r < OPTIMISED_CONTACT and (not contact or r < contact[2]):
            contact = (i + 1, j + 1, r)
    for i in range(len(start)):
        arms = [j for j in range(len(start)) if (min(i, j), max(i, j)) in bonds]
        if len(arms) == 3 and start[i][0] in (6, 7) and angle_sum(start, i, arms) > 359.0:
            s1 = angle_sum(end, i, arms)
            if flat is None or s1 < flat[1]:
                flat = (i + 1, s1)
    print("%s: largest change of a 1-3 distance %.3f A, closest contact %s, least planar angle sum %s"
          % (name, worst, contact and "%d-%d %.2f A" % contact, flat and "%.1f (atom %d)" % (flat[1], flat[0])))
    if worst > OPTIMISED_ANGLE_TOLERANCE:
        failed.append("%s: a 1-3 distance moved by %.3f A" % (name, worst))
    if contact:
        failed.append("%s: atoms %d and %d %.2f A apart" % ((name,) + contact))
    if flat and flat[1] < 360.0 - OPTIMISED_PLANARITY:
        failed.append("%s: the angles at atom %d sum to %.1f degrees" % (name, flat[0], flat[1]))


def pair_rows(text):
    """The pair-function rows of a "$qmdata" group ("eb", "fb"), keyed by the
    two atomic numbers: {(a, b): [values of all their rows]}."""
    found = {}
    for line in text.split("\n"):
        words = line.split()
        if len(words) > 3 and words[0] in ("eb", "fb"):
            found.setdefault((words[1], words[2]), []).extend(numbers(" ".join(words[3:])))
    return found


def section_rows(text, sections):
    """The rows of the given sections of a model group, keyed by section
    and atoms: {("eb", "C 1 H"): values}; sections maps a section's name to
    the number of words that name a row's atoms."""
    found, section = {}, None
    for line in text.split("\n"):
        words = line.split()
        if "{" in words or words[:1] == ["$end"]:
            section = words[0] if words and words[0] in sections else None
        elif section and words:
            atoms = sections[section]
            found[(section, " ".join(words[:atoms]))] = [float(v) for v in words[atoms:]]
    return found


def mm0_rows(text):
    """The bond and angle rows of an "$mm0data" group."""
    return section_rows(text, {"bond": 3, "ec": 5})


def mm_rows(text):
    """The bond and angle rows of an "$mmdata" group ("eb", "ec")."""
    return section_rows(text, {"eb": 3, "ec": 5})


def check_stage_fit(tree, kelvane, work, script, stages, label, rows, keys, shipped, failed):
    """The first `stages` fits of a rebuild script give the shipped rows of
    its keys (of every shipped row when keys is None)."""
    proc = subprocess.run([sys.executable, os.path.join(tree, "scripts", script), kelvane, "--stage", str(stages),
                           work], capture_output=True, text=True, timeout=300, env=REBUILD_ENV)
    if proc.returncode != 0:
        sys.exit("the %s fit ended with status %d:\n%s\n%s" % (label, proc.returncode, proc.stdout[-3000:],
                                                               proc.stderr))
    want, got = rows(shipped), rows(proc.stdout)
    for key in sorted(want) if keys is None else keys:
        if key not in want or key not in got or len(want[key]) != len(got[key]):
            failed.append("%s rows %s: missing or of another length in the fitted or shipped set"
                          % (label, "-".join(key)))
            continue
        worst = max(abs(x - y) for x, y in zip(want[key], got[key]))
        print("%s rows %s: largest difference %.2e" % (label, "-".join(key), worst))
        if worst > TABLE_TOLERANCE:
            failed.append("%s rows %s: fitted %s, shipped %s" % (label, "-".join(key), got[key], want[key]))


def check_tables(shipped, derived, failed, label="NDDO1"):
    for group, key in (("$nddo1", "atom=1"), ("$nddo2", "atom=1,1"), ("$nddo3", "atom=1,1,1")):
        want, got = blocks(shipped, group).get(key), blocks(derived, group).get(key)
        if want is None or got is None:
            failed.append("%s %s %s: missing in the %s tables"
                          % (label, group, key, "shipped" if want is None else "derived"))
            continue
        a, b = numbers(want), numbers(got)
        worst = max((abs(x - y) / max(1.0, abs(x)) for x, y in zip(a, b)), default=0.0)
        print("%s %s %s: %d values, largest difference %.2e" % (label, group, key, len(a), worst))
        if len(a) != len(b) or worst > TABLE_TOLERANCE:
            failed.append("%s %s %s: the derived tables differ from the shipped ones (%d and %d values, %.2e)"
                          % (label, group, key, len(a), len(b), worst))


def derive_hydrogen(kelvane, work, folder, data_file, derivation):
    """The hydrogen tables derived again, as the rebuild derives them, on the
    species of a shipped file."""
    derive = os.path.join(work, folder)
    os.mkdir(derive)
    return run(kelvane, derive, "derive.inp",
               "$control task=nddo_integral basis=../data/%s $end\n"
               "$integral atom=1 %s $end\n" % (data_file, derivation), REBUILD_ENV)


def symmetric_eigenvalues(a):
    """Eigenvalues (ascending) of the symmetric matrix a, by Jacobi rotations."""
    n = len(a)
    a = [row[:] for row in a]
    for _ in range(100):
        if sum(a[i][j] ** 2 for i in range(n) for j in range(i)) < 1e-30:
            break
        for p in range(n):
            for q in range(p):
                if abs(a[p][q]) < 1e-300:
                    continue
                theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q])
                t = (1.0 if theta >= 0 else -1.0) / (abs(theta) + (theta * theta + 1.0) ** 0.5)
                c = 1.0 / (t * t + 1.0) ** 0.5
                s = t * c
                for k in range(n):
                    a[k][p], a[k][q] = c * a[k][p] - s * a[k][q], s * a[k][p] + c * a[k][q]
                for k in range(n):
                    a[p][k], a[q][k] = c * a[p][k] - s * a[q][k], s * a[p][k] + c * a[q][k]
    else:
        sys.exit("no convergence of the Jacobi rotations")
    return sorted(a[i][i] for i in range(n))


def metric_eigenvalues(h, s):
    """Eigenvalues of h in the metric s (h x = e s x), through the Cholesky
    factor s = L L^T."""
    n = len(s)
    L = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(i + 1):
            v = s[i][j] - sum(L[i][k] * L[j][k] for k in range(j))
            L[i][j] = math.sqrt(v) if i == j else v / L[j][j]

    def solve(b):  # L^-1 b
        x = []
        for i in range(n):
            x.append((b[i] - sum(L[i][k] * x[k] for k in range(i))) / L[i][i])
        return x

    # M = L^-1 h L^-T, column by column and then its rows the same way.
    half = [solve([h[i][j] for i in range(n)]) for j in range(n)]  # rows of (L^-1 h)^T
    m = [solve([half[j][i] for j in range(n)]) for i in range(n)]
    return symmetric_eigenvalues(m)


def check_nddo_example(kelvane, tree, work, make_models, failed):
    with open(os.path.join(tree, "examples", NDDO_EXAMPLE), encoding="ascii") as f:
        example = f.read()
    out = run(kelvane, work, "example.inp", example)
    at = out.find("\neo:\n")
    levels = numbers(out[at:out.find("\nCoo:", at)]) if at >= 0 else []
    if "Energy, Dipole and Gradient hold zeros" not in out or len(levels) != len(NDDO_LEVELS):
        failed.append("%s: %d orbital energies, not %d, or no word that no energy is computed"
                      % (NDDO_EXAMPLE, len(levels), len(NDDO_LEVELS)))
        return
    worst = max(abs(x - y) for x, y in zip(levels, NDDO_LEVELS))
    print("%s: %d orbital energies, largest difference from the recorded ones %.2e"
          % (NDDO_EXAMPLE, len(levels), worst))
    if worst > NDDO_LEVEL_TOLERANCE:
        failed.append("%s: orbital energies %s, recorded %s" % (NDDO_EXAMPLE, levels, NDDO_LEVELS))
    check = example.replace("theory=nddo ", "theory=nddo1 ")
    no, _, (s, _, h, _) = make_models.run_parameter_check(kelvane, work, "check.inp", check)
    gaussian = metric_eigenvalues([row[:no] for row in h[:no]], [row[:no] for row in s[:no]])
    worst = max(abs(x - y) for x, y in zip(levels, gaussian)) if len(gaussian) == len(levels) else float("inf")
    print("%s: largest difference from the Gaussian functions' orbital energies %.2e" % (NDDO_EXAMPLE, worst))
    if worst > NDDO_GAUSSIAN_TOLERANCE:
        failed.append("%s: orbital energies %s, those of the Gaussian functions %s" % (NDDO_EXAMPLE, levels, gaussian))


def main():
    kelvane, tree = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sys.path.insert(0, os.path.join(tree, "scripts"))
    import make_models  # the rebuild's derivations and its reader of the parameter check
    with open(os.path.join(tree, "data", "nddo1-sto3g.dat"), encoding="ascii") as f:
        shipped = f.read()
    with open(os.path.join(tree, "data", "mm0-b3lyp.dat"), encoding="ascii") as f:
        shipped_mm0 = f.read()
    with open(os.path.join(tree, "data", "qm-sto3g.dat"), encoding="ascii") as f:
        shipped_qm = f.read()
    with open(os.path.join(tree, "data", "mm-b3lyp.dat"), encoding="ascii") as f:
        shipped_mm = f.read()
    with open(os.path.join(tree, "data", "nddo-631g.dat"), encoding="ascii") as f:
        shipped_nddo = f.read()
    failed = []
    with tempfile.TemporaryDirectory() as work:
        os.symlink(os.path.join(tree, "data"), os.path.join(work, "data"))
        for name, recorded, step, components in EXAMPLES:
            check_example(kelvane, tree, work, name, recorded, step, components, failed)
        for name, stop in STOPPING_EXAMPLES:
            check_stopping_example(kelvane, tree, work, name, stop, failed)
        import make_mm
        import make_mm0
        for label, text, splits, after_rings in (("MM0", shipped_mm0, make_mm0.MM0_SPLITS, make_mm0.MM0_AFTER_RINGS),
                                                 ("MM", shipped_mm, make_mm.MM_SPLITS, make_mm.MM_AFTER_RINGS)):
            if text[text.find("$mmfrag"):] != make_mm0.fragment_library(splits, after_rings):
                failed.append("%s: the fragment library of the shipped file is not the one make_mm0.py writes" % label)
        for data, theory, path in OPTIMISED:
            check_optimised(kelvane, tree, work, data, theory, path, failed)
        for script, stages, label, rows, keys, text in (
                ("make_mm0.py", 4, "MM0", mm0_rows, MM0_ROWS, shipped_mm0),
                ("make_qm.py", 1, "QM pair", pair_rows, QM_STAGE1_PAIRS, shipped_qm),
                ("make_mm.py", 3, "MM", mm_rows, MM_ROWS, shipped_mm)):
            fit = os.path.join(work, "fit-" + label.split()[0])
            os.mkdir(fit)
            check_stage_fit(tree, kelvane, fit, script, stages, label, rows, keys, text, failed)
        check_tables(shipped, derive_hydrogen(kelvane, work, "derive", "nddo1-sto3g.dat", make_models.DERIVATION),
                     failed)
        check_nddo_example(kelvane, tree, work, make_models, failed)
        check_tables(shipped_nddo, derive_hydrogen(kelvane, work, "derive-nddo", "nddo-631g.dat",
                                                   make_models.NDDO_DERIVATION), failed, "NDDO")
    if failed:
        sys.exit("\n".join(failed))


if __name__ == "__main__":
    main()
