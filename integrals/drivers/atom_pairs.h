// Significant atom pairs and the balance of atom rows over the nodes, used by
// the stored three-centre integrals of the fitted Coulomb method.
//
// A shell pair (s, s') is significant when its bound is not smaller than the
// threshold (a NaN bound is significant). Results are the same on every node.
#pragma once

#include <cstdint>

namespace kelvane {

// bounds: packed over the ns shells, read on the master only.
// partners: atoms x atoms int32, row a the partner atoms of a in increasing
// order, -1 after the last when fewer than atoms, then 0. owners: atoms
// int32, the node of each atom row or -1. blocks, integrals: entries 0 ..
// nodes - 1 receive the significant shell and function pairs of the rows of
// each node (the total entry is not touched).
void intd_partition_atom_pairs(const double* bounds, const int32_t* shell_offsets, const int32_t* atom_shells,
                               int32_t* partners, int32_t* owners, int64_t* blocks, int64_t* integrals,
                               int32_t ns, int32_t atoms, double threshold);

// The same without partner lists; every row is paired with all ns shells of
// the basis, reading the packed bounds on every node.
void intd_partition_atom_rows(const double* bounds, const int32_t* shell_offsets, const int32_t* atom_shells,
                              int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t ns, int32_t atoms,
                              double threshold);

}  // namespace kelvane
