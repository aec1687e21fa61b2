#!/usr/bin/env python3
"""Force-field sets used on molecules outside what they describe.

Usage: model_coverage.py KELVANE SOURCE_TREE

Each row is one run of theory MM0 or MM: a set (one made from saturated
molecules with one type per element, as the MM0 set shipped before, given
in the input; or a shipped set, data/mm0-b3lyp.dat or data/mm-b3lyp.dat), a
molecule, the exit status
it must end with, texts that must stand in its output and texts that must
not. MM0 lets a pair without a bond row go without a bond term, so it
warns in one line and runs; MM stops. Every run takes place in its own
temporary folder, removed also when a row fails.
"""
import os
import subprocess
import sys
import tempfile

# MM0 set of one type per element made from saturated molecules (the bond
# rows of the set shipped before): no N-N row, an H-H repulsion (the unit
# tests of the coverage check read it too).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "mm", "mm0_by_element.dat")) as f:
    MM0_BY_ELEMENT = f.read()
# MM set of one type per element (the rows of the set shipped before) with
# its fragment library: bonds of value 1 between these elements, none H-H.
MM_BY_ELEMENT = """$mmdata
ta
  1 H
  6 C
  7 N
  8 O
ea  { e }
 H -0.46658185
 C -37.19839256
 N -53.71901016
 O -73.80415023
fa  { nv s ap op ae ce r0 }
 H 0 0 0 0 0 0 1
 C 0 0 0 0 0 0 1
 N 0 0 0 0 0 0 1
 O 0 0 0 0 0 0 1
qa  { m6 cq q a b c6 u1 u2 u3 }
 H 0 0 0 1 0 0 0 1 0
 C 0 0 0 1 0 0 0 1 0
 N 0 0 0 1 0 0 0 1 0
 O 0 0 0 1 0 0 0 1 0
eb  { mv m b0 b1 b2 a o ce ae }
 N 1 N 0 -1 0.01701205 0.66457622 0 0 2.76063391 0 0
 N 1 H 0 -1 -0.11175708 0.56958542 0 0 1.95363900 0 0
 C 1 C 0 -1 -0.11618172 0.56495903 0 0 2.90967646 0 0
 C 1 H 0 -1 -0.16556944 0.49928635 0 0 2.05548171 0 0
 O 1 H 0 -1 -0.11296922 0.68771475 0 0 1.86917437 0 0
$end
$mmfrag
 b 6 1 1.25 A
 b 7 1 1.20 A
 b 8 1 1.15 A
 b 6 6 1.75 A
 b 7 7 1.65 A
 @ H 0 1 0 0
 1 -1 _0 : H
 @ C 0 1 0 0
 6 -4 _0 : C
 @ N 0 1 0 0
 7 -4 _0 : N
 @ O 0 1 0 0
 8 -4 _0 : O
 @ CH 0 2 2 0
 6 2 -3 _3 * : C 1
 1 1 0 * : H 1
 @ NH 0 2 2 0
 7 2 -3 _3 * : N 1
 1 1 0 * : H 1
 @ OH 0 2 2 0
 8 2 -3 _3 * : O 1
 1 1 0 * : H 1
 @ CC 0 2 2 0
 6 2 -3 _3 * : C 1
 6 1 -3 _3 * : C 1
 @ NN 0 2 2 0
 7 2 -3 _3 * : N 1
 7 1 -3 _3 * : N 1
$end
"""
H2 = " 1 0 0 0\n 1 0 0 0.741\n"
N2 = " 7 0 0 0\n 7 0 0 1.098\n"
O2 = " 8 0 0 0\n 8 0 0 1.208\n"
WATER = " 8 0 0 0.1173\n 1 0 0.7572 -0.4692\n 1 0 -0.7572 -0.4692\n"
ETHYLENE = (" 6 0 0 0.6695\n 6 0 0 -0.6695\n 1 0 0.9289 1.2321\n 1 0 -0.9289 1.2321\n 1 0 0.9289 -1.2321\n"
            " 1 0 -0.9289 -1.2321\n")
ETHANE = (" 6 0 0 0\n 6 0 0 1.53\n 1 0.71955 0.71955 -0.39062\n 1 0.26337 -0.98293 -0.39062\n"
          " 1 -0.98293 0.26337 -0.39062\n 1 -0.71955 -0.71955 1.92062\n 1 -0.26337 0.98293 1.92062\n"
          " 1 0.98293 -0.26337 1.92062\n")
DIAZENE = " 7 0 0.6237 0\n 7 0 -0.6237 0\n 1 0.9542 0.9366 0\n 1 -0.9542 -0.9366 0\n"
SHIPPED_MM0 = "./data/mm0-b3lyp.dat"
SHIPPED_MM = "./data/mm-b3lyp.dat"


def job(theory, model, molecule, connect=True):
    """(input, model file text or None): the set is a file model.dat of the
    run's folder, or the shipped file by its path."""
    path = model if model.startswith("./data/") else "./model.dat"
    head = "units=a connect=3 cartesian" if connect else "units=a cartesian"
    text = "$control task=energy theory=%s basis=%s $end\n$molecule %s\n%s$end\n" % (theory, path, head, molecule)
    return text, None if model.startswith("./data/") else model


NO_ROW = "are at bonding distance, but the set has no bond row for their types"
SHORT = "a multiple bond, which that row does not describe"
# (name, theory, set, molecule, connect, exit status, texts present, texts absent)
CASES = [
    # A set made from saturated molecules: MM0 warns once and runs.
    ("MM0 element set, N2", "mm0", MM0_BY_ELEMENT, N2, False, 0,
     ["MM0 warning: atoms 1 and 2 (N-N, 1.098 A apart) " + NO_ROW + " N and N", "(1 such pair)"], []),
    ("MM0 element set, H2 (an H-H repulsion is no bond)", "mm0", MM0_BY_ELEMENT, H2, False, 0,
     ["MM0 warning: atoms 1 and 2 (H-H, 0.741 A apart) " + NO_ROW + " H and H"], []),
    ("MM0 element set, ethylene", "mm0", MM0_BY_ELEMENT, ETHYLENE, False, 0,
     ["MM0 warning: the bond of atoms 1 and 2 (C-C) is 1.339 A long, under 0.93 times the 1.535 A", SHORT], []),
    ("MM0 element set, ethane", "mm0", MM0_BY_ELEMENT, ETHANE, False, 0, [" E="], ["warning"]),
    # The same gaps in MM stop the run, naming the pair.
    ("MM element set, H2 (the typing bonds no two hydrogens)", "mm", MM_BY_ELEMENT, H2, True, 1,
     [" MM: atoms 1 and 2 (H-H, 0.741 A apart) " + NO_ROW + " H and H", "the set does not describe this molecule"],
     []),
    ("MM element set, N2 on the N-N row of hydrazine", "mm", MM_BY_ELEMENT, N2, True, 1,
     [" MM: the bond of atoms 1 and 2 (N-N) is 1.098 A long, under 0.93 times the 1.461 A", SHORT], []),
    ("MM element set, ethylene", "mm", MM_BY_ELEMENT, ETHYLENE, True, 1, [" MM: the bond of atoms 1 and 2 (C-C)"],
     []),
    ("MM element set, water", "mm", MM_BY_ELEMENT, WATER, True, 0, [" E="], ["MM:"]),
    ("MM element set, water without connect (no types)", "mm", MM_BY_ELEMENT, WATER, False, 1,
     ["atom 1 (atomic number 8): no type of the list 'ta' in group '$mmdata' has this name"], []),
    # The shipped set covers unsaturated molecules; its own gaps still warn.
    ("shipped MM0, ethylene", "mm0", SHIPPED_MM0, ETHYLENE, True, 0, [" E="], ["warning"]),
    ("shipped MM0, N2", "mm0", SHIPPED_MM0, N2, True, 0, [" E="], ["warning"]),
    ("shipped MM0, H2", "mm0", SHIPPED_MM0, H2, True, 0, [" E="], ["warning"]),
    ("shipped MM0, diazene (no N=N row; pyridazine's N-N row has a value of its own)", "mm0", SHIPPED_MM0,
     DIAZENE, True, 0, ["MM0 warning: the bond of atoms 1 and 2 (N-N) has the bond value 1, for which the set has no"
                        " row of their types N2 and N2"], []),
    ("shipped MM0, O2 (no O=O row)", "mm0", SHIPPED_MM0, O2, True, 0, [NO_ROW + " O1 and O1"], []),
    # The shipped MM set covers them too; its own gaps stop.
    ("shipped MM, ethylene", "mm", SHIPPED_MM, ETHYLENE, True, 0, [" E="], ["MM:"]),
    ("shipped MM, H2", "mm", SHIPPED_MM, H2, True, 0, [" E="], ["MM:"]),
    ("shipped MM, N2", "mm", SHIPPED_MM, N2, True, 0, [" E="], ["MM:"]),
    ("shipped MM, diazene (no N=N row)", "mm", SHIPPED_MM, DIAZENE, True, 1,
     [" MM: the bond of atoms 1 and 2 (N-N, types 'N2' and 'N2') has the value 1, which the model lists for no bond"
      " of their groups (the bond values of its rows for groups N2-N2: 17)"], []),
    ("shipped MM0, ethylene given without connect", "mm0", SHIPPED_MM0, ETHYLENE, False, 0,
     ["MM0 warning: atoms 1 and 2 (C-C, 1.339 A apart) " + NO_ROW + " C4 and C4", "(5 such pairs)",
      "give connect=3 in the head of group '$molecule'"], []),
]


def main():
    kelvane, tree = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failed = []
    for name, theory, model, molecule, connect, status, present, absent in CASES:
        text, data = job(theory, model, molecule, connect)
        with tempfile.TemporaryDirectory() as work:
            os.symlink(os.path.join(tree, "data"), os.path.join(work, "data"))
            with open(os.path.join(work, "job.inp"), "w", encoding="ascii") as f:
                f.write(text)
            if data:
                with open(os.path.join(work, "model.dat"), "w", encoding="ascii") as f:
                    f.write(data)
            proc = subprocess.run([kelvane, "job.inp"], cwd=work, capture_output=True, text=True, timeout=120)
        out = proc.stdout
        problems = []
        if proc.returncode != status:
            problems.append("exit status %d, not %d" % (proc.returncode, status))
        problems += ["no line holds %r" % t for t in present if not any(t in l for l in out.split("\n"))]
        problems += ["a line holds %r" % t for t in absent if any(t in l for l in out.split("\n"))]
        print("%-60s %s" % (name, "ok" if not problems else "FAILED"))
        if problems:
            failed.append("%s: %s\n%s" % (name, "; ".join(problems), out[-1500:]))
    if failed:
        sys.exit("\n\n".join(failed))


if __name__ == "__main__":
    main()
