#!/usr/bin/env python3
"""The error of fitted Kohn-Sham DFT (theory ridft, B3LYP) per fitting set.

    fit_sets.py KELVANE SOURCE_DIR [--molecules water,benzene,caffeine]
                [--orbital cc-pvdz,def2-svp,def2-tzvp]
                [--fitting cc-pvdz-jkfit,aug-cc-pvdz-jkfit,...] [--defaults]

SOURCE_DIR holds the published sets in the Gaussian-94 form, as for
basis/convert_gbs.py (Debian's psi4-data: /usr/share/psi4/basis). For every
orbital set the script makes a library file per fitting set with
convert_gbs.py (elements a set lacks take def2-universal-JKFIT), runs the
exact-integral reference (theory dft_n4) and ridft with each file, one job
after the other in a temporary folder, and prints the fitted minus the exact
energy per non-hydrogen atom with the number of fitting functions and the
wall time of the ridft run. Both theories get the density regularisation of
dft_n4 (`$dft zero=2^-24,0`), so that the difference is that of the fit;
--defaults leaves each theory its own. Not run in CI: caffeine takes minutes
per job. The figures of docs/benchmarks.md say how they were taken.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(TOP, "basis"))
import convert_gbs  # noqa: E402

WATER = " 8 0 0 0\n 1 0 1.430428809173 1.107157044534\n 1 0 -1.430428809173 1.107157044534"


def atoms_of(path):
    """The atom lines of the $molecule group of a Kelvane input."""
    with open(path, encoding="ascii") as f:
        text = f.read()
    start = text.index("$molecule")
    body = text[text.index("\n", start) + 1:text.index("$end", start)]
    return body.rstrip("\n")


# name: (units, atom lines)
MOLECULES = {
    "water": ("b", WATER),
    "benzene": ("a", atoms_of(os.path.join(TOP, "tests", "cases", "ri_hf_benzene_ccpvdz_tight", "input"))),
    "caffeine": ("a", atoms_of(os.path.join(TOP, "integrals", "bench", "caffeine_direct.inp"))),
}
ZERO = "zero=5.960464477539063e-08,0"


def heavy_atoms(atoms):
    return sum(1 for line in atoms.split("\n") if line.split() and int(line.split()[0]) > 1)


def run(kelvane, work, theory, library, molecule, defaults):
    units, atoms = MOLECULES[molecule]
    text = ("$system disk=-4500 memory=1500 $end\n$control task=energy theory=%s basis=%s $end\n"
            "$molecule units=%s cartesian\n%s\n$end\n$dft functional=b3lyp %s $end\n"
            "$scf convergence=1e-7 $end\n" % (theory, library, units, atoms, "" if defaults else ZERO))
    path = os.path.join(work, "job.inp")
    with open(path, "w", encoding="ascii") as f:
        f.write(text)
    start = time.time()
    done = subprocess.run([kelvane, path], cwd=work, capture_output=True, text=True)
    seconds = time.time() - start
    energy = re.findall(r"eng> E=([-+0-9.e]+)", done.stdout)
    functions = re.findall(r"auxiliary  basis +(\d+)", done.stdout)
    if done.returncode != 0 or not energy:
        return None, seconds, "-"
    return float(energy[-1]), seconds, functions[-1] if functions else "-"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("kelvane")
    p.add_argument("source")
    p.add_argument("--molecules", default="water,benzene")
    p.add_argument("--orbital", default="cc-pvdz,def2-svp,def2-tzvp")
    p.add_argument("--fitting", default="cc-pvdz-jkfit,cc-pvtz-jkfit,aug-cc-pvdz-jkfit,aug-cc-pvtz-jkfit,"
                                        "def2-svp-jkfit,def2-svp-jfit")
    p.add_argument("--defaults", action="store_true")
    a = p.parse_args()
    kelvane = os.path.abspath(a.kelvane)
    for name in a.molecules.split(","):
        if name not in MOLECULES:
            sys.exit("fit_sets.py: unknown molecule '%s' (known: %s)" % (name, ", ".join(MOLECULES)))
    for name in a.orbital.split(",") + a.fitting.split(","):
        if not os.path.isfile(os.path.join(a.source, name + ".gbs")):
            sys.exit("fit_sets.py: no %s.gbs in %s" % (name, a.source))
    work = tempfile.mkdtemp(prefix="kelvane_fit_sets_")
    try:
        print("%-9s %-10s %-20s %6s %12s %8s" % ("molecule", "orbital", "fitting", "nfit", "dE/heavy", "time"))
        for orbital in a.orbital.split(","):
            libraries = {}
            for fit in a.fitting.split(","):
                convert_gbs.FIT_TITLE.setdefault(fit + ".gbs", fit)
                lib = "%s__%s.bas" % (orbital, fit)
                convert_gbs.convert(a.source, work, orbital + ".gbs", fit + ".gbs", "def2-svp-jkfit.gbs", orbital,
                                    None, lib)
                libraries[fit] = os.path.join(work, lib)
            for molecule in a.molecules.split(","):
                first = next(iter(libraries.values()))
                exact, seconds, _ = run(kelvane, work, "dft_n4", first, molecule, a.defaults)
                if exact is None:
                    print("%-9s %-10s %-20s the dft_n4 reference failed" % (molecule, orbital, ""))
                    continue
                print("%-9s %-10s %-20s %6s %12.9f %7.1fs" % (molecule, orbital, "(dft_n4)", "-", exact, seconds))
                n = heavy_atoms(MOLECULES[molecule][1])
                for fit, library in libraries.items():
                    energy, seconds, nfit = run(kelvane, work, "ridft", library, molecule, a.defaults)
                    error = "failed" if energy is None else "%+12.2e" % ((energy - exact) / n)
                    print("%-9s %-10s %-20s %6s %12s %7.1fs" % (molecule, orbital, fit, nfit, error, seconds),
                          flush=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
