#!/usr/bin/env python3
"""The larger shipped basis libraries against another program's Hartree-Fock runs.

    shipped_basis_sets.py KELVANE BASIS_FOLDER

Each row names a library file, the number of functions and the RHF energy of
water, and a closed-shell heavy atom with its number of functions and RHF
energy. Every run goes in a fresh folder (its scratch folder TMPDIR inside,
which must be empty afterwards) with exact integrals, a tight SCF and the
one-electron cut-off at 1e-12 (the default 1e-10 moves the def2-QZVP krypton
atom by 2e-8 Eh).

The reference numbers were computed with Psi4 1.3.2 (exact integrals, pure
functions, energies converged to 1e-12 Eh) from the same published sets the
files were converted from; the two programs agree to better than 2e-10 Eh.
"""
import os
import re
import subprocess
import sys
import tempfile

# Water at the geometry of the reference programs (bohr).
WATER = """$molecule units=b cartesian
 8 0 0 0
 1 0  1.430428809173 1.107157044534
 1 0 -1.430428809173 1.107157044534
$end
"""
ATOM = "$molecule units=b cartesian\n %d 0 0 0\n$end\n"

# file, water: functions and energy; heavy atom: Z, functions and energy.
# The calcium atom counts its published contractions: cc-pVDZ [5s4p2d] = 27,
# cc-pVTZ [6s5p3d1f] = 43 spherical functions.
CASES = [
    ("cc-pvdz.bas", 24, -76.026798697447, 20, 27, -676.749823556191),
    ("cc-pvtz.bas", 58, -76.057168514848, 20, 43, -676.757936869299),
    ("6-311gss.bas", 30, -76.046448778602, 36, 44, -2751.962353468008),
    ("6-311pgs.bas", 28, -76.036894349543, 20, 43, -676.740450201296),
    ("cc-pvqz.bas", 115, -76.064835339105, 18, 59, -526.816780174367),
    ("aug-cc-pvtz.bas", 92, -76.060613299916, 36, 59, -2752.052223242656),
    ("def2-tzvpp.bas", 59, -76.062520693134, 30, 64, -1777.807066273730),
    ("def2-qzvp.bas", 117, -76.066781914950, 36, 75, -2752.054295776122),
]
TOLERANCE = 1e-9

DIMENSION = re.compile(r"Dimension of wavefunction basis +(\d+)")
ENERGY = re.compile(r"^eng> E=([-+0-9.eE]+)", re.M)


def run(kelvane, basis, library, molecule):
    """(functions, energy, problem) of one RHF run."""
    text = ("$control task=energy theory=hf basis=%s $end\n" % library + molecule +
            "$scf convergence=1e-9 $end\n$integral cutij=1e-12 $end\n")
    with tempfile.TemporaryDirectory(prefix="kelvane-basis-") as work:
        scratch = os.path.join(work, "scratch")
        os.mkdir(scratch)
        with open(os.path.join(work, "input"), "w") as f:
            f.write(text)
        env = dict(os.environ, TMPDIR=scratch, basis=basis)
        proc = subprocess.run([kelvane, "input"], cwd=work, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=600)
        left = os.listdir(scratch)
    dimension, energy = DIMENSION.search(proc.stdout), ENERGY.search(proc.stdout)
    if proc.returncode != 0 or not dimension or not energy:
        return None, None, "exit status %d\n%s\n%s" % (proc.returncode, proc.stdout[-2000:], proc.stderr[-2000:])
    if left:
        return None, None, "scratch files left: %s" % " ".join(sorted(left))
    return int(dimension.group(1)), float(energy.group(1)), None


def main():
    kelvane, basis = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures, runs = [], 0
    for library, n_water, e_water, z, n_atom, e_atom in CASES:
        for what, molecule, n, e in (("water", WATER, n_water, e_water), ("Z=%d" % z, ATOM % z, n_atom, e_atom)):
            runs += 1
            functions, energy, problem = run(kelvane, basis, library, molecule)
            if problem is None and functions != n:
                problem = "%d functions, expected %d" % (functions, n)
            if problem is None and abs(energy - e) > TOLERANCE:
                problem = "E = %.12f, expected %.12f (difference %.1e)" % (energy, e, energy - e)
            if problem:
                failures.append("%s, %s: %s" % (library, what, problem))
    for f in failures:
        sys.stderr.write("FAILED: %s\n" % f)
    print("%d passed, %d failed" % (runs - len(failures), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
