#!/usr/bin/python3
"""Generates scf/model_density_table.inc: the model atomic densities that
screen the nucleus in the spherical-atom model potential and in the
model-Hamiltonian guess.

Entry Z holds n Gaussian electron clouds w_k (alpha_k/pi)^(3/2) exp(-alpha_k r^2)
with Sum w_k = Z - 1 (n = 0 for Z = 1, 1 for Z = 2, 3, 2 for Z = 4 .. 11,
3 for 12 .. 20, 4 for 21 .. 48, 5 for 49 .. 80, 6 for 81 .. 102), tightest
exponent first. The rows of He, Li, C, O and Si are fixed (KEPT) and copied
unchanged; every other row is fitted here (SLATER_RULE_ROWS, the rows that
once came from densities of Slater's screening rules, is empty now and kept
only so that such rows would be named again in the table's header).

Source of the densities: a spherical-atom Hartree-Fock calculation of the
neutral atom (restricted, every l-shell's electrons spread evenly over its
2l+1 components, the per-l electron counts of the program's default atomic
table; for boron, Sc, Ti, Y, Zr, Nb, Hf and Ta the configurations of CONFIGURATIONS, see
"Configurations" below), on a logarithmic radial grid of 1600 points (1e-7 .. 80 bohr) in an
even-tempered Gaussian basis per l (ratio 2.4, from 0.012 up to 4000 Z^2 for
s, 400 Z^2 for p, 80 Z^2 for d, 30 Z^2 for f). Totals against the numerical
Hartree-Fock limit: He -2.861675 (-2.861680), Ne -128.54691 (-128.54710),
Ar -526.81628 (-526.81751), Kr -2752.0428 (-2752.0550).

What is fitted: the model density of Z - 1 electrons whose Coulomb
potential, with the nucleus, gives one-electron orbitals (the spherical-atom
model orbitals) whose occupied density reproduces the Hartree-Fock density of
the atom. The exponents and weights minimise the Coulomb self-energy of the
difference between the model-orbital density and the Hartree-Fock density
(weights free, their sum fixed at Z - 1), started from a direct Coulomb fit
of (Z - 1)/Z times the Hartree-Fock density (for Z > 36 run with --keep: from
the row already in the table, which fits better than the direct start; the
direct start left Y to Ru at residuals 2e-3 to 4e-2 against 1e-3).

Elements that the def2 libraries ship with an effective core potential
(Rb .. La with 28 or 46 core electrons, Hf .. Rn with 60) are fitted with
their tightest (n + 1) // 2 terms holding exactly the core electrons and the
other terms the rest. A run with the core potential drops the core electrons
from the tightest terms on, and then keeps whole valence terms rather than a
tight remnant of a term that straddled the core. Start of iteration 0 above
the converged Hartree-Fock energy, def2-SVP with the core potential (Eh;
Slater-rule rows / free fit / core-aligned fit): Cd atom 0.196 / 1.444 /
0.030, SnH4 0.071 / 0.294 / 0.022.

Configurations (CONFIGURATIONS): the ground-state free atom is not the atom
every element has in its molecules. Boron and the early transition metals
Y, Zr, Nb and Hf start their molecules better from a row fitted to a
promoted configuration, or to an ensemble of the ground and a promoted one;
each configuration is a spherically averaged Hartree-Fock atom, and the fit
matches the weighted sum of their densities (model orbitals in one model
potential, occupied per configuration). Chosen per element by the molecules
below; iteration 0 above the converged energy, Eh (cc-pVDZ for boron,
def2-SVP with the core potential for the others; converged energies
unchanged; in brackets per atom other than hydrogen where there are several).

Boron (two terms; BH3 B-H 1.19 A, BF3 B-F 1.31 A, diborane B-B 1.76 A, BH
1.23 A):
    configuration      row                              BH3    BF3     B2H6          BH
    ground 2s2 2p1     9.6065: 1.3305  0.51961: 2.6695  0.071  0.121   0.143 (0.072) 0.144
    sp2 2s1 2p2        7.2357: 1.7448  0.40391: 2.2552  0.060
    shell average      7.0237: 1.7975  0.38414: 2.2025  0.055
      2s0.75 2p2.25
    2s1 2p2 : 2p3 1:1  6.9822: 1.8056  0.37281: 2.1944  0.048  0.104   0.088 (0.044) 0.115
    2p3 (used)         6.7826: 1.8498  0.34930: 2.1502  0.039  0.099   0.069 (0.035) 0.103
All three valence electrons in 2p starts every boron molecule tried best;
its outer term comes near the 0.33 of a row optimised on BH3 itself (6.887:
1.601  0.3262: 2.399, 0.003 Eh), which the free ground-state atom (0.52)
and the sp2 valence state (0.40) miss. BH, with a 2s lone pair, stays above
0.05 with every row tried.

Y, Zr, Nb, Hf, Ta (the configuration with one d electron moved to the valence p
shell, "p-promoted": Y 5s2 5p1, Zr 4d1 5s2 5p1, Nb 4d2 5s2 5p1, Hf 5d1 6s2
6p1, Ta 5d2 6s2 6p1; geometries (TaH5 and TaF5 those of Nb): YH3 planar, Y-H 1.95 A; ZrH4 Td 1.80 A; NbH5 square
pyramid, Nb-H 1.72 A axial, 1.77 A basal at 117 degrees from the axis; HfH4
Td 1.87 A; YF3 planar 2.00 A; ZrF4 Td 1.90 A; NbF5 trigonal bipyramid 1.89
A; HfF4 Td 1.91 A):
                       YH3    YF3           ZrH4   ZrF4          NbH5   NbF5          HfH4   HfF4
    ground             0.088  0.150 (0.037) 0.114  0.166 (0.033) 0.150  0.185 (0.031) 0.093  0.176 (0.035)
    1:1                0.052  0.153 (0.038) 0.061                0.070  0.184 (0.031) 0.060  0.193 (0.039)
    1:3 (used)         0.033  0.178 (0.044) 0.039  0.200 (0.040) 0.038  0.209 (0.035) 0.042  0.217 (0.043)
    p-promoted         0.028  0.290 (0.073) 0.024  0.277 (0.055) 0.032  0.283 (0.047) 0.027  0.269 (0.054)
    Ta: ground TaH5 0.091, TaF5 0.176 (0.029); 1:3 (used) 0.032, 0.225 (0.038)
(ground : p-promoted weights.) The hydrides want the promoted atom, the
fluorides the ground one; one part ground to three parts promoted starts
both within 0.05 Eh per heavy atom. Ground row -> 1:3 row, other
molecules: ZrCl4 (Td 2.32 A) 0.074 -> 0.058, ZrO (1.712 A) 0.208 -> 0.119
(0.059 per heavy atom, still above 0.05), HfCl4 (2.32 A) 0.066 -> 0.074,
HfO (1.72 A) 0.156 -> 0.097 (0.049). Rows (exponent: electrons):
    Y   85.265: 9.2079  5.0012: 18.792  0.41496: 8.6679  0.062066: 1.3321
    Zr  90.574: 9.1800  5.4372: 18.820  0.45459: 9.7262  0.050008: 1.2738
    Nb  96.480: 9.1275  5.9035: 18.872  0.51034: 10.452  0.061161: 1.5483
    Hf  valence terms 0.51830: 8.8004  0.10098: 2.1996 (core terms kept)
    Ta  valence terms 0.54194: 9.6374  0.10267: 2.3626 (core terms kept)
The model-orbital energy of the ensemble above its Hartree-Fock energy is
0.22 to 0.23 Eh for the all-electron Y, Zr, Nb (0.24 with the ground rows
before; four terms cannot follow the all-electron atom more closely) and
0.012 (Hf) and 0.011 Eh (Ta) for the valence atoms. Made by
    fit_model_densities.py --only 5,39,40,41,72 --keep TABLE
(about three minutes), then --only 73 the same way; every other row
unchanged.
Sc and Ti, the same pair of configurations (Sc 3d1 4s2 and 4s2 4p1, Ti 3d2
4s2 and 3d1 4s2 4p1) with more weight on the promoted one: Sc 1:4 and Ti
1:19 (ground : p-promoted). Iteration 0 above the converged energy, all
electrons in def2-SVP (ScH3 planar 1.82 A, ScF3 planar 1.85 A, TiH4 Td 1.70
A, TiF4 Td 1.75 A; per heavy atom in brackets); the Sc rows of this table
but the last are fits from the direct start, which stop short of the
criterion's minimum (see below):
                ScH3   ScF3                 TiH4   TiF4
    ground      0.154  0.066 (0.017)        0.332  0.114 (0.023)
    1:1         0.093  0.065 (0.016)
    3:7         0.058  0.080 (0.020)        1:3    0.129  0.106 (0.021)
    2:5         0.053  0.099 (0.025)        1:7    0.055  0.215 (0.043)
    27:73       0.047  0.121 (0.030)        1:9    0.063  0.168 (0.034)
    26:74       (outer term 0.20: 4.45)     1:12   0.052  0.190 (0.038)
    1:3         0.038  0.208 (0.052)        1:15   0.047  0.201 (0.040)
    27:73 at its minimum                    1:19 (used) 0.042 0.215 (0.043)
                0.052  0.089 (0.022)        1:24   0.038  0.228 (0.046)
    1:4 at its minimum (used)               p-promoted 0.028 0.278 (0.056)
                0.038  0.126 (0.031)
Rows (exponent: electrons):
    Sc  105.79: 3.0915  7.3643: 7.4157  0.74160: 6.9517  0.13209: 2.5411
    Ti  121.12: 2.9874  8.6668: 7.3763  0.91039: 7.6972  0.14356: 2.9391
The 3d rows are fitted from the direct start (not from the kept row), and
for Sc with a weight near 1:3 that fit stops short of the criterion's
minimum, at rows that jump with small weight changes (26:74 above). Run
again from its own row (--from-kept), the 27:73 fit moves on from 96.189:
3.2533  7.4819: 6.7536  0.94001: 6.5920  0.16747: 3.4011 (residual 5.4e-4)
to 106.80: 3.0610  7.5021: 7.3741  0.72510: 7.3829  0.11788: 2.1819 (3.8e-4).
Started from either of these two rows, the 1:4 fit ends at the same row
(tight exponent 105.79 and 105.74, residual 3.35e-4 both).
Made by
    fit_model_densities.py --only 21,22 --keep TABLE
with Sc at 27:73, then with Sc at 1:4 and the table so made
    fit_model_densities.py --only 21 --keep TABLE --from-kept
(every other row unchanged).
The Ti row is at its minimum: run again from it, it moves by less than 0.5
per cent (residual 4.393e-4 -> 4.392e-4).
Other 3d molecules with these rows (ground-state rows, def2-SVP; CuH 1.46
A, ZnH2 linear 1.52 A, ZnCl2 linear 2.07 A, VF5 trigonal bipyramid 1.73 A
axial, 1.71 A equatorial): CuH 0.037, ZnCl2 0.086 (0.029), VF5 0.260
(0.043), ZnH2 0.100, which Zn 3d10 4s1 4p1 does not mend (1:1 with the
ground atom 0.094, alone 0.094; ZnCl2 0.079 and 0.078).
The configuration the molecules' bonds suggest, d(n+1) s1 (Y 4d2 5s1, Zr
4d3 5s1, Nb 4d4 5s1, fitted to the all-electron atom), starts the hydrides
worse: YH3 0.138, ZrH4 0.218, NbH5 0.335; Zr 4d2 5s1 5p1 gives ZrH4 0.110,
Y 4d1 5s1 5p1 YH3 0.086. What the hydrides want is more electrons in the
outer term (ZrH4 0.024 with 0.0726: 1.77 against 0.114 with 0.05: 1.03);
moving the outer exponent alone, with its weight kept, makes them worse.

Validation on the fixed rows (same procedure applied to them; exponent:
electrons, given row first; E = Hartree-Fock energy of the model orbitals
minus the Hartree-Fock energy of the atom, in Eh):
    Z = 2   given 1.8865: 1                                  E +0.00039
            fitted 1.8863: 1                                  E +0.00039
    Z = 3   given 1.9855: 2                                  E +0.00884
            fitted 2.0661: 2                                  E +0.00928
    Z = 6   given 8.3684: 2.3491  0.31758: 2.6509            E +0.02809
            fitted 9.4359: 1.9844  0.48515: 3.0156            E +0.01016
    Z = 8   given 13.823: 2.6701  0.61638: 4.3299            E +0.01582
            fitted 13.834: 2.5922  0.68002: 4.4078            E +0.00602
    Z = 14  given 40.176: 3.2525  2.2395: 7.2406  0.13204: 2.5069   E +0.02107
            fitted 42.534: 3.0472  2.7819: 6.3824  0.25691: 3.5704   E +0.01019
He agrees to 1e-4 and the tight terms of C, O and Si to 13, 0.1 and 6 per
cent; the outer terms of the given rows are more diffuse than this fit makes
them (C 0.32 against 0.49, Si 0.13 against 0.26) and the weights differ by up
to 1 electron, so the given rows are not reproduced closely: they come from a
criterion not recovered here. Directly fitting (Z - 1)/Z times the density, or
the density less the outermost electron, or the cation's density, in the
Coulomb, overlap or potential metrics, lands further off (C tight term 16 to
40). The fitted rows start the free atoms better than the given ones (E).

Other criteria tried on the given rows (one free exponent for He and Li, so
these two pin the criterion down; He 1.88653, Li 1.98549 given):
    model-orbital density, Coulomb metric (used)   He 1.88628  Li 2.06606
    same, overlap metric                           He 1.93300  Li 2.11587
    same, overlap metric weighted by r^2           He 1.87633  Li 2.04759
    same, metric of the potential difference       He 1.84883  Li 3.06875
    same, <r^2> of the difference only             He 1.80947  Li 5.89771
    model-orbital Hartree-Fock energy (minimised)  He 1.88759  Li 1.95649
    direct Coulomb fit of (Z-1)/Z rho              He 1.89831  Li 2.30293
    direct fit of the 1s core density (Li)         Coulomb 4.867  overlap 5.769
    model-orbital density of the spherical LDA atom (Dirac exchange; with
      PW92 correlation) instead of Hartree-Fock    He 2.25309; 2.14118
  C under the energy criterion: 8.3870: 2.1607  0.43720: 2.8393  E +0.00969
    (O 13.413: 2.5988  0.68154: 4.4012  E +0.00589); C under the LDA
    density: 11.814: 1.9328  0.43756: 3.0672.
Only the Hartree-Fock criteria come near He; none gives Li within 1.5 per
cent, and the given Li lies between the density (2.066) and energy (1.956)
criteria, as the given C tight term (8.37) lies near the energy criterion
(8.39) while its outer term (0.318) is more diffuse than any criterion makes
it (0.44 to 0.49). The given rows were most likely fitted to atoms solved in
a small basis, which cannot be recovered; the density criterion is kept.

Run by a developer (Debian python3 with python3-numpy and python3-scipy):
    /usr/bin/python3 scf/tools/fit_model_densities.py > scf/model_density_table.inc
(--check prints the validation figures instead; --only Z1,Z2 fits a few rows
and prints them; --config "Z=W:S,P[,D[,F]]/W:..." fits them to other
configurations, for trials (see CONFIGURATIONS); --only Z1,Z2 --keep TABLE
refits those rows and writes the whole table, every other row copied from
TABLE; --from-kept starts every refit from its row in TABLE, not only those
of Z > 36.) A row takes one to three
minutes (three rows at a time); the fitted rows from Rb on were made by
    fit_model_densities.py --only 38,..,48,50,51,52,57,73,74,80 --keep OLD_TABLE
from the rows then in the table. The core-aligned fits of Rb, In, Cs, Ba, Hf,
Re and Os from those starts ended with a negative electron count in a term
(Rb -18.1, Ba -22.3, Hf -16009); the objective now refuses negative counts.
A later run, --only 37,49,55,56,72,75,76,77,78,79,81,..,86 --keep TABLE,
gave sane rows for Rb, In, Cs, Hf and Au and refused the others (an exponent
below 0.05 or above 1e5, see MIN_EXPONENT). Iteration 0 above the converged
energy, def2-SVP with core potentials (Eh, Slater-rule row -> fitted row):
RbH 6.717 -> 0.014, InH3 0.043 -> 0.040, CsH 6.981 -> 0.020, HfH4 1.940 ->
0.123, AuH 0.497 -> 0.113. Refused: Ba, Re, Os, Ir, Pt, Tl, Pb, Bi, Po, At,
Rn (with its 0.017 exponent Bi started BiH3 better, 0.281 -> 0.055, but Re's
0.015 exponent made ReH converge to another, higher state). Rows made before
the refusal (Sr, Y, Nb, Mo, Ru, La, W) held exponents down to 0 (Ru, W) or
8e-6 (Y): electrons that screen nothing.

Bounds inside the fit. Every exponent is now a bounded function of the free
parameters (bounded_exponents: tightest first, each strictly inside
MIN_EXPONENT .. MAX_EXPONENT, 0.05 .. 1e5), so a fit can no longer run off;
where the criterion wants a more diffuse term, the term stops at 0.05 (Zr,
Hf .. Bi: an outer term of about one electron there). Made so, from the rows
then in the table: Zr, I, Xe, Ba (all-electron criterion), and Sr, Y, Nb, Mo,
Ru, La (rows that held out-of-bound exponents). Pt and Ir started from their
Slater-rule rows ended at residuals 5e-2 and 3e-2; started from the fitted
rows of Au and Os (--keep with those rows in place of theirs) at 7e-3 and
3e-3.

Hf .. Rn: valence terms fitted to the atom with its core potential
(fit_valence, for the elements in VALENCE). The def2 potentials of 60 core
electrons carry the relativistic contraction of 6s and 6p, which the
non-relativistic all-electron atom lacks. The core terms are those of the
all-electron fit (scaled to hold the 60 core electrons); the valence terms are
fitted, by the same criterion, to the spherical Hartree-Fock atom of the
valence electrons in the library's core potential (read from
basis/def2-svp.bas), each below the core terms. Model-orbital energy above
that atom's Hartree-Fock energy, all-electron row -> valence fit (Eh): Hf
0.154 -> 0.0065, Au 0.109 -> 0.0090, Hg 0.112 -> 0.0124, Bi 0.414 -> 0.0108,
Rn 0.159 -> 0.0118. Iteration 0 above the converged energy, def2-SVP with
core potentials (Eh; row before this change / bounded all-electron fit /
valence fit):
    ReO4- 1.597 / 0.104 / 0.141     OsO4 1.979 / 0.112 / 0.235
    IrH   0.772 / 0.127 / 0.042 (*) PtH2 0.834 / 0.211 / 0.030 (*)
    AuH   0.113 / 0.108 / 0.025     TlH  0.083 / 0.018 / 0.048
    BiH3  0.288 / 0.060 / 0.030     Rn   6.606 / 0.092 / 0.024
    HfH4  0.137 / 0.062 / 0.066
(*) from the valence-fitted row these reach a lower state than from the
others (IrH -103.93059 against -103.92367, PtH2 -119.45307 against
-119.22925); each figure is against the state that start reaches. ReH, the
molecule used before for Re, has several closed-shell solutions: from every
refitted row it converges to -77.85321, 0.015 Eh above the state the
Slater-rule row reached, so ReO4- stands in for it. HfH4 and ZrH4 miss
0.05 Eh: ZrH4 starts 0.107 above from the earlier row and from the bounded
all-electron fit (kept), 0.135 from a fit to the atom with Zr's core
potential; the fit puts the outer term at the bound, and moving it by hand
to 0.2 or 0.6 with the rest fixed made iteration 0 worse, 0.58 and 1.0. A
limit of the free-atom criterion, as for boron.

Lanthanides and actinides: no basis library here ships them, so no molecule
checks their rows; their atomic solutions need none (the even-tempered basis
above). Refitted from the Slater-rule rows (all-electron criterion): Ce .. Tb,
model-orbital energy above the atom's Hartree-Fock energy 14.3 .. 62.5 Eh with
the Slater-rule rows, 0.04 .. 0.11 fitted; then Dy .. Lu and Fr .. No,
    fit_model_densities.py --only 66,..,71,87,..,102 --keep TABLE
(about four minutes a row): 75 .. 316 Eh with the Slater-rule rows, 0.04 ..
0.12 fitted (Md 0.25, No 0.10). Every row of the table is now fitted.

Core potentials and the even-tempered ratio. The valence atoms of Hf .. Rn
were first solved with the ratio 2.4 of the all-electron atoms, which does
not resolve the valence orbitals against the repulsive core potentials: the
Rn atom ended 0.096 Eh above its energy in the small def2-SVP basis (the
program's def2-SVP energy, -287.54298, agrees with a radial solution in that
basis to 1e-3 Eh, the accuracy of the radial grid here), Hf 0.023 Eh above.
With ECP_RATIO = 1.8 the Rn atom lies below the def2-SVP energy (-287.54211;
1.5 gives -287.54232). Hf .. Rn were refitted so,
    fit_model_densities.py --only 72,..,86 --keep TABLE;
the model-orbital energies moved by less than 3e-4 Eh except Tl, Pt, Pb, Bi
(0.024 -> 0.018, 0.009 -> 0.007, 0.021 -> 0.013, 0.037 -> 0.011 Eh).
"""
import math
import multiprocessing
import os
import sys

import numpy as np
from scipy.linalg import eigh
from scipy.optimize import minimize
from scipy.special import erf

KEPT = {
    2: [(1.8865345899608519, 1.0)],
    3: [(1.9854870701524918, 2.0)],
    6: [(8.36842382629919, 2.3490566496000995), (0.3175823851018592, 2.6509433503999005)],
    8: [(13.822779569568999, 2.670091540835925), (0.6163807631542392, 4.329908459164075)],
    14: [(40.1763529442365, 3.2525044721783947), (2.239495255980109, 7.240604894990811),
         (0.13204220229571037, 2.506890632830795)],
}

# The program's default atomic table: groups of elements (first, last), the
# per-l electron counts (s, p, d, f) of the first element, and the l whose
# count rises by one from element to element.
SHELL_GROUPS = [
    (1, 2, (1, 0, 0, 0), 0), (3, 4, (3, 0, 0, 0), 0), (5, 10, (4, 1, 0, 0), 1),
    (11, 12, (5, 6, 0, 0), 0), (13, 18, (6, 7, 0, 0), 1), (19, 20, (7, 12, 0, 0), 0),
    (21, 30, (8, 12, 1, 0), 2), (31, 36, (8, 13, 10, 0), 1), (37, 38, (9, 18, 10, 0), 0),
    (39, 48, (10, 18, 11, 0), 2), (49, 54, (10, 19, 20, 0), 1), (55, 56, (11, 24, 20, 0), 0),
    (57, 57, (12, 24, 21, 0), 0), (58, 70, (12, 24, 21, 1), 3), (71, 80, (12, 24, 21, 14), 2),
    (81, 86, (12, 25, 30, 14), 1), (87, 88, (13, 30, 30, 14), 0), (89, 89, (14, 30, 31, 14), 0),
    (90, 102, (14, 30, 31, 15), 3),
]


def electrons_per_l(z):
    for first, last, occ, grow in SHELL_GROUPS:
        if first <= z <= last:
            counts = list(occ)
            counts[grow] += z - first
            while counts and counts[-1] == 0:
                counts.pop()
            return counts
    raise ValueError(z)


def terms_for(z):
    for limit, n in ((1, 0), (3, 1), (11, 2), (20, 3), (48, 4), (80, 5)):
        if z <= limit:
            return n
    return 6


# ---------------------------------------------------------------- radial grid

class Grid:
    def __init__(self, n=1600, rmin=1e-7, rmax=80.0):
        x = np.linspace(math.log(rmin), math.log(rmax), n)
        self.r = np.exp(x)
        dx = x[1] - x[0]
        w = np.full(n, dx)
        w[0] = w[-1] = 0.5 * dx
        self.dr = w * self.r
        self.w = self.dr * self.r ** 2  # r^2 dr

    def yk(self, f, k):
        """Y^k[f](r) = Int f(r') r'^2 r<^k / r>^(k+1) dr' (f over the last axis)."""
        r = self.r
        inner = np.cumsum(f * r ** (k + 2) * self.dr, axis=-1)
        outer = np.cumsum((f * r ** (1 - k) * self.dr)[..., ::-1], axis=-1)[..., ::-1]
        return inner / r ** (k + 1) + outer * r ** k - f * r * self.dr


def three_j_squared(l1, k, l2):
    """(l1 k l2; 0 0 0)^2."""
    big = l1 + k + l2
    if big % 2 or k < abs(l1 - l2) or k > l1 + l2:
        return 0.0
    g = big // 2
    f = math.factorial
    a = f(big - 2 * l1) * f(big - 2 * k) * f(big - 2 * l2) / f(big + 1)
    b = f(g) / (f(g - l1) * f(g - k) * f(g - l2))
    return a * b * b


# Ratio of the even-tempered exponents of an atom with a core potential. The
# repulsive core potentials of Hf .. Rn shape the valence orbitals close to
# the core more sharply than a ratio of 2.4 resolves: with 2.4 the Rn atom
# ended 0.096 Eh above its energy in the much smaller def2-SVP basis (Hf
# 0.023 Eh above its 1.8 energy); with 1.8 it lies below it, and 1.5 moves it
# by a further 2e-4 Eh.
ECP_RATIO = 1.8


class Atom:
    """One-electron blocks per l of element z in the even-tempered basis."""

    LOW = {0: 0.012, 1: 0.012, 2: 0.03, 3: 0.08}
    HIGH = {0: 4000.0, 1: 400.0, 2: 80.0, 3: 30.0}

    def __init__(self, z, grid, ecp=None, counts=None):
        self.z, self.g = z, grid
        counts = list(counts or electrons_per_l(z))
        self.shells = []  # electrons per radial shell, per l
        for l, e in enumerate(counts):
            cap, q = 2 * (2 * l + 1), []
            while e > 0:
                q.append(min(e, cap))
                e -= min(e, cap)
            self.shells.append(q)
        charge = z
        if ecp:  # the core potential replaces the innermost shells of each l
            ncore, potential = ecp
            drop = CORE_SHELLS[ncore]
            self.shells = [q[drop[l]:] for l, q in enumerate(self.shells)]
            while not self.shells[-1]:
                self.shells.pop()
            charge = z - ncore
        r = grid.r
        self.chi, self.S, self.H = [], [], []
        for l in range(len(self.shells)):
            lo, hi = self.LOW[l], self.HIGH[l] * z * z
            ratio = ECP_RATIO if ecp else 2.4
            a = lo * ratio ** np.arange(int(math.ceil(math.log(hi / lo) / math.log(ratio))) + 1)
            norm = np.sqrt(2.0 * (2 * a) ** (l + 1.5) / math.gamma(l + 1.5))
            c = norm[:, None] * r ** l * np.exp(-np.minimum(a[:, None] * r ** 2, 700.0))
            dc = c * (l / r - 2 * a[:, None] * r)
            self.chi.append(c)
            self.S.append((c * grid.w) @ c.T)
            kinetic = 0.5 * ((dc * grid.w) @ dc.T + l * (l + 1) * (c * grid.dr) @ c.T)
            h = kinetic - charge * (c * r * grid.dr) @ c.T
            if ecp:
                h = h + (c * ecp[1][min(l, len(ecp[1]) - 1)] * grid.w) @ c.T
            self.H.append(h)

    def orbitals(self, fock):
        """Occupied radial orbitals (coefficients) of each l."""
        return [eigh(f, s)[1][:, :len(q)] for f, s, q in zip(fock, self.S, self.shells)]

    def density(self, coefficients):
        """4 pi r^2-free radial density (electrons = Int rho r^2 dr)."""
        rho = 0.0 * self.g.r
        for l, q in enumerate(self.shells):
            values = coefficients[l].T @ self.chi[l]
            rho = rho + np.asarray(q) @ values ** 2
        return rho

    def model_fock(self, terms):
        r = self.g.r
        v = sum(w * erf(math.sqrt(a) * r) / r for a, w in terms) if terms else 0.0 * r
        return [h + (c * v * self.g.w) @ c.T for h, c in zip(self.H, self.chi)]

    def hartree_fock(self, start_terms, iterations=400):
        """Spherically averaged restricted Hartree-Fock; returns energy, density."""
        g, L = self.g, len(self.shells)
        fock = self.model_fock(start_terms)
        history, errors, e_old = [], [], 0.0
        for _ in range(iterations):
            C = self.orbitals(fock)
            values = [C[l].T @ self.chi[l] for l in range(L)]
            rho = self.density(C)
            vj = g.yk(rho, 0)
            new = []
            for l in range(L):
                f = self.H[l] + (self.chi[l] * vj * g.w) @ self.chi[l].T
                for lb in range(L):
                    for b, qb in enumerate(self.shells[lb]):
                        prod = self.chi[l] * values[lb][b]
                        for k in range(abs(l - lb), l + lb + 1):
                            c3 = three_j_squared(l, k, lb)
                            if c3:
                                f = f - 0.5 * qb * c3 * (prod * g.w) @ g.yk(prod, k).T
                new.append(f)
            energy = sum(0.5 * q * (C[l][:, i] @ (self.H[l] + new[l]) @ C[l][:, i])
                         for l in range(L) for i, q in enumerate(self.shells[l]))
            err = []
            for l in range(L):
                P = (C[l] * np.asarray(self.shells[l])) @ C[l].T
                err.append((new[l] @ P @ self.S[l] - self.S[l] @ P @ new[l]).ravel())
            err = np.concatenate(err)
            history, errors = (history + [new])[-10:], (errors + [err])[-10:]
            m = len(history)
            B = -np.ones((m + 1, m + 1))
            B[m, m] = 0.0
            for i in range(m):
                for j in range(m):
                    B[i, j] = errors[i] @ errors[j]
            rhs = np.zeros(m + 1)
            rhs[m] = -1.0
            try:
                c = np.linalg.solve(B, rhs)[:m]
                fock = [sum(c[i] * history[i][l] for i in range(m)) for l in range(L)]
            except np.linalg.LinAlgError:
                fock = new
            if abs(energy - e_old) < 1e-9 and np.abs(err).max() < 1e-6:
                break
            e_old = energy
        self.hf_fock = new
        return energy, rho

    def energy_of(self, C):
        """Hartree-Fock energy of the determinant of the given orbitals."""
        g, L = self.g, len(self.shells)
        values = [C[l].T @ self.chi[l] for l in range(L)]
        rho = self.density(C)
        e = sum(q * (C[l][:, i] @ self.H[l] @ C[l][:, i]) for l in range(L) for i, q in enumerate(self.shells[l]))
        e += 0.5 * (rho * g.w) @ g.yk(rho, 0)
        for la in range(L):
            for a, qa in enumerate(self.shells[la]):
                for lb in range(L):
                    for b, qb in enumerate(self.shells[lb]):
                        p = values[la][a] * values[lb][b]
                        for k in range(abs(la - lb), la + lb + 1):
                            c3 = three_j_squared(la, k, lb)
                            if c3:
                                e -= 0.25 * qa * qb * c3 * (p * g.w) @ g.yk(p, k)
        return e


def thomas_fermi_terms(z):
    """A rough screening to start the Hartree-Fock iterations: Z - 1
    electrons in Gaussians placed over the Thomas-Fermi radius."""
    if z == 1:
        return []
    b = 0.8853 * z ** (-1.0 / 3.0)
    return [(1.0 / (b * b * f * f), (z - 1) / 4.0) for f in (0.05, 0.3, 1.5, 6.0)]


def gaussian_density(a, r):
    return 4.0 * math.pi * (a / math.pi) ** 1.5 * np.exp(-np.minimum(a * r * r, 700.0))


# Bounds on every fitted exponent, kept inside the fit itself: a term that
# runs off to a vanishing exponent spreads its electrons over all space (it
# no longer screens, and ReH converged to another, higher state from such a
# row), and one that runs off to an extreme exponent is a point charge the
# basis cannot see.
MIN_EXPONENT, MAX_EXPONENT = 0.05, 1e5
LOG_LO, LOG_HI = math.log(MIN_EXPONENT), math.log(MAX_EXPONENT)


def _sigmoid(x):
    return 0.5 * (1.0 + np.tanh(0.5 * np.asarray(x, dtype=float)))


def bounded_exponents(x, top=LOG_HI):
    """Exponents from free parameters: tightest first, each strictly inside
    MIN_EXPONENT .. exp(top) and below the one before it."""
    la = []
    for t in _sigmoid(x):
        top = LOG_LO + (top - LOG_LO) * t
        la.append(top)
    return np.exp(la)


def bounded_parameters(exponents, top=LOG_HI):
    """Inverse of bounded_exponents (exponents clamped into the bounds first)."""
    la = np.sort(np.log(np.asarray(exponents, dtype=float)))[::-1]
    span = top - LOG_LO
    x = []
    for k, v in enumerate(la):
        room = top - LOG_LO
        # keep every start a little inside its interval so the fit can move it
        t = min(max((v - LOG_LO) / room, 0.02), 0.98) if room > 1e-12 * span else 0.5
        x.append(math.log(t / (1.0 - t)))
        top = LOG_LO + room * t
    return np.array(x)


def unpack(x, total, top=LOG_HI):
    n = (len(x) + 1) // 2
    w = list(x[n:]) + [total - sum(x[n:])]
    return list(zip(bounded_exponents(x[:n], top), w))


def pack(terms, top=LOG_HI):
    terms = sorted(terms, key=lambda p: -p[0])
    return np.concatenate([bounded_parameters([a for a, _ in terms], top), [w for _, w in terms][:-1]])


def direct_fit(g, target, n):
    """Coulomb-metric fit of target by n Gaussians (sum of weights fixed)."""
    r = g.r
    total = (target * g.w).sum()
    vt = g.yk(target, 0)

    def weights(la):
        a = np.exp(la)
        B = np.array([gaussian_density(x, r) for x in a])
        V = np.array([erf(math.sqrt(x) * r) / r for x in a])
        M = (B * g.w) @ V.T
        M = 0.5 * (M + M.T)
        b = (B * g.w) @ vt
        K = np.zeros((n + 1, n + 1))
        K[:n, :n], K[:n, n], K[n, :n] = M, 1.0, 1.0
        w = np.linalg.solve(K, np.append(b, total))[:n]
        return w, (target * g.w) @ vt - 2 * w @ b + w @ M @ w

    best = None
    for ratio in (0.5, 1.0):
        lo, hi = math.log(0.05), math.log(2.0 * (atom_z_hint(total) + 1) ** 2)
        x0 = np.linspace(hi, lo + (hi - lo) * (1 - ratio) * 0.2, n) if n > 1 else np.array([0.5 * (lo + hi)])
        res = minimize(lambda la: weights(la)[1], x0, method="Nelder-Mead",
                       options={"xatol": 1e-8, "fatol": 1e-13, "maxiter": 20000})
        if best is None or res.fun < best.fun:
            best = res
    w, _ = weights(best.x)
    return sorted(zip(np.exp(best.x), w), key=lambda p: -p[0])


def atom_z_hint(total):
    return total + 1


# Core electrons of the def2 effective core potentials. For these elements
# the tightest (n + 1) // 2 terms hold exactly the core electrons and the
# others the rest, so that a run with the core potential (which drops the
# core electrons from the tightest terms on) keeps whole valence terms.
ECP_CORE = dict([(z, 28) for z in range(37, 55)] + [(z, 46) for z in range(55, 58)]
                + [(z, 60) for z in range(72, 87)])


def core_aligned(z, n):
    """(core electrons, core terms) of the fit of element z, or None."""
    return (ECP_CORE[z], (n + 1) // 2) if z in ECP_CORE else None


def pack_aligned(terms, split):
    """Parameters of a core-aligned row: the bounded exponents (tightest
    first), then the free weights of the core terms and of the valence terms."""
    c, m = split
    terms = sorted(terms, key=lambda p: -p[0])
    w = [x for _, x in terms]
    n = len(terms)
    return np.concatenate([bounded_parameters([a for a, _ in terms]), w[:m - 1], w[m:n - 1]])


def unpack_aligned(x, total, n, split):
    c, m = split
    free = list(x[n:])
    core = free[:m - 1] + [c - sum(free[:m - 1])]
    valence = free[m - 1:] + [total - c - sum(free[m - 1:])]
    return list(zip(bounded_exponents(x[:n]), core + valence))


def aligned_start(terms, z, split):
    """A row's exponents with the weights moved so that the core terms hold the core."""
    c, m = split
    terms = sorted(terms, key=lambda p: -p[0])
    wc = sum(w for _, w in terms[:m])
    wv = sum(w for _, w in terms[m:])
    return [(a, w * c / wc) for a, w in terms[:m]] + [(a, w * (z - 1 - c) / wv) for a, w in terms[m:]]


def configuration_atoms(z, g, ecp=None):
    """(weight, atom) of each configuration the row of element z is fitted
    to: the ground configuration of the program's table unless
    CONFIGURATIONS names others (see there)."""
    return [(c, Atom(z, g, ecp, counts)) for c, counts in CONFIGURATIONS.get(z, [(1.0, None)])]


def solve_configurations(atoms, start_terms):
    """Hartree-Fock energy and density of each configuration, each alone."""
    out = []
    for c, atom in atoms:
        e, rho = atom.hartree_fock(start_terms)
        out.append((c, atom, e, rho))
    return out


def misfit(solved, terms):
    """Coulomb self-energy of the difference between the ensemble's
    model-orbital density and its Hartree-Fock density."""
    d = 0.0
    for c, atom, _, rho in solved:
        d = d + c * (atom.density(atom.orbitals(atom.model_fock(terms))) - rho)
    g = solved[0][1].g
    return (d * g.w) @ g.yk(d, 0)


def model_energy_error(solved, terms):
    """Ensemble average of the Hartree-Fock energy of the model orbitals above
    that of the atom, configuration by configuration."""
    return sum(c * (atom.energy_of(atom.orbitals(atom.model_fock(terms))) - e) for c, atom, e, _ in solved)


def fit_element(z, start=None):
    """Fitted row of element z and its figures."""
    g = Grid()
    solved = solve_configurations(configuration_atoms(z, g), thomas_fermi_terms(z))
    e_hf = sum(c * e for c, _, e, _ in solved)
    rho = sum(c * r for c, _, _, r in solved)
    n = terms_for(z)
    first = start or direct_fit(g, rho * (z - 1) / z, n)

    split = core_aligned(z, n)
    if split:
        first = aligned_start(first, z, split)
        to_terms = lambda x: unpack_aligned(x, z - 1, n, split)
        x0 = pack_aligned(first, split)
    else:
        to_terms = lambda x: unpack(x, z - 1)
        x0 = pack(first)

    def objective(x):
        terms = to_terms(x)
        if min(w for _, w in terms) < 0.0:  # electron counts stay positive
            return 1e3
        return misfit(solved, terms)

    res = minimize(objective, x0, method="Powell", options={"xtol": 1e-6, "ftol": 1e-12, "maxfev": 6000})
    res = minimize(objective, res.x, method="Powell", options={"xtol": 1e-7, "ftol": 1e-13, "maxfev": 6000})
    terms = to_terms(res.x)
    return z, terms, e_hf, model_energy_error(solved, terms), res.fun, solved


# Innermost radial shells per l (s, p, d, f) that a core potential of so
# many electrons replaces.
CORE_SHELLS = {28: (3, 2, 1, 0), 46: (4, 3, 2, 0), 60: (4, 3, 2, 1)}
LIBRARY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "basis", "def2-svp.bas")


def read_ecp(z, r, path=LIBRARY):
    """(core electrons, radial potential of each l on the radii r) of element
    z in the library's "ecp" group, or None. A term (c, n, a) is
    c r^(n-2) exp(-a r^2); the local terms act on every l, channel L adds its
    terms on l = L (the last entry is the local potential alone, for every
    higher l)."""
    lines = [l.split() for l in open(path).read().split("$ecp", 1)[1].split("$end", 1)[0].splitlines()]
    lines = [l for l in lines if l]
    i = 0
    while i < len(lines):
        elem, ncore, lmax = (int(v) for v in lines[i])
        i += 1
        blocks = []
        for _ in range(lmax + 1):
            count = int(lines[i][0])
            blocks.append([(float(c), int(n), float(a)) for c, n, a in lines[i + 1:i + 1 + count]])
            i += 1 + count
        if elem == z:
            radial = lambda terms: sum(c * r ** (n - 2) * np.exp(-a * r * r) for c, n, a in terms) + 0.0 * r
            local = radial(blocks[0])
            return ncore, [local + radial(b) for b in blocks[1:]] + [local]
    return None


def fit_valence(z, start):
    """Row of element z whose core terms are those of start (made to hold the
    core electrons) and whose valence terms are fitted to the spherical atom
    with the library's core potential, the atom a run with that potential sees."""
    g = Grid()
    ecp = read_ecp(z, g.r)
    valence = z - 1 - ecp[0]
    screen = [(a, w * valence / (z - 1)) for a, w in thomas_fermi_terms(z)]
    solved = solve_configurations(configuration_atoms(z, g, ecp), screen)
    e_hf = sum(c * e for c, _, e, _ in solved)
    n = terms_for(z)
    split = core_aligned(z, n)
    first = aligned_start(start, z, split)
    core, outer = first[:split[1]], first[split[1]:]
    top = math.log(core[-1][0]) - 1e-9  # valence terms stay below the core terms

    def objective(x):
        terms = unpack(x, valence, top)
        if min(w for _, w in terms) < 0.0:
            return 1e3
        return misfit(solved, terms)

    x0 = pack(outer, top)
    before = model_energy_error(solved, unpack(x0, valence, top))
    res = minimize(objective, x0, method="Powell", options={"xtol": 1e-6, "ftol": 1e-12, "maxfev": 6000})
    res = minimize(objective, res.x, method="Powell", options={"xtol": 1e-7, "ftol": 1e-13, "maxfev": 6000})
    terms = unpack(res.x, valence, top)
    return z, core + terms, e_hf, model_energy_error(solved, terms), res.fun, solved, before


def row_text(z, pairs):
    body = ", ".join("{%.17g, %.17g}" % (a, w) for a, w in pairs)
    return "{%d, {%s}},  // Z = %d\n" % (len(pairs), body, z)


# Rows of the table still made by an earlier fit to densities from Slater's
# screening rules (kept with --keep until they are refitted here).
SLATER_RULE_ROWS = set()  # every row is fitted now


def spans(zs):
    """'37 .. 40, 45' for [37, 38, 39, 40, 45]."""
    out, first = [], zs[0]
    for a, b in zip(zs, zs[1:] + [None]):
        if b != a + 1:
            out.append("%d" % first if first == a else "%d .. %d" % (first, a))
            first = b
    return ", ".join(out)


def read_rows(path):
    """Rows of an existing table, or lines of rows printed by --only."""
    rows = {}
    for line in open(path):
        if "// Z = " not in line:
            continue
        body, z = line.split("// Z = ")
        numbers = [float(x) for x in body.replace("{", " ").replace("}", " ").replace(",", " ").split()]
        rows[int(z)] = list(zip(numbers[1::2], numbers[2::2]))
    return rows


def check():
    for z in (2, 3, 6, 8, 14):
        _, terms, e_hf, de, resid, solved = fit_element(z, KEPT[z])
        given = model_energy_error(solved, KEPT[z])
        print("Z = %d: HF %.6f" % (z, e_hf))
        print("   given  %s  E %+.5f" % ("  ".join("%.5g: %.5g" % p for p in KEPT[z]), given))
        print("   fitted %s  E %+.5f" % ("  ".join("%.5g: %.5g" % p for p in terms), de))
        sys.stdout.flush()


# Configurations a row is fitted to, where not the ground configuration of
# the program's table: (weight, per-l electron counts s, p, d, f of the whole
# atom) each, the weights summing to 1. Every configuration is a spherically
# averaged Hartree-Fock atom of its own; the fit matches the weighted sum of
# their densities with the same weights of model-orbital densities (one
# model potential for all). Chosen on the molecules in the header: boron
# with its three valence electrons in 2p; Sc and Ti one part ground
# configuration to 4 and 19 parts the configuration with one d
# electron moved to the valence p shell; Y, Zr, Nb, Hf and Ta one part
# ground configuration to three parts that one.
CONFIGURATIONS = {
    5: [(1.0, (2, 3))],                                             # 1s2 2p3
    21: [(0.2, (8, 12, 1)), (0.8, (8, 13, 0))],                     # 3d1 4s2 / 4s2 4p1
    22: [(0.05, (8, 12, 2)), (0.95, (8, 13, 1))],                   # 3d2 4s2 / 3d1 4s2 4p1
    39: [(0.25, (10, 18, 11)), (0.75, (10, 19, 10))],               # 4d1 5s2 / 5s2 5p1
    40: [(0.25, (10, 18, 12)), (0.75, (10, 19, 11))],               # 4d2 5s2 / 4d1 5s2 5p1
    41: [(0.25, (10, 18, 13)), (0.75, (10, 19, 12))],               # 4d3 5s2 / 4d2 5s2 5p1
    72: [(0.25, (12, 24, 22, 14)), (0.75, (12, 25, 21, 14))],       # 5d2 6s2 / 5d1 6s2 6p1
    73: [(0.25, (12, 24, 23, 14)), (0.75, (12, 25, 22, 14))],       # 5d3 6s2 / 5d2 6s2 6p1
}


def parse_configurations(text):
    """--config Z=W:S,P[,D[,F]][/W:...][;Z=...] for trial fits."""
    out = {}
    for item in text.split(";"):
        z, body = item.split("=")
        out[int(z)] = [(float(w), tuple(float(c) for c in counts.split(",")))
                       for w, counts in (part.split(":") for part in body.split("/"))]
    return out


STARTS = {}  # rows read with --keep: the start of the refit of Z > 36
FROM_KEPT = False  # --from-kept: every refit starts from its kept row
# Elements whose valence terms are fitted to the atom with its def2 core
# potential (60 core electrons, Hf .. Rn): the potential carries the
# relativistic contraction of 6s and 6p, which the non-relativistic
# all-electron atom lacks (AuH started 0.113 Eh above its converged energy
# from the all-electron fit, 0.025 from this one).
VALENCE = set(range(72, 87))

# The fit keeps its exponents inside MIN_EXPONENT .. MAX_EXPONENT; a row that
# still fails this check (a negative count) is refused in favour of the kept row.
def sane(terms):
    return all(MIN_EXPONENT <= a <= MAX_EXPONENT and w >= 0 for a, w in terms)


def work(z):
    if z == 1:
        return z, [], 0.0, 0.0, 0.0
    start = STARTS.get(z) if z > 36 or FROM_KEPT else None
    if z in VALENCE:
        out = fit_valence(z, start or fit_element(z)[1])
        sys.stderr.write("Z = %3d  core potential %d: HF %.6f  model-orbital energy %+.5f (kept row %+.5f)"
                         "  residual %.2e\n" % (z, z - 1 - sum(w for _, w in out[1][(len(out[1]) + 1) // 2:]),
                                                  out[2], out[3], out[6], out[4]))
        sys.stderr.write(row_text(z, out[1]))
        return out[:5]
    out = fit_element(z, start)
    sys.stderr.write("Z = %3d  HF %.6f  model-orbital energy %+.5f  residual %.2e\n" % (z, out[2], out[3], out[4]))
    if start:
        before = model_energy_error(out[5], start)
        sys.stderr.write("         model-orbital energy of the kept row %+.5f\n" % before)
    sys.stderr.write(row_text(z, out[1]))
    return out[:5]


def main():
    if "--check" in sys.argv:
        check()
        return
    only, kept_rows = None, {}
    if "--only" in sys.argv:
        only = [int(x) for x in sys.argv[sys.argv.index("--only") + 1].split(",")]
    if "--config" in sys.argv:
        CONFIGURATIONS.update(parse_configurations(sys.argv[sys.argv.index("--config") + 1]))
    if "--from-kept" in sys.argv:
        global FROM_KEPT
        FROM_KEPT = True
    if "--keep" in sys.argv:
        kept_rows = read_rows(sys.argv[sys.argv.index("--keep") + 1])
        STARTS.update(kept_rows)
    todo = [z for z in range(1, 103) if z not in KEPT and (only is None or z in only)]
    out = sys.stdout
    fitted = {}
    refitted = set()
    with multiprocessing.Pool(3) as pool:
        for z, terms, *_ in pool.imap_unordered(work, todo):
            if not sane(terms) and z in kept_rows:
                sys.stderr.write("Z = %3d  refit refused (an exponent outside %g .. %g); row kept\n"
                                 % (z, MIN_EXPONENT, MAX_EXPONENT))
                continue
            fitted[z] = terms
            refitted.add(z)
            if only is not None and not kept_rows:  # rows as they come
                out.write(row_text(z, terms))
                out.flush()
    if only is not None and not kept_rows:
        return
    for z, terms in kept_rows.items():
        fitted.setdefault(z, terms)
    out.write("// Model atomic densities, Z = 1 .. 102 (entry Z - 1): count, then\n")
    out.write("// (exponent, electrons) pairs, tightest first; made by\n")
    out.write("// scf/tools/fit_model_densities.py. Do not edit by hand.\n")
    earlier = [z for z in sorted(SLATER_RULE_ROWS) if z in kept_rows and z not in refitted]
    if earlier:
        out.write("// Rows Z = %s still come from an earlier fit to\n" % spans(earlier))
        out.write("// Slater-rule densities; a full run of the script replaces them.\n")
    for z in range(1, 103):
        out.write(row_text(z, KEPT.get(z) or fitted[z]))


if __name__ == "__main__":
    main()
