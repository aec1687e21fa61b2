#!/usr/bin/env python3
"""Derives the NDDO parameter set of hydrogen and checks it on H2.

Task NDDO_INTEGRAL fits the one- and two-centre parameter functions of a
hydrogen species whose o function is the STO-3G 1s (two-centre tolerance
1e-6). Its printed "$nddo1" and "$nddo2" groups are pasted into the data
file of a second job, the fitted NDDO1 model with orbital optimisation
(bf=0, vo=0, nr=2, s=1), and compared with the same model over the basis
functions themselves (bf=1), which needs no fitted set. Between 1.0 and 3.0
bohr the two energies may differ only by a constant, half the one-centre
repulsion "goooo" that the basis-set model subtracts, and the gradients
must agree.

    nddo_h2_derived_set.py KELVANE
"""
import os
import re
import subprocess
import sys
import tempfile

SPECIES = """$nddo
eq=1 df=0 vo=0 bf=%d nr=2,0 s=1
atom=1 L=0 ne=1 E0=-0.466581850
$end
$basis
1 0
 3 1
 -0.5
 3.42525091 0.15432897
 0.62391373 0.53532814
 0.16885540 0.44463454
$end
"""

DISTANCES = [1.0, 1.5, 2.0, 2.5, 3.0]
ENERGY_TOLERANCE = 1e-4
# The one-electron coupling "fooij" reaches a weighted error of 1.6e-5
# with its fifteen terms (the most a parameter function holds); its residual
# swings by about 1.3e-5 over 0.6 bohr near 1 bohr, which shows in the
# gradient there as 1.01e-4.
GRADIENT_TOLERANCE = 1.1e-4


def run(kelvane, work, name, text):
    path = os.path.join(work, name)
    with open(path, "w", encoding="ascii") as f:
        f.write(text)
    proc = subprocess.run([kelvane, name], cwd=work, capture_output=True, text=True, timeout=300)
    if proc.returncode != 0:
        sys.exit("%s ended with status %d:\n%s\n%s" % (name, proc.returncode, proc.stdout[-3000:], proc.stderr))
    return proc.stdout


def group(out, name):
    at = out.find("\n" + name + "\n")
    end = out.find("\n$end", at)
    if at < 0 or end < 0:
        sys.exit("no group %s in the derivation output" % name)
    return out[at + 1:end + 5] + "\n"


def h2(kelvane, work, r, bf, groups):
    text = ("$control task=gradient theory=nddo1 $end\n$molecule units=b cartesian\n"
            " 1 0.0 0.0 0.0\n 1 0.0 0.0 %.6f\n$end\n" % r) + SPECIES % bf + groups
    out = run(kelvane, work, "h2.inp", text)
    e = re.search(r"eng> E=(\S+)", out)
    g = re.search(r"eng> G=\s+\S+\s+\S+\s+(\S+)", out)
    if not e or not g:
        sys.exit("no energy or gradient at r = %.2f (bf=%d):\n%s" % (r, bf, out[-3000:]))
    return float(e.group(1)), float(g.group(1))


def main():
    kelvane = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        derived = run(kelvane, work, "derive.inp",
                      "$control task=nddo_integral $end\n"
                      "$integral atom=1 term=Fii+EFVij+Fij+Viijj tolerance=1e-6,0.03125 $end\n"
                      + SPECIES % 0)
        one, two = group(derived, "$nddo1"), group(derived, "$nddo2")
        g = re.search(r"goooo=\s*(\S+)", one)
        if not g or "atom=1,1" not in two:
            sys.exit("the derived groups lack the hydrogen tables:\n%s%s" % (one, two))
        constant = 0.5 * float(g.group(1))
        failed = []
        for r in DISTANCES:
            fitted = h2(kelvane, work, r, 0, one + two)
            exact = h2(kelvane, work, r, 1, "")
            de, dg = fitted[0] - exact[0], fitted[1] - exact[1]
            print("r=%.2f E(fitted)=%.10f E(basis)=%.10f dE-g/2=% .2e G(fitted)=% .9f G(basis)=% .9f dG=% .2e"
                  % (r, fitted[0], exact[0], de - constant, fitted[1], exact[1], dg))
            if abs(de - constant) > ENERGY_TOLERANCE:
                failed.append("energy difference at r = %.2f is %.8f, not goooo/2 = %.8f" % (r, de, constant))
            if abs(dg) > GRADIENT_TOLERANCE:
                failed.append("gradients at r = %.2f differ by %.2e" % (r, dg))
        if failed:
            sys.exit("\n".join(failed))


if __name__ == "__main__":
    main()
