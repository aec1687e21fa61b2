#!/usr/bin/env python3
"""One-time reference calculations of the force-field sets and of their
held-out comparison, kept as files so that nothing reruns them by default.

    references.py KELVANE structures [NAME ...]   B3LYP/def2-SVP optimisations
    references.py training                        the training structures
    references.py KELVANE energies [NAME ...]     CCSD(T) and B3LYP energies

structures: the held-out molecules (HELD_OUT, NEW_KINDS of the fourth,
FIFTH_KINDS to TWENTYNINTH_KINDS of the fifth to twenty-ninth held-out
sets) are optimised with B3LYP/def2-SVP (theory dft_n4, exact integrals)
into bench/models/structures/NAME.xyz: the structures at which
compare_models.py runs every method, and the B3LYP bond lengths it compares
with; given names of training molecules are optimised into data/ff/NAME.xyz
(pyridine, benzaldehyde, methyl formate, urea, acrylonitrile, the butanes,
imidazole, pyrrole, purine, toluene, benzonitrile, pyrazole, furan, aniline,
1-methylimidazole, 3-methyltetrahydrofuran, N-methylethylamine,
2-methyl-1,4-benzoquinone, 2-butanol, N-ethylacetamide, methyl propanoate,
methylcyclopentane, 2-methylazetidine, 2-methyloxetane, 3-methylpyrrolidine,
2-methyltetrahydropyran, 2-methylpiperidine, 2-methyl-2-propanol,
2-methyl-1-butanol, 2,2-dimethylbutane, 1-amino-2-propanol,
3-amino-2-methyl-1-propanol, trans-2-methylcyclopropan-1-amine,
cis-3-methylcyclobutan-1-amine, 1,1-dimethylcyclobutane,
trans-2,3-dimethylaziridine, 2,2,3-trimethyloxirane, 1-methylaziridine,
cis-1,3-dimethylazetidine, 1-ethylpyrrolidine, 1-methylpiperidine,
trans-cyclopropane-1,2-diol, 3,3-dimethylazetidine, 1,2,2-trimethylaziridine,
1-isopropylazetidine, 1-propylazetidine, 1-tert-butylaziridine,
1-butylaziridine, trans-cyclobutane-1,2-diol, 1-sec-butylaziridine,
2,2-dimethyloxolane, pentan-3-amine, trans-cyclobutane-1,3-diol,
trans-1-methylcyclopropane-1,2-diol, 2-methylbutane-2,3-diol,
trans-1-ethyl-2,3-dimethylaziridine, 1,2-diethylaziridine,
N-ethylcyclopropanamine, (azetidin-2-yl)methanol,
2-(azetidin-1-yl)ethan-1-ol, (1-methylazetidin-3-yl)methanol,
1-(aziridin-1-yl)propan-2-ol, (3-methylazetidin-3-yl)methanol,
1-isopropyl-2,2-dimethylaziridine, cis-1-ethylcyclopropane-1,2-diol,
1-ethyl-3,3-dimethylazetidine, 3-methylazetidin-3-ol, 3-methyloxetan-3-amine
and 1-cyclopropyl-2,2-dimethylaziridine were made so).
training: the structures below (standard bond lengths and angles) of the
training molecules that data/ff/ lacks, as data/ff/NAME.xyz, the reference
structures of the fits of scripts/make_mm0.py and make_mm.py (benzene and
butadiene there are B3LYP/def2-SVP optima of this script). energies: CCSD(T)/cc-pVDZ (frozen core) and B3LYP/def2-SVP energies of the
molecules of the held-out reactions at those structures (the coverage
test molecules of the third set at theirs in bench/models/coverage/, the
training molecules at theirs: the force-field fits take the training
reactions' CCSD(T) energies, scripts/make_mm0.py), into bench/models/reference_energies.txt
(one line per molecule: name, the two energies in hartree). Runs one job per processor on at
most JOBS (3) processors (REFERENCE_JOBS). Every run happens in a temporary
folder. The CCSD(T) runs keep their records in memory, 3 GB unless a
molecule needs more (the program says how much; p-cresol took 4 GB,
triethylamine, the largest, 6.5 GB: a record store of 6.2 GB and a pool
of 500 MB): mind the memory when running several.
"""
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TRAINING_FOLDER = os.path.join(ROOT, "data", "ff")
HELD_OUT_FOLDER = os.path.join(HERE, "structures")
ENERGY_FILE = os.path.join(HERE, "reference_energies.txt")
JOBS = int(os.environ.get("REFERENCE_JOBS", "3"))


def sub(u, v):
    return tuple(a - b for a, b in zip(u, v))


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def unit(u):
    n = math.sqrt(sum(a * a for a in u))
    return tuple(a / n for a in u)


def place(a, b, c, r, theta, phi):
    n = unit(cross(sub(b, c), sub(a, b)))
    ab = unit(sub(a, b))
    m = cross(n, ab)
    d = (-r * math.cos(theta), r * math.sin(theta) * math.cos(phi), r * math.sin(theta) * math.sin(phi))
    return tuple(a[k] + d[0] * ab[k] + d[1] * m[k] + d[2] * n[k] for k in range(3))


def zmatrix(rows):
    """[(Z, (x, y, z))] from rows (Z, [(atom, r), (atom, angle), (atom, dihedral)]),
    atoms counted from 0; a missing dihedral is 90 degrees about a fixed point."""
    xyz = []
    for z, refs in rows:
        if not refs:
            p = (0.0, 0.0, 0.0)
        elif len(refs) == 1:
            p = (0.0, 0.0, refs[0][1])
        else:
            (a, r), (b, theta) = refs[0], refs[1]
            c, phi = refs[2] if len(refs) == 3 else (None, 90.0)
            pc = xyz[c] if c is not None else (xyz[b][0] + 1.0, xyz[b][1] + 0.3, xyz[b][2])
            p = place(xyz[a], xyz[b], pc, r, math.radians(theta), math.radians(phi))
        xyz.append(p)
    return [(rows[i][0], xyz[i]) for i in range(len(rows))]


def methyl(c, b, a, start=180.0, r=1.09, angle=110.5):
    """Three hydrogen rows on atom c (bonded to b, dihedral against a)."""
    return [(1, [(c, r), (b, angle), (a, start + d)]) for d in (0.0, 120.0, -120.0)]


def methyl_for(rows, at, refs=None, r=1.51):
    """Z-matrix rows with a methyl carbon at row `at` (in place of the
    hydrogen there, on the references refs; by default on the hydrogen's
    own, its bond r A long) and its three hydrogens appended."""
    refs = refs or [(rows[at][1][0][0], r)] + rows[at][1][1:]
    rows = rows[:at] + [(6, refs)] + rows[at + 1:]
    return rows + methyl(at, refs[0][0], refs[1][0])


H2 = [(1, []), (1, [(0, 0.74)])]
CH4 = [(6, []), (1, [(0, 1.09)]), (1, [(0, 1.09), (1, 109.47)]), (1, [(0, 1.09), (1, 109.47), (2, 120.0)]),
       (1, [(0, 1.09), (1, 109.47), (2, -120.0)])]
C2H6 = [(6, []), (6, [(0, 1.53)])] + [(1, [(0, 1.09), (1, 110.9), (None, 0.0)])] \
    + [(1, [(0, 1.09), (1, 110.9), (2, d)]) for d in (120.0, -120.0)] + methyl(1, 0, 2)
C2H4 = [(6, []), (6, [(0, 1.33)]), (1, [(0, 1.08), (1, 121.5)]), (1, [(0, 1.08), (1, 121.5), (2, 180.0)]),
        (1, [(1, 1.08), (0, 121.5), (2, 0.0)]), (1, [(1, 1.08), (0, 121.5), (2, 180.0)])]
C2H2 = [(6, (0, 0, 0.60)), (6, (0, 0, -0.60)), (1, (0, 0, 1.66)), (1, (0, 0, -1.66))]
NH3 = [(7, []), (1, [(0, 1.01)]), (1, [(0, 1.01), (1, 106.7)]), (1, [(0, 1.01), (1, 106.7), (2, 113.0)])]
H2O = [(8, []), (1, [(0, 0.96)]), (1, [(0, 0.96), (1, 104.5)])]
CH3OH = [(6, []), (8, [(0, 1.42)]), (1, [(1, 0.96), (0, 108.5)])] + methyl(0, 1, 2)
CH3NH2 = [(6, []), (7, [(0, 1.47)]), (1, [(1, 1.01), (0, 110.0)]), (1, [(1, 1.01), (0, 110.0), (2, 107.0)])] \
    + [(1, [(0, 1.09), (1, 110.0), (2, d)]) for d in (-120.0, 120.0, 0.0)]
H2CO = [(6, []), (8, [(0, 1.21)]), (1, [(0, 1.10), (1, 121.8)]), (1, [(0, 1.10), (1, 121.8), (2, 180.0)])]
HCN = [(1, (0, 0, -1.63)), (6, (0, 0, -0.56)), (7, (0, 0, 0.59))]
N2 = [(7, []), (7, [(0, 1.10)])]
CO = [(6, []), (8, [(0, 1.13)])]
CO2 = [(6, (0, 0, 0)), (8, (0, 0, 1.16)), (8, (0, 0, -1.16))]
CH2NH = [(6, []), (7, [(0, 1.27)]), (1, [(1, 1.02), (0, 110.5)]), (1, [(0, 1.09), (1, 124.0), (2, 0.0)]),
         (1, [(0, 1.09), (1, 119.0), (2, 180.0)])]
HCONH2 = [(6, []), (8, [(0, 1.21)]), (7, [(0, 1.36), (1, 124.7)]), (1, [(0, 1.10), (1, 122.5), (2, 180.0)]),
          (1, [(2, 1.01), (0, 119.0), (1, 0.0)]), (1, [(2, 1.01), (0, 121.0), (1, 180.0)])]
C6H6 = [(6, (1.39 * math.cos(math.radians(60 * k)), 1.39 * math.sin(math.radians(60 * k)), 0.0)) for k in range(6)] \
    + [(1, (2.48 * math.cos(math.radians(60 * k)), 2.48 * math.sin(math.radians(60 * k)), 0.0)) for k in range(6)]
C4H6 = [(6, []), (6, [(0, 1.34)]), (6, [(1, 1.46), (0, 123.5)]), (6, [(2, 1.34), (1, 123.5), (0, 180.0)]),
        (1, [(0, 1.08), (1, 121.5), (2, 0.0)]), (1, [(0, 1.08), (1, 121.5), (2, 180.0)]),
        (1, [(1, 1.09), (0, 119.0), (2, 180.0)]), (1, [(2, 1.09), (3, 119.0), (1, 180.0)]),
        (1, [(3, 1.08), (2, 121.5), (1, 0.0)]), (1, [(3, 1.08), (2, 121.5), (1, 180.0)])]
CH3CN = [(6, (0, 0, 0)), (6, (0, 0, 1.46)), (7, (0, 0, 2.62))] \
    + [(1, (1.03 * math.cos(math.radians(120 * k)), 1.03 * math.sin(math.radians(120 * k)), -0.36))
       for k in range(3)]
ACETONE = [(6, []), (8, [(0, 1.21)]), (6, [(0, 1.51), (1, 121.5)]), (6, [(0, 1.51), (1, 121.5), (2, 180.0)])] \
    + methyl(2, 0, 1, 0.0) + methyl(3, 0, 1, 0.0)
CH3COOH = [(6, []), (8, [(0, 1.21)]), (8, [(0, 1.36), (1, 122.0)]), (6, [(0, 1.50), (1, 126.0), (2, 180.0)]),
           (1, [(2, 0.97), (0, 106.0), (1, 0.0)])] + methyl(3, 0, 1, 0.0)
N2H4 = [(7, []), (7, [(0, 1.45)]), (1, [(0, 1.02), (1, 108.0)]), (1, [(0, 1.02), (1, 108.0), (2, 110.0)]),
        (1, [(1, 1.02), (0, 108.0), (2, 90.0)]), (1, [(1, 1.02), (0, 108.0), (2, -160.0)])]
H2O2 = [(8, []), (8, [(0, 1.45)]), (1, [(0, 0.97), (1, 100.0)]), (1, [(1, 0.97), (0, 100.0), (2, 115.0)])]
NH2OH = [(7, []), (8, [(0, 1.45)]), (1, [(1, 0.97), (0, 102.0)]), (1, [(0, 1.02), (1, 104.0), (2, 120.0)]),
         (1, [(0, 1.02), (1, 104.0), (2, -120.0)])]
# Training molecules of the environments chemists meet (B3LYP/def2-SVP optima
# in data/ff/, made by "structures" from these starts).
def ring6(nitrogens, substituent=None):
    """A planar six-ring (C, or N at the given positions) with a hydrogen on
    every carbon; substituent: rows placed on carbon 0 instead of its H, as
    (Z, distance from that carbon along the ring radius, offset across)."""
    rows = []
    for k in range(6):
        c, s = math.cos(math.radians(60 * k)), math.sin(math.radians(60 * k))
        rows.append((7 if k in nitrogens else 6, (1.39 * c, 1.39 * s, 0.0)))
    for k in range(6):
        if k in nitrogens or (substituent and k == 0):
            continue
        c, s = math.cos(math.radians(60 * k)), math.sin(math.radians(60 * k))
        rows.append((1, (2.47 * c, 2.47 * s, 0.0)))
    for z, along, across in substituent or []:
        rows.append((z, (1.39 + along, across, 0.0)))
    return rows


def ring5(nitrogens):
    """A planar regular five-ring (C, or N at the given positions; position 0
    an N-H when listed, the pyrrole-type nitrogen) with a hydrogen on every
    carbon and on the nitrogen of position 0."""
    radius = 1.39 / (2 * math.sin(math.radians(36.0)))
    rows = []
    for k in range(5):
        c, s = math.cos(math.radians(72 * k)), math.sin(math.radians(72 * k))
        rows.append((7 if k in nitrogens else 6, (radius * c, radius * s, 0.0)))
    for k in range(5):
        if k in nitrogens and k != 0:
            continue
        c, s = math.cos(math.radians(72 * k)), math.sin(math.radians(72 * k))
        out = radius + (1.01 if k in nitrogens else 1.08)
        rows.append((1, (out * c, out * s, 0.0)))
    return rows


C5H5N = ring6([0])
# Imidazole (N-H at 0, the pyridine-type N at 2) and pyrrole.
C3H4N2 = ring5([0, 2])
C4H4NH = ring5([0])
# Benzaldehyde: the formyl group on carbon 0 (C 1.48 A out, O and H beside it).
C6H5CHO = ring6([], [(6, 1.48, 0.0), (8, 1.48 + 1.21 * math.cos(math.radians(56.0)), 1.21 * math.sin(math.radians(56.0))),
                     (1, 1.48 + 1.11 * math.cos(math.radians(65.0)), -1.11 * math.sin(math.radians(65.0)))])
HCOOCH3 = [(6, []), (8, [(0, 1.20)]), (8, [(0, 1.34), (1, 125.5)]), (6, [(2, 1.44), (0, 115.0), (1, 0.0)]),
           (1, [(0, 1.10), (1, 125.0), (2, 180.0)])] + methyl(3, 2, 0)
# Urea from a slightly pyramidal start (its minimum is not planar).
CH4N2O = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.38), (1, 122.5)]), (7, [(0, 1.38), (1, 122.5), (2, 180.0)]),
          (1, [(2, 1.01), (0, 119.0), (1, 15.0)]), (1, [(2, 1.01), (0, 122.0), (1, 160.0)]),
          (1, [(3, 1.01), (0, 119.0), (1, 15.0)]), (1, [(3, 1.01), (0, 122.0), (1, 160.0)])]
C3H3N = [(6, []), (6, [(0, 1.34)]), (6, [(1, 1.43), (0, 122.0)]), (7, [(2, 1.16), (1, 178.5), (0, 180.0)]),
         (1, [(0, 1.085), (1, 121.0), (2, 0.0)]), (1, [(0, 1.085), (1, 121.0), (2, 180.0)]),
         (1, [(1, 1.085), (0, 121.0), (2, 180.0)])]
C4H10 = [(6, []), (6, [(0, 1.53)]), (6, [(1, 1.53), (0, 112.5)]), (6, [(2, 1.53), (1, 112.5), (0, 180.0)])] \
    + methyl(0, 1, 2) + [(1, [(1, 1.095), (0, 109.5), (2, d)]) for d in (121.5, -121.5)] \
    + [(1, [(2, 1.095), (3, 109.5), (1, d)]) for d in (121.5, -121.5)] + methyl(3, 2, 1)
ISOBUTANE = [(6, []), (6, [(0, 1.53)]), (6, [(0, 1.53), (1, 110.7)]), (6, [(0, 1.53), (1, 110.7), (2, 120.0)]),
             (1, [(0, 1.10), (1, 108.2), (2, -120.0)])] + methyl(1, 0, 2) + methyl(2, 0, 1) + methyl(3, 0, 1)

def fused_purine():
    """9H-purine, planar: the six-ring N1 C2 N3 C4 C5 C6 (regular, 1.39 A)
    and the five-ring C4 C5 N7 C8 N9 (regular, 1.38 A) on the shared bond
    C4-C5, a hydrogen on C2, C6, C8 and N9."""
    hexagon = [(1.39 * math.cos(math.radians(60 * k + 30)), 1.39 * math.sin(math.radians(60 * k + 30))) for k in range(6)]
    # Ring order N1 C2 N3 C4 C5 C6 from the vertex at 150 degrees round to the
    # shared bond C4-C5 at -30 and 30 degrees.
    order = [2, 3, 4, 5, 0, 1]
    six = [hexagon[k] for k in order]
    c4, c5 = six[3], six[4]
    # The pentagon on the far side of C4-C5 (x > 0).
    side = 1.38
    apothem = side / (2 * math.tan(math.radians(36.0)))
    centre = ((c4[0] + c5[0]) / 2 + apothem, 0.0)
    radius = side / (2 * math.sin(math.radians(36.0)))
    base = math.degrees(math.atan2(c5[1] - centre[1], c5[0] - centre[0]))
    five = [(centre[0] + radius * math.cos(math.radians(base - 72 * k)),
             centre[1] + radius * math.sin(math.radians(base - 72 * k))) for k in range(1, 4)]  # N7 C8 N9
    rows = [(7, six[0]), (6, six[1]), (7, six[2]), (6, c4), (6, c5), (6, six[5])] + [(z, q) for z, q in zip((7, 6, 7), five)]

    def out(q, middle, r):
        d = math.hypot(q[0] - middle[0], q[1] - middle[1])
        return (q[0] + r * (q[0] - middle[0]) / d, q[1] + r * (q[1] - middle[1]) / d)
    hydrogens = [out(six[1], (0.0, 0.0), 1.08), out(six[5], (0.0, 0.0), 1.08), out(five[1], centre, 1.08),
                 out(five[2], centre, 1.01)]
    return [(z, (q[0], q[1], 0.0)) for z, q in rows] + [(1, (q[0], q[1], 0.0)) for q in hydrogens]


C5H4N4 = fused_purine()
# Toluene and benzonitrile: an aryl methyl and an aryl nitrile on carbon 0.
C6H5CH3 = ring6([], [(6, 1.51, 0.0)]) + [(1, (2.90 + 0.36, 1.03 * math.cos(math.radians(120 * k + 90)),
                                               1.03 * math.sin(math.radians(120 * k + 90)))) for k in range(3)]
C6H5CN = ring6([], [(6, 1.44, 0.0), (7, 1.44 + 1.16, 0.0)])
# Pyrazole (N-H at 0, the pyridine-type N beside it at 1) and furan (the
# ring oxygen at 0).
C3H3NNH = ring5([0, 1])
C4H4O = [(8 if z == 7 else z, p) for z, p in ring5([0]) if not (z == 1 and abs(p[1]) < 1e-9 and p[0] > 0)]


# Aniline (an aryl amine, N3-CA) and 1-methylimidazole (a methyl on the
# pyrrole-type nitrogen, NA-C4): the bonds of caffeine's methylated ring
# nitrogens.
def aryl_nh2():
    rows = ring6([], [(7, 1.40, 0.0)])
    n = rows[-1][1]
    for side in (1.0, -1.0):
        d = (0.45, 0.84 * side, 0.30)
        norm = math.sqrt(sum(x * x for x in d))
        rows.append((1, tuple(n[k] + 1.01 * d[k] / norm for k in range(3))))
    return rows


def methyl_on_ring5(nitrogens):
    """ring5(nitrogens) with a methyl in place of the N-H hydrogen of position 0."""
    rows = ring5(nitrogens)
    at = [k for k, (z, p) in enumerate(rows) if z == 1 and p[1] == 0.0 and p[0] > 0][0]
    radius = rows[0][1][0]
    c = radius + 1.46
    rows[at] = (6, (c, 0.0, 0.0))
    for k in range(3):
        a = math.radians(120 * k + 90)
        rows.append((1, (c + 0.36, 1.03 * math.cos(a), 1.03 * math.sin(a))))
    return rows


C6H5NH2 = aryl_nh2()
C3H3N2CH3 = methyl_on_ring5([0, 2])


# Held out.
C3H8 = [(6, []), (6, [(0, 1.53)]), (6, [(1, 1.53), (0, 112.0)])] + methyl(0, 1, 2) \
    + methyl(2, 1, 0) + [(1, [(1, 1.09), (0, 109.5), (2, d)]) for d in (121.5, -121.5)]
C3H6 = [(6, []), (6, [(0, 1.34)]), (6, [(1, 1.50), (0, 124.5)]), (1, [(0, 1.08), (1, 121.5), (2, 0.0)]),
        (1, [(0, 1.08), (1, 121.5), (2, 180.0)]), (1, [(1, 1.09), (0, 119.0), (2, 180.0)])] + methyl(2, 1, 0, 0.0)
C3H4 = [(6, (0, 0, 0)), (6, (0, 0, 1.21)), (6, (0, 0, -1.46)), (1, (0, 0, 2.27))] \
    + [(1, (1.03 * math.cos(math.radians(120 * k)), 1.03 * math.sin(math.radians(120 * k)), -1.82))
       for k in range(3)]
CH3CHO = [(6, []), (8, [(0, 1.21)]), (6, [(0, 1.50), (1, 124.0)]), (1, [(0, 1.11), (1, 120.0), (2, 180.0)])] \
    + methyl(2, 0, 1, 0.0)
C2H5OH = [(6, []), (6, [(0, 1.52)]), (8, [(1, 1.43), (0, 108.0)]), (1, [(2, 0.96), (1, 108.5), (0, 180.0)])] \
    + methyl(0, 1, 2) + [(1, [(1, 1.09), (0, 110.0), (2, d)]) for d in (120.0, -120.0)]
C2H5NH2 = [(6, []), (6, [(0, 1.52)]), (7, [(1, 1.47), (0, 110.0)]), (1, [(2, 1.01), (1, 110.0), (0, 60.0)]),
           (1, [(2, 1.01), (1, 110.0), (0, -60.0)])] + methyl(0, 1, 2) \
    + [(1, [(1, 1.09), (0, 110.0), (2, d)]) for d in (120.0, -120.0)]
HCOOH = [(6, []), (8, [(0, 1.20)]), (8, [(0, 1.34), (1, 125.0)]), (1, [(0, 1.10), (1, 124.0), (2, 180.0)]),
         (1, [(2, 0.97), (0, 106.3), (1, 0.0)])]
C3H8O = [(6, []), (8, [(0, 1.43)]), (1, [(1, 0.96), (0, 108.5)]), (1, [(0, 1.10), (1, 109.0), (2, 60.0)]),
         (6, [(0, 1.52), (1, 109.5), (2, 180.0)]), (6, [(0, 1.52), (1, 109.5), (2, -60.0)])] \
    + methyl(4, 0, 1) + methyl(5, 0, 1)
CH3OCH3 = [(8, []), (6, [(0, 1.41)]), (6, [(0, 1.41), (1, 112.0)])] + methyl(1, 0, 2) + methyl(2, 0, 1)

# Held out, of the kinds added to the training set (an ester, an amide, two
# conjugated carbonyls, a branched alkane, a diazine, a conjugated nitrile).
CH3COOCH3 = [(6, []), (8, [(0, 1.21)]), (8, [(0, 1.35), (1, 123.0)]), (6, [(0, 1.50), (1, 126.0), (2, 180.0)]),
             (6, [(2, 1.44), (0, 115.0), (1, 0.0)])] + methyl(3, 0, 1, 0.0) + methyl(4, 2, 0)
CH3CONHCH3 = [(6, []), (8, [(0, 1.23)]), (7, [(0, 1.36), (1, 122.5)]), (6, [(0, 1.52), (1, 121.5), (2, 180.0)]),
              (6, [(2, 1.45), (0, 121.5), (1, 0.0)]), (1, [(2, 1.01), (0, 119.0), (1, 180.0)])] \
    + methyl(3, 0, 1, 0.0) + methyl(4, 2, 0)
C3H5CHO = [(6, []), (8, [(0, 1.21)]), (6, [(0, 1.47), (1, 124.5)]), (6, [(2, 1.34), (0, 121.0), (1, 180.0)]),
           (6, [(3, 1.50), (2, 124.5), (0, 180.0)]), (1, [(0, 1.11), (1, 121.0), (2, 180.0)]),
           (1, [(2, 1.085), (0, 117.0), (3, 180.0)]), (1, [(3, 1.09), (2, 119.0), (4, 180.0)])] + methyl(4, 3, 2, 0.0)
C5H12 = [(6, []), (6, [(0, 1.53)]), (6, [(0, 1.53), (1, 110.7)]), (6, [(0, 1.53), (1, 110.7), (2, 120.0)]),
         (6, [(3, 1.53), (0, 113.5), (1, 180.0)]), (1, [(0, 1.10), (1, 108.0), (2, -120.0)])] \
    + methyl(1, 0, 2) + methyl(2, 0, 1) + [(1, [(3, 1.095), (4, 109.5), (0, d)]) for d in (121.5, -121.5)] \
    + methyl(4, 3, 0)
C4H4N2 = ring6([0, 2])
C4H5N = [(6, []), (6, [(0, 1.34)]), (6, [(1, 1.44), (0, 121.0)]), (7, [(2, 1.16), (1, 178.5), (0, 180.0)]),
         (6, [(1, 1.50), (0, 123.0), (2, 180.0)]), (1, [(0, 1.085), (1, 121.0), (2, 0.0)]),
         (1, [(0, 1.085), (1, 121.0), (2, 180.0)])] + methyl(4, 1, 0, 0.0)

# Coverage test molecules: kinds the training set lacks or holds (amides,
# nitriles, diazines, esters, small and saturated rings, diols, tertiary and
# secondary amines, quinones, phenols), at which bench/models/coverage.py
# checks that each force field either gives an energy near B3LYP's or says
# that the molecule lies outside its set (into bench/models/coverage/).
ACETAMIDE = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.37), (1, 122.5)]), (6, [(0, 1.52), (1, 122.0), (2, 180.0)]),
             (1, [(2, 1.01), (0, 119.0), (1, 0.0)]), (1, [(2, 1.01), (0, 121.0), (1, 180.0)])] + methyl(3, 0, 1, 0.0)
PROPIONITRILE = [(6, []), (6, [(0, 1.53)]), (6, [(1, 1.46), (0, 112.0)]), (7, [(2, 1.16), (1, 178.5), (0, 180.0)])] \
    + methyl(0, 1, 2) + [(1, [(1, 1.095), (0, 109.5), (2, d)]) for d in (121.5, -121.5)]
ETHYL_FORMATE = [(6, []), (8, [(0, 1.20)]), (8, [(0, 1.34), (1, 125.5)]), (6, [(2, 1.45), (0, 115.0), (1, 0.0)]),
                 (1, [(0, 1.10), (1, 125.0), (2, 180.0)]), (6, [(3, 1.52), (2, 108.0), (0, 180.0)])] \
    + [(1, [(3, 1.095), (2, 109.0), (5, d)]) for d in (121.0, -121.0)] + methyl(5, 3, 2)
ETHYLENE_GLYCOL = [(6, []), (6, [(0, 1.52)]), (8, [(0, 1.42), (1, 109.0)]), (8, [(1, 1.42), (0, 109.0), (2, 60.0)]),
                   (1, [(2, 0.96), (0, 108.5), (1, 180.0)]), (1, [(3, 0.96), (1, 108.5), (0, 180.0)])] \
    + [(1, [(0, 1.095), (1, 110.0), (2, d)]) for d in (120.0, -120.0)] \
    + [(1, [(1, 1.095), (0, 110.0), (3, d)]) for d in (120.0, -120.0)]
DMF = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.36), (1, 125.0)]), (1, [(0, 1.10), (1, 122.0), (2, 180.0)]),
       (6, [(2, 1.45), (0, 121.0), (1, 0.0)]), (6, [(2, 1.45), (0, 121.0), (1, 180.0)])] \
    + methyl(4, 2, 0) + methyl(5, 2, 0)
DIMETHYLAMINE = [(7, []), (6, [(0, 1.46)]), (6, [(0, 1.46), (1, 112.0)]), (1, [(0, 1.01), (1, 109.0), (2, 120.0)])] \
    + methyl(1, 0, 2) + methyl(2, 0, 1)


def oxirane():
    """C2H4O: the C-C bond along x, the oxygen above its middle, two
    hydrogens on each carbon out of the ring plane."""
    h = math.sqrt(1.43 ** 2 - 0.735 ** 2)
    rows = [(6, (0.735, 0.0, 0.0)), (6, (-0.735, 0.0, 0.0)), (8, (0.0, 0.0, h))]
    for sx in (1.0, -1.0):
        for sy in (1.0, -1.0):
            rows.append((1, (sx * 1.26, sy * 0.92, -0.33)))
    return rows


def thf():
    """Tetrahydrofuran: a regular pentagon (O at position 0), the carbons 3
    and 4 moved out of its plane in opposite directions (a twist), two
    hydrogens on every carbon."""
    radius = 1.48 / (2 * math.sin(math.radians(36.0)))
    rows, ring = [], []
    for k in range(5):
        a = math.radians(90 + 72 * k)
        z = {2: 0.22, 3: -0.22}.get(k, 0.0)
        ring.append((radius * math.cos(a), radius * math.sin(a), z))
        rows.append((8 if k == 0 else 6, ring[-1]))
    t = math.radians(54.75)
    for k in range(1, 5):
        x, y, z = ring[k]
        d = math.hypot(x, y)
        for s in (1.0, -1.0):
            rows.append((1, (x + 1.09 * math.cos(t) * x / d, y + 1.09 * math.cos(t) * y / d, z + s * 1.09 * math.sin(t))))
    return rows


def para_ring(heavy, far, hydrogen=None):
    """A planar six-ring with the atom `heavy` on carbons 0 and 3 (`far` A out
    along the ring radius; with hydrogen, an O-H hydrogen on each, trans)
    and a hydrogen on the other carbons."""
    rows = [(6, (1.40 * math.cos(math.radians(60 * k)), 1.40 * math.sin(math.radians(60 * k)), 0.0)) for k in range(6)]
    rows += [(1, (2.48 * math.cos(math.radians(60 * k)), 2.48 * math.sin(math.radians(60 * k)), 0.0))
             for k in (1, 2, 4, 5)]
    for k, side in ((0, 1.0), (3, -1.0)):
        c, s = math.cos(math.radians(60 * k)), math.sin(math.radians(60 * k))
        o = (far * c, far * s)
        rows.append((heavy, (o[0], o[1], 0.0)))
        if hydrogen:
            a = math.radians(180.0 - 109.0)
            rows.append((1, (o[0] + 0.96 * (math.cos(a) * c - side * math.sin(a) * s),
                             o[1] + 0.96 * (math.cos(a) * s + side * math.sin(a) * c), 0.0)))
    return rows


def carbon_ring(size, bond, hydrogens, pucker=0.0):
    """A regular ring of `size` carbons (C-C `bond` A; every other carbon
    moved `pucker` A out of the plane) with one (planar, in the plane) or
    two (above and below) hydrogens on each carbon."""
    radius = bond / (2 * math.sin(math.pi / size))
    rows = []
    for k in range(size):
        a = 2 * math.pi * k / size
        c = (radius * math.cos(a), radius * math.sin(a), pucker * (1 if k % 2 else -1))
        rows.append((6, c))
    for k in range(size):
        a = 2 * math.pi * k / size
        x, y, z = rows[k][1]
        if hydrogens == 1:
            rows.append((1, (x + 1.08 * math.cos(a), y + 1.08 * math.sin(a), z)))
        else:
            t = math.radians(57.0)
            for s in (1.0, -1.0):
                rows.append((1, (x + 1.09 * math.cos(t) * math.cos(a), y + 1.09 * math.cos(t) * math.sin(a),
                                 z + s * 1.09 * math.sin(t))))
    return rows


def cubane():
    """C8H8: carbons on the corners of a cube of edge 1.57 A, a hydrogen
    outwards along each corner's diagonal."""
    rows, h = [], 1.57 / 2
    corners = [(sx * h, sy * h, sz * h) for sx in (1, -1) for sy in (1, -1) for sz in (1, -1)]
    rows += [(6, c) for c in corners]
    rows += [(1, tuple(v * (1 + 1.09 / (h * math.sqrt(3))) for v in c)) for c in corners]
    return rows


def cyclobutadiene():
    """C4H4, rectangular: C=C 1.34 and C-C 1.57 A, a hydrogen on each carbon
    along its diagonal."""
    a, b = 1.34 / 2, 1.57 / 2
    corners = [(a, b, 0.0), (-a, b, 0.0), (-a, -b, 0.0), (a, -b, 0.0)]
    d = math.hypot(a, b)
    return [(6, c) for c in corners] + [(1, (c[0] * (1 + 1.08 / d), c[1] * (1 + 1.08 / d), 0.0)) for c in corners]


COVERAGE = {"acetamide": ACETAMIDE, "propionitrile": PROPIONITRILE, "pyrazine": ring6([0, 3]),
            "pyridazine": ring6([0, 1]), "ethyl_formate": ETHYL_FORMATE, "oxirane": oxirane(),
            "ethylene_glycol": ETHYLENE_GLYCOL, "thf": thf(), "dmf": DMF,
            "benzoquinone": para_ring(8, 1.40 + 1.22), "hydroquinone": para_ring(8, 1.40 + 1.37, True),
            "dimethylamine": DIMETHYLAMINE,
            # The small rings and rings of sizes no training molecule has.
            "cyclopropane": carbon_ring(3, 1.51, 2), "cyclobutane": carbon_ring(4, 1.55, 2, 0.12),
            "cubane": cubane(), "cyclobutadiene": cyclobutadiene(), "cot_planar": carbon_ring(8, 1.40, 1)}
COVERAGE_FOLDER = os.path.join(HERE, "coverage")

# Training molecules of the kinds the coverage checks found missing (a C-C
# bond beside an amine nitrogen, a methyl on an alkyne carbon, saturated
# five- and six-rings with and without O or N, ethers beyond dimethyl
# ether, a vicinal diol, secondary and tertiary amines and amides, a phenol,
# an aromatic N-N bond), none of them a held-out or coverage test molecule.
def unit_vector(u):
    n = math.sqrt(sum(a * a for a in u))
    return tuple(a / n for a in u)


def tetrahedral_pair(p, a, b, d):
    """Two substituents d A from ring atom p (ring neighbours a and b), above
    and below the ring, at the tetrahedral angle to each other."""
    u = unit_vector(tuple((p[k] - a[k]) + (p[k] - b[k]) for k in range(3)))
    n = unit_vector(cross(sub(a, p), sub(b, p)))
    t = math.radians(54.75)
    return [tuple(p[k] + d * (math.cos(t) * u[k] + s * math.sin(t) * n[k]) for k in range(3)) for s in (1.0, -1.0)]


def methyl_cartesian(c, b, r=1.09):
    """Three hydrogens on carbon c bonded to atom b (cartesian)."""
    v = unit_vector(sub(c, b))
    w = unit_vector(cross(v, (0.3, 0.5, 0.8)))
    x = cross(v, w)
    t = math.radians(180.0 - 109.47)
    return [(1, tuple(c[k] + r * (math.cos(t) * v[k] + math.sin(t) * (math.cos(f) * w[k] + math.sin(f) * x[k]))
                      for k in range(3))) for f in (0.0, 2.0944, 4.1888)]


def saturated_ring(elements, bond=1.53, pucker=0.25):
    """A puckered ring (alternating out of plane, an envelope for five) of the
    given elements, two hydrogens on every carbon and one on a nitrogen."""
    size = len(elements)
    radius = bond / (2 * math.sin(math.pi / size))
    ring = []
    for k in range(size):
        a = 2 * math.pi * k / size
        z = pucker * ((1 if k % 2 else -1) if size % 2 == 0 else (1.6 if k == 0 else 0.0))
        ring.append((radius * math.cos(a), radius * math.sin(a), z))
    rows = [(z, p) for z, p in zip(elements, ring)]
    for k, z in enumerate(elements):
        pair = tetrahedral_pair(ring[k], ring[k - 1], ring[(k + 1) % size], 1.09 if z == 6 else 1.01)
        rows += [(1, q) for q in (pair if z == 6 else pair[:1] if z == 7 else [])]
    return rows


C3H7NH2 = [(6, []), (6, [(0, 1.53)]), (6, [(1, 1.53), (0, 112.0)]), (7, [(2, 1.47), (1, 112.0), (0, 180.0)]),
           (1, [(3, 1.01), (2, 110.0), (1, 60.0)]), (1, [(3, 1.01), (2, 110.0), (1, -60.0)])] \
    + methyl(0, 1, 2) + [(1, [(1, 1.095), (0, 109.5), (2, d)]) for d in (121.5, -121.5)] \
    + [(1, [(2, 1.095), (3, 109.5), (1, d)]) for d in (121.5, -121.5)]
CH3CCCH3 = [(6, (0, 0, 0.60)), (6, (0, 0, -0.60)), (6, (0, 0, 2.06)), (6, (0, 0, -2.06))] \
    + methyl_cartesian((0, 0, 2.06), (0, 0, 0.60)) + methyl_cartesian((0, 0, -2.06), (0, 0, -0.60))
NC3H9 = [(7, []), (6, [(0, 1.46)]), (6, [(0, 1.46), (1, 111.0)]), (6, [(0, 1.46), (1, 111.0), (2, 124.0)])] \
    + methyl(1, 0, 2) + methyl(2, 0, 3) + methyl(3, 0, 1)
HCONHCH3 = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.36), (1, 125.0)]), (1, [(0, 1.10), (1, 122.0), (2, 180.0)]),
            (6, [(2, 1.45), (0, 121.0), (1, 0.0)]), (1, [(2, 1.01), (0, 119.0), (1, 180.0)])] + methyl(4, 2, 0)
CH3CONC2H6 = [(6, []), (8, [(0, 1.23)]), (7, [(0, 1.37), (1, 122.0)]), (6, [(0, 1.52), (1, 121.0), (2, 180.0)]),
              (6, [(2, 1.46), (0, 121.0), (1, 0.0)]), (6, [(2, 1.46), (0, 121.0), (1, 180.0)])] \
    + methyl(3, 0, 1, 0.0) + methyl(4, 2, 0) + methyl(5, 2, 0)
C3H8O2 = [(6, []), (6, [(0, 1.52)]), (8, [(0, 1.42), (1, 109.0)]), (8, [(1, 1.42), (0, 109.0), (2, 60.0)]),
          (1, [(2, 0.96), (0, 108.5), (1, 180.0)]), (1, [(3, 0.96), (1, 108.5), (0, 180.0)]),
          (6, [(1, 1.52), (0, 110.0), (3, 120.0)]), (1, [(1, 1.095), (0, 109.0), (3, -120.0)])] \
    + [(1, [(0, 1.095), (1, 110.0), (2, d)]) for d in (120.0, -120.0)] + methyl(6, 1, 0)
C4H10O = [(8, []), (6, [(0, 1.42)]), (6, [(0, 1.42), (1, 112.0)]), (6, [(1, 1.52), (0, 108.5), (2, 180.0)]),
          (6, [(2, 1.52), (0, 108.5), (1, 180.0)])] \
    + [(1, [(1, 1.095), (0, 109.5), (3, d)]) for d in (121.5, -121.5)] \
    + [(1, [(2, 1.095), (0, 109.5), (4, d)]) for d in (121.5, -121.5)] + methyl(3, 1, 0) + methyl(4, 2, 0)
# 2-butanol, its methyls anti about the C2-C3 bond (a secondary alcohol).
SC4H9OH = [(6, []), (6, [(0, 1.53)]), (8, [(0, 1.43), (1, 109.0)]), (6, [(0, 1.52), (1, 111.0), (2, 122.0)]),
           (6, [(1, 1.53), (0, 113.0), (3, 180.0)]), (1, [(0, 1.10), (1, 109.0), (2, -122.0)]),
           (1, [(2, 0.97), (0, 108.5), (1, 180.0)])] \
    + [(1, [(1, 1.095), (0, 109.5), (4, d)]) for d in (121.5, -121.5)] + methyl(3, 0, 1) + methyl(4, 1, 0)
# N-ethylacetamide, trans, the ethyl skew as N-ethylformamide's (an amide
# nitrogen's N-ethyl C-C).
CH3CONHC2H5 = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.36), (1, 123.0)]), (6, [(0, 1.52), (1, 122.0), (2, 180.0)]),
               (6, [(2, 1.45), (0, 121.0), (1, 0.0)]), (1, [(2, 1.01), (0, 119.0), (1, 180.0)]),
               (6, [(4, 1.52), (2, 111.0), (0, 110.0)])] \
    + [(1, [(4, 1.095), (2, 109.0), (6, d)]) for d in (121.5, -121.5)] + methyl(6, 4, 2) + methyl(3, 0, 1)
# Methyl propanoate, the ester Z, its ethyl C-C eclipsing the C=O (a second
# ester, for the alkoxy O-C of an ester).
C2H5COOCH3 = [(6, []), (8, [(0, 1.21)]), (8, [(0, 1.35), (1, 123.0)]), (6, [(0, 1.51), (1, 125.0), (2, 180.0)]),
              (6, [(2, 1.44), (0, 115.0), (1, 0.0)]), (6, [(3, 1.53), (0, 113.0), (1, 0.0)]),
              (1, [(3, 1.09), (0, 108.5), (5, 120.0)]), (1, [(3, 1.09), (0, 108.5), (5, -120.0)])] \
    + methyl(5, 3, 0) + methyl(4, 2, 0)
C6H5OH = ring6([], [(8, 1.36, 0.0)])
C6H5OH = C6H5OH + [(1, (1.39 + 1.36 + 0.96 * math.cos(math.radians(71.0)), 0.96 * math.sin(math.radians(71.0)), 0.0))]


# 3-methylpyridazine from pyridazine's B3LYP/def2-SVP optimum
# (bench/models/coverage/) with a methyl in place of the hydrogen on C3:
# from a regular hexagon the SCF of the first step fell into a state 0.4 Eh
# above the ground state and the optimisation stretched the N-N bond.
C4H3N2CH3 = [(7, (1.342068, 0.009121, 0.0)), (7, (0.678933, 1.157705, 0.0)), (6, (-0.654786, 1.151946, 0.0)),
             (6, (-1.422285, -0.020473, 0.0)), (6, (-0.728872, -1.221498, 0.0)), (6, (0.670222, -1.143035, 0.0)),
             (1, (-2.514192, 0.022118, 0.0)), (1, (-1.237941, -2.188413, 0.0)), (1, (1.289324, -2.046282, 0.0)),
             (6, (-1.302266, 2.505005, 0.0))] + methyl_cartesian((-1.302266, 2.505005, 0.0), (-0.654786, 1.151946, 0.0))


def small_ring(elements, bond, methyl=False):
    """A planar three- or four-ring of the given elements (two hydrogens on
    each carbon, one on a nitrogen, none on an oxygen); with methyl, a methyl
    in place of the first hydrogen of the first carbon."""
    size = len(elements)
    radius = bond / (2 * math.sin(math.pi / size))
    ring = [(radius * math.cos(2 * math.pi * k / size), radius * math.sin(2 * math.pi * k / size), 0.0)
            for k in range(size)]
    rows = [(z, p) for z, p in zip(elements, ring)]
    placed = False
    for k, z in enumerate(elements):
        pair = tetrahedral_pair(ring[k], ring[k - 1], ring[(k + 1) % size], 1.09 if z == 6 else 1.01)
        for q in pair if z == 6 else pair[:1] if z == 7 else []:
            if methyl and z == 6 and not placed:
                c = tuple(ring[k][i] + (q[i] - ring[k][i]) * 1.51 / 1.09 for i in range(3))
                rows += [(6, c)] + methyl_cartesian(c, ring[k])
                placed = True
            else:
                rows.append((1, q))
    return rows


def outward(rows, at, r):
    """The heavy atom nearest to the hydrogen of row `at` and the point r A
    from it along that bond."""
    h = rows[at][1]
    parent = min((p for z, p in rows if z != 1), key=lambda p: math.dist(p, h))
    d = math.dist(parent, h)
    return parent, tuple(parent[k] + (h[k] - parent[k]) * r / d for k in range(3))


def methylated(rows, at, r=1.51):
    """Cartesian rows with a methyl in place of the hydrogen of row `at` (on
    the heavy atom nearest to it, r A out along that bond)."""
    parent, c = outward(rows, at, r)
    return rows[:at] + [(6, c)] + rows[at + 1:] + methyl_cartesian(c, parent)


def hydroxylated(rows, at, ref, turn, r=1.42):
    """Cartesian rows with a hydroxyl in place of the hydrogen of row `at`
    (the O r A out along that bond), its hydrogen (appended) at the dihedral
    `turn` (degrees) against the atom of row `ref` about the new C-O bond."""
    return substituted(rows, at, ref, 8, r, [turn])


def substituted(rows, at, ref, z, r, turns):
    """Cartesian rows with an O (z 8), N (7) or C (6) in place of the hydrogen
    of row `at` (r A out along that bond), its hydrogens (appended) at the
    dihedrals `turns` (degrees) against the atom of row `ref` about the new
    bond."""
    parent, x = outward(rows, at, r)
    bond, angle = {8: (0.97, 108.5), 7: (1.015, 110.0), 6: (1.095, 109.5)}[z]
    return rows[:at] + [(z, x)] + rows[at + 1:] \
        + [(1, place(x, parent, rows[ref][1], bond, math.radians(angle), math.radians(t))) for t in turns]


# The third round: a methyl beside a five-ring ether (3-methyltetrahydrofuran,
# the methyl on C3, rows 7 and 8 holding C3's hydrogens), an open-chain
# secondary amine (N-methylethylamine, all-anti) and a quinone
# (2-methyl-1,4-benzoquinone, the methyl in place of the hydrogen on C2).
C2H5NHCH3 = [(6, []), (6, [(0, 1.52)]), (7, [(1, 1.46), (0, 110.0)]), (6, [(2, 1.46), (1, 112.0), (0, 180.0)]),
             (1, [(2, 1.01), (1, 109.0), (0, 60.0)])] + methyl(0, 1, 2) \
    + [(1, [(1, 1.095), (0, 109.5), (2, d)]) for d in (121.5, -121.5)] + methyl(3, 2, 1)

# The amides with an acyl C-C of the third training round (a primary and a
# secondary one): propanamide and N-methylpropanamide, C=O eclipsing the C-C.
C2H5CONH2 = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.37), (1, 122.5)]), (6, [(0, 1.52), (1, 122.0), (2, 180.0)]),
             (1, [(2, 1.01), (0, 119.0), (1, 0.0)]), (1, [(2, 1.01), (0, 121.0), (1, 180.0)]),
             (6, [(3, 1.53), (0, 112.0), (1, 0.0)]), (1, [(3, 1.09), (0, 108.5), (6, 120.0)]),
             (1, [(3, 1.09), (0, 108.5), (6, -120.0)])] + methyl(6, 3, 0)
C2H5CONHCH3 = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.36), (1, 122.5)]), (6, [(0, 1.52), (1, 121.0), (2, 180.0)]),
               (6, [(2, 1.45), (0, 121.0), (1, 0.0)]), (1, [(2, 1.01), (0, 119.0), (1, 180.0)]),
               (6, [(3, 1.53), (0, 112.0), (1, 0.0)]), (1, [(3, 1.09), (0, 108.5), (6, 120.0)]),
               (1, [(3, 1.09), (0, 108.5), (6, -120.0)])] + methyl(4, 2, 0) + methyl(6, 3, 0)

# The eighth round: a tertiary carbinol (2-methyl-2-propanol, staggered)
# and a primary alcohol branched next to its carbinol carbon
# (2-methyl-1-butanol; its ethyl's C-C anti to the carbinol C-C, the O-H
# at -60 degrees against the carbinol C-C: 0.44 and 0.52 kcal/mol below
# the B3LYP optima from 180 and 60 degrees).
TC4H9OH = [(6, []), (8, [(0, 1.43)]), (1, [(1, 0.97), (0, 108.5)]), (6, [(0, 1.53), (1, 105.0), (2, 180.0)]),
           (6, [(0, 1.53), (1, 110.0), (2, 60.0)]), (6, [(0, 1.53), (1, 110.0), (2, -60.0)])] \
    + methyl(3, 0, 1) + methyl(4, 0, 1) + methyl(5, 0, 1)


def methylbutanol(oh):
    """2-methyl-1-butanol: the carbinol carbon, its O, the methine carbon
    (its methyl anti to the O), the ethyl's CH2 and CH3 (anti to the
    carbinol carbon), the O-H at the dihedral oh against the C-C."""
    return [(6, []), (8, [(0, 1.43)]), (6, [(0, 1.53), (1, 111.0)]),
            (6, [(2, 1.53), (0, 111.0), (1, 180.0)]), (6, [(2, 1.54), (0, 111.0), (1, -60.0)]),
            (1, [(2, 1.10), (0, 108.0), (1, 60.0)]), (1, [(1, 0.97), (0, 108.5), (2, oh)]),
            (6, [(4, 1.53), (2, 113.0), (0, 180.0)])] \
        + [(1, [(0, 1.095), (2, 109.5), (1, d)]) for d in (121.5, -121.5)] + methyl(3, 2, 0) \
        + [(1, [(4, 1.095), (2, 109.0), (7, d)]) for d in (121.5, -121.5)] + methyl(7, 4, 2)


# The ninth round: a quaternary all-carbon centre (2,2-dimethylbutane,
# staggered, the ethyl's methyl anti to a methyl) and an N-C-C-O chain
# (1-amino-2-propanol: 2-aminoethanol's gauche chain, the O-H donating to
# the N, H...N 2.09 A, a methyl in place of one of the carbinol carbon's
# hydrogens: the lowest of four B3LYP optima, from the methyl's two places
# and two turns of the N-Hs, 1.2, 3.6 and 4.3 kcal/mol below the others).
NEOHEXANE = [(6, []), (6, [(0, 1.54)]), (6, [(0, 1.535), (1, 109.47)]), (6, [(0, 1.535), (1, 109.47), (2, 120.0)]),
             (6, [(0, 1.535), (1, 109.47), (2, -120.0)]), (6, [(1, 1.53), (0, 116.0), (2, 180.0)])] \
    + [(1, [(1, 1.095), (0, 108.0), (5, d)]) for d in (121.5, -121.5)] \
    + methyl(2, 0, 1) + methyl(3, 0, 1) + methyl(4, 0, 1) + methyl(5, 1, 0)


def aminoethanol(lone_pair):
    """2-aminoethanol, N-C-C-O gauche, the O-H turned toward the N, the N's
    lone pair at the dihedral lone_pair against the C-C."""
    return [(6, []), (6, [(0, 1.52)]), (8, [(0, 1.42), (1, 109.0)]), (7, [(1, 1.47), (0, 110.0), (2, 60.0)]),
            (1, [(2, 0.97), (0, 107.0), (1, -50.0)])] \
        + [(1, [(3, 1.015), (1, 110.0), (0, lone_pair + d)]) for d in (120.0, -120.0)] \
        + [(1, [(0, 1.095), (1, 109.5), (2, d)]) for d in (120.0, -120.0)] \
        + [(1, [(1, 1.095), (0, 109.5), (3, d)]) for d in (120.0, -120.0)]


def pentanol3(turn2, turn3, oh):
    """3-pentanol, each ethyl's methyl at the dihedral given against the
    other ethyl's CH2 (180: the chain's zigzag), the O-H at oh against the
    first ethyl's C-C."""
    return [(6, []), (8, [(0, 1.43)]), (6, [(0, 1.53), (1, 109.0)]), (6, [(0, 1.53), (1, 109.0), (2, 122.0)]),
            (1, [(0, 1.10), (1, 108.0), (2, -118.0)]),
            (6, [(2, 1.53), (0, 113.0), (3, turn2)]), (6, [(3, 1.53), (0, 113.0), (2, turn3)]),
            (1, [(1, 0.97), (0, 108.5), (2, oh)])] \
        + [(1, [(c, 1.095), (0, 108.5), (m, d)]) for c, m in ((2, 5), (3, 6)) for d in (121.5, -121.5)] \
        + methyl(5, 2, 0) + methyl(6, 3, 0)


def methylpropanediol(oh2, oh3):
    """2-methyl-1,2-propanediol, O-C-C-O gauche (60 degrees), the primary
    O-H at the dihedral oh2 against the C-C, the tertiary one at oh3 (-50:
    donating to the other oxygen)."""
    return [(6, []), (6, [(0, 1.53)]), (8, [(0, 1.42), (1, 111.0)]), (8, [(1, 1.43), (0, 106.0), (2, 60.0)]),
            (6, [(1, 1.53), (0, 110.0), (2, 180.0)]), (6, [(1, 1.53), (0, 110.0), (2, -60.0)]),
            (1, [(2, 0.97), (0, 107.0), (1, oh2)]), (1, [(3, 0.97), (1, 107.0), (0, oh3)])] \
        + [(1, [(0, 1.095), (1, 109.5), (2, d)]) for d in (120.0, -120.0)] + methyl(4, 1, 0) + methyl(5, 1, 0)


def aminated(rows, o, h, nh):
    """The rows of an alcohol with an NH2 for its OH: the O of row o becomes
    an N (1.47 A from its carbon), its H (row h, on no later row's
    references) two N-Hs at the dihedrals nh and nh + 120 on the same
    references (the lone pair 120 back)."""
    refs, oh = rows[o][1], rows[h][1]
    return rows[:o] + [(7, [(refs[0][0], 1.47)] + refs[1:])] + rows[o + 1:h] \
        + [(1, [(o, 1.015), oh[1], (oh[2][0], nh + d)]) for d in (0.0, 120.0)] + rows[h + 1:]


def methyl_aminoethanol(carbon, turn, lone_pair):
    """aminoethanol(lone_pair) with a methyl in place of a hydrogen of its
    carbinol carbon (carbon 0: 1-amino-2-propanol) or of its amine carbon
    (carbon 1: 2-amino-1-propanol), at the dihedral `turn` (120 or -120)
    against that carbon's O or N."""
    other, hetero = (1, 2) if carbon == 0 else (0, 3)
    return methyl_for(aminoethanol(lone_pair), 7 + 2 * carbon + (0 if turn > 0.0 else 1),
                      [(carbon, (1.52, 1.53)[carbon]), (other, 110.0), (hetero, turn)])


def ethylcyclopropane(turn):
    """Ethylcyclopropane, its methyl at the dihedral `turn` against the ring
    C-H (180: over the ring; 60: gauche, anti to a ring C-C)."""
    return [(6, []), (6, [(0, 1.51)]), (6, [(0, 1.51), (1, 60.0)]),
            (6, [(0, 1.51), (1, 119.0), (2, 105.0)]), (1, [(0, 1.085), (1, 118.0), (2, -105.0)])] \
        + [(1, [(a, 1.085), (0, 118.0), (b, d)]) for a, b in ((1, 2), (2, 1)) for d in (105.0, -105.0)] \
        + [(6, [(3, 1.53), (0, 113.0), (4, turn)])] \
        + [(1, [(3, 1.095), (0, 109.0), (9, d)]) for d in (121.5, -121.5)] + methyl(9, 3, 0)


def aminopropanol3(ccco, nccc, oh, lone_pair):
    """3-amino-1-propanol: C-C-C-O at ccco, N-C-C-C at nccc, the O-H at oh
    against the C-C, the N's lone pair at lone_pair against the C-C."""
    return [(6, []), (6, [(0, 1.53)]), (8, [(1, 1.42), (0, 111.0)]), (6, [(0, 1.53), (1, 114.0), (2, ccco)]),
            (7, [(3, 1.47), (0, 112.0), (1, nccc)]), (1, [(2, 0.97), (1, 107.0), (0, oh)])] \
        + [(1, [(4, 1.015), (3, 110.0), (0, lone_pair + d)]) for d in (120.0, -120.0)] \
        + [(1, [(c, 1.095), (b, 109.5), (a, d)]) for c, b, a in ((0, 1, 3), (1, 0, 2), (3, 0, 4))
           for d in (120.0, -120.0)]


def cyclopropyl(z, r):
    """The ring of ethylcyclopropane with its hydrogens (rows 4 to 8, row 4
    the ring C-H), the ethyl an O or N (z, row 3) r A from the ring."""
    rows = ethylcyclopropane(60.0)
    return rows[:3] + [(z, [(0, r)] + rows[3][1][1:])] + rows[4:9]


# 3-amino-1-propanol's lowest chain, the O-H donating to the N (the
# eleventh held-out set's), with its methyl derivatives below.
AMINOPROPANOL3 = aminopropanol3(60.0, -60.0, -30.0, 30.0)


def methyl_aminopropanol3(turn):
    """3-amino-2-methyl-1-propanol: AMINOPROPANOL3 with a methyl in place of
    a hydrogen of its middle carbon, at the dihedral `turn` (120 or -120)
    against the C-C-C."""
    return methyl_for(AMINOPROPANOL3, 8 if turn > 0.0 else 9, [(0, 1.53), (1, 110.0), (3, turn)])


def cyclopropylamine(turns):
    """Cyclopropylamine: cyclopropyl's ring with an N on its C1 (row 3), the
    N-Hs at the dihedrals `turns` against the ring C-H."""
    return cyclopropyl(7, 1.45) + [(1, [(3, 1.015), (0, 110.0), (4, d)]) for d in turns]


def trans_methyl(rows):
    """Cyclopropyl's z-matrix rows with a methyl in place of the C2 hydrogen
    on the other face from the C1 substituent (row 5)."""
    return methyl_for(rows, 5)


def methyl_cyclopropylamine(turns):
    """trans-2-methylcyclopropan-1-amine: trans_methyl(cyclopropylamine(turns))."""
    return trans_methyl(cyclopropylamine(turns))


def methyl_cyclobutylamine(turns):
    """cis-3-methylcyclobutan-1-amine, puckered, the N and the methyl each in
    place of an equatorial hydrogen (rows 5 and 9), the N-Hs at the dihedrals
    `turns` against the axial ring C-H beside them."""
    return methylated(substituted(saturated_ring([6, 6, 6, 6], 1.55, 0.2), 5, 4, 7, 1.46, turns), 9)


def hydroxy_chain4(far, occc, cccc, cccx, oh, turns):
    """HO-CH2-CH2-CH2-CH2-X, X an amine N (far 7) or a second O-H oxygen
    (far 8): O-C-C-C at occc, C-C-C-C at cccc, C-C-C-X at cccx, the O-H at
    oh against the C-C, the hydrogens of X at the dihedrals `turns` against
    the C-C."""
    bond, angle, h, hangle = {7: (1.47, 112.0, 1.015, 110.0), 8: (1.42, 111.0, 0.97, 107.0)}[far]
    return [(6, []), (6, [(0, 1.53)]), (8, [(0, 1.42), (1, 111.0)]), (6, [(1, 1.53), (0, 113.0), (2, occc)]),
            (6, [(3, 1.53), (1, 113.0), (0, cccc)]), (far, [(4, bond), (3, angle), (1, cccx)]),
            (1, [(2, 0.97), (0, 107.0), (1, oh)])] \
        + [(1, [(5, h), (4, hangle), (3, d)]) for d in turns] \
        + [(1, [(c, 1.095), (b, 109.5), (a, d)]) for c, b, a in ((0, 1, 2), (1, 0, 3), (3, 1, 4), (4, 3, 5))
           for d in (120.0, -120.0)]


def amino_pentanol(side):
    """5-amino-2-pentanol: 4-amino-1-butanol's chain with the O-H donating to
    the N (the twelfth held-out set's lowest), a methyl in place of a
    hydrogen of the carbinol carbon on the side given (1 or -1)."""
    rows = hydroxy_chain4(7, 60.0, -90.0, 90.0, -30.0, [-45.0 + d for d in (120.0, -120.0)])
    return methyl_for(rows, 9 if side > 0 else 10, [(0, 1.52), (1, 110.0), (2, 120.0 * side)])


def cyclopropanol(oh):
    """Cyclopropanol: cyclopropyl's ring with an O on its C1, the O-H at the
    dihedral oh against the ring C-H there."""
    return cyclopropyl(8, 1.41) + [(1, [(3, 0.97), (0, 108.0), (4, oh)])]


def cyclopropylmethanol(oh, turn=60.0):
    """Cyclopropylmethanol as ethylcyclopropane(turn) (the C-O at the
    dihedral `turn` against the ring C-H), an O for its methyl, the O-H at
    the dihedral oh against the ring C-C."""
    rows = ethylcyclopropane(turn)
    return rows[:9] + [(8, [(3, 1.42)] + rows[9][1][1:])] + rows[10:12] + [(1, [(9, 0.97), (3, 108.5), (0, oh)])]


def methyl_cyclopropanol(oh):
    """1-methylcyclopropan-1-ol: cyclopropanol(oh) with a methyl for the ring
    C-H beside the O (the O-H's dihedral oh against the methyl)."""
    return methyl_for(cyclopropanol(oh), 4)


def cyclobutylmethyl(turn):
    """Methylcyclobutane, puckered, the methyl equatorial, its hydrogen of
    row 14 at the dihedral `turn` against the ring C-H (the place of a
    CH2-X's X)."""
    return substituted(saturated_ring([6, 6, 6, 6], 1.55, 0.2), 5, 4, 6, 1.52, [turn + 120.0, turn - 120.0, turn])


def ring_methanamine(turn, turns):
    """Cyclobutylmethanamine: cyclobutylmethyl(turn) with an N for the
    hydrogen of row 14, the N-Hs at the dihedrals `turns` against the ring
    carbon."""
    return substituted(cyclobutylmethyl(turn), 14, 0, 7, 1.47, turns)


def cyclobutylethyl(turn, row, z, turns):
    """2-cyclobutylethanol (z 8) or 2-cyclobutylethanamine (z 7):
    cyclobutylmethyl(turn) with a carbon for the hydrogen of row 14, the
    heavy atom z for the new carbon's hydrogen of row `row` (15: C-C-C-X
    anti; 16, 17: gauche), its hydrogens at the dihedrals `turns` against the
    CH2 beside it."""
    rows = substituted(cyclobutylmethyl(turn), 14, 0, 6, 1.53, [180.0, 60.0, -60.0])
    return substituted(rows, row, 5, z, {7: 1.47, 8: 1.42}[z], turns)


def methyl_cyclopentylamine(amine, turns):
    """1-methylcyclopentan-1-amine: an envelope, the N (in place of the flap
    hydrogen of row `amine`, 5 or 6) and a methyl on the flap carbon, the
    N-Hs at the dihedrals `turns` against the methyl."""
    other = 11 - amine
    return methylated(substituted(saturated_ring([6] * 5), amine, other, 7, 1.46, turns), other)


# Rings and chains that several starts build on: cyclobutane, oxetane and
# oxolane puckered as saturated_ring makes them, ethane-1,2-diamine as
# 2-aminoethanol with an NH2 for its OH (the N-H toward the other N) and
# 1,3-diaminopropane as 3-amino-1-propanol so; aziridine and azetidine
# (puckered, its N-H equatorial) as small_ring and saturated_ring make them,
# AZETIDINE_AXIAL the azetidine with its N-H (row 10) in the axial place,
# and 1-ethylaziridine (aziridine_ethyl) that the N-alkyl aziridines grow
# from.
CYCLOBUTANE = saturated_ring([6] * 4, 1.55, 0.2)
OXETANE = saturated_ring([6, 6, 6, 8], 1.50, 0.2)
OXOLANE = saturated_ring([8, 6, 6, 6, 6], 1.48)
AZIRIDINE = small_ring([6, 6, 7], 1.48)
AZETIDINE = saturated_ring([6, 6, 6, 7], 1.52, 0.2)
AZETIDINE_AXIAL = AZETIDINE[:10] \
    + [(1, tetrahedral_pair(AZETIDINE[3][1], AZETIDINE[2][1], AZETIDINE[0][1], 1.01)[1])]
# 1-Ethylazetidine, the ethyl equatorial in place of the N-H: the CH2 (row
# 10) with its methyl carbon (row 11) anti to the ring carbon of row 0, the
# methyl's hydrogens (rows 14, 15 and 16) at 180, 60 and -60 degrees against
# the N.
AZETIDINE_ETHYL = substituted(substituted(AZETIDINE, 10, 0, 6, 1.47, [180.0, -60.0, 60.0]), 11, 3, 6, 1.52,
                              [180.0, 60.0, -60.0])


def aziridine_ethyl(turn):
    """1-Ethylaziridine: AZIRIDINE with a CH2 for its N-H (row 7), the
    methyl carbon (row 8) at the dihedral `turn` against the ring carbon of
    row 0 about the N-C bond (145: anti to the bisector of the ring
    carbons; -35: between them, anti to the lone pair), the methyl's
    hydrogens (rows 11, 12, 13) at 180, 60 and -60 degrees against the N."""
    ch3 = substituted(AZIRIDINE, 7, 0, 6, 1.47, [turn, turn + 120.0, turn - 120.0])
    return substituted(ch3, 8, 2, 6, 1.52, [180.0, 60.0, -60.0])


def aziridinyl_cyclopropane(turn):
    """1-Cyclopropylaziridine: cyclopropyl's ring with the aziridine's N on
    its C1 (row 3), the aziridine's carbons (rows 9 and 10) and their
    hydrogens after it, row 9 at the dihedral `turn` against the ring C-H
    (row 4) about the C-N bond (-36: the C-H between the aziridine's
    carbons; 144: the C-H anti to them, toward the lone pair)."""
    rows = cyclopropyl(7, 1.45)
    return rows + [(6, [(3, 1.47), (0, 118.0), (4, turn)]), (6, [(3, 1.47), (9, 60.0), (0, -105.0)])] \
        + [(1, [(c, 1.085), (3, 118.0), (o, d)]) for c, o in ((9, 10), (10, 9)) for d in (105.0, -105.0)]


# 2-(aziridin-1-yl)ethanol as 1-ethylaziridine with an O for a methyl
# hydrogen, N-C-C-O gauche, the O-H toward the N's lone pair (its held-out
# start, and the chain a methyl on the carbinol carbon grows from; rows 11
# and 13 are the carbinol carbon's hydrogens, anti and gauche to the N).
AZIRIDINYLETHANOL = hydroxylated(aziridine_ethyl(145.0), 12, 7, -60.0)
# (Azetidin-3-yl)methanol, the CH2OH axial (for the C3 hydrogen of row 7),
# its C-O anti to the methine C-H and its O-H eclipsing the ring C-C,
# donating across the ring to the N (its held-out start, and the ring an
# N-methyl grows on; row 10 is the equatorial N-H).
AZETIDINYLMETHANOL = hydroxylated(substituted(AZETIDINE, 7, 6, 6, 1.52, [-60.0, 60.0, 180.0]), 13, 1, 60.0)
ETHANEDIAMINE = aminated(aminoethanol(-60.0), 2, 4, -50.0)
DIAMINOPROPANE13 = aminated(aminopropanol3(60.0, -60.0, 0.0, 30.0), 2, 5, -30.0)
TRAINING_ADDED = {"C2H5CONH2": C2H5CONH2, "C2H5CONHCH3": C2H5CONHCH3,
                  "C3H7NH2": C3H7NH2, "CH3CCCH3": CH3CCCH3, "C5H10": saturated_ring([6] * 5),
                  "C6H12": saturated_ring([6] * 6), "C5H10O": saturated_ring([8, 6, 6, 6, 6, 6], 1.48),
                  "C4H8NH": saturated_ring([7, 6, 6, 6, 6], 1.50), "C5H10NH": saturated_ring([7, 6, 6, 6, 6, 6], 1.50),
                  "NC3H9": NC3H9, "HCONHCH3": HCONHCH3, "CH3CONC2H6": CH3CONC2H6, "C3H8O2": C3H8O2,
                  "C4H10O": C4H10O, "C6H5OH": C6H5OH, "C4H3N2CH3": C4H3N2CH3,
                  # Three- and four-rings without and with an O or N (the
                  # coverage test molecules cyclopropane, cyclobutane and
                  # oxirane left out).
                  "C3H5CH3": small_ring([6, 6, 6], 1.51, True), "C2H3OCH3": small_ring([6, 6, 8], 1.46, True),
                  "C2H4NH": small_ring([6, 6, 7], 1.48), "C4H7CH3": small_ring([6, 6, 6, 6], 1.55, True),
                  "oxetane": small_ring([6, 6, 6, 8], 1.50), "C3H6NH": small_ring([6, 6, 6, 7], 1.52),
                  "C4H7OCH3": methylated(OXOLANE, 7), "C2H5NHCH3": C2H5NHCH3,
                  "C6H3O2CH3": methylated(para_ring(8, 1.40 + 1.22), 6), "sC4H9OH": SC4H9OH,
                  "CH3CONHC2H5": CH3CONHC2H5, "C2H5COOCH3": C2H5COOCH3,
                  "tC4H9OH": TC4H9OH, "aC5H11OH": methylbutanol(-60.0), "neoC6H14": NEOHEXANE,
                  "NH2C3H6OH": methyl_aminoethanol(0, 120.0, 60.0),
                  # An N-C-C-C-O chain (3-amino-2-methyl-1-propanol, the O-H
                  # donating to the N, H...N 1.92 A; 0.35 kcal/mol below the
                  # methyl's other place), amines on a three- and a four-ring
                  # (trans-2-methylcyclopropan-1-amine, the lone pair anti to
                  # the ring C-H, 2.1 kcal/mol below either gauche turn;
                  # cis-3-methylcyclobutan-1-amine puckered, both groups
                  # equatorial, the lone pair gauche to the ring C-H, 0.71
                  # below it anti) and 1,1-dimethylcyclobutane.
                  "NH2C4H8OH": methyl_aminopropanol3(120.0), "C3H4MeNH2": methyl_cyclopropylamine((60.0, -60.0)),
                  "C4H6MeNH2": methyl_cyclobutylamine([180.0, -60.0]),
                  "C4H6Me2": methylated(methylated(CYCLOBUTANE, 5), 4),
                  # N-C-C-C-C-O and O-C-C-C-C-O chains (5-amino-2-pentanol,
                  # the O-H donating to the N across 4-amino-1-butanol's
                  # chain, H...N 1.82 A, 1.3 kcal/mol below the methyl's
                  # other place; 1,4-butanediol, one O-H donating to the
                  # other O, H...O 1.82 A, the other O-H gauche, 0.15 below
                  # it anti and 1.7 below its other gauche turn), ring
                  # carbons with a methyl and an amine or an O-H
                  # (1-methylcyclopentan-1-amine an envelope, the N axial on
                  # its flap, the lone pair anti to the methyl, 1.2 below
                  # the N equatorial and 1.1 below the lone pair gauche;
                  # 1-methylcyclopropan-1-ol, the O-H gauche to the methyl,
                  # 2.0 below it anti) and a CH2-N on a four-ring
                  # (cyclobutylmethanamine puckered, the CH2NH2 equatorial,
                  # its C-N gauche to the ring C-H, the lone pair anti to
                  # the ring carbon; 0.22 below the C-N anti, 0.52 below the
                  # lone pair gauche).
                  "HOC4H8OH": hydroxy_chain4(8, 60.0, -90.0, 90.0, -30.0, [60.0]), "NH2C5H10OH": amino_pentanol(1),
                  "C5H8MeNH2": methyl_cyclopentylamine(6, [60.0, -60.0]),
                  "C3H4MeOH": methyl_cyclopropanol(60.0), "C4H7CH2NH2": ring_methanamine(60.0, [60.0, -60.0]),
                  # An O-H on a three-ring carbon without a methyl beside it
                  # (trans-2-methylcyclopropan-1-ol, the O-H at 60 degrees
                  # against the ring C-H, 0.11 kcal/mol below it at -60 and
                  # 2.1 below it anti), a CH2-O on a three-ring
                  # ((trans-2-methylcyclopropyl)methanol, the C-O gauche to
                  # the ring C-H on the methyl's side, the O-H over a ring
                  # C-C; 0.03 below the C-O gauche on the other side, 0.57
                  # below it over the ring, 0.9 and 1.1 below the O-H's other
                  # turns) and a CH2-CH2-X on a four-ring (both puckered, the
                  # chain equatorial, its first C-C gauche to the ring C-H:
                  # 2-cyclobutylethanol C-C-C-O gauche, 0.10 below the other
                  # gauche and 0.49 below it anti; 2-cyclobutylethanamine
                  # C-C-C-N anti, the lone pair anti to the CH2, 0.15 below
                  # C-C-C-N gauche and 0.31 below the lone pair gauche; the
                  # first C-C anti to the ring C-H lies 1.7 above in both).
                  "MeC3H4OH": trans_methyl(cyclopropanol(60.0)),
                  "MeC3H4CH2OH": trans_methyl(cyclopropylmethanol(60.0, 60.0)),
                  "C4H7C2H4OH": cyclobutylethyl(60.0, 17, 8, [-60.0]),
                  "C4H7C2H4NH2": cyclobutylethyl(60.0, 15, 7, [60.0, -60.0]),
                  # Two diamines, each with an N-H donating to the other N:
                  # ethane-1,2-diamine N-C-C-N gauche (57 degrees, H...N
                  # 2.51 A; 0.15 kcal/mol below the other lone-pair turn of
                  # the donor, 0.90 and 1.26 below the acceptor's turned
                  # away); 2-methylpropane-1,3-diamine both chain bonds
                  # gauche (N-C-C-C 68 and -62 degrees, H...N 2.22 A), the
                  # methyl in place of the central carbon's hydrogen of row
                  # 9 (0.54 kcal/mol below it in the other place, 1.18 below
                  # the all-anti chain, 1.8 to 3.6 below the other turns).
                  "NH2C2H4NH2": ETHANEDIAMINE,
                  "NH2iC4H8NH2": methyl_for(DIAMINOPROPANE13, 9),
                  # A primary amine on an open chain's secondary carbon
                  # (pentan-3-amine, both ethyls anti along the chain, the
                  # lone pair anti to the methine C-H; 0.92 kcal/mol below
                  # it gauche and 1.0 to 1.6 below an ethyl turned gauche).
                  "Et2CHNH2": aminated(pentanol3(180.0, 180.0, 60.0), 1, 7, -60.0),
                  # Methyls on saturated rings, beside the ring's O or N
                  # where it has one, each in place of an equatorial
                  # hydrogen (the one nearest the ring's mean plane):
                  # methylcyclopentane (on the envelope's flap),
                  # 2-methylazetidine (the N-H equatorial too),
                  # 2-methyloxetane, 3-methylpyrrolidine,
                  # 2-methyltetrahydropyran and 2-methylpiperidine (chairs;
                  # the piperidine's N-H axial, as the training piperidine's).
                  "C5H9CH3": methylated(saturated_ring([6] * 5), 5),
                  "C3H5NHCH3": methylated(saturated_ring([6, 6, 6, 7], 1.52, 0.2), 9),
                  "C3H5OCH3": methylated(saturated_ring([6, 6, 6, 8], 1.50, 0.2), 9),
                  "C4H7NHCH3": methylated(saturated_ring([7, 6, 6, 6, 6], 1.50), 8),
                  "C5H9OCH3": methylated(saturated_ring([8, 6, 6, 6, 6, 6], 1.48), 6),
                  "C5H9NHCH3": methylated(saturated_ring([7, 6, 6, 6, 6, 6], 1.50), 7),
                  # Methyls on both carbons of a three-ring:
                  # trans-2,3-dimethylaziridine (C-C-C-C 146 degrees, the
                  # N-H cis to one methyl, H-N-C-C 8 degrees, and trans to
                  # the other, -144) from its invertomer's start, the
                  # methyls on rows 4 and 5 (the same form, 0.0025 kcal/mol
                  # below it from rows 3 and 6);
                  # 2,2,3-trimethyloxirane the third methyl on row 8 (the
                  # mirror image, 0.0012 below it on row 9: the methyls'
                  # turns settle the same from either start).
                  "C2H2Me2NH": methylated(methylated(small_ring([6, 6, 7], 1.48), 4), 5),
                  "C2HMe3O": methylated(methylated(small_ring([6, 6, 8], 1.46, True), 7), 8),
                  # Saturated rings with an alkyl on the N, each alkyl in
                  # place of the N-H, the lowest B3LYP/def2-SVP optimum of
                  # one to three starts: 1-methylaziridine;
                  # 1,3-dimethylazetidine puckered (C-C-C-N 18 degrees) as
                  # its cis invertomer, both methyls equatorial (the C3 one
                  # for row 6, the N one for the equatorial N-H of row 10;
                  # 0.29 kcal/mol below the trans one: from the N-methyl
                  # axial the ring flips, the C3 methyl axial and the
                  # N-methyl equatorial); 1-ethylpyrrolidine an envelope at
                  # the N, the ethyl pseudo-equatorial, its methyl anti to
                  # one ring carbon (started at 180 degrees against row 1,
                  # C-N-C-C 170, -67 to the other carbon; 0.004 kcal/mol
                  # below the mirror image from 60, 1.57 below the methyl
                  # between the ring carbons, anti to the lone pair, from
                  # -60); 1-methylpiperidine a chair, the N-methyl
                  # equatorial (N at ring place 1, row 8; 3.57 kcal/mol
                  # below it axial, the chair kept).
                  "C2H4NCH3": methylated(small_ring([6, 6, 7], 1.48), 7, 1.46),
                  "C3H5MeNCH3": methylated(methylated(saturated_ring([6, 6, 6, 7], 1.52, 0.2), 6), 10, 1.46),
                  "C4H8NC2H5": substituted(substituted(saturated_ring([7, 6, 6, 6, 6], 1.50), 5, 1, 6, 1.47,
                                                       [180.0, -60.0, 60.0]), 14, 0, 6, 1.52, [180.0, 60.0, -60.0]),
                  "C5H10NCH3": methylated(saturated_ring([6, 7, 6, 6, 6, 6], 1.50), 8, 1.46),
                  # Small saturated rings with two hydroxyls across a C-C, two
                  # methyls on one ring carbon or an alkyl on the N, the lowest
                  # B3LYP/def2-SVP optimum of one to six starts:
                  # trans-cyclopropane-1,2-diol its second O for row 5, the C2
                  # hydrogen on the face away from the first, one O-H turned
                  # toward the ring CH2 (H-C-O-H 74 degrees, -74 against the
                  # CH2) and the other over the C-C between the hydroxyls
                  # (H-C-O-H -66, 81 against the other carbinol carbon; started
                  # with H-C-O-H 180 and -60: 0.0001 kcal/mol below the same
                  # form from 60 and -60, 0.13 below both O-H toward the ring
                  # CH2, 0.46 below both over the C-C between the hydroxyls,
                  # 2.57 and 4.88 below one and both over the ring);
                  # 3,3-dimethylazetidine puckered (C-C-C-N 17 degrees), the
                  # N-H equatorial: from the N-H axial the ring flips to it,
                  # 0.0002 kcal/mol below the mirror image from the N-H
                  # equatorial; 1,2,2-trimethylaziridine from one start, its
                  # N-methyl cis to one C2 methyl (C-N-C-C 2 degrees) and trans
                  # to the other (-140); 1-isopropylazetidine puckered (C-C-C-N
                  # 17 degrees), the isopropyl equatorial, its methine C-H anti
                  # to the lone pair, between the ring carbons (H-C-N-C -56 and
                  # 56 degrees), each methyl anti to one of them (C-N-C-C 174;
                  # 2.11 kcal/mol below the methine C-H anti to one ring
                  # carbon, H-C-N-C -174); 1-propylazetidine puckered (C-C-C-N
                  # 17 degrees), the propyl equatorial, its CH2-CH2 anti to one
                  # ring carbon (C-N-C-C 177, -72 to the other), the chain anti
                  # (N-C-C-C -179; 2.10 kcal/mol below the CH2-CH2 between the
                  # ring carbons, anti to the lone pair). Rows 5 and 6 of
                  # cyclopropanol's z-matrix are the C2 hydrogens on the face
                  # away from the O and on its face, rows 6 and 7 of the
                  # azetidines the C3 hydrogens and row 10 the N-H, rows 3 and
                  # 4 of AZIRIDINE the C2 hydrogens and row 7 the N-H.
                  "C3H4OH2": hydroxylated(zmatrix(cyclopropanol(180.0)), 5, 6, -60.0),
                  "C3H4Me2NH": methylated(methylated(AZETIDINE_AXIAL, 6), 7),
                  "C2H2Me2NCH3": methylated(methylated(methylated(AZIRIDINE, 3), 4), 7, 1.46),
                  "C3H6NiC3H7": methylated(methylated(substituted(AZETIDINE, 10, 0, 6, 1.47,
                                                                  [-50.0, 70.0, -170.0]), 12), 13),
                  "C3H6NC3H7": methylated(AZETIDINE_ETHYL, 14),
                  # Larger alkyls on an aziridine's N (a straight, a branched
                  # and a tertiary butyl), two hydroxyls across a four-ring's
                  # C-C on opposite faces and two methyls on the ring carbon
                  # beside an oxolane's O, the lowest B3LYP/def2-SVP optimum of
                  # two to four starts: trans-cyclobutane-1,2-diol puckered
                  # (C-C-C-C 21 degrees), both hydroxyls equatorial (O-C-C-O 95
                  # degrees), one O-H over the C-C toward the other O (H-C-O-H
                  # 58 degrees; H...O 3.36 A, too far to bond) and the other
                  # anti to its ring C-H (H-C-O-H -176), 0.40 kcal/mol below
                  # both anti to their ring C-H; 1-butylaziridine its CH2-CH2
                  # anti to one ring carbon (C-N-C-C -161 degrees, -90 to the
                  # other), the chain anti (N-C-C-C -178, C-C-C-C 180; 3.40
                  # kcal/mol below the CH2-CH2 between the ring carbons, anti
                  # to the lone pair); 1-tert-butylaziridine staggered, one
                  # methyl between the ring carbons, anti to the lone pair
                  # (C-N-C-C -39 and 37 degrees), each of the others anti to
                  # one ring carbon (C-N-C-C -160 and 159; from the start with
                  # a methyl eclipsing the lone pair, 0.004 kcal/mol below the
                  # same form from the staggered start);
                  # 1-sec-butylaziridine its methine C-H between the ring
                  # carbons, anti to the lone pair (H-C-N-C -37 and 35
                  # degrees), the methyl and the ethyl each anti to one ring
                  # carbon (C-N-C-C 153 and -154), the ethyl's C-C anti to the
                  # N (N-C-C-C 174; 0.12 kcal/mol below it gauche to the N and
                  # anti to the methine C-H, N-C-C-C -61, 0.42 below it gauche
                  # and anti to the methyl, 62, and 3.52 below the methine C-H
                  # anti to a ring carbon, H-C-N-C -149, the methyl between
                  # the ring carbons and the chain anti); 2,2-dimethyloxolane
                  # an envelope, C4 its flap (C-C-C-C 35, C-O-C-C -1
                  # degrees): from the envelope with the O its flap it comes
                  # there, 0.002 kcal/mol below the same form from the twist
                  # of thf. Rows 4 and 5 of CYCLOBUTANE are C1's axial and
                  # equatorial hydrogens, row 6 the equatorial C2 hydrogen on
                  # the face away from row 5 and row 7 the axial one;
                  # aziridine_ethyl's row 11 is its methyl hydrogen anti to the
                  # N; the aziridine N's substituent of row 7 has its
                  # hydrogens (rows 8, 9 and 10) at the dihedrals given against
                  # the ring carbon of row 0 (-35 between the ring carbons, 145
                  # anti to their bisector, eclipsing the lone pair), the
                  # sec-butyl's CH2 (row 10) its own (rows 11, 12 and 13) at
                  # 180, 60 and -60 degrees against the N; rows 5 and 6 of
                  # OXOLANE are the hydrogens of C2.
                  "C4H6OH2": hydroxylated(hydroxylated(CYCLOBUTANE, 5, 4, 180.0), 6, 7, 60.0),
                  "C2H4NC4H9": methylated(substituted(aziridine_ethyl(160.0), 11, 7, 6, 1.52, [180.0, 60.0, -60.0]),
                                          14),
                  "C2H4NtC4H9": methylated(methylated(methylated(substituted(AZIRIDINE, 7, 0, 6, 1.47,
                                                                             [25.0, 145.0, -95.0]), 8), 9), 10),
                  "C2H4NsC4H9": methylated(methylated(substituted(substituted(AZIRIDINE, 7, 0, 6, 1.47,
                                                                              [-35.0, 85.0, -155.0]),
                                                                  10, 2, 6, 1.52, [180.0, 60.0, -60.0]), 9), 11),
                  "C4H6Me2O": methylated(methylated(OXOLANE, 5), 6),
                  # Two hydroxyls on opposite faces across a four-ring (on
                  # C1 and C3) and on neighbouring carbons of a three-ring,
                  # one of them on a methylated carbon, the lowest
                  # B3LYP/def2-SVP optimum of four to five starts:
                  # trans-cyclobutane-1,3-diol puckered (C-C-C-C 18 degrees),
                  # one hydroxyl equatorial and one axial (O...O 4.31 A), each
                  # O-H gauche to its C-H, turned opposite ways (H-C-O-H 50
                  # degrees on the equatorial side, -62 on the axial); 0.10
                  # kcal/mol below both gauche turned the same way (48 and
                  # 61), 0.20 below the equatorial O-H anti to its C-H (-179)
                  # with the axial one gauche, 1.26 below the other way round
                  # and 1.34 below both anti; trans-1-methylcyclopropane-1,2-diol
                  # (O-C-C-O -146 degrees, too far apart to bond: H...O 3.84 A
                  # at the closest) its tertiary O-H gauche to the methyl
                  # (C-C-O-H 72 degrees, -145 against the ring C-C between
                  # the hydroxyls), the secondary one at H-C-O-H -64 (83
                  # against that C-C); from the start with the tertiary O-H
                  # anti to the methyl it comes there, 0.0002 kcal/mol below
                  # the same form from the gauche start, 0.18 below the
                  # secondary O-H turned the other way (H-C-O-H 73) and 2.55
                  # below the tertiary O-H anti to the methyl. Rows 5 and 9 of
                  # CYCLOBUTANE are the equatorial hydrogens of C1 and C3 and
                  # rows 4 and 8 the axial ones; row 5 of
                  # methyl_cyclopropanol's z-matrix is the C2 hydrogen on the
                  # face away from the O (row 6 that on the O's face).
                  "HOC4H6OH": hydroxylated(hydroxylated(CYCLOBUTANE, 5, 4, 60.0), 8, 9, -60.0),
                  "MeC3H3OH2": hydroxylated(zmatrix(methyl_cyclopropanol(180.0)), 5, 6, -60.0),
                  # A vicinal diol on an open chain with a tertiary carbinol and
                  # alkyls on an aziridine's N and ring carbons, the lowest
                  # B3LYP/def2-SVP optimum of two to six starts:
                  # 2-methylbutane-2,3-diol O-C-C-O gauche (56 degrees), the
                  # tertiary O-H donating to the secondary O (H...O 2.15 A,
                  # C-C-O-H -48), the secondary one anti to the C-C (-169), the
                  # secondary carbon's methyl anti to one tertiary methyl
                  # (C-C-C-C 176 degrees, 53 to the other); 0.02 kcal/mol below
                  # the secondary O-H donating (H...O 2.14 A) with the tertiary
                  # one anti to the C-C (-167);
                  # trans-1-ethyl-2,3-dimethylaziridine (ring C-C-C-C
                  # -142 degrees) the ethyl's CH2 eclipsing the ring methyl on
                  # its face (C-C-N-C -1 degrees, 134 to the other), its methyl
                  # anti to that methyl's ring carbon (C-N-C-C -166, -93 to the
                  # other), 0.21 kcal/mol below it anti to the other ring carbon
                  # (165, 91 to the first); the start between the ring carbons,
                  # anti to the lone pair, is left out, its methyl's hydrogens
                  # 0.74 A from the ring methyl's; 1,2-diethylaziridine the
                  # ethyls on opposite faces (C-C-N-C -138 degrees), the
                  # N-ethyl's methyl anti to the ethylated ring carbon (C-N-C-C
                  # -160, -89 to the ring CH2), the ring ethyl's methyl gauche to
                  # the N and turned from the ring CH2 (N-C-C-C 78, ring C-C-C-C
                  # 148); 0.03 kcal/mol below the N-ethyl's methyl anti to the
                  # ring CH2 (161), 0.19 and 0.21 below the ring ethyl's methyl
                  # anti to the N (-159 and -160) with the N-ethyl's methyl
                  # either way, and 3.46 and 3.62 below the other N-invertomer,
                  # both ethyls on one face (the N-ethyl's CH2 eclipsing the ring
                  # one's, C-C-N-C -1), the ring ethyl's methyl anti to the N
                  # (164) or to the ring CH2 (-156). Row 9 of methylpropanediol's
                  # z-matrix is the C1 hydrogen that a methyl there puts anti to
                  # a tertiary methyl; rows 3 and 6 of AZIRIDINE (and of
                  # aziridine_ethyl) are C2's hydrogen on the N-substituent's
                  # face and C3's on the other, row 4 C2's other hydrogen; the
                  # methyl put there has its hydrogen of row 14 anti to the atom
                  # given (N or the ring CH2).
                  "Me3C2HOH2": methyl_for(methylpropanediol(180.0, -50.0), 9),
                  "Me2C2H2NC2H5": methylated(methylated(aziridine_ethyl(160.0), 3), 6),
                  "EtC2H3NC2H5": substituted(substituted(aziridine_ethyl(160.0), 4, 1, 6, 1.51, [180.0, 60.0, -60.0]),
                                             14, 0, 6, 1.52, [180.0, 60.0, -60.0]),
                  # A secondary amine on a three-ring carbon and a CH2OH on an
                  # azetidine's carbon beside the N, the lowest B3LYP/def2-SVP
                  # optimum of three or four starts: N-ethylcyclopropanamine
                  # as N-methylcyclopropanamine's lowest, the ethyl's CH2 at 56
                  # degrees against the ring C-H, the N-H at -69, the lone pair
                  # over the ring, the ethyl's methyl anti to the ring carbon
                  # (C-N-C-C 179; 0.97 kcal/mol below it anti to the lone pair,
                  # C-N-C-C -67, 1.12 below it anti to the N-H, 75, and 2.29
                  # below the ethyl at 70 with the N-H anti to the ring C-H,
                  # -163, its methyl anti to the ring carbon);
                  # (azetidin-2-yl)methanol puckered (C-C-C-N 16 degrees), the
                  # CH2OH and the N-H equatorial on opposite faces, N-C-C-O
                  # gauche (45 degrees) and the O-H donating to the N (C-C-O-H
                  # -39, H...N 2.16 A); 2.74 kcal/mol below the other gauche
                  # (N-C-C-O -53, the O-H donating too, H...N 2.34 A) and 4.88
                  # below the C-O anti to the N (176). Row 9 of
                  # cyclopropylamine's z-matrix is the N-H at 60 degrees
                  # against the ring C-H, and the CH2 put there has its
                  # hydrogen of row 11 anti to the ring carbon; row 9 of
                  # AZETIDINE is the equatorial hydrogen of a ring carbon beside
                  # the N, and the CH2 put there has its hydrogens of rows 11, 12
                  # and 13 at 180, 60 and -60 degrees against the N.
                  "C3H5NHC2H5": substituted(substituted(zmatrix(cyclopropylamine((60.0, -60.0))), 9, 0, 6, 1.46,
                                                        [180.0, -60.0, 60.0]), 11, 3, 6, 1.52, [180.0, 60.0, -60.0]),
                  "HNC3H5CH2OH": hydroxylated(substituted(AZETIDINE, 9, 3, 6, 1.52, [180.0, 60.0, -60.0]),
                                              12, 2, -60.0),
                  # A hydroxyethyl on an azetidine's N, the lowest
                  # B3LYP/def2-SVP optimum of three starts:
                  # 2-(azetidin-1-yl)ethan-1-ol puckered (C-C-C-N 16 degrees),
                  # the chain equatorial, its C-C anti to one ring carbon
                  # (C-N-C-C 168, -81 to the other), N-C-C-O gauche (-54
                  # degrees) and the O-H donating to the N's lone pair (C-C-O-H
                  # 37, H...N 2.20 A); 2.72 kcal/mol below the other gauche
                  # (N-C-C-O 62, C-C-O-H -76, H...N 2.77 A) and 3.74 below the
                  # all-anti chain. Rows 14, 15 and 16 of AZETIDINE_ETHYL are
                  # the methyl hydrogens at 180, 60 and -60 degrees against the
                  # N.
                  "C3H6NC2H4OH": hydroxylated(AZETIDINE_ETHYL, 16, 10, 60.0),
                  # A CH2OH on C3 of an N-methylazetidine, the lowest
                  # B3LYP/def2-SVP optimum of three starts:
                  # (1-methylazetidin-3-yl)methanol as (azetidin-3-yl)methanol's
                  # lowest with a methyl for the N-H, puckered (C-C-C-N 21
                  # degrees), the N-methyl equatorial and the CH2OH axial on
                  # the N's lone-pair face, its C-O anti to the methine C-H and
                  # its O-H eclipsing the C-C (C-C-O-H 0), donating across the
                  # ring to the N (H...N 2.01 A, O...N 2.84 A); 2.31 kcal/mol
                  # below the CH2OH equatorial with the C-O anti to the methine
                  # C-H and the O-H gauche to the ring carbon (C-C-O-H 66) and
                  # 2.53 below it so with the O-H anti (180).
                  "CH3NC3H5CH2OH": methylated(AZETIDINYLMETHANOL, 10, 1.46),
                  # A secondary carbinol on a hydroxyethyl on an aziridine's N,
                  # the lower B3LYP/def2-SVP optimum of two starts:
                  # 1-(aziridin-1-yl)propan-2-ol as 2-(aziridin-1-yl)ethanol's
                  # lowest with a methyl for a carbinol hydrogen, the chain's
                  # C-C anti to one ring carbon (C-N-C-C 169 degrees, 98 to the
                  # other), N-C-C-O gauche (53) and the O-H donating to the N's
                  # lone pair (C-C-O-H -38, H...N 2.16 A), the methyl anti to
                  # the N (N-C-C-C 173); 1.40 kcal/mol below the methyl gauche
                  # to the N (-71).
                  "C2H4NC3H6OH": methylated(AZIRIDINYLETHANOL, 11),
                  # A methyl and a CH2OH on an azetidine's C3, the lowest
                  # B3LYP/def2-SVP optimum of three starts:
                  # (3-methylazetidin-3-yl)methanol as (azetidin-3-yl)methanol's
                  # lowest with a methyl for the equatorial C3 hydrogen,
                  # puckered (C-C-C-N 21 degrees), the N-H equatorial and the
                  # CH2OH axial, its C-O anti to the methyl (C-C-C-O 180) and
                  # its O-H eclipsing the ring C-C (C-C-O-H 0), donating across
                  # the ring to the N (H...N 1.94 A, O...N 2.77 A); 2.81
                  # kcal/mol below the CH2OH equatorial and the methyl axial,
                  # the C-O again anti to the methyl and the O-H gauche to the
                  # ring carbon (C-C-O-H 70), and 5.35 below the CH2OH axial
                  # with its O-H anti to the ring carbon (180). Row 6 of
                  # AZETIDINYLMETHANOL is the equatorial C3 hydrogen.
                  "HNC3H4MeCH2OH": methylated(AZETIDINYLMETHANOL, 6),
                  # An isopropyl on the N of a 2,2-dimethylaziridine, the lowest
                  # B3LYP/def2-SVP optimum of three starts:
                  # 1-isopropyl-2,2-dimethylaziridine as 1-isopropylaziridine's
                  # lowest with methyls for the hydrogens of one ring carbon,
                  # the methine C-H between the ring carbons (H-C-N-C -36 and
                  # 38 degrees), each methyl anti to one of them (C-N-C-C -154
                  # to the dimethylated carbon, 158 to the CH2), the ring methyl
                  # on the isopropyl's face eclipsing it (C-C-N-C 2), to which
                  # the start with the methine C-H anti to the CH2 comes too
                  # (within 0.01 kcal/mol); 5.35 kcal/mol below the methine C-H
                  # anti to the dimethylated carbon (H-C-N-C -167) with a methyl
                  # between the ring carbons. Rows 3 and 4 of AZIRIDINE are C2's
                  # hydrogens, row 7 its N-H.
                  "C2H2Me2NiC3H7": methylated(methylated(methylated(methylated(substituted(AZIRIDINE, 7, 0, 6, 1.47,
                                                                                           [-35.0, 85.0, -155.0]),
                                                                               9), 10), 3), 4),
                  # Two hydroxyls on one face of a three-ring, one of them on an
                  # ethylated carbon, the lowest B3LYP/def2-SVP optimum of six
                  # starts: cis-1-ethylcyclopropane-1,2-diol the tertiary O-H
                  # eclipsing the C-C between the hydroxyls (C-C-O-H 4 degrees)
                  # and donating to the secondary O (H...O 2.04 A), whose O-H is
                  # at -85 against its ring C-H (133 against the C-C), the
                  # ethyl's methyl anti to the ring CH2 (C-C-C-C -155, 59 to the
                  # O); 0.27 kcal/mol below the methyl anti to the secondary
                  # carbinol carbon (156) and 1.79 below it anti to the O, over
                  # the ring (-176), and 0.31, 0.52 and 1.85 below the secondary
                  # O-H donating to the tertiary O instead (C-C-O-H 0, H...O
                  # 2.04 to 2.06 A), the methyl anti to the ring CH2, to the
                  # secondary carbinol carbon and to the O. Rows 5 and 6 of
                  # methyl_cyclopropanol's z-matrix are the C2 hydrogens on the
                  # face away from the O and on its face, row 11 the methyl's
                  # hydrogen at -60 degrees against the ring carbon of row 1.
                  "EtC3H3OH2": substituted(hydroxylated(zmatrix(methyl_cyclopropanol(-150.0)), 6, 5, -30.0), 11, 0, 6,
                                           1.52, [180.0, 60.0, -60.0]),
                  # An ethyl on the N of a 3,3-dimethylazetidine, the lowest
                  # B3LYP/def2-SVP optimum of three starts:
                  # 1-ethyl-3,3-dimethylazetidine as 1-ethylazetidine
                  # (AZETIDINE_ETHYL) with methyls for the C3 hydrogens (rows 6
                  # and 7), puckered (C-C-C-N 17 degrees), the ethyl equatorial
                  # (C-C-N-C 145 and -144), its methyl anti to one ring carbon
                  # (C-N-C-C 178, -71 to the other): from the ethyl axial, the
                  # methyl anti to a ring carbon, the ring flips to its mirror
                  # image (within 0.003 kcal/mol); 1.95 kcal/mol below the
                  # methyl between the ring carbons, anti to the lone pair
                  # (C-N-C-C -60 and 60).
                  "C3H4Me2NC2H5": methylated(methylated(AZETIDINE_ETHYL, 6), 7),
                  # A hydroxyl and a methyl on an azetidine's C3, across the
                  # ring from the N, the lowest B3LYP/def2-SVP optimum of four
                  # starts: 3-methylazetidin-3-ol puckered (C-C-C-N 19 degrees),
                  # the N-H equatorial, the hydroxyl equatorial and the methyl
                  # axial, the O-H anti to the methyl (H-O-C-C -50 and 50, H...N
                  # 3.41 A); 0.05 kcal/mol below the O-H gauche to the methyl,
                  # anti to a ring carbon (H-O-C-C -176 and 88; the turns are
                  # that flat), 0.20 below the hydroxyl axial and the methyl
                  # equatorial with the O-H anti to the methyl, over the ring
                  # toward the N (H...N 2.55 A), and 2.10 below the hydroxyl
                  # axial with its O-H turned away from the ring, anti to a ring
                  # carbon (H-O-C-C 170). Rows 6 and 7 of AZETIDINE are C3's
                  # equatorial and axial hydrogens, row 10 the N-H.
                  "HNC3H4MeOH": methylated(hydroxylated(AZETIDINE, 6, 7, 180.0), 7),
                  # An amine and a methyl on an oxetane's C3, across the ring
                  # from the O, the lowest B3LYP/def2-SVP optimum of four
                  # starts: 3-methyloxetan-3-amine nearly flat (C-C-C-O -10
                  # degrees), the amine equatorial (O-C-C-N 125 and -131) and
                  # the methyl axial, one N-H anti to the methyl and toward the
                  # ring O (H-N-C-C -39 and 58, H...O 3.39 A), the other anti to
                  # a ring carbon (177); 1.34 kcal/mol below both N-Hs gauche to
                  # the methyl, each anti to a ring carbon (H-N-C-C 169 and
                  # -169) and turned away from the O (H...O 3.90 A), the lone
                  # pair anti to the methyl. The starts with the amine axial
                  # flip the ring to these two (within 0.0001 kcal/mol). Rows 6
                  # and 7 of the oxetane are C3's equatorial and axial
                  # hydrogens, the amine's hydrogens (rows 10 and 11) at 180 and
                  # 60 degrees against the axial one.
                  "OC3H4MeNH2": methylated(substituted(OXETANE, 6, 7, 7, 1.46, [180.0, 60.0]), 7),
                  # A cyclopropyl on the N of a 2,2-dimethylaziridine, the
                  # lowest B3LYP/def2-SVP optimum of four starts:
                  # 1-cyclopropyl-2,2-dimethylaziridine as
                  # 1-cyclopropylaziridine with methyls for the hydrogens of one
                  # ring carbon, the cyclopropyl bisected, its C-H between the
                  # aziridine's carbons (H-C-N-C 41 degrees to the dimethylated
                  # carbon, -33 to the CH2) and anti to the lone pair, each
                  # aziridine carbon anti to a cyclopropane carbon (C-C-N-C -174
                  # and -179), the ring methyl on the cyclopropyl's face
                  # eclipsing its C-N (C-N-C-C -2), from the start with the C-H
                  # at 120 degrees to the dimethylated carbon (52 to the CH2),
                  # to which the start with it between them comes too (within
                  # 0.001 kcal/mol); 2.80 kcal/mol below the C-H gauche to the
                  # dimethylated carbon and nearly anti to the CH2 (H-C-N-C -69
                  # and -144) and 6.45 below it anti to the dimethylated carbon
                  # (162, 82 to the CH2). The rows before the methyls are
                  # 1-cyclopropylaziridine's (cyclopropyl's ring with the
                  # aziridine on its C1, row 3, the aziridine's carbons rows 9
                  # and 10); rows 11 and 12 are the hydrogens of the carbon of
                  # row 9 on the face away from the cyclopropyl and on its face.
                  "C2H2Me2NC3H5": methylated(methylated(zmatrix(aziridinyl_cyclopropane(-120.0)), 11), 12)}

TRAINING = {"H2": H2, "CH4": CH4, "C2H6": C2H6, "C2H4": C2H4, "C2H2": C2H2, "NH3": NH3, "H2O": H2O,
            "CH3OH": CH3OH, "CH3NH2": CH3NH2, "H2CO": H2CO, "HCN": HCN, "N2": N2, "CO": CO, "CO2": CO2,
            "CH2NH": CH2NH, "HCONH2": HCONH2, "C6H6": C6H6, "C4H6": C4H6, "CH3CN": CH3CN, "C3H6O": ACETONE,
            "CH3COOH": CH3COOH, "N2H4": N2H4, "H2O2": H2O2, "NH2OH": NH2OH, "C5H5N": C5H5N, "C6H5CHO": C6H5CHO,
            "HCOOCH3": HCOOCH3, "CH4N2O": CH4N2O, "C3H3N": C3H3N, "C4H10": C4H10, "iC4H10": ISOBUTANE,
            "C3H4N2": C3H4N2, "C4H4NH": C4H4NH, "C5H4N4": C5H4N4, "C6H5CH3": C6H5CH3, "C6H5CN": C6H5CN,
            "C3H3NNH": C3H3NNH, "C4H4O": C4H4O, "C6H5NH2": C6H5NH2, "C3H3N2CH3": C3H3N2CH3, **TRAINING_ADDED}
HELD_OUT = {"C3H8": C3H8, "C3H6": C3H6, "C3H4": C3H4, "CH3CHO": CH3CHO, "C2H5OH": C2H5OH, "C2H5NH2": C2H5NH2,
            "HCOOH": HCOOH, "C3H8O": C3H8O, "CH3OCH3": CH3OCH3, "CH3COOCH3": CH3COOCH3,
            "CH3CONHCH3": CH3CONHCH3, "C3H5CHO": C3H5CHO, "C5H12": C5H12, "C4H4N2": C4H4N2, "C4H5N": C4H5N}
# The fourth held-out set: kinds the project had not used (a methyl on a
# three- and four-ring, beside a five-ring ether, on an aromatic N-N ring
# and a phenol, secondary and tertiary amines beyond the training ones, an
# N-ethyl amide, a vicinal diol and an ether of two different chains), into
# bench/models/structures/ too.
PYRIDAZINE = [(7, (1.342068, 0.009121, 0.0)), (7, (0.678933, 1.157705, 0.0)), (6, (-0.654786, 1.151946, 0.0)),
              (6, (-1.422285, -0.020473, 0.0)), (6, (-0.728872, -1.221498, 0.0)), (6, (0.670222, -1.143035, 0.0)),
              (1, (-1.127470, 2.139729, 0.0)), (1, (-2.514192, 0.022118, 0.0)), (1, (-1.237941, -2.188413, 0.0)),
              (1, (1.289324, -2.046282, 0.0))]
DIETHYLAMINE = [(6, []), (6, [(0, 1.52)]), (7, [(1, 1.46), (0, 110.0)]), (6, [(2, 1.46), (1, 112.0), (0, 180.0)]),
                (6, [(3, 1.52), (2, 110.0), (1, 180.0)]), (1, [(2, 1.01), (1, 109.0), (0, 60.0)])] + methyl(0, 1, 2) \
    + [(1, [(1, 1.095), (0, 109.5), (2, d)]) for d in (121.5, -121.5)] \
    + [(1, [(3, 1.095), (4, 109.5), (2, d)]) for d in (121.5, -121.5)] + methyl(4, 3, 2)
DIMETHYLETHYLAMINE = [(6, []), (6, [(0, 1.52)]), (7, [(1, 1.46), (0, 112.0)]), (6, [(2, 1.46), (1, 111.0), (0, 180.0)]),
                      (6, [(2, 1.46), (1, 111.0), (3, 124.0)])] + methyl(0, 1, 2) \
    + [(1, [(1, 1.095), (0, 109.5), (2, d)]) for d in (121.5, -121.5)] + methyl(3, 2, 1) + methyl(4, 2, 1)
# N-ethylformamide skew (C-N-C-C 110 degrees): with the ethyl in the amide
# plane it stays on the saddle of the ethyl's turn, 0.9 kcal/mol above.
ETHYLFORMAMIDE = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.36), (1, 125.0)]), (1, [(0, 1.10), (1, 122.0), (2, 180.0)]),
                  (6, [(2, 1.45), (0, 121.0), (1, 0.0)]), (1, [(2, 1.01), (0, 119.0), (1, 180.0)]),
                  (6, [(4, 1.52), (2, 111.0), (0, 110.0)])] \
    + [(1, [(4, 1.095), (2, 109.0), (6, d)]) for d in (121.5, -121.5)] + methyl(6, 4, 2)
BUTANEDIOL = [(6, []), (6, [(0, 1.53)]), (8, [(0, 1.42), (1, 109.0)]), (8, [(1, 1.42), (0, 109.0), (2, 180.0)]),
              (6, [(0, 1.52), (1, 111.0), (3, -60.0)]), (6, [(1, 1.52), (0, 111.0), (2, 60.0)]),
              (1, [(0, 1.095), (1, 109.0), (3, 60.0)]), (1, [(1, 1.095), (0, 109.0), (2, -60.0)]),
              (1, [(2, 0.96), (0, 108.5), (1, 180.0)]), (1, [(3, 0.96), (1, 108.5), (0, 180.0)])] \
    + methyl(4, 0, 1) + methyl(5, 1, 0)
ETHYLMETHYLETHER = [(8, []), (6, [(0, 1.42)]), (6, [(0, 1.42), (1, 112.0)]), (6, [(1, 1.52), (0, 108.5), (2, 180.0)])] \
    + [(1, [(1, 1.095), (0, 109.5), (3, d)]) for d in (121.5, -121.5)] + methyl(2, 0, 1) + methyl(3, 1, 0)
NEW_KINDS = {"methylaziridine": small_ring([6, 6, 7], 1.48, True),
             "methyloxetane": methylated(small_ring([6, 6, 6, 8], 1.50), 6),
             "methylthf": methylated(OXOLANE, 5), "diethylamine": DIETHYLAMINE,
             "dimethylethylamine": DIMETHYLETHYLAMINE, "ethylformamide": ETHYLFORMAMIDE,
             "methylpyridazine": methylated(PYRIDAZINE, 7), "cresol": methylated(C6H5OH, 8),
             "butanediol": BUTANEDIOL, "ethylmethylether": ETHYLMETHYLETHER}
# The fifth held-out set: kinds beside those of the fourth (two methyls on
# an oxirane, a methyl on an azetidine, a pyrrolidine and a tetrahydropyran,
# an open-chain secondary amine with a propyl, a tertiary amine of three
# ethyls, an N,N-dimethyl amide with an ethyl acyl, a dimethylpyridazine, a
# meta-cresol, a 1,3-diol, a propyl ether and an ethyl ester), into
# bench/models/structures/ too, each in the form taken as its lowest:
# cis-2,3-dimethyloxirane; 3-methylazetidine puckered, the methyl and the
# N-H equatorial (cis); 2-methylpyrrolidine, the methyl and the N-H
# equatorial (trans); 4-methyltetrahydropyran a chair, the methyl
# equatorial; N-methylpropylamine and methyl propyl ether all-anti, the N-H
# as in the training N-methylethylamine; triethylamine the three-fold
# propeller, each methyl anti to the next N-C bond; N,N-dimethylpropanamide
# its C=O eclipsing the C-C, an N-methyl C-H eclipsing each N-C(O) (with
# the C-H anti the optimisation stays on the saddle of the methyls' turn,
# 1.3 kcal/mol above); 3,6-dimethylpyridazine; m-cresol its O-H
# turned away from the methyl; 1,3-propanediol with both backbone turns
# gauche (of opposite signs), one O-H donating to the other oxygen, whose
# own O-H turns gauche (0.3 kcal/mol below it anti in B3LYP); ethyl
# acetate the Z ester, the ethyl anti.
# The methyls of the saturated rings replace the equatorial hydrogen (row 6
# on azetidine's C3, row 7 on pyrrolidine's C2, row 10 on the pyran's C4;
# the azetidine and pyrrolidine N-H equatorial as saturated_ring places it).
METHYLPROPYLAMINE = [(6, []), (6, [(0, 1.53)]), (6, [(1, 1.53), (0, 112.0)]), (7, [(2, 1.46), (1, 110.0), (0, 180.0)]),
                     (6, [(3, 1.46), (2, 112.0), (1, 180.0)]), (1, [(3, 1.01), (2, 109.0), (1, 60.0)])] \
    + methyl(0, 1, 2) + [(1, [(1, 1.095), (0, 109.5), (2, d)]) for d in (121.5, -121.5)] \
    + [(1, [(2, 1.095), (3, 109.5), (1, d)]) for d in (121.5, -121.5)] + methyl(4, 3, 2)
TRIETHYLAMINE = [(7, []), (6, [(0, 1.46)]), (6, [(0, 1.46), (1, 111.0)]), (6, [(0, 1.46), (1, 111.0), (2, 124.0)]),
                 (6, [(1, 1.52), (0, 113.0), (2, 180.0)]), (6, [(2, 1.52), (0, 113.0), (3, 180.0)]),
                 (6, [(3, 1.52), (0, 113.0), (1, 180.0)])] \
    + [(1, [(c, 1.095), (0, 108.5), (m, d)]) for c, m in ((1, 4), (2, 5), (3, 6)) for d in (121.5, -121.5)] \
    + methyl(4, 1, 0) + methyl(5, 2, 0) + methyl(6, 3, 0)
DIMETHYLPROPANAMIDE = [(6, []), (8, [(0, 1.23)]), (7, [(0, 1.37), (1, 122.0)]), (6, [(0, 1.52), (1, 121.0), (2, 180.0)]),
                       (6, [(2, 1.46), (0, 121.0), (1, 0.0)]), (6, [(2, 1.46), (0, 121.0), (1, 180.0)]),
                       (6, [(3, 1.53), (0, 112.0), (1, 0.0)]), (1, [(3, 1.09), (0, 108.5), (6, 120.0)]),
                       (1, [(3, 1.09), (0, 108.5), (6, -120.0)])] + methyl(4, 2, 0, 0.0) + methyl(5, 2, 0, 0.0) \
    + methyl(6, 3, 0)
PROPANEDIOL13 = [(8, []), (6, [(0, 1.42)]), (6, [(1, 1.53), (0, 111.0)]), (6, [(2, 1.53), (1, 114.0), (0, 60.0)]),
                 (8, [(3, 1.42), (2, 111.0), (1, -60.0)]), (1, [(0, 0.97), (1, 107.0), (2, 60.0)]),
                 (1, [(4, 0.97), (3, 107.0), (2, 40.0)])] \
    + [(1, [(1, 1.095), (0, 109.5), (2, d)]) for d in (121.5, -121.5)] \
    + [(1, [(2, 1.095), (1, 109.5), (3, d)]) for d in (121.5, -121.5)] \
    + [(1, [(3, 1.095), (4, 109.5), (2, d)]) for d in (121.5, -121.5)]
METHYLPROPYLETHER = [(8, []), (6, [(0, 1.42)]), (6, [(0, 1.42), (1, 112.0)]), (6, [(2, 1.52), (0, 108.5), (1, 180.0)]),
                     (6, [(3, 1.53), (2, 112.0), (0, 180.0)])] + methyl(1, 0, 2) \
    + [(1, [(2, 1.095), (0, 109.5), (3, d)]) for d in (121.5, -121.5)] \
    + [(1, [(3, 1.095), (2, 109.5), (4, d)]) for d in (121.5, -121.5)] + methyl(4, 3, 2)
ETHYLACETATE = [(6, []), (8, [(0, 1.21)]), (8, [(0, 1.35), (1, 123.0)]), (6, [(0, 1.50), (1, 126.0), (2, 180.0)]),
                (6, [(2, 1.45), (0, 115.0), (1, 0.0)]), (6, [(4, 1.52), (2, 108.0), (0, 180.0)])] \
    + methyl(3, 0, 1, 0.0) + [(1, [(4, 1.095), (2, 109.0), (5, d)]) for d in (121.0, -121.0)] + methyl(5, 4, 2)
FIFTH_KINDS = {"dimethyloxirane": methylated(methylated(small_ring([6, 6, 8], 1.46), 3), 5),
               "methylazetidine": methylated(saturated_ring([6, 6, 6, 7], 1.52, 0.2), 6),
               "methylpyrrolidine": methylated(saturated_ring([7, 6, 6, 6, 6], 1.50), 7),
               "methyloxane": methylated(saturated_ring([8, 6, 6, 6, 6, 6], 1.48), 10),
               "methylpropylamine": METHYLPROPYLAMINE, "triethylamine": TRIETHYLAMINE,
               "dimethylpropanamide": DIMETHYLPROPANAMIDE,
               "dimethylpyridazine": methylated(methylated(PYRIDAZINE, 6), 9), "mcresol": methylated(C6H5OH, 9),
               "propanediol13": PROPANEDIOL13, "methylpropylether": METHYLPROPYLETHER, "ethylacetate": ETHYLACETATE}
# The sixth held-out set, kept blind like the fifth: kinds beside the fifth
# set's (an ethyl and two geminal methyls on an oxirane, N-methyls on an
# azetidine and a pyrrolidine, a methyl on C3 of a tetrahydropyran and on C4 of
# a piperidine, an isopropyl ether and amine, an ortho-cresol, a 1,2-diol with
# an ethyl, an N-ethyl amide with an ethyl acyl and a 4,5-dimethylpyridazine),
# into bench/models/structures/ too, each in the form taken as its lowest, the
# lowest B3LYP/def2-SVP optimum of two or three starts where the turns leave a
# choice: 1,2-epoxybutane its methyl gauche to the ring O and turned from the
# ring CH2 (O-C-C-C -74, ring C-C-C-C -143 degrees; 0.2 kcal/mol below the
# methyl anti to the O, 0.6 below it over the ring); 2,2-dimethyloxirane;
# 1-methylazetidine puckered and 1-methylpyrrolidine an envelope at the N, each
# N-methyl equatorial and staggered (turned by 30 degrees, it comes back);
# 3-methyltetrahydropyran and 4-methylpiperidine chairs, the methyl (and the
# N-H) equatorial; methyl isopropyl ether one isopropyl methyl anti to the
# O-methyl (2.1 kcal/mol below the methine C-H anti); N-methylisopropylamine
# one isopropyl methyl anti to the N-methyl, the other anti to the N-H (0.2
# below it anti to the lone pair, 1.7 below the methine C-H anti); o-cresol its
# O-H turned away from the methyl (0.7 kcal/mol below it turned toward);
# 1,2-butanediol O-C-C-O gauche, the ethyl anti to the primary O and its
# C-C-C-C anti, the secondary O-H donating to the primary O, whose O-H turns
# anti (0.1 kcal/mol below the primary O-H donating, 0.7 below the C-C-C-C
# gauche); N-ethylpropanamide trans, its C=O eclipsing the acyl C-C and the
# N-ethyl skew as N-ethylformamide's (C-N-C-C 110 degrees; the turn is flat:
# from 75 degrees it stops at 100, 0.02 kcal/mol lower);
# 4,5-dimethylpyridazine, each methyl with a C-H in the ring plane turned away
# from the other methyl. The methyls of the saturated rings replace the
# equatorial hydrogen (row 10 the N-H of the azetidine, row 5 that of the
# pyrrolidine, row 9 on the pyran's C3, row 14 on the piperidine's C4, whose N
# sits at ring place 1 so that saturated_ring puts its N-H equatorial).
ETHYLOXIRANE = [(6, []), (6, [(0, 1.47)]), (8, [(0, 1.43), (1, 59.5)]), (6, [(0, 1.51), (1, 121.0), (2, 103.0)]),
                (1, [(0, 1.09), (1, 119.0), (2, -103.0)]), (1, [(1, 1.09), (0, 119.0), (2, 103.0)]),
                (1, [(1, 1.09), (0, 119.0), (2, -103.0)]), (6, [(3, 1.53), (0, 112.0), (2, -60.0)])] \
    + [(1, [(3, 1.095), (0, 109.5), (7, d)]) for d in (121.5, -121.5)] + methyl(7, 3, 0)
ISOPROPYLMETHYLETHER = [(8, []), (6, [(0, 1.42)]), (6, [(0, 1.43), (1, 114.0)]),
                        (6, [(2, 1.52), (0, 108.0), (1, 180.0)]), (6, [(2, 1.52), (0, 108.0), (1, -60.0)]),
                        (1, [(2, 1.10), (0, 109.0), (1, 60.0)])] \
    + methyl(1, 0, 2) + methyl(3, 2, 0) + methyl(4, 2, 0)
METHYLISOPROPYLAMINE = [(7, []), (6, [(0, 1.47)]), (6, [(0, 1.46), (1, 113.0)]), (1, [(0, 1.01), (1, 109.0), (2, 120.0)]),
                        (6, [(1, 1.52), (0, 110.0), (2, 180.0)]), (6, [(1, 1.52), (0, 110.0), (2, 60.0)]),
                        (1, [(1, 1.10), (0, 108.0), (2, -60.0)])] \
    + methyl(2, 0, 1) + methyl(4, 1, 0) + methyl(5, 1, 0)
BUTANEDIOL12 = [(6, []), (6, [(0, 1.53)]), (8, [(0, 1.42), (1, 110.0)]), (8, [(1, 1.43), (0, 108.0), (2, 60.0)]),
                (6, [(1, 1.53), (0, 112.0), (2, 180.0)]), (1, [(1, 1.095), (0, 108.0), (2, -60.0)]),
                (6, [(4, 1.53), (1, 113.0), (0, 180.0)]), (1, [(2, 0.97), (0, 107.0), (1, 180.0)]),
                (1, [(3, 0.97), (1, 107.0), (0, -50.0)])] \
    + [(1, [(0, 1.095), (1, 109.5), (2, d)]) for d in (120.0, -120.0)] \
    + [(1, [(4, 1.095), (1, 109.5), (6, d)]) for d in (121.5, -121.5)] + methyl(6, 4, 1)
ETHYLPROPANAMIDE = [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.36), (1, 123.0)]), (6, [(0, 1.52), (1, 121.5), (2, 180.0)]),
                    (6, [(2, 1.45), (0, 121.0), (1, 0.0)]), (1, [(2, 1.01), (0, 119.0), (1, 180.0)]),
                    (6, [(4, 1.52), (2, 111.0), (0, 110.0)]), (6, [(3, 1.53), (0, 112.0), (1, 0.0)]),
                    (1, [(3, 1.09), (0, 108.5), (7, 120.0)]), (1, [(3, 1.09), (0, 108.5), (7, -120.0)])] \
    + [(1, [(4, 1.095), (2, 109.0), (6, d)]) for d in (121.5, -121.5)] + methyl(6, 4, 2) + methyl(7, 3, 0)
SIXTH_KINDS = {"ethyloxirane": ETHYLOXIRANE,
               "dimethyloxirane22": methylated(small_ring([6, 6, 8], 1.46, True), 7),
               "methylazetidine1": methylated(saturated_ring([6, 6, 6, 7], 1.52, 0.2), 10),
               "methylpyrrolidine1": methylated(saturated_ring([7, 6, 6, 6, 6], 1.50), 5),
               "methyloxane3": methylated(saturated_ring([8, 6, 6, 6, 6, 6], 1.48), 9),
               "methylpiperidine4": methylated(saturated_ring([6, 7, 6, 6, 6, 6], 1.50), 14),
               "isopropylmethylether": ISOPROPYLMETHYLETHER, "methylisopropylamine": METHYLISOPROPYLAMINE,
               "ocresol": methylated(C6H5OH, 10), "butanediol12": BUTANEDIOL12,
               "ethylpropanamide": ETHYLPROPANAMIDE,
               "dimethylpyridazine45": methylated(methylated(PYRIDAZINE, 7), 8)}


# The seventh held-out set, kept blind like the fifth and sixth: kinds beside
# the sixth set's (an ethyl on a cyclopropane, a hydroxyl on a cyclobutane and
# on a cyclopentane, a methyl on C3 of a piperidine, a six-ring with both O and
# N, a tertiary amine of two ethyls and a methyl, a primary amide with an
# isopropyl acyl, an N-methyl on an aromatic N-N five-ring, a meta-diol of
# benzene, a vicinal diol with a tertiary O, a tert-butyl ether and a branched
# primary alcohol; 3-methylpiperidine and 2-methyl-1,2-propanediol stand for
# 2-methylpyrrolidine and meso-2,3-butanediol, held out in the fifth and fourth
# sets), into bench/models/structures/ too, each the lowest B3LYP/def2-SVP
# optimum of two to four starts where the turns leave a choice:
# ethylcyclopropane gauche (H-C-C-C 59 degrees, the methyl anti to a ring C-C;
# 1.7 kcal/mol below it over the ring); cyclobutanol puckered (C-C-C-C 20
# degrees), the O equatorial, its O-H anti to the methine C-H (0.2 kcal/mol
# below it gauche; displaced, it comes back); 3-methylpiperidine a chair, the
# methyl and the N-H equatorial (0.6 kcal/mol below the N-H axial); morpholine
# a chair, the N-H equatorial; N,N-diethylmethylamine each ethyl's methyl anti
# to the other ethyl's N-C (C-C-N-C 163 degrees; 0.08 kcal/mol below the
# propeller with one methyl anti to the N-methyl, where the start with both
# anti to the N-methyl goes too; displaced, it comes back); 2-methylpropanamide
# its methine C-H eclipsing the C-N, the C=O between the methyls (O=C-C-C 61
# degrees; the start with the C=O eclipsing a C-C goes there, 1.35 kcal/mol
# below the C=O eclipsing the C-H, which keeps its mirror plane and may be a
# saddle; displaced, the lowest comes back); 1-methylpyrazole its methyl with a
# C-H in the ring plane anti to the N-N bond (from a turned start it comes
# there); resorcinol planar, one O-H turned toward the C-H between the
# hydroxyls and the other away (0.16 kcal/mol below both away, 0.7 below both
# toward); 2-methyl-1,2-propanediol O-C-C-O gauche (55 degrees), the primary
# O-H donating to the tertiary O, whose O-H turns anti to the C-C (0.9 kcal/mol
# below the tertiary O-H donating); tert-butyl methyl ether staggered;
# 2-methyl-1-propanol its O anti to one methyl, the O-H gauche, turned toward
# the methine C-H (C-C-O-H -63 degrees; 0.36 kcal/mol below the O-H anti, 0.39
# below it turned the other way, 0.6 below the O anti to the methine C-H);
# cyclopentanol an envelope, the C-OH carbon its flap, the O pseudo-equatorial
# and its O-H gauche to the methine C-H (0.1 kcal/mol below it anti; displaced,
# it slides 0.01 kcal/mol lower toward a twist, ring C-C-C-C -16, -9, 32, -42
# and 36 degrees from the flap's -24, -1, 25, -40 and 39: the ring's
# pseudorotation is that flat there). The substituents of the saturated rings
# replace an equatorial hydrogen (row 5 on cyclobutane's and cyclopentane's C1,
# row 11 on C3 of the piperidine, whose N sits at ring place 1 so that
# saturated_ring puts its N-H equatorial, as the morpholine's at place 3).
def diethylmethylamine(anti1, anti2):
    """N,N-diethylmethylamine (N, the ethyls' CH2 at rows 1 and 2, the
    N-methyl at 3), each ethyl's methyl anti to the N-C bond to the row
    given."""
    return [(7, []), (6, [(0, 1.46)]), (6, [(0, 1.46), (1, 111.0)]), (6, [(0, 1.46), (1, 111.0), (2, 124.0)]),
            (6, [(1, 1.52), (0, 113.0), (anti1, 180.0)]), (6, [(2, 1.52), (0, 113.0), (anti2, 180.0)])] \
        + [(1, [(c, 1.095), (0, 108.5), (m, d)]) for c, m in ((1, 4), (2, 5)) for d in (121.5, -121.5)] \
        + methyl(3, 0, 1) + methyl(4, 1, 0) + methyl(5, 2, 0)


def isobutyramide(turn):
    """2-methylpropanamide, one isopropyl methyl at the dihedral `turn`
    against the C=O, the other 120 degrees on, the methine C-H 120 back
    (0: the C=O eclipsing a C-C; 120: eclipsing the C-H)."""
    return [(6, []), (8, [(0, 1.22)]), (7, [(0, 1.37), (1, 122.5)]), (6, [(0, 1.52), (1, 122.0), (2, 180.0)]),
            (1, [(2, 1.01), (0, 119.0), (1, 0.0)]), (1, [(2, 1.01), (0, 121.0), (1, 180.0)]),
            (6, [(3, 1.53), (0, 110.0), (1, turn)]), (6, [(3, 1.53), (0, 110.0), (1, turn + 120.0)]),
            (1, [(3, 1.10), (0, 108.0), (1, turn - 120.0)])] + methyl(6, 3, 0) + methyl(7, 3, 0)


def isobutanol(turn, oh):
    """2-methyl-1-propanol, one methyl at the dihedral `turn` against the
    O (the other 120 degrees on, the methine C-H 120 back), the O-H at the
    dihedral oh against the C-C."""
    return [(6, []), (8, [(0, 1.43)]), (6, [(0, 1.53), (1, 111.0)]),
            (6, [(2, 1.53), (0, 111.0), (1, turn)]), (6, [(2, 1.53), (0, 111.0), (1, turn + 120.0)]),
            (1, [(2, 1.10), (0, 108.0), (1, turn - 120.0)]), (1, [(1, 0.97), (0, 108.5), (2, oh)])] \
        + [(1, [(0, 1.095), (2, 109.5), (1, d)]) for d in (121.5, -121.5)] + methyl(3, 2, 0) + methyl(4, 2, 0)


MTBE = [(8, []), (6, [(0, 1.42)]), (6, [(0, 1.44), (1, 117.0)]), (6, [(2, 1.53), (0, 104.0), (1, 180.0)]),
        (6, [(2, 1.53), (0, 111.0), (1, 60.0)]), (6, [(2, 1.53), (0, 111.0), (1, -60.0)])] \
    + methyl(1, 0, 2) + methyl(3, 2, 0) + methyl(4, 2, 0) + methyl(5, 2, 0)


def resorcinol(turn1, turn3):
    """1,3-benzenediol, planar, each O-H at the dihedral given against the
    C2 between the hydroxyls (0: toward it, 180: away)."""
    return hydroxylated(hydroxylated(ring6([]), 7, 2, turn1, 1.36), 9, 2, turn3, 1.36)


SEVENTH_KINDS = {"ethylcyclopropane": ethylcyclopropane(60.0),
                 "cyclobutanol": hydroxylated(saturated_ring([6, 6, 6, 6], 1.55, 0.2), 5, 4, 180.0),
                 "methylpiperidine3": methylated(saturated_ring([6, 7, 6, 6, 6, 6], 1.50), 11),
                 "morpholine": saturated_ring([8, 6, 6, 7, 6, 6], 1.48),
                 "diethylmethylamine": diethylmethylamine(2, 1), "isobutyramide": isobutyramide(0.0),
                 "methylpyrazole1": methyl_on_ring5([0, 1]), "resorcinol": resorcinol(180.0, 0.0),
                 "methylpropanediol": methylpropanediol(-50.0, 180.0), "mtbe": MTBE,
                 "isobutanol": isobutanol(180.0, -60.0),
                 "cyclopentanol": hydroxylated(saturated_ring([6] * 5), 5, 6, 60.0)}


# The eighth held-out set, kept blind like the fifth to seventh: branched and
# tertiary alcohols (a neopentyl carbinol, a tertiary carbinol with an ethyl,
# a secondary one beside an isopropyl, one between two ethyls, a primary one at
# the end of an isopentyl chain), their amine and ether kin (a tert-butyl and
# an isobutyl amine, the methyl ethers of ethylene glycol) and a few other
# kinds (an alkane of two methines, an ethyl ketone, a methyl beside a pyridine
# nitrogen), into bench/models/structures/ too, each the lowest B3LYP/def2-SVP
# optimum of two to seven starts where the turns leave a choice:
# 2,2-dimethyl-1-propanol staggered, its O-H gauche (C-C-O-H 70 degrees; 0.26
# kcal/mol below it anti); 2-methyl-2-butanol the ethyl's methyl gauche to the
# O and anti to a methyl (C-C-C-O 56 degrees), the O-H anti to the other methyl
# (0.12 kcal/mol below the O-H anti to the ethyl, 0.44 below it anti to the
# first methyl, 0.64 and 0.69 below the ethyl's methyl anti to the O);
# 3-methyl-2-butanol one isopropyl methyl anti to the O, the other anti to C1,
# the O-H anti to the isopropyl C-C (the turn is flat: 0.04 kcal/mol below the
# methine C-H anti to the O, 0.05 below that with the O-H anti to C1, 0.38
# below the methine C-H anti to C1); 3-pentanol each ethyl's methyl anti to the
# other ethyl's CH2, the O-H nearly anti to one C-C (C-C-O-H -168 degrees; the
# start with it turned the other way is its mirror image; 0.62 kcal/mol below
# one methyl gauche to the other CH2); 3-methyl-1-butanol its C-C-C-O gauche
# (66 degrees), one methyl anti to C1 and the O-H gauche (C-C-O-H 59 degrees;
# 0.07 kcal/mol below the isopropyl turned the other way with the O-H anti,
# 0.46 below the first with the O-H anti, 0.76 below the all-anti chain, 1.2
# below the methine C-H anti to C1, 1.5 and 1.75 below that with the C-C-C-O
# anti);
# 2-methoxyethanol O-C-C-O gauche (59 degrees), C-C-O-C anti and the O-H
# donating to the ether O (H...O 2.29 A; 3.0 kcal/mol below all-anti);
# 2,3-dimethylbutane gauche
# (C2, the methine C-Hs at 60 degrees; 0.10 kcal/mol below the anti C2h form);
# tert-butylamine staggered; 2-methyl-1-propanamine its N anti to one methyl,
# the lone pair anti to the C-C (0.05 kcal/mol below an N-H anti to it, 0.46
# below the methine C-H anti to the N); 2-butanone planar, the ethyl's methyl
# eclipsing the C=O (from a skew start, O=C-C-C 100 degrees, it comes there);
# 2-methylpyridine its methyl with a C-H in the ring plane anti to the N (0.21
# kcal/mol below the C-H toward the N, where the start with the methyl of
# methylated stopped: a saddle of the methyl's turn, it seems);
# 1,2-dimethoxyethane all-anti (C2h; 0.51 kcal/mol below the O-C-C-O gauche).
# Displaced from their optima (the O-H of 2,2-dimethyl-1-propanol and of
# 3-methyl-2-butanol turned by 25 degrees, the N-Hs of tert-butylamine and the
# acetyl methyl of 2-butanone by 30), each comes back (the methyl to within 3
# degrees, 0.001 kcal/mol lower: its turn is that flat there).
def neopentanol(oh):
    """2,2-dimethyl-1-propanol, staggered, the O-H at the dihedral oh against
    the C-C."""
    return [(6, []), (8, [(0, 1.43)]), (6, [(0, 1.54), (1, 112.0)])] \
        + [(6, [(2, 1.53), (0, 109.5), (1, d)]) for d in (180.0, 60.0, -60.0)] \
        + [(1, [(1, 0.97), (0, 108.5), (2, oh)])] \
        + [(1, [(0, 1.095), (2, 109.5), (1, d)]) for d in (121.5, -121.5)] \
        + methyl(3, 2, 0) + methyl(4, 2, 0) + methyl(5, 2, 0)


def methylbutanol2(turn, oh):
    """2-methyl-2-butanol, the ethyl's methyl at the dihedral `turn` against
    the O (180: anti to it; 60: anti to a methyl), the O-H at oh against the
    ethyl's C-C."""
    return [(6, []), (8, [(0, 1.43)]), (6, [(0, 1.53), (1, 108.0)]),
            (6, [(0, 1.53), (1, 109.0), (2, 120.0)]), (6, [(0, 1.53), (1, 109.0), (2, -120.0)]),
            (6, [(2, 1.53), (0, 115.0), (1, turn)]), (1, [(1, 0.97), (0, 108.5), (2, oh)])] \
        + [(1, [(2, 1.095), (0, 108.5), (5, d)]) for d in (121.5, -121.5)] \
        + methyl(3, 0, 1) + methyl(4, 0, 1) + methyl(5, 2, 0)


def methylbutanol3(turn, oh):
    """3-methyl-2-butanol, the isopropyl's methine C-H at the dihedral `turn`
    against the O (its methyls 120 degrees on either side), the O-H at oh
    against the isopropyl's C-C."""
    return [(6, []), (8, [(0, 1.43)]), (6, [(0, 1.52), (1, 109.0)]), (6, [(0, 1.54), (1, 108.0), (2, 122.0)]),
            (1, [(0, 1.10), (1, 108.0), (2, -118.0)]),
            (6, [(3, 1.53), (0, 111.0), (1, turn + 120.0)]), (6, [(3, 1.53), (0, 111.0), (1, turn - 120.0)]),
            (1, [(3, 1.10), (0, 108.0), (1, turn)]), (1, [(1, 0.97), (0, 108.5), (3, oh)])] \
        + methyl(2, 0, 1) + methyl(5, 3, 0) + methyl(6, 3, 0)


def isopentanol(turn, oh, chain=180.0):
    """3-methyl-1-butanol, its C-C-C-O at the dihedral `chain` (180: anti),
    the isopropyl's methine C-H at the dihedral `turn` against C1 (its methyls
    120 degrees on either side), the O-H at oh against the C-C."""
    return [(6, []), (8, [(0, 1.43)]), (6, [(0, 1.52), (1, 109.0)]), (6, [(2, 1.53), (0, 113.0), (1, chain)]),
            (6, [(3, 1.53), (2, 111.0), (0, turn + 120.0)]), (6, [(3, 1.53), (2, 111.0), (0, turn - 120.0)]),
            (1, [(3, 1.10), (2, 108.0), (0, turn)]), (1, [(1, 0.97), (0, 108.5), (2, oh)])] \
        + [(1, [(0, 1.095), (2, 109.5), (1, d)]) for d in (121.5, -121.5)] \
        + [(1, [(2, 1.095), (0, 109.5), (3, d)]) for d in (121.5, -121.5)] + methyl(4, 3, 2) + methyl(5, 3, 2)


def glycol_ether(occo, ccoc, end):
    """2-methoxyethanol (end: the dihedral of the O-H against the C-C) or,
    end None, 1,2-dimethoxyethane (both C-C-O-C at ccoc), O-C-C-O at occo."""
    tail = [(1, [(2, 0.97), (0, 107.0), (1, end)])] if end is not None else [(6, [(2, 1.42), (0, 113.0), (1, ccoc)])]
    return [(6, []), (6, [(0, 1.52)]), (8, [(0, 1.42), (1, 109.0)]), (8, [(1, 1.42), (0, 109.0), (2, occo)]),
            (6, [(3, 1.42), (1, 113.0), (0, ccoc)])] + tail \
        + [(1, [(0, 1.095), (1, 109.5), (2, d)]) for d in (120.0, -120.0)] \
        + [(1, [(1, 1.095), (0, 109.5), (3, d)]) for d in (120.0, -120.0)] \
        + methyl(4, 3, 1) + (methyl(5, 2, 0) if end is None else [])


def dimethylbutane23(turn):
    """2,3-dimethylbutane, the methine C-Hs at the dihedral `turn` (180: anti,
    C2h; 60: gauche, C2)."""
    return [(6, []), (6, [(0, 1.54)]), (6, [(0, 1.53), (1, 111.0)]), (6, [(0, 1.53), (1, 111.0), (2, 120.0)]),
            (1, [(0, 1.10), (1, 108.0), (2, -120.0)]),
            (6, [(1, 1.53), (0, 111.0), (4, turn + 120.0)]), (6, [(1, 1.53), (0, 111.0), (4, turn - 120.0)]),
            (1, [(1, 1.10), (0, 108.0), (4, turn)])] \
        + methyl(2, 0, 1) + methyl(3, 0, 1) + methyl(5, 1, 0) + methyl(6, 1, 0)


def isobutylamine(turn, nh):
    """2-methyl-1-propanamine, one methyl at the dihedral `turn` against the
    N (the other 120 degrees on, the methine C-H 120 back), the N-Hs at nh
    and nh + 120 against the C-C (the lone pair 120 back)."""
    return [(6, []), (7, [(0, 1.47)]), (6, [(0, 1.53), (1, 112.0)]),
            (6, [(2, 1.53), (0, 111.0), (1, turn)]), (6, [(2, 1.53), (0, 111.0), (1, turn + 120.0)]),
            (1, [(2, 1.10), (0, 108.0), (1, turn - 120.0)])] \
        + [(1, [(1, 1.015), (0, 110.0), (2, nh + d)]) for d in (0.0, 120.0)] \
        + [(1, [(0, 1.095), (2, 109.5), (1, d)]) for d in (121.5, -121.5)] + methyl(3, 2, 0) + methyl(4, 2, 0)


# tert-Butylamine staggered, each N-H anti to a C-C.
TBUTYLAMINE = [(7, []), (6, [(0, 1.48)]), (6, [(1, 1.53), (0, 108.0)]), (6, [(1, 1.53), (0, 110.0), (2, 120.0)]),
               (6, [(1, 1.53), (0, 110.0), (2, -120.0)])] \
    + [(1, [(0, 1.015), (1, 110.0), (2, d)]) for d in (60.0, 180.0)] \
    + methyl(2, 1, 0) + methyl(3, 1, 0) + methyl(4, 1, 0)


def butanone(turn):
    """2-butanone, the ethyl's methyl at the dihedral `turn` against the C=O
    (0: eclipsing it, the heavy atoms in a plane)."""
    return [(6, []), (8, [(0, 1.21)]), (6, [(0, 1.51), (1, 121.5)]), (6, [(0, 1.52), (1, 121.5), (2, 180.0)]),
            (6, [(3, 1.53), (0, 113.0), (1, turn)])] \
        + [(1, [(3, 1.095), (0, 108.5), (4, d)]) for d in (121.5, -121.5)] + methyl(2, 0, 1, 0.0) + methyl(4, 3, 0)


def picoline2():
    """2-methylpyridine, its methyl with a C-H in the ring plane anti to the N."""
    rows = methylated(C5H5N, 6)
    c, ring, n = rows[6][1], rows[1][1], rows[0][1]
    return rows[:-3] + [(1, place(c, ring, n, 1.09, math.radians(110.5), math.radians(d)))
                        for d in (180.0, 60.0, -60.0)]


EIGHTH_KINDS = {"neopentanol": neopentanol(60.0), "methylbutanol2": methylbutanol2(60.0, 60.0),
                "methylbutanol3": methylbutanol3(-60.0, 180.0), "pentanol3": pentanol3(180.0, 180.0, 60.0),
                "isopentanol": isopentanol(60.0, 60.0, 60.0), "methoxyethanol": glycol_ether(60.0, 180.0, -50.0),
                "dimethylbutane23": dimethylbutane23(60.0), "tbutylamine": TBUTYLAMINE,
                "isobutylamine": isobutylamine(180.0, -60.0), "butanone": butanone(0.0),
                "picoline2": picoline2(), "dimethoxyethane": glycol_ether(180.0, 180.0, None)}


# The ninth held-out set, kept blind like the fifth to eighth: a quaternary
# alkane, a straight-chain primary alcohol, a secondary amine carbon with one
# and with two chain lengths, an amino alcohol and the simplest aldehyde past
# acetaldehyde, into bench/models/structures/ too, each the lowest
# B3LYP/def2-SVP optimum of two starts where the turns leave a choice:
# 2,2-dimethylpropane staggered; 1-butanol all-anti, its O-H gauche (C-C-O-H
# 61 degrees; 0.23 kcal/mol below it anti); 2-propanamine the lone pair anti
# to the methine C-H (0.09 kcal/mol below it anti to a methyl); 2-butanamine
# the ethyl's methyl anti to the N (C-C-C-N 175 degrees), the lone pair anti
# to the methine C-H (0.09 kcal/mol below it turned 120 degrees on);
# 2-aminoethanol N-C-C-O gauche (52 degrees), the O-H donating to the N (H...N
# 2.15 A; both lone-pair starts come there); propanal planar, the C=O
# eclipsing the C-C.
NEOPENTANE = [(6, []), (6, [(0, 1.535)]), (6, [(0, 1.535), (1, 109.47)]), (6, [(0, 1.535), (1, 109.47), (2, 120.0)]),
              (6, [(0, 1.535), (1, 109.47), (2, -120.0)])] \
    + methyl(1, 0, 2) + methyl(2, 0, 1) + methyl(3, 0, 1) + methyl(4, 0, 1)


def butanol1(oh):
    """1-butanol all-anti, the O-H at the dihedral oh against the C-C."""
    return [(6, []), (8, [(0, 1.43)]), (6, [(0, 1.52), (1, 108.5)]), (6, [(2, 1.53), (0, 112.5), (1, 180.0)]),
            (6, [(3, 1.53), (2, 112.5), (0, 180.0)]), (1, [(1, 0.97), (0, 108.5), (2, oh)])] \
        + [(1, [(c, 1.095), (b, 109.5), (a, d)]) for c, b, a in ((0, 2, 1), (2, 0, 3), (3, 2, 4))
           for d in (121.5, -121.5)] + methyl(4, 3, 2)


def sec_amine_carbon(ethyl, nh):
    """2-propanamine or, ethyl, 2-butanamine (the ethyl's methyl anti to the
    N), the N-Hs at nh and nh + 120 against the methine C-H (-60: the lone
    pair anti to it)."""
    tail = [(6, [(3, 1.53), (0, 113.0), (1, 180.0)])] if ethyl else []
    hydrogens = [(1, [(3, 1.095), (0, 109.5), (5, d)]) for d in (121.5, -121.5)] + methyl(5, 3, 0) if ethyl \
        else methyl(3, 0, 1)
    return [(6, []), (7, [(0, 1.47)]), (6, [(0, 1.53), (1, 110.0)]), (6, [(0, 1.53), (1, 110.0), (2, 123.0)]),
            (1, [(0, 1.10), (1, 107.0), (2, -118.0)])] + tail \
        + [(1, [(1, 1.015), (0, 110.0), (4, nh + d)]) for d in (0.0, 120.0)] + methyl(2, 0, 1) + hydrogens


def propanal():
    """Propanal planar, the C=O eclipsing the C-C: 2-butanone with an
    aldehyde H for its methyl."""
    rows = butanone(0.0)
    return rows[:2] + [(1, [(0, 1.11), (1, 121.0)])] + rows[3:7] + rows[10:]


NINTH_KINDS = {"neopentane": NEOPENTANE, "butanol1": butanol1(60.0), "isopropylamine": sec_amine_carbon(False, -60.0),
               "butanamine2": sec_amine_carbon(True, -60.0), "aminoethanol": aminoethanol(60.0),
               "propanal": propanal()}


# The tenth held-out set, kept blind like the fifth to ninth: primary amines
# on a neopentyl and a straight chain, two branched aldehydes, a quaternary
# ring carbon, amino alcohols with an N-methyl and a C-methyl and an amino
# ether, into bench/models/structures/ too, each the lowest B3LYP/def2-SVP
# optimum of two or three starts where the turns leave a choice:
# 2,2-dimethyl-1-propanamine staggered, the lone pair anti to the C-C (0.29
# kcal/mol below it gauche); 2,2-dimethylpropanal a methyl eclipsing the C=O
# (1.54 kcal/mol below the aldehyde H eclipsing one, where the start with the
# C=O between two methyls stays); 1,1-dimethylcyclopropane;
# 2-(methylamino)ethanol N-C-C-O gauche (54 degrees), the O-H donating to the
# N (H...N 2.19 A), the N-methyl anti to the C-C (0.40 kcal/mol below it
# gauche, 2.66 below the lone pair turned away, where the O-H leaves the N);
# 2-amino-1-propanol N-C-C-O gauche (51 degrees), the O-H donating to the N
# (H...N 2.10 A), the methyl anti to the O (0.55 kcal/mol below it gauche;
# the start with the lone pair turned away comes there too);
# 2-methoxyethanamine N-C-C-O gauche (59 degrees), C-C-O-C anti, an N-H toward
# the O (H...O 2.52 A), the lone pair anti to the C-C (0.06 kcal/mol below it
# gauche, 1.43 below the all-anti chain); 2-methylpropanal a methyl eclipsing
# the C=O (1.21 kcal/mol below the methine H eclipsing it, where that start
# stays); 1-butanamine all-anti, the lone pair anti to the C-C (0.38 kcal/mol
# below it gauche).
def methylaminoethanol(lone_pair, turn):
    """2-(methylamino)ethanol as aminoethanol(lone_pair) (-60: the lone pair
    toward the O-H), the N-methyl at the dihedral `turn` (lone_pair + or -
    120) against the C-C, the N-H at the third place."""
    rows = aminoethanol(lone_pair)
    nitrogen = [(6, [(3, 1.46), (1, 112.0), (0, turn)]), (1, [(3, 1.015), (1, 110.0), (0, 2 * lone_pair - turn)])]
    return rows[:5] + nitrogen + rows[7:] + methyl(5, 3, 1)


def branched_aldehyde(turn, tertiary):
    """2-methylpropanal or, tertiary, 2,2-dimethylpropanal: methyls at the
    dihedrals `turn` and `turn` + 120 against the C=O, a methyl (tertiary)
    or the methine H at `turn` - 120."""
    third = [(6 if tertiary else 1, [(3, 1.53 if tertiary else 1.10), (0, 109.5), (1, turn - 120.0)])]
    return [(6, []), (8, [(0, 1.21)]), (1, [(0, 1.11), (1, 121.0)]), (6, [(0, 1.52), (1, 124.0), (2, 180.0)])] \
        + [(6, [(3, 1.53), (0, 109.5), (1, turn + d)]) for d in (0.0, 120.0)] + third \
        + methyl(4, 3, 0) + methyl(5, 3, 0) + (methyl(6, 3, 0) if tertiary else [])


TENTH_KINDS = {"neopentylamine": aminated(neopentanol(0.0), 1, 6, -60.0),
               "pivalaldehyde": branched_aldehyde(0.0, True),
               "dimethylcyclopropane": methylated(small_ring([6, 6, 6], 1.51, True), 7),
               "methylaminoethanol": methylaminoethanol(-60.0, 180.0),
               "aminopropanol": methyl_aminoethanol(1, 120.0, -60.0),
               "methoxyethylamine": aminated(glycol_ether(60.0, 180.0, 0.0), 2, 5, -60.0),
               "isobutanal": branched_aldehyde(0.0, False), "butanamine1": aminated(butanol1(0.0), 1, 5, -60.0)}


# The eleventh held-out set, kept blind like the fifth to tenth: a straight
# aldehyde, an amino alcohol with a three-carbon chain, primary amines on a
# three- and a four-ring, a ring carbinol and a tertiary amino alcohol, into
# bench/models/structures/ too, each the lower B3LYP/def2-SVP optimum of two
# starts where the turns leave a choice: butanal the chain anti, the C=O
# eclipsing the C-C (1.40 kcal/mol below it eclipsing an H, O=C-C-C 127
# degrees); 3-amino-1-propanol O-C-C-C 66 and C-C-C-N -59 degrees, the O-H
# donating to the N (H...N 1.95 A; 3.05 kcal/mol below the chain gauche 38
# and 41 degrees in one sense, H...N 2.13 A); cyclopropylamine the lone pair
# anti to the ring C-H (2.23 kcal/mol below it gauche); cyclobutylamine
# puckered (C-C-C-C 19 degrees), the N equatorial, the lone pair gauche to
# the ring C-H (0.87 kcal/mol below it anti); cyclopropylmethanol the C-O
# gauche to the ring C-H (60 degrees), the O-H over a ring C-C (C-C-O-H 54
# degrees; 1.09 kcal/mol below it at -60); 2-(dimethylamino)ethanol N-C-C-O
# gauche (52 degrees), the O-H donating to the N (H...N 2.19 A; 4.48 kcal/mol
# below the lone pair turned away, where the O-H leaves the N).
def butanal(turn):
    """Butanal, the chain anti, the C=O at the dihedral `turn` against the
    C-C (0: eclipsing it; 120: eclipsing an H)."""
    return [(6, []), (8, [(0, 1.21)]), (1, [(0, 1.11), (1, 121.0)]), (6, [(0, 1.51), (1, 124.0), (2, 180.0)]),
            (6, [(3, 1.53), (0, 113.0), (1, turn)])] \
        + [(1, [(3, 1.095), (0, 108.5), (4, d)]) for d in (121.5, -121.5)] \
        + [(6, [(4, 1.53), (3, 112.5), (0, 180.0)])] \
        + [(1, [(4, 1.095), (3, 109.5), (7, d)]) for d in (121.5, -121.5)] + methyl(7, 4, 3)


def dimethylaminoethanol(lone_pair):
    """2-(dimethylamino)ethanol as methylaminoethanol(lone_pair, ...), a
    second methyl for the N-H."""
    return methyl_for(methylaminoethanol(lone_pair, lone_pair + 120.0), 6, r=1.46)


ELEVENTH_KINDS = {"butanal": butanal(0.0), "aminopropanol3": AMINOPROPANOL3,
                  "cyclopropylamine": cyclopropylamine((60.0, -60.0)),
                  "cyclobutylamine": substituted(saturated_ring([6, 6, 6, 6], 1.55, 0.2), 5, 4, 7, 1.46,
                                                 [180.0, -60.0]),
                  "cyclopropylmethanol": cyclopropylmethanol(60.0),
                  "dimethylaminoethanol": dimethylaminoethanol(-60.0)}


# The twelfth held-out set, kept blind like the fifth to eleventh: amino
# alcohols with a four-carbon chain, an N-methyl on a three-carbon chain and a
# tertiary carbinol beside the amine carbon, a primary amine on a five-ring and
# beside a three-ring, a four-ring carbinol primary and tertiary, and a
# branched aldehyde, into bench/models/structures/ too, each the lowest
# B3LYP/def2-SVP optimum of two or three starts where the turns leave a choice:
# 4-amino-1-butanol O-C-C-C 72, C-C-C-C -68 and C-C-C-N 72 degrees, the O-H
# donating to the N (H...N 1.83 A; 2.13 kcal/mol below the chain at 48, 48 and
# -81 degrees, H...N 1.92 A, and 2.62 below it at 71, -50 and -47, H...N 1.90
# A); 3-(methylamino)-1-propanol as 3-amino-1-propanol (O-C-C-C 64 and C-C-C-N
# -61 degrees, the O-H donating to the N, H...N 1.97 A), the N-methyl anti to
# the C-C (0.71 kcal/mol below it gauche); 1-amino-2-methyl-2-propanol N-C-C-O
# gauche (49 degrees), the O-H donating to the N (H...N 2.07 A; both lone-pair
# starts come there); cyclopentylamine an envelope, the C-N carbon its flap,
# the N equatorial, an N-H anti to the ring C-H (0.01 kcal/mol below the lone
# pair anti to it: the turn is that flat); cyclopropylmethanamine the C-N
# gauche to the ring C-H (61 degrees), the lone pair anti to the ring carbon
# (0.36 kcal/mol below it gauche); cyclobutylmethanol puckered (C-C-C-C 17
# degrees), the CH2OH equatorial, its C-O gauche to the ring C-H, the O-H
# gauche to the ring carbon (C-C-O-H 60 degrees; 0.25 kcal/mol below it at
# -61); 1-methylcyclobutan-1-ol puckered (C-C-C-C 17 degrees), the O equatorial
# and the methyl axial, the O-H anti to the methyl (0.89 kcal/mol below the
# methyl equatorial, the O-H anti to a ring C-C: from the start with the methyl
# equatorial and the O-H anti to it the ring flips); 3-methylbutanal the C=O
# eclipsing the C-C, a methyl anti to the aldehyde carbon (C-C-C-C 166 and -69
# degrees; 0.93 kcal/mol below the methine C-H anti to it).
def aminobutanol4(occc, cccc, cccn, oh, lone_pair):
    """4-amino-1-butanol: hydroxy_chain4 with an amine N at its far end, the
    N's lone pair at lone_pair against the C-C."""
    return hydroxy_chain4(7, occc, cccc, cccn, oh, [lone_pair + d for d in (120.0, -120.0)])


def methylaminopropanol3(side):
    """3-(methylamino)-1-propanol: AMINOPROPANOL3 with a methyl for its N-H
    on the side given (1: 120 degrees on from the lone pair, -1: 120
    back)."""
    return methyl_for(AMINOPROPANOL3, 6 if side > 0 else 7, [(4, 1.46), (3, 112.0), (0, 30.0 + 120.0 * side)])


def aminomethylpropanol(lone_pair):
    """1-amino-2-methyl-2-propanol: methyl_aminoethanol(0, 120, lone_pair)
    with a second methyl for the carbinol carbon's other hydrogen."""
    return methyl_for(methyl_aminoethanol(0, 120.0, lone_pair), 8, [(0, 1.52), (1, 110.0), (2, -120.0)])


def cyclobutylmethanol(turn, oh):
    """Cyclobutylmethanol, the CH2OH equatorial, its C-O at the dihedral
    `turn` against the ring C-H, the O-H at oh against the ring carbon."""
    return hydroxylated(cyclobutylmethyl(turn), 14, 0, oh)


def methylbutanal3(turn):
    """3-methylbutanal, the C=O eclipsing the C-C as butanal's, the methine
    C-H at the dihedral `turn` against the aldehyde carbon (its methyls 120
    degrees on either side)."""
    return butanal(0.0)[:7] + [(6, [(4, 1.53), (3, 111.0), (0, turn + d)]) for d in (120.0, -120.0)] \
        + [(1, [(4, 1.10), (3, 108.0), (0, turn)])] + methyl(7, 4, 3) + methyl(8, 4, 3)


TWELFTH_KINDS = {"aminobutanol4": aminobutanol4(60.0, -90.0, 90.0, -30.0, -45.0),
                 "methylaminopropanol3": methylaminopropanol3(1),
                 "aminomethylpropanol": aminomethylpropanol(-60.0),
                 "cyclopentylamine": substituted(saturated_ring([6] * 5), 5, 6, 7, 1.46, [180.0, -60.0]),
                 "cyclopropylmethylamine": aminated(cyclopropylmethanol(60.0), 9, 12, -60.0),
                 "cyclobutylmethanol": cyclobutylmethanol(60.0, 60.0),
                 "methylcyclobutanol": hydroxylated(methylated(saturated_ring([6, 6, 6, 6], 1.55, 0.2), 5), 4, 5,
                                                    180.0),
                 "methylbutanal3": methylbutanal3(60.0)}


# The thirteenth held-out set, kept blind like the fifth to twelfth: an amino
# alcohol with a secondary carbinol on a three-carbon chain, primary amines on
# a three- and a four-ring carbon that bears a methyl, a CH2CH2OH on a
# three-ring, a CH2OH and a CH2NH2 on an oxirane, a hydroxyl on a five-ring
# ether and a branched aldehyde with an ethyl, into bench/models/structures/
# too, each the lowest B3LYP/def2-SVP optimum of two or three starts where the
# turns leave a choice: 4-amino-2-butanol as 3-amino-1-propanol (O-C-C-C 64
# and C-C-C-N -61 degrees, the O-H donating to the N, H...N 1.91 A), its
# methyl anti to the chain's C-C (1.57 kcal/mol below it gauche, H...N 1.94
# A); 1-methylcyclopropan-1-amine the lone pair anti to the methyl (1.95
# kcal/mol below it gauche); 1-methylcyclobutan-1-amine puckered (C-C-C-C 16
# degrees), the N equatorial and the methyl axial, an N-H anti to the methyl
# (0.63 kcal/mol below the lone pair anti to it, 0.57 below the N axial and
# the methyl equatorial); 2-cyclopropylethanol the chain gauche to the ring
# C-H as ethylcyclopropane's (H-C-C-C 61 degrees), C-C-C-O gauche (64
# degrees) and the O-H over the ring (C-C-O-H -59 degrees, H...C 2.63 and
# 2.67 A; 0.66 kcal/mol below the other C-C-C-O gauche, 1.06 below it anti);
# oxiranylmethanol O-C-C-O 37 degrees, the O-H donating to the ring O (H...O
# 2.25 A; 1.83 kcal/mol below O-C-C-O -72 degrees, 3.29 below 164);
# oxiranylmethanamine O-C-C-N 42 degrees, an N-H toward the ring O (H...O
# 2.49 A), the other anti to the ring carbon (0.58 kcal/mol below O-C-C-N -70
# degrees, 1.37 below 164); tetrahydrofuran-3-ol an envelope, C2 its flap, the
# O pseudo-axial (O-C-C-O 77 degrees) and its O-H toward the ring O (H...O
# 2.48 A; 1.50 kcal/mol below the O pseudo-equatorial with the O-H turned
# away; from the hydroxyl in the other place on C3 it comes to the mirror
# image); 2-methylbutanal the ethyl eclipsing the C=O, its methyl anti to the
# 2-methyl (C-C-C-C 167 degrees; 0.02 kcal/mol below the methyl eclipsing the
# C=O with the ethyl's methyl anti to the aldehyde carbon, 0.22 below the
# ethyl eclipsing it with its methyl anti to the aldehyde carbon: the turns
# are that flat).
def cyclopropylethanol(row, oh):
    """2-cyclopropylethanol as ethylcyclopropane(60), an O in place of the
    methyl hydrogen of row `row` (12: C-C-C-O anti; 13, 14: gauche), the O-H
    at the dihedral oh against the C-C."""
    return hydroxylated(zmatrix(ethylcyclopropane(60.0)), row, 3, oh)


def methylbutanal2(row):
    """2-methylbutanal as branched_aldehyde(0, False) with a methyl in place
    of the methyl hydrogen of row `row` (7 to 9 on the methyl eclipsing the
    C=O, 10 to 12 on the other; the first of each anti to the aldehyde
    carbon, the second at -60 degrees against it)."""
    return methylated(zmatrix(branched_aldehyde(0.0, False)), row)


# Oxirane with a methyl on C2 (rows 3 to 6; rows 4, 5 and 6 put a substituent
# at O-C-C-X -90, 30 and 150 degrees).
METHYLOXIRANE = small_ring([6, 6, 8], 1.46, True)
THIRTEENTH_KINDS = {"aminobutan2ol": methyl_for(AMINOPROPANOL3, 10, [(1, 1.52), (0, 110.0), (2, 120.0)]),
                    "methylcyclopropanamine": methylated(zmatrix(cyclopropylamine((60.0, -60.0))), 4),
                    "methylcyclobutanamine": substituted(methylated(saturated_ring([6, 6, 6, 6], 1.55, 0.2), 4), 5, 4,
                                                         7, 1.46, [180.0, -60.0]),
                    "cyclopropylethanol": cyclopropylethanol(14, -60.0),
                    "oxiranylmethanol": hydroxylated(METHYLOXIRANE, 5, 0, 0.0),
                    "oxiranylmethylamine": substituted(METHYLOXIRANE, 5, 0, 7, 1.47, [-120.0, 0.0]),
                    "hydroxythf3": hydroxylated(OXOLANE, 8, 1, -30.0),
                    "methylbutanal2": methylbutanal2(8)}


# The fourteenth held-out set, kept blind like the fifth to thirteenth: a
# 1,3-diol and an amino alcohol with a methyl on the far carbon of a
# three-carbon chain, a CH2CH2NH2 on a three-ring and a CH2OH on a three-ring
# carbon that bears a methyl, a hydroxyl on a five-ring amine, a CH2OH and a
# CH2NH2 on an aziridine and the hydroxyl on a bare three-ring, into
# bench/models/structures/ too, each the lowest B3LYP/def2-SVP optimum of two
# to six starts where the turns leave a choice: 1,3-butanediol as
# 1,3-propanediol (O-C-C-C 59 and C-C-C-O -63 degrees), the secondary O-H
# donating to the primary O (H...O 1.96 A), its methyl anti to the chain's
# C-C (0.04 kcal/mol below the primary O-H donating to the secondary O, the
# methyl anti too: the two are that close; 1.25 and 1.44 below the methyl
# gauche in either); 3-amino-1-butanol as 3-amino-1-propanol (O-C-C-C 66 and
# C-C-C-N -59 degrees, the O-H donating to the N, H...N 1.93 A), its methyl
# anti to the chain's C-C (1.31 kcal/mol below it gauche, H...N 1.94 A);
# 2-cyclopropylethanamine the chain gauche to the ring C-H as
# ethylcyclopropane's (H-C-C-C 59 degrees), C-C-C-N anti and the lone pair
# anti to the C-C (0.11 kcal/mol below C-C-C-N gauche, 63 degrees, 0.15 below
# it at -61, 0.25 below it at 66 with the lone pair gauche: the turns are that
# flat); (1-methylcyclopropyl)methanol the C-O gauche to the methyl (60
# degrees), the O-H over a ring C-C (C-C-O-H 56 degrees, H...C 2.97 A; 0.79
# kcal/mol below the C-O over the ring, anti to the methyl, 1.37 and 1.42
# below the O-H at -171 and -68 degrees); pyrrolidin-3-ol the hydroxyl trans
# to the N-H and pseudo-axial (N-C-C-O 75 degrees), its O-H donating to the N
# (H...N 2.36 A; 1.99 kcal/mol below the hydroxyl cis to the N-H with its O-H
# anti to the ring carbon, 2.54 to 3.20 below the three other starts);
# aziridin-2-ylmethanol the CH2OH trans to the N-H, N-C-C-O -31 degrees, the
# O-H donating to the N (H...N 2.12 A; 2.00 kcal/mol below N-C-C-O 66
# degrees, H...N 2.55 A, 3.57 below -159, 3.27 to 4.42 below it cis to the
# N-H, at best with the N-H toward the O); aziridin-2-ylmethanamine the CH2NH2 trans
# to the N-H, N-C-C-N -37 degrees, an N-H toward the ring N (H...N 2.50 A;
# 0.57 kcal/mol below N-C-C-N 73 degrees, 1.22 below -158, 1.68 to 2.20 below
# it cis to the N-H); cyclopropanol the O-H gauche to the ring C-H (H-C-O-H
# 69 degrees; 2.18 kcal/mol below it anti, over the ring).
def methyl_cyclopropylmethanol(turn, oh):
    """(1-methylcyclopropyl)methanol: cyclopropylmethanol(oh, turn) (60:
    the C-O gauche to the ring C-H, 180: over the ring) with a methyl for
    that ring C-H."""
    return methyl_for(cyclopropylmethanol(oh, turn), 4)


# Aziridine (rows 3 and 4 the hydrogens of C2 on the N-H's face and on the
# other, the N-H row 7); with a methyl for row 4, rows 8, 9 and 10 put a
# substituent at N-C-C-X -12, 108 and -132 degrees (for row 3: -90, 30, 150).
FOURTEENTH_KINDS = {"butanediol13": methyl_for(PROPANEDIOL13, 11, [(3, 1.52), (4, 109.5), (2, 121.5)]),
                    "aminobutanol3": methyl_for(AMINOPROPANOL3, 13, [(3, 1.52), (0, 110.0), (4, -120.0)]),
                    "cyclopropylethylamine": substituted(zmatrix(ethylcyclopropane(60.0)), 12, 3, 7, 1.47,
                                                         [60.0, -60.0]),
                    "methylcyclopropylmethanol": methyl_cyclopropylmethanol(60.0, 60.0),
                    "pyrrolidinol3": hydroxylated(saturated_ring([7, 6, 6, 6, 6], 1.50), 9, 1, -30.0),
                    "aziridinylmethanol": hydroxylated(methylated(AZIRIDINE, 4), 8, 0, 0.0),
                    "aziridinylmethylamine": substituted(methylated(AZIRIDINE, 4), 8, 0, 7, 1.47, [-120.0, 0.0]),
                    "cyclopropanol": cyclopropanol(60.0)}


# The fifteenth held-out set, kept blind like the fifth to fourteenth: a
# hydroxyl on a three-ring carbon beside a methyl, on C3 of an oxetane and of
# an azetidine and on a four-ring carbon across from a methyl, a 1,3-diamine
# and a 1,3-diol with a methyl on its middle carbon, a CH(CH3)OH on a
# three-ring and a CH2OH on an oxetane, into bench/models/structures/ too, each
# the lowest B3LYP/def2-SVP optimum of two to six starts where the turns leave
# a choice: cis-2-methylcyclopropan-1-ol (the methyl for the C2 hydrogen on the
# O's face, row 6) the O-H gauche to the ring C-H (H-C-O-H -67 degrees), turned
# over the ring C-C toward the methyl's carbon (C-C-O-H 81 degrees;
# 0.12 kcal/mol below it over the other ring C-C, H-C-O-H 73 degrees: the two
# are that close; from the O-H anti to the ring C-H it comes there too, in
# 125 steps); oxetan-3-ol puckered (C-C-O-C 10 degrees), the hydroxyl
# equatorial (O-C-C-O 130 degrees), its O-H anti to the methine C-H
# (0.47 kcal/mol below it gauche; from the hydroxyl axial the ring flips to the
# mirror image of the same form); azetidin-3-ol puckered (C-C-C-N 19 degrees),
# the hydroxyl and the N-H equatorial (cis), the O-H anti to the methine C-H
# (0.26 kcal/mol below it gauche, 0.62 below the hydroxyl axial with its O-H
# toward the N, H...N 2.71 A, 2.19 below the hydroxyl axial with its O-H
# gauche); 1,3-diaminopropane as 3-amino-1-propanol (C-C-C-N 69 and -63
# degrees), an N-H donating to the other N (H...N 2.27 A; 1.39 kcal/mol below
# the all-anti chain, 1.45 below one C-C-C-N anti); 2-methyl-1,3-propanediol as
# 1,3-propanediol (O-C-C-C 57 and C-C-C-O -64 degrees, one O-H donating to the
# other O, H...O 1.96 A), its methyl anti to both oxygens (0.09 kcal/mol below
# the methine C-H anti to them, H...O 2.00 A: the two are that close);
# 1-cyclopropylethanol as cyclopropylmethanol (the C-O gauche to the ring C-H,
# 62 degrees), the methyl gauche on its other side and the methine C-H over the
# ring, the O-H over a ring C-C (C-C-O-H 50 degrees; 1.13 and 1.38 kcal/mol
# below the O-H at -61 and -176 degrees, 0.65 below the C-O over the ring, 2.03
# and 2.98 below the methyl over the ring with the O-H at 56 and -49 degrees);
# oxetan-3-ylmethanol the ring flat, the C-O anti to the methine C-H, the O-H
# gauche to the ring carbon (C-C-O-H 64 degrees; 0.15 kcal/mol below it anti,
# 0.48 and 0.62 below the C-O gauche to the methine C-H);
# cis-3-methylcyclobutan-1-ol puckered (C-C-C-C 20 degrees), the hydroxyl and
# the methyl equatorial, the O-H anti to the methine C-H (0.14 kcal/mol below
# it gauche). Oxetane and azetidine start puckered (rows 6 and 7 the equatorial
# and axial hydrogens of C3, the azetidine's N-H row 10, equatorial).
# 1-Cyclopropylethanol's start (cyclopropylmethanol's, a methyl for a
# hydrogen of its CH2), 1-cyclopropylethanamine's too.
CYCLOPROPYLETHANOL1 = methyl_for(cyclopropylmethanol(60.0), 11, [(3, 1.52), (0, 109.0), (9, -121.5)])
FIFTEENTH_KINDS = {"methylcyclopropanol2": methyl_for(cyclopropanol(-60.0), 6),
                   "oxetanol3": hydroxylated(OXETANE, 6, 7, 180.0),
                   "azetidinol3": hydroxylated(AZETIDINE, 6, 7, 180.0),
                   "diaminopropane13": DIAMINOPROPANE13,
                   "methylpropanediol13": methyl_for(PROPANEDIOL13, 9, [(2, 1.52), (1, 109.5), (3, 121.5)]),
                   "cyclopropylethanol1": CYCLOPROPYLETHANOL1,
                   "oxetanylmethanol": hydroxylated(substituted(OXETANE, 6, 7, 6, 1.52, [-60.0, 60.0, 180.0]), 12, 1,
                                                    60.0),
                   "methylcyclobutanol3": methylated(hydroxylated(CYCLOBUTANE, 5, 4, 180.0), 9)}


# The sixteenth held-out set, kept blind like the fifth to fifteenth: a
# 1,2-diamine on a three-carbon chain, 1,2-propanediol's methyl ether on the
# primary O, an amine on C3 of an oxolane, a hydroxyl on a four-ring carbon
# beside a methyl, a CH(CH3)NH2 on a three-ring, a 1,2-amino alcohol with an
# ethyl on its amine carbon, a tertiary NMe2 and a CH2OCH3 on a three-ring,
# into bench/models/structures/ too, each the lowest B3LYP/def2-SVP optimum of
# two to four starts where the turns leave a choice: 1,2-diaminopropane as
# 2-aminoethanol with an N for its O (N-C-C-N 56 degrees), an N-H of the CH2
# amine toward the other N (H...N 2.46 A), the methyl anti to the CH2 amine's
# N (0.19 kcal/mol below the methine amine's N-H toward the other N, the methyl
# anti too: the two are that close; 0.49 and 1.24 below the methyl gauche in
# either); 1-methoxy-2-propanol as 2-methoxyethanol (O-C-C-O 55 and C-C-O-C
# -175 degrees, the O-H donating to the ether O, H...O 2.20 A), the methyl
# anti to the ether O (0.66 kcal/mol below it gauche); oxolan-3-amine an
# envelope, C2 its flap, the N pseudo-axial (O-C-C-N 78 degrees), an N-H
# toward the ring O (H...O 2.68 A) and the lone pair anti to C2 (0.15 kcal/mol
# below the lone pair gauche to C2 with the other N-H toward the ring O, 0.17
# and 0.38 below the N pseudo-equatorial with the lone pair anti and gauche to
# C2: the turns are that flat); trans-2-methylcyclobutan-1-ol puckered
# (C-C-C-C 20 degrees), the hydroxyl and the methyl equatorial, the O-H anti
# to the methine C-H (0.24 kcal/mol below it anti to the methyl's ring carbon,
# 0.36 below it anti to the ring CH2); 1-cyclopropylethanamine as
# 1-cyclopropylethanol (the C-N gauche to the ring C-H, 64 degrees, the methyl
# gauche on its other side and the methine C-H over the ring), the lone pair
# anti to the ring carbon (0.02 kcal/mol below it gauche to it: the two are
# that close; 2.04 and 2.11 below the methyl over the ring); 2-aminobutan-1-ol
# as 2-amino-1-propanol (O-C-C-N 50 degrees, the O-H donating to the N, H...N
# 2.10 A), the ethyl anti to the O (O-C-C-C 178 degrees), its methyl anti to
# the CH2OH's carbon (C-C-C-C 176 degrees; 0.60 kcal/mol below it anti to the
# N, 1.48 below it gauche to both, 1.06 below the ethyl gauche to the O);
# N,N-dimethylcyclopropanamine the lone pair over the ring (anti to the ring
# C-H, the methyls at 65 and -65 degrees against it; 4.50 kcal/mol below a
# methyl over the ring); (methoxymethyl)cyclopropane the C-O over the ring
# (anti to the ring C-H) and C-C-O-C anti (0.56 kcal/mol below the C-O gauche
# to the ring C-H, 63 degrees, 1.31 below it gauche with C-C-O-C gauche, 71
# degrees). Row 6 of the four-ring is the C2 hydrogen trans to the equatorial
# one of row 5.
SIXTEENTH_KINDS = {"diaminopropane12": methyl_for(ETHANEDIAMINE, 10,
                                                  [(1, 1.52), (0, 110.0), (3, 120.0)]),
                   "methoxypropan2ol": methyl_for(glycol_ether(60.0, 180.0, -50.0), 6,
                                                  [(0, 1.52), (1, 110.0), (2, 120.0)]),
                   "aminothf3": substituted(OXOLANE, 8, 1, 7, 1.46, [-60.0, 60.0]),
                   "methylcyclobutanol2": hydroxylated(methylated(CYCLOBUTANE, 6), 5, 4, 180.0),
                   "cyclopropylethylamine1": aminated(CYCLOPROPYLETHANOL1, 9, 12, -60.0),
                   "aminobutanol2": methylated(zmatrix(methyl_aminoethanol(1, 120.0, -60.0)), 11, 1.53),
                   "dimethylcyclopropylamine": methylated(methylated(zmatrix(cyclopropylamine((60.0, -60.0))), 9,
                                                                     1.46), 10, 1.46),
                   "methoxymethylcyclopropane": methylated(zmatrix(cyclopropylmethanol(180.0, 180.0)), 12, 1.42)}


# The seventeenth held-out set, kept blind like the fifth to sixteenth: a
# 1,2-diamine with an N-methyl, a 1,3-diamine with a methyl on its secondary
# carbon, 1,3-propanediol's methyl ether, a 1,2-amino ether with a methyl on
# its amine carbon, a hydroxyl on C3 of an N-methylazetidine, a CH2OH on C2
# of an oxolane, a hydroxyl on a five-ring carbon beside a methyl and an
# N-methyl amine on a four-ring, into bench/models/structures/ too, each the
# lowest B3LYP/def2-SVP optimum of two to four starts where the turns leave
# a choice: N-methylethane-1,2-diamine as 2-aminoethanol with an N for its O
# (N-C-C-N 61 degrees), the N-methyl anti to the C-C (C-C-N-C -171
# degrees), the secondary N's N-H donating to the other N (H...N 2.40 A;
# 0.48 kcal/mol below the primary N's N-H toward the secondary N, H...N
# 2.55 A, the N-methyl anti too, 1.17 below that with the N-methyl gauche,
# 1.63 below the secondary N-H donating with the N-methyl gauche);
# butane-1,3-diamine as 1,3-diaminopropane (N-C-C-C 64 and C-C-C-N -71
# degrees), the methine amine's N-H donating to the other N (H...N 2.17 A),
# the methyl anti to the chain's C-C (C-C-C-C 168 degrees; 0.31 kcal/mol
# below the CH2 amine's N-H donating to the methine amine's N, H...N 2.25
# A, 1.52 below that with the methyl gauche); 3-methoxypropan-1-ol as
# 1,3-propanediol (O-C-C-C 58 and C-C-C-O -70 degrees, the O-H donating to
# the ether O, H...O 1.96 A), C-C-O-C anti (-179 degrees; 1.39 kcal/mol
# below it gauche, 79 degrees); 1-methoxypropan-2-amine as
# 2-methoxyethanamine (N-C-C-O 56 and C-C-O-C -178 degrees, an N-H toward
# the O, H...O 2.43 A, the lone pair anti to the C-C), the methyl anti to
# the O (0.56 kcal/mol below it gauche, 3.65 below the lone pair toward the
# O); 1-methylazetidin-3-ol puckered (C-C-C-N 18 degrees), the hydroxyl and
# the N-methyl equatorial, the O-H anti to the methine C-H (0.40 kcal/mol
# below it gauche, 0.41 below the hydroxyl axial with its O-H toward the N,
# H...N 2.69 A); (oxolan-2-yl)methanol near an envelope, C3 its flap, the
# CH2OH pseudo-equatorial (O-C-C-O 55 degrees), its O-H donating to the ring
# O (H...O 2.27 A; 0.42 kcal/mol below the CH2OH from the start's other C2
# hydrogen, O-C-C-O -58 degrees, the ring an envelope with the O its flap,
# 0.77 below O-C-C-O -55 degrees with C4 the flap);
# trans-2-methylcyclopentan-1-ol a twist about its C1-C2 bond (C-C-C-C 42
# degrees there), the hydroxyl and the methyl pseudo-equatorial (O-C-C-C
# -64 degrees), the O-H anti to the methine C-H (0.01 kcal/mol below it
# anti to C2, the methyl's carbon: the two are that close; 0.19 below it
# anti to C5, 1.17 below both groups pseudo-axial, O-C-C-C 164 degrees);
# N-methylcyclobutanamine puckered (C-C-C-C 18 degrees), the N equatorial,
# its N-H anti to the ring C-H and the methyl anti to a ring C-C (C-C-N-C
# 179 degrees; 0.37 kcal/mol below the lone pair anti to the ring C-H, 1.59
# below the methyl anti to it). Row 8 of the five-ring is the C2 hydrogen
# trans to the equatorial one of row 5 on its flap; the oxolane's CH2OH
# replaces row 5, a hydrogen of C2 beside the O, and the azetidine's methyl
# the equatorial N-H of row 10.
SEVENTEENTH_KINDS = {"methylethanediamine": methylated(zmatrix(aminated(aminoethanol(60.0), 2, 4, 60.0)), 6, 1.46),
                     "diaminobutane13": methyl_for(aminated(aminopropanol3(60.0, -60.0, 0.0, -90.0), 2, 5, 120.0), 14,
                                                   [(3, 1.52), (0, 110.0), (4, -120.0)]),
                     "methoxypropanol3": methyl_for(PROPANEDIOL13, 5, [(0, 1.42), (1, 112.0), (2, 180.0)]),
                     "methoxypropan2amine": methyl_for(aminated(glycol_ether(60.0, 180.0, 0.0), 2, 5, -60.0), 7,
                                                       [(0, 1.52), (1, 110.0), (2, 120.0)]),
                     "methylazetidinol3": methylated(hydroxylated(AZETIDINE, 6, 7, 180.0), 10, 1.46),
                     "hydroxymethylthf": hydroxylated(substituted(OXOLANE, 5, 0, 6, 1.52, [-60.0, 60.0, 180.0]), 14, 1, -50.0),
                     "methylcyclopentanol2": hydroxylated(methylated(saturated_ring([6] * 5), 8), 5, 6, 180.0),
                     "methylcyclobutylamine": methylated(substituted(CYCLOBUTANE, 5, 4, 7, 1.46, [180.0, -60.0]), 13, 1.46)}


# The eighteenth held-out set, kept blind like the fifth to seventeenth: an
# amine on C3 of an oxetane and of an azetidine, an amine on a three-ring
# carbon beside a methyl on the same face, formaldehyde's dimethyl acetal, a
# 1,2-ether alcohol with its methoxy on the secondary carbon and a 1,2-amino
# alcohol with an N-methyl and a methyl on its amine carbon, into
# bench/models/structures/ too, each the lowest B3LYP/def2-SVP optimum of
# three or four starts: oxetan-3-amine nearly flat (C-C-C-O 8 degrees), the
# amine equatorial, an N-H anti to the methine C-H (the starts with the
# amine axial come there too, the ring flipping, within 0.001 kcal/mol;
# 1.42 below the lone pair anti to the methine C-H); azetidin-3-amine
# puckered (C-C-C-N 19 degrees), the amine and the ring N-H equatorial, an
# N-H of the amine anti to the methine C-H (0.88 kcal/mol below the amine
# axial, an N-H toward the ring N, H...N 2.86 A, 1.17 below it equatorial
# with its lone pair anti to the methine C-H);
# cis-2-methylcyclopropan-1-amine as cyclopropylamine with the methyl for
# the C2 hydrogen on the N's face, the N-Hs either side of the ring C-H, the
# lone pair anti to it (2.15 kcal/mol below an N-H anti to the ring C-H and
# the lone pair over C3, 2.93 below it over C2, the methyl's carbon);
# dimethoxymethane as dimethyl ether with a methoxy for a hydrogen, both
# C-O-C-O gauche of one sign (69 degrees; 2.70 kcal/mol below one gauche and
# one near anti, 66 and 126 degrees, 6.09 below the start with both anti,
# which comes to 59 and 147); 2-methoxypropan-1-ol as 2-methoxyethanol with
# a methyl for a hydrogen of its ether carbon (O-C-C-O 55 degrees, the O-H
# donating to the ether O, H...O 2.19 A), the methyl anti to the hydroxyl O
# (178 degrees), the O-methyl anti to the CH2 (C-C-O-C -159 degrees; 0.58
# kcal/mol below the methyl gauche to the hydroxyl O, 2.79 below the
# O-methyl gauche to the CH2, anti to the methine C-H);
# 2-(methylamino)propan-1-ol as 2-(methylamino)ethanol with a methyl for a
# hydrogen of its amine carbon (N-C-C-O 51 degrees, the O-H donating to the
# N, H...N 2.10 A), the methyl anti to the O (178 degrees), the N-methyl
# anti to the C-C (C-C-N-C -159 degrees; 1.47 kcal/mol below the N-methyl
# gauche, 1.49 below the methyl gauche to the O). Row 6 of the four-rings
# is the C3 hydrogen equatorial in AZETIDINE's pucker, row 7 the axial one
# (OXETANE's pucker flips as the amine on row 7 relaxes); row 5 of dimethyl
# ether is the hydrogen gauche to the other methyl.
EIGHTEENTH_KINDS = {"oxetanamine3": substituted(OXETANE, 7, 0, 7, 1.46, [60.0, -60.0]),
                    "azetidinamine3": substituted(AZETIDINE, 6, 0, 7, 1.46, [60.0, -60.0]),
                    "methylcyclopropanamine2": methyl_for(cyclopropylamine((60.0, -60.0)), 6),
                    "dimethoxymethane": methylated(hydroxylated(zmatrix(CH3OCH3), 5, 0, 60.0), 9, 1.42),
                    "methoxypropanol2": methyl_for(glycol_ether(60.0, 180.0, -50.0), 8,
                                                   [(1, 1.52), (0, 110.0), (3, 120.0)]),
                    "methylaminopropanol2": methyl_for(methylaminoethanol(-60.0, 180.0), 9,
                                                       [(1, 1.53), (0, 110.0), (3, 120.0)])}


# The nineteenth held-out set, kept blind like the fifth to eighteenth: small
# saturated rings and what hangs on them (an N-methyl amine and a methyl
# ether on a three-ring carbon, an ethyl and a CH2CH2OH on an aziridine's N,
# a CH2OH on C3 of an azetidine and on an oxirane carbon that bears a
# methyl, a hydroxyl on a four-ring carbon beside a methyl on the same
# face), into bench/models/structures/ too, each the lowest B3LYP/def2-SVP
# optimum of two to five starts:
# N-methylcyclopropanamine as cyclopropylamine with a methyl for the N-H at
# 60 degrees against the ring C-H (it comes to 56), the other N-H at -69,
# the lone pair anti to the ring C-H, over the ring (2.27 kcal/mol below the
# methyl at 70 with the N-H anti to the ring C-H, 4.36 below the methyl
# anti to the ring C-H, over the ring); methoxycyclopropane its methyl
# gauche to the ring C-H (H-C-O-C 62 degrees) and anti to a ring C-C
# (C-C-O-C -154; 4.07 kcal/mol below the methyl anti to the ring C-H, over
# the ring); 1-ethylaziridine its methyl anti to one ring carbon (C-N-C-C
# 160 degrees, 89 to the other), gauche to the lone pair (3.20 kcal/mol
# below the methyl between the ring carbons, anti to the lone pair; from
# anti to their bisector it comes to the mirror image of the lowest);
# 2-(aziridin-1-yl)ethan-1-ol as 1-ethylaziridine with an O for a methyl
# hydrogen, the C-C anti to a ring carbon (C-N-C-C 169 degrees, 97 to the
# other), N-C-C-O gauche (55 degrees) and the O-H donating to the N's lone
# pair (H...N 2.23 A; 3.29 kcal/mol below the all-anti chain, 5.28 below
# the C-C between the ring carbons, anti to the lone pair, with N-C-C-O
# gauche: both starts of it, mirror images, come to the same);
# (azetidin-3-yl)methanol puckered (C-C-C-N 21 degrees), the ring N-H
# equatorial and the CH2OH axial on the N's lone-pair face, its C-O anti to
# the methine C-H and its O-H eclipsing the C-C, donating across the ring
# to the N (H...N 1.99 A, O...N 2.82 A; 2.21 and 2.22 kcal/mol below the
# CH2OH equatorial with the C-O anti to the methine C-H and the O-H anti
# and gauche to the ring carbon, 2.79 below it axial with the C-O gauche,
# 2.99 below it equatorial with the C-O gauche);
# (2-methyloxiran-2-yl)methanol as oxiranylmethanol with a methyl for the
# other hydrogen of its substituted carbon, O-C-C-O 34 degrees, the O-H
# donating to the ring O (H...O 2.19 A; 1.73 kcal/mol below O-C-C-O -71
# degrees, H...O 2.61 A, 3.69 below 161); cis-2-methylcyclobutan-1-ol
# puckered (C-C-C-C 17 degrees), the hydroxyl equatorial and the methyl
# axial, the O-H anti to the methine C-H (0.10 kcal/mol below it gauche,
# H-C-O-H 48 degrees, 1.40 below the hydroxyl axial and the methyl
# equatorial). Row 7 of the four-ring is the C2 hydrogen on the face of the
# equatorial one of row 5 (row 4 the axial one on C1, row 6 the equatorial
# one on C2); rows 6 and 7 of AZETIDINE are the C3 hydrogens, equatorial and
# axial.
NINETEENTH_KINDS = {"methylcyclopropylamine": methylated(zmatrix(cyclopropylamine((60.0, -60.0))), 9, 1.46),
                    "methoxycyclopropane": methylated(zmatrix(cyclopropanol(60.0)), 9, 1.42),
                    "ethylaziridine1": aziridine_ethyl(60.0),
                    "aziridin1ylethanol": AZIRIDINYLETHANOL,
                    "azetidinylmethanol": AZETIDINYLMETHANOL,
                    "methyloxiranylmethanol": methylated(hydroxylated(METHYLOXIRANE, 5, 0, 0.0), 7),
                    "methylcyclobutanol2cis": hydroxylated(methylated(CYCLOBUTANE, 7), 5, 4, 180.0)}


# The twentieth held-out set, kept blind like the fifth to nineteenth: the
# small saturated rings again and what hangs on them (two methyls across an
# oxirane's C-C and two on one aziridine carbon, an ethyl on an aziridine
# carbon and on an azetidine's N, two hydroxyls on one face of a three-ring,
# a methyl ether on a four-ring carbon and on C3 of an oxetane), into
# bench/models/structures/ too, each the lowest B3LYP/def2-SVP optimum of
# three to six starts where the turns leave a choice:
# trans-2,3-dimethyloxirane (C-C-C-C 153 degrees) and 2,2-dimethylaziridine,
# where they leave none (the N-H's two faces are mirror images);
# 2-ethylaziridine the ethyl trans to the N-H, its methyl gauche to the N
# and turned from the ring CH2 (N-C-C-C 79, ring C-C-C-C 148 degrees, from
# 60; 0.21 kcal/mol below the methyl anti to the N, N-C-C-C -159, 0.87
# below it over the ring, -41, and 0.81, 0.88 and 2.22 below the ethyl cis
# to the N-H with N-C-C-C 162, -79 and 45); cis-cyclopropane-1,2-diol one O-H
# eclipsing the C-C between the hydroxyls (C-C-O-H -3 degrees) and donating
# to the other O (H...O 2.07 A), whose O-H turns away from it (C-C-O-H -134
# degrees): from both O-H gauche to their ring C-H (H-C-O-H 60 degrees) it
# comes there, 0.001 kcal/mol below the mirror image from one O-H toward
# the other O (the same form), 0.85 below the acceptor's O-H anti to the
# far ring carbon; methoxycyclobutane puckered (C-C-C-C 18 degrees), the
# methoxy equatorial, its methyl gauche to the methine C-H (H-C-O-C 53
# degrees) and anti to a ring C-C (C-C-O-C 180): from the methoxy axial the
# ring flips to it, 0.001 kcal/mol below the mirror image from it
# equatorial, 2.44 below the methyl anti to the methine C-H; 1-ethylazetidine
# puckered (C-C-C-N 17 degrees), the ethyl equatorial, its methyl anti to
# one ring carbon (C-C-N-C -178 degrees, 71 to the other): from the ethyl
# axial, the methyl anti to a ring carbon, the N inverts to it, and the
# three other starts with the methyl anti to a ring carbon (the ethyl axial
# or equatorial) come to it or its mirror image within 0.0013 kcal/mol;
# 2.01 below the methyl between the ring carbons, anti to the lone pair
# (from either place of the ethyl); 3-methoxyoxetane nearly flat
# (C-C-C-O 6 degrees), the methoxy equatorial (O-C-C-O 125 degrees), its
# methyl gauche to the methine C-H (H-C-O-C 51 degrees) and anti to a ring
# C-C (C-C-O-C -179): from the methoxy axial the ring flips to it, 0.0001
# kcal/mol below the mirror image from it equatorial, 2.52 below the methyl
# anti to the methine C-H (from either place). Rows 3 and 6 of the oxirane
# are hydrogens of its two carbons on opposite faces; the aziridine's ethyl
# replaces row 4, the C2 hydrogen on the face away from the N-H, and the
# methyl its hydrogen of row 9 (at 60 degrees against the N); the diol's
# second O replaces row 6, the C2 hydrogen on the first O's face; rows 4 and
# 5 of CYCLOBUTANE are C1's axial and equatorial hydrogens, rows 6 and 7
# of OXETANE the C3 ones, equatorial and axial, row 10 of AZETIDINE_AXIAL
# its N-H in the axial place.
TWENTIETH_KINDS = {"dimethyloxiranetrans": methylated(methylated(small_ring([6, 6, 8], 1.46), 3), 6),
                   "dimethylaziridine22": methylated(methylated(AZIRIDINE, 3), 4),
                   "ethylaziridine2": substituted(substituted(AZIRIDINE, 4, 2, 6, 1.51, [180.0, 60.0, -60.0]),
                                                  9, 0, 6, 1.52, [180.0, 60.0, -60.0]),
                   "cyclopropanediolcis": hydroxylated(zmatrix(cyclopropanol(60.0)), 6, 5, 60.0),
                   "methoxycyclobutane": methylated(hydroxylated(CYCLOBUTANE, 4, 5, 60.0), 12, 1.42),
                   "ethylazetidine1": substituted(substituted(AZETIDINE_AXIAL, 10, 0, 6, 1.47, [180.0, 60.0, -60.0]),
                                                  11, 3, 6, 1.52, [180.0, 60.0, -60.0]),
                   "methoxyoxetane3": methylated(hydroxylated(OXETANE, 7, 6, 60.0), 10, 1.42)}


# The twenty-first held-out set, kept blind like the fifth to twentieth:
# alkyls on the carbons of three-rings with an O or an N again, the kind
# the twentieth set's errors were largest on (two methyls on one face of an
# aziridine's C-C, three methyls on an aziridine's carbons, an ethyl and a
# methyl on one oxirane carbon and across an oxirane's C-C on either face),
# and a methyl beside an oxetane's O, into bench/models/structures/ too,
# each the lowest B3LYP/def2-SVP optimum of two or three starts:
# cis-2,3-dimethylaziridine the N-H on the face away from the methyls
# (H-N-C-C 141 degrees; 1.54 kcal/mol below it on theirs);
# 2,2,3-trimethylaziridine the N-H on the face away from the C3 methyl
# (H-N-C-C 140 degrees; 0.98 kcal/mol below it on that methyl's face);
# 2-ethyl-2-methyloxirane the ethyl's methyl over the ring, anti to the
# other methyl (O-C-C-C 42, C-C-C-C 178 degrees; 0.03 kcal/mol below it
# anti to the O, O-C-C-C 157, and 0.09 below it gauche to the O and turned
# from the ring CH2, -71: the turn is that flat);
# trans-2-ethyl-3-methyloxirane as 1,2-epoxybutane, the ethyl's methyl
# gauche to the O and turned from the ring carbon (O-C-C-C -74 degrees;
# 0.15 kcal/mol below it anti to the O, 165, 0.63 below it over the ring,
# 44); cis-2-ethyl-3-methyloxirane as the trans (O-C-C-C -72 degrees):
# from the methyl over the ring it comes there, 0.0002 kcal/mol below the
# start gauche to the O (the same form), 0.17 below it anti to the O, 167;
# 2-methyloxetane nearly flat (C-C-C-O 6 degrees), the methyl equatorial
# (C-C-O-C 128 degrees about the ring O): from the methyl axial the ring
# flips to it, 0.0006 kcal/mol below the mirror image from it equatorial.
# Rows 3 and 5 of AZIRIDINE are the hydrogens of its carbons on the N-H's
# face, 4 and 6 those on the other; oxirane_ethyl's rows 7, 8 and 9 are
# the other hydrogen of the ethyl's carbon and those of the far carbon on
# the ethyl's face and on the other; rows 4 and 5 of OXETANE are the C2
# hydrogens, axial and equatorial.
def oxirane_ethyl(row):
    """1,2-Epoxybutane: METHYLOXIRANE with a methyl for the hydrogen of
    row `row` (4, 5, 6: at O-C-C-C -90, 30 and 150 degrees), its hydrogens
    at 180, 60 and -60 degrees against the ring carbon."""
    return substituted(METHYLOXIRANE, row, 0, 6, 1.52, [180.0, 60.0, -60.0])


TWENTYFIRST_KINDS = {"dimethylaziridinecis": methylated(methylated(AZIRIDINE, 4), 6),
                     "trimethylaziridine223": methylated(methylated(methylated(AZIRIDINE, 3), 4), 6),
                     "ethylmethyloxirane22": methylated(oxirane_ethyl(5), 7),
                     "ethylmethyloxiranetrans": methylated(oxirane_ethyl(4), 9),
                     "ethylmethyloxiranecis": methylated(oxirane_ethyl(5), 8),
                     "methyloxetane2": methylated(OXETANE, 4)}


# The twenty-second held-out set, kept blind like the fifth to twenty-first:
# alkyls on the carbons of three-rings with an O or an N once more (a methyl
# on an aziridine's N with one on a ring carbon on the other face, an ethyl
# and a methyl on one aziridine carbon, an isopropyl and a propyl on an
# oxirane carbon), two methyls across a cyclopropane's C-C on opposite faces
# and two on an oxetane's C3, into bench/models/structures/ too, each the
# lowest B3LYP/def2-SVP optimum of its starts where the turns leave a
# choice: trans-1,2-dimethylaziridine (C-C-N-C -138 degrees about the
# ring N), 3.01 kcal/mol below the N inverted to cis-1,2-dimethylaziridine;
# 2-ethyl-2-methylaziridine the ethyl on the face away from the N-H, its
# methyl gauche to the N and turned from the ring CH2 (N-C-C-C 75, ring
# C-C-C-C 143 degrees; 0.10 kcal/mol below it anti to the N, -152, 0.21
# below it over the ring, -40, and 1.06 below the ethyl on the N-H's face
# with its methyl gauche to the N, 45); 2-isopropyloxirane the methine C-H
# over the ring, one methyl gauche to the O and one anti to it (O-C-C-C -72
# and 164 degrees; 0.70 kcal/mol below the methine C-H gauche to the O on
# the other side, the methyls at 41 and 168, and 1.02 below it anti to the
# O, the methyls at -76 and 49); 2-propyloxirane as 1,2-epoxybutane, its
# C-C gauche to the O and turned from the ring carbon (O-C-C-C -75 degrees),
# the chain anti (C-C-C-C 180; 0.27 kcal/mol below O-C-C-C 164, anti to the
# O, 0.75 below it over the ring, 45, and 0.36 and 0.76 below the chain
# gauche, 67 and -66);
# trans-1,2-dimethylcyclopropane (C-C-C-C -140 degrees) and
# 3,3-dimethyloxetane, flat (O-C-C-C 1 degree from a puckered start), where
# they leave none. Row 7 of AZIRIDINE is its N-H, row 4 the C2 hydrogen on
# the other face, row 3 that on the N-H's face; rows 4, 5 and 6 of
# METHYLOXIRANE put a substituent at O-C-C-X -90, 30 and 150 degrees and
# oxirane_ethyl's row 10 anti to the ring carbon; row 9 of the methylated
# three-ring is the C2 hydrogen on the face away from its methyl.
TWENTYSECOND_KINDS = {"dimethylaziridine12": methylated(methylated(AZIRIDINE, 7, 1.47), 4),
                      "ethylmethylaziridine22": methylated(TWENTIETH_KINDS["ethylaziridine2"], 3),
                      "isopropyloxirane": methylated(methylated(METHYLOXIRANE, 4), 6),
                      "propyloxirane": methylated(oxirane_ethyl(4), 10),
                      "dimethylcyclopropanetrans": methylated(small_ring([6, 6, 6], 1.51, True), 9),
                      "dimethyloxetane33": methylated(methylated(OXETANE, 6), 7)}


# The twenty-third held-out set, kept blind like the fifth to twenty-second:
# alkyls on the nitrogens of saturated three- and four-rings (a straight and
# a branched propyl on an aziridine's N, an ethyl on it with a methyl on a
# ring carbon on the other face, a methyl on an azetidine's N with one on
# the ring carbon beside it and with an amine on its C3), into
# bench/models/structures/ too, each the lowest B3LYP/def2-SVP optimum of
# its starts: 1-propylaziridine its CH2-CH2 anti to one ring carbon
# (C-N-C-C 162 degrees, 91 to the other), the chain gauche (N-C-C-C 62;
# 0.14 kcal/mol below it anti, 178, and 3.56 below the CH2-CH2 between the
# ring carbons, anti to the lone pair, the chain anti); 1-isopropylaziridine
# its methine C-H between the ring carbons (H-C-N-C 36 and -36 degrees),
# each methyl anti to one of them (C-N-C-C 154), 3.53 kcal/mol below the
# methine C-H anti to one ring carbon with a methyl between them;
# trans-1-ethyl-2-methylaziridine the ethyl's methyl anti to the ring CH2
# (C-N-C-C 160 degrees, 89 to the methylated carbon), 0.011 kcal/mol below
# it anti to the methylated carbon (-160) and 3.32 below the N inverted to
# cis-1-ethyl-2-methylaziridine (the methyl again anti to the ring CH2);
# 1,2-dimethylazetidine puckered (C-C-C-N 17 degrees), both methyls
# equatorial, on opposite faces (C-C-N-C -93 degrees across the ring C-N):
# from the N-methyl axial the N inverts to it (within 0.0003 kcal/mol),
# 2.88 below the ring methyl axial, on the N-methyl's face (C-C-N-C 29);
# 1-methylazetidin-3-amine
# puckered (C-C-C-N 18 degrees), the amine and the N-methyl equatorial, an
# N-H anti to the methine C-H (H-C-N-H -173 and -54 degrees; 0.002
# kcal/mol below its mirror image from the other start with the amine
# equatorial, 0.70 below the amine axial with that N-H anti to the methine
# C-H and the other over the ring, H...N 2.83 A, to which the start with the
# N-methyl axial comes too, the ring flipping, and 1.19 below the amine
# equatorial with its lone pair anti to the methine C-H).
# Row 7 of AZIRIDINE is its N-H, row 4 the C2 hydrogen on the other face
# and row 3 that on its face; aziridine_ethyl's rows 11 and 12 are its
# methyl's hydrogens anti and gauche to the N; rows 6 and 7 of AZETIDINE are
# the C3 hydrogens, equatorial and axial, row 10 the N-H (equatorial) and
# row 5 the C2 hydrogen on the face away from it.
TWENTYTHIRD_KINDS = {"propylaziridine1": methylated(aziridine_ethyl(60.0), 12),
                     "isopropylaziridine1": methylated(methylated(substituted(AZIRIDINE, 7, 0, 6, 1.47,
                                                                              [-35.0, 85.0, -155.0]), 9), 10),
                     "ethylmethylaziridine12": methylated(aziridine_ethyl(60.0), 4),
                     "dimethylazetidine12": methylated(methylated(AZETIDINE, 10, 1.46), 5),
                     "methylazetidinamine3": methylated(substituted(AZETIDINE, 6, 0, 7, 1.46, [180.0, 60.0]), 10, 1.46)}

# The twenty-fourth held-out set, kept blind like the fifth to
# twenty-third: three kinds of small saturated ring again (two hydroxyls on
# neighbouring carbons of a four-ring, two methyls on the ring carbon beside
# an oxetane's O and beside an azetidine's N, alkyls on an aziridine's N and
# on a ring carbon, an ethyl on either), into bench/models/structures/ too,
# each the lowest B3LYP/def2-SVP optimum of its starts:
# cis-cyclobutane-1,2-diol puckered (C-C-C-C 19 degrees), one hydroxyl
# equatorial and one axial, the equatorial one's O-H donating to the axial
# O (H...O 2.09 A, H-C-O-H 156 degrees), the acceptor's O-H anti to the far
# ring carbon (C-C-O-H -170); 0.16 kcal/mol below that O-H turned over the
# ring (C-C-O-H 88, the donor's H...O 2.24 A), and 0.40, 0.80 and 0.88
# below trans-cyclobutane-1,2-diol, both hydroxyls equatorial (O-C-C-O 95
# degrees, too far apart to bond: H...O 3.36 A at the closest), with one
# O-H gauche toward the other O (H-C-O-H 58) and the other anti to its ring
# C-H, with both anti (177) and with both gauche (39): the cis diol is kept;
# 2,2-dimethyloxetane flat (C-C-C-O 0 degrees from a puckered start), where
# it leaves no choice; 2,2-dimethylazetidine puckered (C-C-C-N 15 degrees),
# the N-H equatorial, on the axial methyl's face (H-N-C-C 22 degrees): from
# the N-H axial the ring flips to its mirror image (within 0.0001
# kcal/mol); trans-2-ethyl-1-methylaziridine as 2-ethylaziridine, the
# ethyl's methyl gauche to the N and turned from the ring CH2 (N-C-C-C 79,
# ring C-C-C-C 148 degrees), the N-methyl on the other face (C-C-N-C -138);
# 0.19 kcal/mol below the methyl anti to the N (-160) and 0.66 below it
# over the ring (-42); 1-ethyl-2,2-dimethylaziridine the ethyl's methyl anti
# to the dimethylated carbon (C-N-C-C -166 degrees, -93 to the ring CH2),
# its CH2 eclipsing the ring methyl on its face (C-C-N-C 1), 0.20 kcal/mol
# below the methyl anti to the ring CH2 (163; the start at 60 degrees comes
# there too, within 0.001); the start between the ring carbons, anti to the
# lone pair, is left out, its methyl's hydrogens 0.74 A from the ring
# methyl's. Rows 4 and 5 of CYCLOBUTANE are C1's axial and equatorial
# hydrogens, row 7 the axial C2 hydrogen on row 5's face and row 6 the
# equatorial one; rows 4 and 5 of OXETANE and of AZETIDINE are the
# hydrogens of the ring carbon beside the O or N, rows 3 and 4 of AZIRIDINE
# those of C2, row 7 its N-H; 2-ethylaziridine's ethyl (TWENTIETH_KINDS) is
# on the face away from the N-H.
TWENTYFOURTH_KINDS = {"cyclobutanediolcis": hydroxylated(hydroxylated(CYCLOBUTANE, 5, 4, 150.0), 7, 6, 180.0),
                      "dimethyloxetane22": methylated(methylated(OXETANE, 4), 5),
                      "dimethylazetidine22": methylated(methylated(AZETIDINE, 4), 5),
                      "ethylmethylaziridine21": methylated(TWENTIETH_KINDS["ethylaziridine2"], 7, 1.46),
                      "ethyldimethylaziridine122": methylated(methylated(aziridine_ethyl(160.0), 3), 4)}

# The twenty-fifth held-out set, kept blind like the fifth to
# twenty-fourth: small saturated rings of the kinds the twenty-fourth's
# were once more (a branched alkyl on an aziridine's N with a methyl on a
# ring carbon, methyls on all three aziridine atoms, two hydroxyls on
# neighbouring carbons of a three-ring, one of them on a methylated carbon,
# two across a four-ring, and two methyls on an azetidine's C3 with one on
# its N), into bench/models/structures/ too, each the lowest
# B3LYP/def2-SVP optimum of its starts:
# trans-1-isopropyl-2-methylaziridine the methine C-H between the ring
# carbons (H-C-N-C -36 and 36 degrees), each methyl anti to one of them
# (C-N-C-C 154 and -154), the ring methyl on the other face from the
# isopropyl (C-C-N-C -138); 3.52 kcal/mol below the N inverted to the cis
# invertomer (the methine C-H again between the ring carbons) and 3.55
# below the methine C-H anti to the methylated carbon (H-C-N-C -152) with a
# methyl between the ring carbons; cis-1,2,3-trimethylaziridine the
# N-methyl on the face away from both ring methyls (C-C-N-C -135 and 135
# degrees), 1.99 kcal/mol below trans-1,2,3-trimethylaziridine (ring
# C-C-C-C 142 degrees, the N-methyl cis to one ring methyl, C-C-N-C 1, and
# trans to the other, -134) and 5.83 below the N inverted, the N-methyl on
# the ring methyls' face; cis-1-methylcyclopropane-1,2-diol the secondary
# O-H eclipsing the C-C between the hydroxyls (C-C-O-H 0 degrees) and
# donating to the tertiary O (H...O 2.05 A), whose O-H is at 83 degrees
# against the methyl (H-O-C-C; -134 against the C-C): 0.69 kcal/mol below
# the tertiary O-H donating to the secondary O (H...O 2.13 A, C-C-O-H -11)
# and 0.75 and 0.94 below trans-1-methylcyclopropane-1,2-diol (O-C-C-O -146
# and -141 degrees, too far apart to bond: H...O 3.84 A at the closest),
# the tertiary O-H gauche to the methyl (72 and 68 degrees), the secondary
# one at H-C-O-H -64 and 73: the cis diol is kept; cis-cyclobutane-1,3-diol
# puckered (C-C-C-C 18 degrees), both hydroxyls equatorial, each O-H gauche
# to its methine C-H (H-C-O-H 52 and -52 degrees, the mirror plane kept);
# 0.08 kcal/mol below both O-H anti to their C-H (180), 0.11 below the ring
# flipped, both hydroxyls axial with one O-H donating across the ring to
# the other O (H...O 2.22 A), and 0.97 and 2.21 below
# trans-cyclobutane-1,3-diol (one hydroxyl axial, one equatorial) with both
# O-H gauche to their C-H (48 and 61) and with both anti (180): the cis
# diol is kept; 1,3,3-trimethylazetidine puckered (C-C-C-N 18 degrees), the
# N-methyl equatorial (C-C-N-C 145 and -145 degrees): from the N-methyl
# axial the ring flips to it (0.0004 kcal/mol below the mirror image from
# the N-methyl equatorial). Rows 3 and 4 of AZIRIDINE are the C2 hydrogens
# on the N-H's face and on the other, row 6 the C3 hydrogen on row 4's
# face, row 7 the N-H; row 6 of methyl_cyclopropanol's z-matrix is the C2
# hydrogen on the O's face (row 5 that on the other); rows 5 and 9 of
# CYCLOBUTANE are the equatorial hydrogens of C1 and C3 and rows 4 and 8
# the axial ones; row 10 of 3,3-dimethylazetidine's start (AZETIDINE_AXIAL's)
# is its N-H, axial.
TWENTYFIFTH_KINDS = {"isopropylmethylaziridine12": methylated(TWENTYTHIRD_KINDS["isopropylaziridine1"], 4),
                     "trimethylaziridine123cis": methylated(TWENTYFIRST_KINDS["dimethylaziridinecis"], 7, 1.46),
                     "methylcyclopropanediolcis": hydroxylated(zmatrix(methyl_cyclopropanol(60.0)), 6, 5, 60.0),
                     "cyclobutanediol13cis": hydroxylated(hydroxylated(CYCLOBUTANE, 5, 4, 60.0), 9, 8, -60.0),
                     "trimethylazetidine133": methylated(TRAINING["C3H4Me2NH"], 10, 1.46)}

# The twenty-sixth held-out set, kept blind like the fifth to
# twenty-fifth: small saturated molecules of the kinds the twenty-fifth's
# were (methyls on an aziridine's N and both ring carbons, the ring ones
# on opposite faces or two on one carbon, two hydroxyls on neighbouring
# methylated carbons of a three-ring, a chain 1,2-diol on a tertiary
# carbinol carbon, and an oxirane with four methyls), into
# bench/models/structures/ too, each the lowest B3LYP/def2-SVP optimum of
# its starts:
# trans-1,2,3-trimethylaziridine (ring C-C-C-C 142 degrees) from one start:
# its two N-invertomers are one form (the twofold axis through the N takes
# one into the other), the N-methyl cis to one ring methyl (C-C-N-C 1) and
# trans to the other (-134); 1,2,2,3-tetramethylaziridine the N-methyl on
# the face away from the C3 methyl (C-C-N-C 130 degrees), 2.77 kcal/mol
# below the N inverted, the N-methyl on the C3 methyl's face (C-C-N-C 0);
# cis-1,2-dimethylcyclopropane-1,2-diol one O-H eclipsing the C-C between
# the hydroxyls (C-C-O-H 0 degrees) and donating to the other O (H...O
# 1.98 A), whose O-H is at 82 degrees against its methyl (H-O-C-C; -133
# against the C-C; the mirror image from the other O-H turns lies 0.0005
# kcal/mol above): 0.59 kcal/mol below
# trans-1,2-dimethylcyclopropane-1,2-diol (O-C-C-O -143 degrees) with both
# O-H gauche to their methyls (68), and 5.82 below it with both O-H anti to
# their methyls (-173), over the ring: the cis diol is kept;
# 2-methylbutane-1,2-diol O-C-C-O gauche (55 degrees), the ethyl anti to
# the primary O (O-C-C-C 173) and its methyl anti to the CH2OH carbon
# (C-C-C-C -175), the primary O-H donating to the tertiary O (H...O 2.18 A,
# C-C-O-H -48), the tertiary O-H anti to the CH2OH carbon (-160): 0.14
# kcal/mol below the ethyl gauche to the primary O (O-C-C-C -63, the C2
# methyl anti to it), 0.21 below the ethyl's methyl gauche (C-C-C-C -64) and 0.72
# below the tertiary O-H donating to the primary O (H...O 2.15 A);
# 2,2,3,3-tetramethyloxirane from one start (each methyl staggered about
# its bond to the ring, no turn left to choose), the methyls on a face
# eclipsed across the ring (C-C-C-C 0 degrees), those on opposite faces
# at 155.
# Row 7 of trans-2,3-dimethylaziridine's start (C2H2Me2NH's) is its N-H, on
# the face of the methyl of row 5; row 5 of cis-1-methylcyclopropane-1,2-diol's
# start the C2 hydrogen on its methyl's face; row 10 of methylpropanediol's
# z-matrix the hydrogen of the methyl anti to the primary O that is anti
# to the CH2 carbon (rows 11 and 12 its others, 13 to 15 those of the
# methyl gauche to the primary O).
TWENTYSIXTH_KINDS = {"trimethylaziridine123trans": methylated(TRAINING["C2H2Me2NH"], 7, 1.46),
                     "tetramethylaziridine1223": methylated(TWENTYFIRST_KINDS["trimethylaziridine223"], 7, 1.46),
                     "dimethylcyclopropanediolcis": methylated(TWENTYFIFTH_KINDS["methylcyclopropanediolcis"], 5),
                     "methylbutanediol12": methyl_for(methylpropanediol(-50.0, 180.0), 10),
                     "tetramethyloxirane": methylated(methylated(methylated(methylated(small_ring([6, 6, 8], 1.46), 3),
                                                                             4), 5), 6)}


# The twenty-seventh held-out set, kept blind like the fifth to
# twenty-sixth: small saturated rings and what hangs on them (an N-methyl
# amine on a three-ring carbon that bears a methyl, a CH2CH2OH on a
# 2-methylaziridine's N with its O-H in reach of the N, a CH2OH on an
# N-methylaziridine's carbon and on an oxetane's C3 beside a methyl, a
# cyclopropyl on an aziridine's N), into bench/models/structures/ too,
# each the lowest B3LYP/def2-SVP optimum of its starts:
# N,1-dimethylcyclopropan-1-amine the N-methyl gauche to the ring methyl
# (C-C-N-C 63 degrees, -151 and -84 to the ring CH2s), the N-H at -64
# against it and the lone pair anti to it, over the ring: 1.65 kcal/mol
# below the N-H anti to the ring methyl, over the ring (the N-methyl at
# 78), and 3.02 below the N-methyl over the ring (C-C-N-C -169);
# 2-(2-methylaziridin-1-yl)ethan-1-ol the ring methyl on the face away
# from the chain (C-C-N-C -137 degrees), the chain's C-C anti to the
# methylated ring carbon (C-N-C-C -169, -97 to the ring CH2), N-C-C-O
# gauche (-55) and the O-H donating to the N (H...N 2.23 A, C-C-O-H 41):
# 0.02 kcal/mol below the C-C anti to the ring CH2 instead (-170; the two
# are that close), 1.72 and 1.87 below N-C-C-O gauche of the other sign
# (60 and 63), where the O-H turns from the N (H...N 2.63 and 2.67 A),
# and 2.53 below the N inverted, the ring methyl on the chain's face
# (C-C-N-C -1) with the lowest one's chain;
# (1-methylaziridin-2-yl)methanol the CH2OH on the face away from the
# N-methyl (C-C-N-C -138 degrees), N-C-C-O -32 and the O-H donating to the
# N (H...N 2.14 A, C-C-O-H 38): 2.27 kcal/mol below N-C-C-O 65 (H...N
# 2.57 A) and 8.63 below the N inverted, the CH2OH on the N-methyl's face
# (C-C-N-C 0) with its C-O anti to the N (160);
# (3-methyloxetan-3-yl)methanol nearly flat (C-C-C-O -4 degrees), the C-O
# anti to the methyl (O-C-C-C 173) and the O-H gauche to C3 (H-O-C-C 59),
# over a ring CH2 (H...O 2.94 A to the ring O): 0.15 kcal/mol below the C-O
# gauche to the methyl (O-C-C-C -61) with the O-H anti (-177), 0.24 below
# that with the O-H at -69, 0.32 below the C-O anti to the methyl with the
# O-H anti (180) and 0.43 below the C-O gauche with the O-H at 72 (the
# turns are that flat); 1-cyclopropylaziridine the ring C-H between the
# aziridine's carbons (H-C-N-C -35 and 36 degrees), each of them anti to a
# cyclopropane carbon (C-C-N-C 179 and -179), the lone pair anti to the
# C-H: 2.87 kcal/mol below the C-H gauche to one aziridine carbon and anti
# to the other (H-C-N-C 87 and 160), to which the start with the C-H
# toward the lone pair comes too (its mirror image, within 0.0002
# kcal/mol).
# Rows 3 and 4 of AZIRIDINE are the C2 hydrogens on the N-H's face and on
# the other, row 7 the N-H; aziridine_ethyl(165.0) puts the chain's C-C
# anti to the ring carbon of row 0 and its rows 12 and 13 are the methyl's
# hydrogens at 60 and -60 degrees against the N; row 8 of
# aziridin-2-ylmethanol's start is its O; rows 6 and 7 of OXETANE are the
# C3 hydrogens, row 12 of the substituted one the CH2's hydrogen anti to
# row 7; row 4 of N-methylcyclopropanamine's start is the ring C-H.
TWENTYSEVENTH_KINDS = {"dimethylcyclopropanamine1N": methylated(NINETEENTH_KINDS["methylcyclopropylamine"], 4),
                       "methylaziridin1ylethanol": methylated(hydroxylated(aziridine_ethyl(165.0), 13, 7, 60.0), 4),
                       "methylaziridinylmethanol1": methylated(FOURTEENTH_KINDS["aziridinylmethanol"], 7, 1.46),
                       "methyloxetanylmethanol": methylated(hydroxylated(substituted(OXETANE, 6, 7, 6, 1.52,
                                                                                     [-60.0, 60.0, 180.0]),
                                                                         12, 1, 60.0), 7),
                       "cyclopropylaziridine1": aziridinyl_cyclopropane(-36.0)}

# The twenty-eighth held-out set, kept blind like the fifth to
# twenty-seventh: small saturated rings once more (a cyclopropyl on an
# aziridine's N with a methyl on a ring carbon, a methyl on the third
# carbon of a cis three-ring diol, a hydroxyl and a methyl on an
# N-methylazetidine's C3, a CH2OH beside a methyl on an aziridine's carbon
# with its O-H in reach of the N, an N-methyl amine on an oxetane's C3),
# into bench/models/structures/ too, each the lowest B3LYP/def2-SVP optimum
# of its starts:
# trans-1-cyclopropyl-2-methylaziridine as 1-cyclopropylaziridine, the
# cyclopropyl's C-H between the aziridine's carbons (H-C-N-C -35 and 36
# degrees), each of them anti to a cyclopropane carbon (C-C-N-C 179 and
# -179), the ring methyl on the face away from the cyclopropyl (C-C-N-C
# -138): 2.71 kcal/mol below the N inverted to the cis invertomer (the
# methyl eclipsing the N's C-C, C-C-N-C -1) and 2.91 below the C-H anti
# to the methylated carbon and gauche to the ring CH2 (H-C-N-C -161 and
# -88), to which the start with the C-H toward the lone pair comes;
# cis-3-methylcyclopropane-1,2-diol the methyl on the face away from the
# hydroxyls (C-C-C-O 148 degrees), one O-H eclipsing the C-C between the
# hydroxyls (C-C-O-H -4) and donating to the other O (H...O 2.07 A), whose
# O-H turns away from it (C-C-O-H -134, H-C-O-H 85): 0.06 kcal/mol below
# the methyl on the hydroxyls' face (C-C-C-O 9) with the same O-H turns
# (the two are that close) and 0.80 below the acceptor's O-H anti to the
# methylated carbon (C-C-O-H 161, the donor's H...O 2.17 A);
# 1,3-dimethylazetidin-3-ol puckered (C-C-C-N 18 degrees), the hydroxyl and
# the N-methyl equatorial (C-C-N-C 146 and -146), the C3 methyl axial, the
# O-H anti to it (H-O-C-C 180): 0.07 kcal/mol below the ring flipped, the
# hydroxyl axial with its O-H over the ring toward the N (H...N 2.55 A, the
# O-H again anti to the methyl; the two are that close), and 0.21 below the
# hydroxyl equatorial with its O-H gauche to the methyl (47);
# (2-methylaziridin-2-yl)methanol the CH2OH on the face away from the N-H
# (H-N-C-C -145 degrees), N-C-C-O -30 and the O-H donating to the N (H...N
# 2.08 A, C-C-O-H 38): 1.97 kcal/mol below N-C-C-O 67 (H...N 2.51 A), 3.50
# below the C-O anti to the N (-158) and 4.04 below the N inverted, the
# CH2OH on the N-H's face (H-N-C-C -6); N-methyloxetan-3-amine nearly flat
# (C-C-C-O 7 degrees), the amine equatorial (O-C-C-N -125 degrees), its N-H
# anti to the methine C-H (H-N-C-H -180) and the methyl gauche to it (54),
# anti to a ring C-C (C-C-N-C -178): 0.88 kcal/mol below the lone pair
# anti to the methine C-H (the N-H at -73) and 1.66 below the methyl anti
# to it (-169).
# Rows 11 and 12 of 1-cyclopropylaziridine's start are the hydrogens of
# the aziridine carbon of row 9 on the face away from the cyclopropyl and
# on its face; row 8 of cis-cyclopropane-1,2-diol's start is the C3
# hydrogen on the face away from its hydroxyls (row 7 that on theirs); rows
# 6 and 7 of 1-methylazetidin-3-ol's start are its O and the axial C3
# hydrogen; rows 3 and 4 of AZIRIDINE are the C2 hydrogens on the N-H's
# face and on the other: the methyl for row 4 becomes the CH2OH, its O in
# place of that methyl's hydrogen of row 8 (its rows 9 and 10 gave the
# other turns, row 11 of the methyl for row 3 the N inverted); rows 6 and
# 7 of OXETANE are its C3 hydrogens, equatorial
# and axial, the amine's hydrogens (rows 10 and 11) at 180 and 60 degrees
# against the axial one.
TWENTYEIGHTH_KINDS = {"cyclopropylmethylaziridine12": methylated(zmatrix(TWENTYSEVENTH_KINDS["cyclopropylaziridine1"]),
                                                                 11),
                      "methylcyclopropanediol3cis": methylated(TWENTIETH_KINDS["cyclopropanediolcis"], 8),
                      "dimethylazetidinol13": methylated(SEVENTEENTH_KINDS["methylazetidinol3"], 7),
                      "methylaziridinylmethanol2": hydroxylated(methylated(methylated(AZIRIDINE, 4), 3), 8, 0, 0.0),
                      "methyloxetanamine3N": methylated(substituted(OXETANE, 6, 7, 7, 1.46, [180.0, 60.0]), 11, 1.46)}


def cyclopropylated(rows, at, ref, turn):
    """Cartesian rows with a cyclopropyl in place of the hydrogen of row `at`
    (its C1 1.47 A out along that bond), C1's hydrogen (appended) at the
    dihedral `turn` (degrees) against the atom of row `ref` about the new
    bond, the ring's other two carbons (bisected by the plane of that
    hydrogen and the bond) and their hydrogens after it."""
    rows = substituted(rows, at, ref, 6, 1.47, [turn])
    c, h = rows[at][1], rows[-1][1]
    parent = outward(rows[:at] + [(1, c)] + rows[at + 1:], at, 1.0)[0]
    u, v = unit_vector(sub(parent, c)), unit_vector(sub(h, c))
    m = unit_vector(tuple(-(u[k] + v[k]) for k in range(3)))
    n = unit_vector(cross(u, v))
    ring = [tuple(c[k] + 1.51 * math.cos(math.radians(30.0)) * m[k] + s * 0.755 * n[k] for k in range(3))
            for s in (1.0, -1.0)]
    return rows + [(6, p) for p in ring] \
        + [(1, q) for k, p in enumerate(ring) for q in tetrahedral_pair(p, c, ring[1 - k], 1.085)]


# The twenty-ninth held-out set, kept blind like the fifth to
# twenty-eighth: small saturated rings once more (a cyclopropyl on an
# azetidine's N, a hydroxyl and a methyl on an oxetane's C3, an ethyl and a
# methyl trans on the carbons of an N-methylaziridine, an amine on a
# pyrrolidine's C3, an amine beside a hydroxyl on a cyclobutane, trans),
# into bench/models/structures/ too, each the lowest B3LYP/def2-SVP optimum
# of its starts:
# 1-cyclopropylazetidine puckered (C-C-C-N 17 degrees), the cyclopropyl
# equatorial with its C-H between the ring carbons, anti to the lone pair
# (H-C-N-C 56 and -56; each cyclopropane carbon anti to one ring carbon,
# C-C-N-C 159, and at -89 to the other), from the start with the
# cyclopropyl axial: 3.32 kcal/mol below the C-H anti to a ring carbon and
# gauche to the other (H-C-N-C 170 and -73), to which the starts with the
# C-H at 60 and 180 degrees against a ring carbon on the equatorial N and
# at 180 on the axial one all come (the axial ones turn equatorial);
# 3-methyloxetan-3-ol nearly flat (C-C-C-O 10 degrees), the hydroxyl
# equatorial, the methyl axial and the O-H anti to it (H-O-C-C 180): 0.39
# kcal/mol below the O-H gauche to the methyl (46); the start with the
# hydroxyl axial comes to the same optimum with the ring flipped (0.0006
# above);
# trans-2-ethyl-1,3-dimethylaziridine the N-methyl on the face of the ring
# methyl (C-N-C-C 1 degree) and away from the ethyl (-134), the ethyl's
# methyl gauche to the N (N-C-C-C 77) and anti to the other ring carbon
# (C-C-C-C 148): 0.47 kcal/mol below the N inverted, the N-methyl on the
# ethyl's face (N-C-C-C 84), 0.65 below the ethyl's methyl at N-C-C-C -42
# and 3.14 below the N inverted with that methyl at -82;
# pyrrolidin-3-amine twisted (C-N-C-C 49 and N-C-C-C -39 degrees), the ring
# N-H equatorial (H-N-C-C 174), the amine axial (N-C-C-N 83) with an N-H
# toward the ring N (H...N 2.61 A) and the other anti to the methine C-H
# (H-N-C-H -176): 0.56 kcal/mol below the amine equatorial (N-C-C-N -159)
# with an N-H anti to the methine C-H, 0.80 below it with the lone pair
# there (the N-Hs at 56 and -59) and 1.30 below the ring puckered the other
# way (C-C-C-C -39), the amine equatorial, the ring N-H at H-N-C-C 120;
# trans-2-aminocyclobutan-1-ol puckered (C-C-C-C 20 degrees), the hydroxyl
# and the amine equatorial (O-C-C-N 96, O-C-C-C -138, N-C-C-C -142), the
# O-H anti to the amine's carbon (H-O-C-C -175), the N-Hs at 175 and -70
# against the carbinol carbon (O...N 3.38 A, no hydrogen bond): 0.05
# kcal/mol below the O-H at -79 with the N-Hs at -74 and 46 (the two are
# that close), and 0.25 and 0.40 below the starts with both groups axial,
# which come back equatorial with the ring flipped (in the mirror image,
# the N-Hs at -174 and 67, and the O-H at -88, H-O-C-H 40, with the N-Hs
# at -78 and 166).
# Row 10 of AZETIDINE_AXIAL is its N-H, axial; row 9 of
# trans-1,2,3-trimethylaziridine's start is a hydrogen of the C-methyl of
# row 4, away from the N-methyl (rows 8 and 10 gave the other turns, rows
# 11 and 12 of the methyl of row 5 the N inverted); row 9 of
# saturated_ring's pyrrolidine is the C3 hydrogen on the face away from
# the N-H (row 8 that on its face gave the equatorial amine, and the
# amine's hydrogens at 60 and 180 degrees against C2 the ring puckered the
# other way); rows 5 and 6 of CYCLOBUTANE are hydrogens of its carbons of
# rows 0 and 1 on opposite faces (rows 4 and 7 the others).
TWENTYNINTH_KINDS = {"cyclopropylazetidine1": cyclopropylated(AZETIDINE_AXIAL, 10, 0, 60.0),
                     "methyloxetanol3": methylated(hydroxylated(OXETANE, 6, 7, 180.0), 7),
                     "ethyldimethylaziridine213trans": methylated(TWENTYSIXTH_KINDS["trimethylaziridine123trans"], 9),
                     "pyrrolidinamine3": substituted(saturated_ring([7, 6, 6, 6, 6], 1.50), 9, 1, 7, 1.46,
                                                     [-60.0, 180.0]),
                     "aminocyclobutanoltrans": substituted(hydroxylated(CYCLOBUTANE, 5, 4, -60.0), 6, 7, 7, 1.46,
                                                           [-60.0, 60.0])}
# Every held-out molecule that references.py optimises into
# bench/models/structures/ (the first two sets' and those of the later ones).
HELD_OUT_STRUCTURES = {**HELD_OUT, **NEW_KINDS, **FIFTH_KINDS, **SIXTH_KINDS, **SEVENTH_KINDS, **EIGHTH_KINDS,
                       **NINTH_KINDS, **TENTH_KINDS, **ELEVENTH_KINDS, **TWELFTH_KINDS,
                       **THIRTEENTH_KINDS, **FOURTEENTH_KINDS, **FIFTEENTH_KINDS, **SIXTEENTH_KINDS,
                       **SEVENTEENTH_KINDS, **EIGHTEENTH_KINDS, **NINETEENTH_KINDS, **TWENTIETH_KINDS,
                       **TWENTYFIRST_KINDS, **TWENTYSECOND_KINDS, **TWENTYTHIRD_KINDS,
                       **TWENTYFOURTH_KINDS, **TWENTYFIFTH_KINDS, **TWENTYSIXTH_KINDS, **TWENTYSEVENTH_KINDS,
                       **TWENTYEIGHTH_KINDS, **TWENTYNINTH_KINDS}
# The molecules of the held-out reactions (compare_models.py).
ENERGIES = ["H2", "CO2", "CH3CN", "C3H6O", "C3H8", "C3H6", "C3H4", "CH3CHO", "C2H5OH", "C2H5NH2", "HCOOH", "C3H8O",
            # The second held-out set (methyl vinyl ketone, C4H6O, from data/ff/held-out/) and its partners.
            "CH3COOCH3", "CH3CONHCH3", "C3H5CHO", "C4H6O", "C5H12", "C4H4N2", "C4H5N", "CH3OH", "CH3NH2", "H2O",
            "C4H10", "iC4H10", "CH4", "C5H5N", "NH3", "C3H3N", "C2H6",
            # The third (the coverage test molecules) and the fourth held-out
            # set and their partners not named above.
            "acetamide", "propionitrile", "pyrazine", "pyridazine", "ethyl_formate", "oxirane", "ethylene_glycol",
            "thf", "dmf", "benzoquinone", "hydroquinone", "dimethylamine", "C3H7NH2", *NEW_KINDS, "C6H6",
            # The fifth held-out set and its partner not named above.
            *FIFTH_KINDS, "HCONH2",
            # The sixth held-out set.
            *SIXTH_KINDS,
            # The seventh held-out set and its partner not named above.
            *SEVENTH_KINDS, "C4H4NH",
            # The eighth held-out set.
            *EIGHTH_KINDS,
            # The ninth held-out set and its partner not named above.
            *NINTH_KINDS, "H2CO",
            # The tenth held-out set.
            *TENTH_KINDS,
            # The eleventh held-out set.
            *ELEVENTH_KINDS,
            # The twelfth held-out set.
            *TWELFTH_KINDS,
            # The thirteenth held-out set.
            *THIRTEENTH_KINDS,
            # The fourteenth held-out set.
            *FOURTEENTH_KINDS,
            # The fifteenth held-out set.
            *FIFTEENTH_KINDS,
            # The sixteenth held-out set.
            *SIXTEENTH_KINDS,
            # The seventeenth held-out set.
            *SEVENTEENTH_KINDS,
            # The eighteenth held-out set.
            *EIGHTEENTH_KINDS,
            # The nineteenth held-out set.
            *NINETEENTH_KINDS,
            # The twentieth held-out set.
            *TWENTIETH_KINDS,
            # The twenty-first held-out set.
            *TWENTYFIRST_KINDS,
            # The twenty-second held-out set.
            *TWENTYSECOND_KINDS,
            # The twenty-third held-out set.
            *TWENTYTHIRD_KINDS,
            # The twenty-fourth held-out set.
            *TWENTYFOURTH_KINDS,
            # The twenty-fifth held-out set.
            *TWENTYFIFTH_KINDS,
            # The twenty-sixth held-out set.
            *TWENTYSIXTH_KINDS,
            # The twenty-seventh held-out set.
            *TWENTYSEVENTH_KINDS,
            # The twenty-eighth held-out set.
            *TWENTYEIGHTH_KINDS,
            # The twenty-ninth held-out set.
            *TWENTYNINTH_KINDS]


def cartesian(rows):
    if all(isinstance(refs, tuple) for _, refs in rows):
        return [(z, p) for z, p in rows]
    return zmatrix(rows)


def group(atoms):
    return "$molecule units=a cartesian\n" + "".join(" %d %.8f %.8f %.8f\n" % ((z,) + tuple(p)) for z, p in atoms) \
        + "$end\n"


def run(kelvane, text):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "job.inp"), "w", encoding="ascii") as f:
            f.write(text)
        proc = subprocess.run([kelvane, "job.inp"], cwd=work, capture_output=True, text=True,
                              env=dict(os.environ, basis=os.path.join(ROOT, "basis")))
    if proc.returncode != 0:
        raise RuntimeError("status %d:\n%s" % (proc.returncode, proc.stdout[-2000:]))
    return proc.stdout


def read_xyz(path):
    with open(path, encoding="ascii") as f:
        return [(int(w[0]), tuple(float(v) for v in w[1:4])) for w in (l.split() for l in f) if w]


def start(name):
    """The starting rows of a molecule of any of the sets."""
    for rows in (TRAINING, HELD_OUT_STRUCTURES, COVERAGE):
        if name in rows:
            return rows[name]
    raise RuntimeError("no starting structure of " + name)


def optimise(kelvane, name):
    rows = start(name)
    out = run(kelvane, "$control task=optimize theory=dft_n4 basis=def2-svp.bas $end\n$dft functional=b3lyp $end\n"
              "$optimize tolerance=2e-5 $end\n" + group(cartesian(rows)))
    steps = re.search(r"OPTIMIZATION CONVERGED in (\d+) steps", out)
    if not steps:
        raise RuntimeError("the optimisation of %s did not converge:\n%s" % (name, out[-2000:]))
    atoms = re.findall(r"^MOL>\s+(\d+)\s+(\S+)\s+(\S+)\s+(\S+)(?:\s+\S+=\S+)*\s*$", out, re.M)
    n = len(rows)
    atoms = atoms[-n:]
    if len(atoms) != n:
        raise RuntimeError("no final structure of " + name)
    folder = TRAINING_FOLDER if name in TRAINING else COVERAGE_FOLDER if name in COVERAGE else HELD_OUT_FOLDER
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".xyz"), "w", encoding="ascii") as f:
        for z, x, y, w in atoms:
            f.write("%d %.6f %.6f %.6f\n" % (int(z), float(x), float(y), float(w)))
    return name, "%s (%s steps)" % (re.findall(r"eng> E=(\S+)", out)[-1], steps.group(1))


def structure(name):
    """The held-out structure of a molecule (bench/models/structures/,
    bench/models/coverage/, then data/ff/held-out/), else its training
    structure."""
    for folder in (HELD_OUT_FOLDER, COVERAGE_FOLDER, os.path.join(TRAINING_FOLDER, "held-out"), TRAINING_FOLDER):
        path = os.path.join(folder, name + ".xyz")
        if os.path.isfile(path):
            return read_xyz(path)
    raise RuntimeError("no structure of " + name)


def ccsd_t(kelvane, atoms, disk=3000, memory=None):
    """The CCSD(T) output; a molecule whose amplitudes outgrow the record
    store held in memory (disk MB), or whose (T) step outgrows the memory
    pool (the program's default unless memory MB), runs again with the
    store or pool the program asks for (rounded up to 100 MB: a store of
    3.2 GB for benzoquinone, a pool of 400 MB for 4-methyltetrahydropyran)."""
    pool = " memory=%d" % memory if memory else ""
    try:
        return run(kelvane, "$system disk=-%d%s $end\n$control task=energy theory=ccsd4t basis=cc-pvdz.bas $end\n"
                   "$scf convergence=1e-8 $end\n" % (disk, pool) + group(atoms))
    except RuntimeError as fault:
        def asked(pattern, held):
            """The size the program asks for, rounded up to 100 MB, if it is more than held."""
            found = re.search(pattern, str(fault))
            return -(-int(found.group(1)) // 100) * 100 if found and int(found.group(1)) > held else None
        store, room = asked(r"set disk=-(\d+)", disk), asked(r"at least memory=(\d+)", memory or 0)
        if store:
            return ccsd_t(kelvane, atoms, store, memory)
        if room:
            return ccsd_t(kelvane, atoms, disk, room)
        raise


def energies(kelvane, name):
    atoms = structure(name)
    out = ccsd_t(kelvane, atoms)
    b3lyp = run(kelvane, "$control task=energy theory=dft_n4 basis=def2-svp.bas $end\n$dft functional=b3lyp $end\n"
                + group(atoms))
    return name, (float(re.findall(r"eng> E=(\S+)", out)[-1]), float(re.findall(r"eng> E=(\S+)", b3lyp)[-1]))


def write_training():
    os.makedirs(TRAINING_FOLDER, exist_ok=True)
    for name, rows in TRAINING.items():
        path = os.path.join(TRAINING_FOLDER, name + ".xyz")
        if not os.path.isfile(path):
            with open(path, "w", encoding="ascii") as f:
                f.writelines("%d %.6f %.6f %.6f\n" % ((z,) + tuple(p)) for z, p in cartesian(rows))


def training_names():
    """The training molecules (data/ff/NAME.xyz) not in ENERGIES: the fits
    take their CCSD(T) energies for the training reactions."""
    return sorted(f[:-4] for f in os.listdir(TRAINING_FOLDER) if f.endswith(".xyz") and f[:-4] not in ENERGIES)


def main():
    if sys.argv[1:] == ["training"]:
        write_training()
        return
    if len(sys.argv) < 3 or sys.argv[2] not in ("structures", "energies"):
        sys.exit(__doc__)
    kelvane, what = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not os.access(kelvane, os.X_OK) or os.path.isdir(kelvane):
        sys.exit("references.py: no program %s" % sys.argv[1])
    names = sys.argv[3:] or (list(HELD_OUT_STRUCTURES) if what == "structures" else ENERGIES + training_names())
    try:
        # The largest first, so that the processors finish together.
        names.sort(key=lambda n: -len(start(n) if what == "structures" else structure(n)))
    except RuntimeError as fault:
        sys.exit("references.py: %s" % fault)
    work = optimise if what == "structures" else energies
    faults = []
    # Each result is kept as it comes; a molecule that fails is named at the
    # end and loses none of the others.
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        jobs = {pool.submit(work, kelvane, n): n for n in names}
        for job in concurrent.futures.as_completed(jobs):
            try:
                name, e = job.result()
            except RuntimeError as fault:
                print("references.py: %s: %s" % (jobs[job], fault), file=sys.stderr, flush=True)
                faults.append("%s (%s)" % (jobs[job], str(fault).split("\n")[0]))
                continue
            print("%-10s %s" % (name, e), flush=True)
            if what == "energies":
                write_energies({name: e})
    if faults:
        sys.exit("references.py: %d of %d failed: %s" % (len(faults), len(names), "; ".join(faults)))


def write_energies(results):
    old = {}
    if os.path.isfile(ENERGY_FILE):
        with open(ENERGY_FILE, encoding="ascii") as f:
            old = {w[0]: (float(w[1]), float(w[2])) for w in (l.split() for l in f) if w and not w[0].startswith("#")}
    old.update(results)
    with open(ENERGY_FILE, "w", encoding="ascii") as f:
        f.write("# CCSD(T)/cc-pVDZ (frozen core) and B3LYP/def2-SVP energies in hartree at the structures of\n"
                "# bench/models/structures/ and coverage/ (held out) and data/ff/ (training) (references.py energies)\n")
        f.writelines("%-10s %.10f %.10f\n" % ((k,) + old[k]) for k in sorted(old))


if __name__ == "__main__":
    main()
