#!/usr/bin/env python3
"""Bad input that must stop with a message saying what to change.

Usage: stop_messages.py KELVANE BASIS_FOLDER

Each row of the table is one run: an input, the exit status it must end
with and the texts that must stand in its standard output (each a part of
one line). The rows are grouped by the kind of fault. Every run takes place
in its own temporary folder, removed also when a row fails.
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

# (group, name, input, exit status, texts of the output)
CASES = [
    # Thresholds outside any meaning are refused at input, naming the key.
    ("threshold", "scf convergence huge", HF + "$scf convergence=1e306 $end\n" + WATER, 1,
     ["*** error in '$scf' : value 1e+306 of 'convergence' is outside its range 0 to 0.1"]),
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
            if not any(w in line for line in lines):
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
