// Small dense solvers of the optimisers and response codes: the level-shifted
// Newton step in the eigenbasis of a model Hessian with a step-length limit,
// the in-place L D L^T factorisation of a packed symmetric matrix and its
// solve, a corrected shifted tridiagonal solve, and the BFGS / Powell-
// symmetric-Broyden update of a packed Hessian.
//
// The L D L^T factor replaces the packed matrix: L(i, j), j < i, at the packed
// position of (i, j) (unit diagonal not stored) and D_i on the diagonal.
#pragma once

#include <cstdint>

namespace kelvane {

// step_i = -g_i / (e_i + shift) with the shift raised by bisection until
// |step| <= radius.  shift and change (the change of the quadratic model)
// are returned when the pointers are not null.
void la_trust_region_step(double* step, const double* g, const double* e, double* shift,
                          double* change, double radius, int32_t n);
// The same with the limit on the largest block norm of y = R^T x (R: n rows
// of ny) or of y = x when R is null (ny = n); block < 2 limits max |y_i|.
void la_trust_region_step_blocks(double* y, double* x, const double* g, const double* e,
                                 const double* R, double* shift, double radius, int32_t ny,
                                 int32_t n, int32_t block);
// In-place L D L^T of the packed matrix, without pivoting, in blocks of 8 rows.
void la_ldlt_factor(double* A, int32_t n);
// count right-hand sides of length |n|; n < 0 applies only the half solve
// x = D^-1/2 L^-1 b.
void la_ldlt_solve(const double* F, double* X, const double* B, int32_t n, int32_t count);
// X = X1 - (T + shift)^-1 (T X1 - B), X1 = (T + shift)^-1 B, B the rows of X,
// with the residual T X1 - B taken as its value -shift X1.
void la_tridiagonal_solve_corrected(const double* d, const double* e, double* X, double shift,
                                    int32_t n, int32_t count);
// psb != 0: Powell-symmetric-Broyden; 0: BFGS.  Keeps H s = y; a pair that
// would divide by zero (s = 0) leaves H unchanged.
void la_hessian_update(double* H, const double* s, const double* y, int32_t n, int32_t psb);

}  // namespace kelvane
