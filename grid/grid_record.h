// The molecular integration grid (record "Grid") and the grid given per
// element (record "sGrid"), with their record writers and readers.
//
// A Grid describes two grids over the same atoms and radial shells; they
// differ in accuracy, cut-off and the angular code of each shell. A grid
// selector argument of the grid walkers picks grid 1 (non-zero, index 0 of
// each pair) or grid 2 (zero, index 1).
#pragma once

#include <cstdint>

#include "molecule/grid_input.h"

namespace kelvane {

// One pool block: this head, then the arrays its pointers address.
struct Grid {
  double accuracy[2];    // grid 1, grid 2
  double cutoff[2];      // screening thresholds of grid 1, grid 2
  int32_t partition;     // 0 "OLD", -1 "NEW", k > 0 fuzzy cells with k smoothing steps
  int32_t natoms;
  int32_t nshells;       // radial shells over all atoms
  int32_t npoints[2];    // total points of grid 1, grid 2
  int32_t use43;         // non-zero: the construction integrates Slater exchange
  int32_t* shell_count;  // natoms
  double* frame;         // 9 per atom, rows are the atom's axes
  double* radial_scale;  // natoms, bohr
  int32_t** atom_codes;  // natoms: first code pair of each atom (rebuilt at every read)
  int32_t* atom_points;  // 2 per atom
  int32_t* codes;        // 2 per shell: Lebedev sizes of grid 1 and grid 2
};

// Bytes of record "Grid" for N atoms and S shells.
inline int64_t grid_record_bytes(int32_t natoms, int32_t nshells) {
  return 56 + 92 * static_cast<int64_t>(natoms) + 8 * static_cast<int64_t>(nshells);
}

// A new pool block for a Grid of N atoms and S shells with its arrays
// cleared and its pointers set, `atom_codes` included once `shell_count` is
// filled (see grid_set_atom_codes). Released with mem_release.
Grid* grid_allocate(int32_t natoms, int32_t nshells);
// Points atom_codes[a] at the first code pair of atom a.
void grid_set_atom_codes(Grid* grid);

// Declares the record and writes the fields in record order; master only.
void grid_write(const char* name, const Grid* grid);
// Reads the record into a new pool block; with the broadcast flag non-zero
// every node receives the master's Grid (all nodes must call). With the flag
// zero the call is for the master alone.
Grid* grid_read(int32_t broadcast, const char* name);

// The grid given per element: one pool block, the same field order as the
// set the grid-input reader hands over.
using ShellGrid = GridInputSet;

inline int64_t grid_shell_record_bytes(int32_t natoms, int32_t nshells) {
  return 16 + 76 * static_cast<int64_t>(natoms) + 20 * static_cast<int64_t>(nshells);
}
// A new pool block for N atoms and S shells, cleared, pointers set.
ShellGrid* grid_allocate_shell_grid(int32_t natoms, int32_t nshells);
void grid_write_shell_grid(const char* name, const ShellGrid* set);
// Note the argument order: the name first.
ShellGrid* grid_read_shell_grid(const char* name, int32_t broadcast);

}  // namespace kelvane
