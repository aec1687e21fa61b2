// DIIS extrapolation weights from the matrix of error-vector inner products,
// and two packed update kernels.
#pragma once

#include <cstdint>

namespace kelvane {

// B: packed n x n matrix of error inner products (read only).  The weights
// sum to 1; directions whose eigenvalue (relative to the largest element of
// B) is below 1e-10 are dropped, and all weights are 1/n when nothing is left.
void la_diis_coefficients(const double* B, double* coef, int32_t n);
// The same minimum for a history whose errors span many orders of
// magnitude: over the differences from the smallest error, scaled to unit
// length, so that the floor (1e-12) drops only directions that the others
// repeat, not the small errors of the late passes.  Collinear errors
// combine to zero; a vanishing error gets all the weight.
void la_diis_coefficients_scaled(const double* B, double* coef, int32_t n);
// Prints " diis:" and the weights of a circular history, newest first.
void la_print_diis_coefficients(const double* coef, int32_t newest, int32_t n);
// Q(i, j) += ((v_j + v_i) x) R(i, j), first <= j <= i < first + rows.
void vec_packed_add_pair_sum(double* Q, const double* R, const double* v, double x,
                             int32_t first, int32_t rows);
// Q(i, j) += (v_j x) R(i, j) for the given row and column ranges; the
// columns must lie in the lower triangle of every row.
void vec_packed_add_column_scaled(double* Q, const double* R, const double* v, double x,
                                  int32_t first_column, int32_t columns, int32_t first_row,
                                  int32_t rows);

}  // namespace kelvane
