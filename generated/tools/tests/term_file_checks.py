#!/usr/bin/env python3
"""Statements of a term file that the kernel generator must refuse with a
message naming what is wrong, and the forms it must accept (the term files
of the tree are read as well, so a check that is too strict shows here)."""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(HERE))
import gen_kernels as gk  # noqa: E402

KERNEL = """kernel gk_test_pairs
arg R out Nv Nv No No
arg T in Nv Nv No No
arg V in Nv Nv No No
arg No count
arg Nv count
gathered
{paired}
scratch W No No No No
block W(m,n,i,j) set
group: V(e,f,m,n) T(e,f,i,j)
block R(a,b,i,j)
group: T(a,b,m,n) W(m,n,i,j)
{end}"""

# (what, the paired line, the end line, the text the refusal must hold or
# None where the kernel is accepted)
CASES = [
    ("inputs and an intermediate", "paired T V W", "end", None),
    ("one half of an input", "paired T/1 V/2", "end", None),
    ("a kernel closed by the end of the file", "paired T W", "", None),
    ("a misspelt input", "paired T Vx", "end", "paired Vx: kernel gk_test_pairs has no array Vx"),
    ("a misspelt half-paired input", "paired Tt/2", "end", "paired Tt: kernel gk_test_pairs has no array Tt"),
    ("a count", "paired No", "end", "paired No: kernel gk_test_pairs has no array No"),
    ("a misspelt name at the end of the file", "paired Wv", "", "has no array Wv"),
    ("a half that is not one", "paired T/3", "end", "paired T/3: the half is /1 or /2"),
    ("spin signs of two inputs", "paired T\nspin T ++--\nspin V ++--", "end", None),
    ("spin signs of the wrong count", "spin T ++-", "end", "spin T: not an array with 3 indices"),
    ("spin signs that are not signs", "spin T +x--", "end", "spin NAME SIGNS"),
    ("spin signs of a misspelt input", "spin Tx ++--", "end", "spin Tx: not an array"),
    ("an unchecked form of a kernel with no checked output", "paired T\nascending", "end",
     "gk_test_pairs: ascending needs an antisymmetric output"),
    ("a form without the fill of a kernel with no triples output", "paired T\nunfilled", "end",
     "gk_test_pairs: unfilled needs one triples output (six indices)"),
]


def read(text):
    fd, path = tempfile.mkstemp(suffix=".terms")
    try:
        with os.fdopen(fd, "w") as f:
            f.write(text)
        return gk.read_terms(path)
    finally:
        os.remove(path)


def main():
    failures = []
    for what, paired, end, refusal in CASES:
        text = KERNEL.format(paired=paired, end=end)
        try:
            _, kernels = read(text)
            if refusal is not None:
                failures.append(f"{what}: accepted, expected the refusal {refusal!r}")
            elif [k.name for k in kernels] != ["gk_test_pairs"]:
                failures.append(f"{what}: read {[k.name for k in kernels]}")
        except gk.TermError as err:
            if refusal is None:
                failures.append(f"{what}: refused: {err}")
            elif refusal not in str(err) or ".terms:" not in str(err):
                failures.append(f"{what}: message {str(err)!r} lacks {refusal!r} or its line")
    # a misspelt name in a second kernel of one file names that kernel
    two = KERNEL.format(paired="paired T", end="end") + "\n" + \
        KERNEL.format(paired="paired X3", end="end").replace("gk_test_pairs", "gk_test_second")
    try:
        read(two)
        failures.append("second kernel: accepted")
    except gk.TermError as err:
        if "kernel gk_test_second has no array X3" not in str(err):
            failures.append(f"second kernel: message {str(err)!r}")
    # with spin signs on both inputs, the intermediate takes its own from its
    # product (m, n from V, i, j from T taken with the opposite sign) and is
    # written over the blocks that conserve Ms; the output, added into, is not
    _, kernels = read(KERNEL.format(paired="spin T ++--\nspin V ++--", end="end"))
    text = gk.emit_kernel(kernels[0])[1]
    want = ("const GkSpinAxis spin[] = {{0, -1, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}};",
            "gk_gathered_product_pairs_set_ms(W, V, T, 1.0, axes, 2, 2, 2, nullptr, 0, spin);")
    for line in want:
        if line not in text:
            failures.append(f"spin-blocked intermediate: {line!r} not emitted")
    if text.count("_set_ms(") != 1:
        failures.append(f"spin-blocked products: {text.count('_set_ms(')} emitted, expected the intermediate's alone")
    # every term file of the tree is accepted
    for name in sorted(os.listdir(os.path.dirname(HERE))):
        if name.endswith(".terms"):
            try:
                gk.read_terms(os.path.join(os.path.dirname(HERE), name))
            except gk.TermError as err:
                failures.append(f"{name}: {err}")
    for f in failures:
        print("FAIL", f)
    print(f"{len(CASES) + 1} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
