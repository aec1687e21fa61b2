// A distributed block-sparse matrix (block_sparse.h) to and from one dense
// or packed matrix M on the master, for diagonalising, printing and
// comparing. M has R[n] rows and C[n] columns; layout is the code of the
// block mover vec_block_copy: 1 row after row (row stride C[n]), -1 column
// after column (column stride R[n]), 0 the packed lower triangle, where the
// part of a block above the diagonal goes to its transposed place.
#pragma once

#include <cstdint>

namespace kelvane {

// Local: every block of the pattern into M (direction 0) or out of it
// (direction 1); with the pair flag also the mirrored sub-block (i.e. rows of
// j, columns of i; a diagonal entry, whose two copies of M(i, i) are both
// written, is read from its first).
void qm_bsm_copy_to_dense(double* M, double** blocks, const int32_t* columns, const int32_t* rows,
                          const int32_t* column_atoms, const int32_t* row_starts, int32_t n, int32_t layout,
                          int32_t pair, int32_t direction);

// Collective: mode < 1 gathers the blocks of all nodes into M on the master
// (M zeroed first); mode >= 1 fills the blocks of all nodes from M on the
// master. Other nodes may pass a null M.
void qm_bsm_gather_dense(double* M, double** blocks, const int32_t* columns, const int32_t* rows,
                         const int32_t* column_atoms, const int32_t* row_starts, int32_t n, int32_t layout,
                         int32_t pair, int32_t mode);

// Local: block i of a block-diagonal matrix into (direction 0) or out of
// rows R[i] .. R[i+1]-1 and columns C[i] .. C[i+1]-1 of M.
void qm_copy_diagonal_blocks(double* M, double** blocks, const int32_t* columns, const int32_t* rows, int32_t n,
                             int32_t layout, int32_t direction);

// Zeroes every element of the packed symmetric M whose row and column
// belong to the same atom.
void qm_zero_atom_blocks(double* M, const int32_t* offsets, int32_t n);

}  // namespace kelvane
