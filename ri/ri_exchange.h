// Fitted exchange: matrices over the orbital basis, the exchange operator on
// the occupied orbitals (columns) and the exchange gradient densities. The
// matrices hold -K, packed; the column records hold -(K C) row by row (one
// orbital row of N doubles per column, on the master). All nodes call
// together.
#pragma once

#include <cstdint>

namespace kelvane {

// out = [old if add] - sum over o < nocc of K_o, K_o(n, n') = sum over m, m'
// of (n o|m) [V^-1]_{m m'} (m'|n' o); the (m|no) record holds nocc orbitals.
void ri_exchange_matrix(const char* out, const char* mno, const char* metric, int32_t nocc, int32_t add);
// The (m|no) record holds na orbitals: A = -sum over o < na of K_o, B = -sum
// over o < nb (restricted open shells), with the old contents when add is set.
void ri_exchange_matrix_two_sets(const char* out_a, const char* out_b, const char* mno, const char* metric,
                                 int32_t na, int32_t nb, int32_t add);
// Row k < ncol = -sum over o < nocc of K_o C(., k), C the first ncol orbitals
// of the coefficient record; with add the old rows are added.
void ri_exchange_mo_columns(const char* out, const char* coefficients, const char* mno, const char* metric,
                            int32_t ncol, int32_t nocc, int32_t add);
// ncol = nocc = na; A takes all orbitals o < na, B those below nb.
void ri_exchange_mo_columns_two_sets(const char* out_a, const char* out_b, const char* coefficients,
                                     const char* mno, const char* metric, int32_t na, int32_t nb);
// From the columns X (N x nocc) of the first nocc orbitals C and P = S C:
// out = X P^T + P X^T - P (C^T X) P^T, packed (exact in the occupied-occupied
// and occupied-virtual blocks, zero in the virtual-virtual block).
void ri_exchange_from_mo_columns(const char* out, const char* overlap, const char* columns,
                                 const char* coefficients, int32_t N, int32_t nocc);
// First-order exchange matrices of a magnetic field: with X(c)(j, n') = sum
// over o < nocc of (n' o|m') [V^-1]_{m'm} (m|j o)^(c) (the derivative (m|no)
// record holds ncomp blocks per function), component c of out (packed, at
// c N(N+1)/2) is -(X(k, i) + X(i, k)) for sign >= 0 and X(i, k) - X(k, i) for
// sign < 0 at (i, k); the master prints "FK:" and each matrix.
void ri_magnetic_exchange_matrix(const char* out, const char* mno, const char* derivative, const char* metric,
                                 int32_t nocc, int32_t ncomp, int32_t sign);
// Per held block o < nblocks of the dense record B (rows of stride x M, the
// first nx used): G = -B V^-1; the output block (first nx rows) = a G [+ old
// if add]; the two-index accumulator gathers -0.5 B^T B (form 0) or 0.5 G^T G
// (form 1) and the energy 0.5 B.G; after the loop *energy += a E (master)
// and pmm = a acc + pmm.
void ri_exchange_from_three_index(const char* B, const char* metric, const char* P, const char* pmm,
                                  double* energy, double a, int32_t add, int32_t form, int32_t nx, int32_t nblocks,
                                  int32_t stride, int64_t M);
// Dense blocks i < nblocks of rows x M: row i += a w (cleared first unless
// add_blocks); pmm = [old if add_matrix] - (a/4) u u^T - (a/2) ((w - u) v^T
// + v (w - u)^T).
void ri_add_scaled_vector_rank_update(const char* P, const char* pmm, const char* u, const char* v, const char* w,
                                      double a, int32_t nblocks, int32_t rows, int64_t M, int32_t add_matrix,
                                      int32_t add_blocks);

}  // namespace kelvane
