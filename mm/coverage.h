// Whether a molecule lies inside what a loaded force-field set describes.
//
// A set is fitted to bonds of the kinds it holds rows for. Two situations
// give numbers that mean nothing, and the energy alone does not show them:
//   - two atoms at bonding distance whose pair has no bond row in the set
//     (N2 in a set made from saturated molecules: no force at all; H2 in a
//     set whose typing never bonds two hydrogens: two free atoms);
//   - a bond well below the reference length of the row that governs it (a
//     double or triple bond given the row of a single bond).
// Both are found from what the loaded set holds, not from a list of
// molecules. Theory MM0 lets a pair without a row go without a bond term, so
// there the check prints one warning line; theory MM stops.
//
// A set may also record, in group "$mmangles", how many of its training
// molecules had an angle of each angle row's parameter class; an angle whose
// row has a count of 0 takes terms that no training molecule fixed (MM
// stops). The records of rings, bond environments and, for MM0, angles are
// checked in environments.h.
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

struct Mm0Data;
struct MmData;
struct Molecule;

// A bond counts as well below its row's reference length under this
// fraction of it (single C-C 1.53 A against the 1.34 A of a double bond is
// 0.88; a compressed single bond of a distorted structure stays above it).
constexpr double kMmShortBondFactor = 0.93;

// kMmNoValueRow (MM0): a listed bond whose value has no row of its type
// pair while other values of the pair have rows; the bond would take the
// pair's row without a value, which describes another bond.
// kMmUntrainedAngle (MM): an angle i-centre-j whose "ec" row (row) the
// set's angle record gives no training molecule.
enum MmCoverageKind : int32_t {
  kMmCovered = 0,
  kMmNoBondRow = 1,
  kMmShortBond = 2,
  kMmNoValueRow = 3,
  kMmUntrainedAngle = 4,
  kMmUnrecordedAngle = 5
};

// The first pair a set does not describe, and how many there are.
struct MmCoverageGap {
  int32_t kind;       // MmCoverageKind
  int32_t i, j;       // atoms, 0-based, i < j
  int32_t type_i, type_j;
  double r;           // distance, bohr
  double reference;   // reference length of the pair's row (kMmShortBond), bohr
  int32_t count;      // pairs with a gap of any kind
  int32_t value;      // the bond value (kMmNoValueRow)
  int32_t centre;     // centre atom of the angle i-centre-j (kMmUntrainedAngle)
  int32_t row;        // its "ec" row
};

// True when atoms of these atomic numbers r bohr apart are at bonding
// distance by the molecule input's covalent radii (the criterion of
// "connect" in the head of group "$molecule").
bool mm_at_bonding_distance(int32_t z1, int32_t z2, double r);

// MM0, full model: every pair at bonding distance or listed as bonded must
// have a bond row with a reference length (ro > 0 and a non-zero well, or
// the harmonic form), and a bonded pair must not lie under
// kMmShortBondFactor ro. Types are rows of the set's type table. Returns the
// number of gaps (the first in *gap).
int32_t mm0_find_coverage_gaps(MmCoverageGap* gap, const Mm0Data* model, const int32_t* types,
                               const double* coordinates, const int32_t* atomic_numbers,
                               const int32_t* bond_partners, const int32_t* bond_values, int32_t bond_slots,
                               int32_t n);
// MM: a pair at bonding distance that the bond list leaves unbonded needs a
// contact row ("eb" of bond value 0) of its classes (a listed bond whose
// value has no row the engine reports itself); a bond of the
// harmonic-over-r form ("eb" with m = -1) must not lie under
// kMmShortBondFactor o. Sets without any "eb" row are not checked (they
// describe no bonds). type_numbers are the set's types of the atoms, groups
// their classes; the bond list is the molecule's with bond values.
int32_t mm_find_coverage_gaps(MmCoverageGap* gap, const MmData* model, const int32_t* type_numbers,
                              const int32_t* groups, const double* coordinates, const int32_t* atomic_numbers,
                              const int32_t* bond_partners, const int32_t* bond_values, int32_t bond_slots,
                              int32_t n);

// MM: the bonded angles (pairs of listed bonds at one centre that the
// angle terms take) whose "ec" row has a count of 0 in trained (one count
// per "ec" row, -1 where the set records none). Returns the number of such
// angles (the first in *gap; i and j the outer atoms); those whose row has
// no count (-1) go to *unrecorded (kind kMmUnrecordedAngle) when given.
int32_t mm_find_angle_gaps(MmCoverageGap* gap, const MmData* model, const int32_t* trained, const int32_t* groups,
                           const int32_t* bond_partners, const int32_t* bond_values, int32_t bond_slots, int32_t n,
                           MmCoverageGap* unrecorded = nullptr);
// Reads group "$mmangles" of the open set file (from its start; the file's
// position is kept), the lines "X vx C vy Y count" of its angle rows, into
// counts (one per "ec" row, -1 where none is given). Returns 1, 0 when the
// file has no such group, -1 after printing the line that names no "ec"
// row of the set or has no count.
int32_t mm_read_angle_record(std::FILE* file, const MmData* model, int32_t* counts);
// The record of mm_read_angle_record under `name` (int32 row count, then
// the counts); nothing without the group; a faulty group stops the run.
void mm_store_angle_record(std::FILE* file, const MmData* model, const char* name);

// The checks of the theories, run on the master at the first evaluation of
// a run: MM0 prints one warning line for the first gap (with the count),
// MM prints the gap and stops the run.
void mm0_check_coverage(const Molecule* mol, const Mm0Data* model);
void mm_check_coverage(const Molecule* mol, const MmData* model);

// Ions and radicals. No force-field set holds rows for unpaired electrons:
// a multiplicity other than 1 stops the run (label "MM" or "MM0"). An MM0
// model that takes no total charge (the full, pair and harmonic models)
// stops for a charged molecule; the charge model and the general models
// equalise their charges to it. In MM the charges of the typed atoms
// (formal charges after ":" in the type names and the "qa" reference
// charges) must add up to the molecule's charge.
void mm_require_closed_shell(const Molecule* mol, const char* label);
bool mm0_model_takes_charge(int32_t eq);
void mm0_require_charge(const Molecule* mol, int32_t eq);
void mm_require_charge(const Molecule* mol, const MmData* model);

}  // namespace kelvane
