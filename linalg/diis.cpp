// DIIS weights (direct inversion in the iterative subspace) through the
// eigenpairs of the scaled error-overlap matrix, and packed update kernels.
#include "linalg/diis.h"

#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

void la_diis_coefficients(const double* B, double* coef, int32_t n) {
  if (n < 1) return;
  const int64_t packed = static_cast<int64_t>(n) * (n + 1) / 2;
  double* copy = mem_take(packed + static_cast<int64_t>(n) * n + 3 * static_cast<int64_t>(n));
  double* U = copy + packed;
  double* w = U + static_cast<int64_t>(n) * n;
  double* ones = w + n;
  double* t = ones + n;
  vec_copy(copy, B, packed);
  // Scaling by the largest element makes the eigenvalue floor relative.
  double b_max = copy[vec_index_max(copy, packed)];
  vec_scale(copy, b_max > 0 ? 1.0 / b_max : 1.0, packed);
  la_jacobi_eigen(copy, U, w, n, 0);
  vec_fill(ones, 1.0, n);
  vec_fill(t, 0.0, n);
  for (int32_t k = 0; k < n; ++k) {
    if (!(w[k] >= 1e-10)) continue;
    const double* u = U + static_cast<int64_t>(k) * n;
    vec_axpy(t, u, vec_dot(ones, u, n) / w[k], n);
  }
  double s = vec_dot(ones, t, n);
  if (s > 0) {
    for (int32_t i = 0; i < n; ++i) coef[i] = t[i] / s;
  } else {
    vec_fill(coef, 1.0 / n, n);
  }
  mem_release(copy);
}

void la_print_diis_coefficients(const double* coef, int32_t newest, int32_t n) {
  std::printf(" diis:");
  for (int32_t i = newest; i >= 0; --i) std::printf(" %9.5lf", coef[i]);
  for (int32_t i = n - 1; i > newest; --i) std::printf(" %9.5lf", coef[i]);
  std::printf("\n");
  std::fflush(stdout);
}

void vec_packed_add_pair_sum(double* Q, const double* R, const double* v, double x,
                             int32_t first, int32_t rows) {
  for (int32_t i = first; i < first + rows; ++i) {
    int64_t row = static_cast<int64_t>(i) * (i + 1) / 2;
    for (int32_t j = first; j <= i; ++j) Q[row + j] += ((v[j] + v[i]) * x) * R[row + j];
  }
}

void vec_packed_add_column_scaled(double* Q, const double* R, const double* v, double x,
                                  int32_t first_column, int32_t columns, int32_t first_row,
                                  int32_t rows) {
  if (columns < 1) return;
  for (int32_t i = first_row; i < first_row + rows; ++i) {
    int64_t row = static_cast<int64_t>(i) * (i + 1) / 2;
    for (int32_t j = first_column; j < first_column + columns; ++j)
      Q[row + j] += (v[j] * x) * R[row + j];
  }
}

}  // namespace kelvane
