#!/usr/bin/env python3
"""Rebuilds the shipped MM force-field set data/mm-sto3g.dat from scratch.

    make_mm.py KELVANE [OUTPUT_FOLDER]
    make_mm.py KELVANE --stage 1 WORK_FOLDER      (the first fit alone)

Reference method RHF/STO-3G, as for the NDDO1, MM0 and QM sets. In six steps:

1. Structures: the training molecules of the MM0 set (data/mm0/*.xyz) and
   those with N-N, N-O and O-O bonds (data/mm/*.xyz: N2H4, NH2OH, H2O2), each
   at the six structures of make_mm0.py (listed, two scaled, three
   distorted).
2. Reference data: KELVANE runs RHF/STO-3G with the energy, the gradient and
   the overlap and Fock matrices (print=FMATRIX) on every structure.
3. Molecular basis functions: task MOLBF on the listed structures' matrices
   (one core s function on C, N and O; one open s and p function on C, N, O
   and one open s function on H), which separates the core from the valence
   functions of every element.
4. Valence Fock matrices: per listed structure, the Fock matrix over the
   open functions, made orthogonal to the core functions and then
   symmetrically orthonormal, becomes the molecule's "$mbf" group.
5. Atom typing: task DMTYPE on those groups lists every bond (atom pairs
   whose density block exceeds its threshold) and compares the bonds of each
   element pair; its bond list gives every training molecule its bonds
   (k=), and every atom gets the type of its element (type=). The element
   pairs it finds are the bond rows of the model and the arms of every
   centre element give its angle rows. The bonds of each element pair must
   lie within SPREAD_LIMIT of each other in DMTYPE's comparison (their
   squared density-block distance after the best turn about the bond axis),
   or the rebuild stops: one type per element is then not enough.
6. Three fits by task MM from data/mm/start.dat, to energies and gradients
   (weights 1 and 1): data/mm/stage1.inp fits b0, b1 and o of the C-H and
   O-H bonds and c0, c1 and c2 of the H-C-H and H-O-H angles on H2O and
   CH4; stage2.inp, with those kept, the N-H, C-C, C-N and C-O bonds and
   the other angles of C, N and O centres on NH3, C2H6, CH3OH and CH3NH2;
   stage3.inp, with all those kept, the N-N, N-O and O-O bonds and the
   N-N-H, O-N-H, N-O-H and O-O-H angles on N2H4, NH2OH and H2O2. Angles
   between two heavy atoms, which the training set mostly lacks, share the
   parameters of the angle with a hydrogen in place of the second one
   (C-C-C those of C-C-H, O-N-C those of O-N-H).
   A constraint holds every angle term at zero at the tetrahedral angle
   (c0 = (c1 + c2)/3), so that the bond rows carry the bond energies and a
   molecule's energy does not hinge on how many angles it has.

The set ends with the fragment library data/mm/fragments.dat, which types
molecules given without types and bonds (connect=3); the rebuild checks that
it gives every training molecule the energy it has with DMTYPE's bonds.

All runs happen in a temporary folder and only the data file goes to the
output folder; fixed formats for the reference data and the program's own
writer for the fitted set make a rebuild on one machine give the same bytes.
"""
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from make_models import SYMBOL, energy, fail, run  # noqa: E402
from make_mm0 import fit_all, fitted_group, molecule_group, read_structure, structures  # noqa: E402
from make_qm import gradient  # noqa: E402

TRAINING = os.path.join(ROOT, "data", "mm")
MOLECULES = ["H2O", "CH4", "NH3", "C2H6", "CH3OH", "CH3NH2", "N2H4", "NH2OH", "H2O2"]
STAGES = [("stage1.inp", ["H2O", "CH4"]), ("stage2.inp", ["NH3", "C2H6", "CH3OH", "CH3NH2"]),
          ("stage3.inp", ["N2H4", "NH2OH", "H2O2"])]
WEIGHTS = "& w = 1 * e\n& w = 1 * g\n"
# Core and open functions per element and l of the minimal basis (MOLBF's
# "atom" group: index 10 Z).
MOLBF_ATOMS = "$atom no(10)=1 nc(60)=1 no(60)=1,1 nc(70)=1 no(70)=1,1 nc(80)=1 no(80)=1,1 $end\n"
# Largest squared distance between two density blocks of one element pair
# that one bond type may cover (the C-H bonds of the training set lie within
# 0.005 of each other).
SPREAD_LIMIT = 0.05
HEADER = ("# MM force field for H, C, N and O (one type per element, bonds and angles\n"
          "# from task DMTYPE's bond list), fitted by task MM to RHF/STO-3G energies\n"
          "# and gradients of nine small molecules at six structures each\n"
          "# (scripts/make_mm.py; inputs in data/mm/).\n")


# ------------------------------------------------------------ small linear algebra
def product(a, b):
    bt = list(zip(*b))
    return [[sum(x * y for x, y in zip(row, col)) for col in bt] for row in a]


def transpose(a):
    return [list(r) for r in zip(*a)]


def jacobi(a):
    """Eigenvalues and eigenvectors (columns) of the symmetric matrix a."""
    n = len(a)
    a = [row[:] for row in a]
    v = [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]
    for _ in range(100):
        off = sum(a[i][j] ** 2 for i in range(n) for j in range(i))
        if off < 1e-30:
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
                    akp, akq = a[k][p], a[k][q]
                    a[k][p], a[k][q] = c * akp - s * akq, s * akp + c * akq
                for k in range(n):
                    apk, aqk = a[p][k], a[q][k]
                    a[p][k], a[q][k] = c * apk - s * aqk, s * apk + c * aqk
                for k in range(n):
                    vkp, vkq = v[k][p], v[k][q]
                    v[k][p], v[k][q] = c * vkp - s * vkq, s * vkp + c * vkq
    else:
        fail("no convergence of the Jacobi rotations")
    return [a[i][i] for i in range(n)], v


def matrix_power(a, power):
    """a^power of a symmetric positive definite matrix."""
    values, v = jacobi(a)
    n = len(a)
    return [[sum(v[i][k] * values[k] ** power * v[j][k] for k in range(n)) for j in range(n)] for i in range(n)]


def unpack(values, n):
    m = [[0.0] * n for _ in range(n)]
    k = 0
    for i in range(n):
        for j in range(i + 1):
            m[i][j] = m[j][i] = values[k]
            k += 1
    return m


# ------------------------------------------------------------ reference data
def training_structure(name):
    """The listed structure of a training molecule: data/mm/NAME.xyz where
    the MM set adds the molecule, else the MM0 set's data/mm0/NAME.xyz (the
    reader joins an absolute path as it is)."""
    own = os.path.join(TRAINING, name)
    return read_structure(own if os.path.exists(own + ".xyz") else name)


def reference(kelvane, work, atoms, name):
    """Energy, gradient and the "sf>" groups (overlap and Fock matrices) of
    RHF/STO-3G at one structure."""
    out = run(kelvane, work, "ref.inp", "$control task=gradient theory=hf basis=sto-3g.bas print=FMATRIX $end\n"
              + molecule_group(atoms))
    matrices = "".join(line[3:] + "\n" for line in out.split("\n") if line.startswith("sf>"))
    if "$fmatrix" not in matrices:
        fail("no overlap and Fock matrices in the output of " + name)
    return energy(out, name), gradient(out, name), matrices


def fmatrix(matrices, key):
    m = re.search(r"\$fmatrix\s+N=(\d+)\s+%s=([^$]*)\$end" % key, matrices)
    if not m:
        fail("no %s matrix" % key)
    n = int(m.group(1))
    return unpack([float(v) for v in m.group(2).split()], n)


def molbf_coefficients(kelvane, work, names):
    """The MBF coefficient blocks of task MOLBF: {Z: {l: rows}}, rows in the
    order core, open, rest."""
    out = run(kelvane, work, "molbf.inp", "$control task=molbf $end\n$file : . " + " ".join(names) + " $end\n"
              + MOLBF_ATOMS)
    tail = out[out.rfind(" iteration"):]
    found, z, l = {}, None, None
    for line in tail.split("\n"):
        words = line.split()
        if len(words) == 2 and words[0] == "atom" and words[1].endswith(":"):
            z = int(words[1][:-1])
            found[z] = {}
        elif len(words) == 1 and words[0].startswith("L=") and z is not None:
            l = int(words[0][2:])
            found[z][l] = []
        elif z is not None and l is not None and words and all(re.match(r"^-?\d+\.\d+$", w) for w in words):
            found[z][l].append([float(w) for w in words])
        elif words and z is not None and l is not None:
            z, l = None, None
    if sorted(found) != sorted(SYMBOL) or not all(found[z] for z in found):
        fail("no MBF coefficients of H, C, N and O in the MOLBF output")
    return found


def valence_fock(atoms, matrices, blocks):
    """Packed Fock matrix over the open functions, orthogonal to the core
    functions and symmetrically orthonormal, atom after atom, l = 0, 1 with
    the components of the basis (z, x, y)."""
    s, f = fmatrix(matrices, "S"), fmatrix(matrices, "F")
    n = len(s)
    core, open_ = [], []
    at = 0
    for z, _ in atoms:
        shells = blocks[z]
        for l in sorted(shells):
            rows = shells[l]
            radial = len(rows[0])
            cores = 1 if (z > 2 and l == 0) else 0
            for m in range(2 * l + 1):
                for r, coefficients in enumerate(rows[:cores + 1]):
                    row = [0.0] * n
                    for k, c in enumerate(coefficients):
                        row[at + k * (2 * l + 1) + m] = c
                    (core if r < cores else open_).append(row)
            at += radial * (2 * l + 1)
    if at != n:
        fail("the MBF blocks cover %d of %d basis functions" % (at, n))
    # open functions Schmidt-orthogonalised against the core ones
    scc = product(product(core, s), transpose(core)) if core else []
    if core:
        soc = product(product(open_, s), transpose(core))
        shift = product(product(soc, matrix_power(scc, -1.0)), core)
        open_ = [[a - b for a, b in zip(ro, rs)] for ro, rs in zip(open_, shift)]
    soo = product(product(open_, s), transpose(open_))
    foo = product(product(open_, f), transpose(open_))
    x = matrix_power(soo, -0.5)
    fa = product(product(x, foo), x)
    return len(fa), [fa[i][j] for i in range(len(fa)) for j in range(i + 1)]


def dmtype_bonds(kelvane, work, names):
    """The bonds of every molecule found by task DMTYPE: {name: [(a, b)]}
    (0-based atoms), and the printed output."""
    out = run(kelvane, work, "dmtype.inp", "$control task=dmtype $end\n$file\n& path = .\n" + " ".join(names)
              + "\n$end\n")
    bonds = {name: [] for name in names}
    for line in out.split("\n"):
        w = line.split()
        if len(w) == 6 and w[0] in bonds and w[1] in SYMBOL.values() and w[2] in SYMBOL.values() \
                and re.match(r"^\d+\.\d+$", w[5]):
            bonds[w[0]].append((int(w[3]), int(w[4])))
    return bonds, out


def bond_class_spread(out):
    """Per element pair of DMTYPE's output: (pair, bonds, largest squared
    distance between two of their density blocks)."""
    found = []
    for block in out.split("\n q=")[1:]:
        z1, z2 = (int(v) for v in block.split("L=")[0].replace(",", " ").split())
        rows = [line for line in block.split("\nS:")[0].split("\n") if " :" in line]
        values = [float(v) for line in rows for v in line.split(":", 1)[1].split()]
        found.append(("%s-%s" % (SYMBOL[z2], SYMBOL[z1]), len(rows), max(values, default=0.0)))
    return found


def typed_group(atoms, bonds):
    """The "$molecule" group with the element type and the bond list of
    every atom."""
    partners = [[] for _ in atoms]
    for a, b in bonds:
        partners[a].append(b)
        partners[b].append(a)
    text = "$molecule units=a cartesian\n"
    for i, (z, p) in enumerate(atoms):
        text += " %d %.8f %.8f %.8f type=%s k=%s\n" % (z, p[0], p[1], p[2], SYMBOL[z],
                                                       ",".join("%d" % (j + 1) for j in sorted(partners[i])))
    return text + "$end\n"


def prepare(kelvane, work):
    """Reference data of every training structure, the MBF and DMTYPE steps,
    and the typed training files in work; returns {molecule: (its training
    file names, (listed structure, bonds))}."""
    shapes = {m: structures(training_structure(m)) for m in MOLECULES}
    data = {}
    for m in MOLECULES:
        for k, atoms in enumerate(shapes[m]):
            data[(m, k)] = reference(kelvane, work, atoms, m)
    for m in MOLECULES:
        with open(os.path.join(work, m + ".fm"), "w", encoding="ascii") as f:
            f.write(data[(m, 0)][2])
    blocks = molbf_coefficients(kelvane, work, [m + ".fm" for m in MOLECULES])
    for m in MOLECULES:
        count, fa = valence_fock(shapes[m][0], data[(m, 0)][2], blocks)
        with open(os.path.join(work, m + ".mbf"), "w", encoding="ascii") as f:
            f.write(molecule_group(shapes[m][0]) + "$mbf n = %d 0 fa =" % count
                    + "".join(" %.10f" % v for v in fa) + " $end\n")
    bonds, out = dmtype_bonds(kelvane, work, [m + ".mbf" for m in MOLECULES])
    for pair, count, spread in bond_class_spread(out):
        print("make_mm: %s bonds: %d, largest squared block distance %.4f" % (pair, count, spread),
              file=sys.stderr)
        if spread > SPREAD_LIMIT:
            fail("the %s bonds differ by %.4f in their density blocks: one type per element does not "
                 "describe them" % (pair, spread))
    names = {}
    for m in MOLECULES:
        names[m] = []
        for k, atoms in enumerate(shapes[m]):
            e, g, _ = data[(m, k)]
            name = "%s_%d" % (m, k)
            with open(os.path.join(work, name), "w", encoding="ascii") as f:
                f.write(typed_group(atoms, bonds[m + ".mbf"]) + "$energy\n e = %.10f\n g =" % e
                        + "".join(" %.10f" % v for v in g) + "\n$end\n")
            names[m].append(name)
    return {m: (names[m], (shapes[m][0], bonds[m + ".mbf"])) for m in MOLECULES}


# ------------------------------------------------------------ model rows and fits
def bohr_distance(atoms, a, b):
    return sum((atoms[a][1][k] - atoms[b][1][k]) ** 2 for k in range(3)) ** 0.5 / 0.529177210903


def row_name(*zs):
    """Atoms of a row joined by link 1, the heavier outer atom first."""
    return " 1 ".join(SYMBOL[z] for z in zs)


def model_rows(typed):
    """The bond ("eb"), arm ("cb") and angle ("ec") sections for the bonds
    of the typed molecules {name: (atoms, bonds)} and every pair of arms
    that their centre elements have, with start values: o = mean bond length
    of the listed structures (bohr); c0 = (c1 + c2)/3, so that an angle term
    is zero at the tetrahedral angle (which the fits keep)."""
    lengths, arms, angles = {}, [], []
    for atoms, bonds in typed.values():
        partners = [[] for _ in atoms]
        for a, b in bonds:
            partners[a].append(b)
            partners[b].append(a)
            pair = tuple(sorted((atoms[a][0], atoms[b][0]), reverse=True))
            lengths.setdefault(pair, []).append(bohr_distance(atoms, a, b))
        for c, near in enumerate(partners):
            zc = atoms[c][0]
            for x in near if len(near) > 1 else []:
                if (zc, atoms[x][0]) not in arms:
                    arms.append((zc, atoms[x][0]))
    # every pair of arms of a centre element
    for zc in sorted({c for c, _ in arms}):
        outers = sorted((x for c, x in arms if c == zc), reverse=True)
        angles += [(outers[i], zc, outers[j]) for i in range(len(outers)) for j in range(i, len(outers))]
    order = lambda key: tuple(-z for z in key)  # noqa: E731
    text = "eb { b0 b1 o mv m }\n"
    for pair in sorted(lengths, key=order):
        text += " %s -0.15 0.35 %.4f 0 -1\n" % (row_name(*pair), sum(lengths[pair]) / len(lengths[pair]))
    text += "cb { a o m }\n" + "".join(" %s 0.0 0.0 0\n" % row_name(*arm) for arm in sorted(arms, key=order))
    text += "ec { c0 c1 c2 m }\n" + "".join(" %s %.10f 0.05 0.05 -1\n" % (row_name(*a), 0.1 / 3.0)
                                            for a in sorted(angles, key=order))
    return text + "$end\n"


PREPARED = {}


def start_model(kelvane, work):
    """The reference data, the typing and the start set: start.dat with the
    atom energies of UHF/STO-3G and the rows of the typed molecules."""
    from make_mm0 import atom_energies
    PREPARED.clear()
    PREPARED.update(prepare(kelvane, work))
    with open(os.path.join(TRAINING, "start.dat"), encoding="ascii") as f:
        text = f.read()
    text = text[text.index("$mmdata"):].rstrip("\n").rsplit("\n$end", 1)[0] + "\n"
    text = atom_energies(kelvane, work, text, "start.dat")
    return text + model_rows({m: PREPARED[m][1] for m in MOLECULES})


def fit(kelvane, work, stage, molecules, model):
    with open(os.path.join(TRAINING, stage), encoding="ascii") as f:
        control = f.read()
    names = [n for m in molecules for n in PREPARED[m][0]]
    text = control + "$file\n& path = .\n" + WEIGHTS + " ".join(names) + "\n$end\n" + model
    return fitted_group(run(kelvane, work, "fit.inp", text), stage, "$mmdata")


def check_library(kelvane, path):
    """Every training molecule typed by the set's fragment library (connect=3)
    has the energy it has with DMTYPE's bonds: the library types molecules
    as the fits saw them."""
    with tempfile.TemporaryDirectory() as work:
        for m in MOLECULES:
            atoms, bonds = PREPARED[m][1]
            control = "$control task=energy theory=mm print=energy basis=%s $end\n" % path
            typed = energy(run(kelvane, work, "typed.inp", control + typed_group(atoms, bonds)), m)
            group = molecule_group(atoms).replace("units=a cartesian", "units=a connect=3 cartesian")
            library = energy(run(kelvane, work, "library.inp", control + group), m)
            if abs(typed - library) > 1e-10:
                fail("%s: %.10f typed by the fragment library, %.10f with the bonds of DMTYPE" % (m, library, typed))


def main():
    with open(os.path.join(TRAINING, "fragments.dat"), encoding="ascii") as f:
        library = f.read()
    fit_all(__doc__, STAGES, fit, start_model, "mm-sto3g.dat", HEADER, library[library.index("$mmfrag"):])
    if "--stage" not in sys.argv:
        output = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else os.path.join(ROOT, "data")
        check_library(os.path.abspath(sys.argv[1]), os.path.join(output, "mm-sto3g.dat"))


if __name__ == "__main__":
    main()
