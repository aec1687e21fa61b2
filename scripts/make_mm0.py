#!/usr/bin/env python3
"""Rebuilds the shipped MM0 force-field set data/mm0-sto3g.dat from scratch.

    make_mm0.py KELVANE [OUTPUT_FOLDER]
    make_mm0.py KELVANE --stage 1 WORK_FOLDER      (the first fit alone)

Reference method RHF/STO-3G, as for the NDDO1 set. In four steps:

0. Atoms: e of each element in the start set data/mm0/start.dat becomes
   the UHF/STO-3G energy of its ground-state atom (data/nddo1/atom-*.inp);
   the fits keep it.
1. Structures: every training molecule of data/mm0/*.xyz (Angstrom) at its
   listed structure, scaled about its centre by 0.94 and 1.08, and at three
   distorted structures (every coordinate moved by up to 0.06 Angstrom along
   a fixed pattern): six structures per molecule.
2. Reference energies: KELVANE runs RHF/STO-3G on every structure.
3. Two fits by task MM0 from the start set: the first (data/mm0/stage1.inp)
   on H2O and CH4 fits b0, b1 and ar of the H-H, C-H and O-H rows; the
   second (stage2.inp), with those values kept, fits the N-H, C-C, C-N and
   C-O rows on the other four molecules.

Every run happens in a temporary folder; the output folder receives the data
file only. The energies and the fitted set are written with fixed formats,
so a rebuild on the same machine gives the same bytes.
"""
import math
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from make_models import energy, fail, run  # noqa: E402  (the runner of the NDDO1 rebuild)
TRAINING = os.path.join(ROOT, "data", "mm0")
SYMBOLS = ["H", "C", "N", "O"]
STAGES = [("stage1.inp", ["H2O", "CH4"]), ("stage2.inp", ["NH3", "C2H6", "CH3OH", "CH3NH2"])]
SCALES = [0.94, 1.08]
DISTORTIONS = 3
AMPLITUDE = 0.06  # Angstrom
HEADER = ("# MM0 force field for H, C, N and O (element types, one pair row per\n"
          "# element pair), fitted by task MM0 to RHF/STO-3G energies of six small\n"
          "# molecules at six structures each (scripts/make_mm0.py).\n")


def read_structure(name):
    atoms = []
    with open(os.path.join(TRAINING, name + ".xyz"), encoding="ascii") as f:
        for line in f:
            z, x, y, w = line.split()
            atoms.append((int(z), [float(x), float(y), float(w)]))
    return atoms


def structures(atoms):
    """The six structures of one molecule: as listed, two scaled, three distorted."""
    n = len(atoms)
    centre = [sum(p[k] for _, p in atoms) / n for k in range(3)]
    found = [atoms]
    for s in SCALES:
        found.append([(z, [centre[k] + s * (p[k] - centre[k]) for k in range(3)]) for z, p in atoms])
    for d in range(1, DISTORTIONS + 1):
        found.append([(z, [p[k] + AMPLITUDE * math.sin(1.7 * (3 * i + k) + 2.3 * d) for k in range(3)])
                      for i, (z, p) in enumerate(atoms)])
    return found


def molecule_group(atoms):
    return "$molecule units=a cartesian\n" + "".join(
        " %d %.8f %.8f %.8f\n" % (z, p[0], p[1], p[2]) for z, p in atoms) + "$end\n"


def write_training(kelvane, work, molecules):
    """Reference energies of every structure as training files in work;
    returns their names."""
    names = []
    for m in molecules:
        for k, atoms in enumerate(structures(read_structure(m))):
            group = molecule_group(atoms)
            e = energy(run(kelvane, work, "ref.inp", "$control task=energy theory=hf basis=sto-3g.bas $end\n" + group),
                       m)
            name = "%s_%d" % (m, k)
            with open(os.path.join(work, name), "w", encoding="ascii") as f:
                f.write(group + "$energy e = %.10f $end\n" % e)
            names.append(name)
    return names


def fitted_group(out, name, group="$mm0data"):
    """The last `group` of a fit's output (the fitted parameters)."""
    at = out.rfind("\n%s\n" % group)
    end = out.find("\n$end\n", at)
    if at < 0 or end < 0:
        fail("no fitted %s group in the output of %s" % (group, name))
    return out[at + 1:end + 6]


def compact(group):
    """The fitted group without the empty sections and the unused columns,
    with the values in a fixed format."""
    lines = group.rstrip("\n").split("\n")
    kept, columns, used = [], None, None
    for line in lines:
        words = line.split()
        if "{" in words:
            columns = words[words.index("{") + 1:words.index("}")]
            used = None
            kept.append([words[0], columns])
        elif columns is not None and words and words[0] != "$end":
            kept[-1].append(words)
        else:
            columns = None
            kept.append(line)
    text = ""
    for item in kept:
        if isinstance(item, str):
            text += item + "\n"
            continue
        section, columns, rows = item[0], item[1], item[2:]
        if not rows:
            continue
        head = 1 if section == "atom" else 3
        used = [c for c in range(len(columns)) if any(float(r[head + c]) != 0.0 for r in rows)]
        text += "%s { %s }\n" % (section, " ".join(columns[c] for c in used))
        for r in rows:
            text += " " + " ".join(r[:head]) + "".join(" %.10f" % float(r[head + c]) for c in used) + "\n"
    return text


def fit(kelvane, work, stage, molecules, model):
    names = write_training(kelvane, work, molecules)
    with open(os.path.join(TRAINING, stage), encoding="ascii") as f:
        control = f.read()
    text = control + "$file\n& path = .\n& w = 1 * e\n" + " ".join(names) + "\n$end\n" + model
    return compact(fitted_group(run(kelvane, work, "fit.inp", text), stage))


def start_model(kelvane, work):
    """The start set with e of every element set to the UHF/STO-3G energy of
    its ground-state atom."""
    with open(os.path.join(TRAINING, "start.dat"), encoding="ascii") as f:
        text = f.read()
    return atom_energies(kelvane, work, text[text.index("$mm0data"):], "start.dat")


def atom_energies(kelvane, work, text, name):
    """text with the e of every element's first atom line (" X 0.0 ...") set
    to the UHF/STO-3G energy of its ground-state atom."""
    for symbol in SYMBOLS:
        with open(os.path.join(ROOT, "data", "nddo1", "atom-%s.inp" % symbol), encoding="ascii") as f:
            e = energy(run(kelvane, work, "atom.inp", f.read()), "atom " + symbol)
        text, count = re.subn(r"(?m)^ %s 0\.0(?= |$)" % symbol, " %s %.10f" % (symbol, e), text, count=1)
        if count != 1:
            fail("no atom line of %s with e = 0.0 in %s" % (symbol, name))
    return text


def fit_all(doc, stages, fit, start_model, file_name, header, footer=""):
    """The command line of a set's rebuild: KELVANE [OUTPUT] refits every
    stage and writes file_name (header, the fitted set, footer) into OUTPUT
    (default data/); KELVANE --stage K WORK prints the set after stage K
    alone, fitted in WORK."""
    args = sys.argv[1:]
    os.environ.setdefault("basis", os.path.join(ROOT, "basis"))
    if len(args) == 4 and args[1] == "--stage":
        kelvane, stage, work = os.path.abspath(args[0]), int(args[2]), args[3]
        if not 1 <= stage <= len(stages) or not os.path.isdir(work):
            sys.exit(doc)
        name, molecules = stages[stage - 1]
        print(fit(kelvane, work, name, molecules, start_model(kelvane, work)), end="")
        return
    if len(args) not in (1, 2):
        sys.exit(doc)
    kelvane = os.path.abspath(args[0])
    output = os.path.abspath(args[1]) if len(args) == 2 else os.path.join(ROOT, "data")
    with tempfile.TemporaryDirectory() as work:
        model = start_model(kelvane, work)
        for name, molecules in stages:
            model = fit(kelvane, work, name, molecules, model)
    with open(os.path.join(output, file_name), "w", encoding="ascii") as f:
        f.write(header + model + footer)


def main():
    fit_all(__doc__, STAGES, fit, start_model, "mm0-sto3g.dat", HEADER)


if __name__ == "__main__":
    main()
