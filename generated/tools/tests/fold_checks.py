#!/usr/bin/env python3
"""When the kernel generator folds an intermediate X += r Y before a
canonical fill (the fill's products of X and of Y alike but for that
factor): one kernel that must fold and the conditions under which it must
not (X read after the fill, products without a partner each, unequal
ratios, products in conditional groups, storage shared with another array);
the fold of a Y whose indices stand in another order than X's (one order
for all of its products, arrays of no pairing); and the trace of a square
array taken out of the fill's element sums (not in a conditional group)."""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(HERE))
import gen_kernels as gk  # noqa: E402

KERNEL = """kernel gk_test_fold
arg R out Nv Nv No No
arg T in Nv Nv No No
arg U in Nv Nv No No
arg F in Nv Nv
arg E result
arg No count
arg Nv count
gathered
scratch X Nv Nv No No
scratch Y Nv Nv No No
{scratch}
block X(a,b,i,j) set
group: T(a,b,i,j)
block Y(a,b,i,j) set
group: U(a,b,i,j)
block R(a,b,i,j) fill
{fill}
{after}
end"""

PAIR = "group: X(e,b,i,j) F(a,e) + X(a,e,i,j) F(b,e) + 0.5 Y(e,b,i,j) F(a,e) + 0.5 Y(a,e,i,j) F(b,e)"
# Y with its two virtual indices exchanged against X's in both products
SWAPPED = "group: X(e,b,i,j) F(a,e) + X(a,e,i,j) F(b,e) + 0.5 Y(b,e,i,j) F(a,e) + 0.5 Y(e,a,i,j) F(b,e)"
FOLD = "X[n] += 0.5 * Y[n];"
FOLD_SWAPPED = "X[q0 + X_s1 * q1 + X_s2 * q2 + X_s3 * q3] += 0.5 * Y[q1 + Y_s1 * q0 + Y_s2 * q2 + Y_s3 * q3];"
TRACE = "F_trace += F[m + F_s1 * m];"

# (what, the fill's groups, what follows the fill, more scratch, whether
# the line is emitted[, the line: by default X += 0.5 Y])
CASES = [
    ("a pair at one ratio, the fill last", PAIR, "", "", True),
    ("X read by a total after the fill", PAIR, "total E: X(a,b,i,j) T(a,b,i,j)", "", False),
    ("X read by a block after the fill", PAIR, "block R(a,b,i,j)\ngroup: X(a,b,i,j)", "", False),
    ("X named by a closing statement", PAIR, "store X[0]", "", False),
    ("two like products of Y against one of X",
     "group: X(e,b,i,j) F(a,e) + X(a,e,i,j) F(b,e) + 0.5 Y(e,b,i,j) F(a,e) + 0.5 Y(e,b,i,j) F(a,e)", "", "", False),
    ("unequal ratios",
     "group: X(e,b,i,j) F(a,e) + X(a,e,i,j) F(b,e) + 0.5 Y(e,b,i,j) F(a,e) + 0.25 Y(a,e,i,j) F(b,e)", "", "", False),
    ("a product of Y in a conditional group",
     "group: X(e,b,i,j) F(a,e) + X(a,e,i,j) F(b,e) + 0.5 Y(e,b,i,j) F(a,e)\ngroup U: 0.5 Y(a,e,i,j) F(b,e)",
     "", "", False),
    ("storage of X shared by another array", PAIR, "", "scratch Z Nv Nv No No at X", False),
    ("storage of Y shared by another array", PAIR, "", "scratch Z Nv Nv No No at Y", False),
    ("Y's indices in one other order", SWAPPED, "", "", True, FOLD_SWAPPED),
    ("Y's indices in one other order: no fold in place", SWAPPED, "", "", False),
    ("Y's indices in two orders",
     "group: X(e,b,i,j) F(a,e) + X(a,e,i,j) F(b,e) + 0.5 Y(b,e,i,j) F(a,e) + 0.5 Y(a,e,i,j) F(b,e)",
     "", "", False, FOLD_SWAPPED),
    ("Y's indices in another order, the arrays paired", SWAPPED, "", "paired X Y", False, FOLD_SWAPPED),
    ("a trace in the fill", PAIR + " + F(e,e) T(a,b,i,j)", "", "", True, TRACE),
    ("a trace in a conditional group", PAIR + "\ngroup U: F(e,e) T(a,b,i,j)", "", "", False, TRACE),
    ("the trace of a factor whose index another factor carries", PAIR + " + F(e,e) F(a,e) T(e,b,i,j)", "", "", False, TRACE),
    ("the trace of a factor whose index a delta carries", PAIR + " + [e=f] F(e,e) F(f,f) T(a,b,i,j)", "", "", False,
     TRACE),
]


def emitted(text):
    fd, path = tempfile.mkstemp(suffix=".terms")
    try:
        with os.fdopen(fd, "w") as f:
            f.write(text)
        _, kernels = gk.read_terms(path)
    finally:
        os.remove(path)
    return gk.emit_kernel(kernels[0])[1]


def main():
    failures = []
    for what, fill, after, scratch, folds, *line in CASES:
        line = line[0] if line else FOLD
        text = KERNEL.format(fill=fill, after=after, scratch=scratch)
        try:
            source = emitted(text)
        except gk.TermError as err:
            failures.append(f"{what}: refused: {err}")
            continue
        formed = line in source
        if formed != folds:
            failures.append(f"{what}: {line} {'emitted' if formed else 'not emitted'}")
    for f in failures:
        print("FAIL", f)
    print(f"{len(CASES)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
