#!/usr/bin/env python3
"""Writes the synthetic MOLDF training set of this case into data/.

Three molecules of hydrogen and oxygen atoms with made-up primitive
functions (H: l <= 1, 3 and 1 radial functions; O: l <= 2, 4, 2 and 1): a
positive definite metric A, density projections v = A d and primitive
moment integrals s, all from a fixed linear congruential sequence, so the
files are the same on every run of this script.
"""
import os

state = [12345]


def rnd():
    state[0] = (1103515245 * state[0] + 12345) % 2147483648
    return state[0] / 2147483648.0 - 0.5


SHAPE = {1: [3, 1], 8: [4, 2, 1]}
MOMENTS = {z: [[0.8 + 0.1 * j + 0.05 * l for j in range(n)] for l, n in enumerate(ns)] for z, ns in SHAPE.items()}
MOLECULES = {"h2": ([1, 1], (1, 1)), "oh": ([8, 1], (5, 4)), "h2o": ([8, 1, 1], (5, 5))}


def write(name, atoms, occ):
    nf = sum((2 * l + 1) * n for z in atoms for l, n in enumerate(SHAPE[z]))
    b = [[rnd() for _ in range(nf)] for _ in range(nf)]
    a = [[sum(b[i][k] * b[j][k] for k in range(nf)) / nf + (0.6 if i == j else 0.0) for j in range(nf)]
         for i in range(nf)]
    d = [0.3 + rnd() for _ in range(nf)]
    # The density holds the molecule's electrons: m . d = N.
    m = [MOMENTS[z][0][j] if l == 0 else 0.0 for z in atoms for l, n in enumerate(SHAPE[z]) for j in range(n)
         for _ in range(2 * l + 1)]
    scale = sum(occ) / sum(x * y for x, y in zip(m, d))
    d = [x * scale for x in d]
    v = [sum(a[i][j] * d[j] for j in range(nf)) for i in range(nf)]
    with open(os.path.join("data", name), "w") as f:
        f.write("$ndf\n q=%s\n" % ",".join(str(z) for z in atoms))
        f.write(" l=%s\n" % ",".join(str(len(SHAPE[z]) - 1) for z in atoms))
        f.write(" n=%s\n" % ",".join(str(n) for z in atoms for n in SHAPE[z]))
        f.write(" o=%d,%d\n$end\n" % occ)
        f.write("$sdf\n s=\n")
        for z in atoms:
            for row in MOMENTS[z]:
                f.write(" " + " ".join("%22.15e" % x for x in row) + "\n")
        f.write("$end\n$dfit\n N=%d\n A=\n" % nf)
        for i in range(nf):
            f.write(" " + " ".join("%+22.15e" % a[i][j] for j in range(i + 1)) + "\n")
        f.write(" v=\n")
        for x in v:
            f.write(" %+22.15e\n" % x)
        f.write(" s=\n")
        for z in atoms:
            for l, n in enumerate(SHAPE[z]):
                for j in range(n):
                    for _ in range(2 * l + 1):
                        f.write(" %+22.15e\n" % (MOMENTS[z][l][j] if l == 0 else 0.0))
        f.write("$end\n")


os.makedirs("data", exist_ok=True)
for name, (atoms, occ) in MOLECULES.items():
    write(name, atoms, occ)
