// The Hamiltonian of the general CI listed element by element, once, for the
// stored-matrix solver.
//
// Listing record (one per node): an int64 count n at byte 0, then n entries
// of 16 bytes, value (double), column (int32), row (int32), column <= row,
// the node holding the rows congruent to its number modulo the node count.
// The entries of the class pair (0, 0) come first.
#pragma once

#include <cstdint>

#include "correlation/gci/gci_space.h"

namespace kelvane {

struct GciMatrixEntry {
  double value;
  int32_t column;
  int32_t row;
};
static_assert(sizeof(GciMatrixEntry) == 16, "listing entries are 16 bytes");

// The external partners that can still couple: slot (row pattern) * 6 +
// (column pattern) holds, for each external string x of the row pattern, a
// row of `lengths[slot]` external strings of the column pattern in ascending
// order. Equal patterns list the strings that differ from x by at most one
// orbital, different patterns those that share with x as many orbitals of
// each spin as both patterns allow. Every slot has its table: with two
// inactive holes the later classes of level 4 pair patterns such as (0,1)
// rows with (1,1) columns. The tables live in one pool block starting at
// tables[0].
void gci_build_coupling_tables(int32_t** tables, int32_t* lengths, int32_t nv);

// Collective. Declares `out` on every node and lists into it every element
// between configurations at most two spin orbitals apart (elements that are
// zero included), from the one- and two-electron records, the full and the
// internal list. Prints one line per class pair with its count and time.
void gci_build_ci_matrix(const char* out, const char* Fm, const char* Rmm, const char* Kn, const char* Ko,
                         const int64_t* nt_offset, const int64_t* nto_offset, const GciClass* classes, int32_t m,
                         int32_t wa, int32_t wb, int32_t nv, int32_t nclass);

}  // namespace kelvane
