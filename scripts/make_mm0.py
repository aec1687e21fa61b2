#!/usr/bin/env python3
"""Rebuilds the shipped MM0 force-field set data/mm0-b3lyp.dat from scratch.

    make_mm0.py KELVANE [OUTPUT_FOLDER] [--references]
    make_mm0.py KELVANE --stage K      (the set after the first K fits, printed)

Reference method B3LYP/def2-SVP (theory dft_n4: exact Coulomb and exchange
integrals, the default grid), which Kelvane computes itself; the fits take
its energies and gradients. The set covers H, C, N and O in saturated and
unsaturated molecules: single, double and triple bonds, conjugated and
aromatic rings, amides, H2. In five steps:

1. Types: the set's fragment library (written by this script) types every
   atom by its element and its number of bonded neighbours (bonds from
   distances): H; C4, C3, C2, C1; N3, N2, N1; O2, O1; a ring of six
   three-connected carbons, or of such carbons and one or two
   two-connected nitrogens (pyridine; the 1,3- and 1,4-diazines), makes
   the carbons CA (aromatic; the ring nitrogens keep N2); a five-ring of
   an N-H nitrogen, three-connected carbons and at most one two-connected
   nitrogen (pyrrole, imidazole, pyrazole; FIVE_RINGS) makes the carbons
   CA and the N-H nitrogen NA, its double bonds taking the value 8 and its
   single bond between two unsaturated atoms 7 (furan's ring oxygen keeps
   O2, its ring bonds value 10); a bond between unsaturated atoms shared by
   two rings (a ring fusion) takes the value of its ring sizes'
   environment (FUSED_ENVIRONMENTS: purine's five/six fusion 9) or
   FUSED_VALUE, which has no row. Every bond gets the
   bond value 1, except where its neighbourhood sets it apart (value 2):
   the single bond of a conjugated diene (C=C-C=C, found from the bond
   orders that the program places by the atoms' valences; glyoxal's
   O=C-C=O, acrolein's C=C-C=O and acrylonitrile's C=C-C#N have the
   values 4, 5 and 6, an aryl carbonyl's CA=CA-C=O takes 5 with the CA
   type (benzaldehyde), and a conjugated single bond in another
   environment takes CONJUGATED_VALUE, for which the set has no row), the
   C-H bond of a carbon that bears an
   oxygen (a carbonyl carbon, H-C=O, or a saturated one, H-C-O) and the C-C
   bond of a saturated and a carbonyl carbon (C-C=O; the C-C bond beside a
   C=C keeps 1); the C-O and C-N bonds of the ethers and of the secondary
   and tertiary amines (SATURATED_SPLITS), the alkoxy O-C of an ester
   (ESTER_VALUE), the C-C bonds of an amino alcohol's N-C-C-O-H,
   N-C-C-C-O-H and N-C-C-C-C-O-H chains (AMINO_ALCOHOL_VALUE,
   AMINO_OXY_VALUE, AMINO_OXY4_VALUE) and of a 1,4-diol's HO-C-C-C-C-OH
   chain (DIOL4_VALUE) and the C-N
   of a primary amine on a three- or four-ring carbon (RING_AMINE_VALUE)
   and the C-C bond from a three-ring carbon to a saturated carbon
   (THREE_RING_BRANCH_VALUE, the MM0 set only) and the C-O bonds of a
   three- or four-ring's 1,2-diol (MM0_RING_DIOL_VALUES) take values of
   their own; in the MM0 set a six-ring's C-O and C-N bonds take the open
   chains' (MM0_AFTER_RINGS). A molecule input asks for this
   typing with connect=3 in the head of its "$molecule" group.
2. Structures: the training molecules of data/ff/*.xyz (Angstrom; see
   FF_STAGES and MM0_STAGES for the lists of both sets: the MM set's 131
   molecules, of which the MM0 set leaves out four, MM0_LEFT_OUT, in four
   fits in the MM0 set and three in the MM set), each
   at its listed structure, scaled about its centre by 0.96, and at one
   distorted structure (every coordinate moved by up to 0.05 Angstrom along
   a fixed pattern): three structures per molecule.
3. Reference data (with --references, or when data/ff/reference/ lacks a
   file): B3LYP/def2-SVP energies and gradients of every structure and of
   the ground-state atoms, into data/ff/reference/ (the fits' inputs, kept
   in the tree), for the training molecules of both force fields. Without
   --references the kept files are used as they are.
4. Start set: the atom energies of the B3LYP atoms (kept by the fits); a
   bond row (sech well of the width FF_FIXED_WIDTH, ro the mean bonded
   distance of the training structures) for every type pair and bond value
   the typing finds in the training set; a repulsive H-H row for the
   geminal hydrogen pairs (inside the cut-off radii, which keep the other
   geminal pairs outside); an angle row (a Legendre series in the cosine of
   the angle) for every pair of arms that a centre type has in the
   training set (mm0_angle_rows), fitted away from the rings.
5. Four fits by task MM0, to energies and gradients (weights 1 and
   FF_GRADIENT_WEIGHTS) and to the reaction energies of the training
   molecules at their listed structures (FF_REACTIONS, weight 10), each
   molecule's B3LYP energies moved by one shift so that the reactions take
   their CCSD(T)/cc-pVDZ energies (reaction_corrections; the CCSD(T)
   energies are kept in bench/models/reference_energies.txt), each keeping what the
   ones before fitted: b0, b1 and b2 of the bond rows (BOND_PARAMETERS)
   and the angle classes that first appear in (1) the hydrides H2, CH4,
   NH3, H2O, (2) the other saturated molecules (with n-butane and
   isobutane, 1-propanol, which the alcohol C-H row needs beside methanol,
   n-propylamine, 1,2-propanediol, trimethylamine, diethyl ether and
   N-methylethylamine), (3) the unsaturated ones, (4) the saturated three-
   to six-rings (RING_MOLECULES). The widths ar are held: with ar free the
   unsaturated fit has no minimum in reach (the C-H rows of the unsaturated
   carbons, the aromatic C-C and the C=N row run away, ar towards 0 while
   b1 grows without bound, their wells drifting a bohr outwards, and the
   fit creeps along that valley for hundreds of iterations without
   converging). At a fixed width the energies and gradients are linear in
   the parameters, and the objective is quadratic but for the bounds of b2
   and the angle classes' constraints.

After "$mm0data" come the records of what the training molecules held
(theory MM0 warns on a molecule outside them): group "$mmangles", their
angles in the classes of the MM set (angle_record), and groups "$mmrings"
and "$mmbonds", their ring kinds and bond environments as the typing runs
print them (environment_record).

Every run happens in a temporary folder; the output folder receives the data
file only (and data/ff/reference/ the reference files). The fitted set is
written with fixed formats, so a rebuild from the same references on the
same machine gives the same bytes.

The older helpers below (structures .. fit_all) make the training
structures and fits of the QM set (make_qm.py).
"""
import concurrent.futures
import math
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from make_models import KERNELS, KERNELS_DEFAULT, energy, fail, run  # noqa: E402  (the runner of the NDDO1 rebuild)
SCALES = [0.94, 1.08]
DISTORTIONS = 3
AMPLITUDE = 0.06  # Angstrom

FF = os.path.join(ROOT, "data", "ff")
FF_REFERENCE = os.path.join(FF, "reference")
FILE_NAME = "mm0-b3lyp.dat"
REFERENCE = "$control task=gradient theory=dft_n4 basis=def2-svp.bas $end\n$dft functional=b3lyp $end\n"
MULTIPLICITY = {1: 2, 6: 3, 7: 4, 8: 3}
SYMBOL = {1: "H", 6: "C", 7: "N", 8: "O"}
FF_SCALE = 0.96
FF_AMPLITUDE = 0.05  # Angstrom
JOBS = int(os.environ.get("MAKE_MODELS_JOBS", "2"))
ANGSTROM = 0.529177249  # Angstrom per bohr
# The fits: molecules of data/ff/ in order; each fits the rows that its
# molecules hold and the fits before it did not.
#
# 1-propanol joined the MM0 set's saturated fit first, the one molecule that
# the C-H rows of a carbon bearing an oxygen need beside methanol: with
# methanol alone the energies see the C-H and C-O rows of its carbon only in
# the one combination 3 C-H + C-O (so do those of dimethyl ether), and their
# split is left to chance; 1-propanol's CH2-O (2 C-H + C-O) fixes it. The
# molecules after it hold kinds that the sets' records of bond environments
# and rings (mm/environments.h) found missing, none of them a held-out or
# coverage test molecule: a C-C bond beside an alcohol oxygen (1-propanol,
# now in the MM set too) and beside an amine nitrogen (n-propylamine) and a
# methyl on an alkyne carbon (2-butyne) in both sets; three- and four-rings
# without and with an oxygen or nitrogen (methylcyclopropane, methyloxirane,
# aziridine, methylcyclobutane, oxetane, azetidine; SMALL_RINGS) in the MM
# set's saturated fit (MM0, whose bond rows carried the angles too, took them
# in the third round, in a fit of their own: fitted with the open chains, its
# in-sample errors grew past 30 kcal/mol without a word).
#
# The second round: the saturated five- and six-rings (cyclopentane,
# pyrrolidine, cyclohexane, tetrahydropyran, piperidine) in the MM set's
# saturated fit, with ring bond values and angle classes of their own
# (SMALL_RINGS; sharing the open chains' C-C-C and C-C-O class, that class
# had turned concave and the MM optimisations of isobutane and 2-propanol
# collapsed), and trimethylamine there too (the C-N-C class; in MM0, with
# one C-N row for every amine, its bond separation came out 18 kcal/mol
# off); phenol (the aryl C-O) and 1,2-propanediol (the vicinal C-C, a bond
# value of its own in the MM set, make_mm.py's VICINAL_VALUE) in both sets.
#
# The third round: the kinds the coverage checks still stopped or warned on,
# with values and types of their own where a shared row could not hold
# them: the amides N-methylformamide and N,N-dimethylacetamide (the amide
# nitrogen's type NC and the amide's acyl C-C, AMIDE_ACYL_VALUE),
# 3-methylpyridazine (its ring bonds' value, AROMATIC_RING_VALUES, and in
# the MM set the angles at that ring in classes of their own),
# propanamide and N-methylpropanamide (a primary and a secondary amide with
# the acyl C-C), 2-methyl-1,4-benzoquinone (the quinone fragment), diethyl
# ether and N-methylethylamine (the ether's and the amines' C-O and C-N
# values, SATURATED_SPLITS), 3-methyltetrahydrofuran (a five-ring ether),
# and in the MM0 set the rings of the MM set in a fit of their own
# (RING_MOLECULES).
#
# The fourth round: 2-butanol, a secondary alcohol (in the MM set the C-H
# value of its carbinol carbon, SECONDARY_CARBINOL_VALUE, which
# 1,2-propanediol's CHOH takes too; the MM0 set's typing keeps the primary
# alcohols' rows, and its in-sample errors came out the same with the row),
# and N-ethylacetamide (the C-C beside an amide nitrogen).
#
# The fifth: methyl propanoate, a second ester (the alkoxy O-C of an ester,
# which the MM0 set gives a row of its own, ESTER_VALUE).
#
# The sixth: methyls on saturated rings, beside the ring's oxygen or
# nitrogen where it has one (methylcyclopentane, 2-methylazetidine,
# 2-methyloxetane, 3-methylpyrrolidine, 2-methyltetrahydropyran and
# 2-methylpiperidine), in the saturated and the ring fits.
#
# The eighth (the seventh changed the targets, not the molecules): a
# tertiary carbinol (2-methyl-2-propanol) and a primary alcohol branched
# next to its carbinol carbon (2-methyl-1-butanol), in the saturated fit.
# No training molecule had either kind, and the MM set left 1-propanol and
# isobutane, whose kinds the branched primary alcohol joins, 6.5 and 4.9
# kcal/mol above their targets.
#
# The ninth: a quaternary all-carbon centre (2,2-dimethylbutane) and an
# N-C-C-O chain (1-amino-2-propanol, its C-C with a value of its own,
# AMINO_ALCOHOL_VALUE), in the saturated fit. No training molecule had
# either; the blind ninth held-out set's largest errors were the MM set's
# 2,2-dimethylpropane (its six C-C-C angles at one centre) and the MM0
# set's warned 2-aminoethanol.
#
# The tenth: the kinds the blind eleventh held-out set missed, an N-C-C-C-O
# chain (3-amino-2-methyl-1-propanol, its C-C bonds with a value of their
# own, AMINO_OXY_VALUE), amines on a three- and a four-ring
# (trans-2-methylcyclopropan-1-amine, cis-3-methylcyclobutan-1-amine, their
# C-N bonds with a value of their own, RING_AMINE_VALUE) and a
# ring carbon with two methyls (1,1-dimethylcyclobutane), in the saturated
# fit and the rings in the ring fit. No training molecule had any of them;
# the MM set stopped on cyclopropylamine and put 3-amino-1-propanol and
# cyclobutylamine 13.9 and 7.3 kcal/mol below CCSD(T), the MM0 set 10.1 and
# 4.7, and the MM0 set put the blind tenth set's 1,1-dimethylcyclopropane
# 5.9 below.
#
# The eleventh: the kinds the blind twelfth held-out set missed, an
# N-C-C-C-C-O chain (5-amino-2-pentanol, its C-C bonds with a value of their
# own, AMINO_OXY4_VALUE) and an O-C-C-C-C-O one (1,4-butanediol,
# DIOL4_VALUE), ring carbons with a methyl and an amine or an O-H
# (1-methylcyclopentan-1-amine, 1-methylcyclopropan-1-ol) and a CH2-N on a
# four-ring (cyclobutylmethanamine), in the saturated fit and the rings in
# the ring fit. No training molecule had any of them; the MM set put the
# blind twelfth set's 4-amino-1-butanol 16.0 kcal/mol below CCSD(T) (and
# then stopped on its chain), 1-methylcyclobutan-1-ol 7.4, cyclopentylamine
# 5.6, cyclopropylmethanamine 5.5 and cyclobutylmethanol 5.1 below; the MM0
# set 4-amino-1-butanol 11.6 below.
#
# The twelfth: the small-ring kinds the blind fourteenth held-out set missed,
# an O-H on a three-ring carbon without a methyl beside it
# (trans-2-methylcyclopropan-1-ol), a CH2-O on a three-ring
# ((trans-2-methylcyclopropyl)methanol) and a CH2-CH2-X on a four-ring
# (2-cyclobutylethanol, 2-cyclobutylethanamine), in the saturated fit and
# the ring fit. No training molecule had them; the MM set put the blind
# fourteenth set's cyclopropanol 9.9 kcal/mol above CCSD(T) and
# (1-methylcyclopropyl)methanol 7.6 below, and the blind thirteenth and
# fourteenth sets' 2-cyclopropylethanol and 2-cyclopropylethanamine 4.7 and
# 5.2 below.
#
# The thirteenth: the diamines the blind fifteenth and sixteenth held-out
# sets missed, an N-C-C-N chain (ethane-1,2-diamine) and an N-C-C-C-N one
# (2-methylpropane-1,3-diamine), each with an N-H donating to the other N,
# in the saturated fit (their C-C bonds' values, DIAMINE_VALUES). No
# training molecule had either; the MM set stopped on both chains, and the
# MM0 set put 1,3-diaminopropane 7.3 kcal/mol and 1,2-diaminopropane (with
# a warning) 8.0 below CCSD(T).
#
# The fifteenth (a fourteenth, of two four-ring carbinols, was tried and
# dropped): the C-substituted three-rings with O or N that the blind
# twentieth held-out set missed, in both sets 5 to 17 kcal/mol too high in
# energy (2,2-dimethylaziridine, 2-ethylaziridine,
# trans-2,3-dimethyloxirane): trans-2,3-dimethylaziridine (a methyl on an
# aziridine carbon; the training set had aziridine bare) and
# 2,2,3-trimethyloxirane (a second and a third substituent on an oxirane;
# it had methyloxirane), in the saturated fit and the ring fit.
#
# The seventeenth: saturated rings whose nitrogen bears an alkyl, on which
# both sets stopped or warned (their ring-nitrogen angle class and bond
# environments had no training molecule; 1-methylazetidine,
# 1-methylpyrrolidine, 1-ethylaziridine and 1-ethylazetidine are held out):
# 1-methylaziridine, 1,3-dimethylazetidine (cis, both methyls equatorial),
# 1-ethylpyrrolidine and 1-methylpiperidine (the N-methyl equatorial), in
# the saturated fit and the ring fit, the nitrogen's ring classes fitted
# (FITTED_RING_CLASSES).
#
# The eighteenth: the kinds the sets still described worst on the held-out
# sets before it (a ring diol, a gem-dimethyl ring with a nitrogen, N-alkyl
# aziridines and azetidines with more than a methyl; cis-cyclopropane-1,2-diol,
# 3,3-dimethyloxetane and the twenty-third set's N-alkyl rings are held
# out): trans-cyclopropane-1,2-diol, 3,3-dimethylazetidine,
# 1,2,2-trimethylaziridine, 1-isopropylazetidine and 1-propylazetidine, in
# the saturated fit and the ring fit.
#
# The nineteenth: the kinds the sets still described worst on the
# held-out sets before it (N-alkyl aziridines with more than a methyl on
# the nitrogen, all too high; a four-ring diol, on which MM stopped; a
# gem-dimethyl carbon beside a ring oxygen; primary amines on an open
# chain's secondary carbon; 1-ethyl-, 1-propyl- and 1-isopropylaziridine,
# cis-cyclobutane-1,2-diol, 2,2-dimethyloxetane, 2-propanamine and
# 2-butanamine are held out): 1-tert-butylaziridine, 1-butylaziridine,
# 1-sec-butylaziridine, trans-cyclobutane-1,2-diol and
# 2,2-dimethyloxolane in the saturated fit and the ring fit, pentan-3-amine
# in the saturated fit.
#
# The twentieth: the kinds of the blind twenty-fifth held-out set, on which
# neither set met GFN2 (a 1,3-diol across a four-ring, on which MM now
# stops; a methyl on a ring-diol carbon; alkyls on both the N and the ring
# carbons of an aziridine, again too high; cis-cyclobutane-1,3-diol,
# cis-1-methylcyclopropane-1,2-diol, trans-1-isopropyl-2-methylaziridine and
# cis-1,2,3-trimethylaziridine are held out), and a chain diol with a
# tertiary carbinol (2-methylpropane-1,2-diol, held out, is MM's largest
# silent survey error): trans-cyclobutane-1,3-diol,
# trans-1-methylcyclopropane-1,2-diol, trans-1-ethyl-2,3-dimethylaziridine
# and 1,2-diethylaziridine in the saturated fit and the ring fit,
# 2-methylbutane-2,3-diol in the saturated fit.
#
# The twenty-first: the kinds of the nineteenth held-out set that MM still
# missed (a secondary amine on a three-ring carbon, a hydroxyalkyl on a
# small ring's N whose O-H reaches the N, a CH2OH on an azetidine carbon;
# N-methylcyclopropanamine, 2-(aziridin-1-yl)ethanol and
# (azetidin-3-yl)methanol are held out): N-ethylcyclopropanamine,
# 2-(azetidin-1-yl)ethan-1-ol, (1-methylazetidin-3-yl)methanol,
# (azetidin-2-yl)methanol and 1-(aziridin-1-yl)propan-2-ol in the saturated
# fit and the ring fit.
#
# The twenty-second: the kinds of the twenty-fifth held-out set that MM
# still missed and of the nineteenth whose CH2OH reaches a ring N across a
# four-ring (1-isopropyl-2-methylaziridine, cis-1-methylcyclopropane-1,2-diol,
# 1,3,3-trimethylazetidine and (azetidin-3-yl)methanol are held out):
# 1-isopropyl-2,2-dimethylaziridine, (3-methylazetidin-3-yl)methanol,
# cis-1-ethylcyclopropane-1,2-diol and 1-ethyl-3,3-dimethylazetidine in the
# saturated fit and the ring fit.
#
# The twenty-third: the kinds of the twenty-eighth held-out set that both
# sets missed or MM stopped on (a cyclopropyl on an aziridine's N, a
# hydroxyl or an amine on the carbon across a four-ring from its N or O;
# trans-1-cyclopropyl-2-methylaziridine, 1-methylazetidin-3-ol,
# 1,3-dimethylazetidin-3-ol and N-methyloxetan-3-amine are held out):
# 1-cyclopropyl-2,2-dimethylaziridine, 3-methylazetidin-3-ol and
# 3-methyloxetan-3-amine in the saturated fit and the ring fit.
FF_STAGES = [["H2", "CH4", "NH3", "H2O"],
             ["C2H6", "CH3OH", "CH3NH2", "N2H4", "H2O2", "NH2OH", "C4H10", "iC4H10", "C3H7OH",
              "C3H7NH2",
              "C3H5CH3", "C2H3OCH3", "C2H4NH", "C4H7CH3", "oxetane", "C3H6NH",
              "C5H10", "C4H8NH", "C6H12", "C5H10O", "C5H10NH", "NC3H9", "C3H8O2", "C4H7OCH3",
              "sC4H9OH", "C5H9CH3", "C3H5NHCH3", "C3H5OCH3", "C4H7NHCH3", "C5H9OCH3", "C5H9NHCH3", "tC4H9OH",
              "aC5H11OH", "neoC6H14", "NH2C3H6OH", "NH2C4H8OH", "C3H4MeNH2", "C4H6MeNH2", "C4H6Me2",
              "HOC4H8OH", "NH2C5H10OH", "C5H8MeNH2", "C4H7CH2NH2", "C3H4MeOH",
              "MeC3H4OH", "MeC3H4CH2OH", "C4H7C2H4OH", "C4H7C2H4NH2", "NH2C2H4NH2", "NH2iC4H8NH2",
              "C2H2Me2NH", "C2HMe3O", "C2H4NCH3", "C3H5MeNCH3", "C4H8NC2H5", "C5H10NCH3",
              "C3H4OH2", "C3H4Me2NH", "C2H2Me2NCH3", "C3H6NiC3H7", "C3H6NC3H7",
              "C2H4NtC4H9", "C2H4NC4H9", "C2H4NsC4H9", "C4H6OH2", "C4H6Me2O", "Et2CHNH2",
              "HOC4H6OH", "MeC3H3OH2", "Me2C2H2NC2H5", "EtC2H3NC2H5", "Me3C2HOH2",
              "C3H6NC2H4OH", "CH3NC3H5CH2OH", "HNC3H5CH2OH", "C2H4NC3H6OH",
              "C2H2Me2NiC3H7", "HNC3H4MeCH2OH", "EtC3H3OH2", "C3H4Me2NC2H5",
              "HNC3H4MeOH", "OC3H4MeNH2", "C2H2Me2NC3H5"],
             ["C2H4", "C2H2", "C4H6", "C6H6", "H2CO", "CO", "CO2", "HCN", "CH3CN", "CH2NH", "N2", "HCONH2",
              "C3H6O", "CH3COOH", "C4H8", "C2H2O2", "C3H4O", "C5H5N", "C6H5CHO", "HCOOCH3", "CH4N2O", "C3H3N",
              "C3H4N2", "C4H4NH", "C5H4N4", "C6H5CH3", "C6H5CN", "C3H3NNH",
              "C6H5NH2", "C3H3N2CH3", "C4H4O", "CH3CCCH3", "C6H5OH", "HCONHCH3", "CH3CONC2H6", "C4H3N2CH3",
              "C4H10O", "C2H5NHCH3", "C3H5NHC2H5", "C6H3O2CH3", "C2H5CONH2", "C2H5CONHCH3", "CH3CONHC2H5",
              "C2H5COOCH3"]]
FF_MOLECULES = [m for stage in FF_STAGES for m in stage]
# The MM0 set fits the rings' bonds last, in a fit of their own that keeps
# every row before it: the angles at the rings have no terms in MM0
# (mm0_angle_rows), so a ring's strain lies in its ring bonds' rows alone, and
# fitted beside the open chains (whose C-C, C-O and C-N rows they share)
# the rings pulled those off, n-butane by 35 kcal/mol.
RING_MOLECULES = ("C3H5CH3", "C2H3OCH3", "C2H4NH", "C4H7CH3", "oxetane", "C3H6NH", "C5H10", "C4H8NH", "C6H12",
                  "C5H10O", "C5H10NH", "C4H7OCH3", "C5H9CH3", "C3H5NHCH3", "C3H5OCH3", "C4H7NHCH3", "C5H9OCH3",
                  "C5H9NHCH3", "C3H4MeNH2", "C4H6MeNH2", "C4H6Me2", "C5H8MeNH2", "C4H7CH2NH2", "C3H4MeOH",
                  "MeC3H4OH", "MeC3H4CH2OH", "C4H7C2H4OH", "C4H7C2H4NH2", "C2H2Me2NH", "C2HMe3O",
                  "C2H4NCH3", "C3H5MeNCH3", "C4H8NC2H5", "C5H10NCH3",
                  "C3H4OH2", "C3H4Me2NH", "C2H2Me2NCH3", "C3H6NiC3H7", "C3H6NC3H7",
                  "C2H4NtC4H9", "C2H4NC4H9", "C2H4NsC4H9", "C4H6OH2", "C4H6Me2O",
                  "HOC4H6OH", "MeC3H3OH2", "Me2C2H2NC2H5", "EtC2H3NC2H5",
                  "C3H6NC2H4OH", "CH3NC3H5CH2OH", "HNC3H5CH2OH", "C2H4NC3H6OH",
                  "C2H2Me2NiC3H7", "HNC3H4MeCH2OH", "EtC3H3OH2", "C3H4Me2NC2H5",
                  "HNC3H4MeOH", "OC3H4MeNH2", "C2H2Me2NC3H5")
# The ether and the secondary amine beyond the simplest ones enter the MM
# set's third fit, which keeps the angle classes of the saturated molecules
# as the second fitted them: in the second, with them, the classes X-C4-Y,
# X-O2-Y and X-N3-Y followed their angles and the optimisations of n-butane
# and isobutane no longer converged. N-Ethylcyclopropanamine joins them: in
# the second fit it brought the secondary amines' row and C-N-C angle class
# in alone, and N-methylethylamine came out 4.6 kcal/mol above CCSD(T)'s
# bond separation (0.2 below before). The MM0 set takes them in its
# saturated fit.
SATURATED_IN_THIRD = ("C4H10O", "C2H5NHCH3", "C3H5NHC2H5")
# The MM0 set takes every training molecule but pentan-3-amine, the
# four-ring 1,3-diol, 1,2-diethylaziridine and N-ethylcyclopropanamine
# (below). It left out four three-ring molecules while a carbon on a ring
# carbon took the open chains' C-C row (their shared three-ring rows could
# not hold them: with the two of the fifteenth round aziridine and
# methyloxirane came out 10.3 and 7.4 kcal/mol above CCSD(T)'s bond
# separations); with THREE_RING_BRANCH_VALUE every one of them lies within
# 3.3. The three- and four-ring 1,2-diols take MM0_RING_DIOL_VALUES since
# the twenty-second round, on the C4 local bond numbers that the six-rings'
# heteroatom bonds gave back (ring_chain_values); before, they were left
# out (the diol's ring C-C had come out 6.9 kcal/mol below CCSD(T)'s bond
# separation on the shared rows and pulled methylcyclopropane to 5.8
# above) and MM0 warned on their ring C-C's environment. Pentan-3-amine is
# left out: its amine carbon's C-H would need the value MM gives it
# (make_mm.SECONDARY_AMINE_CARBON_VALUE), and on the primary amines' rows
# it came out 2.5 kcal/mol below CCSD(T) and pulled 2,2-dimethylbutane from
# 3.2 to 4.5 above (the reactions 1.0 / 4.5 over 96; without it 1.0 / 4.1
# over 95). Its bond environments are those of the primary amines, so MM0
# describes it without a word. So is the four-ring 1,3-diol of the
# twentieth round (MM gives its C-O bonds a value of their own): in a fit
# with it and the methylated three-ring diol alone new, MM0's training
# reactions came out 1.0 / 4.4 over 97, the diol 2.0 kcal/mol below
# CCSD(T)'s bond separation and 1,1-dimethylcyclobutane 4.4 above (3.6
# without it). Its bond environments are those of the four-rings and the
# alcohols, so MM0 describes it without a word.
# 1,2-Diethylaziridine is left out too: with it (training reactions 1.1 /
# 3.7 over 99) MM0's optimisation of the amino alcohol NH2C5H10OH from its
# B3LYP optimum no longer converges within 128 steps (past an O-H...N
# contact the optimiser's internal coordinates change, and the next step
# takes it 2 kcal/mol up; it then drifts down a flat valley), where it
# converged in 37 before the round; without it every optimisation of the
# in-sample check converges. Its environments are those of the N-alkyl
# aziridines, so MM0 describes it without a word. Of the twenty-first
# round, N-ethylcyclopropanamine is left out: its C-N bonds take the open
# chains' secondary-amine row, as in MM, which holds the ring's substituent
# apart through its ring-substituent angle class (MM0's C4 type has no
# local bond number for a value of its own: with the five-rings'
# heteroatom bonds given back too and MM's value there, the five-ring
# ethers moved off, 2,2-dimethyloxolane from 2.5 to 6.6 kcal/mol above
# CCSD(T)'s bond separation), and in a fit with it and
# (azetidin-2-yl)methanol alone new it came out 5.2 kcal/mol below
# CCSD(T)'s bond separation and pulled methylcyclopropane from 3.8 to 5.2
# above (training reactions 1.1 / 5.2 over 100; without it 1.1 / 3.8 over
# 99).
MM0_LEFT_OUT = ("Et2CHNH2", "HOC4H6OH", "EtC2H3NC2H5", "C3H5NHC2H5")
MM0_STAGES = [[m for m in stage if m not in MM0_LEFT_OUT]
              for stage in (FF_STAGES[0], [m for m in FF_STAGES[1] if m not in RING_MOLECULES] + list(SATURATED_IN_THIRD),
                            [m for m in FF_STAGES[2] if m not in SATURATED_IN_THIRD], list(RING_MOLECULES))]
MM0_MOLECULES = [m for stage in MM0_STAGES for m in stage]
# Hydrogenation energies of training molecules at their listed structures,
# a term of the fit that holds the molecules of its stage.
FF_REACTIONS = [({"C2H4": 1, "H2": 1}, {"C2H6": 1}), ({"C2H2": 1, "H2": 1}, {"C2H4": 1}),
                ({"H2CO": 1, "H2": 1}, {"CH3OH": 1}), ({"CO": 1, "H2": 2}, {"CH3OH": 1}),
                ({"HCN": 1, "H2": 2}, {"CH3NH2": 1}), ({"N2": 1, "H2": 3}, {"NH3": 2}),
                ({"CH2NH": 1, "H2": 1}, {"CH3NH2": 1}), ({"CO2": 1, "H2": 3}, {"CH3OH": 1, "H2O": 1}),
                # Bond separations of the conjugated and the aromatic ring.
                ({"C4H6": 1, "CH4": 2}, {"C2H4": 2, "C2H6": 1}), ({"C6H6": 1, "CH4": 6}, {"C2H6": 3, "C2H4": 3}),
                ({"C4H8": 1, "CH4": 2}, {"C2H4": 1, "C2H6": 2}),
                # Glyoxal's conjugated C-C bond.
                ({"C2H2O2": 1, "H2": 1}, {"H2CO": 2}),
                # The environments chemists meet: bond separations of the two
                # butanes, the ester's and urea's hydrogenolyses, and
                # exchanges that move the ring nitrogen, the aryl formyl group
                # and the vinyl nitrile's C-C bond onto the training set's
                # simpler molecules.
                ({"C4H10": 1, "CH4": 2}, {"C2H6": 3}), ({"iC4H10": 1, "CH4": 2}, {"C2H6": 3}),
                ({"HCOOCH3": 1, "H2": 2}, {"CH3OH": 2}), ({"CH4N2O": 1, "H2": 3}, {"CH3NH2": 1, "NH3": 1, "H2O": 1}),
                ({"C5H5N": 1, "CH4": 1}, {"C6H6": 1, "NH3": 1}), ({"C6H5CHO": 1, "H2": 1}, {"C6H6": 1, "H2CO": 1}),
                ({"C3H3N": 1, "CH4": 1}, {"C2H4": 1, "CH3CN": 1}),
                # Bond separations of the five-rings (imidazole, pyrrole).
                ({"C3H4N2": 1, "CH4": 3, "NH3": 2}, {"C2H4": 1, "CH2NH": 1, "CH3NH2": 3}),
                ({"C4H4NH": 1, "CH4": 4, "NH3": 1}, {"C2H4": 2, "C2H6": 1, "CH3NH2": 2}),
                # Purine's bond separation (its fused C4=C5 the ethylene),
                # the exchanges of the aryl methyl and nitrile onto benzene,
                # and pyrazole's bond separation (its N-N the hydrazine).
                ({"C5H4N4": 1, "CH4": 7, "NH3": 4}, {"CH2NH": 3, "C2H4": 1, "CH3NH2": 5, "C2H6": 1}),
                ({"C6H5CH3": 1, "CH4": 1}, {"C6H6": 1, "C2H6": 1}), ({"C6H5CN": 1, "CH4": 1}, {"C6H6": 1, "CH3CN": 1}),
                ({"C3H3NNH": 1, "CH4": 3, "NH3": 2}, {"N2H4": 1, "CH2NH": 1, "C2H6": 1, "C2H4": 1, "CH3NH2": 1}),
                # The aryl amine and the N-methyl azole (caffeine's ring
                # nitrogens) exchanged onto benzene and imidazole.
                ({"C6H5NH2": 1, "CH4": 1}, {"C6H6": 1, "CH3NH2": 1}),
                ({"C3H3N2CH3": 1, "CH4": 1}, {"C3H4N2": 1, "C2H6": 1}),
                # Furan's bond separation.
                ({"C4H4O": 1, "CH4": 4, "H2O": 1}, {"CH3OH": 2, "C2H4": 2, "C2H6": 1}),
                # The kinds added last: bond separations of 1-propanol and
                # n-propylamine onto ethane, methanol and methylamine, and of
                # 2-butyne onto ethane and acetylene.
                ({"C3H7OH": 1, "CH4": 2}, {"C2H6": 2, "CH3OH": 1}),
                ({"C3H7NH2": 1, "CH4": 2}, {"C2H6": 2, "CH3NH2": 1}),
                ({"CH3CCCH3": 1, "CH4": 2}, {"C2H6": 2, "C2H2": 1}),
                # The small rings' bond separations (their strain).
                ({"C3H5CH3": 1, "CH4": 4}, {"C2H6": 4}), ({"C4H7CH3": 1, "CH4": 5}, {"C2H6": 5}),
                ({"C2H3OCH3": 1, "CH4": 3, "H2O": 1}, {"C2H6": 2, "CH3OH": 2}),
                ({"oxetane": 1, "CH4": 3, "H2O": 1}, {"C2H6": 2, "CH3OH": 2}),
                ({"C2H4NH": 1, "CH4": 2, "NH3": 1}, {"C2H6": 1, "CH3NH2": 2}),
                ({"C3H6NH": 1, "CH4": 3, "NH3": 1}, {"C2H6": 2, "CH3NH2": 2}),
                # The saturated five- and six-rings' bond separations,
                # phenol's exchange of its hydroxyl onto benzene, and the
                # bond separations of trimethylamine and 1,2-propanediol.
                ({"C5H10": 1, "CH4": 5}, {"C2H6": 5}), ({"C6H12": 1, "CH4": 6}, {"C2H6": 6}),
                ({"C4H8NH": 1, "CH4": 4, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2}),
                ({"C5H10NH": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
                ({"C5H10O": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
                ({"C6H5OH": 1, "CH4": 1}, {"C6H6": 1, "CH3OH": 1}),
                ({"NC3H9": 1, "NH3": 2}, {"CH3NH2": 3}), ({"C3H8O2": 1, "CH4": 3}, {"C2H6": 2, "CH3OH": 2}),
                # The ether beyond dimethyl ether, the secondary and tertiary
                # amides and the aromatic N-N bond: bond separations and
                # hydrogenolyses onto the simpler training molecules.
                ({"C4H10O": 1, "CH4": 2, "H2O": 1}, {"C2H6": 2, "CH3OH": 2}),
                ({"HCONHCH3": 1, "H2": 2}, {"CH3OH": 1, "CH3NH2": 1}),
                ({"CH3CONC2H6": 1, "CH4": 1, "NH3": 2}, {"HCONH2": 1, "C2H6": 1, "CH3NH2": 2}),
                ({"C4H3N2CH3": 1, "CH4": 1}, {"C5H5N": 1, "CH3NH2": 1}),
                # The five-ring ether's and the secondary amine's bond
                # separations.
                ({"C4H7OCH3": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
                ({"C2H5NHCH3": 1, "CH4": 1, "NH3": 1}, {"C2H6": 1, "CH3NH2": 2}),
                # The quinone's bond separation (as benzene's).
                ({"C6H3O2CH3": 1, "CH4": 9}, {"C2H4": 2, "C2H6": 5, "H2CO": 2}),
                # The primary and the secondary amide with an acyl C-C.
                ({"C2H5CONH2": 1, "CH4": 2}, {"HCONH2": 1, "C2H6": 2}),
                ({"C2H5CONHCH3": 1, "CH4": 2, "NH3": 1}, {"HCONH2": 1, "C2H6": 2, "CH3NH2": 1}),
                # The bond separations of the secondary, the tertiary and
                # the branched primary alcohol and of the N-ethyl amide.
                ({"sC4H9OH": 1, "CH4": 3}, {"C2H6": 3, "CH3OH": 1}),
                ({"tC4H9OH": 1, "CH4": 3}, {"C2H6": 3, "CH3OH": 1}),
                ({"aC5H11OH": 1, "CH4": 4}, {"C2H6": 4, "CH3OH": 1}),
                # The bond separations of the quaternary carbon and of the
                # amino alcohol.
                ({"neoC6H14": 1, "CH4": 4}, {"C2H6": 5}),
                ({"NH2C3H6OH": 1, "CH4": 3}, {"C2H6": 2, "CH3NH2": 1, "CH3OH": 1}),
                ({"CH3CONHC2H5": 1, "CH4": 2, "NH3": 1}, {"HCONH2": 1, "C2H6": 2, "CH3NH2": 1}),
                # The second ester's bond separation onto methyl formate.
                ({"C2H5COOCH3": 1, "CH4": 2}, {"HCOOCH3": 1, "C2H6": 2}),
                # The bond separations of the methylated saturated rings.
                ({"C5H9CH3": 1, "CH4": 6}, {"C2H6": 6}),
                ({"C3H5NHCH3": 1, "CH4": 4, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2}),
                ({"C3H5OCH3": 1, "CH4": 4, "H2O": 1}, {"C2H6": 3, "CH3OH": 2}),
                ({"C4H7NHCH3": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
                ({"C5H9OCH3": 1, "CH4": 6, "H2O": 1}, {"C2H6": 5, "CH3OH": 2}),
                ({"C5H9NHCH3": 1, "CH4": 6, "NH3": 1}, {"C2H6": 5, "CH3NH2": 2}),
                # The bond separations of the N-C-C-C-O chain, of the amines
                # on the three- and the four-ring and of the ring carbon
                # with two methyls.
                ({"NH2C4H8OH": 1, "CH4": 4}, {"C2H6": 3, "CH3NH2": 1, "CH3OH": 1}),
                ({"C3H4MeNH2": 1, "CH4": 5}, {"C2H6": 4, "CH3NH2": 1}),
                ({"C4H6MeNH2": 1, "CH4": 6}, {"C2H6": 5, "CH3NH2": 1}),
                ({"C4H6Me2": 1, "CH4": 6}, {"C2H6": 6}),
                # The bond separations of the N-C-C-C-C-O and O-C-C-C-C-O
                # chains, of the ring carbons with a methyl and an amine or
                # an O-H, and of the CH2-N on the four-ring.
                ({"HOC4H8OH": 1, "CH4": 4}, {"C2H6": 3, "CH3OH": 2}),
                ({"NH2C5H10OH": 1, "CH4": 5}, {"C2H6": 4, "CH3OH": 1, "CH3NH2": 1}),
                ({"C5H8MeNH2": 1, "CH4": 7}, {"C2H6": 6, "CH3NH2": 1}),
                ({"C4H7CH2NH2": 1, "CH4": 6}, {"C2H6": 5, "CH3NH2": 1}),
                ({"C3H4MeOH": 1, "CH4": 5}, {"C2H6": 4, "CH3OH": 1}),
                # The bond separations of the ring alcohol without a methyl
                # on its carbinol carbon, the CH2-O on the three-ring and
                # the CH2-CH2-X on the four-ring.
                ({"MeC3H4OH": 1, "CH4": 5}, {"C2H6": 4, "CH3OH": 1}),
                ({"MeC3H4CH2OH": 1, "CH4": 6}, {"C2H6": 5, "CH3OH": 1}),
                ({"C4H7C2H4OH": 1, "CH4": 7}, {"C2H6": 6, "CH3OH": 1}),
                ({"C4H7C2H4NH2": 1, "CH4": 7}, {"C2H6": 6, "CH3NH2": 1}),
                # The bond separations of the two diamines.
                ({"NH2C2H4NH2": 1, "CH4": 2}, {"C2H6": 1, "CH3NH2": 2}),
                ({"NH2iC4H8NH2": 1, "CH4": 4}, {"C2H6": 3, "CH3NH2": 2}),
                # The bond separations of the substituted aziridine and oxirane.
                ({"C2H2Me2NH": 1, "CH4": 4, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2}),
                ({"C2HMe3O": 1, "CH4": 5, "H2O": 1}, {"C2H6": 4, "CH3OH": 2}),
                # The bond separations of the rings with an N-alkyl.
                ({"C2H4NCH3": 1, "CH4": 2, "NH3": 2}, {"C2H6": 1, "CH3NH2": 3}),
                ({"C3H5MeNCH3": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
                ({"C4H8NC2H5": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                ({"C5H10NCH3": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                # The bond separations of the eighteenth round's rings: a
                # three-ring diol, a gem-dimethyl azetidine, a trimethyl
                # aziridine and two azetidines with a propyl on the N.
                ({"C3H4OH2": 1, "CH4": 5}, {"C2H6": 3, "CH3OH": 2}),
                ({"C3H4Me2NH": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
                ({"C2H2Me2NCH3": 1, "CH4": 4, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3}),
                ({"C3H6NiC3H7": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                ({"C3H6NC3H7": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                # The nineteenth round's: three aziridines with a butyl on
                # the N, a four-ring diol, a gem-dimethyl oxolane and an
                # amine on a chain's secondary carbon.
                ({"C2H4NtC4H9": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                ({"C2H4NC4H9": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                ({"C2H4NsC4H9": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                ({"C4H6OH2": 1, "CH4": 6}, {"C2H6": 4, "CH3OH": 2}),
                ({"C4H6Me2O": 1, "CH4": 6, "H2O": 1}, {"C2H6": 5, "CH3OH": 2}),
                ({"Et2CHNH2": 1, "CH4": 4}, {"C2H6": 4, "CH3NH2": 1}),
                # The twentieth round's: a 1,3-diol across a four-ring, a
                # methyl on a three-ring diol's carbon, two aziridines with
                # alkyls on the N and the ring carbons and a chain diol with
                # a tertiary carbinol.
                ({"HOC4H6OH": 1, "CH4": 6}, {"C2H6": 4, "CH3OH": 2}),
                ({"MeC3H3OH2": 1, "CH4": 6}, {"C2H6": 4, "CH3OH": 2}),
                ({"Me2C2H2NC2H5": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                ({"EtC2H3NC2H5": 1, "CH4": 5, "NH3": 2}, {"C2H6": 4, "CH3NH2": 3}),
                ({"Me3C2HOH2": 1, "CH4": 5}, {"C2H6": 4, "CH3OH": 2}),
                # The twenty-first round's: a secondary amine on a three-ring
                # carbon, hydroxyalkyls on an azetidine's and an aziridine's N
                # and CH2OH on two azetidine carbons.
                ({"C3H5NHC2H5": 1, "CH4": 5, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2}),
                ({"C3H6NC2H4OH": 1, "CH4": 5, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3, "CH3OH": 1}),
                ({"CH3NC3H5CH2OH": 1, "CH4": 5, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3, "CH3OH": 1}),
                ({"HNC3H5CH2OH": 1, "CH4": 5, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2, "CH3OH": 1}),
                ({"C2H4NC3H6OH": 1, "CH4": 5, "NH3": 2}, {"C2H6": 3, "CH3NH2": 3, "CH3OH": 1}),
                ({"C2H2Me2NiC3H7": 1, "CH4": 6, "NH3": 2}, {"C2H6": 5, "CH3NH2": 3}),
                ({"HNC3H4MeCH2OH": 1, "CH4": 6, "NH3": 1}, {"C2H6": 4, "CH3NH2": 2, "CH3OH": 1}),
                ({"EtC3H3OH2": 1, "CH4": 7}, {"C2H6": 5, "CH3OH": 2}),
                ({"C3H4Me2NC2H5": 1, "CH4": 6, "NH3": 2}, {"C2H6": 5, "CH3NH2": 3}),
                # The twenty-third round's: a hydroxyl and an amine on the
                # carbon across a four-ring from its N and O and a
                # cyclopropyl on a methylated aziridine's N.
                ({"HNC3H4MeOH": 1, "CH4": 5, "NH3": 1}, {"C2H6": 3, "CH3NH2": 2, "CH3OH": 1}),
                ({"OC3H4MeNH2": 1, "CH4": 5, "H2O": 1}, {"C2H6": 3, "CH3NH2": 1, "CH3OH": 2}),
                ({"C2H2Me2NC3H5": 1, "CH4": 8, "NH3": 2}, {"C2H6": 6, "CH3NH2": 3})]
FF_REACTION_WEIGHT = 10.0
FF_WEIGHTS = "& w = 1 * e\n"
# Gradient weight per structure (listed, scaled, distorted): the listed
# structures' gradients place the bond minima; with the angle terms the
# model follows a distorted structure's gradient too (the MM set's
# weights: at 0.01 the largest in-sample atomisation error was 9.8
# kcal/mol against 6.3, at 0.1 11.1).
FF_GRADIENT_WEIGHTS = [0.3, 0.1, 0.03]
# The parameters each fit takes from its new bond rows: a row's energy is
# (b0 + b1 x + b2 x^2) / (2 cosh x), x = ar (r - ro). With b0 and b1 alone
# the well's depth and its curvature came together (curvature -b0 ar^2 / 2),
# and no width gave both: at 2.5 the C-H and aromatic C-C wells were two to
# four times as stiff as B3LYP's, the fits traded the listed structures'
# energies against the scaled ones' (benzene's and toluene's 20 kcal/mol
# apart), and every aromatic molecule came out 15-22 kcal/mol off in
# sample. b2 sets the curvature, ar^2 (b2 - b0 / 2), apart from the depth;
# it is held between b0 / 2 and 0 (B2_BOUNDS), so that it only softens the
# sech's curvature and the well stays one well below zero: free, it left
# the split of the depth between the bonds of a molecule to the bond
# counts (a C-C well of aromatic benzene with no depth, glyoxal's C-C row
# repulsive, its optimised C-C 0.35 A long).
BOND_PARAMETERS = ("b0", "b1", "b2")
# The width ar (bohr^-1) of every bond row, the stiffest well the bounds
# allow: the bounded rows that want a stiffer well sit at b2 = 0. With b2 in
# the unsaturated fit alone (the others fitting ar, no angle terms) the
# in-sample atomisation errors fell with the width, 5.0, 3.9, 3.8, 3.8 and
# 3.7 kcal/mol (mean) at 2.5, 3, 3.5, 4 and 4.5; at 4.5 for every fit they
# fell to 2.3 (mean) and 15.2 to 11.4 (largest); with the angle terms 4
# gave 1.6 and 6.8, 4.5 1.6 and 6.3, and at 5 three optimisations of
# training molecules failed.
FF_FIXED_WIDTH = 4.5
# The bounds of b2: b2 <= 0 and b2 - b0 / 2 >= 0, as soft penalties of the
# fit's constraint functions.
B2_BOUNDS = (" b2%s @ -1000 0 10000 0\n", " b2%s - 0.5 b0%s @ 0 1000 10000 0\n")
# Iterations of each MM0 fit.
MM0_ITERATIONS = 500
# Types: (element, bonded neighbours, name); the name of the last type of an
# element carries the alias of its atomic number, so that an untyped atom
# takes the saturated type.
FF_TYPES = [(1, 1, "H"), (6, 3, "C3"), (6, 2, "C2"), (6, 1, "C1"), (6, 3, "CA"), (6, 4, "C4"), (7, 2, "N2"),
            (7, 1, "N1"), (7, 3, "NA"), (7, 3, "NC"), (7, 3, "N3"), (8, 1, "O1"), (8, 2, "O2")]
# Types that fragments beyond the element and neighbour count give: the
# aromatic carbon, the pyrrole nitrogen and the amide nitrogen NC (a
# three-connected nitrogen on a carbonyl carbon: formamide, urea, the
# N-methyl amides), which is planar where an amine's is pyramidal, so that
# its angles (zero at 120 degrees in the MM set) and bonds have rows apart
# from the amines'.
FRAGMENT_TYPES = ("CA", "NA", "NC")
AMIDE_NITROGEN = (" @ amide-nitrogen 0 3 4 0", " 7 2 -2 * : NC 1", " 6 1 3 -1 * : C3 1 1", " 8 2 0 * : O1 1")
# The C-C bond of a saturated carbon and an amide carbon (acetamide's,
# N-methylacetamide's) in both sets: beside the C=O and the amide nitrogen it
# is 0.01 A longer than a ketone's, whose row (acetone's) the amides shared
# before, pulling acetone 14 kcal/mol off in a trial fit.
AMIDE_ACYL_VALUE = 16
# Its fragment line, after a set's own acyl line.
AMIDE_ACYL_SPLIT = (" @ amide-acyl 0 4 6 0", " 6 2 -3 * : C4 %d" % AMIDE_ACYL_VALUE,
                    " 6 1 3 4 0 * : C3 %d 1 1" % AMIDE_ACYL_VALUE, " 8 2 0 * : O1 1", " 7 2 -2 * : NC 1")
# The C-N bonds of a secondary amine (C-NH-C) and of a tertiary one (N
# bonded to three saturated carbons) in both sets: on methylamine's row
# trimethylamine's bond separation came out 18 kcal/mol off in the MM0 set
# (which had no angle terms then) and N-methylethylamine's 7.3 in the
# MM set.
AMINE_VALUES = {2: 18, 3: 19}
# The C-O bonds of an ether oxygen between two saturated carbons (the rings'
# fragments, later, keep their ring values): on the alcohols' C-O row
# diethyl ether's bond separation came out 5.7 kcal/mol off in the MM set.
ETHER_VALUE = 20
SATURATED_SPLITS = (" @ ether 0 3 4 0", " 8 2 3 0 * : O2 %d %d" % (ETHER_VALUE, ETHER_VALUE),
                    " 6 1 -3 * : C4 %d" % ETHER_VALUE, " 6 1 -3 * : C4 %d" % ETHER_VALUE,
                    " @ secondary-amine 0 4 6 0", " 7 2 3 4 0 * : N3 %d %d 1" % (AMINE_VALUES[2], AMINE_VALUES[2]),
                    " 6 1 -3 * : C4 %d" % AMINE_VALUES[2], " 6 1 -3 * : C4 %d" % AMINE_VALUES[2], " 1 1 0 * : H 1",
                    " @ tertiary-amine 0 4 6 0", " 7 2 3 4 0 * : N3 %d %d %d" % ((AMINE_VALUES[3],) * 3),
                    " 6 1 -3 * : C4 %d" % AMINE_VALUES[3], " 6 1 -3 * : C4 %d" % AMINE_VALUES[3],
                    " 6 1 -3 * : C4 %d" % AMINE_VALUES[3])
# The C-H bond of a secondary alcohol's carbinol carbon (an O-H oxygen on a
# carbon that bears one hydrogen and two saturated carbons: 2-propanol,
# 2-butanol, the CHOH of 1,2-propanediol) in the MM set (make_mm.py): with
# the primary alcohols' rows its bond-environment record could not tell
# 2-propanol from 1-propanol, and it put 2-propanol 10 kcal/mol above B3LYP
# without a word. The value sits on the C-H bond, not the C-O: the fragment
# also writes the carbinol carbon's C-O bond and (from that carbon's side)
# its C-C bonds, and those values do not depend on the carbon's
# substitution.
SECONDARY_CARBINOL_VALUE = 21


def secondary_carbinol(vicinal):
    """The fragment lines of the secondary carbinol C-H value: the carbinol
    carbon (atom 1: its O, H and two saturated carbons; its C-C bonds
    written 1), then the same with an oxygen on one and on both of the
    carbons, which write the vicinal C-C value back (the fragments come
    after the vicinal one; the C-O bonds are all 1 at that point of the
    library)."""
    v = SECONDARY_CARBINOL_VALUE
    lines = ()
    for oxygens, suffix in ((0, ""), (1, "-vicinal"), (2, "-vicinal2")):
        cc = [vicinal if k < oxygens else 1 for k in range(2)]
        carbons = tuple(" 6 %d -3 * : C4 1" % (7 + k) if k < oxygens else " 6 -4 * : C4" for k in range(2))
        lines += ((" @ secondary-carbinol%s 0 %d %d 0" % (suffix, 6 + oxygens, 6 + oxygens),
                   " 6 2 3 4 5 0 * : C4 1 %d %d %d" % (v, cc[0], cc[1]), " 8 6 -1 * : O2 1", " 1 1 0 * : H %d" % v)
                  + carbons + (" 1 -1 * : H",) + (" 8 -2 * : O2",) * oxygens)
    return lines


# The O-C bond of an ester's alkoxy oxygen and its saturated carbon (methyl
# formate's and methyl propanoate's O-CH3) in the MM0 set: on the alcohols'
# C-O row methyl formate's optimised O-CH3 came out 1.405 A against 1.431.
ESTER_VALUE = 22
ESTER_SPLIT = (" @ ester 0 4 6 0", " 8 2 3 0 * : O2 1 %d" % ESTER_VALUE, " 6 1 4 -1 * : C3 1 1",
               " 6 1 -3 * : C4 %d" % ESTER_VALUE, " 8 2 0 * : O1 1")


# The C-C bond of a chain whose carbons bear an amine nitrogen and an
# alcohol's O-H oxygen (N-C-C-O-H: 1-amino-2-propanol, whose O-H reaches
# across to the N) in both sets: on the open chains' C-C row that
# molecule's bond separation came out 4.0 (MM) and 7.1 (MM0) kcal/mol below
# CCSD(T)'s in its own fit. One fragment for each of a primary, secondary
# and tertiary amine nitrogen (its other neighbours hydrogens or saturated
# carbons, so that an amide nitrogen keeps its type). An ether oxygen has
# no O-H to reach the N, and keeps the open chains' value there, an
# environment no training molecule has (2-methoxyethanamine; morpholine's
# ring, which no ring fragment names). The fragments come after the
# secondary carbinol's (MM), which writes that carbon's C-C bonds 1, and
# before the amines' lines, which write their C-N values over the 1 here.
AMINO_ALCOHOL_VALUE = 24
# The C-C bonds of a chain of three carbons between such a nitrogen and an
# alcohol's O-H oxygen (N-C-C-C-O-H: 3-amino-2-methyl-1-propanol, whose O-H
# reaches the N across it) in both sets, fragments of the same kind with the
# chain one carbon longer: no training molecule had the chain before, and
# the blind eleventh held-out set's 3-amino-1-propanol came out 13.9 (MM)
# and 10.1 (MM0) kcal/mol below CCSD(T) on the open chains' rows. An ether
# oxygen or an amide nitrogen at either end keeps the value without a row of
# the MM set's N-C-C-C-O stop (make_mm.py), which comes before these lines.
AMINO_OXY_VALUE = 25
# The C-C bonds of a chain of four carbons between them (N-C-C-C-C-O-H:
# 5-amino-2-pentanol, whose O-H reaches the N across a seven-membered ring)
# take a value of their own too: no training molecule had the chain before,
# and the blind twelfth held-out set's 4-amino-1-butanol came out 16.0 (MM)
# and 11.6 (MM0) kcal/mol below CCSD(T) on the open chains' rows (the MM
# set then stopped on the chain, make_mm.py).
AMINO_OXY4_VALUE = 27
# The C-C bonds of a chain of four carbons between two alcohols' O-H oxygens
# (HO-C-C-C-C-OH: 1,4-butanediol, whose O-H reaches the other O across it;
# the MM set put it 14.2 kcal/mol above B3LYP on the open chains' rows and
# then stopped on the chain) in both sets. With an ether oxygen at an end
# the chain keeps the MM set's stop.
DIOL4_VALUE = 28
# The MM0 record holds at most 32 local bond numbers (bond values to each
# partner type) per type, and the C4 type had all 32 before these two: in
# the MM0 set both four-carbon chains take the three-carbon chain's
# AMINO_OXY_VALUE instead (MM0_SPLITS), its row fitted on all three
# molecules.


def chain_lines(chain, value):
    """The fragment lines of a chain of `chain` saturated carbons, atoms 2 to
    chain + 1, each listing its neighbours along the chain (atoms 1 and
    chain + 2 at its ends): the C-C bonds take value, the bonds to the ends
    1."""
    return tuple(" 6 %d %d -2 * : C4 %d %d" % (k - 1, k + 1, 1 if k == 2 else value, 1 if k == chain + 1 else value)
                 for k in range(2, chain + 2))


def amino_alcohol_splits(chain=2, value=AMINO_ALCOHOL_VALUE, name="amino-alcohol"):
    """The fragment lines of an amine nitrogen (its other neighbours
    hydrogens or saturated carbons) and an alcohol's O-H oxygen at the ends
    of a chain of `chain` saturated carbons, whose C-C bonds take value:
    one fragment each for a primary, secondary and tertiary nitrogen."""
    lines = ()
    for carbons in range(3):
        arms = (" 6 -4 * : C4",) * carbons + (" 1 -1 * : H",) * (2 - carbons)
        lines += ((" @ %s%d 0 %d %d 0" % (name, carbons + 1, chain + 5, 2 * chain + 5),
                   " 8 2 %d 0 * : O2 1 1" % (chain + 5)) + chain_lines(chain, value)
                  + (" 7 %d %d %d 0 * : N3 1 1 1" % (chain + 1, chain + 3, chain + 4),) + arms + (" 1 -1 * : H",))
    return lines


def amino_oxy_splits(four=AMINO_OXY4_VALUE):
    """The amino alcohols' fragments with chains of three carbons and of four
    (whose C-C bonds take four)."""
    return amino_alcohol_splits(3, AMINO_OXY_VALUE, "amino-1-3-alcohol") \
        + amino_alcohol_splits(4, four, "amino-1-4-alcohol")


def diol_splits(chain=4, value=DIOL4_VALUE, name="diol-1-4"):
    """The fragment lines of two alcohols' O-H oxygens at the ends of a chain
    of `chain` saturated carbons, whose C-C bonds take value."""
    return ((" @ %s 0 %d %d 0" % (name, chain + 4, 2 * chain + 4), " 8 2 %d 0 * : O2 1 1" % (chain + 3))
            + chain_lines(chain, value)
            + (" 8 %d %d 0 * : O2 1 1" % (chain + 1, chain + 4), " 1 -1 * : H", " 1 -1 * : H"))


def oxygen_chain(name, carbons, value, first=8, last=8):
    """The fragment lines of a chain of saturated carbons between two
    alcohol or ether oxygens (O-C-...-C-O), or with first 7 between an
    amine nitrogen and such an oxygen (and with last 7 too between two amine
    nitrogens), its C-C bonds taking value."""
    head = " 8 2 -1 * : O2 1" if first == 8 else " 7 2 -2 * : N3 1"
    tail = " 8 %d -1 * : O2 1" if last == 8 else " 7 %d -2 * : N3 1"
    return ((" @ %s 0 %d %d 0" % (name, carbons + 2, 2 * (carbons + 1)), head) + chain_lines(carbons, value)
            + (tail % (carbons + 1),))


# The C-C bonds of a chain of two or three saturated carbons between two
# amine nitrogens (N-C-C-N: ethane-1,2-diamine; N-C-C-C-N:
# 2-methylpropane-1,3-diamine, an N-H of each donating to the other N
# across the chain) take values of their own in the MM set. In the MM0 set,
# whose C4 type has no local bond number left (DIOL4_VALUE), they take the
# amino alcohols' values of the same chains, their rows fitted on all the
# molecules that have them.
DIAMINE_VALUES = {2: 33, 3: 34}
MM0_DIAMINE_VALUES = {2: AMINO_ALCOHOL_VALUE, 3: AMINO_OXY_VALUE}


def diamine_splits(values):
    """The fragment lines of the diamines' chains, their C-C bonds taking
    values[chain]; they come before the amines' lines, which write their
    C-N values back."""
    return sum((oxygen_chain("diamino-1-%d" % chain, chain, value, 7, 7) for chain, value in values.items()), ())


# The C-N bond of a primary amine on a carbon of a saturated three- or
# four-ring of carbons (cyclopropylamine, cyclobutylamine) in both sets:
# on the open chains' C-N row the training trans-2-methylcyclopropan-1-amine
# pulled the three-ring's rows and the ring-substituent angle class off
# methylcyclopropane's (its bond separation 3.9 kcal/mol above CCSD(T) in
# the MM set, 6.4 in MM0, against 0.4 and 0.3 before).
RING_AMINE_VALUE = 26
RING_AMINE_SIZES = (3, 4)
# A bond value for which neither set has a row: a bond a fragment gives it
# lies outside what the set was fitted on, so that MM stops there
# (make_mm.ONE_THREE_VALUE).
UNTRAINED_VALUE = 23
# The bond values of the saturated rings' bonds by ring size (SMALL_RINGS).
SMALL_RING_VALUES = {3: 11, 4: 12, 5: 13, 6: 14}


def ring_path(first, last, ring):
    """The fragment lines of saturated ring carbons, atoms first to last,
    each listing the next with the ring value `ring` (the last listed by its
    neighbours only)."""
    return tuple(" 6 %d -3 * : C4 %d" % (k + 1, ring) for k in range(first, last)) + (" 6 -4 * : C4",)


def ring_lines(size, value):
    """The fragment lines of a saturated ring of `size` carbons, atoms 1 to
    size, atom 1 listing atom size + 1 too, its bond there taking value."""
    ring = SMALL_RING_VALUES[size]
    return (" 6 2 %d %d -1 * : C4 %d %d %d" % (size, size + 1, ring, ring, value),) + ring_path(2, size, ring)


def end_group(z, at, ring_value=None, to=1):
    """The fragment lines of a primary amine's nitrogen (z 7) or an alcohol's
    O-H oxygen (z 8) as fragment atom `at`, its hydrogens the atoms after it:
    bonded to atom `to` with the value ring_value where that is given
    (listing that atom), else to an atom that lists it."""
    hydrogens = 9 - z
    listed = " ".join("%d" % (at + 1 + k) for k in range(hydrogens))
    kind = {7: "N3", 8: "O2"}[z]
    head = " %d %d %s 0 * : %s %d" % (z, to, listed, kind, ring_value) if ring_value else \
        " %d %s -1 * : %s" % (z, listed, kind)
    return (head + " 1" * hydrogens,) + (" 1 -1 * : H",) * hydrogens


def ring_diol_splits(values):
    """The fragment lines of two O-H oxygens on neighbouring carbons (atoms
    1 and 2) of a saturated ring of carbons, their C-O bonds taking the
    value of the ring's size in values."""
    lines = ()
    for size, value in sorted(values.items()):
        ring = SMALL_RING_VALUES[size]
        lines += ((" @ ring%d-diol 0 %d %d 0" % (size, size + 4, size + 6),
                   " 6 2 %d %d -1 * : C4 %d %d %d" % (size, size + 1, ring, ring, value),
                   " 6 3 %d -2 * : C4 %d %d" % (size + 3, ring, value))
                  + ring_path(3, size, ring)
                  + end_group(8, size + 1, value) + end_group(8, size + 3, value, 2))
    return lines


def ring_amine_splits(z=7, value=RING_AMINE_VALUE, name="amine"):
    """The fragment lines of a primary amine (z 7) or an alcohol's O-H (z 8)
    on a carbon of a saturated ring of RING_AMINE_SIZES carbons, its bond to
    the ring taking value."""
    lines = ()
    hydrogens = 9 - z
    for size in RING_AMINE_SIZES:
        lines += ((" @ ring%d-%s 0 %d %d 0" % (size, name, size + 1 + hydrogens, size + 2 + hydrogens),)
                  + ring_lines(size, value) + end_group(z, size + 1, value))
    return lines


def ring_methylene_splits(value, z=7, name="amine", chain=1, sizes=RING_AMINE_SIZES):
    """The fragment lines of the C-C bond between a carbon of a saturated
    ring of `sizes` carbons and a chain of `chain` saturated carbons that
    ends in a primary amine (z 7) or an alcohol's O-H (z 8), which takes
    value."""
    lines = ()
    hydrogens = 9 - z
    for size in sizes:
        x = size + chain + 1
        lines += ((" @ ring%d-%s-%s 0 %d %d 0" % (size, ("methylene", "ethylene")[chain - 1], name, x + hydrogens,
                                                  x + 1 + hydrogens),)
                  + ring_lines(size, value) + (" 6 1 %d -2 * : C4 %d 1" % (size + 2, value),)
                  + tuple(" 6 %d -3 * : C4 1" % (size + k + 1) for k in range(2, chain + 1))
                  + end_group(z, x))
    return lines


# Bond values by neighbourhood in the MM0 set (fragment lines after the pair
# fragments, which give every bond the value 1): value 2 for the C-H bond of
# a carbon that bears an oxygen, a carbonyl carbon (aldehyde, formamide,
# formic acid) or a saturated one (alcohol, ether), and for the C-C single
# bond of a saturated carbon and a carbonyl carbon (ketone, aldehyde, acid),
# so that these take rows of their own apart from the hydrocarbons' C-H and
# the C-C bond beside a C=C. Rows of these values are fitted at the fixed
# width, as the unsaturated ones (with its width free, the alcohol C-H row
# ran away as those did: ar towards 0, b1 growing, the fit not converging).
# A saturated carbon on a carbon of a three-ring (methylcyclopropane,
# methyloxirane, the 2,3-dimethylaziridines): the bond to the ring takes
# THREE_RING_BRANCH_VALUE, a row of its own, so that the ring's substituents
# carry their energy apart from the open chains' C-C row. On that row and the
# shared three-ring rows the substituted aziridines and oxiranes came out far
# too high (2,2,3-trimethylaziridine 31 kcal/mol above its target,
# cis-2,3-dimethylaziridine 23, the C-alkyl oxiranes 7.6 to 11.6), and the
# training could not hold trans-2,3-dimethylaziridine and
# 2,2,3-trimethyloxirane beside aziridine and methyloxirane. The value takes
# C4's last local bond number (the record holds 32 per type).
THREE_RING_BRANCH_VALUE = 29
THREE_RINGS = (("cyclopropane", " 6 -4 * : C4"), ("oxirane", " 8 -2 * : O2"), ("aziridine", " 7 -3 * : N3"))
THREE_RING_BRANCHES = sum(((" @ %s-branch 0 4 5 0" % name,
                            " 6 2 3 4 -1 * : C4 %d %d %d" % (SMALL_RING_VALUES[3], SMALL_RING_VALUES[3],
                                                           THREE_RING_BRANCH_VALUE),
                            " 6 3 -3 * : C4 %d" % SMALL_RING_VALUES[3], third,
                            " 6 1 -3 * : C4 %d" % THREE_RING_BRANCH_VALUE)
                           for name, third in THREE_RINGS), ())
# The C-O bonds of two alcohols' O-H oxygens on neighbouring carbons of a
# saturated three- or four-ring of carbons take values of their own in the
# MM0 set, as in MM (make_mm.RING_DIOL_VALUES), on the two C4 local bond
# numbers the six-rings' heteroatom bonds give back (MM0_AFTER_RINGS): with
# them trans-cyclopropane-1,2-diol, trans-1-methylcyclopropane-1,2-diol
# and trans-cyclobutane-1,2-diol joined the fits and came out 1.4, 0.7 and
# 0.4 kcal/mol off CCSD(T)'s bond separations (the training reactions 1.16
# / 4.4 over 105, atomisation against the fits' targets 2.09 / 8.0 over
# 120; before, without the diols and with the six-rings' own heteroatom
# rows, 1.12 / 4.2 over 102 and 2.06 / 7.9 over 117).
MM0_RING_DIOL_VALUES = {3: 36, 4: 37}
MM0_SPLITS = (" @ formyl 0 3 4 0", " 1 2 0 * : H 2", " 6 1 3 -1 * : C3 2 1", " 8 2 0 * : O1 1",
              " @ carbinol 0 3 4 0", " 1 2 0 * : H 2", " 6 1 3 -2 * : C4 2 1", " 8 2 -1 * : O2 1",
              " @ acyl 0 3 4 0", " 6 2 -3 * : C4 2", " 6 1 3 -1 * : C3 2 1", " 8 2 0 * : O1 1",
              ) + AMIDE_ACYL_SPLIT + amino_alcohol_splits() + amino_oxy_splits(AMINO_OXY_VALUE) \
    + diol_splits(4, AMINO_OXY_VALUE) + diamine_splits(MM0_DIAMINE_VALUES) + ring_amine_splits() + SATURATED_SPLITS \
    + ESTER_SPLIT + THREE_RING_BRANCHES + ring_diol_splits(MM0_RING_DIOL_VALUES)


def ring_atom_lines(ring, value=None):
    """The fragment lines of a saturated ring of the atomic numbers `ring`
    (fragment atoms 1 on), each atom listing both ring neighbours with the
    values value(atom, neighbour) (0-based; the ring's value without it)."""
    size = len(ring)
    value = value or (lambda k, j: SMALL_RING_VALUES[size])
    kinds = {6: ("-2", "C4"), 7: ("-1", "N3"), 8: ("0", "O2")}
    return [" %d %d %d %s * : %s %d %d" % (z, (k - 1) % size + 1, (k + 1) % size + 1, kinds[z][0], kinds[z][1],
                                          value(k, (k - 1) % size), value(k, (k + 1) % size))
            for k, z in enumerate(ring)]


def ring_chain_values(sizes):
    """The fragment lines, after the rings', that give the C-O bonds of the
    ether oxygen of a saturated ring of one of `sizes` atoms and the C-N
    bonds of its amine nitrogen (an N-H or an N-alkyl) the open chains'
    ether and amine values back, the ring's C-C bonds keeping the ring's
    value."""
    lines = ()
    for name, ring in SMALL_RINGS:
        size, z = len(ring), ring[-1]
        if size not in sizes or z == 6:
            continue
        # The N lists its third neighbour too: an H (secondary) or a
        # saturated carbon (tertiary), which lists the N back.
        variants = [("ether", ETHER_VALUE, ())] if z == 8 else \
            [("secondary", AMINE_VALUES[2], (1, " 1 %d 0 * : H 1" % size)),
             ("tertiary", AMINE_VALUES[3], (AMINE_VALUES[3], " 6 %d -3 * : C4 %d" % (size, AMINE_VALUES[3])))]
        for kind, value, arm in variants:
            body = ring_atom_lines(ring, lambda k, j: value if size - 1 in (k, j) else SMALL_RING_VALUES[size])
            if arm:
                body[-1:] = [" 7 %d 1 %d 0 * : N3 %d %d %d" % (size - 1, size + 1, value, value, arm[0]), arm[1]]
            lines += (" @ %s-%s 0 %d %d 0" % (name, kind, len(body), 2 * size + 2 * bool(arm)),) + tuple(body)
    return lines


# Typing by bond orders (the program places the multiple bonds from the
# atoms' valences): a single bond between two unsaturated atoms (single in
# every placement) takes CONJUGATED_VALUE, a value for which the sets hold
# no row, unless a fragment of kind CONJUGATED_KIND names its environment
# (CONJUGATED_ENVIRONMENTS, each fitted on the training molecules that have
# it). So the C-C bond of glyoxal (O=C-C=O) or acrolein (C=C-C=O) no longer
# takes the row of a double bond (the C=C row had left it 0.15-0.2 A
# short), and one of an environment no training molecule had (an aryl
# ketone, vinylacetylene) stops MM and warns in MM0, naming the atoms and
# the environment. A new training molecule with such a bond needs an entry
# in CONJUGATED_ENVIRONMENTS for its environment.
CONJUGATED_VALUE = 3
CONJUGATED_KIND = 1
# The environments with rows of their own: (name, the four types of the
# chain 1=2-3=4, the bond value of 2-3), each fitted on the training
# molecules that have it: the diene (butadiene), two carbonyls (glyoxal,
# O=C-C=O), a C=C beside a C=O (acrolein) and a C=C beside a C#N
# (acrylonitrile). A fragment matches elements and neighbour counts, not
# types: the enone fragment names an aryl carbonyl's CA=CA-C=O too, whose
# row (CA-C3 of value 5) is a pair of its own, fitted on benzaldehyde.
C3, C2, O1, N1 = (6, 3, "C3"), (6, 2, "C2"), (8, 1, "O1"), (7, 1, "N1")
CONJUGATED_ENVIRONMENTS = [("diene", (C3, C3, C3, C3), 2), ("dicarbonyl", (O1, C3, C3, O1), 4),
                           ("enone", (C3, C3, C3, O1), 5), ("vinylnitrile", (C3, C3, C2, N1), 6)]
# Ring fusions: a bond between two unsaturated atoms that lies in two rings
# of at most six atoms (purine's C4=C5) is neither ring's bond, and the
# typing sets it apart by the rings' sizes: a fusion that FUSED_ENVIRONMENTS
# names (a fragment of the kind 10 a + b of its ring sizes, fitted on the
# training molecules that have it) takes its value, any other FUSED_VALUE,
# for which the sets hold no row (MM stops, MM0 warns, naming the atoms and
# the rings). Before, the five-ring's value took purine's fused bond, and
# both sets ran on it without a word although no training molecule had
# one.
FUSED_VALUE = CONJUGATED_VALUE
# (name, the two types, the ring sizes as a fragment kind, the bond value):
# the fused C=C of a five- and a six-ring (purine; caffeine's C4=C5).
CA = (6, 3, "CA")
FUSED_ENVIRONMENTS = [("azole-azine", (CA, CA), 56, 9)]
# Six-rings of three-connected carbons and two-connected nitrogens (the ring
# positions of the nitrogens): their carbons are aromatic (CA) and every
# ring bond takes value 1 (CA-CA, the CA-N2 row fitted on pyridine).
AROMATIC_RINGS = [("ring", ()), ("azine", (0,)), ("diazine13", (0, 2)), ("diazine14", (0, 3)), ("diazine12", (0, 1))]
# The ring bonds of a 1,2-diazine (pyridazine) take a value of their own: its
# N-N bond has no other row, and its C-N and C-C bonds are not those of
# pyridine (on pyridine's CA-N2 rows a methylpyridazine came out 33
# kcal/mol off in a trial fit).
AROMATIC_RING_VALUES = {"diazine12": 17}
# A six-ring of three-connected carbons with a C=O on two carbons opposite
# each other (p-benzoquinone) is no aromatic ring: its carbons keep C3 and
# its bonds take the rows that their bond orders give (the C=C and C=O
# rows, the enone's conjugated C-C).
# Five-rings with one N-H nitrogen (three-connected, the pyrrole type, NA)
# at position 0 and the two-connected nitrogens (pyridine type, N2) at the
# listed positions; the other positions are three-connected carbons (CA).
# The ring's bonds alternate as in its one Kekule structure N1-C2=X3-C4=C5:
# the bonds of the N-H nitrogen take value 1 (rows of the NA type), the
# double bonds FIVE_RING_DOUBLE_VALUE, the single bond between X3 and C4
# FIVE_RING_SINGLE_VALUE (1.43 A in pyrrole, 0.05 A longer than its C=C),
# apart from the six-rings' CA-CA and CA-N2 rows: sharing those, the
# five-rings' shorter C=C and C=N (1.31-1.38 A) pulled the benzene and
# pyridine rows in, and the optimisation of pyrimidine (held out; its ring
# angles have no restoring force in MM0) collapsed. A ring oxygen at
# position 0 (furan, FIVE_RING_OXYGENS) keeps the ether type O2, its ring
# bonds taking FIVE_RING_OXYGEN_VALUE (rows apart from the ethers' C-O).
FIVE_RINGS = [("pyrrole", ()), ("imidazole", (2,)), ("pyrazole", (1,)), ("furan", ())]
FIVE_RING_OXYGENS = ("furan",)
FIVE_RING_SINGLE_VALUE = 7
FIVE_RING_DOUBLE_VALUE = 8
FIVE_RING_OXYGEN_VALUE = 10
# Three- to six-rings of saturated atoms (four-connected carbons, an N-H
# nitrogen, an ether oxygen): their ring bonds take values of their own, so
# that the strain of the ring has rows of its own (with the rows of open
# chains cyclopropane came out 301 kcal/mol off in MM), and in the MM set
# the angles at their atoms form classes of their own (zero at the ring's
# angle, angle_class). The elements round the ring; the atoms keep their
# types.
SMALL_RINGS = [("cyclopropane", (6, 6, 6)), ("oxirane", (6, 6, 8)), ("aziridine", (6, 6, 7)),
               ("cyclobutane", (6, 6, 6, 6)), ("oxetane", (6, 6, 6, 8)), ("azetidine", (6, 6, 6, 7)),
               # Saturated five- and six-rings, with one oxygen or N-H
               # nitrogen or none: their ring angles (104 and 111 degrees)
               # and ring bonds have rows and classes of their own, apart
               # from the open chains' (sharing them, the chains' C-C-C and
               # C-C-O class turned concave in the MM set's fit). A ring the
               # training set lacks (THF's five-ring ether) takes a bond
               # value without a row.
               ("cyclopentane", (6, 6, 6, 6, 6)), ("oxolane", (6, 6, 6, 6, 8)), ("pyrrolidine", (6, 6, 6, 6, 7)),
               ("cyclohexane", (6, 6, 6, 6, 6, 6)), ("oxane", (6, 6, 6, 6, 6, 8)),
               ("piperidine", (6, 6, 6, 6, 6, 7))]
# In the MM0 set the C-O and C-N bonds of a saturated six-ring's ether
# oxygen and amine nitrogen take the open chains' ether and amine rows
# (the ring's C-C bonds keep the six-ring's row): the record holds 32 local
# bond numbers per type, the C4 type had all of them, and
# a six-ring's heteroatom bonds carry little strain. On those rows
# tetrahydropyran came out 4.4 kcal/mol above CCSD(T)'s bond separation
# (0.7 on its own rows), piperidine 2.8 (2.2) and 1-methylpiperidine 2.5
# below (1.1 above); giving back the piperidines' bonds alone (and only
# the three-ring diols a value) left piperidine 4.1 above. The five-rings
# keep their rows: given back too, 2,2-dimethyloxolane came out 6.6 above
# (2.5).
MM0_AFTER_RINGS = ring_chain_values((6,))
# Longest bonded distance per element pair (Angstrom): H2 bonds, the
# geminal pairs do not.
FF_BOND_LENGTHS = [(1, 1, 0.90), (6, 1, 1.25), (7, 1, 1.20), (8, 1, 1.15), (6, 6, 1.75), (7, 6, 1.70),
                   (8, 6, 1.65), (7, 7, 1.65), (8, 7, 1.60), (8, 8, 1.60)]
# Cut-off radii r0 (bohr; the cut-off of a pair is the mean of its two):
# bonded pairs and the geminal pairs with a hydrogen inside, the geminal
# pairs of two heavy atoms outside.
FF_RADII = {1: 5.2, 6: 3.4, 7: 3.4, 8: 3.4}
# The geminal pairs with a hydrogen (inside the cut-off, bond value 0): one
# fixed repulsion b0 / (2 cosh(ar r)), not fitted (fitted, these rows turn
# attractive or fall to nothing, for the energies, and leave the bond angles
# without a restoring force or collapse them), which keeps the angles at
# hydrogen-bearing centres in place.
GEMINAL = (0.5, 1.5)
# The lines of a force-field set's head that name its energy targets and
# its arithmetic.
TARGET_LINES = ("# Each molecule's B3LYP energies are moved by one shift, so that the\n"
                "# training reactions take CCSD(T)/cc-pVDZ reaction energies.\n")
ARITHMETIC_LINE = ("# Fitted in the reference arithmetic (KELVANE_KERNELS=%s); the B3LYP\n"
                   "# reference data in the default one (they agree to 1e-10 Eh).\n" % KERNELS)
FF_HEADER = ("# MM0 force field for H, C, N and O in saturated and unsaturated molecules\n"
             "# (types by element and number of bonded neighbours, bond values by\n"
             "# neighbourhood, one bond row per type pair and bond value, angle rows by\n"
             "# centre type away from the rings), fitted by task\n"
             "# MM0 to B3LYP/def2-SVP energies and gradients of %d small molecules at\n"
             "# three structures each\n"
             "# (scripts/make_mm0.py; inputs in data/ff/). Molecules need connect=3 in the\n"
             "# head of their $molecule group (the fragment library below types them).\n"
             + TARGET_LINES + ARITHMETIC_LINE) % len(MM0_MOLECULES)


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


def fitted_group(out, name, group="$mm0data", must_converge=True):
    """The last `group` of a fit's output (the fitted parameters). A fit that
    ran out of iterations wrote its last iterate, not a minimum: no set is
    made from it, unless must_converge is false (then the rebuild says so
    and keeps the iterate)."""
    warning = re.search(r"fit warning: (not converged.*)", out)
    if warning and must_converge:
        fail("%s did not converge: %s" % (name, warning.group(1)))
    if warning:
        print("make_models: %s: %s; its last iterate is kept" % (name, warning.group(1).split("; the set below")[0]))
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
        head = {"atom": 1, "ec": 5, "uc": 5, "vc": 5, "qc": 5, "et": 7, "ut": 7, "ez": 7, "uz": 7}.get(section, 3)
        used = [c for c in range(len(columns)) if any(float(r[head + c]) != 0.0 for r in rows)]
        text += "%s { %s }\n" % (section, " ".join(columns[c] for c in used))
        for r in rows:
            text += " " + " ".join(r[:head]) + "".join(" %.10f" % float(r[head + c]) for c in used) + "\n"
    return text


def fit_all(doc, stages, fit, start_model, file_name, header, footer="", check=None, fatal=True):
    """The command line of a set's rebuild: KELVANE [OUTPUT] refits every
    stage and writes file_name (header, the fitted set, footer) into OUTPUT
    (default data/); KELVANE --stage K WORK prints the set after stage K
    alone, fitted in WORK. With check (the script's name), the rebuild then
    runs the conditioning check (the fits again on references moved by
    PERTURBATION, which fit() must apply through perturbed()) and, when it
    flags the set, exits with status 3 (with fatal) or only says so."""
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

    def rebuild():
        with tempfile.TemporaryDirectory() as work:
            model = start_model(kelvane, work)
            for name, molecules in stages:
                model = fit(kelvane, work, name, molecules, model)
        return model
    model = rebuild()
    with open(os.path.join(output, file_name), "w", encoding="ascii") as f:
        f.write(header + model + footer)
    if check and not conditioning_check(check, rebuild, model) and fatal:
        sys.exit(3)


def bond_fragments(plain):
    """The context fragments that give every bond between two typed atoms
    the value 1: one per pair of elements, each end taking the range of its
    element's neighbour counts, so that the library keeps its room (it holds
    at most 128 fragments) for the bond values of the neighbourhoods. Two
    atoms of one neighbour each make a diatomic molecule; with an odd number
    of electrons (CH, OH, CN, NO) it is a radical or an ion, which no set
    describes (a radical is refused before the typing, an ion by its charge
    after it), and such a pair is left out: the pair of elements then takes
    two fragments, one without the first end's single neighbour and one
    with it alone. The fragments come before the claiming ones of the
    types, whose names overwrite the element names they write."""
    degrees = {}
    for z, d, _ in plain:
        degrees.setdefault(z, set()).add(d)
    elements = sorted(degrees)
    for z in elements:
        if sorted(degrees[z]) != list(range(1, max(degrees[z]) + 1)):
            raise ValueError("element %d: neighbour counts %s are not 1 to n" % (z, sorted(degrees[z])))

    def end(z, partner, low, high):
        # One listed neighbour: a terminator -m allows up to 1 + m, " _k"
        # down to 1 - k.
        if low == high == 1:
            return " %d %d 0 * : %s 1" % (z, partner, SYMBOL[z])
        return " %d %d %d _%d * : %s 1" % (z, partner, 1 - high, 1 - low, SYMBOL[z])

    lines = []
    for k, z1 in enumerate(elements):
        for z2 in elements[k:]:
            top1, top2 = max(degrees[z1]), max(degrees[z2])
            boxes = [(1, top1, 1, top2)]
            if (z1 + z2) % 2:
                boxes = [(2, top1, 1, top2), (1, 1, 2, top2)]
            for b, (lo1, hi1, lo2, hi2) in enumerate(box for box in boxes if box[0] <= box[1] and box[2] <= box[3]):
                name = "%s%s-%s" % (SYMBOL[z1], "" if b == 0 else "1", SYMBOL[z2])
                lines += [" @ %s 0 2 2 0" % name, end(z1, 2, lo1, hi1), end(z2, 1, lo2, hi2)]
    return lines


def fragment_library(splits=(), after_rings=()):
    """The "$mmfrag" group that types a molecule given without types and
    bonds: the bond fragments (bond_fragments, the value 1 for every bond),
    one claiming fragment per type (element and exact number of
    neighbours), the fragment lines of splits (a set's own bond
    values, see make_mm.py), the typing by bond orders (the "o" line and the
    environments, see CONJUGATED_VALUE), the aromatic rings (carbons
    named CA, AROMATIC_RINGS) and the saturated ones (SMALL_RINGS), then the
    fragment lines of after_rings (which write over the rings' values),
    later fragments overwriting earlier names."""
    def ends(listed, degree):
        return "0" if degree == listed else "%d" % (listed - degree)
    plain = [t for t in FF_TYPES if t[2] not in FRAGMENT_TYPES]
    lines = ["$mmfrag"] + [" b %d %d %.2f A" % b for b in FF_BOND_LENGTHS] + bond_fragments(plain)
    for z, d, name in plain:
        lines += [" @ %s 0 1 0 0" % name, " %d %s : %s" % (z, ends(0, d), name)]
    lines += list(AMIDE_NITROGEN) + list(splits)
    lines += [" o %d" % CONJUGATED_VALUE]
    for name, (a, b, c, d), value in CONJUGATED_ENVIRONMENTS:
        lines += [" @ %s %d 4 6 0" % (name, CONJUGATED_KIND), " %d 2 %s * : %s 1" % (a[0], ends(1, a[1]), a[2]),
                  " %d 1 3 %s * : %s 1 %d" % (b[0], ends(2, b[1]), b[2], value),
                  " %d 2 4 %s * : %s %d 1" % (c[0], ends(2, c[1]), c[2], value),
                  " %d 3 %s * : %s 1" % (d[0], ends(1, d[1]), d[2])]
    for name, nitrogens in AROMATIC_RINGS:
        value = AROMATIC_RING_VALUES.get(name, 1)
        lines += [" @ %s 0 6 12 0" % name]
        lines += [(" 7 %d %d 0 * : N2 %d %d" if k in nitrogens else " 6 %d %d -1 * : CA %d %d")
                  % ((k - 1) % 6 + 1, (k + 1) % 6 + 1, value, value) for k in range(6)]
    # The quinone's ring bonds beside its C=O carbons are conjugated single
    # bonds (C=C-C=O), given the enone's value here: this fragment comes
    # after the conjugated ones and so writes the values of all its bonds.
    enone = [v for name, _, v in CONJUGATED_ENVIRONMENTS if name == "enone"][0]
    lines += [" @ quinone 0 8 16 0"]
    for k in range(6):
        # Towards ring atoms k-1 and k+1: the C=O carbons (0, 3) have two
        # single ring bonds, the others a single one and the C=C.
        ring = (enone if k % 3 != 2 else 1, enone if k % 3 != 1 else 1)
        if k % 3 == 0:
            lines += [" 6 %d %d %d 0 * : C3 %d %d 1" % (((k - 1) % 6 + 1, (k + 1) % 6 + 1, 7 + k // 3) + ring)]
        else:
            lines += [" 6 %d %d -1 * : C3 %d %d" % (((k - 1) % 6 + 1, (k + 1) % 6 + 1) + ring)]
    lines += [" 8 1 0 * : O1 1", " 8 4 0 * : O1 1"]
    lines += [" f %d" % FUSED_VALUE]
    for name, nitrogens in FIVE_RINGS:
        lines += [" @ %s 0 5 10 0" % name]
        for k in range(5):
            # Values towards the ring neighbours k-1 and k+1: the bond 2-3 is
            # the ring's single bond between two unsaturated atoms.
            oxygen = name in FIVE_RING_OXYGENS
            first = FIVE_RING_OXYGEN_VALUE if oxygen else 1
            kind = [first, FIVE_RING_DOUBLE_VALUE, FIVE_RING_SINGLE_VALUE, FIVE_RING_DOUBLE_VALUE, first]  # bond k, k+1
            values = (kind[(k - 1) % 5], kind[k])
            head = "8 %d %d 0 * : O2" if oxygen else "7 %d %d -1 * : NA"
            atom = head if k == 0 else "7 %d %d 0 * : N2" if k in nitrogens else "6 %d %d -1 * : CA"
            lines += [(" " + atom + " %d %d") % (((k - 1) % 5 + 1, (k + 1) % 5 + 1) + values)]
    for name, ring in SMALL_RINGS:
        lines += [" @ %s 0 %d %d 0" % (name, len(ring), 2 * len(ring))] + ring_atom_lines(ring)
    lines += list(after_rings)
    for name, (a, b), kind, value in FUSED_ENVIRONMENTS:
        lines += [" @ %s %d 2 2 0" % (name, kind), " %d 2 %s * : %s %d" % (a[0], ends(1, a[1]), a[2], value),
                  " %d 1 %s * : %s %d" % (b[0], ends(1, b[1]), b[2], value)]
    return "\n".join(lines + ["$end"]) + "\n"


def listed_bonds(typed_text):
    """Type names of a typed "$molecule" group and its bond lists as
    [(i, j, value)], for every atom i in order the partners j its line lists
    (k=), in their order: a bond appears once from each end."""
    lines = [l for l in typed_text.split("\n") if "type=" in l]
    names = [re.search(r"type=(\S+)", l).group(1) for l in lines]
    listed = []
    for i, l in enumerate(lines):
        if "k=" in l:
            for j, v in re.findall(r"(\d+)(?:\((\d+)\))?", re.search(r"k=(\S+)", l).group(1)):
                listed.append((i, int(j) - 1, int(v or 1)))
    return names, listed


def one_sided_bonds(typed_text):
    """(atom, atom, value there, value at the other end), atoms from 1, of
    every bond of a typed "$molecule" group whose two ends list different
    values: a fragment line writes a bond's value from the atom that lists
    it alone, so a fragment that lists a bond from one end leaves its ends
    apart, and the rows and the program would read different ones."""
    values = {(i, j): v for i, j, v in listed_bonds(typed_text)[1]}
    return [(i + 1, j + 1, v, values.get((j, i))) for (i, j), v in sorted(values.items())
            if i < j and values.get((j, i)) != v]


def typed_rows(typed_text):
    """Bonds {(i, j): value} and type names of a typed "$molecule" group."""
    names, listed = listed_bonds(typed_text)
    return names, {tuple(sorted((i, j))): v for i, j, v in listed}


def mm_rows(typed, atoms_of):
    """Bond rows {(a, v, b): lengths (bohr)}, arms {(centre, v, arm)} and
    angles {(x, v1, centre, v2, y)} of the typed molecules, in the canonical
    order of the types (the later type of the list first)."""
    order = [n for _, _, n in FF_TYPES]
    key = lambda n: -order.index(n)  # noqa: E731
    lengths, arms, angles = {}, set(), set()
    for m, text in typed.items():
        names, bonds = typed_rows(text)
        atoms = atoms_of(m)
        near = [[] for _ in names]
        for (i, j), v in bonds.items():
            a, b = sorted((i, j), key=lambda x: key(names[x]))
            lengths.setdefault((names[a], v, names[b]), []).append(math.dist(atoms[i][1], atoms[j][1]) / 0.529177249)
            near[i].append((j, v))
            near[j].append((i, v))
        for c, arms_c in enumerate(near):
            if len(arms_c) < 2:
                continue
            for x, v in arms_c:
                arms.add((names[c], v, names[x]))
            for p, (x, vx) in enumerate(arms_c):
                for y, vy in arms_c[p + 1:]:
                    (x, vx), (y, vy) = sorted(((x, vx), (y, vy)), key=lambda t: (key(names[t[0]]), -t[1]))
                    angles.add((names[x], vx, names[c], vy, names[y]))
    return lengths, arms, angles


def all_angles(arms):
    """Every pair of arms that a centre type has in the training set, as
    angle rows (x, vx, centre, vy, y) in the canonical order."""
    order = [n for _, _, n in FF_TYPES]
    found = set()
    for c in set(a[0] for a in arms):
        ends = sorted(((v, x) for cc, v, x in arms if cc == c), key=lambda t: (-order.index(t[1]), -t[0]))
        for p, (vx, x) in enumerate(ends):
            for vy, y in ends[p:]:
                found.add((x, vx, c, vy, y))
    return found


def one_ring_size(angles):
    """The angle rows of `angles` whose arms do not lie in saturated rings of
    two sizes: a centre in a three- and a four-ring at once (a spiro or fused
    carbon) is a kind no training molecule has, so the MM0 set holds no row
    and no record line for it and warns there (the rows, 66 of them, also
    held the three-ring substituents' angles out of the record's 1024)."""
    sizes = {v: k for k, v in SMALL_RING_VALUES.items()}
    return {a for a in angles if len({sizes[v] for v in (a[1], a[3]) if v in sizes}) < 2}


def ring_arm(centre, value, end):
    """Whether the arm centre-end of bond value `value` is a bond of a
    five-ring: one of the ring's values (with furan's ring C-O), or a bond of
    its N-H nitrogen NA to another ring atom (value 1)."""
    if value in (FIVE_RING_SINGLE_VALUE, FIVE_RING_DOUBLE_VALUE, FIVE_RING_OXYGEN_VALUE):
        return True
    return value == 1 and "NA" in (centre, end) and {centre, end} <= {"NA", "CA", "N2"}


def angle_class(row):
    """Angle rows share their parameters by centre type, by how many of
    their two arms end in hydrogen (H-C-H, H-C-X, X-C-Y), so that an angle
    the training set lacks (H-C(=O)-C of an aldehyde) takes those of its
    class, and by where the angle lies at a five-ring: 1 for an angle of two
    of its ring bonds, 2 for the angle of a ring bond and a bond out of the
    ring (of the ring's values or at the N-H nitrogen NA), 0 elsewhere: the
    ring angles of pyrrole and imidazole (near 108 degrees) in the class of
    the benzene and pyridine ones (120) softened those until pyridine's MM
    optimisation collapsed. The angles at the atoms of a saturated ring of
    three to six atoms (SMALL_RINGS) form classes of their own: the ring's
    size for the angle of two ring bonds, 10 plus the size for a ring bond
    and a bond out of the ring. At a
    ring fusion (purine's C4=C5, of the bond value of FUSED_ENVIRONMENTS) the
    fused bond is a bond of both rings: its angle with
    another five-ring bond is a five-ring angle, with any other arm a
    six-ring angle, in the class of the six-rings."""
    x, vx, c, vy, y = row
    small = [v in SMALL_RING_VALUES.values() for v in (vx, vy)]
    if any(small):
        # The angle of two bonds of a saturated ring (its size, 3 to 6), or of
        # a ring bond and a bond out of the ring (10 plus the size).
        size = [k for k, v in SMALL_RING_VALUES.items() if v in (vx, vy)][0]
        return c, (x == "H") + (y == "H"), size if all(small) else 10 + size
    if c == "C3" and "NC" in (x, y):
        # The angles at an amide's carbonyl carbon with its nitrogen: fitted
        # with the conjugated molecules' (C=C-C=O, C=C-C#N), the amides'
        # C-C(=O)-N angles pulled those classes until the MM optimisations of
        # butadiene, glyoxal and acrolein collapsed.
        return c, (x == "H") + (y == "H"), 9
    diazine = [v in AROMATIC_RING_VALUES.values() for v in (vx, vy)]
    if any(diazine):
        # The angles at a 1,2-diazine ring (of two of its ring bonds, or of a
        # ring bond and a bond out of the ring): its N-N bond leaves them
        # unlike pyridine's, which shared, they pulled off in a trial fit.
        return c, (x == "H") + (y == "H"), 7 if all(diazine) else 8
    fused = [v == FUSED_ENVIRONMENTS[0][3] for v in (vx, vy)]
    ring = [ring_arm(c, vx, x), ring_arm(c, vy, y)]
    if any(fused):
        other = 1 if fused[0] else 0
        five = 1 if (ring[other] or fused[other]) else 0
    elif any(ring) or "NA" in (x, c, y):
        five = 1 if all(ring) else 2
    else:
        five = 0
    return c, (x == "H") + (y == "H"), five




# The bond angle at which a centre type's angle terms are zero (the bond rows
# then carry the bond energies): cos of the tetrahedral angle for
# four-connected centres and the oxygen of an ether or alcohol, of 120
# degrees for three-connected carbons and two-connected nitrogen, of 180
# degrees for two-connected carbon (the angles at a five-ring, and so every
# angle at its N-H nitrogen NA, take zero_cosine's).
ZERO_COSINE = {"C4": -1.0 / 3.0, "N3": -1.0 / 3.0, "O2": -1.0 / 3.0, "C3": -0.5, "CA": -0.5, "N2": -0.5, "NC": -0.5,
               "C2": -1.0}
# Centres whose angle terms are zero at 180 degrees keep c2 at 0: a term
# c0 + c1 P1 (c1 (1 + cos) under the constraint) bends them, and with c2 free
# the classes had a direction the energies do not see (zero value and
# curvature at 180 degrees both kept), along which the third fit stepped
# without end once 2-butyne's C-C#C angles joined it.
LINEAR_CENTRES = ("C2",)
# Centres whose angle terms away from the rings are zero at the tetrahedral
# angle (MIN_CURVATURE_TETRAHEDRAL).
TETRAHEDRAL_CENTRES = tuple(c for c, z in ZERO_COSINE.items() if z == -1.0 / 3.0)
# The least curvature (Eh/rad^2) of an angle class at its zero angle: fitted
# freely, the class of the amide nitrogen's H-N-C angles turned concave
# there (c1 and c2 negative), and urea's optimisation collapsed.
MIN_CURVATURE = 0.01
# The least curvature of the classes away from the rings at the centres of
# a tetrahedral zero angle (C4, N3, O2) in the MM0 set (the MM set's is
# make_mm.MM_TETRAHEDRAL_CURVATURE). The energies of the training
# structures hardly see it, and the fits held it at the bound: at 0.01 a
# C-C-C class took 0.01 Eh/rad^2, a twentieth of a chemist's bending
# constant, and the optimised 1-3 distances of the training molecules
# moved by up to 0.25 A (up to 1.26 A in the MM set, whose propane ended
# with a C-C-C angle of 88 degrees against 113, and the hydrogens of
# 2,3-dimethylbutane 1.0 A apart). In sample, with PLANAR_CENTRES (largest
# change of a 1-3 distance in an optimised training molecule, mean over the
# molecules and largest, A; atomisation energies and training reactions
# against the fits' targets, kcal/mol; bond lengths, A): at 0.01 0.09 /
# 0.20, 1.7 / 7.3, 0.9 / 4.3, 0.027; 0.03 0.08 / 0.17, 1.7 / 7.4, 0.9 /
# 4.4, 0.027; 0.14 0.11 / 0.22 with eleven pairs of non-bonded atoms closer
# than 1.6 A, 1.2 / 4.4, 1.0 / 4.2, 0.050 (these before the amide carbon's
# start terms, start_terms); 0.1, the set's: 0.07 / 0.14, 1.6 / 7.0, 0.9 /
# 4.1, 0.028, against the set before's 0.08 / 0.25, 1.7 / 7.3, 0.9 / 4.3,
# 0.027.
MIN_CURVATURE_TETRAHEDRAL = 0.1
# Three-connected centres whose fitted angle classes may not pull their angle
# below the zero angle (the slope of the term in the angle, at the zero
# angle, is held at zero or below). At a planar centre the three angles sum
# to 360 degrees, so the energies and gradients of the planar training
# structures see only the differences of the three classes' slopes; their
# common slope acts out of the plane alone. Left free, every class at the
# carbonyl and alkene carbons took a slope towards smaller angles (the
# H-C3-H class its least energy at 98 degrees, 4.6 kcal/mol below zero),
# and a centre gained energy by turning pyramidal: the MM0 optimisations of
# the branched aldehydes and the N-alkyl amides ended with the carbonyl
# carbon's angles summing to 303 to 327 degrees, and the MM optimisation of
# 2-methylbutanal folded the formyl hydrogen over the carbon's other arms
# (25 kcal/mol below the B3LYP optimum, the H-C-O angle 68 degrees).
PLANAR_CENTRES = ("C3", "CA", "NC")

# The angles (degrees) at which the angle terms of the ring classes are
# zero: at a five-ring the pentagon's 108 for the ring angle and 126 for the
# angle of a ring bond and a bond out of the ring; at a three- and a
# four-ring the ring's 60 and 90, and 118 and 114 out of it (cyclopropane's
# and cyclobutane's H-C-C); at a saturated five- and six-ring 104 and 111.5,
# and 111 and 109.5 out of them (the mean angles of the B3LYP optima of
# cyclopentane and pyrrolidine, cyclohexane, tetrahydropyran and
# piperidine).
RING_ZERO_ANGLE = {1: 108.0, 2: 126.0, 3: 60.0, 4: 90.0, 13: 118.0, 14: 114.0, 5: 104.0, 6: 111.5, 15: 111.0,
                   16: 109.5, 7: 120.0, 8: 120.0, 9: 120.0}


def zero_cosine(key):
    """The cosine at which the angle terms of a class are zero: the centre
    type's (ZERO_COSINE), or that of its ring class (RING_ZERO_ANGLE)."""
    centre, hydrogens, ring = key
    if not ring:
        return ZERO_COSINE[centre]
    return math.cos(math.radians(RING_ZERO_ANGLE[ring]))


def start_terms(row):
    """The start terms (c0, c1, c2) of angle row (x, vx, centre, vy, y): c1 =
    c2 = 0.05 (c2 = 0 at a linear centre; at PLANAR_CENTRES c1 such that the
    slope at the zero angle is zero) and c0 such that the term is zero at
    the row's class's zero angle. The MM set starts every angle row so
    and keeps them for its ring classes and the amide carbon's; the MM0 set
    keeps them for those classes."""
    z = zero_cosine(angle_class(row))
    c1, c2 = 0.05, (0.0 if row[2] in LINEAR_CENTRES else 0.05)
    if row[2] in PLANAR_CENTRES:
        # No slope at the zero angle (PLANAR_CENTRES), for the classes held
        # at these terms at the aromatic rings and the amide carbon: held at
        # c1 = c2 = 0.05, the amide carbon's classes pulled its angles
        # smaller, and the MM0 optimisations of N-ethylacetamide and
        # N-ethylpropanamide ended with the carbon's three angles summing to
        # 340 degrees.
        c1 = -3 * z * c2
    return -(c1 * z + c2 * (3 * z * z - 1) / 2), c1, c2


# The MM0 set's angle classes whose terms keep a value of their own at the
# zero angle (a 1,3 energy of two heavy arms at a saturated carbon), their
# slope held at zero there in place of the value: held at zero, the
# branched alkanes' and n-propylamine's bond separations came out 5.6, 8.0
# and 9.0 kcal/mol off in sample, free 1.3, 3.1 and 2.4 (and
# 1,2-propanediol's optimised C-O 0.047 A long, now within 0.028). With
# the value free and the slope free as well the class moved its minimum,
# and the optimisations of 2-butanol and 1,2-propanediol did not converge;
# with the value free in every class without hydrogen arms the carbonyl
# carbons' classes took energy and acetic acid came out 24 kcal/mol off.
VALUED_CLASSES = (("C4", 0, 0),)
# The classes at a saturated four- to six-ring's carbon of a ring bond and
# a heavy arm out of the ring (a methyl on the ring; the MM set fits the
# three-ring's too, make_mm.MM_FITTED_RING_CLASSES): fitted in the ring
# fit, unlike the other ring classes, and with a value of their own as
# VALUED_CLASSES (the 1,3 energy of a ring carbon's branch). Held at their
# start terms, with the methylated rings of the sixth training round in
# the ring fit, the in-sample errors were 2.2 and 10.1 kcal/mol
# (atomisation energies, mean and largest: methylcyclopentane) and 1.3 and
# 6.3 (training reactions); fitted, 1.9 and 7.1 and 0.7 and 3.1, the
# methylated rings' atomisation errors from -10.1 to -6.4 kcal/mol down to
# -6.0 to -1.0. The three-ring class keeps its start terms: it has two
# training molecules (methylcyclopropane and methyloxirane), and fitted
# with a value it traded against the three-ring bond rows (in the MM set
# it moved by 100 % under the conditioning check's 1e-10 change of the
# references; here it took energy from the three-ring C-C row, its b0
# from -0.236 to -0.197 Eh, which left cyclopropane, no training
# molecule, 32.5 kcal/mol above B3LYP without a warning); fitted without
# one, methyloxirane's optimised ring C-O came out 0.031 A long.
# The classes of a ring bond and a heavy arm at a ring's nitrogen (N3: an
# N-alkyl three- to six-ring, since the seventeenth round) are fitted in
# both sets too: at their start terms the four N-alkyl rings of the
# training set came out 2.6 to 4.9 kcal/mol from CCSD(T)'s bond
# separations in MM0 (its training reactions 1.2 / 5.1 over 88) and 1.3 to
# 2.9 in MM; fitted, every one within 1.1 (MM0) and 0.2 (MM).
FITTED_RING_CLASSES = (tuple(("C4", 0, 10 + size) for size in (4, 5, 6))
                       + tuple(("N3", 0, 10 + size) for size in (3, 4, 5, 6)))


def new_angle_classes(angles, stage_angles, fitted_before, name, valued=(), tetrahedral=MIN_CURVATURE_TETRAHEDRAL,
                      ring_classes=FITTED_RING_CLASSES):
    """The angle classes that a fit brings: those of its molecules' angles
    (stage_angles) that no fit before it took (fitted_before holds ("ec",)
    + class), but the classes at the rings and the amide carbon, which keep
    their start terms (ring_classes are taken, with a value of their
    own); with the parameter lines and constraint functions of each
    (angle_class_terms over the class's rows of angles, valued the other
    classes that keep a value of their own). Returns (the new items ("ec",)
    + class, parameters, functions)."""
    classes = {}
    for row in sorted(angles):
        classes.setdefault(angle_class(row), []).append(row)
    new, parameters, functions = [], "", ""
    for key in sorted(set(angle_class(a) for a in stage_angles)):
        if ("ec",) + key in fitted_before or (key[2] and key not in ring_classes):
            continue
        new.append(("ec",) + key)
        p, f = angle_class_terms(key, classes[key], name, key in valued or key in ring_classes, tetrahedral)
        parameters += p
        functions += f
    return new, parameters, functions


def angle_class_terms(key, rows, name, valued=False, tetrahedral=MIN_CURVATURE_TETRAHEDRAL):
    """The parameter lines and constraint functions of angle class `key`
    over its angle rows: the rows share each coefficient of the Legendre
    series c0 + c1 P1 + c2 P2 in the cosine of the angle (name(row, k) the
    fit's name of coefficient k of a row), whose sum is held at zero at the
    class's zero angle (zero_cosine; with valued, its slope in the cosine
    instead) and whose curvature there at MIN_CURVATURE or more (at
    tetrahedral, TETRAHEDRAL_CENTRES), and, at PLANAR_CENTRES, whose slope
    there does not pull the angle smaller; c2 is left
    out at a linear centre."""
    linear = key[0] in LINEAR_CENTRES
    parameters = "".join(" " + " = ".join(name(r, k) for r in rows) + "\n" for k in ((0, 1) if linear else (0, 1, 2)))
    z, c = zero_cosine(key), [name(rows[0], k) for k in range(3)]
    if linear:
        return parameters, " %s + %.16g %s @ 0 0 10000 0\n" % (c[0], z, c[1])
    # The slope in the cosine at the zero angle, c1 + 3 z c2.
    slope = " %s + %.16g %s" % (c[1], 3 * z, c[2])
    if valued:
        functions = slope + " @ 0 0 10000 0\n"
    else:
        functions = " %s + %.16g %s + %.16g %s @ 0 0 10000 0\n" % (c[0], z, c[1], (3 * z * z - 1) / 2, c[2])
    # The curvature in the angle at the zero angle, -z c1 + 3 (1 - 2 z^2) c2,
    # held at its least (divided by -z, which is positive at
    # every centre's own angle).
    least = tetrahedral if key[0] in TETRAHEDRAL_CENTRES and not key[2] else MIN_CURVATURE
    functions += " %s + %.16g %s @ %.16g 1000 10000 0\n" % (c[1], 3 * (1 - 2 * z * z) / -z, c[2], least / -z)
    if key[0] in PLANAR_CENTRES and not valued:
        functions += slope + " @ 0 1000 10000 0\n"
    return parameters, functions


def angle_record(typed, angles, molecules=FF_MOLECULES, note="; the row keeps its start terms"):
    """Group "$mmangles": for every angle row (of the MM set's classes), how
    many training molecules have an angle of its class (the rows of one
    class share their parameters, fitted on those molecules' angles). A row
    of a class that none has keeps its start terms in the MM set; theory MM
    stops at such an angle, MM0 (whose angle terms stay away from the rings,
    and whose ring bond rows took the ring angles in) warns."""
    classes = {}
    for m in molecules:
        _, _, a_m = mm_rows({m: typed[m]}, read_ff_structure)
        for key in set(angle_class(a) for a in a_m):
            classes[key] = classes.get(key, 0) + 1
    text = ("$mmangles\n# Training molecules with an angle of each angle row's class (0: no training\n"
            "# molecule had the class%s).\n" % note)
    for row in sorted(angles):
        text += " %-4s %d %-4s %d %-4s %3d\n" % (row + (classes.get(angle_class(row), 0),))
    return text + "$end\n"




def environment_record(environments, molecules):
    """Groups "$mmrings" and "$mmbonds": the ring kinds and bond
    environments (the lines "env>" that the typing runs printed, the
    program's own definition of them, see mm/environments.h) of the training
    molecules, each with the number of training molecules that have it; a
    ring or bond environment that they do not list lies outside the set
    (MM stops, MM0 warns)."""
    counts = {"ring": {}, "bond": {}}
    for m in molecules:
        for kind, key in set(environments[m]):
            counts[kind][key] = counts[kind].get(key, 0) + 1
    text = ("$mmrings\n# Training molecules with a ring of each kind: its size, then s for a\n"
            "# saturated and u for an unsaturated ring atom, round the ring.\n")
    text += "".join(" %-10s %3d\n" % (k, c) for k, c in sorted(counts["ring"].items()))
    text += ("$end\n$mmbonds\n# Training molecules with a bond in each environment: its types and bond\n"
             "# value, then at each end the neighbours that set it apart (the other\n"
             "# neighbours of a nitrogen or oxygen, the nitrogens and oxygens beside a\n"
             "# carbon, * on one that closes a three-ring with the bond; - for none).\n")
    text += "".join(" %-28s %3d\n" % (k, c) for k, c in sorted(counts["bond"].items()))
    return text + "$end\n"


def read_structure(path):
    """[(Z, [x, y, z])] of a structure file of lines "Z x y z" (Angstrom)."""
    with open(path, encoding="ascii") as f:
        return [(int(w[0]), [float(v) for v in w[1:4]]) for w in (l.split() for l in f) if w]


def read_ff_structure(name):
    return read_structure(os.path.join(FF, name + ".xyz"))


def ff_structures(atoms):
    """The three structures of a training molecule: as listed, scaled, distorted."""
    n = len(atoms)
    centre = [sum(p[k] for _, p in atoms) / n for k in range(3)]
    return [atoms, [(z, [centre[k] + FF_SCALE * (p[k] - centre[k]) for k in range(3)]) for z, p in atoms],
            [(z, [p[k] + FF_AMPLITUDE * math.sin(1.7 * (3 * i + k) + 2.3) for k in range(3)])
             for i, (z, p) in enumerate(atoms)]]


def gradient(out, name):
    m = re.search(r"eng> G=(.*?)eng>\$end", out, re.S)
    if not m:
        fail("no gradient in the output of " + name)
    return [float(v) for v in m.group(1).replace("eng>", " ").split()]


def reference_file(name):
    return os.path.join(FF_REFERENCE, name)


def compute_reference(kelvane, name, text, with_gradient):
    """E (and G) of one reference run, in a folder of its own."""
    with tempfile.TemporaryDirectory() as work:
        out = run(kelvane, work, "ref.inp", text, KERNELS_DEFAULT)
    return energy(out, name), gradient(out, name) if with_gradient else None


def write_references(kelvane, refresh, molecules=None):
    """The reference files of the fits in data/ff/reference/: per structure
    its "$molecule" group (Angstrom) and "$energy" group, per element the
    atom energy; computed where missing, or all with refresh (for the given
    molecules, default all)."""
    os.makedirs(FF_REFERENCE, exist_ok=True)
    jobs = []
    for z, symbol in SYMBOL.items():
        if refresh or not os.path.isfile(reference_file("atom-" + symbol)):
            text = (REFERENCE.replace("task=gradient", "task=energy")
                    + "$molecule multiplicity=%d units=b cartesian\n %d 0.0 0.0 0.0\n$end\n" % (MULTIPLICITY[z], z)
                    + "$scf restrict=0 $end\n")
            jobs.append(("atom-" + symbol, text, False, None))
    for m in molecules or FF_MOLECULES:
        for k, atoms in enumerate(ff_structures(read_ff_structure(m))):
            name = "%s_%d" % (m, k)
            if refresh or not os.path.isfile(reference_file(name)):
                group = molecule_group(atoms)
                jobs.append((name, REFERENCE + group, True, group))
    if not jobs:
        return
    print("make_mm0: %d B3LYP/def2-SVP reference runs, %d at a time" % (len(jobs), JOBS), flush=True)
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        results = pool.map(lambda j: compute_reference(kelvane, j[0], j[1], j[2]), jobs)
        for (name, _, with_gradient, group), (e, g) in zip(jobs, results):
            with open(reference_file(name), "w", encoding="ascii") as f:
                if with_gradient:
                    f.write(group + "$energy\n e = %.10f\n g =" % e + "".join(" %.10f" % v for v in g) + "\n$end\n")
                else:
                    f.write("$energy e = %.10f $end\n" % e)


def reference_energy(name):
    with open(reference_file(name), encoding="ascii") as f:
        return float(re.search(r"e = (\S+)", f.read()).group(1))


def reference_gradient(name):
    with open(reference_file(name), encoding="ascii") as f:
        return [float(v) for v in re.search(r"g =([^$]*)", f.read()).group(1).split()]


def typed_group(out, name):
    """The typed "$molecule" group that the run printed (lines "<")."""
    lines = [l[1:] for l in out.split("\n") if l.startswith("<")]
    if not lines or not lines[0].startswith("$molecule"):
        fail("no typed structure in the output of " + name)
    return "$molecule units=a" + "\n".join(lines)[len("$molecule"):] + "\n"


def reaction_imbalance(left, right, elements_of):
    """{atomic number: count on the left minus count on the right} of a
    reaction (molecule: count on each side), the numbers that do not cancel;
    elements_of(m) lists the atomic numbers of molecule m's atoms."""
    count = {}
    for side, sign in ((left, 1), (right, -1)):
        for m, c in side.items():
            for z in elements_of(m):
                count[z] = count.get(z, 0) + sign * c
    return {z: n for z, n in count.items() if n}


def check_reactions():
    """Stops on a training reaction whose two sides do not hold the same atoms."""
    for left, right in FF_REACTIONS:
        if reaction_imbalance(left, right, lambda m: [z for z, _ in read_ff_structure(m)]):
            sys.exit("unbalanced training reaction %s -> %s" % (" + ".join(left), " + ".join(right)))


def ff_start_model(kelvane, work, splits=(), stages=FF_STAGES, after_rings=()):
    """Types of every training molecule (by a run of the start types and the
    library with the fragment lines of splits and after_rings), then the start set: atom energies of the B3LYP atoms, one bond
    row per type pair and bond value found (ro the mean distance), one
    geminal row per type pair of a hydrogen and a heavy atom bonded to one
    centre. Returns the set, the typed molecules, the rows and each
    molecule's rings and bond environments [(kind, key)] as the typing run
    printed them."""
    types = "".join(" %s\n" % n if n != last else " %s = @%d\n" % (n, z)
                    for z, _, n in FF_TYPES for last in [[t[2] for t in FF_TYPES if t[0] == z][-1]])
    atoms = "".join(" %-3s %.10f 1.0 %.1f\n" % (n, reference_energy("atom-" + SYMBOL[z]), FF_RADII[z])
                    for z, _, n in FF_TYPES)
    head = "$mm0data\nmodel eq 2 nv 2 vmm 0\ntype\n" + types + "atom { e a0 r0 }\n" + atoms
    check_reactions()
    probe = head + "$end\n" + fragment_library(splits, after_rings)
    with open(os.path.join(work, "types.dat"), "w", encoding="ascii") as f:
        f.write(probe)
    rows, typed, environments = {}, {}, {}
    for m in [x for s in stages for x in s]:
        atoms_m = read_ff_structure(m)
        out = run(kelvane, work, "type.inp", "$control task=energy theory=mm0 basis=./types.dat print=environment $end\n"
                  + molecule_group(atoms_m).replace("units=a", "units=a connect=3"))
        typed[m] = typed_group(out, m)
        environments[m] = re.findall(r"^env> (ring|bond) (.*?)\s*$", out, re.M)
        for i, j, v, w in one_sided_bonds(typed[m])[:1]:
            raise SystemExit("make_mm0: the bond of atoms %d and %d of training molecule %s takes the values %s "
                             "and %s from its two ends; a fragment lists it from one end only" % (i, j, m, v, w))
        for key, i, j in pairs_of(typed[m]):
            if key[1] == UNTRAINED_VALUE:
                # A row of that value would let every molecule with the
                # untrained motif through without a word.
                raise SystemExit("make_mm0: the bond of atoms %d and %d of training molecule %s (%s-%s) takes the "
                                 "untrained value %d; give its motif a value of its own or a fragment that writes "
                                 "one over it" % (i + 1, j + 1, m, key[0], key[2], UNTRAINED_VALUE))
            rows.setdefault(key, []).append(math.dist(atoms_m[i][1], atoms_m[j][1]) / ANGSTROM)
    order = [n for _, _, n in FF_TYPES]
    text = ""
    for (a, v, b), r in sorted(rows.items(), key=lambda kv: (kv[0][1] == 0, order.index(kv[0][0]), kv[0][1],
                                                             order.index(kv[0][2]))):
        if v > 0:
            text += " %-3s %d %-3s %.4f %.1f -0.2 0.0 0.0\n" % (a, v, b, sum(r) / len(r), FF_FIXED_WIDTH)
        else:
            text += " %-3s 0 %-3s 0.0 %.1f %.1f 0.0 0.0\n" % (a, b, GEMINAL[1], GEMINAL[0])
    model = head + "bond { ro ar b0 b1 b2 }\n" + text + "$end\n"
    return model, typed, sorted(rows), environments


def reaction_term(left, right, weight):
    """One line of group "reaction" over the listed structures (name_0) of
    the molecules of left and right (molecule: count)."""
    def term(m, c):
        return "%s%s_0" % ("%d " % c if c != 1 else "", m)
    return " ( %s - %s ) * %g\n" % (" + ".join(term(m, c) for m, c in left.items()),
                                     " - ".join(term(m, c) for m, c in right.items()), weight)


# The conditioning check of the rebuilds: the fits run again with every
# reference energy and gradient component moved by PERTURBATION (the last
# printed digit of the kept files), alternately up and down, and a fitted
# parameter that moves by more than ILL_CONDITIONED of its size flags the
# set as ill-conditioned (its fit follows the last digits of its data and
# needs regularising). Set by conditioning_check() alone.
PERTURBATION = 1e-10
ILL_CONDITIONED = 0.01
_perturb = [False]


def perturbed(data, name):
    """The "$energy" group of a reference file with each number of e and g
    moved by PERTURBATION (signs by a fixed pattern of the file's name and
    the number's place), when the conditioning check asks for it."""
    if not _perturb[0]:
        return data
    at = data.index("$energy")
    seed = sum(ord(c) for c in name)
    count = [0]

    def move(match):
        count[0] += 1
        sign = 1.0 if math.sin(1.3 * (seed + count[0])) >= 0 else -1.0
        return "%.10f" % (float(match.group(0)) + sign * PERTURBATION)
    return data[:at] + re.sub(r"-?\d+\.\d{10}", move, data[at:])


def conditioning_check(name, fit, model):
    """Runs fit() (which returns the fitted set's text) again on perturbed
    references and compares its numbers with those of model: prints the
    largest relative change and flags the set when it exceeds
    ILL_CONDITIONED. Returns True when the set is well conditioned."""
    _perturb[0] = True
    try:
        other = fit()
    finally:
        _perturb[0] = False
    number = re.compile(r"-?\d+\.\d+(?:[eE][-+]?\d+)?")
    worst, where = 0.0, ""
    for a, b in zip(model.split("\n"), other.split("\n")):
        for x, y in zip(number.findall(a), number.findall(b)):
            x, y = float(x), float(y)
            size = max(abs(x), abs(y))
            if size > 1e-6 and abs(x - y) / size > worst:
                worst, where = abs(x - y) / size, " ".join(a.split()[:3])
    print("%s: conditioning: references moved by %g change a fitted parameter by at most %.2g %%%s"
          % (name, PERTURBATION, 100.0 * worst, " (%s)" % where if where else ""))
    if worst > ILL_CONDITIONED:
        print("%s: ILL-CONDITIONED: the fit moves by more than %g %% under a %g change of its references; "
              "regularise it (hold or tie the parameters along the flat directions)"
              % (name, 100.0 * ILL_CONDITIONED, PERTURBATION))
        return False
    return True


_corrections = {}


def reaction_corrections():
    """{training molecule: shift (hartree)} that the fits add to the B3LYP
    energies of its three structures, and {atomic number: constant}: the
    shift is the molecule's CCSD(T)/cc-pVDZ energy less its B3LYP one, less
    per atom its element's constant, the least-squares constants of that
    difference over the training molecules. The training reactions, whose
    atoms balance, then take the CCSD(T) reaction energies as their
    targets (B3LYP/def2-SVP's are systematically off, its bond separations
    too low), and every molecule's target moves from B3LYP by as little as
    one constant per element allows. The gradients stay B3LYP's."""
    if _corrections:
        return _corrections["shifts"], _corrections["constants"]
    # The CCSD(T)/cc-pVDZ (frozen core) energies of the training molecules at
    # their listed structures are kept beside the held-out sets' (computed by
    # bench/models/references.py KELVANE energies NAME ..., not here).
    sys.path.insert(0, os.path.join(ROOT, "bench", "models"))
    import compare_models  # noqa: E402  (the reader of the kept reference energies)
    ccsd_t = {m: e["CCSD(T)"] for m, e in compare_models.reference_energies().items()}
    missing = [m for m in FF_MOLECULES if m not in ccsd_t]
    if missing:
        fail("no CCSD(T) energy of %s in %s (bench/models/references.py KELVANE energies %s)"
             % (", ".join(missing), compare_models.REFERENCE_ENERGIES, " ".join(missing)))
    elements = sorted(SYMBOL)
    counts = {m: [sum(1 for z, _ in read_ff_structure(m) if z == e) for e in elements] for m in FF_MOLECULES}
    difference = {m: ccsd_t[m] - reference_energy(m + "_0") for m in FF_MOLECULES}
    # The normal equations of the constants, by elimination with partial
    # pivoting.
    n = len(elements)
    rows = [[sum(counts[m][i] * counts[m][j] for m in FF_MOLECULES) for j in range(n)]
            + [sum(counts[m][i] * difference[m] for m in FF_MOLECULES)] for i in range(n)]
    for i in range(n):
        pivot = max(range(i, n), key=lambda r: abs(rows[r][i]))
        rows[i], rows[pivot] = rows[pivot], rows[i]
        for r in range(i + 1, n):
            factor = rows[r][i] / rows[i][i]
            rows[r] = [x - factor * y for x, y in zip(rows[r], rows[i])]
    constants = [0.0] * n
    for i in reversed(range(n)):
        constants[i] = (rows[i][n] - sum(rows[i][j] * constants[j] for j in range(i + 1, n))) / rows[i][i]
    _corrections["constants"] = dict(zip(elements, constants))
    _corrections["shifts"] = {m: difference[m] - sum(c * k for c, k in zip(counts[m], constants))
                              for m in FF_MOLECULES}
    return _corrections["shifts"], _corrections["constants"]


def corrected(data, shift):
    """A reference file's text with its energy moved by shift (hartree)."""
    return re.sub(r"(\$energy\s+e = )(\S+)", lambda x: x.group(1) + "%.10f" % (float(x.group(2)) + shift), data,
                  count=1)


def stage_training(stage, typed, work, gradient_weights, stages=FF_STAGES):
    """The training list of a fit: its molecules' typed structures with their
    reference data as files in work (the listed structure's types and bonds
    at every structure), weighted per structure, then the molecules of
    earlier fits that its reactions hold (weight 0: only their energies enter
    the reactions); and the reactions, as the text of group "reaction"."""
    names = []
    for m in stages[stage]:
        group = typed[m].split("\n")
        for k, atoms in enumerate(ff_structures(read_ff_structure(m))):
            with open(reference_file("%s_%d" % (m, k)), encoding="ascii") as f:
                data = corrected(perturbed(f.read(), "%s_%d" % (m, k)), reaction_corrections()[0][m])
            coordinates = [l for l in data.split("\n")[1:] if l and not l.startswith("$")][:len(atoms)]
            lines = group[:2] + [" ".join(c.split()[:4]) + " " + " ".join(w for w in l.split() if "=" in w)
                                 for c, l in zip(coordinates, group[2:2 + len(atoms)])] + ["$end"]
            name = "%s_%d" % (m, k)
            with open(os.path.join(work, name), "w", encoding="ascii") as f:
                f.write("\n".join(lines) + "\n" + data[data.index("$energy"):])
            names.append("%s w = 1 * e, %g * g" % (name, gradient_weights[k]))
    known = set(x for s in stages[:stage + 1] for x in s)
    reactions, partners = "", []
    for left, right in FF_REACTIONS:
        molecules = list(left) + list(right)
        if all(m in known for m in molecules) and any(m in stages[stage] for m in molecules):
            partners += [m for m in molecules if m not in stages[stage] and m not in partners]
            reactions += reaction_term(left, right, FF_REACTION_WEIGHT)
    return names + ["%s_0 w * 0" % m for m in partners], reactions


def stage_input(stage, rows, fitted_before, typed, angles, work):
    """Training list, the parameters of the bond rows and angle classes this
    fit brings with their constraint functions, and its reactions."""
    names, reactions = stage_training(stage, typed, work, FF_GRADIENT_WEIGHTS, MM0_STAGES)
    present = set(t for m in [x for s in MM0_STAGES[:stage + 1] for x in s] for t in rows_of(typed[m]))
    new = [r for r in rows if r in present and r not in fitted_before and r[1] > 0]
    parameters = "".join(" " + " ".join("%s(%s,%d,%s)" % (name, a, v, b) for name in BOND_PARAMETERS) + "\n"
                         for a, v, b in new)
    functions = "".join(B2_BOUNDS[0] % r + B2_BOUNDS[1] % (r, r) for r in ("(%s,%d,%s)" % row for row in new))
    stage_angles = [a for m in MM0_STAGES[stage] for a in mm_rows({m: typed[m]}, read_ff_structure)[2]]
    brought, p, f = new_angle_classes(angles, stage_angles, fitted_before,
                                     lambda r, k: "h%ds(%s,%d,%s,%d,%s)" % ((k,) + r), VALUED_CLASSES)
    new += brought
    parameters += p
    functions += f
    return names, parameters, functions.replace("+ -", "- "), reactions, new


# The angle terms of the MM0 set: "ec" rows h0s + h1s P1 + h2s P2 (in the
# cosine of the angle; the arms' bond rows have no radial factor, aoo 0),
# one for every pair of arms that a centre type has in the training set,
# sharing their coefficients by the MM set's angle classes (angle_class)
# and zero at the class's zero angle (angle_class_terms), so that the bond
# rows carry the bond energies. Without them (the distorted structures'
# gradients at 0.01) the in-sample errors were 2.3 and 11.4 kcal/mol
# (atomisation energies, mean and largest) and 1.6 and 11.8 (training
# reactions: n-propylamine's bond separation), with them 1.6 and 6.3, 1.1
# and 8.7. The classes at the rings and at the amide carbon (angle_class's
# third item not 0) are not fitted, as in the MM set: a ring's angles are
# tied by its closure, and its ring bonds' rows carry its strain. Their
# rows keep the MM set's start terms (start_terms), which hold the rings'
# shapes: without them the three-rings' optimised ring bonds came out up
# to 0.045 A long in sample (methyloxirane's C-O), with them 0.025. The
# ring fit takes the classes of a ring bond and a heavy arm out of the
# ring from those start terms (FITTED_RING_CLASSES).
def mm0_angle_rows(model, angles):
    """The start set `model` with the angle rows (x, vx, centre, vy, y) of
    angles: the fitted ones' terms at zero, the held ones' (at the rings and
    the amide carbon) at their start terms."""
    rows = "".join(" %s %d %s %d %s " % r + ("%.10f %.10f %.10f\n" % start_terms(r) if angle_class(r)[2]
                                             else "0.0 0.0 0.0\n") for r in sorted(angles))
    return model[:-len("$end\n")] + "ec { h0s h1s h2s }\n" + rows + "$end\n"


def rebuild_arguments(doc):
    """The command line of the force-field rebuilds: (KELVANE, output folder,
    the number of fits of --stage K or None, whether --references was
    given). A fourth word after --stage K (the work folder of the QM
    rebuild's form) is taken and not used."""
    args = [a for a in sys.argv[1:] if a != "--references"]
    os.environ.setdefault("basis", os.path.join(ROOT, "basis"))
    only = None
    if len(args) in (3, 4) and args[1] == "--stage" and args[2] in ("1", "2", "3", "4"):
        only = int(args[2])
    elif len(args) not in (1, 2):
        sys.exit(doc)
    output = os.path.abspath(args[1]) if len(args) == 2 else os.path.join(ROOT, "data")
    if not os.path.isdir(output):
        fail("no output folder %s" % output)
    if not os.access(args[0], os.X_OK) or os.path.isdir(args[0]):
        fail("no program %s" % args[0])
    return os.path.abspath(args[0]), output, only, "--references" in sys.argv[1:]


def pairs_of(typed_group_text):
    """(row key, i, j) of the bonds of a typed group, keys (type, bond value,
    type) in the canonical order of the types, and of the geminal pairs of a
    hydrogen and another atom bonded to one centre, keys (type, 0, type)."""
    order = [n for _, _, n in FF_TYPES]
    names, listed = listed_bonds(typed_group_text)
    bonded = [[] for _ in names]
    found = []
    for i, j, v in listed:
        bonded[i].append(j)
        if j > i:
            a, b = sorted((names[i], names[j]), key=order.index)
            found.append(((a, v, b), i, j))
    for arms in bonded:
        for p, i in enumerate(arms):
            for j in arms[p + 1:]:
                if "H" in (names[i], names[j]) and j not in bonded[i]:
                    a, b = sorted((names[i], names[j]), key=order.index)
                    found.append(((a, 0, b), min(i, j), max(i, j)))
    return found


def rows_of(typed_group_text):
    return set(key for key, _, _ in pairs_of(typed_group_text))


def run_fit(kelvane, work, task, stage, parameters, names, functions, reactions, model, iterations=200):
    """One fit of a force-field rebuild by task MM0 or MM: the output (kept in
    the folder MAKE_MODELS_LOG names, for inspection)."""
    text = ("$control task=%s $end\n$optimize iter=%d tol=1e-8 print=-1 $end\n$parameter\n" % (task, iterations)
            + parameters
            + "$end\n$file\n& path = .\n" + FF_WEIGHTS + " ".join(names) + "\n$end\n")
    if functions:
        text += "$function\n" + functions + "$end\n"
    if reactions:
        text += "$reaction\n" + reactions + "$end\n"
    out = run(kelvane, work, "fit.inp", text + model)
    if os.environ.get("MAKE_MODELS_LOG"):
        with open(os.path.join(os.environ["MAKE_MODELS_LOG"], "%s-fit%d.out" % (task, stage + 1)), "w") as f:
            f.write(out)
    return out


def ff_fit(kelvane, work, stage, model, rows, fitted_before, typed, angles):
    names, parameters, functions, reactions, new = stage_input(stage, rows, fitted_before, typed, angles, work)
    out = run_fit(kelvane, work, "mm0", stage, parameters, names, functions, reactions, model, MM0_ITERATIONS)
    return compact(fitted_group(out, "fit %d" % (stage + 1))), new


def main():
    kelvane, output, only, refresh = rebuild_arguments(__doc__)
    # The reference data of both sets' training molecules (data/ff/reference/
    # is shared; --references of the full rebuild recomputes them all).
    write_references(kelvane, refresh, [m for s in MM0_STAGES[:only] for m in s])

    record = []

    def fit():
        with tempfile.TemporaryDirectory() as work:
            model, typed, rows, environments = ff_start_model(kelvane, work, MM0_SPLITS, MM0_STAGES, MM0_AFTER_RINGS)
            _, arms, _ = mm_rows(typed, read_ff_structure)
            angles = one_ring_size(all_angles(arms))
            model = mm0_angle_rows(model, angles)
            record[:] = [angle_record(typed, angles, MM0_MOLECULES, "")
                         + environment_record(environments, MM0_MOLECULES)]
            fitted = set()
            for stage in range(len(MM0_STAGES) if only is None else only):
                model, new = ff_fit(kelvane, work, stage, model, rows, fitted, typed, angles)
                fitted.update(new)
        return model
    model = fit()
    if only is not None:
        print(model, end="")
        return
    with open(os.path.join(output, FILE_NAME), "w", encoding="ascii") as f:
        f.write(FF_HEADER + model + record[0] + fragment_library(MM0_SPLITS, MM0_AFTER_RINGS))
    if not conditioning_check("make_mm0", fit, model):
        sys.exit(3)


if __name__ == "__main__":
    main()
