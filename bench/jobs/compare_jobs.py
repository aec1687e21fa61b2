#!/usr/bin/env python3
"""Whole jobs of Kelvane beside psi4 and nwchem, one thread each.

    compare_jobs.py [--only=PROGRAMS] [--forms=FORMS] KELVANE [JOB ...]
                    (default: every job; list: -l)

--only=kelvane,psi4 runs only the programs named, so that each program can
run in a process of its own, pinned to its own core, side by side with the
others (`taskset -c 3 compare_jobs.py --only=psi4 ...`).

--forms= says on which kernels each program runs: `native` (the default),
each program on the best kernels of the processor, with OPENBLAS_CORETYPE
and OPENBLAS_L2_SIZE taken out of the environment (as `env -u
OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE` would) and KELVANE_VECTORS too;
`avx2`, the AVX2 forms, KELVANE_VECTORS=avx2 for Kelvane beside
OPENBLAS_CORETYPE=Haswell for the others; `both`, each job in the two
forms one after the other. Every line names its form. On a processor
without AVX-512 (the AMD EPYC Zen 3 machines of the project's developers,
say) the native forms are the AVX2 ones already, and the two forms time
the same kernels.

Each job runs as a user runs it: Kelvane from its input with the shipped
basis file it names copied next to it, psi4 (`psi4 -n 1 input.dat`) and nwchem
(`nwchem input.nw`, one process) when they are on the PATH. The other
programs are meant to be linked with Debian's serial OpenBLAS
(`libopenblas0-serial`), and every program gets OMP_NUM_THREADS=1,
OPENBLAS_NUM_THREADS=1 and MKL_NUM_THREADS=1. Jobs run one after the other
in temporary folders; for each program the script prints the CPU time (user
and system, of the run and the processes it waited for), the wall time, the
peak resident memory of the run (its own process tree's largest member) and
the energy it printed, so that equal energies can be checked beside the
times. Each program gets the settings its users get by default, except that
the SCF convergence is 1e-8 in every program (Kelvane's orbital gradient,
psi4's energy and density, NWChem's orbital gradient or, for DFT, energy and
density); psi4 runs caffeine in-core (PK) where memory allows; the other
programs get 4 GB (psi4 "memory", NWChem "memory total"), and Kelvane's
exact-exchange DFT jobs and integral-direct HF jobs the same room (a record
store of 3.5 GB in memory beside its 256 MB pool), where NWChem keeps every
integral in memory, Kelvane's dft_n4 stores its exchange integrals and its
integral-direct HF keeps the integral blocks it computes from one build to
the next while they fit (psi4 is given 14 GB for its in-core PK build of
caffeine, 8 GB for the alkanes'); the MP2
energy taken from NWChem is its MP2, not its SCS-MP2. Run it on an otherwise quiet machine, or pin it
(`taskset -c N python3 compare_jobs.py ...`): the figures of
docs/benchmarks.md say how they were taken. Not run in CI (the whole set
takes about a quarter of an hour, most of it the CCSD(T) job).

The jobs are those of the performance table in the README: benzene CCSD(T)
with a frozen core, N2 CAS-SCF(6,6), benzene B3LYP with exact integrals and
fitted, caffeine integral-direct RHF, benzene MP2 energy, naphthalene and caffeine
(6-31G*) B3LYP with exact integrals, the linear alkanes C10H22 and C20H42
integral-direct beside NWChem's direct SCF, plus the jobs where
Kelvane leads (stored-integral RHF, the naphthalene MP2 gradient), so that
nothing regresses unseen. All use cc-pVDZ. DFT energies differ between the
programs by their grids and fits (micro-hartree level), the others agree to
about 1e-8 Eh. Two more jobs time the generated engines' high excitations
in 6-31G (the water of the generated cases): CCSDT with all electrons
correlated (s_ccsdt against NWChem's TCE) and CISDTQ with the oxygen 1s
frozen (s_cisdtq against psi4's detci at excitation level 4 and the TCE);
compare their CPU times, as NWChem spends wall time outside its process's
work. The allyl radical's UHF-CCSD(T) with a frozen core times the
open-shell coupled cluster against psi4's ccenergy (its UHF code) and the
TCE; Kelvane's open-shell energy also runs the response and the relaxed
density, which the others do not. Two jobs time harmonic frequencies from
analytic Hessians (each program's task for them): benzene RHF with stored
integrals, and formamide and benzene B3LYP in def2-SVP with exact
integrals, where psi4 1.3 has no analytic Kohn-Sham Hessian and
differentiates its gradients (for benzene some 60 of them).
"""
import math
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TIMEOUT = 3600.0

BENZENE = """C  0.000000  1.395000  0.000000
C  1.208105  0.697500  0.000000
C  1.208105 -0.697500  0.000000
C  0.000000 -1.395000  0.000000
C -1.208105 -0.697500  0.000000
C -1.208105  0.697500  0.000000
H  0.000000  2.485000  0.000000
H  2.152073  1.242500  0.000000
H  2.152073 -1.242500  0.000000
H  0.000000 -2.485000  0.000000
H -2.152073 -1.242500  0.000000
H -2.152073  1.242500  0.000000"""

NUMBER = {"H": 1, "C": 6, "N": 7, "O": 8}


def structure_file(path):
    """The atoms of a Kelvane input (atomic number, x, y, z in angstrom) as
    symbol lines."""
    symbol = {v: k for k, v in NUMBER.items()}
    lines, inside = [], False
    with open(path, encoding="ascii") as f:
        for line in f:
            if line.startswith("$molecule"):
                inside = True
            elif inside and line.startswith("$end"):
                break
            elif inside:
                w = line.split()
                lines.append("%s %s %s %s" % (symbol[int(w[0])], w[1], w[2], w[3]))
    return "\n".join(lines)


def alkane(n):
    """The all-anti linear alkane CnH(2n+2) in angstrom: C-C 1.530, C-H 1.095,
    tetrahedral angles, the carbon zig-zag in the xy plane."""
    half = math.acos(-1.0 / 3.0) / 2.0
    cc, ch = 1.530, 1.095
    carbons = [(i * cc * math.sin(half), (i % 2) * cc * math.cos(half), 0.0) for i in range(n)]
    lines = ["C %.6f %.6f %.6f" % c for c in carbons]
    for i, (x, y, z) in enumerate(carbons):
        up = 1.0 if i % 2 else -1.0  # away from the chain's neighbours
        # two hydrogens out of the plane, bisected by the outward direction
        hy, hz = ch * math.cos(half) * up, ch * math.sin(half)
        lines += ["H %.6f %.6f %.6f" % (x, y + hy, hz), "H %.6f %.6f %.6f" % (x, y + hy, -hz)]
        if i in (0, n - 1):  # the end carbons' third hydrogen continues the zig-zag
            step = -1.0 if i == 0 else 1.0
            lines.append("H %.6f %.6f %.6f" % (x + step * ch * math.sin(half),
                                              y + (1 - 2 * (i % 2)) * ch * math.cos(half), 0.0))
    return "\n".join(lines)


# The cyclic water trimer (J. Chem. Theory Comput. 11, 2126 (2015)), bohr
# turned into angstrom.
WATER_TRIMER = "\n".join(
    "%s %.8f %.8f %.8f" % (a, x * 0.529177210903, y * 0.529177210903, z * 0.529177210903)
    for a, x, y, z in [("O", -2.76373224, -1.24377706, -0.15444566), ("H", -1.12357791, -2.06227970, -0.05243799),
                       ("H", -3.80792362, -2.08705525, 1.06090407), ("O", 2.46924614, -1.75437739, -0.17092884),
                       ("H", 3.76368260, -2.21425403, 1.00846104), ("H", 2.30598330, 0.07098445, -0.03942473),
                       ("O", 0.29127930, 3.00875625, 0.20308515), ("H", -1.21253048, 1.95820900, 0.10303324),
                       ("H", 0.10002049, 4.24958115, -1.10222079)])


def allyl():
    """The allyl radical C3H5 (C2v) in angstrom: C-C 1.39, CCC 124 degrees,
    C-H 1.08, the terminal CH2 groups at 120 degrees in the molecular
    plane (xy), the central C-H along -y."""
    cc, ch, half = 1.39, 1.08, math.radians(62.0)
    c1 = (cc * math.sin(half), cc * math.cos(half))
    toward = math.atan2(-c1[1], -c1[0])  # from a terminal carbon to the central one
    lines = ["C 0.000000 0.000000 0.000000"]
    lines += ["C %.6f %.6f 0.000000" % (x * c1[0], c1[1]) for x in (1.0, -1.0)]
    lines.append("H 0.000000 %.6f 0.000000" % -ch)
    for x in (1.0, -1.0):
        for turn in (120.0, -120.0):
            a = toward + math.radians(turn)
            lines.append("H %.6f %.6f 0.000000" % (x * (c1[0] + ch * math.cos(a)), c1[1] + ch * math.sin(a)))
    return "\n".join(lines)


CAFFEINE = structure_file(os.path.join(TOP, "integrals", "bench", "caffeine_direct.inp"))
NAPHTHALENE = structure_file(os.path.join(TOP, "correlation", "bench", "naphthalene_mp2_gradient.inp"))
N2 = "N 0.0 0.0 0.0\nN 0.0 0.0 1.0975768"  # 2.074 bohr
# formamide, planar (angstrom): C=O 1.212, C-N 1.360, C-H 1.100, N-H 1.010,
# OCN 124.6, OCH 122.0, CNH 119.0 and 121.0 degrees
FORMAMIDE = """C 0.000000 0.000000 0.000000
O 1.212000 0.000000 0.000000
N -0.772267 1.119465 0.000000
H -0.582911 -0.932853 0.000000
H -0.323186 2.024134 0.000000
H -1.780274 1.056047 0.000000"""
# the water of the test cases (bohr 0, 1.430428809173, 1.107157044534)
WATER = "O 0.0 0.0 0.0\nH 0.0 0.756950327 0.585882276\nH 0.0 -0.756950327 0.585882276"


def kelvane_input(control, structure, groups="", system=""):
    if "$scf " not in groups:
        groups = "$scf convergence=1e-8 $end\n" + groups
    elif "convergence=" not in groups:
        groups = groups.replace("$scf ", "$scf convergence=1e-8 ", 1)
    atoms = "\n".join("%d %s" % (NUMBER[l.split()[0]], " ".join(l.split()[1:])) for l in structure.split("\n"))
    return "%s$control %s $end\n%s$molecule units=a cartesian\n%s\n$end\n" % (system, control, groups, atoms)


# psi4 prints many energies; the job's own is printed again at the end.
PSI4_PRINT = "print_out('\\n compare: E = %.12f\\n' % variable('CURRENT ENERGY'))\n"


def spherical(basis):
    """Kelvane's shipped sets all take spherical functions, the Pople sets
    too (6-31G*: five d functions), so the other programs are told the same;
    their own default for the Pople sets is Cartesian."""
    return True


def psi4_input(structure, options, call, charge_line="0 1", memory="4 gb", basis="cc-pvdz"):
    return ("memory %s\nmolecule {\n%s\n%s\nunits angstrom\nsymmetry c1\nno_reorient\nno_com\n}\n"
            "set basis %s\nset puream %s\nset e_convergence 1e-8\nset d_convergence 1e-8\n%s\n%s\n%s"
            % (memory, charge_line, structure, basis, "true" if spherical(basis) else "false", options, call,
               PSI4_PRINT))


def nwchem_input(structure, tasks, basis="cc-pvdz"):
    return ("memory total 4000 mb\ngeometry units angstrom noautosym nocenter noautoz\n%s\nend\n"
            "basis %s\n * library %s\nend\n%s\n"
            % (structure, "spherical" if spherical(basis) else "cartesian", basis, tasks))


# Water in bohr, the molecule of the generated engines' cases, and its
# inputs in 6-31G.
WATER_631G = "O 0.0 0.0 0.0\nH 0.0 1.430428809173 1.107157044534\nH 0.0 -1.430428809173 1.107157044534"


def kelvane_water_631g(control, groups):
    atoms = "\n".join("%d %s" % (NUMBER[l.split()[0]], " ".join(l.split()[1:])) for l in WATER_631G.split("\n"))
    return "$control %s basis=6-31g.bas $end\n%s$molecule units=b cartesian\n%s\n$end\n" % (control, groups, atoms)


def psi4_water_631g(options, call):
    return ("memory 4 gb\nmolecule {\n0 1\n%s\nunits bohr\nsymmetry c1\nno_reorient\nno_com\n}\n"
            "set basis 6-31g\nset scf_type pk\nset d_convergence 1e-10\n%s\n%s\n%s" %
            (WATER_631G, options, call, PSI4_PRINT))


def nwchem_water_631g(tasks):
    return ("memory total 4000 mb\ngeometry units bohr noautosym nocenter noautoz\n%s\nend\n"
            "basis cartesian\n * library 6-31g\nend\nscf\n thresh 1e-10\nend\n%s\n" % (WATER_631G, tasks))


# The room of Kelvane's exact-exchange DFT and integral-direct HF jobs: the
# other programs' 4 GB.
EXACT_EXCHANGE_ROOM = "$system disk=-3500 $end\n"
DIRECT_HF_ROOM = EXACT_EXCHANGE_ROOM

# A task's word in Kelvane's `task=`, psi4's call and NWChem's `task`.
TASK_WORDS = {"energy": ("energy", "energy", "energy"), "gradient": ("gradient", "gradient", "gradient"),
              "hessian": ("hessian", "frequency", "frequencies")}


def b3lyp_exact(structure, task="energy", basis="cc-pvdz", grids=None):
    """B3LYP with exact Coulomb and exchange integrals (Kelvane's dft_n4,
    psi4's direct SCF, NWChem's DFT); grids: the three programs' grid
    settings (Kelvane's group, psi4's options, NWChem's grid name) in place
    of their defaults."""
    kelvane_grid, psi4_grid, nwchem_grid = grids or ("", "", "")
    library = {"cc-pvdz": "cc-pvdz.bas", "6-31g*": "6-31gs.bas", "def2-svp": "def2-svp.bas"}[basis]
    extra = {} if basis == "cc-pvdz" else {"basis": basis}
    kelvane_task, psi4_task, nwchem_task = TASK_WORDS[task]
    call = "%s('b3lyp')" % psi4_task
    return (kelvane_input("task=%s theory=dft_n4 basis=%s" % (kelvane_task, library), structure,
                          "$dft functional=b3lyp $end\n" + kelvane_grid, system=EXACT_EXCHANGE_ROOM),
            psi4_input(structure, "set scf_type direct" + ("\n" + psi4_grid if psi4_grid else ""), call, **extra),
            nwchem_input(structure, "dft\n xc b3lyp\n%s convergence energy 1e-8 density 1e-8\nend\ntask dft %s"
                         % (" grid %s\n" % nwchem_grid if nwchem_grid else "", nwchem_task), **extra))


def rhf_direct(structure, psi4_memory=None):
    """Integral-direct RHF (Kelvane's direct=1 in the room of DIRECT_HF_ROOM,
    NWChem's direct SCF); psi4's in-core PK build where psi4_memory gives
    its memory, else no psi4 run."""
    return (kelvane_input("task=energy theory=hf basis=cc-pvdz.bas", structure, "$integral direct=1 $end\n",
                          system=DIRECT_HF_ROOM),
            psi4_input(structure, "set scf_type pk", "energy('scf')", memory=psi4_memory) if psi4_memory else None,
            nwchem_input(structure, "scf\n direct\n thresh 1e-8\nend\ntask scf energy"))


# name: (Kelvane input, psi4 input, nwchem input); a None skips that program.
JOBS = {
    "benzene-ccsd(t)": (
        kelvane_input("task=energy theory=ccsd4t basis=cc-pvdz.bas", BENZENE, "$scf convergence=1e-8 $end\n",
                      system="$system disk=-2500 $end\n"),
        # psi4's faster closed-shell coupled-cluster module
        psi4_input(BENZENE, "set scf_type pk\nset cc_type conv\nset qc_module fnocc\nset freeze_core true",
                   "energy('ccsd(t)')"),
        nwchem_input(BENZENE, "scf\n thresh 1e-8\nend\nccsd\n freeze core atomic\nend\ntask ccsd(t) energy")),
    "n2-casscf(6,6)": (
        kelvane_input("task=energy theory=casscf basis=cc-pvdz.bas", N2, "$mcscf core=2 occupied=3 virtual=3 $end\n"),
        # with symmetry: the active orbitals by irreducible representation
        ("memory 2 gb\nmolecule {\n0 1\n%s\nunits angstrom\n}\nset basis cc-pvdz\nset puream true\n"
         "set scf_type pk\nset mcscf_type conv\nset restricted_docc [2,0,0,0,0,2,0,0]\n"
         "set active [1,0,1,1,0,1,1,1]\nenergy('casscf')\n%s" % (N2, PSI4_PRINT)),
        None),
    # the larger space of the same molecule: 3,136 determinants
    "n2-casscf(10,8)": (
        kelvane_input("task=energy theory=casscf basis=cc-pvdz.bas", N2, "$mcscf core=2 occupied=5 virtual=3 $end\n"),
        ("memory 2 gb\nmolecule {\n0 1\n%s\nunits angstrom\n}\nset basis cc-pvdz\nset puream true\n"
         "set scf_type pk\nset mcscf_type conv\nset restricted_docc [1,0,0,0,0,1,0,0]\n"
         "set active [2,0,1,1,0,2,1,1]\nenergy('casscf')\n%s" % (N2, PSI4_PRINT)),
        None),
    # the same two jobs with the iterative CI asked for (`diagonalize=0`):
    # the same energies; by default the CAS-SCF takes the explicit CI only up
    # to 150 determinants, so CAS(10,8) above runs the iterative CI too
    "n2-casscf(6,6)-iterative-ci": (
        kelvane_input("task=energy theory=casscf basis=cc-pvdz.bas", N2,
                      "$mcscf core=2 occupied=3 virtual=3 diagonalize=0 $end\n"),
        None, None),
    "n2-casscf(10,8)-iterative-ci": (
        kelvane_input("task=energy theory=casscf basis=cc-pvdz.bas", N2,
                      "$mcscf core=2 occupied=5 virtual=3 diagonalize=0 $end\n"),
        None, None),
    # water in 6-31G with every orbital active: the full CI of 1,656,369
    # determinants (the iterative CI, chosen by size); psi4's detci with the
    # molecule's symmetry as a user runs it
    "water-6-31g-fci": (
        kelvane_input("task=energy theory=casscf basis=6-31g.bas", WATER, "$mcscf core=0 occupied=5 virtual=8 $end\n"),
        ("memory 4 gb\nmolecule {\n0 1\n%s\nunits angstrom\n}\nset basis 6-31g\nset scf_type pk\n"
         "energy('fci')\n%s" % (WATER, PSI4_PRINT)),
        None),
    "benzene-b3lyp-exact": b3lyp_exact(BENZENE),
    "benzene-b3lyp-fitted": (
        kelvane_input("task=energy theory=ridft basis=cc-pvdz.bas", BENZENE, "$dft functional=b3lyp $end\n"),
        psi4_input(BENZENE, "set scf_type df", "energy('b3lyp')"),
        None),
    # psi4's users get the in-core PK build where memory allows
    "caffeine-rhf-direct": rhf_direct(CAFFEINE, psi4_memory="14 gb"),
    "c4h10-rhf-direct": rhf_direct(alkane(4), psi4_memory="8 gb"),
    "c6h14-rhf-direct": rhf_direct(alkane(6), psi4_memory="8 gb"),
    "c8h18-rhf-direct": rhf_direct(alkane(8), psi4_memory="8 gb"),
    "c10h22-rhf-direct": rhf_direct(alkane(10)),
    "c20h42-rhf-direct": rhf_direct(alkane(20)),
    "benzene-rhf-stored": (
        kelvane_input("task=energy theory=hf basis=cc-pvdz.bas", BENZENE),
        psi4_input(BENZENE, "set scf_type pk", "energy('scf')"),
        nwchem_input(BENZENE, "scf\n semidirect memsize 400000000 filesize 0\n thresh 1e-8\nend\ntask scf energy")),
    "benzene-mp2-energy": (
        kelvane_input("task=energy theory=mp2 basis=cc-pvdz.bas", BENZENE),
        psi4_input(BENZENE, "set scf_type pk\nset mp2_type conv\nset freeze_core true", "energy('mp2')"),
        nwchem_input(BENZENE, "scf\n thresh 1e-8\nend\nmp2\n freeze atomic\nend\ntask mp2 energy")),
    "naphthalene-mp2-gradient": (
        # all electrons correlated (the conventional MP2 gradient of psi4 has
        # no frozen core)
        kelvane_input("task=gradient theory=mp2 basis=cc-pvdz.bas", NAPHTHALENE, "$scf core=0 $end\n",
                      system="$system memory=1000 disk=-3000 $end\n"),
        psi4_input(NAPHTHALENE, "set scf_type pk\nset mp2_type conv", "gradient('mp2')"),
        nwchem_input(NAPHTHALENE, "scf\n thresh 1e-8\nend\ntask mp2 gradient")),
    "water-trimer-ccsd(t)-aug": (
        kelvane_input("task=energy theory=ccsd4t basis=aug-cc-pvdz.bas", WATER_TRIMER, "$scf convergence=1e-8 $end\n",
                      system="$system disk=-2500 $end\n"),
        psi4_input(WATER_TRIMER, "set scf_type pk\nset cc_type conv\nset qc_module fnocc\nset freeze_core true",
                   "energy('ccsd(t)')", basis="aug-cc-pvdz"),
        nwchem_input(WATER_TRIMER, "scf\n thresh 1e-8\nend\nccsd\n freeze core atomic\nend\ntask ccsd(t) energy",
                     basis="aug-cc-pvdz")),
    "benzene-b3lyp-exact-gradient": b3lyp_exact(BENZENE, task="gradient"),
    "caffeine-b3lyp-6-31gs-exact": b3lyp_exact(CAFFEINE, basis="6-31g*"),
    "naphthalene-b3lyp-exact": b3lyp_exact(NAPHTHALENE),
    # the same on fine grids: Kelvane's lies within 1e-8 Eh of its finest
    # (accuracy=1e-12 nadd=150), NWChem's xfine and psi4's 99 x 590
    "naphthalene-b3lyp-exact-fine": b3lyp_exact(NAPHTHALENE, grids=("$grid accuracy=1e-11 nadd=100 $end\n",
                                                                    "set dft_radial_points 99\n"
                                                                    "set dft_spherical_points 590", "xfine")),
    # the allyl radical: UHF-CCSD(T) with a frozen core, psi4's ccenergy
    # (its UHF coupled cluster) and the TCE
    "allyl-uccsd(t)": (
        kelvane_input("task=energy theory=ccsd4t basis=cc-pvdz.bas", allyl(), "$scf convergence=1e-8 $end\n")
        .replace("$molecule units=a", "$molecule multiplicity=2 units=a"),
        psi4_input(allyl(), "set scf_type pk\nset reference uhf\nset freeze_core true", "energy('ccsd(t)')",
                   charge_line="0 2"),
        nwchem_input(allyl(), "scf\n uhf\n doublet\n thresh 1e-8\nend\ntce\n freeze atomic\n ccsd(t)\nend\n"
                              "task tce energy")),
    # harmonic frequencies from analytic Hessians: Hartree-Fock with stored
    # integrals (psi4's PK build), and B3LYP with exact integrals, where
    # psi4 1.3 has no analytic Kohn-Sham Hessian and differentiates gradients
    "benzene-rhf-hessian": (
        kelvane_input("task=hessian theory=hf basis=cc-pvdz.bas derivative=analytic", BENZENE),
        psi4_input(BENZENE, "set scf_type pk", "frequency('scf')"),
        nwchem_input(BENZENE, "scf\n thresh 1e-8\nend\ntask scf frequencies")),
    "formamide-b3lyp-def2svp-hessian": b3lyp_exact(FORMAMIDE, task="hessian", basis="def2-svp"),
    "benzene-b3lyp-def2svp-hessian": b3lyp_exact(BENZENE, task="hessian", basis="def2-svp"),
    "water-631g-ccsdt": (
        kelvane_water_631g("task=energy theory=s_ccsdt", "$scf core=0 convergence=1e-10 $end\n"),
        None,
        nwchem_water_631g("tce\n ccsdt\n thresh 1e-8\nend\ntask tce energy")),
    "water-ccpvdz-ccsdt": (
        kelvane_water_631g("task=energy theory=s_ccsdt",
                           "$system memory=2000 $end\n$scf core=0 convergence=1e-10 $end\n").replace(
            "basis=6-31g.bas", "basis=cc-pvdz.bas"),
        None,
        nwchem_water_631g("tce\n ccsdt\n thresh 1e-8\nend\ntask tce energy").replace(
            "basis cartesian\n * library 6-31g", "basis spherical\n * library cc-pvdz")),
    "water-631g-cisdtq-fc": (
        # the two whole vectors of the CI (2.2 GB each) live in the memory pool
        kelvane_water_631g("task=energy theory=s_cisdtq state=0,1",
                           "$system memory=4500 $end\n$scf convergence=1e-10 $end\n"),
        psi4_water_631g("set reference rhf\nset qc_module detci\nset ex_level 4\nset freeze_core true\n"
                        "set r_convergence 1e-6\nset e_convergence 1e-10", "energy('detci')"),
        nwchem_water_631g("tce\n freeze atomic\n cisdtq\n thresh 1e-6\nend\ntask tce energy")),
}

ENERGY = {
    "kelvane": lambda out: re.findall(r"eng> E=\s*(\S+)", out)[-1],
    "psi4": lambda out: re.findall(r"compare: E = (\S+)", out)[-1],
    # the MP2 jobs print the SCS-MP2 energy after the MP2 one: take the MP2;
    # the CCSD(T) job prints its MP2 energy first: take the CCSD(T) one
    "nwchem": lambda out: (re.findall(r"Total CCSD\(T\) energy:\s*(-\d+\.\d+)", out)
                           or re.findall(r"Total MP2 energy\s*[=:]?\s*(-\d+\.\d+)", out)
                           or re.findall(r"[Tt]otal (?:\S+ )*energy(?: / hartree)?\s*[=:]?\s*(-\d+\.\d+)", out))[-1],
}


# The environment of each form (--forms): names taken out, then names set.
FORMS = {
    "native": (("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE", "KELVANE_VECTORS"), {}),
    "avx2": (("OPENBLAS_L2_SIZE",), {"KELVANE_VECTORS": "avx2", "OPENBLAS_CORETYPE": "Haswell"}),
}


def form_environment(form):
    """The environment of the programs in a form (FORMS), one thread each."""
    env = dict(os.environ, OMP_NUM_THREADS="1", OPENBLAS_NUM_THREADS="1", MKL_NUM_THREADS="1")
    removed, added = FORMS[form]
    for name in removed:
        env.pop(name, None)
    env.update(added)
    return env


def run(command, work, form="native"):
    """CPU seconds (user and system), wall seconds, peak resident KB of the
    run's largest process, the output; None in place of the seconds for a
    run that failed or went over TIMEOUT."""
    env = form_environment(form)
    start = time.perf_counter()
    with open(os.path.join(work, "out.txt"), "w", encoding="ascii") as out:
        child = subprocess.Popen(command, cwd=work, stdout=out, stderr=subprocess.STDOUT, env=env)
        while True:
            pid, status, usage = os.wait4(child.pid, os.WNOHANG)
            if pid == child.pid:
                break
            if time.perf_counter() - start > TIMEOUT:
                child.kill()
                os.wait4(child.pid, 0)
                return None, None, None, "over %d s" % TIMEOUT
            time.sleep(0.02)
    seconds = time.perf_counter() - start
    with open(os.path.join(work, "out.txt"), encoding="ascii", errors="replace") as f:
        text = f.read()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        return None, None, None, "failed (status %d): %s" % (code, " | ".join(text.strip().split("\n")[-3:]))
    return usage.ru_utime + usage.ru_stime, seconds, usage.ru_maxrss, text


def one(program, name, kind, text, form="native"):
    with tempfile.TemporaryDirectory() as work:
        if kind == "kelvane":
            library = re.search(r"basis=(\S+\.bas)", text).group(1)
            shutil.copy(os.path.join(TOP, "basis", library), work)
            path, command = "job.inp", [program, "job.inp"]
        elif kind == "psi4":
            path, command = "input.dat", ["psi4", "-n", "1", "input.dat", "output.dat"]
        else:
            path, command = "input.nw", ["nwchem", "input.nw"]
        with open(os.path.join(work, path), "w", encoding="ascii") as f:
            f.write(text)
        cpu, seconds, peak, out = run(command, work, form)
        if seconds is not None and kind == "psi4" and os.path.exists(os.path.join(work, "output.dat")):
            with open(os.path.join(work, "output.dat"), encoding="ascii", errors="replace") as f:
                out = f.read()
    if seconds is None:
        return "%-26s %-8s %-6s %s" % (name, kind, form, out)
    try:
        energy = ENERGY[kind](out)
    except IndexError:
        energy = "(no energy found)"
    return "%-26s %-8s %-6s cpu %9.2f s  wall %9.2f s %9.1f MB  E = %s" % (name, kind, form, cpu, seconds,
                                                                           peak / 1024.0, energy)


def processor():
    """The processor's model, its widest vector extension, and the settings
    that narrow what the programs use (Kelvane's vector cap, OpenBLAS's core
    type): every figure is named by the processor it was taken on."""
    info = {}
    try:
        with open("/proc/cpuinfo", encoding="ascii", errors="replace") as f:
            for line in f:
                key, _, value = line.partition(":")
                info.setdefault(key.strip(), value.strip())
    except OSError:
        pass
    flags = set(info.get("flags", "").split())
    widest = "AVX-512" if "avx512f" in flags else "AVX2" if "avx2" in flags else "no AVX2"
    # virtual machines may name only the vendor ("AMD EPYC"): the family and
    # model numbers then tell the processor's generation
    settings = ["%s=%s" % (k, os.environ[k]) for k in ("KELVANE_VECTORS", "KELVANE_KERNELS", "OPENBLAS_CORETYPE")
                if os.environ.get(k)]
    return "%s (family %s, model %s), %s%s" % (info.get("model name", platform.machine()), info.get("cpu family", "?"),
                                               info.get("model", "?"), widest,
                                               " (%s)" % ", ".join(settings) if settings else "")


def form_summary(form):
    """What a form does to the environment, for the heading."""
    removed, added = FORMS[form]
    return " ".join(["-u %s" % n for n in removed] + ["%s=%s" % kv for kv in sorted(added.items())])


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "-l":
        print("\n".join(JOBS))
        return
    if len(sys.argv) >= 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return
    if len(sys.argv) < 2:
        sys.exit("usage: compare_jobs.py KELVANE [JOB ...]   (compare_jobs.py -l lists the jobs)")
    args = sys.argv[1:]
    only = None
    if args[0].startswith("--only="):
        only = args.pop(0)[len("--only="):].split(",")
        if not args or any(k not in ("kelvane", "psi4", "nwchem") for k in only):
            sys.exit("compare_jobs.py: --only= takes kelvane, psi4 and nwchem, comma-separated, before KELVANE")
    forms = ["native"]
    if args and args[0].startswith("--forms="):
        chosen = args.pop(0)[len("--forms="):]
        if chosen not in ("native", "avx2", "both") or not args:
            sys.exit("compare_jobs.py: --forms= takes native, avx2 or both, before KELVANE")
        forms = ["native", "avx2"] if chosen == "both" else [chosen]
    if args[0].startswith("-"):
        sys.exit("compare_jobs.py: unknown option %s (compare_jobs.py --help)" % args[0])
    program = os.path.abspath(args[0])
    if not os.access(program, os.X_OK):
        sys.exit("compare_jobs.py: %s is not an executable program" % args[0])
    names = args[1:] or list(JOBS)
    unknown = [n for n in names if n not in JOBS]
    if unknown:
        sys.exit("compare_jobs.py: no job %s (compare_jobs.py -l lists them)" % ", ".join(unknown))
    others = [k for k in ("psi4", "nwchem") if shutil.which(k)]
    print("programs: kelvane %s; %s" % (program, ", ".join(others) if others else "no other program on the PATH"))
    print("processor: %s" % processor())
    print("forms: %s" % ", ".join("%s (%s)" % (f, form_summary(f)) for f in forms))
    for name in names:
        texts = dict(zip(("kelvane", "psi4", "nwchem"), JOBS[name]))
        for form in forms:
            for kind in [k for k in ["kelvane"] + others if only is None or k in only]:
                if texts[kind] is not None:
                    print(one(program, name, kind, texts[kind], form))
                    sys.stdout.flush()


if __name__ == "__main__":
    main()
