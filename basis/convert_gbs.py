#!/usr/bin/env python3
"""Converts published basis sets from the Gaussian-94 text form (".gbs") into
the basis library files of this folder.

Run by a developer when the library is regenerated, never by the build or
the tests:

    python3 basis/convert_gbs.py SOURCE_DIR basis/

SOURCE_DIR holds the ".gbs" files that LIBRARIES names, the Basis Set
Exchange sets as the Psi4 basis library (Debian package psi4-data, folder
/usr/share/psi4/basis) distributes them; every file is regenerated, and the
ones already shipped come out byte for byte as before.

The Gaussian-94 form: element blocks separated by "****", each opening with
"Sym 0", then shells "L n scale" (L one of S P D F G H I, or SP for an s and a
p shell sharing their exponents) followed by n lines of an exponent and the
coefficient(s); '!' starts a comment; Fortran "D" exponents are accepted.
Effective core potentials follow the basis as "SYM 0", "SYM-ECP lmax ncore"
and lmax+1 blocks "x-ul potential", a term count and lines "power exponent
coefficient" (the first block the local part, then s, p, d, ... minus local).

A library file holds the groups "basis" (the orbital set, general form, each
entry "Z shells" then per shell "l n" and n lines "exponent coefficient"),
"basis2" (the Coulomb-fitting set, same form) and, where the set has them,
"ecp" (per element "Z Ncore Lmax", the local terms and then one block per
channel, each term "c n a" for c r^(n-2) exp(-a r^2)).  Text before the first
group is a free comment and holds the sources; it must not contain a dollar
sign.
"""
import os
import sys

SYMBOLS = ("H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn "
           "Ga Ge As Se Br Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba "
           "La Ce Pr Nd Pm Sm Eu Gd Tb Dy Ho Er Tm Yb Lu Hf Ta W Re Os Ir Pt Au Hg "
           "Tl Pb Bi Po At Rn").split()
ZNUM = {s.upper(): i + 1 for i, s in enumerate(SYMBOLS)}
LNUM = {c: i for i, c in enumerate("SPDFGHI")}
MAX_ECP_TERMS = 8      # per local part and per channel, the library limit
MAX_PRIMITIVES = 192   # per shell
MAX_SHELLS = 512       # per element

# (library file, orbital source, fitting source, fallback fitting source, title,
# last element taken or None for all the source holds)
# The fitted Kohn-Sham theories evaluate the functional on the fitted density,
# which def2-universal-JKFIT describes poorly (water B3LYP 1.0-1.3 mEh, caffeine
# def2-SVP 8.8 mEh above the exact-integral energy at equal density settings):
# def2-SVP and def2-TZVP take aug-cc-pVDZ-JKFIT and aug-cc-pVTZ-JKFIT, the
# smallest published sets measured that keep B3LYP within 2e-4 Eh per
# non-hydrogen atom (docs/benchmarks.md, "Fitting sets of the fitted
# Kohn-Sham theories").
LIBRARIES = [
    ("sto-3g.bas", "sto-3g.gbs", "def2-svp-jkfit.gbs", None, "STO-3G", None),
    ("3-21g.bas", "3-21g.gbs", "def2-svp-jkfit.gbs", None, "3-21G", None),
    ("6-31g.bas", "6-31g.gbs", "def2-svp-jkfit.gbs", None, "6-31G", None),
    ("6-31gs.bas", "6-31gs.gbs", "def2-svp-jkfit.gbs", None, "6-31G*", None),
    ("6-31gss.bas", "6-31gss.gbs", "def2-svp-jkfit.gbs", None, "6-31G**", None),
    ("6-311gss.bas", "6-311gss.gbs", "def2-svp-jkfit.gbs", None, "6-311G**", None),
    ("6-311pgs.bas", "6-311pgs.gbs", "def2-svp-jkfit.gbs", None, "6-311+G*", None),
    ("def2-svp.bas", "def2-svp.gbs", "aug-cc-pvdz-jkfit.gbs", "def2-svp-jkfit.gbs", "def2-SVP", None),
    ("def2-tzvp.bas", "def2-tzvp.gbs", "aug-cc-pvtz-jkfit.gbs", "def2-svp-jkfit.gbs", "def2-TZVP", None),
    ("def2-tzvpp.bas", "def2-tzvpp.gbs", "def2-svp-jkfit.gbs", None, "def2-TZVPP", 36),
    ("def2-qzvp.bas", "def2-qzvp.gbs", "def2-svp-jkfit.gbs", None, "def2-QZVP", 36),
    ("cc-pvdz.bas", "cc-pvdz.gbs", "cc-pvdz-jkfit.gbs", "def2-svp-jkfit.gbs", "cc-pVDZ", None),
    ("cc-pvtz.bas", "cc-pvtz.gbs", "cc-pvdz-jkfit.gbs", "def2-svp-jkfit.gbs", "cc-pVTZ", None),
    ("cc-pvqz.bas", "cc-pvqz.gbs", "cc-pvqz-jkfit.gbs", "def2-svp-jkfit.gbs", "cc-pVQZ", 18),
    ("aug-cc-pvdz.bas", "aug-cc-pvdz.gbs", "cc-pvdz-jkfit.gbs", "def2-svp-jkfit.gbs", "aug-cc-pVDZ", None),
    ("aug-cc-pvtz.bas", "aug-cc-pvtz.gbs", "aug-cc-pvtz-jkfit.gbs", "def2-svp-jkfit.gbs", "aug-cc-pVTZ",
     None),
    ("cc-pvdz-ri.bas", "cc-pvdz.gbs", "cc-pvdz-ri.gbs", None, "cc-pVDZ", None),
]
# Four-component libraries (four >= 2) of a few elements: (library file,
# orbital source, fitting source, elements, title); every primitive line
# carries small-component coefficients equal to the large ones ("a c1 c2"
# for s shells, "a c1 c2 c3 c4" for the others).
FOUR_COMPONENT = [
    ("hbr-def2-svp-four.bas", "def2-svp.gbs", "def2-svp-jkfit.gbs", (1, 35), "def2-SVP"),
]
# Libraries whose fitting set changed, with the set they had before and the
# day of the change: the head names both, for whoever compares fitted energies
# with older results.
FORMER_FITTING = {"def2-svp.bas": ("def2-universal-JKFIT", "29 December 2026"),
                  "def2-tzvp.bas": ("def2-universal-JKFIT", "29 December 2026")}
FIT_TITLE = {"def2-svp-jkfit.gbs": "def2-universal-JKFIT", "cc-pvdz-jkfit.gbs": "cc-pVDZ-JKFIT",
             "aug-cc-pvdz-jkfit.gbs": "aug-cc-pVDZ-JKFIT",
             "cc-pvqz-jkfit.gbs": "cc-pVQZ-JKFIT", "aug-cc-pvtz-jkfit.gbs": "aug-cc-pVTZ-JKFIT",
             "cc-pvdz-ri.gbs": "cc-pVDZ-RI"}


def number(text):
    """The number as written, with a Fortran exponent letter made 'E'."""
    t = text.replace("D", "E").replace("d", "E")
    float(t)
    if t.startswith("."):
        t = "0" + t
    elif t.startswith("-."):
        t = "-0" + t[1:]
    return t


def read_gbs(path, last=None):
    """Returns (comments, {Z: [(l, scale, [(exponent, coefficient)])]}, {Z: ecp}); with
    `last`, the orbital blocks of heavier elements are passed over unread."""
    comments, basis, ecps = [], {}, {}
    lines = []
    with open(path) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.lstrip().startswith("!"):
                comments.append(line.lstrip()[1:].strip())
                continue
            line = line.split("!")[0].strip()
            if line:
                lines.append(line)
    i = 0
    if lines and lines[0].lower() in ("spherical", "cartesian"):
        i = 1
    while i < len(lines):
        words = lines[i].split()
        if words[0] == "****":
            i += 1
            continue
        sym = words[0].upper()
        if sym not in ZNUM and len(words) > 2 and i > 0 and lines[i - 1] == "****":
            # a title line between two element blocks (the def2-QZVP source has
            # one before Kr) is a comment
            comments.append(lines[i])
            i += 1
            continue
        if sym not in ZNUM or len(words) != 2:
            raise ValueError("%s: unexpected line '%s'" % (path, lines[i]))
        z = ZNUM[sym]
        i += 1
        if i < len(lines) and lines[i].split()[0].upper().endswith("-ECP"):
            _, lmax, ncore = lines[i].split()
            lmax, ncore = int(lmax), int(ncore)
            i += 1
            blocks = []
            for _ in range(lmax + 1):
                i += 1  # "x-ul potential"
                count = int(lines[i])
                i += 1
                terms = []
                for _ in range(count):
                    n, a, c = lines[i].split()
                    terms.append((number(c), int(n), number(a)))
                    i += 1
                blocks.append(terms)
            ecps[z] = (ncore, blocks)
            continue
        if last is not None and z > last:
            while i < len(lines) and lines[i].split()[0] != "****":
                i += 1
            continue
        shells = []
        while i < len(lines) and lines[i].split()[0] != "****":
            kind, n, scale = lines[i].split()
            n = int(n)
            prims = [lines[i + 1 + k].split() for k in range(n)]
            i += 1 + n
            if kind.upper() == "SP":
                shells.append((0, scale, [(number(p[0]), number(p[1])) for p in prims]))
                shells.append((1, scale, [(number(p[0]), number(p[2])) for p in prims]))
            else:
                shells.append((LNUM[kind.upper()], scale, [(number(p[0]), number(p[1])) for p in prims]))
        basis[z] = shells
    return comments, basis, ecps


def write_entries(out, basis, elements):
    for z in elements:
        shells = basis[z]
        assert len(shells) <= MAX_SHELLS
        out.append("%d %d" % (z, len(shells)))
        for l, scale, prims in shells:
            assert len(prims) <= MAX_PRIMITIVES
            if float(scale) != 1.0:
                out.append("%d %d s = %s" % (l, len(prims), scale))
            else:
                out.append("%d %d" % (l, len(prims)))
            for a, c in prims:
                out.append("  %s %s" % (a, c))


def fits(ecp):
    return all(len(block) <= MAX_ECP_TERMS for block in ecp[1])


def convert(source, target, orbital, fitting, fallback, title, last, lib):
    comments, basis, ecps = read_gbs(os.path.join(source, orbital), last)
    if last is not None:
        ecps = {z: ecp for z, ecp in ecps.items() if z <= last}
    notes = []
    # an element whose core potential does not fit the library limits is left
    # out altogether: its valence basis is useless without the potential
    for z in sorted(ecps):
        if not fits(ecps[z]):
            del basis[z]
            del ecps[z]
            notes.append("%s is left out: its core potential has more than %d terms in a channel."
                         % (SYMBOLS[z - 1], MAX_ECP_TERMS))
    elements = sorted(basis)
    fit_comments, fit_basis, _ = read_gbs(os.path.join(source, fitting))
    fit_from = {z: fit_basis for z in elements if z in fit_basis}
    if fallback:
        _, fb_basis, _ = read_gbs(os.path.join(source, fallback))
        borrowed = [z for z in elements if z not in fit_basis and z in fb_basis]
        for z in borrowed:
            fit_from[z] = fb_basis
        if borrowed:
            notes.append("%s has no fitting set for %s; these take %s."
                         % (FIT_TITLE[fitting], " ".join(SYMBOLS[z - 1] for z in borrowed),
                            FIT_TITLE[fallback]))
    missing = [z for z in elements if z not in fit_from]
    if missing:
        notes.append("No fitting set for %s." % " ".join(SYMBOLS[z - 1] for z in missing))

    out = ["Kelvane basis library: %s, Coulomb fitting set %s." % (title, FIT_TITLE[fitting]),
           "Made by basis/convert_gbs.py from the published sets (spherical functions).",
           "Elements: %s." % " ".join(SYMBOLS[z - 1] for z in elements)]
    if lib in FORMER_FITTING:
        former, day = FORMER_FITTING[lib]
        out.append("Until %s the fitting set was %s: the energies of the fitted theories"
                   % (day, former))
        out.append("(rihf, rimp2, ridft, dft, ...) changed with it.")
    out += notes
    out.append("")
    out.append("Sources of the orbital set:")
    out += ["  " + c for c in comments if c and not set(c) <= set("!-")]
    out.append("Sources of the fitting set:")
    out += ["  " + c for c in fit_comments if c and not set(c) <= set("!-")]
    out.append("")
    out.append("$basis")
    write_entries(out, basis, elements)
    out.append("$end")
    out.append("")
    out.append("$basis2")
    for z in elements:
        if z in fit_from:
            write_entries(out, fit_from[z], [z])
    out.append("$end")
    if ecps:
        out.append("")
        out.append("$ecp")
        for z in sorted(ecps):
            ncore, blocks = ecps[z]
            out.append("%d %d %d" % (z, ncore, len(blocks) - 1))
            for block in blocks:
                out.append("%d" % len(block))
                for c, n, a in block:
                    out.append("  %s %d %s" % (c, n, a))
        out.append("$end")
    text = "\n".join(out) + "\n"
    head = text[:text.index("$basis")]
    assert "$" not in head
    with open(os.path.join(target, lib), "w") as f:
        f.write(text)


def convert_four(source, target, lib, orbital, fitting, elements, title):
    comments, basis, _ = read_gbs(os.path.join(source, orbital))
    fit_comments, fit_basis, _ = read_gbs(os.path.join(source, fitting))
    names = " and ".join(SYMBOLS[z - 1] for z in elements)
    out = ["Kelvane basis library: %s of %s in the four-component form (four >= 2: s lines "
           "\"a c1 c2\", others \"a c1 c2 c3 c4\", small-component coefficients equal to the large "
           "ones), with the %s fitting set." % (title, names, FIT_TITLE[fitting]),
           "Made by basis/convert_gbs.py from the published sets (spherical functions).", "",
           "Sources of the orbital set:"]
    out += ["  " + c for c in comments if c and not set(c) <= set("!-")]
    out.append("Sources of the fitting set:")
    out += ["  " + c for c in fit_comments if c and not set(c) <= set("!-")]
    out += ["", "$basis"]
    for z in elements:
        out.append("%d %d" % (z, len(basis[z])))
        for l, scale, prims in basis[z]:
            assert float(scale) == 1.0
            out.append("%d %d" % (l, len(prims)))
            for a, c in prims:
                out.append("  %s %s" % (a, " ".join([c] * (2 if l == 0 else 4))))
    out += ["$end", "", "$basis2"]
    write_entries(out, fit_basis, elements)
    out.append("$end")
    text = "\n".join(out) + "\n"
    assert "$" not in text[:text.index("$basis")]
    with open(os.path.join(target, lib), "w") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: convert_gbs.py SOURCE_DIR TARGET_DIR")
    source, target = sys.argv[1], sys.argv[2]
    for lib, orbital, fitting, fallback, title, last in LIBRARIES:
        convert(source, target, orbital, fitting, fallback, title, last, lib)
        print("%-16s %8d bytes" % (lib, os.path.getsize(os.path.join(target, lib))))
    for lib, orbital, fitting, elements, title in FOUR_COMPONENT:
        convert_four(source, target, lib, orbital, fitting, elements, title)
        print("%-16s %8d bytes" % (lib, os.path.getsize(os.path.join(target, lib))))


if __name__ == "__main__":
    main()
