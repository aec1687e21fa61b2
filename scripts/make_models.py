#!/usr/bin/env python3
"""Rebuilds the shipped model parameter sets in data/ from scratch.

    make_models.py [--set=nddo1|nddo] [--mpi=KELVANE_MPI [--processes=N]]
                   KELVANE [OUTPUT_FOLDER]

NDDO1 set (the default; data/nddo1-sto3g.dat) for H, C, N and O, in four
steps:

1. Reference atoms: KELVANE runs UHF/STO-3G on each atom in its ground
   state (the inputs data/nddo1/atom-*.inp). The 1s orbital energy of C, N
   and O (alpha and beta averaged) becomes the core level of the species,
   the alpha valence levels the levels of the start guess.
2. Species: o functions are the STO-3G valence contractions (H 1s; C, N, O
   2s and 2p), the 1s of C, N and O a core shell, every contraction scaled
   to unit norm and the 2s made orthogonal to the 1s.
3. Task NDDO_INTEGRAL derives the one-, two- and three-centre tables over
   these functions (two-centre tolerance 1e-6).
4. Atomic energies: E0 of each species is shifted so that the fitted model
   gives each ground-state atom its UHF/STO-3G energy (E0 is an additive
   constant of the model; the derived tables do not depend on it).

NDDO set (--set=nddo, data/nddo-631g.dat) for theory NDDO, the same
elements, in three steps and a check (18 minutes on two MPI processes of a
busy machine, 10 minutes of processor time each; most of it the
three-centre tables over the o and v functions and their fits). The
derivation gives the same tables on several MPI processes: with --mpi it
runs under mpirun (from PATH) with KELVANE_MPI, the MPI build of the
program, on N processes (default 2), and reads the output of process 0
alone (mpirun --output-filename; the other processes' progress lines would
fall into the printed tables); the other runs use KELVANE. The shipped
file was made so on two processes, by scripts/make_models.sh.

1. Reference atoms: UHF/6-31G on each atom (the inputs data/nddo/atom-*.inp),
   with the orbitals printed.
2. Species (header vo=1: o and v functions): per l, the 6-31G 1s of C, N
   and O is a core shell; in the space of the inner and outer valence
   shells orthogonal to it, the o function is the radial natural orbital of
   the atom's occupied valence orbitals of that l (alpha and beta), the v
   function the function orthogonal to it. The o and v functions of an atom
   thus span its 6-31G valence space.
3. Task NDDO_INTEGRAL derives the one-centre, two-centre one-electron and
   overlap, and three-centre tables (term=Fii+Fij+Fijk), all that theory
   NDDO reads; E0 is the UHF/6-31G atom energy.
4. Check (printed only): the parameter check of theory NDDO1 (eq=0 s=1)
   on H2, CH, OH, CO and water at bond lengths of 0.8, 1.4 and 3.0 bohr
   gives the largest deviation of the fitted overlap (o and v functions)
   and one-electron matrix (o functions) from those of the Gaussian
   functions (water also tests the three-centre tables).

Every run happens in a temporary folder; the output folder (default data/
of this tree) receives the data files only. The file is written with a
fixed number format so that a rebuild on the same machine gives the same
bytes.
"""
import math
import os
import glob
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

ELEMENTS = [1, 6, 7, 8]
SYMBOL = {1: "H", 6: "C", 7: "N", 8: "O"}
# Ground-state multiplicity and o-shell electrons (s, p) of each element.
MULTIPLICITY = {1: 2, 6: 3, 7: 4, 8: 3}
ELECTRONS = {1: "1", 6: "2,2", 7: "2,3", 8: "2,4"}
HEADER = "eq=1 df=0 vo=0 bf=0 nr=2,0 s=1"
DERIVATION = "term=Fii+EFVij+Fij+Viijj+Fijk tolerance=1e-6,0.03125"


def fail(message):
    sys.exit("make_models: " + message)


# The arithmetic every shipped set is made in: the program's reference
# arithmetic (each kernel in its written order, no fused multiply-adds), the
# same bits on every processor. The default arithmetic agrees with it to
# 1e-10 Eh, but a fit can amplify such differences (the QM set's rows move
# by up to 10 % under it), so the rebuilds run every step in this one and
# each set names it in its head. KERNELS_DEFAULT is for the runs whose
# results do not depend on it beyond that bound (the B3LYP reference data
# of the force fields, make_mm0.py).
KERNELS = "reference"
KERNELS_DEFAULT = ""  # unset: the default arithmetic


def kernels_environment(kernels=KERNELS):
    env = dict(os.environ)
    env["KELVANE_KERNELS"] = kernels
    return env


def run(kelvane, work, name, text, kernels=KERNELS, status=0):
    path = os.path.join(work, name)
    with open(path, "w", encoding="ascii") as f:
        f.write(text)
    proc = subprocess.run([kelvane, name], cwd=work, capture_output=True, text=True,
                          env=kernels_environment(kernels))
    if proc.returncode != status:
        fail("%s ended with status %d:\n%s\n%s" % (name, proc.returncode, proc.stdout[-3000:], proc.stderr))
    return proc.stdout


def run_mpi(mpi, work, name, text):
    """run() on several MPI processes: mpi is (mpirun, program, processes).
    Every process writes its output to a file of its own; process 0's is
    the output of the run."""
    mpirun, program, processes = mpi
    with open(os.path.join(work, name), "w", encoding="ascii") as f:
        f.write(text)
    ranks = os.path.join(work, "ranks")
    command = [mpirun, "--bind-to", "none", "-np", str(processes), "--output-filename", ranks, program, name]
    if os.geteuid() == 0:
        # Open MPI refuses to start as root without it (as in a container).
        command[1:1] = ["--allow-run-as-root"]
    proc = subprocess.run(command, cwd=work, capture_output=True, text=True, env=kernels_environment())
    outputs = glob.glob(os.path.join(ranks, "*", "rank.0", "stdout"))
    out = open(outputs[0], encoding="ascii").read() if len(outputs) == 1 else ""
    if proc.returncode != 0:
        fail("%s on %d MPI processes ended with status %d:\n%s\n%s"
             % (name, processes, proc.returncode, out[-3000:], proc.stderr[-3000:]))
    if len(outputs) != 1:
        fail("%s on %d MPI processes left %d outputs of process 0 in %s (expected one)"
             % (name, processes, len(outputs), ranks))
    return out


def energy(out, name):
    m = re.search(r"eng> E=(\S+)", out)
    if not m:
        fail("no energy in the output of " + name)
    return float(m.group(1))


def read_sto3g(path):
    """Shells of the orbital set: {Z: [(l, [(exponent, coefficient)])]}."""
    lines = open(path, encoding="ascii").read().split("\n")
    i = lines.index("$basis") + 1
    shells = {}
    while not lines[i].startswith("$"):
        z, count = map(int, lines[i].split())
        i += 1
        shells[z] = []
        for _ in range(count):
            l, n = map(int, lines[i].split())
            prims = [tuple(map(float, lines[i + 1 + k].split())) for k in range(n)]
            shells[z].append((l, prims))
            i += 1 + n
    return shells


def unit_scale(prims, l):
    """1/sqrt of the norm of a contraction of normalised primitives."""
    s = 0.0
    for a, ca in prims:
        for b, cb in prims:
            s += ca * cb * (2.0 * math.sqrt(a * b) / (a + b)) ** (l + 1.5)
    return 1.0 / math.sqrt(s)


def overlap_s(exponents, u, v):
    """Overlap of two s contractions over normalised primitives."""
    return sum(u[p] * v[q] * (2.0 * math.sqrt(a * b) / (a + b)) ** 1.5
               for p, a in enumerate(exponents) for q, b in enumerate(exponents))


def orbital_levels(out, name):
    """Orbital energies of an unrestricted run, in order: the alpha levels,
    the lowest (the 1s core of C, N, O) averaged over alpha and beta."""
    levels = []
    for spin in ("alpha", "beta"):
        at = out.find("One-Electron Energies (%s)" % spin)
        if at < 0:
            fail("no %s orbital energies in the output of %s" % (spin, name))
        block = out[at:].split("\n\n", 1)[0]
        pairs = re.findall(r"\b(\d+)\s+(-?\d+\.\d+)", block)
        levels.append([float(v) for i, v in sorted(pairs, key=lambda p: int(p[0]))])
    if len(levels[0]) != len(levels[1]):
        fail("alpha and beta levels differ in number in " + name)
    return [0.5 * (levels[0][0] + levels[1][0])] + levels[0][1:], levels[0]


def atom_input(z, folder="nddo1"):
    with open(os.path.join(ROOT, "data", folder, "atom-%s.inp" % SYMBOL[z]), encoding="ascii") as f:
        return f.read()


def species_group(header, with_v, e0):
    """The group "$nddo" (the header line, one entry per element: o shells
    up to p, v shells as far when with_v) and the line opening "$basis"."""
    text = "$nddo\n" + header + "\n"
    for z in ELEMENTS:
        L = "0" if z == 1 else "1"
        if with_v:
            L += "," + L
        if z == 1:
            text += "atom=1 L=%s ne=1 E0=%.10f\n" % (L, e0[z])
        else:
            text += "atom=%d L=%s ne=%s nc=1 E0=%.10f\n" % (z, L, ELECTRONS[z], e0[z])
    return text + "$end\n$basis\n"


def species_text(shells, levels, e0):
    text = species_group(HEADER, False, e0)
    for z in ELEMENTS:
        e = levels[z]
        if z == 1:
            (_, s1), = shells[z]
            f = unit_scale(s1, 0)
            text += "1 0\n %d 1\n %.6f\n" % (len(s1), e[0])
            text += "".join(" %.10f %.12f\n" % (a, c * f) for a, c in s1)
            continue
        (_, s1), (_, s2), (_, p2) = shells[z]
        # The s shell runs over the union of the 1s and 2s exponents; the 2s
        # is made orthogonal to the 1s (the valence shell of an atom is).
        exponents = [a for a, _ in s1] + [a for a, _ in s2]
        core = [c * unit_scale(s1, 0) for _, c in s1] + [0.0] * len(s2)
        valence = [0.0] * len(s1) + [c * unit_scale(s2, 0) for _, c in s2]
        s12 = overlap_s(exponents, core, valence)
        valence = [v - s12 * c for c, v in zip(core, valence)]
        norm = math.sqrt(overlap_s(exponents, valence, valence))
        text += "%d 1\n %d 2\n %.6f %.6f\n" % (z, len(exponents), e[0], e[1])
        text += "".join(" %.10f %.12f %.12f\n" % (a, c, v / norm) for a, c, v in zip(exponents, core, valence))
        fp = unit_scale(p2, 1)
        text += " %d 1\n %.6f\n" % (len(p2), sum(e[2:5]) / 3.0)
        text += "".join(" %.10f %.12f\n" % (a, c * fp) for a, c in p2)
    return text + "$end\n"


def group(out, name):
    at = out.find("\n" + name + "\n")
    end = out.find("\n$end", at)
    if at < 0 or end < 0:
        fail("no group %s in the output of the derivation" % name)
    return out[at + 1:end + 5] + "\n"


def model_atom_energy(kelvane, work, data_file, z):
    text = ("$control task=energy theory=nddo1 basis=./%s $end\n"
            "$molecule multiplicity=%d units=b cartesian\n %d 0.0 0.0 0.0\n$end\n"
            % (data_file, MULTIPLICITY[z], z))
    name = "model-%s.inp" % SYMBOL[z]
    return energy(run(kelvane, work, name, text), name)


def make_nddo1(kelvane, output):
    shells = read_sto3g(os.path.join(ROOT, "basis", "sto-3g.bas"))
    with tempfile.TemporaryDirectory() as work:
        # 1. Reference atoms.
        reference, levels = {}, {}
        for z in ELEMENTS:
            name = "atom-%s.inp" % SYMBOL[z]
            out = run(kelvane, work, name, atom_input(z))
            reference[z] = energy(out, name)
            core, alpha = orbital_levels(out, name)
            levels[z] = alpha if z == 1 else core
            print(" %s: E(UHF/STO-3G) = %.10f  levels %s" % (SYMBOL[z], reference[z],
                                                            " ".join("%.6f" % e for e in levels[z])))
        # 2. and 3. Species and derivation.
        species = species_text(shells, levels, reference)
        with open(os.path.join(work, "species.dat"), "w", encoding="ascii") as f:
            f.write(species)
        out = run(kelvane, work, "derive.inp",
                  "$control task=nddo_integral basis=./species.dat $end\n"
                  "$integral atom=%s %s $end\n" % (",".join(str(z) for z in ELEMENTS), DERIVATION))
        tables = group(out, "$nddo1") + group(out, "$nddo2") + group(out, "$nddo3")
        # 4. Atomic energies.
        with open(os.path.join(work, "trial.dat"), "w", encoding="ascii") as f:
            f.write(species + tables)
        e0 = {}
        for z in ELEMENTS:
            e0[z] = reference[z] + (reference[z] - model_atom_energy(kelvane, work, "trial.dat", z))
        text = species_text(shells, levels, e0) + tables
        with open(os.path.join(work, "final.dat"), "w", encoding="ascii") as f:
            f.write(text)
        for z in ELEMENTS:
            e = model_atom_energy(kelvane, work, "final.dat", z)
            print(" %s: E0 = %.10f, model atom %.10f (reference %.10f)" % (SYMBOL[z], e0[z], e, reference[z]))
            if abs(e - reference[z]) > 1e-8:
                fail("the model atom %s misses its reference energy by %.2e" % (SYMBOL[z], e - reference[z]))
    head = ("NDDO1 parameter set for H, C, N and O, made by scripts/make_models.sh.\n"
            "o functions: the STO-3G valence shells, 2s orthogonal to 1s (C, N, O 1s as core shells);\n"
            "tables derived by task NDDO_INTEGRAL (%s);\n"
            "atomic energies E0 set so that each ground-state atom has its UHF/STO-3G energy.\n"
            "Made in the reference arithmetic (KELVANE_KERNELS=%s).\n\n"
            % (DERIVATION, KERNELS))
    path = os.path.join(output, "nddo1-sto3g.dat")
    with open(path, "w", encoding="ascii") as f:
        f.write(head + text)
    print(" wrote " + path)


# ------------------------------------------------------------------ NDDO
# Set for theory NDDO (data/nddo-631g.dat): o and v functions from 6-31G.

# eq=0: theory NDDO does not read it, and theory NDDO1 then stops at its
# parameter check instead of running a variant whose two-electron pair
# tables this set does not hold.
NDDO_HEADER = "eq=0 df=0 vo=1 bf=0 nr=2,0 s=1"
NDDO_DERIVATION = "term=Fii+Fij+Fijk tolerance=1e-6,0.03125"
NDDO_HEAD = ("NDDO parameter set (theory nddo) for H, C, N and O, made by scripts/make_models.sh.\n"
             "Per l: the 6-31G 1s of C, N, O a core shell; o the radial natural orbital of the UHF/6-31G\n"
             "atom's occupied valence orbitals, v the function orthogonal to it in the valence space\n"
             "(o and v span the 6-31G valence shells, orthogonal to the core);\n"
             "tables derived by task NDDO_INTEGRAL (%s): the one-electron,\n"
             "overlap and three-centre tables of the model, no two-electron pair tables;\n"
             "atomic energies E0: the UHF/6-31G atoms.\n"
             "Made in the reference arithmetic (KELVANE_KERNELS=%s).\n\n" % (NDDO_DERIVATION, KERNELS))


def overlap(exponents, u, v, l):
    """Overlap of two contractions of angular momentum l over normalised primitives."""
    return sum(u[p] * v[q] * (2.0 * math.sqrt(a * b) / (a + b)) ** (l + 1.5)
               for p, a in enumerate(exponents) for q, b in enumerate(exponents))


def embedded_shells(contractions, l):
    """The exponents of a list of contractions of one l and each contraction,
    of unit norm, over all of them."""
    exponents = [a for prims in contractions for a, _ in prims]
    shells, at = [], 0
    for prims in contractions:
        f = unit_scale(prims, l)
        u = [0.0] * len(exponents)
        for k, (_, c) in enumerate(prims):
            u[at + k] = c * f
        at += len(prims)
        shells.append(u)
    return exponents, shells


def gram_schmidt(exponents, shells, l):
    """Each shell made orthogonal to the ones before it and of unit norm."""
    vectors = []
    for u in shells:
        for w in vectors:
            s = overlap(exponents, w, u, l)
            u = [x - s * y for x, y in zip(u, w)]
        norm = math.sqrt(overlap(exponents, u, u, l))
        vectors.append([x / norm for x in u])
    return vectors


def valence_pair(exponents, shells, orbitals, l):
    """The o and v functions of the shells of one l (the last two: inner and
    outer valence, after any core shell): o is the radial natural orbital of
    the atom's occupied orbitals of that l in the valence space orthogonal to
    the core, v its orthogonal partner there. orbitals holds, per occupied
    orbital and component m, the coefficients over the shells."""
    phi = gram_schmidt(exponents, shells, l)
    n = len(shells)
    # Valence components of each orbital: <phi_i|orbital> for the inner and
    # outer orthonormal functions.
    projection = [[overlap(exponents, phi[i], shells[j], l) for j in range(n)] for i in (n - 2, n - 1)]
    d = [[0.0, 0.0], [0.0, 0.0]]
    for c in orbitals:
        w = [sum(row[j] * c[j] for j in range(n)) for row in projection]
        for a in range(2):
            for b in range(2):
                d[a][b] += w[a] * w[b]
    # Leading eigenvector of the 2 x 2 density, inner component positive.
    angle = 0.5 * math.atan2(2.0 * d[0][1], d[0][0] - d[1][1])
    x, y = math.cos(angle), math.sin(angle)
    if x < 0.0:
        x, y = -x, -y
    inner, outer = phi[n - 2], phi[n - 1]
    o = [x * a + y * b for a, b in zip(inner, outer)]
    v = [-y * a + x * b for a, b in zip(inner, outer)]
    return phi[:n - 2] + [o, v]


def nddo_species_text(shells, levels, e0, occupied):
    """Groups "$nddo" and "$basis" of the NDDO set: per l the core shell (C,
    N, O 1s), the o function and the v function (valence_pair) over the
    exponents of the 6-31G shells of that l."""
    text = species_group(NDDO_HEADER, True, e0)
    for z in ELEMENTS:
        lmax = 0 if z == 1 else 1
        text += "%d %d\n" % (z, lmax)
        row = 0
        for l in range(lmax + 1):
            exponents, embedded = embedded_shells([prims for k, prims in shells[z] if k == l], l)
            # The atom's orbitals over the shells of l, one vector per m
            # (the program orders the functions by l, then shell, then m).
            width = 2 * l + 1
            orbitals = [[c[row + k * width + m] for k in range(len(embedded))]
                        for c in occupied[z] for m in range(width)]
            row += width * len(embedded)
            vectors = valence_pair(exponents, embedded, orbitals, l)
            text += " %d %d\n" % (len(exponents), len(vectors))
            text += " " + " ".join("%.6f" % e for e in levels[z][l]) + "\n"
            for p, a in enumerate(exponents):
                text += " %.10f" % a + "".join(" %.12f" % v[p] for v in vectors) + "\n"
    return text + "$end\n"


def occupied_orbitals(out, name, z):
    """Coefficients of the occupied valence orbitals (alpha, then beta; the
    1s core of C, N, O left out) of an unrestricted atom run with
    print=vectors."""
    found = []
    for spin in ("alpha", "beta"):
        m = re.search(r"Number of %s +electrons +(\d+)" % spin, out)
        at = out.find("Eigenvectors (%s)" % spin)
        if not m or at < 0:
            fail("no %s orbitals in the output of %s" % (spin, name))
        columns = {}
        lines = out[at:].split("\n")[1:]
        i = 0
        while i < len(lines):
            words = lines[i].split()
            if words and all(w.isdigit() for w in words):
                index = [int(w) for w in words]
                i += 3
                while i < len(lines) and lines[i].strip():
                    for k, v in zip(index, lines[i].split()):
                        columns.setdefault(k, []).append(float(v))
                    i += 1
            elif words:
                break
            i += 1
        first = 1 if z == 1 else 2
        count = int(m.group(1))
        if any(k not in columns for k in range(first, count + 1)):
            fail("the %s orbitals of %s are incomplete" % (spin, name))
        found += [columns[k] for k in range(first, count + 1)]
    return found


def nddo_levels(alpha, z):
    """Levels of the functions of each l: core, o, v. The o levels are the
    occupied alpha valence levels (the p levels averaged); the v level of
    every l is the mean of the alpha levels above the first valence shell
    (the v levels are read by the start guess of the second-order variants
    only)."""
    valence = 1 if z == 1 else 5
    v = sum(alpha[valence:]) / len(alpha[valence:])
    if z == 1:
        return [[alpha[0], v]]
    return [[alpha[0], alpha[1], v], [sum(alpha[2:5]) / 3.0, v]]


def make_nddo(kelvane, output, mpi=None):
    shells = read_sto3g(os.path.join(ROOT, "basis", "6-31g.bas"))
    with tempfile.TemporaryDirectory() as work:
        reference, levels, occupied = {}, {}, {}
        for z in ELEMENTS:
            name = "atom-%s.inp" % SYMBOL[z]
            out = run(kelvane, work, name, atom_input(z, "nddo"))
            reference[z] = energy(out, name)
            core, alpha = orbital_levels(out, name)
            levels[z] = nddo_levels(core if z != 1 else alpha, z)
            occupied[z] = occupied_orbitals(out, name, z)
            print(" %s: E(UHF/6-31G) = %.10f" % (SYMBOL[z], reference[z]))
        species = nddo_species_text(shells, levels, reference, occupied)
        with open(os.path.join(work, "species.dat"), "w", encoding="ascii") as f:
            f.write(species)
        derive = ("$control task=nddo_integral basis=./species.dat $end\n"
                  "$integral atom=%s %s $end\n" % (",".join(str(z) for z in ELEMENTS), NDDO_DERIVATION))
        if mpi:
            out = run_mpi(mpi, work, "derive.inp", derive)
        else:
            out = run(kelvane, work, "derive.inp", derive)
        text = species + group(out, "$nddo1") + group(out, "$nddo2") + group(out, "$nddo3")
    path = os.path.join(output, "nddo-631g.dat")
    with open(path, "w", encoding="ascii") as f:
        f.write(NDDO_HEAD + text)
    print(" wrote " + path)
    check_nddo(kelvane, NDDO_HEAD + text)


# Molecules of the check of the NDDO set, with their multiplicity, at each
# bond length R (bohr): the pairs (their two-centre tables) and water (bond
# angle 104.5 degrees; also its three-centre tables).
CHECK_MOLECULES = [("HH", 1), ("CH", 2), ("OH", 2), ("CO", 1), ("H2O", 1)]
CHECK_DISTANCES = [0.8, 1.4, 3.0]


def check_atoms(name, r):
    """(atomic number, x, y, z) of a check molecule at bond length r."""
    if name == "H2O":
        x, z = r * math.sin(math.radians(52.25)), r * math.cos(math.radians(52.25))
        return [(8, 0.0, 0.0, 0.0), (1, x, 0.0, z), (1, -x, 0.0, z)]
    number = {v: k for k, v in SYMBOL.items()}
    return [(number[name[0]], 0.0, 0.0, 0.0), (number[name[1]], 0.0, 0.0, r)]


# The closing line of the parameter check: the set computes no energy, so
# the run stops (status 1) after its print.
CHECK_STOP = "the parameter-check set (eq=0 s=1) computes no energy"


def run_parameter_check(kelvane, work, name, text):
    """Runs the parameter check of theory NDDO1 on the input text and reads
    its matrices (parameter_check)."""
    out = run(kelvane, work, name, text, status=1)
    if CHECK_STOP not in out:
        fail("%s stopped before the end of its parameter check:\n%s" % (name, out[-3000:]))
    return parameter_check(out, name)


def parameter_check(out, name):
    """The matrices printed by the parameter check of theory NDDO1 (eq=0
    s=1): the o and v function counts and, full and symmetric, the Gaussian
    overlap S, the model's deviation from it, the Gaussian one-electron
    matrix H and the model's deviation (o functions first, then v). Only the
    o block of H is the Gaussian one: the check fills H over the o
    functions alone."""
    m = re.search(r"Nf=(\d+)\+(\d+)", out)
    if not m:
        fail("no function counts in the parameter check of " + name)
    no, nv = int(m.group(1)), int(m.group(2))
    n = no + nv
    lines = out[m.end():].split("\n")
    found, i = [], 0
    for title in ("S:", "max=", "H:", "max="):
        while i < len(lines) and not lines[i].startswith(title):
            i += 1
        if i + n >= len(lines):
            fail("the parameter check of %s ended before its %s matrix" % (name, title))
        rows = [[float(v) for v in lines[i + 1 + k].split()] for k in range(n)]
        if any(len(row) != k + 1 for k, row in enumerate(rows)):
            fail("a matrix of the parameter check of %s is not lower triangular of order %d" % (name, n))
        found.append([[rows[max(p, q)][min(p, q)] for q in range(n)] for p in range(n)])
        i += 1 + n
    return no, nv, found


def fitted_deviations(kelvane, work, molecule, distance):
    """Largest deviations of the fitted overlap (all functions) and
    one-electron matrix (o functions) of a check molecule from those of its
    Gaussian functions."""
    name, multiplicity = molecule
    text = ("$control task=energy theory=nddo1 basis=./nddo.dat $end\n"
            "$molecule multiplicity=%d units=b cartesian\n" % multiplicity +
            "".join(" %d %.10f %.10f %.10f\n" % atom for atom in check_atoms(name, distance)) + "$end\n")
    name = "check-%s.inp" % name
    no, _, (_, ds, _, dh) = run_parameter_check(kelvane, work, name, text)
    return (max(abs(v) for row in ds for v in row),
            max(abs(dh[p][q]) for p in range(no) for q in range(no)))


def check_nddo(kelvane, text):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "nddo.dat"), "w", encoding="ascii") as f:
            f.write(text)
        print(" fitted against Gaussian matrices, largest deviation of S (o, v) and H (o):")
        for molecule in CHECK_MOLECULES:
            for r in CHECK_DISTANCES:
                s, h = fitted_deviations(kelvane, work, molecule, r)
                print("  %-3s R=%.1f bohr: S %.2e  H %.2e" % (molecule[0], r, s, h))


SETS = {"nddo1": "make_nddo1", "nddo": "make_nddo"}


def executable(path, what):
    if not os.path.isfile(path) or not os.access(path, os.X_OK):
        fail("%s '%s' is not an executable program" % (what, path))
    return os.path.abspath(path)


def main():
    usage = "usage: make_models.py [--set=nddo1|nddo] [--mpi=KELVANE_MPI [--processes=N]] KELVANE [OUTPUT_FOLDER]"
    chosen, program, processes = "nddo1", None, None
    args = sys.argv[1:]
    while args and args[0].startswith("--"):
        option, _, value = args.pop(0).partition("=")
        if option == "--set" and value in SETS:
            chosen = value
        elif option == "--set":
            fail("unknown set '%s' (known: %s)" % (value, ", ".join(sorted(SETS))))
        elif option == "--mpi" and value:
            program = executable(value, "the MPI program")
        elif option == "--processes":
            if not re.fullmatch(r"[1-9][0-9]{0,3}", value):
                fail("--processes needs a whole number from 1 to 9999, not '%s'" % value)
            processes = int(value)
        else:
            fail("unknown option '%s'\n%s" % (option + ("=" + value if value else ""), usage))
    if len(args) not in (1, 2):
        fail(usage)
    if processes is not None and program is None:
        fail("--processes needs --mpi=KELVANE_MPI")
    mpi = None
    if program is not None:
        if chosen != "nddo":
            fail("--mpi runs the derivation of the NDDO set only (--set=nddo)")
        mpirun = shutil.which("mpirun")
        if mpirun is None:
            fail("--mpi needs mpirun, which is not on PATH")
        mpi = (mpirun, program, processes or 2)
    kelvane = executable(args[0], "KELVANE")
    output = os.path.abspath(args[1]) if len(args) == 2 else os.path.join(ROOT, "data")
    if not os.path.isdir(output):
        fail("the output folder '%s' does not exist" % output)
    os.environ["basis"] = os.path.join(ROOT, "basis")
    if mpi:
        make_nddo(kelvane, output, mpi)
    else:
        globals()[SETS[chosen]](kelvane, output)


if __name__ == "__main__":
    main()
