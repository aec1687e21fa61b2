// Exponent-and-coefficient fits in one distance: the fixed-exponent linear
// solves, the Newton iteration on the exponent, the scan of starting
// exponents and the loops over the order, for the Laguerre and the
// two-centre function families.
#include "nddo/one_variable_fits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "linalg/eigen.h"
#include "nddo/exponent_search.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

using nddo_exponent::newton;
using nddo_exponent::scan;

namespace {

// The same number is the start of row n and the length of the first n rows: tri(3) = 6, so row 3
// begins at element 6 and rows 0 to 2 fill elements 0 to 5.
inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

}  // namespace

// Upward three-term recurrence; p must hold n + 1 values. For x = 0.5 the second step gives (3 *
// 0.5 * 0.5 - 1) / 2 = -0.125.
void nddo_legendre_values(double* p, double x, int32_t n) {
  p[0] = 1.0;
  if (n >= 1) p[1] = x;
  for (int32_t i = 2; i <= n; ++i) p[i] = ((2 * i - 1) * x * p[i - 1] - (i - 1) * p[i - 2]) / i;
}

void nddo_legendre_coefficients(double* T, int32_t n) {
  // The rows below are built with += and -=, so the whole triangle of n + 1 rows has to start at
  // zero.
  std::memset(T, 0, sizeof(double) * tri(n + 1));
  T[0] = 1.0;
  if (n >= 1) T[2] = 1.0;  // row 1 = (0, 1)
  for (int32_t j = 2; j <= n; ++j) {
    double* row = T + tri(j);
    const double* r1 = T + tri(j - 1);
    const double* r2 = T + tri(j - 2);
    // Multiplying by x moves each coefficient of the row before up one power, hence k + 1. Row 2
    // gets 1.5 from (0, 1) here and -0.5 from row 0 below: (-0.5, 0, 1.5).
    for (int32_t k = 0; k < j; ++k) row[k + 1] += (2.0 * j - 1.0) / j * r1[k];
    for (int32_t k = 0; k < j - 1; ++k) row[k] -= (j - 1.0) / j * r2[k];
  }
}

// The exponential enters only through f[0]. The recurrence is linear in f, so every higher order
// carries the same factor without another call to exp.
void nddo_laguerre_functions(double* f, double x, int32_t alpha, int32_t n) {
  f[0] = std::exp(-0.5 * x);
  if (n >= 1) f[1] = (alpha + 1 - x) * f[0];
  for (int32_t i = 2; i <= n; ++i) f[i] = ((2 * i - 1 + alpha - x) * f[i - 1] - (i - 1 + alpha) * f[i - 2]) / i;
}

// The recurrence runs in powers of u = scale * r, where the Laguerre argument is u - bs; powers of
// r come only with the last loop. With alpha = 2, shift = 1, scale = 2, row 1 is first (5, -1) and
// finally (5, -2), which is 3 - 2(r - 1).
void nddo_laguerre_coefficients(double* T, double shift, double scale, int32_t alpha, int32_t n) {
  std::memset(T, 0, sizeof(double) * tri(n + 1));
  const double bs = scale * shift;
  T[0] = 1.0;
  if (n >= 1) {
    T[1] = alpha + 1 + bs;
    T[2] = -1.0;
  }
  for (int32_t j = 2; j <= n; ++j) {
    double* row = T + tri(j);
    const double* r1 = T + tri(j - 1);
    const double* r2 = T + tri(j - 2);
    // c collects the part of the recurrence factor that is free of u, the shift included; the
    // remaining -u / j is applied in the inner loop as a move up by one power.
    const double c = (2.0 * j - 1.0 + alpha + bs) / j, e = (j - 1.0 + alpha) / j;
    for (int32_t k = 0; k < j; ++k) {
      row[k] += c * r1[k];
      row[k + 1] -= r1[k] / j;
    }
    for (int32_t k = 0; k < j - 1; ++k) row[k] -= e * r2[k];
  }
  for (int32_t j = 0; j <= n; ++j) {
    double power = 1.0;
    // Column k takes scale^k. This must wait until all rows are finished, because each row is
    // derived from the two before it while they are still in powers of u.
    for (int32_t k = 0; k <= j; ++k, power *= scale) T[tri(j) + k] *= power;
  }
}

// Two routes to one function. The series serves x well below n, where the closed form would
// subtract two nearly equal numbers; the closed form serves larger x. expm1 keeps the leading
// digits of 1 - exp(-x) when x is small.
double nddo_scaled_incomplete_gamma(double x, int32_t n) {
  if (n < 0) return -std::expm1(-x);
  if (x < 0.5 * n) {
    // exp(-x) sum_i x^i / (n + 1 + i)!: the same series as the alternating
    // (1/n!) sum_i (-x)^i / (i! (n + i + 1)), summed without cancellation.
    double t = 1.0;
    // Builds the first term 1 / (n + 1)!. For n = 2 it is 1/6, which is already the whole result
    // at x = 0.
    for (int32_t k = 2; k <= n + 1; ++k) t /= k;
    double sum = 0.0;
    for (int32_t i = 0; i < 1000; ++i) {
      const double next = sum + t;
      // Stops once a term no longer changes the sum in double precision. In this branch the ratio
      // of successive terms stays below one half, so the limit of 1000 is only a backstop.
      if (next == sum) break;
      sum = next;
      t *= x / (n + i + 2);
    }
    return std::exp(-x) * sum;
  }
  if (n == 0) return -std::expm1(-x) / x;
  double s = 1.0;
  for (int32_t k = n; k >= 1; --k) s = 1.0 + s * x / k;  // nested sum of x^k/k!, k = 0..n
  // Closed form (1 - exp(-x) sum_k x^k / k!) / x^(n+1); the loop below supplies the n + 1
  // divisions. For n = 1, x = 2: s = 3, v = 1 - 3 exp(-2) = 0.594, and after two divisions 0.1485.
  double v = 1.0 - std::exp(-x) * s;
  const double inv = 1.0 / x;
  for (int32_t k = 0; k <= n; ++k) v *= inv;
  return v;
}

namespace {

// Inverse of a packed positive definite matrix through its Cholesky factor
// (L L^T, then L^-1 and L^-T L^-1) when every pivot is at least `floor`
// times the largest diagonal element; returns false, leaving N unchanged,
// otherwise. L is scratch of n x n.
bool cholesky_inverse(double* N, double* L, int32_t n, double floor) {
  double largest = 0.0;
  for (int32_t i = 0; i < n; ++i) largest = std::max(largest, N[tri(i) + i]);
  if (!(largest > 0.0)) return false;
  // The limit is relative to the largest diagonal element, so multiplying the whole matrix by a
  // positive constant does not change which route the caller takes.
  const double limit = floor * largest;
  for (int32_t i = 0; i < n; ++i) {
    double* li = L + static_cast<int64_t>(i) * n;
    for (int32_t j = 0; j <= i; ++j) {
      const double* lj = L + static_cast<int64_t>(j) * n;
      double x = N[tri(i) + j];
      for (int32_t k = 0; k < j; ++k) x -= li[k] * lj[k];
      if (j < i) {
        li[j] = x / lj[j];
      } else {
        // Written as a negated comparison so that a NaN pivot is rejected too. N has only been
        // read up to here, which is what lets the caller go on with the same matrix after a
        // failure.
        if (!(x >= limit)) return false;
        li[i] = std::sqrt(x);
      }
    }
  }
  // L^-1 in place, row by row (lower triangle).
  for (int32_t i = 0; i < n; ++i) {
    double* li = L + static_cast<int64_t>(i) * n;
    const double inv = 1.0 / li[i];
    // Rows above i already hold the inverse while row i still holds the factor. Ascending j is
    // required: element j is overwritten only after its last use as a factor. For rows (2), (1, 1)
    // the result is (0.5), (-0.5, 1).
    for (int32_t j = 0; j < i; ++j) {
      double x = 0.0;
      for (int32_t k = j; k < i; ++k) x += li[k] * L[static_cast<int64_t>(k) * n + j];
      li[j] = -x * inv;
    }
    li[i] = inv;
  }
  // N^-1 = L^-T L^-1: element (i, j), j <= i, sums rows k >= i.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double x = 0.0;
      for (int32_t k = i; k < n; ++k) x += L[static_cast<int64_t>(k) * n + i] * L[static_cast<int64_t>(k) * n + j];
      N[tri(i) + j] = x;
    }
  return true;
}

}  // namespace

void nddo_normal_matrix_inverse(double* N, int32_t n, bool unit_diagonal) {
  if (n < 1) return;
  double* V = mem_take<double>(static_cast<int64_t>(n) * n + 2 * static_cast<int64_t>(n));
  double* e = V + static_cast<int64_t>(n) * n;
  double* d = e + n;
  if (unit_diagonal) vec_packed_unit_diagonal(N, d, n);
  // A well-conditioned matrix has the same inverse through its Cholesky
  // factor, at a fraction of the cost of the eigenpairs.
  if (cholesky_inverse(N, V, n, 1e-10)) {
    // With M = D N D the inverse of N is D M^-1 D, so the factors in d that scaled the matrix are
    // applied once more, in the same direction, to its inverse.
    if (unit_diagonal) vec_packed_scale_by_vector(N, d, n);
    mem_release(V);
    return;
  }
  // Reached when a pivot was too small or negative. V served as scratch for the factor and is now
  // reused for the eigenvectors; its rows must be scaled before the product of V with itself
  // replaces N.
  la_jacobi_eigen(N, V, e, n, 0);
  vec_scale_rows_power(V, e, n, n, 1);
  la_multiply_blocked(V, V, N, n, n, n, 1, -1, 0, 1.0, 0.0);
  if (unit_diagonal) vec_packed_scale_by_vector(N, d, n);
  mem_release(V);
}

// ------------------------------------------------------------ Laguerre family

void nddo_fit_laguerre_coefficients(double* error, double* gradient, double* coefficients, const double* values,
                                    const double* weights, const double* distances, double a, int32_t npoints,
                                    int32_t nbasis) {
  double* N = mem_take<double>(tri(nbasis) + 2 * static_cast<int64_t>(nbasis));
  double* rhs = N + tri(nbasis);
  double* b = rhs + nbasis;
  // Clears N and the right-hand side, which lie next to each other and are both accumulated over
  // the points. b needs no clearing, since each point overwrites it.
  std::memset(N, 0, sizeof(double) * (tri(nbasis) + nbasis));
  for (int32_t i = 0; i < npoints; ++i) {
    nddo_laguerre_functions(b, 2 * a * distances[i], 2, nbasis - 1);
    vec_axpy(rhs, b, weights[i] * values[i], nbasis);
    // Row k of the packed matrix receives w b_k b_j for j = 0..k only; the other half follows by
    // symmetry.
    for (int32_t k = 0; k < nbasis; ++k) vec_axpy(N + tri(k), b, weights[i] * b[k], k + 1);
  }
  nddo_normal_matrix_inverse(N, nbasis, true);
  la_multiply_blocked(N, rhs, coefficients, nbasis, nbasis, 1, 0, -1, -1, 1.0, 0.0);
  double err = 0.0, grad = 0.0;
  for (int32_t i = 0; i < npoints; ++i) {
    nddo_laguerre_functions(b, 2 * a * distances[i], 2, nbasis - 1);
    const double model = vec_dot(coefficients, b, nbasis), e = values[i] - model;
    err += weights[i] * e * e;
    // Only the explicit factor r * model is needed. The residual is orthogonal to every basis
    // function at the solution, and both the change of the coefficients and the derivative of the
    // polynomials with respect to a stay within the basis, so their contributions vanish. This
    // relies on the coefficients solving the normal equations.
    grad += weights[i] * e * model * distances[i];
  }
  *error = err;
  if (gradient != nullptr) *gradient = grad;
  mem_release(N);
}

void nddo_optimise_laguerre_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                     const double* weights, const double* distances, int32_t npoints, int32_t nbasis,
                                     int32_t nsets, double tolerance) {
  // Every evaluation refits all sets at the trial exponent and returns the summed
  // half-derivatives. Errors and coefficients are overwritten each time, so they belong to the
  // last exponent evaluated.
  newton(exponent, 0.001, tolerance, true, errors, nsets, [&](double a) {
    double G = 0.0;
    for (int32_t j = 0; j < nsets; ++j) {
      double g = 0.0;
      const int64_t at = static_cast<int64_t>(j) * npoints;
      // Each set is solved on its own because its weights, and therefore its normal matrix,
      // differ; only the distances are shared.
      nddo_fit_laguerre_coefficients(errors + j, &g, coefficients + static_cast<int64_t>(j) * nbasis, values + at,
                                     weights + at, distances, a, npoints, nbasis);
      G += g;
    }
    return G;
  });
}

void nddo_scan_laguerre_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                 const double* weights, const double* distances, int32_t npoints, int32_t nbasis,
                                 int32_t nsets, int32_t nscan, double amin, double amax, double tolerance) {
  // All starts write into the same errors and coefficients, so the values of an earlier start do
  // not survive a later one.
  scan(exponent, errors, nsets, nscan, amin, amax, [&](double* a) {
    nddo_optimise_laguerre_exponent(errors, a, coefficients, values, weights, distances, npoints, nbasis, nsets,
                                    tolerance);
  });
}

void nddo_fit_laguerre_order(double* errors, double* exponent, double* coefficients, const double* values,
                             const double* weights, const double* distances, int32_t* order, int32_t npoints,
                             int32_t nsets, int32_t nmin, int32_t nmax, int32_t nscan, double amin, double amax,
                             double tolerance, double target) {
  *order = nmin;
  // With an empty range the order is still reported as nmin, but errors, exponent and coefficients
  // stay untouched.
  if (nmin > nmax) return;
  // The fit of the order before, kept in case the next one comes out worse
  // (on a small grid the exponent iteration of a high order can run away).
  double* kept = mem_take<double>(int64_t{nsets} * (nmax + 1) + 1);
  // The saved errors follow the room for nsets * nmax saved coefficients.
  double* kept_errors = kept + int64_t{nsets} * nmax;
  double previous = 0.0, kept_exponent = 0.0;
  for (int32_t N = nmin; N <= nmax; ++N) {
    nddo_scan_laguerre_exponent(errors, exponent, coefficients, values, weights, distances, npoints, N, nsets, nscan,
                                amin, amax, tolerance);
    double total = 0.0;
    for (int32_t j = 0; j < nsets; ++j) total += errors[j];
    const double e = std::sqrt(total);
    std::printf("Nr=%d e=%10.8lf\n", N, e);
    std::fflush(stdout);
    // The margin tolerates small losses. With target 0.04 and previous 0.050, e = 0.065 exceeds
    // 0.060 and brings back the order before, while e = 0.055 passes here and ends the loop at the
    // test below with order N kept.
    if (N > nmin && !(e <= previous + 0.25 * target)) {
      // Clearly worse than one function fewer (or not finite): keep that fit.
      std::printf(" Nr=%d kept: %d functions fit worse\n", N - 1, N);
      std::fflush(stdout);
      // Rows are as long as the order of the fit, so the restored block has nsets rows of N - 1.
      // Elements beyond it still hold the rejected fit; read the array with the returned order as
      // row length.
      vec_copy(coefficients, kept, int64_t{nsets} * (N - 1));
      vec_copy(errors, kept_errors, nsets);
      *exponent = kept_exponent;
      *order = N - 1;
      break;
    }
    *order = N;
    if (e <= target || (N > nmin && previous - e <= 0.25 * target)) break;
    previous = e;
    vec_copy(kept, coefficients, int64_t{nsets} * N);
    vec_copy(kept_errors, errors, nsets);
    kept_exponent = *exponent;
  }
  mem_release(kept);
}

// ------------------------------------------------- two-centre function family

void nddo_fit_function2_coefficients(double* errors, double* gradients, double* coefficients, const double* values,
                                     const double* distances, const double* weights, double a, double shift,
                                     double q, int32_t m, int32_t npoints, int32_t alpha, int32_t nbasis,
                                     int32_t nsets) {
  const int64_t nv = static_cast<int64_t>(nsets) * npoints;
  double* y = mem_take<double>(nv + tri(nbasis) + static_cast<int64_t>(nbasis) * nsets + 2 * nbasis +
                               2 * static_cast<int64_t>(npoints) + tri(nbasis));
  double* N = y + nv;
  double* rhs = N + tri(nbasis);           // nbasis x nsets
  double* c = rhs + static_cast<int64_t>(nbasis) * nsets;  // nsets x nbasis, Laguerre basis
  double* b = c + static_cast<int64_t>(nbasis) * nsets;
  double* tail_derivative = b + nbasis;    // d tail / d a at each point (set 0)
  double* T = tail_derivative + npoints;
  // Works on a copy because the tail is taken out of set 0 while values is const.
  vec_copy(y, values, nv);
  const bool tail = q != 0.0 && m >= 1;
  for (int32_t i = 0; i < npoints; ++i) {
    tail_derivative[i] = 0.0;
    if (!tail) continue;
    // For large x the tail q a^m F_(m-1)(a r) approaches q / r^m whatever a is. With m = 1 it is q
    // (1 - exp(-a r)) / r.
    const double x = a * distances[i], am = std::pow(a, m);
    // Index i without a set offset addresses set 0, as the sets are stored one after another.
    y[i] -= q * am * nddo_scaled_incomplete_gamma(x, m - 1);
    // d/da [q a^m F_(m-1)(a r)] = q m a^(m-1) (F_(m-1)(a r) - a r F_m(a r)).
    tail_derivative[i] =
        q * m * am / a * (nddo_scaled_incomplete_gamma(x, m - 1) - x * nddo_scaled_incomplete_gamma(x, m));
  }
  std::memset(N, 0, sizeof(double) * (tri(nbasis) + static_cast<int64_t>(nbasis) * nsets));
  for (int32_t i = 0; i < npoints; ++i) {
    nddo_laguerre_functions(b, 2 * a * (distances[i] - shift), alpha, nbasis - 1);
    for (int32_t k = 0; k < nbasis; ++k) {
      // The weights are common to all sets, so one matrix serves them all and only the right-hand
      // side has a column per set.
      vec_axpy(N + tri(k), b, weights[i] * b[k], k + 1);
      for (int32_t j = 0; j < nsets; ++j)
        rhs[static_cast<int64_t>(k) * nsets + j] += weights[i] * b[k] * y[static_cast<int64_t>(j) * npoints + i];
    }
  }
  nddo_normal_matrix_inverse(N, nbasis, false);
  // c (nsets x nbasis) = (N^-1 rhs)^T.
  la_multiply_blocked(N, rhs, c, nbasis, nbasis, nsets, 0, -1, 1, 1.0, 0.0);
  for (int32_t j = 0; j < nsets; ++j) {
    errors[j] = 0.0;
    if (gradients != nullptr) gradients[j] = 0.0;
  }
  for (int32_t i = 0; i < npoints; ++i) {
    nddo_laguerre_functions(b, 2 * a * (distances[i] - shift), alpha, nbasis - 1);
    for (int32_t j = 0; j < nsets; ++j) {
      const double model = vec_dot(c + static_cast<int64_t>(j) * nbasis, b, nbasis);
      // The residual is taken against y, the data without the tail, so errors[0] measures tail
      // plus expansion against the original values.
      const double e = y[static_cast<int64_t>(j) * npoints + i] - model;
      errors[j] += weights[i] * e * e;
      if (gradients != nullptr) {
        gradients[j] += 2 * weights[i] * e * (distances[i] - shift) * model;
        // The data of set 0 depend on a through the removed tail, which adds -2 w e d(tail)/da to
        // its derivative. The other sets have fixed data and only the term above.
        if (j == 0) gradients[j] -= 2 * weights[i] * e * tail_derivative[i];
      }
    }
  }
  // Monomials: c_k = exp(a shift) sum_l coef_l T_lk.
  nddo_laguerre_coefficients(T, shift, 2 * a, alpha, nbasis - 1);
  // exp(-a (r - shift)) = exp(a shift) exp(-a r); the constant factor moves into the coefficients.
  const double scale = std::exp(a * shift);
  for (int32_t j = 0; j < nsets; ++j) {
    double* out = coefficients + static_cast<int64_t>(j) * nbasis;
    const double* in = c + static_cast<int64_t>(j) * nbasis;
    std::memset(out, 0, sizeof(double) * nbasis);
    // Row l of T spreads one Laguerre coefficient over the powers 0..l. With a = 1, shift = 1,
    // alpha = 2 and two functions, (c0, c1) becomes e * (c0 + 5 c1, -2 c1).
    for (int32_t l = 0; l < nbasis; ++l) vec_axpy(out, T + tri(l), scale * in[l], l + 1);
  }
  mem_release(y);
}

void nddo_optimise_function2_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                      const double* distances, const double* weights, double shift, double q,
                                      int32_t m, int32_t npoints, int32_t nbasis, int32_t nsets) {
  double* g = mem_take<double>(nsets);
  newton(exponent, 0.0001, 1e-6, false, errors, nsets, [&](double a) {
    nddo_fit_function2_coefficients(errors, g, coefficients, values, distances, weights, a, shift, q, m, npoints, 2,
                                    nbasis, nsets);
    double G = 0.0;
    // One exponent is shared, so the search follows the derivative of the summed error. These are
    // full derivatives, whereas the Laguerre search works with halves.
    for (int32_t j = 0; j < nsets; ++j) G += g[j];
    return G;
  });
  mem_release(g);
}

void nddo_fit_function2(double* errors, double* exponent, double* coefficients, const double* values,
                        const double* distances, const double* weights, double shift, double q, int32_t m,
                        double amin, double amax, int32_t nscan, int32_t npoints, int32_t nbasis, int32_t nsets) {
  scan(exponent, errors, nsets, nscan, amin, amax, [&](double* a) {
    nddo_optimise_function2_exponent(errors, a, coefficients, values, distances, weights, shift, q, m, npoints,
                                     nbasis, nsets);
  });
  // The root comes after the scan, which therefore compares sums of squares. Callers get roots
  // here, unlike from the optimiser above.
  for (int32_t j = 0; j < nsets; ++j) errors[j] = std::sqrt(std::fabs(errors[j]));
}

int32_t nddo_fit_function2_order(double* errors, double* exponent, double* coefficients, const double* values,
                                 const double* distances, const double* weights, double shift, double q, int32_t m,
                                 double amin, double amax, int32_t nscan, int32_t npoints, int32_t nmin, int32_t nmax,
                                 int32_t nsets, double target) {
  if (nmin > nmax) return nmin;
  for (int32_t n = nmin;; ++n) {
    // The exponent of the order before is passed in again, and it is the starting point when nscan
    // is negative. Each order overwrites the coefficients with rows of length n.
    nddo_fit_function2(errors, exponent, coefficients, values, distances, weights, shift, q, m, amin, amax, nscan,
                       npoints, n, nsets);
    double em = 0.0;
    for (int32_t j = 0; j < nsets; ++j) em = std::fmax(em, errors[j]);
    std::printf(" N=%2d e=%12.10lf a=%10.8lf c=", n, em, *exponent);
    vec_print_matrix(coefficients, 1, -(n * nsets), 0);
    std::fflush(stdout);
    // The loop has no bound of its own; it ends here at nmax at the latest, because nmin <= nmax
    // was checked. The worst set decides: roots of 0.004 and 0.012 with target 0.01 lead on to the
    // next order.
    if (em <= target || n == nmax) return n;
  }
}

}  // namespace kelvane
