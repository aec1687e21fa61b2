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

}  // namespace kelvane
