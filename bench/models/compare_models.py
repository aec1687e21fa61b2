#!/usr/bin/env python3
"""The shipped model sets beside xtb (GFN2) and mopac (PM7) on a held-out set.

    compare_models.py KELVANE [errors|timings [CASE]|all]

Held-out set: 23 molecules, none of them in a training set (NDDO1 is made
from atoms alone, MM0 from data/mm0/; the QM set from data/qm/ and
data/mm0/, which hold H2 too, so that the QM rows of the unsaturated
hydrogenations are not wholly held out), 12 of them saturated (the ones MM0
takes; the MM set, made from data/mm0/'s molecules too, takes the nine
without an N-N, N-O or O-O bond). Reference: RHF/STO-3G, the target of all three sets. Every method runs at
the same structures:

- reaction and conformer energies (kcal/mol): total energies of all four
  programs subtract directly; mopac gives heats of formation, whose
  differences are its reaction energies. Atomisation energies are not
  compared: xtb and mopac count from references of their own.
- bond lengths (A) of structures optimised by each method.

Mean and largest |error| against RHF/STO-3G per method, and the time of one
energy and gradient per method on the held-out molecules (summed), on a
500-atom and a 5,000-atom alkane chain (the wall time of the whole run,
start-up included, one thread each, the programs one after the other in the
same run; every run gets an unlimited stack, which xtb needs). A run over
TIMEOUT seconds is given as such, one that fails with its last lines.
Every run happens in a temporary folder. Not run in CI (errors a minute or
two, timings about ten minutes, most of it the 5,000-atom chain).
"""
import itertools
import math
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "scripts"))
import model_errors as me  # noqa: E402

TIMEOUT = 300.0
ENV = dict(os.environ, OMP_NUM_THREADS="1", OMP_STACKSIZE="1G", MKL_NUM_THREADS="1",
           OPENBLAS_NUM_THREADS="1", basis=os.path.join(me.ROOT, "basis"))


def zmatrix(rows):
    """Cartesian structure (text of model_errors' form) from rows
    (Z, [(atom, r), (atom, angle), (atom, dihedral)]), atoms counted from 0."""
    xyz = []
    for z, refs in rows:
        if not refs:
            p = (0.0, 0.0, 0.0)
        elif len(refs) == 1:
            p = (0.0, 0.0, refs[0][1])
        else:
            (a, r), (b, theta) = refs[0], refs[1]
            c, phi = refs[2] if len(refs) == 3 else (None, 90.0)
            pa, pb = xyz[a], xyz[b]
            pc = xyz[c] if c is not None else (pb[0] + 1.0, pb[1] + 0.3, pb[2])
            p = place(pa, pb, pc, r, math.radians(theta), math.radians(phi))
        xyz.append(p)
    return "\n".join("%d %.5f %.5f %.5f" % ((rows[i][0],) + xyz[i]) for i in range(len(rows)))


def sub(u, v):
    return tuple(a - b for a, b in zip(u, v))


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def unit(u):
    n = math.sqrt(sum(a * a for a in u))
    return tuple(a / n for a in u)


def place(a, b, c, r, theta, phi):
    """The point at distance r from a, angle theta with b, dihedral phi with c."""
    n = unit(cross(sub(b, c), sub(a, b)))
    ab = unit(sub(a, b))
    m = cross(n, ab)
    d = (-r * math.cos(theta), r * math.sin(theta) * math.cos(phi), r * math.sin(theta) * math.sin(phi))
    return tuple(a[k] + d[0] * ab[k] + d[1] * m[k] + d[2] * n[k] for k in range(3))


def butane(dihedral):
    cc, ch, ccc, cch = 1.53, 1.09, 112.0, 110.5
    rows = [(6, []), (6, [(0, cc)]), (6, [(1, cc), (0, ccc)]), (6, [(2, cc), (1, ccc), (0, dihedral)])]
    for c, b, a in ((0, 1, 2), (3, 2, 1)):
        rows += [(1, [(c, ch), (b, cch), (a, d)]) for d in (180.0, 60.0, -60.0)]
    for c, b, a in ((1, 0, 2), (2, 3, 1)):
        rows += [(1, [(c, ch), (b, 109.5), (a, d)]) for d in (121.5, -121.5)]
    return zmatrix(rows)


def isobutane():
    rows = [(6, []), (1, [(0, 1.10)]), (6, [(0, 1.53), (1, 108.0)]), (6, [(0, 1.53), (1, 108.0), (2, 120.0)]),
            (6, [(0, 1.53), (1, 108.0), (2, -120.0)])]
    for c in (2, 3, 4):
        rows += [(1, [(c, 1.09), (0, 110.5), (1, d)]) for d in (180.0, 60.0, -60.0)]
    return zmatrix(rows)


# Held-out molecules: MM0's nine held-out ones, the butane conformers and
# isobutane (saturated), and eleven unsaturated ones for NDDO1 alone.
SATURATED = dict({m: me.MM0_MOLECULES[m] for m in
                  ("C3H8", "CH3OCH3", "C2H5OH", "C2H5NH2", "CH3NHCH3", "NH2OH", "N2H4", "H2O2", "C2H6_ECL")},
                 C4H10_ANTI=butane(180.0), C4H10_GAUCHE=butane(65.0), ISOC4H10=isobutane())
UNSATURATED = dict({m: me.MOLECULES[m] for m in ("H2", "CO", "N2", "HCN", "H2CO", "CO2", "C2H4", "HCONH2")},
                   C2H2="6 0 0 0.6010\n6 0 0 -0.6010\n1 0 0 1.6630\n1 0 0 -1.6630",
                   HCOOH=zmatrix([(6, []), (8, [(0, 1.202)]), (8, [(0, 1.343), (1, 124.9)]),
                                  (1, [(0, 1.097), (1, 124.1), (2, 180.0)]),
                                  (1, [(2, 0.972), (0, 106.3), (1, 0.0)])]),
                   CH3CHO=zmatrix([(6, []), (8, [(0, 1.210)]), (6, [(0, 1.501), (1, 123.9)]),
                                   (1, [(0, 1.114), (1, 120.0), (2, 180.0)]),
                                   (1, [(2, 1.09), (0, 110.0), (1, 0.0)]),
                                   (1, [(2, 1.09), (0, 110.0), (1, 120.0)]),
                                   (1, [(2, 1.09), (0, 110.0), (1, -120.0)])]))
HELD_OUT = dict(SATURATED, **UNSATURATED)
# Training molecules of MM0, needed as partners in the reactions.
PARTNERS = {m: me.MM0_MOLECULES[m] for m in ("CH4", "C2H6", "CH3OH", "CH3NH2", "H2O")}
PARTNERS["NH3"] = me.MOLECULES["NH3"]

SATURATED_REACTIONS = me.MM0_REACTIONS + [
    ({"C4H10_ANTI": 1}, {"C4H10_GAUCHE": 1}),
    ({"ISOC4H10": 1}, {"C4H10_ANTI": 1}),
    ({"C4H10_ANTI": 1, "CH4": 1}, {"C3H8": 1, "C2H6": 1}),
    ({"ISOC4H10": 1, "CH4": 1}, {"C3H8": 1, "C2H6": 1}),
]
UNSATURATED_REACTIONS = [r for r in me.REACTIONS if "CO2" not in r[0]] + [
    ({"C2H2": 1, "H2": 1}, {"C2H4": 1}),
    ({"C2H4": 1, "H2": 1}, {"C2H6": 1}),
    ({"H2CO": 1, "H2O": 1}, {"HCOOH": 1, "H2": 1}),
    ({"CH3CHO": 1, "H2": 1}, {"C2H5OH": 1}),
    ({"CO2": 1, "H2": 1}, {"HCOOH": 1}),
    ({"HCN": 1, "H2": 2}, {"CH3NH2": 1}),
    ({"CH3CHO": 1, "CH4": 1}, {"H2CO": 1, "C2H6": 1}),
]
SATURATED_OPTIMISED = ["C3H8", "CH3OCH3", "C2H5OH", "CH3NHCH3", "N2H4", "C4H10_ANTI"]
UNSATURATED_OPTIMISED = ["HCN", "H2CO", "C2H4", "C2H2", "HCOOH", "HCONH2", "CH3CHO", "CO2"]

NDDO1 = "theory=nddo1 basis=%s" % me.DATA
MM0 = "theory=mm0 print=energy basis=%s" % os.path.join(me.ROOT, "data", "mm0-sto3g.dat")
QM = "theory=qm basis=%s" % os.path.join(me.ROOT, "data", "qm-sto3g.dat")
MM = me.MODELS["mm"][0][1]
me.METHODS.update({"RHF/STO-3G": me.REFERENCE[1], "NDDO1": NDDO1, "MM0": MM0, "QM": QM, "MM": MM})
# N2H4, NH2OH and H2O2 are training molecules of the MM set (its N-N, N-O
# and O-O rows): MM leaves them out here, and the reactions and
# optimisations with them, so that its figures stay held-out ones.
MM_LEFT_OUT = {"NH2OH", "N2H4", "H2O2"}
MM_SATURATED = {m: s for m, s in SATURATED.items() if m not in MM_LEFT_OUT}


def atoms_of(structure):
    return [(int(line.split()[0]), tuple(float(v) for v in line.split()[1:4])) for line in structure.split("\n")]


SYMBOL = {1: "H", 6: "C", 7: "N", 8: "O"}
NUMBER = {v: k for k, v in SYMBOL.items()}


class Failed(Exception):
    """A run that ended with an error status (the timings report it and go on)."""


def unlimited_stack():
    resource.setrlimit(resource.RLIMIT_STACK, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def timed(args, cwd, timeout=TIMEOUT):
    """Output and wall seconds of a run; (None, None) past the timeout."""
    start = time.perf_counter()
    try:
        proc = subprocess.run(args, cwd=cwd, capture_output=True, text=True, env=ENV, timeout=timeout,
                              preexec_fn=unlimited_stack)
    except subprocess.TimeoutExpired:
        return None, None
    elapsed = time.perf_counter() - start
    if proc.returncode != 0:
        lines = [l.strip() for l in (proc.stdout + proc.stderr).split("\n") if l.strip()]
        raise Failed("%s ended with status %d: %s" % (os.path.basename(args[0]), proc.returncode,
                                                      " / ".join(lines[-3:])[-400:]))
    return proc.stdout, elapsed


def kelvane(program, method, task, structure, timeout=TIMEOUT):
    """Energy (hartree), structure after the task, seconds. Structures over
    200 atoms get a larger memory pool and record store than the defaults."""
    pool = "$system memory=4000 disk=-4000 $end\n" if structure.count("\n") >= 200 else ""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "job.inp"), "w", encoding="ascii") as f:
            f.write("%s$control task=%s %s $end\n$molecule %s\n%s\n$end\n"
                    % (pool, task, me.METHODS[method], me.HEADS.get(method, "units=a cartesian"), structure))
        out, seconds = timed([program, "job.inp"], work, timeout)
    if out is None:
        return None, None, None
    return me.energy(out), me.final_structure(out) if task == "optimize" else None, seconds


def write_xyz(path, structure):
    atoms = atoms_of(structure)
    with open(path, "w", encoding="ascii") as f:
        f.write("%d\n\n" % len(atoms))
        f.writelines("%s %.6f %.6f %.6f\n" % ((SYMBOL[z],) + p) for z, p in atoms)


def read_xyz(path):
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    n = int(lines[0])
    return [(NUMBER[w[0].capitalize()], tuple(float(v) for v in w[1:4])) for w in (l.split() for l in lines[2:2 + n])]


def xtb(task, structure, timeout=TIMEOUT):
    """GFN2-xTB: energy (hartree), structure after the task, seconds."""
    with tempfile.TemporaryDirectory() as work:
        write_xyz(os.path.join(work, "mol.xyz"), structure)
        extra = ["--opt", "vtight"] if task == "optimize" else ["--grad"]
        out, seconds = timed(["xtb", "mol.xyz", "--gfn", "2", "--parallel", "1"] + extra, work, timeout)
        if out is None:
            return None, None, None
        e = float(re.findall(r"TOTAL ENERGY\s+(\S+)\s+Eh", out)[-1])
        final = read_xyz(os.path.join(work, "xtbopt.xyz")) if task == "optimize" else None
    return e, final, seconds


def mopac(task, structure, timeout=TIMEOUT):
    """PM7: heat of formation (kcal/mol), structure after the task, seconds.
    Large structures (over 200 atoms) use MOZYME, mopac's linear-scaling SCF."""
    atoms = atoms_of(structure)
    keys = "PM7 1SCF GRADIENTS" if task == "gradient" else "PM7 GNORM=0.01"
    if len(atoms) > 200:
        keys += " MOZYME"
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "mol.mop"), "w", encoding="ascii") as f:
            f.write("%s THREADS=1\nheld-out molecule\n\n" % keys)
            f.writelines("%s %.6f 1 %.6f 1 %.6f 1\n" % ((SYMBOL[z],) + p) for z, p in atoms)
        _, seconds = timed(["mopac", "mol.mop"], work, timeout)
        if seconds is None:
            return None, None, None
        with open(os.path.join(work, "mol.out"), encoding="latin-1") as f:
            out = f.read()
    heat = re.findall(r"FINAL HEAT OF FORMATION =\s+(\S+)\s+KCAL", out)
    if not heat:
        sys.exit("mopac gave no heat of formation:\n" + out[-2000:])
    final = None
    if task == "optimize":
        block = out.rsplit("CARTESIAN COORDINATES", 1)[1].split("\n")
        final = []
        for line in block:
            w = line.split()
            if len(w) == 5 and w[0].isdigit() and w[1] in NUMBER:
                final.append((NUMBER[w[1]], tuple(float(v) for v in w[2:5])))
            elif final:
                break
    return float(heat[-1]), final, seconds


EXTERNAL = {"GFN2 (xtb)": (xtb, me.KCAL), "PM7 (mopac)": (mopac, 1.0)}


def errors(program):
    """Reaction/conformer energies and optimised bond lengths of each method
    against RHF/STO-3G; prints the rows and returns the summary table."""
    table = {}
    for label, molecules, reactions, optimised, model in (
            ("saturated", dict(SATURATED, **PARTNERS), SATURATED_REACTIONS, SATURATED_OPTIMISED,
             ["NDDO1", "MM0", "QM", "MM"]),
            ("unsaturated", dict(UNSATURATED, **PARTNERS, C2H5OH=SATURATED["C2H5OH"]), UNSATURATED_REACTIONS,
             UNSATURATED_OPTIMISED, ["NDDO1", "QM"])):
        methods = ["RHF/STO-3G"] + model + list(EXTERNAL)
        e = {}
        for m, s in molecules.items():
            e[m] = {k: kelvane(program, k, "energy", s)[0] * me.KCAL for k in ["RHF/STO-3G"] + model
                    if k != "MM" or m not in MM_LEFT_OUT}
            e[m].update({k: f("gradient", s)[0] * scale for k, (f, scale) in EXTERNAL.items()})
        for left, right in reactions:
            values = {k: sum(c * e[m][k] for m, c in right.items()) - sum(c * e[m][k] for m, c in left.items())
                      for k in methods if all(k in e[m] for side in (left, right) for m in side)}
            print("%-38s " % " -> ".join(" + ".join(("%d %s" % (c, m)) if c > 1 else m for m, c in side.items())
                                          for side in (left, right))
                  + " ".join("%s %7.1f" % (k, v) for k, v in values.items()))
            for k in methods[1:]:
                if k in values:
                    table.setdefault((k, label, "reaction"), []).append(values[k] - values["RHF/STO-3G"])
        for m in optimised:
            final = {"RHF/STO-3G": kelvane(program, "RHF/STO-3G", "optimize", molecules[m])[1]}
            for k in (k for k in model if k != "MM" or m not in MM_LEFT_OUT):
                # A model optimisation that does not converge is counted, not
                # taken as the end of the comparison.
                try:
                    final[k] = kelvane(program, k, "optimize", molecules[m])[1]
                except Failed:
                    print("%-12s %s optimisation failed" % (m, k))
                    table.setdefault((k, label, "failed optimisation"), []).append(0.0)
            final.update({k: f("optimize", molecules[m])[1] for k, (f, _) in EXTERNAL.items()})
            ref = final["RHF/STO-3G"]
            for i, j in itertools.combinations(range(len(ref)), 2):
                r = math.dist(ref[i][1], ref[j][1])
                if r < 1.6 and (ref[i][0], ref[j][0]) != (1, 1):
                    d = {k: math.dist(final[k][i][1], final[k][j][1]) for k in methods[1:] if k in final}
                    print("%-12s bond %d-%d RHF/STO-3G %.3f " % (m, i + 1, j + 1, r)
                          + " ".join("%s %.3f" % kv for kv in d.items()))
                    for k in d:
                        table.setdefault((k, label, "bond"), []).append(d[k] - r)
    print("\nmean / largest |error| against RHF/STO-3G (count)")
    for key, errs in sorted(table.items(), key=lambda kv: (kv[0][1], kv[0][2], kv[0][0])):
        if key[2] == "failed optimisation":
            print("%-12s %-12s %d optimisations failed" % (key[0], key[1], len(errs)))
            continue
        digits = 3 if key[2] == "bond" else 1
        print("%-12s %-12s %-9s %.*f / %.*f (%d)" % (key[0], key[1], key[2], digits,
                                                     sum(map(abs, errs)) / len(errs), digits,
                                                     max(map(abs, errs)), len(errs)))


def alkane(n):
    """All-anti n-alkane, C_n H_2n+2, along x."""
    step, off, ch = 1.53 * math.sin(math.radians(56.0)), 0.5 * 1.53 * math.cos(math.radians(56.0)), 1.09
    carbon = [(i * step, off if i % 2 else -off, 0.0) for i in range(n)]
    rows = [(6, p) for p in carbon]
    for i, (x, y, _) in enumerate(carbon):
        s = 1.0 if y > 0 else -1.0
        a = math.radians(53.5)
        rows += [(1, (x, y + s * ch * math.cos(a), z * ch * math.sin(a))) for z in (1.0, -1.0)]
    for i, j in ((0, 1), (n - 1, n - 2)):
        c, d = carbon[i], carbon[j]
        virtual = (c[0] + (c[0] - d[0]), d[1], 0.0)
        rows.append((1, tuple(c[k] + ch / 1.53 * (virtual[k] - c[k]) for k in range(3))))
    return "\n".join("%d %.5f %.5f %.5f" % ((z,) + p) for z, p in rows)


def timings(program, only=None):
    """Seconds of one energy and gradient per method; only: the cases whose
    names hold this text."""
    methods = {"NDDO1": lambda s, t: kelvane(program, "NDDO1", "gradient", s, t)[2],
               "MM0": lambda s, t: kelvane(program, "MM0", "gradient", s, t)[2],
               "QM": lambda s, t: kelvane(program, "QM", "gradient", s, t)[2],
               "MM": lambda s, t: kelvane(program, "MM", "gradient", s, t)[2],
               "GFN2 (xtb)": lambda s, t: xtb("gradient", s, t)[2],
               "PM7 (mopac)": lambda s, t: mopac("gradient", s, t)[2]}
    cases = [("held-out saturated (12, summed)", list(SATURATED.values()), [k for k in methods if k != "MM"]),
             ("held-out saturated, no N-N/N-O/O-O (9, summed)", list(MM_SATURATED.values()),
              ["MM0", "MM", "GFN2 (xtb)", "PM7 (mopac)"]),
             ("held-out unsaturated (11, summed)", list(UNSATURATED.values()),
              ["NDDO1", "QM", "GFN2 (xtb)", "PM7 (mopac)"]),
             ("C166H334 (500 atoms)", [alkane(166)], list(methods)),
             ("C1666H3334 (5000 atoms)", [alkane(1666)], ["MM0", "MM", "GFN2 (xtb)", "PM7 (mopac)"])]
    print("\nseconds per energy and gradient (one thread; - over %d s)" % TIMEOUT)
    for name, structures, which in cases:
        if only and only not in name:
            continue
        for k in which:
            total = 0.0
            try:
                for s in structures:
                    t = methods[k](s, TIMEOUT)
                    if t is None:
                        total = None
                        break
                    total += t
                text = "-" if total is None else "%.3f" % total
            except Failed as fault:
                text = "failed (%s)" % fault
            print("%-34s %-12s %s" % (name, k, text))
            sys.stdout.flush()


def main():
    if not 2 <= len(sys.argv) <= 4 or sys.argv[2:] and sys.argv[2] not in ("errors", "timings", "all") \
            or len(sys.argv) == 4 and sys.argv[2] != "timings":
        sys.exit("usage: compare_models.py KELVANE [errors|timings [CASE]|all]")
    program = os.path.abspath(sys.argv[1])
    what = sys.argv[2] if len(sys.argv) >= 3 else "all"
    if what in ("errors", "all"):
        try:
            errors(program)
        except Failed as fault:
            sys.exit(str(fault))
    if what in ("timings", "all"):
        timings(program, sys.argv[3] if len(sys.argv) == 4 else None)


if __name__ == "__main__":
    main()
