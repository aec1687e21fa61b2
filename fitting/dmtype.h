// Task DMTYPE: atoms and bonds of a training set classified by their blocks
// of the density matrix in each molecule's minimal MBF basis.
#pragma once

#include <cstdint>

namespace kelvane {

struct DmAtomRecord {
  double population;
  int32_t molecule, atom, z, l;
};
static_assert(sizeof(DmAtomRecord) == 24, "DmAtomRecord layout");

// The first atom has the smaller element number (equal: the lower index);
// vector from the second atom to the first (bohr).
struct DmBondRecord {
  double index;
  double vector[3];
  int32_t molecule, first, second, z1, z2, l1, l2, reserved;
};
static_assert(sizeof(DmBondRecord) == 64, "DmBondRecord layout");

// Default tables: highest l of the minimal basis and valence electrons per
// element (103 entries).
void par_default_dm_tables(int32_t* l, int32_t* o);
// Function offsets (N + 1, or null); the function count.
int32_t par_atom_function_offsets(int32_t* offsets, const int32_t* z, const int32_t* l, int32_t n);
// One record per atom with its population (printed " %8.5lf").
int32_t par_atom_records(DmAtomRecord* records, const double* density, const int32_t* offsets, const int32_t* z,
                         const int32_t* l, int32_t n, int32_t molecule);
// Records of the atom pairs whose bond index (sum of squared density
// couplings) exceeds the threshold; every index is printed.
int32_t par_bond_records(DmBondRecord* records, const double* density, const double* xyz, const int32_t* offsets,
                         const int32_t* z, const int32_t* l, double threshold, int32_t n, int32_t molecule);
// Class starts (count + 1 entries, or null) of sorted records; the count.
int32_t par_atom_classes(int32_t* starts, const DmAtomRecord* records, int32_t count);
int32_t par_bond_classes(int32_t* starts, const DmBondRecord* records, int32_t count);

// The task handler (every node).
void par_task_dmtype();

}  // namespace kelvane
