#!/usr/bin/env python3
"""Rebuilds the shipped MM force-field set data/mm-b3lyp.dat from scratch.

    make_mm.py KELVANE [OUTPUT_FOLDER] [--references]
    make_mm.py KELVANE --stage K      (the set after the first K fits, printed)

Reference method B3LYP/def2-SVP, as for the MM0 set, whose typing, training
molecules, structures and kept reference data (data/ff/, data/ff/reference/,
computed by make_mm0.py where missing or with --references) it shares. In
three steps:

1. Types and rows: the MM0 set's fragment library types every training
   molecule (types by element and number of bonded neighbours, CA for the
   aromatic six-rings, NA and CA for the five-rings of pyrrole and
   imidazole, bond values of their own for the conjugated single
   bonds of the environments of make_mm0.py's CONJUGATED_ENVIRONMENTS),
   with the set's own bond values 2 for the C-H bond of a carbonyl carbon
   and the C-C bond of a methyl and an alkene carbon (MM_SPLITS; the C-C
   bonds of an O-C-C-C-O chain take ONE_THREE_VALUE, which has no row,
   oxygen_chain);
   every bond gives a bond row b0 + b1 (r - o)^2 / r of its type pair and
   bond value (o the mean bonded distance), every centre type an angle row
   (a Legendre series c0 + c1 P1 + c2 P2 in the cosine of the angle) for
   every pair of the arms it has in the training set. No charges,
   multipoles, polarisabilities or torsions.
2. Start set: the atom energies of the B3LYP atoms (kept by the fits); the
   cut-off radii keep every non-bonded pair out of the pair list.
3. Three fits by task MM (the molecules of make_mm0.py's three fits), to
   energies and gradients (weights 1 and 0.3, 0.1, 0.03 for the listed,
   scaled and distorted structures) and to the hydrogenation and bond
   separation energies of the training molecules (weight 10; their
   CCSD(T)/cc-pVDZ energies, through the MM0 set's shifts of the B3LYP
   energies, make_mm0.reaction_corrections): b0, b1 and o
   of the bond rows (o only where a bond end is of an unsaturated type,
   SATURATED_TYPES) and c0, c1, c2 of the angle rows that each fit's
   molecules bring, but b0 of a row whose bond counts over the fit's
   molecules are a combination of those of the rows before it (the third
   fit's CA-H, N1-C2, N2-H and O2-C3 rows): the energies see b0 only
   through the bond counts, so such a b0 has no curvature, and fitted it
   left the third fit wandering without end (200 iterations at the trust
   radius, the objective flat, the b0 of C3=C3 at 8 Eh); held at its start
   value, the fit converges in 94 iterations to the same objective. The angle rows of one centre type share their
   parameters by the number of arms that end in hydrogen (H-C-H, H-C-X,
   X-C-Y), so that an angle the training set lacks takes those of its
   class; a constraint holds each angle term at zero at the centre's own
   angle (tetrahedral for C4, N3 and O2, 120 degrees for C3, CA and N2, 180
   for C2), so that the bond rows carry the bond energies, but the X-C-Y
   class at C4, which keeps a value of its own there (the 1,3 energy of a
   branch; its slope is held at zero instead). The angles at a
   five-ring form classes of their own, zero at 108 and 126 degrees and
   held at their start terms (make_mm0.angle_class, zero_cosine), as are
   those at the saturated rings, but the angles of a ring bond and a heavy
   arm out of the ring (a methyl on the ring), which are fitted
   (make_mm0.FITTED_RING_CLASSES), with a value of their own.

After "$mmdata" comes group "$mmangles", what the angle rows were fitted
on: per row the number of training molecules with an angle of its class
(make_mm0.angle_record); theory MM stops at an angle whose row has none.
Then groups "$mmrings" and "$mmbonds", the ring kinds and bond environments
of the training molecules (make_mm0.environment_record); theory MM stops on
a ring or bond environment they do not list.

The set ends with the fragment library, which types molecules given
without types and bonds (connect=3). Every run happens in a temporary
folder and only the data file goes to the output folder; the program's own
writer for the fitted set makes a rebuild from the same references on one
machine give the same bytes.
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from make_models import run  # noqa: E402
from make_mm0 import fitted_group, oxygen_chain  # noqa: E402
import make_mm0 as mm0  # noqa: E402  (the typing, structures and reference data of the MM0 set)

MM_FILE = "mm-b3lyp.dat"
# Gradient weight per structure (listed, scaled, distorted): with its angle
# terms the model can follow a distorted structure's gradient too.
MM_GRADIENT_WEIGHTS = [0.3, 0.1, 0.03]
# The least curvature (Eh/rad^2) of the angle classes away from the rings at
# C4, N3 and O2 (make_mm0.MIN_CURVATURE_TETRAHEDRAL says why). Chosen on the
# optimised training molecules and the in-sample figures: with the set
# before (0.01), the largest change of a 1-3 distance in an optimised
# training molecule came out 0.21 A on the mean over the molecules and
# 1.26 A at most, with seven pairs of non-bonded atoms closer than 1.6 A;
# at 0.05 and 0.1 up to 0.51 and 0.40 A with three and two such contacts.
# With this set's rules (largest 1-3 change, mean and largest, A; contacts;
# atomisation energies and training reactions against the fits' targets,
# kcal/mol; bond lengths, A): 0.12 0.07 / 0.33, 2 contacts, 1.0 / 5.6, 0.7
# / 5.8, 0.028; 0.13 0.06 / 0.26, 2 contacts (the O-H...O of
# 1,4-butanediol at 1.56 A against 1.82), 0.9 / 4.6, 0.7 / 5.6, 0.030;
# 0.14 0.06 / 0.14, none, 0.8 / 4.9, 0.7 / 5.4, 0.031 (glyoxal's C-C);
# 0.15 0.06 / 0.14, none, 0.9 / 5.0, 0.7 / 5.2, 0.032; the set before 1.2
# / 6.0, 0.7 / 5.9, 0.026. At 0.2 the fit went elsewhere (7.6 kcal/mol on
# a reaction, eleven contacts).
MM_TETRAHEDRAL_CURVATURE = 0.14
# The ring-substituent angle classes (make_mm0.FITTED_RING_CLASSES) keep a
# value of their own at their zero angle (the 1,3 energy of a branch on a
# four- to six-ring): with the methylated rings of the sixth training
# round the in-sample errors were 1.3 and 7.0 kcal/mol (atomisation
# energies, mean and largest) and 1.0 and 6.4 (training reactions) with
# every ring class held at its start terms, 1.2 and 6.6 and 0.9 and 6.1
# with these classes and the three-ring one fitted without a value, and
# 1.1 and 6.9 and 0.6 and 6.3 with a value (the three-ring class at its
# start terms, as make_mm0.FITTED_RING_CLASSES says why).
#
# In the MM set the three-ring's class of a ring bond and a heavy arm is
# fitted too (with a value), since the fifteenth round: with the substituted
# aziridine and oxirane in training, and the class at its start terms, the
# three-rings' rows could not hold aziridine bare and with two methyls
# (aziridine 5.7 kcal/mol and methyloxirane 4.7 above CCSD(T)'s bond
# separations, trans-2,3-dimethylaziridine 5.6 and 2,2,3-trimethyloxirane
# 4.7 below; the training reactions 0.9 / 5.7 over 84). Fitted, every
# three-ring molecule lies within 1.8 (atomisation against the fits'
# targets 0.9 / 5.0 kcal/mol over 99, reactions 0.7 / 5.5 over 84, bonds
# 0.004 / 0.032 A, against the set before the round at 0.8 / 4.9, 0.7 /
# 5.4 and 0.031 over 97 and 82; fitted without the two molecules 0.9 /
# 5.1 and 0.7 / 5.6). The methylated three-rings of the training set now
# tell the class's branch energy from the three-ring bond rows (their
# counts of ring bonds and ring substituents differ: methylcyclopropane,
# the methyl- and trimethyloxirane, the dimethylaziridine, the ring amines
# and alcohols with a methyl), which methylcyclopropane and methyloxirane
# alone did not.
MM_FITTED_RING_CLASSES = mm0.FITTED_RING_CLASSES + (("C4", 0, 10 + 3),)
#
# The class of two heavy arms at a saturated carbon (X-C4-Y) keeps a value
# of its own at the tetrahedral angle too, as in the MM0 set
# (make_mm0.VALUED_CLASSES: the 1,3 energy of a branch): held at zero, the
# set left 1-propanol and isobutane 6.5 and 4.9 kcal/mol above their
# targets in sample (their bond separations 6.1 and 4.6 too low), and
# 2-methyl-1-propanol and 2-methyl-1,2-propanediol, which have both kinds,
# 10.6 and 24.5 above theirs; with the value (the training molecules
# before the eighth round) 1-propanol came out 1.2 below and isobutane 1.3
# above, and the in-sample errors 1.0 and 4.7 kcal/mol (atomisation
# energies, mean and largest) and 0.4 and 4.0 (training reactions)
# against 1.1 and 7.6 and 0.7 and 7.2.
# Bond values of the MM set's own (its fragment library's lines, placed
# before the diene's and the ring's): the C-H bond of a carbonyl carbon
# (formyl: aldehydes, formamide, H2CO) and the C-C bond of a methyl carbon
# and an alkene carbon (allyl: propene, 2-butene) get the value 2, so that
# they have rows of their own: the C-H of an aldehyde is 0.02 A longer
# than that of an alkene, and the C-C next to a C=C 0.02 A shorter than
# the one next to a C=O, which one row each could not both give.
#
# A methyl on a carbonyl carbon keeps the value 1 of the acyl bond (acetone's
# row) when that carbon also bears a C=C (the acyl line after the allyl
# line): methyl vinyl ketone's CH3-C(=O) took the allyl value before and,
# with the energies of 2-butene's row, came out 45 kcal/mol off in its
# hydrogenation (a fault seen on the second held-out set).
#
# The C-C bond of two saturated carbons that each bear an ether or alcohol
# oxygen (O-C-C-O: a vicinal diol, glycol ethers) gets the value
# VICINAL_VALUE, a row of its own fitted on 1,2-propanediol: on the C-C row
# of the open chains that molecule came out 9.6 kcal/mol above B3LYP in its
# own fit (a trial with diethyl ether too), with it 0.4. The rings' lines
# come later and keep the ring bonds' values. After it, the secondary
# carbinol's C-H value (make_mm0.secondary_carbinol, fitted on 2-butanol and
# 1,2-propanediol), whose fragments write the vicinal value back.
VICINAL_VALUE = 15
# The C-C bonds of a chain whose first and third carbons each bear an
# alcohol or ether oxygen (O-C-C-C-O: a 1,3-diol, its ethers) take a value
# for which the set has no row, so that MM stops, naming the bond: no
# training molecule has the environment, and the set put 1,3-propanediol
# (of the fifth held-out set) 15.6 kcal/mol above B3LYP without a word. The
# MM0 set keeps the open chains' rows there (6.1 kcal/mol above B3LYP,
# inside its bound; with a value without a row MM0 would warn and drop the
# bonds' terms). Its fragment comes after the others, so that a glycerol's
# C-C bonds carry it from either end. A chain between an amine nitrogen and
# an alcohol or ether oxygen (N-C-C-C-O: 3-amino-1-propanol, whose O-H
# reaches the N across it) takes the same value: no training molecule has
# it either, and the set put 3-amino-1-propanol (of the eleventh held-out
# set) 14.4 kcal/mol above its target without a word. Its fragment comes
# before the amino alcohols' lines of AMINO_OXY_VALUE (make_mm0.py, fitted
# on 3-amino-2-methyl-1-propanol), which write their value over it for an
# amine nitrogen and an O-H oxygen, and before the amines' and ethers'
# lines, which write their C-N and C-O values back; so the chain stops
# only with an ether oxygen or an amide nitrogen at its ends. A chain of four
# carbons between the two (N-C-C-C-C-O: 4-amino-1-butanol, whose O-H reaches
# the N across a seven-membered ring) takes it at every end: no training
# molecule has it, and the set put 4-amino-1-butanol (of the twelfth
# held-out set) 16.9 kcal/mol above its target without a word. So does a
# chain of four carbons between two such oxygens (O-C-C-C-C-O: the set put
# 1,4-butanediol, its O-H...O 1.82 A, 14.2 kcal/mol above B3LYP/def2-SVP
# without a word). Since the amino alcohols' lines of AMINO_OXY4_VALUE
# (fitted on 5-amino-2-pentanol) and the 1,4-diols' of DIOL4_VALUE (fitted
# on 1,4-butanediol, after the four-carbon dioxy line and before the
# three-carbon one, so that a chain with both keeps the stop) write their
# values over these, the four-carbon chains stop only with an ether oxygen
# or an amide nitrogen at an end. A chain of four carbons between two amine
# nitrogens (N-C-C-C-C-N) takes it too, and no line writes a value over it:
# no training molecule has it. The three-carbon chain (N-C-C-C-N) took it
# until the thirteenth round, after the set had put 1,3-diaminopropane (of
# the fifteenth held-out set), an N-H donating to the other N, 11.8
# kcal/mol above B3LYP/def2-SVP without a word; the two- and three-carbon
# chains now take make_mm0.DIAMINE_VALUES. The two-carbon amino alcohols'
# lines (make_mm0.AMINO_ALCOHOL_VALUE) come after the N-C-C-C-O and
# N-C-C-C-C-O stops, so that a CH2OH on the ring carbon beside a ring's N
# ((azetidin-2-yl)methanol, whose O-C-C-N also runs round the ring as an
# N-C-C-C-C-O chain) keeps the amino alcohols' value on its C-C; an open
# chain keeps its stop on the bonds the shorter unit does not share. Before,
# the stop stayed on that bond of the training molecule, the round's first
# fit gave the stop value a row, and MM described (oxiran-2-yl)methanamine
# (held out) without a word: make_mm0.ff_start_model now refuses a training
# bond of that value.
ONE_THREE_VALUE = mm0.UNTRAINED_VALUE
# The C-O bond of an alcohol's O-H on a carbon of a saturated three- or
# four-ring of carbons (make_mm0.ring_amine_splits, fitted on
# 1-methylcyclopropan-1-ol) and the C-C bond between such a ring carbon and
# a saturated carbon bearing a primary amine (make_mm0.ring_methylene_splits,
# fitted on cyclobutylmethanamine) take values of their own in the MM set:
# on the open chains' rows those two training molecules pulled the rings'
# rows and the ring-substituent angle classes off methylcyclopropane's and
# 1,1-dimethylcyclobutane's (their bond separations came out 3.8 and 3.6
# kcal/mol below CCSD(T)'s in the round's first fit, methylcyclopropane's
# and 1,1-dimethylcyclobutane's 3.6 and 4.1 above; with the values every one
# lies within 2.2). A CH2-O on such a ring (cyclobutylmethanol) keeps the
# open chains' value: no training molecule has it. The MM0 set keeps the
# open chains' values here: its C4 type has no local bond number left
# (make_mm0.DIOL4_VALUE).
RING_ALCOHOL_VALUE = 29
RING_METHYLENE_VALUE = 30
# So do, in the MM set, the C-C bond between such a ring carbon and a
# saturated carbon bearing an alcohol's O-H (fitted on
# (trans-2-methylcyclopropyl)methanol) and the C-C bond between a carbon of a
# saturated four-ring of carbons and a CH2-CH2-X chain, X a primary amine or
# an O-H (fitted on 2-cyclobutylethanamine and 2-cyclobutylethanol). On the
# open chains' rows (the twelfth round's first fit) those three molecules
# came out 4.7, 2.8 and 2.0 kcal/mol below CCSD(T) in their bond separations
# and pulled the rings' rows: methylcyclopropane's and
# 1,1-dimethylcyclobutane's bond separations went from 0.3 and 2.2 to 4.2 and
# 4.5 kcal/mol above CCSD(T)'s, the reactions from 0.7 / 5.5 to 0.9 / 6.5;
# with the values every ring molecule lies within 2.2 and the reactions 0.7 /
# 5.9. The CH2-CH2-X value stays on four-rings, where the training molecules
# have it.
RING_CARBINOL_VALUE = 31
RING_ETHYLENE_VALUE = 32
# The C-H bond of a primary amine's carbon that bears one hydrogen and two
# saturated carbons (pentan-3-amine; the CH-NH2 of a ring amine too) takes a
# value of its own in the MM set, as the secondary carbinol's C-H does
# (make_mm0.secondary_carbinol): on the primary amines' rows pentan-3-amine
# came out 3.0 kcal/mol below CCSD(T)'s bond separation in its own fit. The
# fragment comes right after the secondary carbinol's, whose C-C values it
# shares (1), and before the lines that write chain and ring values. The
# MM0 set has no local bond number left on its C4 type for it.
SECONDARY_AMINE_CARBON_VALUE = 35
# The C-O bonds of two alcohols' O-H oxygens on neighbouring carbons of a
# saturated three- or four-ring of carbons (trans-cyclopropane-1,2-diol,
# trans-cyclobutane-1,2-diol) take a value of their own in the MM set: the
# chain lines of the diols (O-C-C-C-O, O-C-C-C-C-O around the ring) write
# those C-O bonds back to the open chains' value, and on that row the
# four-ring diol came out 3.5 kcal/mol below CCSD(T)'s bond separation and
# pulled the four-rings' rows (1,1-dimethylcyclobutane from 2.3 to 3.5
# above). The fragments come after every chain line; the rings' lines,
# later still, write the ring bonds' values back.
RING_DIOL_VALUES = {3: 36, 4: 37}


# The C-C bond of an N-(2-hydroxyethyl) on the N of a saturated three- or
# four-ring (2-(azetidin-1-yl)ethanol, 1-(aziridin-1-yl)propan-2-ol, the
# O-H donating to the ring N) takes a value of its own in the MM set: on
# the open amino alcohols' row (AMINO_ALCOHOL_VALUE) the two came out 1.5
# and 1.3 kcal/mol above CCSD(T)'s bond separations and pulled the training
# 1-amino-2-propanol from on its target to 2.1 below. The fragments come
# right after the open amino alcohols'; the MM0 set keeps their value (its
# C4 type has no local bond number left).
RING_AMINO_ALCOHOL_VALUE = 39


def ring_amino_alcohol_splits(value=RING_AMINO_ALCOHOL_VALUE, sizes=mm0.RING_AMINE_SIZES):
    """The fragment lines of an alcohol's O-H oxygen (atom 1) and the N
    (atom 4) of a saturated ring of `sizes` atoms, the N's ring carbons
    atoms 5 on, at the ends of a chain of two saturated carbons (atoms 2
    and 3), whose C-C bond takes value."""
    lines = ()
    for size in sizes:
        ring = mm0.SMALL_RING_VALUES[size]
        lines += ((" @ ring%d-amino-alcohol 0 %d %d 0" % (size, size + 4, size + 7),
                   " 8 2 %d 0 * : O2 1 1" % (size + 4)) + mm0.chain_lines(2, value)
                  + (" 7 3 5 %d 0 * : N3 1 %d %d" % (size + 3, ring, ring),)
                  + mm0.ring_path(5, size + 3, ring) + (" 1 -1 * : H",))
    return lines


# The C-N bond of a secondary amine's N on a carbon of a saturated three-
# or four-ring of carbons (N-ethylcyclopropanamine) takes a value of its own
# in the MM set, as the primary amines' there do (make_mm0.RING_AMINE_VALUE):
# on the open chains' secondary-amine row (both in the third fit,
# make_mm0.SATURATED_IN_THIRD) it came out 2.3 kcal/mol below CCSD(T)'s
# bond separation and the training N-methylethylamine 2.2 above (0.2 below
# before the round); with it both lie within 0.2. The fragments come after the amines' lines
# (make_mm0.SATURATED_SPLITS), which write the open chains' value on every
# C-N of a secondary amine; the N's other C-N keeps it.
RING_SECONDARY_AMINE_VALUE = 40


def ring_secondary_amine_splits(value=RING_SECONDARY_AMINE_VALUE, sizes=mm0.RING_AMINE_SIZES):
    """The fragment lines of a secondary amine's N (its H and a saturated
    carbon) on a carbon of a saturated ring of `sizes` carbons, its bond to
    the ring taking value."""
    return sum(((" @ ring%d-secondary-amine 0 %d %d 0" % (size, size + 3, size + 4),) + mm0.ring_lines(size, value)
                + (" 7 1 %d %d 0 * : N3 %d %d 1" % (size + 2, size + 3, value, mm0.AMINE_VALUES[2]),
                   " 6 -4 * : C4", " 1 -1 * : H") for size in sizes), ())


# The C-C bond between a CH2OH and the carbon of an azetidine across the
# ring from its N (azetidin-3-yl methanols, whose O-H reaches the N across
# the ring) takes a value of its own in the MM set: the three-carbon amino
# alcohols' lines give it AMINO_OXY_VALUE (make_mm0.py), the open chain's
# row, on which (1-methylazetidin-3-yl)methanol came out 2.4 kcal/mol
# below CCSD(T)'s bond separation (the molecule too high) and
# 3-amino-2-methyl-1-propanol 0.8 above; with the value both lie within
# 0.3, and so does the twenty-second round's
# (3-methylazetidin-3-yl)methanol. The fragment names the bond from both
# ends and comes right after those lines; the MM0 set keeps their value
# (its C4 type has no local bond number left).
RING4_AMINO_OXY_VALUE = 41
RING4 = mm0.SMALL_RING_VALUES[4]


def ring4_across_from(ring_z, value):
    """The fragment lines of a saturated four-ring, atoms 1 to 4, whose atom
    3 is ring_z (7 an amine N, 8 an ether O) and whose atom 1, the carbon
    across the ring from it, lists atom 5 too, its bond there taking value."""
    lines = mm0.ring_atom_lines((6, 6, ring_z, 6))
    lines[0] = " 6 2 4 5 -1 * : C4 %d %d %d" % (RING4, RING4, value)
    return tuple(lines)


RING4_AMINO_OXY = ((" @ ring4-amino-oxy 0 7 13 0",) + ring4_across_from(7, RING4_AMINO_OXY_VALUE)
                   + (" 6 1 6 -2 * : C4 %d 1" % RING4_AMINO_OXY_VALUE,) + mm0.end_group(8, 6, 1, 5))
# The bond of an alcohol's O-H or a primary amine's N on the carbon of a
# saturated four-ring across the ring from its N or O (azetidin-3-ols,
# oxetan-3-amines) takes a value of its own in the MM set, one for each: on
# the open chains' alcohol row the twenty-third round's
# 3-methylazetidin-3-ol came out 5.8 kcal/mol below CCSD(T)'s bond
# separation (the molecule too high), and on the primary amines' row
# 3-methyloxetan-3-amine 3.1 below, oxetane then 3.2 above; with the values
# both lie within 0.1 and oxetane 2.1 above. The fragments name every bond
# from both ends and come right after the CH2OH's; the MM0 set keeps the
# open chains' rows (its C4 type has no local bond number left).
RING4_ACROSS_VALUES = {(8, 7): 42, (7, 8): 43}


def ring4_across(z, ring_z):
    """The fragment lines of an alcohol's O-H (z 8) or a primary amine's NH2
    (z 7) on the carbon of a saturated four-ring across from its ring atom
    ring_z (7 an amine N, 8 an ether O), the bond taking its value of
    RING4_ACROSS_VALUES."""
    value, hydrogens = RING4_ACROSS_VALUES[(z, ring_z)], 9 - z
    return ((" @ ring4-across-%s 0 %d %d 0" % ({8: "alcohol", 7: "amine"}[z], 5 + hydrogens, 10 + hydrogens),)
            + ring4_across_from(ring_z, value) + mm0.end_group(z, 5, value, 1))


RING4_ACROSS = ring4_across(8, 7) + ring4_across(7, 8)


SECONDARY_AMINE_CARBON = ((" @ secondary-amine-carbon 0 7 7 0",
                           " 6 2 5 6 7 0 * : C4 1 %d 1 1" % SECONDARY_AMINE_CARBON_VALUE) + mm0.end_group(7, 2)
                          + (" 1 1 0 * : H %d" % SECONDARY_AMINE_CARBON_VALUE, " 6 -4 * : C4", " 6 -4 * : C4"))


def ether_chain(name, carbons, value):
    """The fragment lines of a chain of `carbons` saturated carbons between
    two ether oxygens, each bonded to a saturated carbon beyond the chain
    (C-O-C-...-C-O-C), its C-C bonds taking value."""
    last = carbons + 2
    return ((" @ %s 0 %d %d 0" % (name, last + 2, 2 * (last + 1)), " 8 2 %d 0 * : O2 1 1" % (last + 1))
            + mm0.chain_lines(carbons, value)
            + (" 8 %d %d 0 * : O2 1 1" % (carbons + 1, last + 2), " 6 1 -3 * : C4 1", " 6 %d -3 * : C4 1" % last))


# The C-C bond between two ether oxygens (C-O-C-C-O-C: 1,2-dimethoxyethane)
# takes ONE_THREE_VALUE too, for which the set has no row, so that MM stops
# there: the training molecules have the O-C-C-O chain only with two O-H
# ends (1,2-propanediol), on whose vicinal value the set put
# 1,2-dimethoxyethane (of the eighth held-out set) 8.7 kcal/mol below its
# target without a word, and 11.1 below once the angle classes at
# saturated centres were held stiff (MM_TETRAHEDRAL_CURVATURE), past the
# 10 kcal/mol within which the set must speak. The other fitted numbers
# do not move. The library holds 101 fragments of the 128 it may hold
# (make_mm0.bond_fragments gives every bond its value 1 in 12 of them).
MM_SPLITS = (" @ formyl 0 3 4 0", " 1 2 0 * : H 2", " 6 1 3 -1 * : C3 2 1", " 8 2 0 * : O1 1",
             " @ allyl 0 3 4 0", " 6 2 -3 * : C4 2", " 6 1 3 -1 * : C3 2 1", " 6 2 -2 * : C3 1",
             " @ acyl 0 3 4 0", " 6 2 -3 * : C4 1", " 6 1 3 -1 * : C3 1 1", " 8 2 0 * : O1 1",
             ) + mm0.AMIDE_ACYL_SPLIT + oxygen_chain("vicinal", 2, VICINAL_VALUE) \
    + mm0.secondary_carbinol(VICINAL_VALUE) + SECONDARY_AMINE_CARBON \
    + oxygen_chain("amino-oxy-1-3", 3, ONE_THREE_VALUE, 7) + oxygen_chain("amino-oxy-1-4", 4, ONE_THREE_VALUE, 7) \
    + mm0.amino_alcohol_splits() + ring_amino_alcohol_splits() \
    + mm0.diamine_splits(mm0.DIAMINE_VALUES) + oxygen_chain("diamino-1-4", 4, ONE_THREE_VALUE, 7, 7) \
    + mm0.amino_oxy_splits() + RING4_AMINO_OXY + RING4_ACROSS \
    + mm0.ring_amine_splits() + mm0.ring_amine_splits(8, RING_ALCOHOL_VALUE, "alcohol") \
    + mm0.ring_methylene_splits(RING_METHYLENE_VALUE) + mm0.ring_methylene_splits(RING_CARBINOL_VALUE, 8, "alcohol") \
    + mm0.ring_methylene_splits(RING_ETHYLENE_VALUE, 7, "amine", 2, (4,)) \
    + mm0.ring_methylene_splits(RING_ETHYLENE_VALUE, 8, "alcohol", 2, (4,)) \
    + mm0.SATURATED_SPLITS + ring_secondary_amine_splits() \
    + oxygen_chain("dioxy-1-4", 4, ONE_THREE_VALUE) + mm0.diol_splits() + oxygen_chain("dioxy-1-3", 3, ONE_THREE_VALUE) \
    + ether_chain("diether-1-2", 2, ONE_THREE_VALUE) + mm0.ring_diol_splits(RING_DIOL_VALUES)
# The C-O bonds of two alcohols' O-H oxygens on opposite carbons of a
# saturated four-ring of carbons (O-C-C-C-O across the ring, fitted on
# trans-cyclobutane-1,3-diol) take a value of their own in the MM set; the
# ring bonds keep the four-ring's. Its ethers and an ether beside an
# alcohol there take ONE_THREE_VALUE, so that MM stops there, as on the
# open O-C-C-C-O chain: no training molecule has them, the rings' lines
# write the chain's stop over with the four-ring's value, and on that row
# the set put cis-cyclobutane-1,3-diol (of the blind twenty-fifth held-out
# set) 8.6 kcal/mol off its target without a word, before the diol was
# trained. The lines come after the rings' (make_mm0.fragment_library's
# after_rings) and write every bond they name from both ends; the diol's
# fragment comes after the stop's and writes its values over them.
RING_DIOL13_VALUE = 38


def ring4_dioxy_1_3(name, ring, value, hydroxyls):
    """The fragment lines of a saturated four-ring of carbons (atoms 1 to 4)
    with an oxygen on atoms 1 and 3 (5 and 6), its ring bonds taking ring
    and its C-O bonds value; with hydroxyls the oxygens are two alcohols'
    (each followed by its hydrogen: atoms 5 to 8), else atoms 5 and 6, each
    with any second neighbour."""
    oxygens = (mm0.end_group(8, 5, value) + mm0.end_group(8, 7, value, 3) if hydroxyls
               else (" 8 1 -1 * : O2 %d" % value, " 8 3 -1 * : O2 %d" % value))
    atoms, second = (8, 7) if hydroxyls else (6, 6)
    return ((" @ %s 0 %d %d 0" % (name, atoms, atoms + 6),
             " 6 2 4 5 -1 * : C4 %d %d %d" % (ring, ring, value), " 6 1 3 -2 * : C4 %d %d" % (ring, ring),
             " 6 2 4 %d -1 * : C4 %d %d %d" % (second, ring, ring, value), " 6 1 3 -2 * : C4 %d %d" % (ring, ring))
            + oxygens)


MM_AFTER_RINGS = ring4_dioxy_1_3("ring4-dioxy-1-3", ONE_THREE_VALUE, ONE_THREE_VALUE, False) \
    + ring4_dioxy_1_3("ring4-diol-1-3", mm0.SMALL_RING_VALUES[4], RING_DIOL13_VALUE, True)
MM_HEADER = ("# MM force field for H, C, N and O in saturated and unsaturated molecules\n"
             "# (types by element and number of bonded neighbours, the bond rows and\n"
             "# angle rows of the typed training molecules), fitted by task MM to\n"
             "# B3LYP/def2-SVP energies and gradients of %d small molecules at three\n"
             "# structures each (scripts/make_mm.py; inputs in data/ff/). Molecules\n"
             "# need connect=3 in the head of their $molecule group (the fragment\n"
             "# library below types them).\n" % len(mm0.FF_MOLECULES) + mm0.TARGET_LINES
             + mm0.ARITHMETIC_LINE)


# The bond rows between these types (the bonds of saturated molecules) keep
# their start value of o, the mean of the row's bonded distances in the
# training molecules' listed structures (most of them B3LYP/def2-SVP
# optima). The set has no term that couples a bond's length to anything
# else (the angle terms see the angles alone, and no pair terms act), so
# each bond's optimised length is its row's o. Fitted, o served the
# energies: the C4-C4 row's moved to 1.516 A (the mean of its 39 bonds in
# the listed structures 1.527) and the ethers' C-O to 1.401 (1.408), so that
# 2,3-dimethylbutane's central C-C (1.555) came out 0.040 A short on the
# eighth held-out set, tert-butyl methyl ether's C-O 0.035 on the seventh
# and ethyl formate's alkoxy O-C 0.032 on the third. Held, the in-sample
# bonds are 0.004 / 0.028 A (mean / largest; 0.005 / 0.031 fitted), the
# largest bond error of every held-out set at most 0.028, and the
# in-sample energies 1.0 / 5.5 kcal/mol (atomisation, against the fits'
# targets) and 0.4 / 4.7 (training reactions), against 1.0 / 4.7 and 0.4
# / 3.9 fitted. Held for every row, the optimisations of benzaldehyde and
# aniline did not converge, so the rows of unsaturated types are fitted.
SATURATED_TYPES = {"C4", "N3", "O2", "H"}


def mm_start_model(typed, atoms_of):
    lengths, arms, _ = mm0.mm_rows(typed, atoms_of)
    angles = mm0.all_angles(arms)
    types = "".join("  %d %s\n" % (z, n) for z, _, n in mm0.FF_TYPES)
    energies = {z: mm0.reference_energy("atom-" + mm0.SYMBOL[z]) for z in mm0.SYMBOL}
    text = "$mmdata\nta\n" + types + "ea { e }\n" + "".join(" %s %.10f\n" % (n, energies[z]) for z, _, n in mm0.FF_TYPES)
    text += "fa { r0 }\n" + "".join(" %s 1.0\n" % n for _, _, n in mm0.FF_TYPES)
    text += "qa { cq q a b c6 u1 u2 u3 m6 }\n" + "".join(" %s 0.0 0.0 1.0 0.0 0.0 0.0 1.0 0.0 0\n" % n
                                                       for _, _, n in mm0.FF_TYPES)
    text += "eb { b0 b1 o mv m }\n" + "".join(" %s %d %s -0.15 0.35 %.4f 0 -1\n" % (a, v, b, sum(r) / len(r))
                                            for (a, v, b), r in sorted(lengths.items()))
    text += "cb { a o m }\n" + "".join(" %s %d %s 0.0 0.0 0\n" % arm for arm in sorted(arms))
    text += "ec { c0 c1 c2 m }\n"
    for row in sorted(angles):
        text += " %s %d %s %d %s %.10f %.10f %.10f -1\n" % (row + mm0.start_terms(row))
    return text + "$end\n", angles


def dependent_constants(stage, typed, rows):
    """The bond rows of a fit whose constant b0 the fit cannot determine: b0
    adds the same energy to every structure of a molecule once per bond, so
    the energies see only the molecules' bond counts, and a row whose counts
    over the fit's molecules are a combination of those of the rows before
    it would leave the fit a direction without curvature, along which its
    steps wander without end. Those rows keep the start value of b0."""
    counts = []
    for row in rows:
        column = []
        for m in mm0.FF_STAGES[stage]:
            lengths, _, _ = mm0.mm_rows({m: typed[m]}, mm0.read_ff_structure)
            column.append(float(len(lengths.get(row[1:], []))))
        counts.append(column)
    basis, held = [], set()
    for row, column in zip(rows, counts):
        v = column[:]
        for b in basis:
            k = max(range(len(b)), key=lambda i: abs(b[i]))
            f = v[k] / b[k]
            v = [x - f * y for x, y in zip(v, b)]
        if max(abs(x) for x in v) > 1e-9:
            basis.append(v)
        else:
            held.add(row)
    return held


def mm_stage_input(stage, typed, angles, fitted, work):
    """Training list, parameters (bond rows and angle classes that this fit's
    molecules bring), the zero-angle constraints and the reactions."""
    names, reactions = mm0.stage_training(stage, typed, work, MM_GRADIENT_WEIGHTS)
    parameters, functions, new, present = "", "", [], set()
    for m in mm0.FF_STAGES[stage]:
        l_m, _, a_m = mm0.mm_rows({m: typed[m]}, mm0.read_ff_structure)
        present |= set(("eb",) + r for r in l_m) | set(("ec",) + a for a in a_m)
    new_bonds = [r for r in sorted(r for r in present if r[0] == "eb") if r not in fitted]
    held = dependent_constants(stage, typed, new_bonds)
    for row in new_bonds:
        new.append(row)
        a, v, b = row[1:]
        parameters += " " + " ".join("eb[%s:%d:%s]%s" % (a, v, b, c) for c in ("b0", "b1", "o")
                                     if (c != "b0" or row not in held) and (c != "o" or {a, b} - SATURATED_TYPES)) + "\n"

    # The ring classes keep their start terms (c1 = c2 = 0.05, zero at the
    # ring's angles): a ring's angles are tied by its closure, the energies
    # see only their combinations, and fitted, imidazole's N2 ring angle
    # turned concave (c2 -2.0) and its optimisation did not converge. The
    # ring bonds' own rows carry the strain. The classes of a ring bond and
    # a heavy arm out of a saturated ring (make_mm0.FITTED_RING_CLASSES) are
    # fitted, with a value of their own.
    brought, p, f = mm0.new_angle_classes(angles, [r[1:] for r in present if r[0] == "ec"], fitted,
                                         lambda r, k: "ec[%s:%d:%s:%d:%s]c%d" % (r + (k,)), mm0.VALUED_CLASSES,
                                         MM_TETRAHEDRAL_CURVATURE, MM_FITTED_RING_CLASSES)
    new += brought
    parameters += p
    functions += f
    return names, parameters, functions, reactions, new


def mm_fit(kelvane, work, stage, model, typed, angles, fitted):
    names, parameters, functions, reactions, new = mm_stage_input(stage, typed, angles, fitted, work)
    out = mm0.run_fit(kelvane, work, "mm", stage, parameters, names, functions.replace("+ -", "- "), reactions, model)
    return fitted_group(out, "fit %d" % (stage + 1), "$mmdata"), new


def main():
    kelvane, output, only, refresh = mm0.rebuild_arguments(__doc__)
    if only is not None and only > len(mm0.FF_STAGES):
        sys.exit("make_mm.py: the MM set has %d fits, not %d" % (len(mm0.FF_STAGES), only))
    mm0.write_references(kelvane, refresh, None if only is None else [m for s in mm0.FF_STAGES[:only] for m in s])

    record = []

    def fit():
        with tempfile.TemporaryDirectory() as work:
            _, typed, _, environments = mm0.ff_start_model(kelvane, work, MM_SPLITS, after_rings=MM_AFTER_RINGS)
            model, angles = mm_start_model(typed, mm0.read_ff_structure)
            fitted = set()
            record[:] = [mm0.angle_record(typed, angles) + mm0.environment_record(environments, mm0.FF_MOLECULES)]
            for stage in range(len(mm0.FF_STAGES) if only is None else only):
                model, new = mm_fit(kelvane, work, stage, model, typed, angles, fitted)
                fitted.update(new)
        return model
    model = fit()
    if only is not None:
        print(model, end="")
        return
    with open(os.path.join(output, MM_FILE), "w", encoding="ascii") as f:
        f.write(MM_HEADER + model + record[0] + mm0.fragment_library(MM_SPLITS, MM_AFTER_RINGS))
    if not mm0.conditioning_check("make_mm", fit, model):
        sys.exit(3)


if __name__ == "__main__":
    main()
