// Trust-region steps, L D L^T factorisation and solve, corrected tridiagonal
// solve and quasi-Newton Hessian updates.
#include "linalg/solve.h"

#include <cmath>

#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

// The shift that makes every e_i + shift positive, from the smallest e_i.
double starting_shift(const double* e, int32_t n) {
  double e_min = e[vec_index_min(e, n)];
  if (e_min < 0) return -1.000000000001 * e_min;
  if (e_min > 0) return 0.0;
  return 1e-12;
}

void shifted_newton(double* step, const double* g, const double* e, double shift, int32_t n) {
  vec_divide_shifted(step, g, e, shift, n);
  vec_scale(step, -1.0, n);
}

// Bisection on the shift between lo and hi: `try_shift(mid)` recomputes the
// step and says whether it is still too long.  Returns the last mid.
template <class TryShift>
double bisect_shift(double lo, double hi, TryShift try_shift) {
  double mid;
  do {
    mid = (lo + hi) * 0.5;
    if (try_shift(mid))
      lo = mid;
    else
      hi = mid;
  } while (hi - lo > hi * 1e-12);
  return mid;
}

}  // namespace

void la_trust_region_step(double* step, const double* g, const double* e, double* shift,
                          double* change, double radius, int32_t n) {
  if (n < 1) return;
  double sh = starting_shift(e, n);
  shifted_newton(step, g, e, sh, n);
  if (vec_dot(step, step, n) > radius * radius) {
    sh = bisect_shift(sh, std::sqrt(vec_dot(g, g, n)) / radius + sh, [&](double mid) {
      shifted_newton(step, g, e, mid, n);
      return radius * radius < vec_dot(step, step, n);
    });
  }
  if (shift != nullptr) *shift = sh;
  if (change != nullptr) *change = (vec_dot(g, step, n) - sh * vec_dot(step, step, n)) * 0.5;
}

void la_trust_region_step_blocks(double* y, double* x, const double* g, const double* e,
                                 const double* R, double* shift, double radius, int32_t ny,
                                 int32_t n, int32_t block) {
  if (n < 1) return;
  double sh = starting_shift(e, n);
  auto compute = [&](double s) {
    shifted_newton(x, g, e, s, n);
    if (R != nullptr)
      vec_matrix_vector(R, x, y, ny, n, 1, 1.0, 0.0);
    else
      vec_copy(y, x, n);
  };
  const int32_t len = R != nullptr ? ny : n;
  compute(sh);
  const double hi = vec_max_abs(g, n) * n / radius + sh;
  if (radius < vec_max_block_norm(y, len, block)) {
    sh = bisect_shift(sh, hi, [&](double mid) {
      compute(mid);
      return radius < vec_max_block_norm(y, len, block);
    });
  }
  if (shift != nullptr) *shift = sh;
}

void la_ldlt_factor(double* A, int32_t n) {
  for (int32_t r0 = 0; r0 < n; r0 += 8) {
    int32_t r1 = r0 + 8 < n ? r0 + 8 : n;
    // Contributions of the rows factored in earlier blocks.
    for (int32_t j = r0; j < r1; ++j) {
      double* rj = A + tri(j);
      for (int32_t i = 1; i < r0; ++i) rj[i] -= vec_dot(A + tri(i), rj, i);
    }
    for (int32_t r = r0; r < r1; ++r) {
      double* rr = A + tri(r);
      double sum = 0.0;
      for (int32_t j = 0; j < r; ++j) {
        double w = rr[j];
        rr[j] = w / A[tri(j) + j];
        sum += rr[j] * w;
      }
      rr[r] = rr[r] - sum;
      // The next row of the block gets the contributions of rows r0 .. r.
      if (r + 1 < r1) {
        double* next = A + tri(r + 1);
        for (int32_t l = r0 > 1 ? r0 : 1; l <= r; ++l) next[l] -= vec_dot(A + tri(l), next, l);
      }
    }
  }
}

void la_ldlt_solve(const double* F, double* X, const double* B, int32_t n, int32_t count) {
  const int32_t m = n < 0 ? -n : n;
  for (int32_t c = 0; c < count; ++c) {
    double* x = X + static_cast<int64_t>(c) * m;
    const double* b = B + static_cast<int64_t>(c) * m;
    for (int32_t j = 0; j < m; ++j) x[j] = b[j] - vec_dot(F + tri(j), x, j);
    if (n < 0) {
      for (int32_t j = 0; j < m; ++j) x[j] = x[j] / std::sqrt(F[tri(j) + j]);
      continue;
    }
    for (int32_t j = 0; j < m; ++j) x[j] = x[j] / F[tri(j) + j];
    for (int32_t j = m - 1; j >= 1; --j) vec_axpy(x, F + tri(j), -x[j], j);
  }
}

void la_tridiagonal_solve_corrected(const double* d, const double* e, double* X, double shift,
                                    int32_t n, int32_t count) {
  if (n < 1 || count < 1) return;
  const int64_t size = static_cast<int64_t>(n) * count;
  la_tridiagonal_solve(d, e, X, shift, n, count);
  // The residual T X1 - B of X1 = (T + shift)^-1 B is -shift X1, and is
  // taken so. Formed as T X1 - B it is the small difference of two large
  // terms when T is near singular; its rounding differs from column to
  // column and the second solve magnifies it, so that the inverse of a
  // fitting metric lost its symmetry (1e-10 against 1e-4 of its lowest
  // eigenvalue) and the fitted energies 1e-8 Eh, scattered from one geometry
  // to the next, against 1e-10 now.
  double* R = mem_take(size);
  vec_copy(R, X, size);
  vec_scale(R, -shift, size);
  la_tridiagonal_solve(d, e, R, shift, n, count);
  vec_axpy(X, R, -1.0, size);
  mem_release(R);
}

void la_hessian_update(double* H, const double* s, const double* y, int32_t n, int32_t psb) {
  if (n < 1) return;
  double* w = mem_take(n);
  vec_matrix_vector(H, s, w, n, n, 0, 1.0, 0.0);
  // A pair that would divide by zero (a step that did not move) carries no
  // curvature: H is left as it is.
  if (psb != 0) {
    vec_axpy(w, y, -1.0, n);  // r = H s - y
    double ss = vec_dot(s, s, n);
    double sr = vec_dot(s, w, n);
    if (ss > 0.0 && std::isfinite(sr / (ss * ss))) {
      vec_rank_update(H, s, w, n, n, 0, -2.0 / ss, 1.0);
      vec_rank_update(H, s, s, n, n, 0, sr / (ss * ss), 1.0);
    }
  } else {
    double sy = vec_dot(s, y, n);
    double sw = vec_dot(s, w, n);
    if (sy != 0.0 && sw != 0.0 && std::isfinite(1.0 / sy) && std::isfinite(1.0 / sw)) {
      vec_rank_update(H, y, y, n, n, 0, 1.0 / sy, 1.0);
      vec_rank_update(H, w, w, n, n, 0, -1.0 / sw, 1.0);
    }
  }
  mem_release(w);
}

}  // namespace kelvane
