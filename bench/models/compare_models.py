#!/usr/bin/env python3
"""The shipped model sets beside xtb (GFN2) and mopac (PM7) on twenty-nine held-out sets.

    compare_models.py KELVANE [errors [METHOD ...]|timings [CASE]|all]

First held-out set: nine molecules that no set was made from (propane,
propene, propyne, acetaldehyde, ethanol, ethylamine, formic acid,
2-propanol, dimethyl ether; five of them unsaturated), at their
B3LYP/def2-SVP optima (bench/models/structures/), with four training
molecules of the force fields (H2, CO2, CH3CN, acetone; data/ff/) as
partners in seven hydrogenation reactions, each holding a held-out
molecule. Second held-out set: seven molecules of the kinds the training
set gained later (methyl acetate, N-methylacetamide, crotonaldehyde, methyl
vinyl ketone, isopentane, pyrimidine, methacrylonitrile), none of them a
training molecule, in seven hydrogenolyses, hydrogenations and exchanges
with training molecules (SECOND_REACTIONS). Third held-out set: the twelve
coverage test molecules of bench/models/coverage/ (amides, a nitrile, two
diazines, an ester, oxirane, a diol, THF, a quinone and its hydroquinone, a
secondary amine) at their B3LYP/def2-SVP optima there, in ten
hydrogenations, hydrogenolyses and exchanges (THIRD_REACTIONS). Fourth
held-out set: ten molecules of kinds the project had not used (a methyl on
an aziridine, an oxetane, a THF, a pyridazine and a phenol; diethylamine,
N,N-dimethylethylamine, N-ethylformamide, meso-2,3-butanediol, ethyl methyl
ether), in bond separations and exchanges onto the simplest training
molecules (FOURTH_REACTIONS). Fifth held-out set, kept blind to the force
fields' choices: twelve molecules of kinds beside the fourth's
(cis-2,3-dimethyloxirane, 3-methylazetidine, 2-methylpyrrolidine,
4-methyltetrahydropyran, N-methylpropylamine, triethylamine,
N,N-dimethylpropanamide, 3,6-dimethylpyridazine, m-cresol,
1,3-propanediol, methyl propyl ether, ethyl acetate), in bond separations
and exchanges onto the simplest training molecules (formamide holding the
amide) and ethyl acetate's hydrogenolysis to two ethanols
(FIFTH_REACTIONS). Sixth held-out set, kept blind the same way: twelve
molecules of kinds beside the fifth's (1,2-epoxybutane,
2,2-dimethyloxirane, 1-methylazetidine, 1-methylpyrrolidine,
3-methyltetrahydropyran, 4-methylpiperidine, methyl isopropyl ether,
N-methylisopropylamine, o-cresol, 1,2-butanediol, N-ethylpropanamide,
4,5-dimethylpyridazine), each in the bond separation or exchange of the
fifth set's molecule of the nearest kind (SIXTH_REACTIONS). Seventh held-out
set, blind too: twelve molecules of kinds beside the sixth's
(ethylcyclopropane, cyclobutanol, 3-methylpiperidine, morpholine,
N,N-diethylmethylamine, 2-methylpropanamide, 1-methylpyrazole, resorcinol,
2-methyl-1,2-propanediol, tert-butyl methyl ether, 2-methyl-1-propanol,
cyclopentanol), in the bond separations and exchanges of the earlier sets'
molecule of the nearest kind, 1-methylpyrazole onto pyrrole
(SEVENTH_REACTIONS). Eighth held-out set, blind too: twelve molecules,
most of them branched and tertiary alcohols and their amine and ether kin
(2,2-dimethyl-1-propanol, 2-methyl-2-butanol, 3-methyl-2-butanol,
3-pentanol, 3-methyl-1-butanol, 2-methoxyethanol, 2,3-dimethylbutane,
tert-butylamine, 2-methyl-1-propanamine, 2-butanone, 2-methylpyridine,
1,2-dimethoxyethane), in bond separations and exchanges as the earlier
sets', the ketone kept whole as acetone (EIGHTH_REACTIONS). Ninth held-out
set, blind too: six small molecules (2,2-dimethylpropane, 1-butanol,
2-propanamine, 2-butanamine, 2-aminoethanol, propanal), in bond separations
onto the simplest training molecules, propanal's onto formaldehyde
(NINTH_REACTIONS). Tenth held-out set, blind too: eight small molecules
(2,2-dimethyl-1-propanamine, 2,2-dimethylpropanal,
1,1-dimethylcyclopropane, 2-(methylamino)ethanol, 2-amino-1-propanol,
2-methoxyethanamine, 2-methylpropanal, 1-butanamine), in bond separations
onto the simplest training molecules, the aldehydes' onto formaldehyde
(TENTH_REACTIONS). Eleventh held-out set, blind too: six small molecules
(butanal, 3-amino-1-propanol, cyclopropylamine, cyclobutylamine,
cyclopropylmethanol, 2-(dimethylamino)ethanol), in bond separations onto
the simplest training molecules, butanal's onto formaldehyde
(ELEVENTH_REACTIONS). Twelfth held-out set, blind too: eight small
molecules (4-amino-1-butanol, 3-(methylamino)-1-propanol,
1-amino-2-methyl-2-propanol, cyclopentylamine, cyclopropylmethanamine,
cyclobutylmethanol, 1-methylcyclobutan-1-ol, 3-methylbutanal), in bond
separations onto the simplest training molecules, the aldehyde's onto
formaldehyde (TWELFTH_REACTIONS). Thirteenth held-out set, blind too: eight
small molecules (4-amino-2-butanol, 1-methylcyclopropan-1-amine,
1-methylcyclobutan-1-amine, 2-cyclopropylethanol, oxiranylmethanol,
oxiranylmethanamine, tetrahydrofuran-3-ol, 2-methylbutanal), in bond
separations onto the simplest training molecules, the aldehyde's onto
formaldehyde (THIRTEENTH_REACTIONS). Fourteenth held-out set, blind too:
eight small molecules (1,3-butanediol, 3-amino-1-butanol,
2-cyclopropylethanamine, (1-methylcyclopropyl)methanol, pyrrolidin-3-ol,
aziridin-2-ylmethanol, aziridin-2-ylmethanamine, cyclopropanol), in bond
separations onto the simplest training molecules with methane, ammonia and
water (FOURTEENTH_REACTIONS). Fifteenth held-out set, blind too: eight small
molecules (cis-2-methylcyclopropan-1-ol, oxetan-3-ol, azetidin-3-ol,
1,3-diaminopropane, 2-methyl-1,3-propanediol, 1-cyclopropylethanol,
oxetan-3-ylmethanol, cis-3-methylcyclobutan-1-ol), in bond separations onto
the simplest training molecules with methane, ammonia and water
(FIFTEENTH_REACTIONS). Sixteenth held-out set, blind too: eight small
molecules (1,2-diaminopropane, 1-methoxy-2-propanol, oxolan-3-amine,
trans-2-methylcyclobutan-1-ol, 1-cyclopropylethanamine, 2-aminobutan-1-ol,
N,N-dimethylcyclopropanamine, (methoxymethyl)cyclopropane), in bond
separations onto the simplest training molecules with methane, ammonia and
water (SIXTEENTH_REACTIONS). Seventeenth held-out set, blind too: eight
small molecules (N-methylethane-1,2-diamine, butane-1,3-diamine,
3-methoxypropan-1-ol, 1-methoxypropan-2-amine, 1-methylazetidin-3-ol,
(oxolan-2-yl)methanol, trans-2-methylcyclopentan-1-ol,
N-methylcyclobutanamine), in bond separations onto the simplest training
molecules with methane, ammonia and water (SEVENTEENTH_REACTIONS).
Eighteenth held-out set, blind too: six small molecules (oxetan-3-amine,
azetidin-3-amine, cis-2-methylcyclopropan-1-amine, dimethoxymethane,
2-methoxypropan-1-ol, 2-(methylamino)propan-1-ol), in bond separations onto
the simplest training molecules with methane, ammonia and water
(EIGHTEENTH_REACTIONS). Nineteenth held-out set, blind too: seven small
molecules on three- and four-rings (N-methylcyclopropanamine,
methoxycyclopropane, 1-ethylaziridine, 2-(aziridin-1-yl)ethanol,
(azetidin-3-yl)methanol, (2-methyloxiran-2-yl)methanol,
cis-2-methylcyclobutan-1-ol), in bond separations onto the simplest
training molecules with methane, ammonia and water (NINETEENTH_REACTIONS).
Twentieth held-out set, blind too: seven small molecules on three- and
four-rings (trans-2,3-dimethyloxirane, 2,2-dimethylaziridine,
2-ethylaziridine, cis-cyclopropane-1,2-diol, methoxycyclobutane,
1-ethylazetidine, 3-methoxyoxetane), in bond separations onto the simplest
training molecules with methane, ammonia and water (TWENTIETH_REACTIONS).
Twenty-first held-out set, blind too: six small molecules, alkyls on the
carbons of three-rings with an O or an N and a methyl beside an oxetane's O
(cis-2,3-dimethylaziridine, 2,2,3-trimethylaziridine,
2-ethyl-2-methyloxirane, trans- and cis-2-ethyl-3-methyloxirane,
2-methyloxetane), in bond separations onto the simplest training molecules
with methane, ammonia and water (TWENTYFIRST_REACTIONS).
Twenty-second held-out set, blind too: six small molecules, alkyls on the
carbons of three-rings with an O or an N and on a three-ring's and an
oxetane's carbons (trans-1,2-dimethylaziridine, 2-ethyl-2-methylaziridine,
2-isopropyloxirane, 2-propyloxirane, trans-1,2-dimethylcyclopropane,
3,3-dimethyloxetane), in bond separations onto the simplest training
molecules with methane, ammonia and water (TWENTYSECOND_REACTIONS).
Twenty-third held-out set, blind too: five small molecules, alkyls on the
nitrogens of saturated three- and four-rings (1-propylaziridine,
1-isopropylaziridine, trans-1-ethyl-2-methylaziridine,
1,2-dimethylazetidine, 1-methylazetidin-3-amine), in bond separations onto
the simplest training molecules with methane and ammonia
(TWENTYTHIRD_REACTIONS).
Twenty-fourth held-out set, blind too: five small molecules, saturated
three- and four-rings with two hydroxyls on neighbouring carbons, two
methyls on one carbon beside the ring's O or N, and alkyls on an
aziridine's N and ring carbon (cis-cyclobutane-1,2-diol,
2,2-dimethyloxetane, 2,2-dimethylazetidine,
trans-2-ethyl-1-methylaziridine, 1-ethyl-2,2-dimethylaziridine), in bond
separations onto the simplest training molecules with methane, ammonia and
water (TWENTYFOURTH_REACTIONS).
Twenty-fifth held-out set, blind too: five small molecules, saturated
three- and four-rings with alkyls on an aziridine's N and ring carbons,
two hydroxyls on neighbouring carbons of a three-ring and across a
four-ring, and two methyls on an azetidine's C3 with one on its N
(trans-1-isopropyl-2-methylaziridine, cis-1,2,3-trimethylaziridine,
cis-1-methylcyclopropane-1,2-diol, cis-cyclobutane-1,3-diol,
1,3,3-trimethylazetidine), in bond separations onto the simplest training
molecules with methane and ammonia (TWENTYFIFTH_REACTIONS).
Twenty-sixth held-out set, blind too: five small saturated molecules,
methyls on an aziridine's N and both ring carbons (on opposite faces, or
two on one carbon), two hydroxyls on neighbouring methylated carbons of a
three-ring, a chain 1,2-diol on a tertiary carbon and an oxirane with four
methyls (trans-1,2,3-trimethylaziridine, 1,2,2,3-tetramethylaziridine,
cis-1,2-dimethylcyclopropane-1,2-diol, 2-methylbutane-1,2-diol,
2,2,3,3-tetramethyloxirane), in bond separations onto the simplest
training molecules with methane, ammonia and water
(TWENTYSIXTH_REACTIONS).
Twenty-seventh held-out set, blind too: five small saturated molecules,
an N-methyl amine on a methylated three-ring carbon, a CH2CH2OH on a
methylated aziridine's N, a CH2OH on an N-methylaziridine's carbon and
on a methylated oxetane C3, and a cyclopropyl on an aziridine's N
(N,1-dimethylcyclopropan-1-amine, 2-(2-methylaziridin-1-yl)ethan-1-ol,
(1-methylaziridin-2-yl)methanol, (3-methyloxetan-3-yl)methanol,
1-cyclopropylaziridine), in bond separations onto the simplest training
molecules with methane, ammonia and water (TWENTYSEVENTH_REACTIONS).
Twenty-eighth held-out set, blind too: five small saturated molecules, a
cyclopropyl on a methylated aziridine's N, a methyl on the third carbon of
a cis three-ring diol, a hydroxyl and a methyl on an N-methylazetidine's
C3, a CH2OH beside a methyl on an aziridine's carbon and an N-methyl amine
on an oxetane's C3 (trans-1-cyclopropyl-2-methylaziridine,
cis-3-methylcyclopropane-1,2-diol, 1,3-dimethylazetidin-3-ol,
(2-methylaziridin-2-yl)methanol, N-methyloxetan-3-amine), in bond
separations onto the simplest training molecules with methane, ammonia
and water (TWENTYEIGHTH_REACTIONS).
Twenty-ninth held-out set, blind too: five small saturated molecules, a
cyclopropyl on an azetidine's N, a hydroxyl and a methyl on an oxetane's
C3, an ethyl and a methyl on the carbons of an N-methylaziridine, trans,
an amine on a pyrrolidine's C3 and an amine beside a hydroxyl on a
cyclobutane, trans (1-cyclopropylazetidine, 3-methyloxetan-3-ol,
trans-2-ethyl-1,3-dimethylaziridine, pyrrolidin-3-amine,
trans-2-aminocyclobutan-1-ol), in bond separations onto the simplest
training molecules with methane, ammonia and water
(TWENTYNINTH_REACTIONS).
Every reaction balances (checked before any run).
Every method runs at the same structures:

- reaction energies (kcal/mol) against Kelvane's own CCSD(T)/cc-pVDZ
  (frozen core; bench/models/reference_energies.txt, from references.py),
  with B3LYP/def2-SVP (the force fields' target) beside them: total
  energies subtract directly; mopac gives heats of formation, whose
  differences are its reaction energies (they hold zero-point and thermal
  terms that the other methods lack);
- bond lengths (A) of the held-out molecules optimised by each method,
  against the B3LYP/def2-SVP optima, and the distances of two atoms bonded
  to one atom (1-3 distances: the bond angles).

A model set that stops on a molecule outside what it describes is listed as
such and left out of the comparisons that need the molecule. errors with
METHOD names (B3LYP, NDDO1, QM, MM0, MM, GFN2, PM7) runs those methods alone.

Mean and largest |error| per method and held-out set, and the time of one
energy and gradient per method on the held-out molecules (summed), on a
500-atom and a 5,000-atom alkane chain (the wall time of the whole run,
start-up included, one thread each, the programs one after the other in the
same run; every run gets an unlimited stack, which xtb needs). A run over
TIMEOUT seconds is given as such, one that fails with its last lines.
Every run happens in a temporary folder. A program that is not installed
(xtb, mopac) is left out of the errors with a line that says so. Not run in
CI (errors a few minutes, timings about ten minutes, most of it the
5,000-atom chain).
"""
import math
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "scripts"))
import model_errors as me  # noqa: E402
import make_mm0 as mm0  # noqa: E402  (the reactions' balance)

TIMEOUT = 300.0
ENV = dict(os.environ, OMP_NUM_THREADS="1", OMP_STACKSIZE="1G", MKL_NUM_THREADS="1",
           OPENBLAS_NUM_THREADS="1", basis=os.path.join(me.ROOT, "basis"))


# Held-out set: molecules that no set was made from (bench/models/structures/,
# B3LYP/def2-SVP optima of references.py), with training molecules of the
# force fields (data/ff/) as partners in the reactions. Every reaction is a
# hydrogenation that holds at least one held-out molecule.
STRUCTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "structures")
FF = os.path.join(me.ROOT, "data", "ff")
REFERENCE_ENERGIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference_energies.txt")
HELD_OUT_NAMES = ["C3H8", "C3H6", "C3H4", "CH3CHO", "C2H5OH", "C2H5NH2", "HCOOH", "C3H8O", "CH3OCH3"]
REACTIONS = [
    ({"C3H6": 1, "H2": 1}, {"C3H8": 1}),
    ({"C3H4": 1, "H2": 2}, {"C3H8": 1}),
    ({"C3H4": 1, "H2": 1}, {"C3H6": 1}),
    ({"CH3CHO": 1, "H2": 1}, {"C2H5OH": 1}),
    ({"CH3CN": 1, "H2": 2}, {"C2H5NH2": 1}),
    ({"CO2": 1, "H2": 1}, {"HCOOH": 1}),
    ({"C3H6O": 1, "H2": 1}, {"C3H8O": 1}),
]
OPTIMISED = HELD_OUT_NAMES
# The second held-out set, of the kinds the training set gained with the
# heteroaromatic ring, the ester, urea, the aryl carbonyl, the conjugated
# nitrile and the butanes, none of them a training molecule: methyl acetate,
# N-methylacetamide, crotonaldehyde, methyl vinyl ketone (C4H6O, in
# data/ff/held-out/), isopentane, pyrimidine and methacrylonitrile, in seven
# reactions with training molecules (and ethanol of the first set) as
# partners: hydrogenolyses, hydrogenations and exchanges onto the training
# molecules of the same kind.
SECOND_NAMES = ["CH3COOCH3", "CH3CONHCH3", "C3H5CHO", "C4H6O", "C5H12", "C4H4N2", "C4H5N"]
SECOND_REACTIONS = [
    ({"CH3COOCH3": 1, "H2": 2}, {"C2H5OH": 1, "CH3OH": 1}),
    ({"CH3CONHCH3": 1, "H2": 2}, {"C2H5OH": 1, "CH3NH2": 1}),
    ({"C3H5CHO": 1, "H2": 3}, {"C4H10": 1, "H2O": 1}),
    ({"C4H6O": 1, "H2": 3}, {"C4H10": 1, "H2O": 1}),
    ({"C5H12": 1, "H2": 1}, {"iC4H10": 1, "CH4": 1}),
    ({"C4H4N2": 1, "CH4": 1}, {"C5H5N": 1, "NH3": 1}),
    ({"C4H5N": 1, "CH4": 1}, {"C3H3N": 1, "C2H6": 1}),
]
# The third held-out set: the coverage test molecules of bench/models/coverage/
# (at their B3LYP/def2-SVP optima there), hydrogenated or exchanged onto
# training molecules and those of the first set.
COVERAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "coverage")
THIRD_NAMES = ["acetamide", "propionitrile", "pyrazine", "pyridazine", "ethyl_formate", "oxirane",
               "ethylene_glycol", "thf", "dmf", "benzoquinone", "hydroquinone", "dimethylamine"]
THIRD_REACTIONS = [
    ({"acetamide": 1, "H2": 2}, {"C2H5NH2": 1, "H2O": 1}),
    ({"propionitrile": 1, "H2": 2}, {"C3H7NH2": 1}),
    ({"pyrazine": 1, "CH4": 1}, {"C5H5N": 1, "NH3": 1}),
    ({"pyridazine": 1, "CH4": 1}, {"C5H5N": 1, "NH3": 1}),
    ({"ethyl_formate": 1, "H2": 2}, {"C2H5OH": 1, "CH3OH": 1}),
    ({"oxirane": 1, "H2": 1}, {"C2H5OH": 1}),
    ({"ethylene_glycol": 1, "CH4": 1}, {"C2H5OH": 1, "CH3OH": 1}),
    ({"thf": 1, "H2": 2}, {"C4H10": 1, "H2O": 1}),
    ({"dmf": 1, "H2": 2}, {"dimethylamine": 1, "CH3OH": 1}),
    ({"benzoquinone": 1, "H2": 1}, {"hydroquinone": 1}),
]
# The fourth held-out set: kinds the project had not used
# (bench/models/structures/, references.py), in bond separations and
# exchanges onto the simplest training molecules.
FOURTH_NAMES = ["methylaziridine", "methyloxetane", "methylthf", "diethylamine", "dimethylethylamine",
                "ethylformamide", "methylpyridazine", "cresol", "butanediol", "ethylmethylether"]
FOURTH_REACTIONS = [
    ({"methylaziridine": 1, "CH4": 3, "NH3": 1}, {"C2H6": 2, "CH3NH2": 2}),
    ({"methyloxetane": 1, "CH4": 4, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
    ({"methylthf": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
    ({"diethylamine": 1, "CH4": 2, "NH3": 1}, {"C2H6": 2, "CH3NH2": 2}),
    ({"dimethylethylamine": 1, "CH4": 1, "NH3": 2}, {"C2H6": 1, "CH3NH2": 3}),
    ({"ethylformamide": 1, "H2": 2}, {"CH3OH": 1, "C2H5NH2": 1}),
    ({"methylpyridazine": 1, "CH4": 1}, {"C5H5N": 1, "CH3NH2": 1}),
    ({"cresol": 1, "CH4": 2}, {"C6H6": 1, "C2H6": 1, "CH3OH": 1}),
    ({"butanediol": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 2}),
    ({"ethylmethylether": 1, "CH4": 1, "H2O": 1}, {"C2H6": 1, "CH3OH": 2}),
]
# The fifth held-out set: kinds beside the fourth's (bench/models/structures/,
# references.py), in bond separations and exchanges onto the simplest
# training molecules (the amide kept whole as formamide), and ethyl
# acetate's hydrogenolysis to two ethanols.
FIFTH_NAMES = ["dimethyloxirane", "methylazetidine", "methylpyrrolidine", "methyloxane", "methylpropylamine",
               "triethylamine", "dimethylpropanamide", "dimethylpyridazine", "mcresol", "propanediol13",
               "methylpropylether", "ethylacetate"]
FIFTH_REACTIONS = [
    ({"dimethyloxirane": 1, "CH4": 4, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
    ({"methylazetidine": 1, "CH4": 4, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2}),
    ({"methylpyrrolidine": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
    ({"methyloxane": 1, "CH4": 6, "H2O": 1}, {"C2H6": 5, "CH3OH": 2}),
    ({"methylpropylamine": 1, "CH4": 2, "NH3": 1}, {"C2H6": 2, "CH3NH2": 2}),
    ({"triethylamine": 1, "CH4": 3, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"dimethylpropanamide": 1, "CH4": 2, "NH3": 2}, {"HCONH2": 1, "C2H6": 2, "CH3NH2": 2}),
    ({"dimethylpyridazine": 1, "CH4": 2}, {"C5H5N": 1, "CH3NH2": 1, "C2H6": 1}),
    ({"mcresol": 1, "CH4": 2}, {"C6H6": 1, "C2H6": 1, "CH3OH": 1}),
    ({"propanediol13": 1, "CH4": 3}, {"C2H6": 2, "CH3OH": 2}),
    ({"methylpropylether": 1, "CH4": 2, "H2O": 1}, {"C2H6": 2, "CH3OH": 2}),
    ({"ethylacetate": 1, "H2": 2}, {"C2H5OH": 2}),
]

# The sixth held-out set: kinds beside the fifth's (bench/models/structures/,
# references.py), in the fifth set's reactions for the nearest kind.
SIXTH_NAMES = ["ethyloxirane", "dimethyloxirane22", "methylazetidine1", "methylpyrrolidine1", "methyloxane3",
               "methylpiperidine4", "isopropylmethylether", "methylisopropylamine", "ocresol", "butanediol12",
               "ethylpropanamide", "dimethylpyridazine45"]
SIXTH_REACTIONS = [
    ({"ethyloxirane": 1, "CH4": 4, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
    ({"dimethyloxirane22": 1, "CH4": 4, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
    ({"methylazetidine1": 1, "CH4": 3, "NH3": 2}, {"C2H6": 2, "CH3NH2": 3}),
    ({"methylpyrrolidine1": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"methyloxane3": 1, "CH4": 6, "H2O": 1}, {"C2H6": 5, "CH3OH": 2}),
    ({"methylpiperidine4": 1, "CH4": 6, "NH3": 1}, {"C2H6": 5, "CH3NH2": 2}),
    ({"isopropylmethylether": 1, "CH4": 2, "H2O": 1}, {"C2H6": 2, "CH3OH": 2}),
    ({"methylisopropylamine": 1, "CH4": 2, "NH3": 1}, {"C2H6": 2, "CH3NH2": 2}),
    ({"ocresol": 1, "CH4": 2}, {"C6H6": 1, "C2H6": 1, "CH3OH": 1}),
    ({"butanediol12": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 2}),
    ({"ethylpropanamide": 1, "CH4": 3, "NH3": 1}, {"HCONH2": 1, "C2H6": 3, "CH3NH2": 1}),
    ({"dimethylpyridazine45": 1, "CH4": 2}, {"C5H5N": 1, "CH3NH2": 1, "C2H6": 1}),
]

# The seventh held-out set: kinds beside the sixth's (bench/models/structures/,
# references.py), in the bond separations and exchanges of the earlier sets'
# molecule of the nearest kind; 1-methylpyrazole's as the methylpyridazines'
# onto the ring with one nitrogen fewer (pyrrole).
SEVENTH_NAMES = ["ethylcyclopropane", "cyclobutanol", "methylpiperidine3", "morpholine", "diethylmethylamine",
                 "isobutyramide", "methylpyrazole1", "resorcinol", "methylpropanediol", "mtbe", "isobutanol",
                 "cyclopentanol"]
SEVENTH_REACTIONS = [
    ({"ethylcyclopropane": 1, "CH4": 5}, {"C2H6": 5}),
    ({"cyclobutanol": 1, "CH4": 5}, {"C2H6": 4, "CH3OH": 1}),
    ({"methylpiperidine3": 1, "CH4": 6, "NH3": 1}, {"C2H6": 5, "CH3NH2": 2}),
    ({"morpholine": 1, "CH4": 4, "NH3": 1, "H2O": 1}, {"C2H6": 2, "CH3NH2": 2, "CH3OH": 2}),
    ({"diethylmethylamine": 1, "CH4": 2, "NH3": 2}, {"C2H6": 2, "CH3NH2": 3}),
    ({"isobutyramide": 1, "CH4": 3}, {"HCONH2": 1, "C2H6": 3}),
    ({"methylpyrazole1": 1, "CH4": 1}, {"C4H4NH": 1, "CH3NH2": 1}),
    ({"resorcinol": 1, "CH4": 2}, {"C6H6": 1, "CH3OH": 2}),
    ({"methylpropanediol": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 2}),
    ({"mtbe": 1, "CH4": 3, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
    ({"isobutanol": 1, "CH4": 3}, {"C2H6": 3, "CH3OH": 1}),
    ({"cyclopentanol": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
]

# The eighth held-out set: branched and tertiary alcohols, their amine and
# ether kin and a few other kinds (bench/models/structures/, references.py),
# in the bond separations and exchanges of the earlier sets' molecule of the
# nearest kind; 2-butanone's onto acetone, as the amides' onto formamide.
EIGHTH_NAMES = ["neopentanol", "methylbutanol2", "methylbutanol3", "pentanol3", "isopentanol", "methoxyethanol",
                "dimethylbutane23", "tbutylamine", "isobutylamine", "butanone", "picoline2", "dimethoxyethane"]
EIGHTH_REACTIONS = [
    ({"neopentanol": 1, "CH4": 4}, {"C2H6": 4, "CH3OH": 1}),
    ({"methylbutanol2": 1, "CH4": 4}, {"C2H6": 4, "CH3OH": 1}),
    ({"methylbutanol3": 1, "CH4": 4}, {"C2H6": 4, "CH3OH": 1}),
    ({"pentanol3": 1, "CH4": 4}, {"C2H6": 4, "CH3OH": 1}),
    ({"isopentanol": 1, "CH4": 4}, {"C2H6": 4, "CH3OH": 1}),
    ({"methoxyethanol": 1, "CH4": 2, "H2O": 1}, {"C2H6": 1, "CH3OH": 3}),
    ({"dimethylbutane23": 1, "CH4": 4}, {"C2H6": 5}),
    ({"tbutylamine": 1, "CH4": 3}, {"C2H6": 3, "CH3NH2": 1}),
    ({"isobutylamine": 1, "CH4": 3}, {"C2H6": 3, "CH3NH2": 1}),
    ({"butanone": 1, "CH4": 1}, {"C3H6O": 1, "C2H6": 1}),
    ({"picoline2": 1, "CH4": 1}, {"C5H5N": 1, "C2H6": 1}),
    ({"dimethoxyethane": 1, "CH4": 2, "H2O": 2}, {"C2H6": 1, "CH3OH": 4}),
]

# The ninth held-out set: a quaternary alkane, a straight-chain alcohol, two
# amines on a secondary carbon, an amino alcohol and an aldehyde
# (bench/models/structures/, references.py), in bond separations onto the
# simplest training molecules; propanal's onto formaldehyde, since
# acetaldehyde is itself held out.
NINTH_NAMES = ["neopentane", "butanol1", "isopropylamine", "butanamine2", "aminoethanol", "propanal"]
NINTH_REACTIONS = [
    ({"neopentane": 1, "CH4": 3}, {"C2H6": 4}),
    ({"butanol1": 1, "CH4": 3}, {"C2H6": 3, "CH3OH": 1}),
    ({"isopropylamine": 1, "CH4": 2}, {"C2H6": 2, "CH3NH2": 1}),
    ({"butanamine2": 1, "CH4": 3}, {"C2H6": 3, "CH3NH2": 1}),
    ({"aminoethanol": 1, "CH4": 2}, {"C2H6": 1, "CH3OH": 1, "CH3NH2": 1}),
    ({"propanal": 1, "CH4": 2}, {"H2CO": 1, "C2H6": 2}),
]

# The tenth held-out set: primary amines on a neopentyl and a straight chain,
# two branched aldehydes, a quaternary ring carbon, two amino alcohols and an
# amino ether (bench/models/structures/, references.py), in bond separations
# onto the simplest training molecules, the aldehydes' onto formaldehyde.
TENTH_NAMES = ["neopentylamine", "pivalaldehyde", "dimethylcyclopropane", "methylaminoethanol", "aminopropanol",
               "methoxyethylamine", "isobutanal", "butanamine1"]
TENTH_REACTIONS = [
    ({"neopentylamine": 1, "CH4": 4}, {"C2H6": 4, "CH3NH2": 1}),
    ({"pivalaldehyde": 1, "CH4": 4}, {"H2CO": 1, "C2H6": 4}),
    ({"dimethylcyclopropane": 1, "CH4": 5}, {"C2H6": 5}),
    ({"methylaminoethanol": 1, "CH4": 2, "NH3": 1}, {"C2H6": 1, "CH3OH": 1, "CH3NH2": 2}),
    ({"aminopropanol": 1, "CH4": 3}, {"C2H6": 2, "CH3OH": 1, "CH3NH2": 1}),
    ({"methoxyethylamine": 1, "CH4": 2, "H2O": 1}, {"C2H6": 1, "CH3OH": 2, "CH3NH2": 1}),
    ({"isobutanal": 1, "CH4": 3}, {"H2CO": 1, "C2H6": 3}),
    ({"butanamine1": 1, "CH4": 3}, {"C2H6": 3, "CH3NH2": 1}),
]

# The eleventh held-out set: a straight aldehyde, an amino alcohol with a
# three-carbon chain, primary amines on a three- and a four-ring, a ring
# carbinol and a tertiary amino alcohol (bench/models/structures/,
# references.py), in bond separations onto the simplest training molecules,
# butanal's onto formaldehyde.
ELEVENTH_NAMES = ["butanal", "aminopropanol3", "cyclopropylamine", "cyclobutylamine", "cyclopropylmethanol",
                  "dimethylaminoethanol"]
ELEVENTH_REACTIONS = [
    ({"butanal": 1, "CH4": 3}, {"H2CO": 1, "C2H6": 3}),
    ({"aminopropanol3": 1, "CH4": 3}, {"C2H6": 2, "CH3OH": 1, "CH3NH2": 1}),
    ({"cyclopropylamine": 1, "CH4": 4}, {"C2H6": 3, "CH3NH2": 1}),
    ({"cyclobutylamine": 1, "CH4": 5}, {"C2H6": 4, "CH3NH2": 1}),
    ({"cyclopropylmethanol": 1, "CH4": 5}, {"C2H6": 4, "CH3OH": 1}),
    ({"dimethylaminoethanol": 1, "CH4": 2, "NH3": 2}, {"C2H6": 1, "CH3OH": 1, "CH3NH2": 3}),
]

# The twelfth held-out set: amino alcohols with a four-carbon chain, an
# N-methyl on a three-carbon chain and a tertiary carbinol beside the amine
# carbon, primary amines on a five-ring and beside a three-ring, a primary and
# a tertiary four-ring carbinol and a branched aldehyde (bench/models/structures/,
# references.py), in bond separations onto the simplest training molecules,
# the aldehyde's onto formaldehyde.
TWELFTH_NAMES = ["aminobutanol4", "methylaminopropanol3", "aminomethylpropanol", "cyclopentylamine",
                 "cyclopropylmethylamine", "cyclobutylmethanol", "methylcyclobutanol", "methylbutanal3"]
TWELFTH_REACTIONS = [
    ({"aminobutanol4": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 1, "CH3NH2": 1}),
    ({"methylaminopropanol3": 1, "CH4": 3, "NH3": 1}, {"C2H6": 2, "CH3OH": 1, "CH3NH2": 2}),
    ({"aminomethylpropanol": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 1, "CH3NH2": 1}),
    ({"cyclopentylamine": 1, "CH4": 6}, {"C2H6": 5, "CH3NH2": 1}),
    ({"cyclopropylmethylamine": 1, "CH4": 5}, {"C2H6": 4, "CH3NH2": 1}),
    ({"cyclobutylmethanol": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
    ({"methylcyclobutanol": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
    ({"methylbutanal3": 1, "CH4": 4}, {"H2CO": 1, "C2H6": 4}),
]

# The thirteenth held-out set: an amino alcohol with a secondary carbinol on a
# three-carbon chain, primary amines on a three- and a four-ring carbon that
# bears a methyl, a CH2CH2OH on a three-ring, a CH2OH and a CH2NH2 on an
# oxirane, a hydroxyl on a five-ring ether and a branched aldehyde with an
# ethyl (bench/models/structures/, references.py), in bond separations onto
# the simplest training molecules, the aldehyde's onto formaldehyde.
THIRTEENTH_NAMES = ["aminobutan2ol", "methylcyclopropanamine", "methylcyclobutanamine", "cyclopropylethanol",
                    "oxiranylmethanol", "oxiranylmethylamine", "hydroxythf3", "methylbutanal2"]
THIRTEENTH_REACTIONS = [
    ({"aminobutan2ol": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 1, "CH3NH2": 1}),
    ({"methylcyclopropanamine": 1, "CH4": 5}, {"C2H6": 4, "CH3NH2": 1}),
    ({"methylcyclobutanamine": 1, "CH4": 6}, {"C2H6": 5, "CH3NH2": 1}),
    ({"cyclopropylethanol": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
    ({"oxiranylmethanol": 1, "CH4": 4, "H2O": 1}, {"C2H6": 2, "CH3OH": 3}),
    ({"oxiranylmethylamine": 1, "CH4": 4, "H2O": 1}, {"C2H6": 2, "CH3OH": 2, "CH3NH2": 1}),
    ({"hydroxythf3": 1, "CH4": 5, "H2O": 1}, {"C2H6": 3, "CH3OH": 3}),
    ({"methylbutanal2": 1, "CH4": 4}, {"H2CO": 1, "C2H6": 4}),
]

# The fourteenth held-out set: a diol and an amino alcohol whose O-H reaches
# the other end across three carbons, a CH2CH2NH2 and, on a carbon that bears
# a methyl, a CH2OH on a three-ring, a hydroxyl on a five-ring amine, a CH2OH
# and a CH2NH2 on an aziridine and the hydroxyl on a bare three-ring
# (bench/models/structures/, references.py), in bond separations onto the
# simplest training molecules (each ring N-C bond one methylamine, with
# ammonia).
FOURTEENTH_NAMES = ["butanediol13", "aminobutanol3", "cyclopropylethylamine", "methylcyclopropylmethanol",
                    "pyrrolidinol3", "aziridinylmethanol", "aziridinylmethylamine", "cyclopropanol"]
FOURTEENTH_REACTIONS = [
    ({"butanediol13": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 2}),
    ({"aminobutanol3": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 1, "CH3NH2": 1}),
    ({"cyclopropylethylamine": 1, "CH4": 6}, {"C2H6": 5, "CH3NH2": 1}),
    ({"methylcyclopropylmethanol": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
    ({"pyrrolidinol3": 1, "CH4": 5, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2, "CH3OH": 1}),
    ({"aziridinylmethanol": 1, "CH4": 4, "NH3": 1}, {"C2H6": 2, "CH3NH2": 2, "CH3OH": 1}),
    ({"aziridinylmethylamine": 1, "CH4": 4, "NH3": 1}, {"C2H6": 2, "CH3NH2": 3}),
    ({"cyclopropanol": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 1}),
]

# The fifteenth held-out set: hydroxyls on a three-ring carbon beside a
# methyl, on C3 of an oxetane and of an azetidine and on a four-ring carbon
# across from a methyl, a diamine and a diol whose N-H or O-H reaches the
# other end across three carbons, a CH(CH3)OH on a three-ring and a CH2OH
# on an oxetane (bench/models/structures/, references.py), in bond
# separations onto the simplest training molecules (each ring O-C bond one
# methanol, with water; each ring N-C bond one methylamine, with ammonia).
FIFTEENTH_NAMES = ["methylcyclopropanol2", "oxetanol3", "azetidinol3", "diaminopropane13", "methylpropanediol13",
                   "cyclopropylethanol1", "oxetanylmethanol", "methylcyclobutanol3"]
FIFTEENTH_REACTIONS = [
    ({"methylcyclopropanol2": 1, "CH4": 5}, {"C2H6": 4, "CH3OH": 1}),
    ({"oxetanol3": 1, "CH4": 4, "H2O": 1}, {"C2H6": 2, "CH3OH": 3}),
    ({"azetidinol3": 1, "CH4": 4, "NH3": 1}, {"C2H6": 2, "CH3NH2": 2, "CH3OH": 1}),
    ({"diaminopropane13": 1, "CH4": 3}, {"C2H6": 2, "CH3NH2": 2}),
    ({"methylpropanediol13": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 2}),
    ({"cyclopropylethanol1": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
    ({"oxetanylmethanol": 1, "CH4": 5, "H2O": 1}, {"C2H6": 3, "CH3OH": 3}),
    ({"methylcyclobutanol3": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
]

# The sixteenth held-out set: a 1,2-diamine and a 1,2-amino alcohol with an
# ethyl on the amine carbon, a methyl ether of a secondary alcohol's
# neighbour, an amine on C3 of an oxolane, a hydroxyl on a four-ring carbon
# beside a methyl, a CH(CH3)NH2 and a tertiary NMe2 on a three-ring and a
# CH2OCH3 on a three-ring (bench/models/structures/, references.py), in bond
# separations onto the simplest training molecules (each ether or ring O-C
# bond one methanol, with water; each N-C bond of the tertiary amine one
# methylamine, with ammonia).
SIXTEENTH_NAMES = ["diaminopropane12", "methoxypropan2ol", "aminothf3", "methylcyclobutanol2",
                   "cyclopropylethylamine1", "aminobutanol2", "dimethylcyclopropylamine", "methoxymethylcyclopropane"]
SIXTEENTH_REACTIONS = [
    ({"diaminopropane12": 1, "CH4": 3}, {"C2H6": 2, "CH3NH2": 2}),
    ({"methoxypropan2ol": 1, "CH4": 3, "H2O": 1}, {"C2H6": 2, "CH3OH": 3}),
    ({"aminothf3": 1, "CH4": 5, "H2O": 1}, {"C2H6": 3, "CH3OH": 2, "CH3NH2": 1}),
    ({"methylcyclobutanol2": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
    ({"cyclopropylethylamine1": 1, "CH4": 6}, {"C2H6": 5, "CH3NH2": 1}),
    ({"aminobutanol2": 1, "CH4": 4}, {"C2H6": 3, "CH3NH2": 1, "CH3OH": 1}),
    ({"dimethylcyclopropylamine": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"methoxymethylcyclopropane": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
]

# The seventeenth held-out set: a 1,2-diamine with an N-methyl and a
# 1,3-diamine with a methyl on its secondary carbon, a 1,3-ether alcohol and
# a 1,2-amino ether with a methyl on its amine carbon, a hydroxyl on C3 of an
# N-methylazetidine, a CH2OH on C2 of an oxolane, a hydroxyl on a five-ring
# carbon beside a methyl and an N-methyl amine on a four-ring
# (bench/models/structures/, references.py), in bond separations onto the
# simplest training molecules (each ether or ring O-C bond one methanol, with
# water; each N-C bond of a secondary or tertiary amine one methylamine, with
# ammonia).
SEVENTEENTH_NAMES = ["methylethanediamine", "diaminobutane13", "methoxypropanol3", "methoxypropan2amine",
                     "methylazetidinol3", "hydroxymethylthf", "methylcyclopentanol2", "methylcyclobutylamine"]
SEVENTEENTH_REACTIONS = [
    ({"methylethanediamine": 1, "CH4": 2, "NH3": 1}, {"C2H6": 1, "CH3NH2": 3}),
    ({"diaminobutane13": 1, "CH4": 4}, {"C2H6": 3, "CH3NH2": 2}),
    ({"methoxypropanol3": 1, "CH4": 3, "H2O": 1}, {"C2H6": 2, "CH3OH": 3}),
    ({"methoxypropan2amine": 1, "CH4": 3, "H2O": 1}, {"C2H6": 2, "CH3OH": 2, "CH3NH2": 1}),
    ({"methylazetidinol3": 1, "CH4": 4, "NH3": 2}, {"C2H6": 2, "CH3NH2": 3, "CH3OH": 1}),
    ({"hydroxymethylthf": 1, "CH4": 6, "H2O": 1}, {"C2H6": 4, "CH3OH": 3}),
    ({"methylcyclopentanol2": 1, "CH4": 7}, {"C2H6": 6, "CH3OH": 1}),
    ({"methylcyclobutylamine": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
]

# The eighteenth held-out set: an amine on C3 of an oxetane and of an
# azetidine, an amine on a three-ring carbon beside a methyl on the same
# face, a formaldehyde acetal, a 1,2-ether alcohol with its methoxy on the
# secondary carbon and a 1,2-amino alcohol with an N-methyl and a methyl on
# its amine carbon (bench/models/structures/, references.py), in bond
# separations onto the simplest training molecules (each O-C bond one
# methanol, with water for the oxetane's, the acetal's and the ethers' O;
# each N-C bond one methylamine, with ammonia for the azetidine's and the
# secondary amine's N).
EIGHTEENTH_NAMES = ["oxetanamine3", "azetidinamine3", "methylcyclopropanamine2", "dimethoxymethane",
                    "methoxypropanol2", "methylaminopropanol2"]
EIGHTEENTH_REACTIONS = [
    ({"oxetanamine3": 1, "CH4": 4, "H2O": 1}, {"C2H6": 2, "CH3OH": 2, "CH3NH2": 1}),
    ({"azetidinamine3": 1, "CH4": 4, "NH3": 1}, {"C2H6": 2, "CH3NH2": 3}),
    ({"methylcyclopropanamine2": 1, "CH4": 5}, {"C2H6": 4, "CH3NH2": 1}),
    ({"dimethoxymethane": 1, "CH4": 1, "H2O": 2}, {"CH3OH": 4}),
    ({"methoxypropanol2": 1, "CH4": 3, "H2O": 1}, {"C2H6": 2, "CH3OH": 3}),
    ({"methylaminopropanol2": 1, "CH4": 3, "NH3": 1}, {"C2H6": 2, "CH3OH": 1, "CH3NH2": 2}),
]

# The nineteenth held-out set: an N-methyl amine and a methyl ether on a
# three-ring carbon, an ethyl and a CH2CH2OH on an aziridine's N, a CH2OH on
# C3 of an azetidine and on an oxirane carbon that bears a methyl, and a
# hydroxyl on a four-ring carbon beside a methyl on the same face
# (bench/models/structures/, references.py), in bond separations onto the
# simplest training molecules (each O-C bond one methanol, with water for
# the ether's and the oxirane's O; each N-C bond one methylamine, with
# ammonia for the secondary amine's and the rings' N).
NINETEENTH_NAMES = ["methylcyclopropylamine", "methoxycyclopropane", "ethylaziridine1", "aziridin1ylethanol",
                    "azetidinylmethanol", "methyloxiranylmethanol", "methylcyclobutanol2cis"]
NINETEENTH_REACTIONS = [
    ({"methylcyclopropylamine": 1, "CH4": 4, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2}),
    ({"methoxycyclopropane": 1, "CH4": 4, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
    ({"ethylaziridine1": 1, "CH4": 3, "NH3": 2}, {"C2H6": 2, "CH3NH2": 3}),
    ({"aziridin1ylethanol": 1, "CH4": 4, "NH3": 2}, {"C2H6": 2, "CH3OH": 1, "CH3NH2": 3}),
    ({"azetidinylmethanol": 1, "CH4": 5, "NH3": 1}, {"C2H6": 3, "CH3OH": 1, "CH3NH2": 2}),
    ({"methyloxiranylmethanol": 1, "CH4": 5, "H2O": 1}, {"C2H6": 3, "CH3OH": 3}),
    ({"methylcyclobutanol2cis": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
]

# The twentieth held-out set: two methyls across an oxirane's C-C, two on
# one aziridine carbon, an ethyl on an aziridine carbon and on an
# azetidine's N, two hydroxyls on one face of a three-ring and a methyl
# ether on a four-ring carbon and on C3 of an oxetane
# (bench/models/structures/, references.py), in bond separations onto the
# simplest training molecules (each O-C bond one methanol, with water for
# the ethers' and the rings' O; each N-C bond one methylamine, with ammonia
# for the rings' N).
TWENTIETH_NAMES = ["dimethyloxiranetrans", "dimethylaziridine22", "ethylaziridine2", "cyclopropanediolcis",
                   "methoxycyclobutane", "ethylazetidine1", "methoxyoxetane3"]
TWENTIETH_REACTIONS = [
    ({"dimethyloxiranetrans": 1, "CH4": 4, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
    ({"dimethylaziridine22": 1, "CH4": 4, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2}),
    ({"ethylaziridine2": 1, "CH4": 4, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2}),
    ({"cyclopropanediolcis": 1, "CH4": 5}, {"C2H6": 3, "CH3OH": 2}),
    ({"methoxycyclobutane": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
    ({"ethylazetidine1": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"methoxyoxetane3": 1, "CH4": 4, "H2O": 2}, {"C2H6": 2, "CH3OH": 4}),
]

# The twenty-first held-out set: alkyls on the carbons of three-rings with
# an O or an N (two methyls on one face of an aziridine's C-C, three on an
# aziridine's carbons, an ethyl and a methyl on one oxirane carbon and
# across an oxirane's C-C on either face) and a methyl beside an oxetane's O
# (bench/models/structures/, references.py), in bond separations onto the
# simplest training molecules as the twentieth's (each O-C bond one
# methanol, with water for the rings' O; each N-C bond one methylamine, with
# ammonia for the rings' N).
TWENTYFIRST_NAMES = ["dimethylaziridinecis", "trimethylaziridine223", "ethylmethyloxirane22",
                     "ethylmethyloxiranetrans", "ethylmethyloxiranecis", "methyloxetane2"]
TWENTYFIRST_REACTIONS = [
    ({"dimethylaziridinecis": 1, "CH4": 4, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2}),
    ({"trimethylaziridine223": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
    ({"ethylmethyloxirane22": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
    ({"ethylmethyloxiranetrans": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
    ({"ethylmethyloxiranecis": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
    ({"methyloxetane2": 1, "CH4": 4, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
]

# The twenty-second held-out set: alkyls on the carbons of three-rings with
# an O or an N (a methyl on an aziridine's N and one on a ring carbon on the
# other face, an ethyl and a methyl on one aziridine carbon, a branched
# and a straight propyl on an oxirane carbon) and on a cyclopropane's
# carbons across its C-C and on an oxetane's C3
# (bench/models/structures/, references.py), in bond separations onto the
# simplest training molecules as the twenty-first's (each O-C bond one
# methanol, with water for the rings' O; each N-C bond one methylamine,
# with ammonia for the rings' N).
TWENTYSECOND_NAMES = ["dimethylaziridine12", "ethylmethylaziridine22", "isopropyloxirane", "propyloxirane",
                      "dimethylcyclopropanetrans", "dimethyloxetane33"]
TWENTYSECOND_REACTIONS = [
    ({"dimethylaziridine12": 1, "CH4": 3, "NH3": 2}, {"C2H6": 2, "CH3NH2": 3}),
    ({"ethylmethylaziridine22": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
    ({"isopropyloxirane": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
    ({"propyloxirane": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
    ({"dimethylcyclopropanetrans": 1, "CH4": 5}, {"C2H6": 5}),
    ({"dimethyloxetane33": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
]

# The twenty-third held-out set: alkyls on the nitrogens of saturated three-
# and four-rings (a straight and a branched propyl on an aziridine's N, an
# ethyl on it with a methyl on a ring carbon on the other face, a methyl on
# an azetidine's N with one on the ring carbon beside it and with an amine
# on its C3) (bench/models/structures/, references.py), in bond separations
# onto the simplest training molecules as the twenty-second's (each N-C bond
# one methylamine, with ammonia for every N).
TWENTYTHIRD_NAMES = ["propylaziridine1", "isopropylaziridine1", "ethylmethylaziridine12", "dimethylazetidine12",
                     "methylazetidinamine3"]
TWENTYTHIRD_REACTIONS = [
    ({"propylaziridine1": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"isopropylaziridine1": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"ethylmethylaziridine12": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"dimethylazetidine12": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"methylazetidinamine3": 1, "CH4": 4, "NH3": 2}, {"C2H6": 2, "CH3NH2": 4}),
]

# The twenty-fourth held-out set: small saturated rings (two hydroxyls on
# neighbouring carbons of a four-ring, two methyls on the ring carbon beside
# an oxetane's O and an azetidine's N, a methyl on an aziridine's N with an
# ethyl on a ring carbon on the other face, an ethyl on it with two methyls
# on a ring carbon) (bench/models/structures/, references.py), in bond
# separations onto the simplest training molecules as the twentieth's
# (each O-C bond one methanol, with water for the rings' O and none for the
# diol's; each N-C bond one methylamine, with ammonia for every N).
TWENTYFOURTH_NAMES = ["cyclobutanediolcis", "dimethyloxetane22", "dimethylazetidine22", "ethylmethylaziridine21",
                      "ethyldimethylaziridine122"]
TWENTYFOURTH_REACTIONS = [
    ({"cyclobutanediolcis": 1, "CH4": 6}, {"C2H6": 4, "CH3OH": 2}),
    ({"dimethyloxetane22": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
    ({"dimethylazetidine22": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
    ({"ethylmethylaziridine21": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"ethyldimethylaziridine122": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
]

# The twenty-fifth held-out set: small saturated rings (an isopropyl on an
# aziridine's N with a methyl on a ring carbon on the other face, methyls on
# all three aziridine atoms, two hydroxyls on neighbouring carbons of a
# three-ring, one of them beside a methyl, two across a four-ring, two
# methyls on an azetidine's C3 and one on its N) (bench/models/structures/,
# references.py), in bond separations onto the simplest training molecules
# as the twenty-fourth's (each O-C bond one methanol, with no water for the
# diols; each N-C bond one methylamine, with ammonia for every N).
TWENTYFIFTH_NAMES = ["isopropylmethylaziridine12", "trimethylaziridine123cis", "methylcyclopropanediolcis",
                     "cyclobutanediol13cis", "trimethylazetidine133"]
TWENTYFIFTH_REACTIONS = [
    ({"isopropylmethylaziridine12": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
    ({"trimethylaziridine123cis": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"methylcyclopropanediolcis": 1, "CH4": 6}, {"C2H6": 4, "CH3OH": 2}),
    ({"cyclobutanediol13cis": 1, "CH4": 6}, {"C2H6": 4, "CH3OH": 2}),
    ({"trimethylazetidine133": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
]

# The twenty-sixth held-out set: small saturated molecules (methyls on an
# aziridine's N and both ring carbons, the ring ones on opposite faces or
# two on one carbon, two hydroxyls on neighbouring methylated carbons of a
# three-ring, a chain 1,2-diol with an ethyl on its tertiary carbinol
# carbon, an oxirane with four methyls) (bench/models/structures/,
# references.py), in bond separations onto the simplest training molecules
# as the twenty-fifth's (each O-C bond one methanol, with water for the
# oxirane's O, which has two; each N-C bond one methylamine, with ammonia
# for every N).
TWENTYSIXTH_NAMES = ["trimethylaziridine123trans", "tetramethylaziridine1223", "dimethylcyclopropanediolcis",
                     "methylbutanediol12", "tetramethyloxirane"]
TWENTYSIXTH_REACTIONS = [
    ({"trimethylaziridine123trans": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
    ({"tetramethylaziridine1223": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
    ({"dimethylcyclopropanediolcis": 1, "CH4": 7}, {"C2H6": 5, "CH3OH": 2}),
    ({"methylbutanediol12": 1, "CH4": 5}, {"C2H6": 4, "CH3OH": 2}),
    ({"tetramethyloxirane": 1, "CH4": 6, "H2O": 1}, {"C2H6": 5, "CH3OH": 2}),
]

# The twenty-seventh held-out set: small saturated molecules (an N-methyl
# amine on a three-ring carbon that bears a methyl, a CH2CH2OH on the N of
# a 2-methylaziridine, a CH2OH on the carbon of an N-methylaziridine and
# on C3 of an oxetane beside a methyl, a cyclopropyl on an aziridine's N)
# (bench/models/structures/, references.py), in bond separations onto the
# simplest training molecules as the twenty-sixth's (each C-C bond one
# ethane, each O-C bond one methanol, with water for the oxetane's O,
# which has two; each N-C bond one methylamine, with an ammonia for each
# N's second and third).
TWENTYSEVENTH_NAMES = ["dimethylcyclopropanamine1N", "methylaziridin1ylethanol", "methylaziridinylmethanol1",
                       "methyloxetanylmethanol", "cyclopropylaziridine1"]
TWENTYSEVENTH_REACTIONS = [
    ({"dimethylcyclopropanamine1N": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
    ({"methylaziridin1ylethanol": 1, "CH4": 5, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3, "CH3OH": 1}),
    ({"methylaziridinylmethanol1": 1, "CH4": 4, "NH3": 2}, {"C2H6": 2, "CH3NH2": 3, "CH3OH": 1}),
    ({"methyloxetanylmethanol": 1, "CH4": 6, "H2O": 1}, {"C2H6": 4, "CH3OH": 3}),
    ({"cyclopropylaziridine1": 1, "CH4": 6, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
]

# The twenty-eighth held-out set: small saturated molecules (a cyclopropyl
# on the N of a 2-methylaziridine, a methyl on C3 of a cis
# cyclopropane-1,2-diol, a hydroxyl and a methyl on C3 of an
# N-methylazetidine, a CH2OH beside a methyl on an aziridine's carbon, an
# N-methyl amine on C3 of an oxetane) (bench/models/structures/,
# references.py), in bond separations onto the simplest training molecules
# as the twenty-seventh's (each C-C bond one ethane, each O-C bond one
# methanol, with water for the oxetane's O, which has two; each N-C bond
# one methylamine, with an ammonia for each N's second and third).
TWENTYEIGHTH_NAMES = ["cyclopropylmethylaziridine12", "methylcyclopropanediol3cis", "dimethylazetidinol13",
                      "methylaziridinylmethanol2", "methyloxetanamine3N"]
TWENTYEIGHTH_REACTIONS = [
    ({"cyclopropylmethylaziridine12": 1, "CH4": 7, "NH3": 2}, {"C2H6": 5, "CH3NH2": 3}),
    ({"methylcyclopropanediol3cis": 1, "CH4": 6}, {"C2H6": 4, "CH3OH": 2}),
    ({"dimethylazetidinol13": 1, "CH4": 5, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3, "CH3OH": 1}),
    ({"methylaziridinylmethanol2": 1, "CH4": 5, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2, "CH3OH": 1}),
    ({"methyloxetanamine3N": 1, "CH4": 4, "NH3": 1, "H2O": 1}, {"C2H6": 2, "CH3NH2": 2, "CH3OH": 2}),
]

# The twenty-ninth held-out set: small saturated molecules (a cyclopropyl
# on an azetidine's N, a hydroxyl and a methyl on C3 of an oxetane, an
# ethyl and a methyl trans on the carbons of an N-methylaziridine, an amine
# on C3 of a pyrrolidine, an amine and a hydroxyl trans on neighbouring
# carbons of a cyclobutane) (bench/models/structures/, references.py), in
# bond separations onto the simplest training molecules as the
# twenty-eighth's (each C-C bond one ethane, each O-C bond one methanol,
# with water for the oxetane's O, which has two; each N-C bond one
# methylamine, with an ammonia for each N's second and third).
TWENTYNINTH_NAMES = ["cyclopropylazetidine1", "methyloxetanol3", "ethyldimethylaziridine213trans",
                     "pyrrolidinamine3", "aminocyclobutanoltrans"]
TWENTYNINTH_REACTIONS = [
    ({"cyclopropylazetidine1": 1, "CH4": 7, "NH3": 2}, {"C2H6": 5, "CH3NH2": 3}),
    ({"methyloxetanol3": 1, "CH4": 5, "H2O": 1}, {"C2H6": 3, "CH3OH": 3}),
    ({"ethyldimethylaziridine213trans": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
    ({"pyrrolidinamine3": 1, "CH4": 5, "NH3": 1}, {"C2H6": 3, "CH3NH2": 3}),
    ({"aminocyclobutanoltrans": 1, "CH4": 6}, {"C2H6": 4, "CH3NH2": 1, "CH3OH": 1}),
]


def partners(held_out, reactions):
    """The molecules of the reactions that are not held out (training
    molecules, or held-out ones of an earlier set), in order of appearance."""
    found = []
    for left, right in reactions:
        found += [m for m in list(left) + list(right) if m not in held_out and m not in found]
    return found


# The sets: (name, held-out molecules, their reaction partners, reactions).
HELD_OUT_SETS = [(title, names, partners(names, reactions), reactions) for title, names, reactions in (
    ("first held-out set", HELD_OUT_NAMES, REACTIONS),
    ("second held-out set", SECOND_NAMES, SECOND_REACTIONS),
    ("third held-out set (coverage molecules)", THIRD_NAMES, THIRD_REACTIONS),
    ("fourth held-out set (new kinds)", FOURTH_NAMES, FOURTH_REACTIONS),
    ("fifth held-out set (blind)", FIFTH_NAMES, FIFTH_REACTIONS),
    ("sixth held-out set (blind)", SIXTH_NAMES, SIXTH_REACTIONS),
    ("seventh held-out set (blind)", SEVENTH_NAMES, SEVENTH_REACTIONS),
    ("eighth held-out set (blind)", EIGHTH_NAMES, EIGHTH_REACTIONS),
    ("ninth held-out set (blind)", NINTH_NAMES, NINTH_REACTIONS),
    ("tenth held-out set (blind)", TENTH_NAMES, TENTH_REACTIONS),
    ("eleventh held-out set (blind)", ELEVENTH_NAMES, ELEVENTH_REACTIONS),
    ("twelfth held-out set (blind)", TWELFTH_NAMES, TWELFTH_REACTIONS),
    ("thirteenth held-out set (blind)", THIRTEENTH_NAMES, THIRTEENTH_REACTIONS),
    ("fourteenth held-out set (blind)", FOURTEENTH_NAMES, FOURTEENTH_REACTIONS),
    ("fifteenth held-out set (blind)", FIFTEENTH_NAMES, FIFTEENTH_REACTIONS),
    ("sixteenth held-out set (blind)", SIXTEENTH_NAMES, SIXTEENTH_REACTIONS),
    ("seventeenth held-out set (blind)", SEVENTEENTH_NAMES, SEVENTEENTH_REACTIONS),
    ("eighteenth held-out set (blind)", EIGHTEENTH_NAMES, EIGHTEENTH_REACTIONS),
    ("nineteenth held-out set (blind)", NINETEENTH_NAMES, NINETEENTH_REACTIONS),
    ("twentieth held-out set (blind)", TWENTIETH_NAMES, TWENTIETH_REACTIONS),
    ("twenty-first held-out set (blind)", TWENTYFIRST_NAMES, TWENTYFIRST_REACTIONS),
    ("twenty-second held-out set (blind)", TWENTYSECOND_NAMES, TWENTYSECOND_REACTIONS),
    ("twenty-third held-out set (blind)", TWENTYTHIRD_NAMES, TWENTYTHIRD_REACTIONS),
    ("twenty-fourth held-out set (blind)", TWENTYFOURTH_NAMES, TWENTYFOURTH_REACTIONS),
    ("twenty-fifth held-out set (blind)", TWENTYFIFTH_NAMES, TWENTYFIFTH_REACTIONS),
    ("twenty-sixth held-out set (blind)", TWENTYSIXTH_NAMES, TWENTYSIXTH_REACTIONS),
    ("twenty-seventh held-out set (blind)", TWENTYSEVENTH_NAMES, TWENTYSEVENTH_REACTIONS),
    ("twenty-eighth held-out set (blind)", TWENTYEIGHTH_NAMES, TWENTYEIGHTH_REACTIONS),
    ("twenty-ninth held-out set (blind)", TWENTYNINTH_NAMES, TWENTYNINTH_REACTIONS))]


def read_structure(name):
    """Structure text (Z x y z lines, Angstrom) of a held-out or partner molecule."""
    for folder in (STRUCTURES, COVERAGE, os.path.join(FF, "held-out"), FF):
        path = os.path.join(folder, name + ".xyz")
        if os.path.isfile(path):
            break
    else:
        sys.exit("compare_models.py: no structure of %s" % name)
    with open(path, encoding="ascii") as f:
        return "\n".join(" ".join(l.split()) for l in f if l.strip())


def reference_energies():
    """CCSD(T)/cc-pVDZ and B3LYP/def2-SVP energies (hartree) of the reaction
    molecules at these structures (references.py energies)."""
    found = {}
    with open(REFERENCE_ENERGIES, encoding="ascii") as f:
        for line in f:
            w = line.split()
            if w and not w[0].startswith("#"):
                found[w[0]] = {"CCSD(T)": float(w[1]), "B3LYP": float(w[2])}
    return found


NDDO1 = "theory=nddo1 basis=%s" % me.DATA
MM0 = "theory=mm0 print=energy basis=%s" % os.path.join(me.ROOT, "data", "mm0-b3lyp.dat")
QM = "theory=qm basis=%s" % os.path.join(me.ROOT, "data", "qm-sto3g.dat")
MM = me.MODELS["mm"][0][1]
B3LYP = "theory=dft_n4 basis=def2-svp.bas $end\n$dft functional=b3lyp"
me.METHODS.update({"B3LYP": B3LYP, "NDDO1": NDDO1, "MM0": MM0, "QM": QM, "MM": MM})
me.HEADS["MM0"] = "units=a connect=3 cartesian"
MODEL_METHODS = ["NDDO1", "QM", "MM0", "MM"]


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


def reaction_text(left, right):
    return " -> ".join(" + ".join(("%d %s" % (c, m)) if c > 1 else m for m, c in side.items())
                       for side in (left, right))


def check_balance():
    """Stops, naming the reaction and the elements off, on a reaction of a
    held-out set whose two sides hold different atoms."""
    for title, _, _, reactions in HELD_OUT_SETS:
        for left, right in reactions:
            imbalance = mm0.reaction_imbalance(left, right, lambda m: [z for z, _ in atoms_of(read_structure(m))])
            off = {SYMBOL[z]: n for z, n in imbalance.items()}
            if off:
                sys.exit("compare_models.py: unbalanced reaction of the %s: %s (left minus right: %s)"
                         % (title, reaction_text(left, right), " ".join("%s %+d" % kv for kv in sorted(off.items()))))


def chosen_methods(names, external):
    """The methods of the errors named on the command line (all without names):
    the model sets by name, the external programs by the name before their
    program (GFN2, PM7)."""
    known = ["B3LYP"] + MODEL_METHODS + list(EXTERNAL)
    if not names:
        return ["B3LYP"] + MODEL_METHODS + list(external)
    chosen = []
    for n in names:
        match = [k for k in known if k.split(" ")[0].lower() == n.lower()]
        if not match:
            sys.exit("compare_models.py: unknown method %s (known: %s)" % (n, ", ".join(k.split(" ")[0] for k in known)))
        if match[0] in EXTERNAL and match[0] not in external:
            sys.exit("compare_models.py: %s is not installed" % match[0])
        chosen.append(match[0])
    return chosen


def errors(program, names=()):
    """Held-out reaction energies against CCSD(T)/cc-pVDZ and optimised bond
    lengths against B3LYP/def2-SVP, for B3LYP, every model set, GFN2 and PM7
    (where installed) at the same structures, per held-out set; prints the
    rows and the summary table. A model that stops on a molecule (outside its
    set) is counted, not compared."""
    external = {k: v for k, v in EXTERNAL.items() if shutil.which(k.split("(")[1].rstrip(")"))}
    methods = chosen_methods(names, external)
    check_balance()
    references = reference_energies()
    if not names:
        for k in set(EXTERNAL) - set(external):
            print("%s: not installed, left out" % k)
    models = [k for k in MODEL_METHODS if k in methods]
    external = {k: v for k, v in external.items() if k in methods}
    for title, held_out, partners, reactions in HELD_OUT_SETS:
        print("\n%s" % title)
        table = held_out_errors(program, references, methods, models, external, held_out, partners, reactions)
        print("\n%s: mean / largest |error|: reactions against CCSD(T)/cc-pVDZ (kcal/mol), bonds and 1-3 "
              "distances against B3LYP/def2-SVP (A)" % title)
        for key, errs in sorted(table.items(), key=lambda kv: (kv[0][1], methods.index(kv[0][0]))):
            if key[1] == "failed optimisation":
                print("%-12s %d optimisations failed" % (key[0], len(errs)))
                continue
            digits = 3 if key[1] in ("bond", "1-3") else 1
            print("%-12s %-9s %.*f / %.*f (%d)" % (key[0], key[1], digits, sum(map(abs, errs)) / len(errs), digits,
                                                   max(map(abs, errs)), len(errs)))


def held_out_errors(program, references, methods, models, external, held_out, partners, reactions):
    """The errors of one held-out set: {(method, "reaction" or "bond"): errors}."""
    molecules = {m: read_structure(m) for m in held_out + partners}
    e, stopped = {}, {}
    for m, s in molecules.items():
        e[m] = {k: v * me.KCAL for k, v in references.get(m, {}).items()}
        for k in models:
            try:
                e[m][k] = kelvane(program, k, "energy", s)[0] * me.KCAL
            except Failed:
                stopped.setdefault(k, []).append(m)
        e[m].update({k: f("gradient", s)[0] * scale for k, (f, scale) in external.items()})
    table = {}
    for left, right in reactions:
        values = {k: sum(c * e[m][k] for m, c in right.items()) - sum(c * e[m][k] for m, c in left.items())
                  for k in ["CCSD(T)"] + methods if all(k in e[m] for side in (left, right) for m in side)}
        print("%-30s " % reaction_text(left, right)
              + " ".join("%s %7.1f" % (k, v) for k, v in values.items()), flush=True)
        for k in methods:
            if k in values and "CCSD(T)" in values:
                table.setdefault((k, "reaction"), []).append(values[k] - values["CCSD(T)"])
    for m in held_out:
        ref = atoms_of(molecules[m])
        final = {}
        for k in models:
            if m in stopped.get(k, []):
                continue
            try:
                final[k] = kelvane(program, k, "optimize", molecules[m])[1]
            except Failed:
                print("%-12s %s optimisation failed" % (m, k))
                table.setdefault((k, "failed optimisation"), []).append(0.0)
        final.update({k: f("optimize", molecules[m])[1] for k, (f, _) in external.items()})
        for i, j in me.bonded_pairs(ref):
            r = math.dist(ref[i][1], ref[j][1])
            d = {k: math.dist(final[k][i][1], final[k][j][1]) for k in final}
            print("%-12s bond %d-%d B3LYP %.3f " % (m, i + 1, j + 1, r)
                  + " ".join("%s %.3f" % kv for kv in d.items()), flush=True)
            for k in d:
                table.setdefault((k, "bond"), []).append(d[k] - r)
        # The distances of two atoms bonded to one atom: the bond angles.
        for i, j in me.geminal_pairs(ref):
            r = math.dist(ref[i][1], ref[j][1])
            for k in final:
                table.setdefault((k, "1-3"), []).append(math.dist(final[k][i][1], final[k][j][1]) - r)
    for k, names in stopped.items():
        print("%-12s stops (outside its set) on %s" % (k, " ".join(names)))
    return table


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
    held_out = [read_structure(m) for m in HELD_OUT_NAMES]
    cases = [("held-out (9, summed)", held_out, list(methods)),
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
    if len(sys.argv) < 2 or sys.argv[2:] and sys.argv[2] not in ("errors", "timings", "all") \
            or len(sys.argv) > 4 and sys.argv[2] != "errors" or len(sys.argv) == 4 and sys.argv[2] == "all":
        sys.exit("usage: compare_models.py KELVANE [errors [METHOD ...]|timings [CASE]|all]")
    program = os.path.abspath(sys.argv[1])
    what = sys.argv[2] if len(sys.argv) >= 3 else "all"
    if what in ("errors", "all"):
        try:
            errors(program, sys.argv[3:] if what == "errors" else ())
        except Failed as fault:
            sys.exit(str(fault))
    if what in ("timings", "all"):
        timings(program, sys.argv[3] if len(sys.argv) == 4 else None)


if __name__ == "__main__":
    main()
