#!/usr/bin/env python3
"""Checks that every excited-state run returns the lowest roots.

For one molecule (cc-pVDZ) and one theory (CIS or TDDFT with PBE) a first
run asks for as many roots as there are single substitutions: its start
vectors span the whole space, so its roots are the eigenvalues of the full
matrix from the dense eigensolver (for water CIS they are checked against
an independent program). Then for n = 1 .. 8 a run with "state=1,n" must
give the lowest of them (every root it prints: a CIS run solves at least
two). The printed excitation energies have eight decimals; they must agree
within 1.5e-8 hartree (the solver's convergence plus the rounding of the
two prints).

    lowest_excited_roots.py KELVANE water|formaldehyde cis|tddft
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

MOLECULES = {
    # name: (geometry in bohr, number of single substitutions in cc-pVDZ)
    "water": (""" 8  0.000000000000   0.000000000000   0.000000000000
 1  0.000000000000   1.430428809173   1.107157044534
 1  0.000000000000  -1.430428809173   1.107157044534""", 95),
    # C=O 1.205 A, C-H 1.111 A, HCH 116.1 degrees.
    "formaldehyde": (""" 6  0.000000000000   0.000000000000   0.000000000000
 8  0.000000000000   0.000000000000   2.277119980101
 1  0.000000000000   1.781435083354  -1.111003758193
 1  0.000000000000  -1.781435083354  -1.111003758193""", 240),
}
THEORIES = {
    # name: (extra groups, pattern of one root's excitation energy)
    "cis": ("", re.compile(r"(?m)^ +\d+ +-\d+\.\d{8} +(\d+\.\d{8}) ")),
    "tddft": ("$dft functional=pbe $end\n", re.compile(r"(?m)^ state +\d+: E = +(\d+\.\d{8})$")),
}
# The water singlets of an independent determinant CI over the singles.
PEERS = {
    ("water", "cis"): [0.3389226070871558, 0.4042060396597975, 0.4349567869540891, 0.5007565046134062,
                       0.55433231028546, 0.6753826969092671, 0.8476993228126304],
}
TOLERANCE = 1.5e-8
MAX_ROOTS = 8


def run(kelvane, molecule, theory, n):
    geometry, _ = MOLECULES[molecule]
    extra, pattern = THEORIES[theory]
    text = ("$control task=energy theory=%s basis=cc-pvdz.bas state=1,%d $end\n"
            "$scf convergence=1e-9 $end\n%s$molecule units=b cartesian\n%s\n$end\n"
            % (theory, n, extra, geometry))
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "input"), "w", encoding="ascii") as f:
            f.write(text)
        env = dict(os.environ, TMPDIR=work)
        proc = subprocess.run([kelvane, "input"], cwd=work, env=env, capture_output=True, text=True,
                              timeout=300)
    if proc.returncode != 0:
        sys.exit("state=1,%d ended with status %d:\n%s\n%s" % (n, proc.returncode, proc.stdout[-3000:],
                                                              proc.stderr))
    roots = [float(x) for x in pattern.findall(proc.stdout)]
    if len(roots) < n:
        sys.exit("state=1,%d printed %d excitation energies, fewer than %d:\n%s" % (n, len(roots), n,
                                                                                 proc.stdout[-3000:]))
    return roots


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in MOLECULES or sys.argv[3] not in THEORIES:
        sys.exit(__doc__)
    kelvane, molecule, theory = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    full = run(kelvane, molecule, theory, MOLECULES[molecule][1])
    failed = False
    for k, peer in enumerate(PEERS.get((molecule, theory), [])):
        if abs(full[k] - peer) > TOLERANCE:
            failed = True
            print("root %d of the whole space: %.8f, the independent value %.10f" % (k + 1, full[k], peer))
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        runs = list(pool.map(lambda n: run(kelvane, molecule, theory, n), range(1, MAX_ROOTS + 1)))
    for n, roots in enumerate(runs, start=1):
        worst = max(abs(a - b) for a, b in zip(roots, full))
        if worst > TOLERANCE:
            failed = True
            print("state=1,%d: %s\n  lowest roots: %s (worst difference %.1e)"
                  % (n, roots, full[:n], worst))
    if failed:
        sys.exit(1)
    print("%s %s: the lowest roots for 1 .. %d states: %s" % (molecule, theory, MAX_ROOTS, full[:MAX_ROOTS]))


if __name__ == "__main__":
    main()
