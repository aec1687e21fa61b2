// The algebra of distributed block-sparse matrices (block_sparse.h) besides
// the products: the update Y += alpha op(X) and the dot product between
// matrices of different patterns spread over the nodes, the reductions that
// purification and the solvers watch (trace, squared norm, largest element,
// Gershgorin bounds), and element-wise and diagonal operations on the local
// blocks.
//
// Symmetric matrices are kept as their lower triangle; the operations marked
// symmetric count an off-diagonal block twice or use it in both
// orientations. A block-diagonal matrix is an array of n block pointers
// indexed by atom; a vector over the functions is indexed by the function
// offsets (element R[i] + r belongs to row function r of atom i).
//
// The distributed operations and the reductions are collective: every node
// calls them in the same order, and their results are the same on every
// node. The local operations send nothing.
#pragma once

#include <cstdint>

#include "qmmodel/qm_movmm1/block_sparse.h"

namespace kelvane {

// ------------------------------------------------------------ distributed
// Y += alpha op(X) on every block of Y's local pattern that op(X) has; Y's
// other blocks are unchanged. X is spread over the nodes: its local part
// (local columns, row starts) and its global pattern with the owner of every
// entry. Collective.
void qm_bsm_axpy_distributed(double** y, double** x, const int32_t* columns, const int32_t* rows,
                             const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                             const int32_t* x_row_starts, const int32_t* x_global_columns,
                             const int32_t* x_global_owners, const int32_t* x_global_row_starts, double alpha,
                             int32_t n, BlockStorageMode x_mode);

// Sum over the blocks (i, j) of Y's local patterns on all nodes that op(X)
// has, of the element-wise dot product of the two blocks, counted twice for
// i != j (symmetric). The same value on every node. Collective.
void qm_bsm_dot_distributed(double* result, double** y, double** x, const int32_t* columns, const int32_t* rows,
                            const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                            const int32_t* x_row_starts, const int32_t* x_global_columns,
                            const int32_t* x_global_owners, const int32_t* x_global_row_starts, int32_t n,
                            BlockStorageMode x_mode);

// The owner of block (i, j) of op(X) for every entry of Y's pattern, from
// X's stored global pattern: X(i, j) for mode > 0, X(j, i) for mode < 0, the
// stored lower triangle for mode 0; -1 where X has no such block.
void qm_bsm_match_operand_owners(int32_t* owners, const int32_t* y_columns, const int32_t* y_row_starts,
                                 const int32_t* x_global_columns, const int32_t* x_global_owners,
                                 const int32_t* x_global_row_starts, int32_t n, BlockStorageMode x_mode);

// ------------------------------------------------- consumers of the exchange
// Y += alpha X on the blocks both patterns hold (one node's data).
void qm_bsm_axpy_common(double** y, double** x, const int32_t* columns, const int32_t* rows,
                        const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                        const int32_t* x_row_starts, double alpha, int32_t n);
// sum += the dot products of the common blocks, twice off the diagonal.
void qm_bsm_dot_common(double* sum, double** y, double** x, const int32_t* columns, const int32_t* rows,
                       const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                       const int32_t* x_row_starts, int32_t n);

// ------------------------------------------------------------- reductions
// Over all nodes (collective); square matrices over one offset array.
void qm_bsm_trace(double* result, double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                  const int32_t* row_starts, int32_t n);
// Sum of squares of all elements, off-diagonal blocks twice (symmetric).
void qm_bsm_compute_norm2(double* result, double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                          const int32_t* row_starts, int32_t n);
// Gershgorin bounds of the spectrum of a symmetric matrix (lower triangle).
void qm_bsm_gershgorin_bounds(double* lower, double* upper, double** blocks, const int32_t* offsets,
                              const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// The local part of the Gershgorin sums: lo[k] and hi[k] gather the diagonal
// element of row k and -/+ the absolute values of its off-diagonal elements
// (both orientations of an off-diagonal block).
void qm_bsm_add_gershgorin_sums(double* lo, double* hi, double** blocks, const int32_t* offsets,
                                const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// The largest |element| over all nodes (0 for no elements).
double qm_bsm_find_max_abs(double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                           const int32_t* row_starts, int32_t n);

// -------------------------------------------------------- local operations
// B(r, c) *= d[C[j] + c].
void qm_bsm_scale_columns(double** blocks, const double* d, const int32_t* columns, const int32_t* rows,
                          const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// B(r, c) *= d[R[i] + r].
void qm_bsm_scale_rows(double** blocks, const double* d, const int32_t* columns, const int32_t* rows,
                       const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// B(r, c) /= e_col[C[j] + c] - e_row[R[i] + r] (callers pass non-zero gaps).
void qm_bsm_divide_by_gap(double** blocks, const double* e_col, const double* e_row, const int32_t* columns,
                          const int32_t* rows, const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// B(r, c) += a x[C[j] + c] y[R[i] + r].
void qm_bsm_add_outer_product(double** blocks, const double* x, const double* y, const int32_t* offsets, double a,
                              const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// B(r, c) += a (v[C[j] + c] + v[R[i] + r]).
void qm_bsm_add_pair_sums(double** blocks, const double* v, const int32_t* offsets, double a,
                          const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// y[R[i] + r] += sum over c of B(r, c) X(r, c), X of the same pattern.
void qm_bsm_add_row_dots(double* y, double** blocks, double** x, const int32_t* columns, const int32_t* rows,
                         const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// Every diagonal block: B(r, r) += value.
void qm_bsm_shift_diagonal(double** blocks, const int32_t* offsets, double value, const int32_t* column_atoms,
                           const int32_t* row_starts, int32_t n);
// Every diagonal block: B(r, r) += a v[R[i] + r].
void qm_bsm_add_diagonal_vector(double** blocks, const double* v, const int32_t* offsets, double a,
                                const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// v[R[i] + r] = B(r, r) of every diagonal block (other elements untouched).
void qm_bsm_get_diagonal(double* v, double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                         const int32_t* row_starts, int32_t n);
// Every diagonal block set to 0.
void qm_bsm_zero_diagonal(double** blocks, const int32_t* columns, const int32_t* rows,
                          const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// Every diagonal block B = (B + B^T)/2.
void qm_bsm_symmetrize_diagonal(double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                                const int32_t* row_starts, int32_t n);
// direction > 0: D_i += a B_ii; otherwise B_ii += a D_i.
void qm_bsm_axpy_blockdiag(double** blocks, double** diag, const int32_t* columns, const int32_t* rows, double a,
                           int32_t direction, const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// D_i(r, r) += a v[R[i] + r] for the blocks of a block-diagonal matrix.
void qm_blockdiag_add_diagonal_vector(double** diag, const double* v, const int32_t* offsets, double a, int32_t n);
// Symmetric: every off-diagonal block B_ij adds B_ij^T diag(E_i) to diag(D_j)
// and B_ij diag(E_j) to diag(D_i).
void qm_bsm_add_offdiag_to_diagonals(double** d, double** e, double** blocks, const int32_t* offsets,
                                     const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// Symmetric: every off-diagonal block B_ij adds B_ij^T x_i to y_j and B_ij x_j
// to y_i; diagonal blocks are not used.
void qm_bsm_multiply_offdiag_vector(double* y, const double* x, double** blocks, const int32_t* offsets,
                                    const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// Diagonal blocks set to 0; every off-diagonal B_ij(r, c) = diag(D_i)[r]
// diag(D_j)[c].
void qm_bsm_set_outer_of_diagonals(double** blocks, double** diag, const int32_t* offsets,
                                   const int32_t* column_atoms, const int32_t* row_starts, int32_t n);
// Every off-diagonal block both patterns hold: Z_ij += X1_ij * X2_ij
// element-wise (Z and X1 of pattern 1, X2 of pattern 2).
void qm_bsm_hadamard_accumulate(double** z, double** x1, double** x2, const int32_t* offsets,
                                const int32_t* columns1, const int32_t* row_starts1, const int32_t* columns2,
                                const int32_t* row_starts2, int32_t n);
// Every off-diagonal block both patterns hold: Y_ij += c X_ij * X_ij
// element-wise (X of pattern 1, Y of pattern 2).
void qm_bsm_square_accumulate(double** x, double** y, const int32_t* offsets, const int32_t* columns1,
                              const int32_t* row_starts1, const int32_t* columns2, const int32_t* row_starts2,
                              double c, int32_t n);

}  // namespace kelvane
