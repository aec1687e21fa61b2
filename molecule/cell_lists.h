// Neighbour lists through cubic cells: all atom pairs closer than the sum of
// their two reach radii, in compressed rows (offsets n + 1, partners m, rows
// ascending, symmetric). Both builders are called twice: with null partners
// to count (returns m), then with m partners to fill.
#pragma once

#include <cstdint>

namespace kelvane {

// Cell indices (x, y, z) of every atom: edge e, origin the smallest
// coordinate less e/2 per axis, index trunc((x - origin) / e).
void mm_bin_atoms_into_cells(int32_t* cell, const double* coords, double edge, int32_t n);

// Order of cell triples: z first, then y, then x (-1, 0, 1).
int32_t mm_compare_cells(const void* a, const void* b);

// One process. The count pass leaves the final offsets.
int32_t mm_build_pair_lists(int32_t* partners, int32_t* offsets, const double* coords, const double* radii,
                            int32_t n, int32_t self);

// All nodes together; the distance tests are dealt over the nodes. After the
// fill pass every node holds the same list (offsets and partners).
int32_t mm_build_pair_lists_parallel(int32_t* partners, int32_t* offsets, const double* coords,
                                     const double* radii, int32_t n, int32_t self);

}  // namespace kelvane
