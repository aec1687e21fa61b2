#!/usr/bin/env python3
"""A QM-model set for the self-consistent model 1 (no set-2 functions, so
the orbitals are made self-consistent over the set-1 shells alone), made
from the fitted model-0 set data/qm-sto3g.dat. Not a shipped set: after
four fits it binds multiple bonds far too strongly (CO 488 kcal/mol against
RHF/STO-3G's 139, acetylene 575 against 328), so nothing in
scripts/make_models.sh runs it.

    make_qm1.py KELVANE OUTPUT_FOLDER             (OUTPUT_FOLDER/qm1-sto3g.dat)
    make_qm1.py KELVANE --stage K WORK_FOLDER     (fit K alone, on the start set)
    make_qm1.py KELVANE --start                   (the start set alone)

The model-0 set is read from OUTPUT_FOLDER when it holds one, else from
data/. The five fits take about 25 minutes on one core (the fourth 15 of
them).

The start set is the model-0 set with model number 1 and the two-electron
rows of a monopole (charge) model:

- "ga": the one-centre Coulomb values of MNDO (Dewar and Thiel, J. Am.
  Chem. Soc. 99, 4899 (1977)): (ss|ss) = gss, (ss|pp) = gsp and the
  spherical part of (pp|pp), (gpp + 2 gp2)/3; the exchange-type couplings
  stay zero.
- "agb": per shell the same value times SCALE, and every monopole "gb" row
  with a marker and exponent 1, so that the two-centre function of two
  shells is (1 - exp(-s r))/r with s the combined "agb" values
  (s = U for two like shells at SCALE 1: the shell's own value at r = 0).
- "ea" of each element shifted so that the model atom (UHF occupation of
  data/nddo1/atom-*.inp) keeps the energy it has in the model-0 set.

Every monopole "gb" row also enters the reference pair energy, as
n_A n_B (1/r - g(r)) over the occupied shells (the neutral atoms' shells
repel by what the screened function g falls short of 1/r), which the
model-0 "eb" rows know nothing of: the start set is 0.37 Eh above model 0
for H2 and several hartree for H2O, CH4 and NH3, and the fits, which refit
"eb", have to remove it. A larger SCALE makes it smaller but lets g(r)
exceed the one-centre values at bond lengths, and the charges then run
away (H2O and NH3 100 to 400 kcal/mol too low at SCALE 5 to 8).

The fits are those of make_qm.py (same training molecules, structures,
stages, parameters and weights) run on this start set, under the arithmetic
they are given. In the fifth (N2H2, HNO, CH3OOH) a trial step of the line
search once gave one structure a HOMO and LUMO of one energy; the fit now
rejects such a trial and contracts the step.
"""
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from make_models import energy, fail, run  # noqa: E402
import make_qm  # noqa: E402
from make_mm0 import fit_all  # noqa: E402

EV = 27.211386  # Hartree in eV
# MNDO one-centre two-electron values in eV: gss, gsp, gpp, gp2.
MNDO = {1: (12.848, None, None, None), 6: (12.23, 11.47, 11.08, 9.84), 7: (13.59, 12.66, 12.98, 11.59),
        8: (15.42, 14.48, 14.52, 12.98)}
SCALE = 1.0


def two_electron_rows(scale):
    rows = []
    for z, (gss, gsp, gpp, gp2) in MNDO.items():
        rows += ["ga %d 0 0 0 0 0 %.7f" % (z, gss / EV), "agb %d 0 %.7f" % (z, scale * gss / EV)]
        if gsp is not None:
            f0 = (gpp + 2.0 * gp2) / 3.0
            rows += ["ga %d 0 0 1 1 0 %.7f" % (z, gsp / EV), "ga %d 1 1 1 1 0 %.7f" % (z, f0 / EV),
                     "agb %d 1 %.7f" % (z, scale * f0 / EV)]
    return rows


def atom_energy(kelvane, work, symbol, model):
    with open(os.path.join(ROOT, "data", "nddo1", "atom-%s.inp" % symbol), encoding="ascii") as f:
        text = f.read().replace("theory=hf basis=sto-3g.bas", "theory=qm")
    return energy(run(kelvane, work, "atom.inp", text + model), "model atom " + symbol)


def start_model(kelvane, work, scale=SCALE):
    with open(MODEL0[0], encoding="ascii") as f:
        model0 = f.read()
    model0 = model0[model0.index("$qmdata"):]
    text, count = re.subn(r"(?m)^m 0 0 0 0$", "m 1 0 0 0", model0)
    if count != 1:
        fail("no model line 'm 0 0 0 0' in " + MODEL0[0])
    text, count = re.subn(r"(?m)^(gb .*) a  0\.0000000  0\.0000000  0\.0000000 20\.0000000$",
                          lambda m: m.group(1) + " a* 0.0 0.0 0.0 1.0", text)
    if count == 0:
        fail("no monopole gb rows in " + MODEL0[0])
    text = text.replace("$end", "\n".join(two_electron_rows(scale)) + "\n$end", 1)
    for z, symbol in make_qm.SYMBOL.items():
        shift = atom_energy(kelvane, work, symbol, model0) - atom_energy(kelvane, work, symbol, text)
        m = re.search(r"(?m)^ea +%d +(\S+)$" % z, text)
        text = text[:m.start(1)] + "%.10f" % (float(m.group(1)) + shift) + text[m.end(1):]
    return text


HEADER = ("# QM model set (model 1, self-consistent, monopole two-electron terms) for H,\n"
          "# C, N and O: the model-0 set data/qm-sto3g.dat with MNDO one-centre\n"
          "# Coulomb values, refitted by task QM to its RHF/STO-3G training data\n"
          "# (scripts/make_qm1.py).\n")
MODEL0 = [os.path.join(ROOT, "data", "qm-sto3g.dat")]


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[1] == "--start":
        os.environ.setdefault("basis", os.path.join(ROOT, "basis"))
        with tempfile.TemporaryDirectory() as work:
            print(start_model(os.path.abspath(args[0]), work), end="")
        return
    if len(args) == 1:
        sys.exit(__doc__)
    if len(args) == 2 and os.path.isfile(os.path.join(args[1], "qm-sto3g.dat")):
        MODEL0[0] = os.path.join(os.path.abspath(args[1]), "qm-sto3g.dat")
    fit_all(__doc__, make_qm.STAGES, make_qm.fit, start_model, "qm1-sto3g.dat", HEADER)


if __name__ == "__main__":
    main()
