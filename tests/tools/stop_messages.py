#!/usr/bin/env python3
"""Bad input that must stop with a message saying what to change.

Usage: stop_messages.py KELVANE BASIS_FOLDER

Each row of the table is one run: an input, the exit status it must end
with and the texts that must stand in its standard output (each a part of
one line; a text that begins with "absent " must stand in no line). The
rows are grouped by the kind of fault. Every run takes place in its own
temporary folder, removed also when a row fails.
"""
import os
import shutil
import subprocess
import sys
import tempfile

WATER = """$molecule units=b cartesian
 8  0.000000000000 -0.143225816552  0.000000000000
 1  1.638036840407  1.136548822547  0.000000000000
 1 -1.638036840407  1.136548822547  0.000000000000
$end
"""
HF = "$control task=energy theory=hf basis=sto-3g.bas $end\n"
TWO_WATERS = """$molecule un=b cart
 8 0.0 0.0 0.0
 1 1.43 1.1 0.0
 1 -1.43 1.1 0.0
/
 8 0.3 0.2 6.0
 1 1.5 -0.6 7.0
 1 -0.9 -0.5 7.3
$end
"""
FREP = "$frep p=2.0,2.0,0,0,0,3.0,3.0,2.8 $end\n"
DFT_N4 = "$control task=energy theory=dft_n4 basis=sto-3g.bas $end\n"
WATER_CATION = WATER.replace("units=b", "charge=1 units=b")
AMMONIUM_NEUTRAL = """$molecule units=b cartesian
 7  0.0  0.0  0.0
 1  1.1  1.1  1.1
 1 -1.1 -1.1  1.1
 1 -1.1  1.1 -1.1
 1  1.1 -1.1 -1.1
$end
"""
CYCLOPROPENYL_NEUTRAL = """$molecule units=b cartesian
 6  0.0   1.37  0.0
 6  1.19 -0.69  0.0
 6 -1.19 -0.69  0.0
 1  0.0   3.40  0.0
 1  2.94 -1.70  0.0
 1 -2.94 -1.70  0.0
$end
"""


def theory(name, extra=""):
    return f"$control task=energy theory={name} basis=sto-3g.bas {extra}$end\n" + WATER

# (group, name, input, exit status, texts of the output)
CASES = [
    # Thresholds outside any meaning are refused at input, naming the key.
    ("threshold", "scf convergence huge", HF + "$scf convergence=1e306 $end\n" + WATER, 1,
     ["*** error in '$scf' : value 1e+306 of 'convergence' is outside its range 0 to 0.1"]),
    ("key taken silently", "occupation beyond two electrons", HF + "$scf occupation=2147483647,2*4 $end\n" + WATER, 1,
     ["*** error in '$scf' : value 2.14748e+09 of 'occupation' is outside its range 0 to 2"]),
    ("key taken silently", "occupation negative", HF + "$scf occupation=2,2,2,2,2.5,-0.5 $end\n" + WATER, 1,
     ["of 'occupation' is outside its range 0 to 2"]),
    ("threshold", "scf convergence negative", HF + "$scf convergence=1e-8,-1 $end\n" + WATER, 1,
     ["value -1 of 'convergence' is outside its range 0 to 0.1"]),
    ("threshold", "grid accuracy", HF + "$grid accuracy=1 $end\n" + WATER, 1,
     ["*** error in '$grid' : value 1 of 'accuracy' is outside its range 0 to 0.1"]),
    ("threshold", "optimiser tolerance",
     "$control task=optimize theory=6-12 $end\n$optimize tolerance=10 $end\n" + WATER, 1,
     ["*** error in '$optimize' : value 10 of 'tolerance' is outside its range 0 to 1"]),
    ("threshold", "dimer tolerance",
     "$control task=dimer theory=frep derivative=analytic $end\n" + FREP
     + "$dimer job=press tolerance=1e300 $end\n" + TWO_WATERS, 1,
     ["*** error in '$dimer' : value 1e+300 of 'tolerance' is outside its range 0 to 1"]),
    ("threshold", "press tolerance",
     "$control task=press theory=frep derivative=analytic $end\n" + FREP
     + "$press tolerance=-1e-6 $end\n" + TWO_WATERS, 1,
     ["value -1e-06 of 'tolerance' is outside its range 0 to 1"]),
    ("threshold", "fit tolerance of task NDDO_INTEGRAL",
     "$control task=nddo_integral $end\n$integral atom=1 term=Fii tolerance=5 $end\n", 1,
     ["value 5 of 'tolerance' is outside its range 0 to 1"]),
    # Stops that name the setting to change and a value that works.
    ("what to change", "memory pool too small", "$system memory=2 $end\n" + HF + WATER, 1,
     ["we need 2048 + 7880200 = 7882248 bytes of memory...",
      "the memory pool holds 2 MB and this step needs at least 8 MB: give more with $system memory=MB, at least "
      "memory=8"]),
    ("what to change", "memory zero", "$system memory=0 $end\n" + HF + WATER, 1,
     ["*** error in '$system' : value 0 of 'memory' is outside its range 1 to 1000000000",
      "memory= gives the megabytes of the memory pool"]),
    ("what to change", "memory of the other nodes negative", "$system memory=256,-5 $end\n" + HF + WATER, 1,
     ["value -5 of 'memory' is outside its range"]),
    ("what to change", "pool the system cannot give", "$system memory=900000000 $end\n" + HF + WATER, 1,
     ["malloc(943718400000000) failed.", "the system cannot give the memory pool of 900000000 MB: give a smaller "
      "pool with $system memory=MB"]),
    ("what to change", "record store in memory the system cannot give",
     "$system disk=-900000000 $end\n" + HF + WATER, 1,
     ["0: malloc(943718400000000) failed", "the system cannot give the record store in memory of 900000000 MB: "
      "give a smaller store with $system disk=-MB, or disk=N for N scratch files of 1 GiB (this machine has"]),
    ("what to change", "theory with a blank", "$control task=energy theory=ccsd (t) basis=sto-3g.bas $end\n"
     + WATER, 1,
     ["*** error in '$control' : the value of 'theory' has a blank: 'ccsd' is followed by '(t)'; write the value "
      "without blanks, as theory=ccsd(t)"]),
    ("what to change", "odd electron count of water with charge=1", HF + WATER_CATION, 1,
     [" illegal charge/multiplicity", " charge=1 leaves 9 electrons, an odd number, and multiplicity=1 needs an even "
      "one: give multiplicity=2 (or charge=0 or 2)"]),
    ("what to change", "odd electron count of neutral NH4", HF + AMMONIUM_NEUTRAL, 1,
     [" charge=0 leaves 11 electrons, an odd number, and multiplicity=1 needs an even one: give multiplicity=2 "
      "(or charge=-1 or 1)"]),
    ("what to change", "odd electron count of neutral C3H3", HF + CYCLOPROPENYL_NEUTRAL, 1,
     [" charge=0 leaves 21 electrons, an odd number"]),
    # Keys that ran as something else or as nonsense now stop, naming the
    # value and its range.
    ("key taken silently", "functional value that is no number", DFT_N4 + "$dft functional=pbe1(x) $end\n" + WATER,
     1, ["functional PBE1(X): value 1, the exact-exchange fraction, is no number ('X')"]),
    ("key taken silently", "functional values not closed", DFT_N4 + "$dft functional=pbe1(0.25 $end\n" + WATER, 1,
     ["functional PBE1(0.25: no ')' closes the values"]),
    ("key taken silently", "functional with a third value", DFT_N4 + "$dft functional=pbe1(0.25,0.8,1) $end\n"
     + WATER, 1, ["3 values are given, and PBE1 takes at most 2"]),
    ("key taken silently", "exact-exchange fraction above 1", DFT_N4 + "$dft functional=pbe1(2) $end\n" + WATER, 1,
     ["functional PBE1(2): value 1, the exact-exchange fraction, is 2, outside its range 0 to 1",
      "absent Initial Guess"]),
    ("key taken silently", "PBE kappa 0", DFT_N4 + "$dft functional=pbe1(0.25,0) $end\n" + WATER, 1,
     ["functional PBE1(0.25,0): value 2, kappa of the PBE exchange enhancement, is 0, outside its range above 0, "
      "at most 2", "absent SCF iteration"]),
    ("key taken silently", "exact-exchange fraction 1e300", DFT_N4 + "$dft functional=pbe1(1e300,0.8) $end\n"
     + WATER, 1, ["value 1, the exact-exchange fraction, is 1E300, outside its range 0 to 1"]),
    ("key taken silently", "wavelength that underflows", theory("hf", "wavelength=4.9e-324 "), 1,
     ["*** error in '$control' : value 4.94066e-324 of 'wavelength' is outside its range 0.01 to 1e+09 (nm; 0 for "
      "a static field)", "absent energy="]),
    ("key taken silently", "wavelength negative", theory("hf", "wavelength=-1 "), 1,
     ["value -1 of 'wavelength' is outside its range 0.01 to 1e+09"]),
    # The names chemists write for methods and functionals this program
    # names otherwise, or does not have, are answered before any work.
    ("usual name", "functional B3LYP5", DFT_N4 + "$dft functional=b3lyp5 $end\n" + WATER, 1,
     [" unknown 'B3LYP5'", " B3LYP5 is not built in this program; functional=b3lyp is B3LYP with the VWN (RPA fit) "
      "local correlation"]),
    ("usual name", "functional B97", DFT_N4 + "$dft functional=b97 $end\n" + WATER, 1,
     [" B97 is not built in this program"]),
    ("usual name", "functional wB97X", DFT_N4 + "$dft functional=wb97x $end\n" + WATER, 1,
     [" wB97X is not built in this program"]),
    ("usual name", "theory SCF", theory("scf"), 1,
     [" for SCF write theory=hf (Hartree-Fock", "absent Initial Guess"]),
    ("usual name", "theory M06", theory("m06"), 1, [" M06 is not built in this program"]),
    ("usual name", "theory CCSD(T)-F12", theory("ccsd(t)-f12"), 1,
     [" CCSD(T)-F12 is not built in this program; the conventional CCSD(T) is theory=ccsd4t"]),
    ("usual name", "theory CCSD[T]", theory("ccsd[t]"), 1, [" for CCSD[T] write theory=ccsd4t#2"]),
    ("usual name", "theory DLPNO-CCSD(T)", theory("dlpno-ccsd(t)"), 1,
     [" DLPNO-CCSD(T) is not built in this program; the canonical CCSD(T) is theory=ccsd4t"]),
    ("usual name", "theory B3LYP-D3", theory("b3lyp-d3"), 1, [" B3LYP-D3 is not built in this program"]),
    ("usual name", "theory B3LYP before the guess", theory("b3lyp"), 1,
     [" theory B3LYP: the conventional method dispatcher has no method of this name",
      " for B3LYP write theory=dft_n4 with $dft functional=b3lyp $end", "absent Initial Guess"]),
    ("usual name", "near miss before the guess", theory("mp2x"), 1,
     [" theory MP2X: the conventional method dispatcher has no method of this name", "absent Initial Guess"]),
    ("usual name", "near miss of the fitted integrals before the guess", theory("mp2x", "fit=v "), 1,
     [" theory MP2X: the fitted-integral method dispatcher has no method of this name", "absent Initial Guess"]),
    # Bare words get a line that says what was expected.
    ("bare word", "grid-based theory without grid data",
     "$control task=energy theory=PS_HF basis=sto-3g.bas $end\n" + WATER, 1,
     ["'sgrid'?", "the grid-based theories (names beginning with PS_) take their radial grids per element from "
      "group '$sgrid' of the basis library"]),
    ("bare word", "path structures of different sizes",
     "$control task=path theory=6-12 $end\n" + WATER
     + "$molecule units=b cartesian\n 1 0 0 0\n 1 0 0 1.4\n$end\n", 1,
     [" N?", "the structures of a path task must hold the same atoms in the same order: group '$molecule' 1 has "
      "3 atoms and group '$molecule' 2 2"]),
    ("bare word", "dimer with one fragment",
     "$control task=dimer theory=frep derivative=analytic $end\n" + FREP + "$dimer job=press $end\n" + WATER, 1,
     [" Nf=1?", "task DIMER places two rigid molecules: give group '$molecule' two fragments"]),
    ("bare word", "NDDO data file missing",
     "$control task=nddo_integral basis=./no-such-file.dat $end\n$integral atom=1 term=Fii $end\n", 1,
     ["file './no-such-file.dat'?", "the NDDO data file cannot be opened (No such file or directory): name an "
      "existing file with basis= in group '$control'"]),
    ("bare word", "units written out", "$control task=energy theory=hf basis=sto-3g.bas $end\n"
     "$molecule units=angstrom cartesian\n 1 0 0 0\n 1 0 0 0.74\n$end\n", 1,
     ["'ANGSTROM' ?", "units= in group '$molecule' takes A, B, AB or BA"]),
    # Record names alone become what the user gives instead.
    ("record name", "guess vectors of group ce too few",
     HF + "$guess read=-1 $end\n$ce\n n=2 c = 1.0 0.5\n$end\n" + WATER, 1,
     ["guess: group '$ce' gives 4 coefficients (n=2), but this molecule has 6 valence minimal-basis functions: "
      "read=-1 in group '$guess' needs n=6"]),
    ("record name", "NMR without an SCF theory", "$control task=nmr theory=6-12 $end\n" + WATER, 1,
     ["task NMR with theory 6-12: NMR shieldings need an SCF theory"]),
    # Results that are reported.
    ("report", "model energy task prints its energy block",
     "$control task=energy theory=6-12 $end\n" + WATER, 0, ["eng>$Energy", "eng> E="]),
    ("report", "job summary counts core orbitals", HF + WATER, 0,
     [" | Number of core  orbitals             1"]),
]


def run(kelvane, basis, case):
    group, name, text, status, wanted = case
    folder = tempfile.mkdtemp(prefix="stop_messages_")
    try:
        with open(os.path.join(folder, "input"), "w") as f:
            f.write(text)
        env = dict(os.environ, basis=basis, TMPDIR=folder)
        env.pop("input", None)
        env.pop("output", None)
        done = subprocess.run([kelvane, "input"], cwd=folder, env=env, capture_output=True, text=True,
                              timeout=120)
        lines = done.stdout.splitlines()
        problems = []
        if done.returncode != status:
            problems.append(f"exit {done.returncode}, expected {status}")
        for w in wanted:
            if w.startswith("absent "):
                if any(w[len("absent "):] in line for line in lines):
                    problems.append(f"a line contains {w[len('absent '):]!r}")
            elif not any(w in line for line in lines):
                problems.append(f"no line contains {w!r}")
        leftover = [n for n in os.listdir(folder) if n.startswith("tmp")]
        if leftover:
            problems.append(f"scratch files left: {leftover}")
        if problems:
            tail = "\n".join(lines[-12:])
            return f"{group}: {name}: " + "; ".join(problems) + f"\n--- output (last lines):\n{tail}"
        return None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    kelvane, basis = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = [f for f in (run(kelvane, basis, c) for c in CASES) if f]
    for f in failures:
        print(f)
    print(f"{len(CASES) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
