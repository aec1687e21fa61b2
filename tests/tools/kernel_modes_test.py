#!/usr/bin/env python3
"""The agree rules of kernel_modes.py on made-up outputs: what may differ
between the default and the reference arithmetic (iteration histories, the
phase and order of a CI vector) and what may not (final energies beyond
their bound, result lines, the coefficients of a root).

    kernel_modes_test.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kernel_modes import first_difference_agree  # noqa: E402

SCF = ["   1   -167.3584594850  -0.0421335770   0.02230911   0.05086735      <T>",
       "   2   -167.3630729327  -0.0046134477   0.00694144   0.01438861      <T>"]
CI = [" |***...|    0.9617522", " |*--++.|    0.0484908", " |-*-+.+|    0.0194757"]
BASE = [" Hartree-Fock Equations:"] + SCF + [" converged!"] + CI + [
    "eng>$Energy", "eng> E=-1.6736353157e+02", "eng> G= 2.39224035e+00  2.67585764e-01", "eng>$end"]


def edit(lines, old, new):
    return [new if l == old else l for l in lines]


# name, default output, whether it agrees with BASE
CASES = [
    ("identical", BASE, True),
    ("an SCF row moved in its last digits",
     edit(BASE, SCF[0], "   1   -167.3584594409  -0.0421335329   0.02230922   0.05086738      <T>"), True),
    ("one SCF iteration more", BASE[:3] + [SCF[1]] + BASE[3:], True),
    ("a history of another kind",
     BASE[:3] + [" diis:   1.24683  -0.23252"] + BASE[3:], False),
    ("the root's phase", edit(edit(edit(BASE, CI[0], " |***...|   -0.9617522"), CI[1], " |*--++.|   -0.0484908"),
                              CI[2], " |-*-+.+|   -0.0194757"), True),
    ("degenerate orbitals swapped", edit(edit(BASE, CI[1], " |*-+-+.|    0.0194757"), CI[2],
                                         " |-*+-.+|   -0.0484908"), True),
    ("one coefficient's sign alone", edit(BASE, CI[1], " |*--++.|   -0.0484908"), False),
    ("a coefficient beyond its digits", edit(BASE, CI[2], " |-*-+.+|    0.0194760"), False),
    ("final energy within 1e-10", edit(BASE, "eng> E=-1.6736353157e+02", "eng> E=-1.67363531570001e+02"), True),
    ("final energy off by 1e-9", edit(BASE, "eng> E=-1.6736353157e+02", "eng> E=-1.673635315710e+02"), False),
    ("a gradient beyond its digits",
     edit(BASE, "eng> G= 2.39224035e+00  2.67585764e-01", "eng> G= 2.39224045e+00  2.67585764e-01"), False),
    ("a result line missing", [l for l in BASE if l != " converged!"], False),
]


def main():
    failed = []
    for name, lines, agrees in CASES:
        diff = first_difference_agree(lines, BASE, "default", "reference")
        if (diff is None) != agrees:
            failed.append("%s: %s" % (name, diff or "agrees"))
    if failed:
        sys.exit("\n".join(failed))
    print("%d cases" % len(CASES))


if __name__ == "__main__":
    main()
