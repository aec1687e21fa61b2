// Adders of 3 x 3 atom blocks to a packed Hessian over 3N coordinates
// (element (i, j), i >= j, at i(i+1)/2 + j). A symmetric block S is six
// doubles (S00, S10, S11, S20, S21, S22), a full block M nine, row-major.
// a and b are atom indices.
#pragma once

#include <cstdint>

namespace kelvane {

// Block (a, b) += f S; on the diagonal (a == b) the lower triangle once.
void qm_hessian_add_sym_block(double* H, const double* S, int32_t a, int32_t b);
void qm_hessian_sub_sym_block(double* H, const double* S, int32_t a, int32_t b);
void qm_hessian_add_half_sym_block(double* H, const double* S, int32_t a, int32_t b);
void qm_hessian_sub_half_sym_block(double* H, const double* S, int32_t a, int32_t b);
// Rows of b, columns of a += f M; on the diagonal block (a, a) += f (M + M^T).
void qm_hessian_add_block(double* H, const double* M, int32_t a, int32_t b);
void qm_hessian_sub_block(double* H, const double* M, int32_t a, int32_t b);
void qm_hessian_add_half_block(double* H, const double* M, int32_t a, int32_t b);
void qm_hessian_sub_half_block(double* H, const double* M, int32_t a, int32_t b);
// Rows of a, columns of b += x S (or x M^T); only for a > b.
void qm_hessian_add_scaled_sym_block(double* H, const double* S, double x, int32_t a, int32_t b);
void qm_hessian_add_scaled_block(double* H, const double* M, double x, int32_t a, int32_t b);

// A two-body term S (second derivatives in its first atom p; the second atom
// q moves against it): (p, p) += S, (q, q) += S, (p, q) -= S.
void qm_hessian_add_two_body(double* H, const double* S, int32_t p, int32_t q);
// A three-body term of 21 doubles (S1, M, S2 over the outer atoms P and Q)
// with apex A, whole (half = 0) or with weight 1/2.
void qm_hessian_add_three_body(double* H, const double* v, int32_t P, int32_t Q, int32_t A, int32_t half);

}  // namespace kelvane
