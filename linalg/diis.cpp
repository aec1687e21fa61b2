// DIIS weights (direct inversion in the iterative subspace) through the
// eigenpairs of the scaled error-overlap matrix, and packed update kernels.
#include "linalg/diis.h"

#include <cmath>
#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// x = sum of u (b . u) / w over the eigenpairs (w, u) of an n x n matrix
// (the columns of U) with w at the floor or above: b under the matrix's
// pseudo-inverse.
void apply_pseudo_inverse(const double* U, const double* w, const double* b, double* x, int32_t n, double floor) {
  vec_fill(x, 0.0, n);
  for (int32_t k = 0; k < n; ++k) {
    if (!(w[k] >= floor)) continue;
    const double* u = U + static_cast<int64_t>(k) * n;
    vec_axpy(x, u, vec_dot(b, u, n) / w[k], n);
  }
}

}  // namespace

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
  apply_pseudo_inverse(U, w, ones, t, n, 1e-10);
  double s = vec_dot(ones, t, n);
  if (s > 0) {
    for (int32_t i = 0; i < n; ++i) coef[i] = t[i] / s;
  } else {
    vec_fill(coef, 1.0 / n, n);
  }
  mem_release(copy);
}

void la_diis_coefficients_scaled(const double* B, double* coef, int32_t n) {
  if (n < 1) return;
  const auto at = [B](int32_t i, int32_t j) {
    return i >= j ? B[static_cast<int64_t>(i) * (i + 1) / 2 + j] : B[static_cast<int64_t>(j) * (j + 1) / 2 + i];
  };
  // The smallest error e_r is the reference: c_i = g_i (i != r), c_r = 1 -
  // sum g, and g minimises |e_r + sum_i g_i (e_i - e_r)|.
  int32_t r = 0;
  for (int32_t i = 1; i < n; ++i)
    if (at(i, i) < at(r, r)) r = i;
  vec_fill(coef, 0.0, n);
  coef[r] = 1.0;
  const double brr = at(r, r);
  if (n == 1 || !(brr > 0.0)) return;
  const int32_t m = n - 1;
  const int64_t packed = static_cast<int64_t>(m) * (m + 1) / 2;
  double* copy = mem_take(packed + static_cast<int64_t>(m) * m + 4 * static_cast<int64_t>(m));
  double* U = copy + packed;
  double* w = U + static_cast<int64_t>(m) * m;
  double* scale = w + m;  // 1 / |e_i - e_r|, 0 for a difference lost in rounding
  double* b = scale + m;  // (e_i - e_r) . e_r, scaled
  double* g = b + m;
  const auto other = [r](int32_t i) { return i < r ? i : i + 1; };
  for (int32_t i = 0; i < m; ++i) {
    const int32_t x = other(i);
    const double d = at(x, x) - 2.0 * at(x, r) + brr;
    scale[i] = d > 1e-12 * at(x, x) ? 1.0 / std::sqrt(d) : 0.0;
  }
  for (int32_t i = 0; i < m; ++i) {
    const int32_t x = other(i);
    b[i] = (at(x, r) - brr) * scale[i];
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t y = other(j);
      copy[static_cast<int64_t>(i) * (i + 1) / 2 + j] = (at(x, y) - at(x, r) - at(y, r) + brr) * scale[i] * scale[j];
    }
  }
  // the differences scaled to unit length: the floor drops only the
  // directions that the others repeat
  la_jacobi_eigen(copy, U, w, m, 0);
  apply_pseudo_inverse(U, w, b, g, m, 1e-12);
  double rest = 1.0;
  for (int32_t i = 0; i < m; ++i) {
    coef[other(i)] = -g[i] * scale[i];
    rest -= coef[other(i)];
  }
  coef[r] = rest;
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
