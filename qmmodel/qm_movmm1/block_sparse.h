// Matrices over atom blocks for the sparse QM theories (block-sparse
// matrices). A matrix is not one structure: its parts are passed separately,
// in this order where present:
//   blocks       double*[nnz]: one pointer per pattern entry, in pattern
//                order; element 0 is also the start of the one storage block
//                that holds every block of the matrix;
//   columns      int[n + 1] column offsets: C[j] = first column function of
//                atom j, C[n] the number of columns;
//   rows         int[n + 1] row offsets, the same for the rows;
//   column atoms int[nnz]: the column atom of every pattern entry, strictly
//                ascending inside each row;
//   row starts   int[n + 1]: entries of row atom i are rowstart[i] ..
//                rowstart[i + 1] - 1;
//   n            number of atoms (rows of the pattern).
// Block (i, j) of the general layout holds the h(i) x w(j) elements row-major
// (h(i) = R[i+1] - R[i], w(j) = C[j+1] - C[j]); blocks follow each other in
// pattern order without gaps. A symmetric matrix keeps its lower triangle
// (column <= row), the diagonal block whole.
//
// Every layout operation runs in two passes with the same arguments: with a
// null pointer array it returns the number of doubles the matrix needs; with
// a pointer array whose element 0 holds the start of a storage block of at
// least that size it sets every pointer and returns the same number. Sizes
// and storage offsets are 64-bit: the blocks of one large matrix may pass
// 2^31 doubles. The operations send nothing.
#pragma once

#include <cstdint>

namespace kelvane {

// How a mover or a product reads an operand X: > 0 general, X(i, j); 0
// symmetric with its lower triangle stored, X(j, i) transposed above the
// diagonal; < 0 X holds the transpose, X(j, i) transposed (its row offsets
// are the used matrix's column offsets).
using BlockStorageMode = int32_t;

// General layout (pair 0), or with pair != 0 the mirrored-pair layout in
// which entry (i, j) carries M(i, j) (h(i) x w(j)) and then M(j, i) (h(j) x
// w(i)) back to back, so a matrix with a symmetric pattern is kept on its
// lower triangle. Rows without entries take no storage.
int64_t qm_bsm_set_layout(double** blocks, const int32_t* columns, const int32_t* rows, const int32_t* column_atoms,
                          const int32_t* row_starts, int32_t n, int32_t pair);

// One block per atom of (a[i+1] - a[i]) (b[i+1] - b[i]) doubles (rows of
// atom i by its columns, row-major); n < 1 returns 0 and sets nothing.
int64_t qm_set_diag_blocks_layout(double** blocks, const int32_t* a, const int32_t* b, int32_t n);

// One block per atom of (t + 1)(t + 2)(t + 3)/6 doubles; n <= 0 returns 0.
int64_t qm_set_tetrahedral_blocks_layout(double** blocks, const int32_t* t, int32_t n);

// Function-pair layout over the set-1 offsets: P(i) = N1(i)(N1(i) + 1)/2
// packed function pairs of atom i; block (i, j) is P(i) x P(j), the diagonal
// block the packed triangle of P(i)(P(i) + 1)/2. With set-2 offsets (mixed
// pairs, Q(i) = N1(i) N2(i)) block (i, j) is P(i) x Q(j) followed by P(j) x
// Q(i), the diagonal block P(i) x Q(i).
int64_t qm_set_pair_blocks_layout(double** blocks, const int32_t* set1, const int32_t* set2,
                                  const int32_t* column_atoms, const int32_t* row_starts, int32_t n);

// Offsets of atoms grouped into k parts (part starts int[k + 1], member atoms
// in part order): offset[a] = functions before atom a inside its part, and
// part_offsets[p] the function offset of part p (k + 1 values). functions:
// the function offsets of the atoms (int[n + 1]).
void qm_group_offsets(int32_t* offset, int32_t* part_offsets, const int32_t* functions, const int32_t* members,
                      const int32_t* part_starts, int32_t k);

}  // namespace kelvane
