// Evaluators of the two-centre parameter functions and the rotated blocks:
// axial blocks in the bond frame turned by the rotation matrices of the real
// solid harmonics, with their derivatives through the frame and the distance.
#include "nddo/pair_function_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "integrals/angular/frames.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "nddo/axial_blocks.h"
#include "nddo/nddo_data.h"
#include "nddo/one_variable_fits.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// P(r) and P'(r) by Horner's rule; no coefficients give zero.
void polynomial(double* p, double* dp, const NddoFunction2* fn, double r) {
  double v = 0.0, d = 0.0;
  for (int32_t k = std::min(fn->n, 15) - 1; k >= 0; --k) {
    d = d * r + v;
    v = v * r + fn->c[k];
  }
  *p = v;
  *dp = d;
}

constexpr int32_t kMaxL = 3;

}  // namespace

void nddo_eval_pair_function(double* f, double* df, const NddoFunction2* fn, double r) {
  double p, dp;
  polynomial(&p, &dp, fn, r);
  const double e = std::exp(-fn->a * r);
  *f = e * p;
  if (df != nullptr) *df = e * (dp - fn->a * p);
}

void nddo_eval_pair_function_with_coulomb(double* f, double* df, const NddoFunction2* fn, double r) {
  double p, dp;
  polynomial(&p, &dp, fn, r);
  const double e = std::exp(-fn->a * r), s = p + fn->q / r;
  *f = e * s;
  if (df != nullptr) *df = e * (dp - fn->q / (r * r) - fn->a * s);
}

void nddo_eval_pair_function_with_tail(double* f, double* df, const NddoFunction2* fn, double r) {
  nddo_eval_pair_function(f, df, fn, r);
  if (fn->m < 1) return;
  const double am = std::pow(fn->a, fn->m);
  *f += fn->q * am * nddo_scaled_incomplete_gamma(fn->a * r, fn->m - 1);
  if (df != nullptr) *df -= fn->q * fn->m * am * fn->a * nddo_scaled_incomplete_gamma(fn->a * r, fn->m);
}

void nddo_two_centre_function_block(double* out, const double* A, const double* B, const NddoFunction2* records,
                                    int32_t lA, int32_t lB, int32_t mode, int32_t deriv) {
  if (lA > kMaxL || lB > kMaxL)
    run_fatal_stop_printf("\n NDDO two-centre functions: shells above f (l=%d) are not available\n",
                          std::max(lA, lB));
  const double v[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(r > 0.0))
    run_fatal_stop_printf("\n NDDO two-centre functions: the two centres coincide at (%.6f, %.6f, %.6f)\n", A[0],
                          A[1], A[2]);
  const int32_t order = deriv != 0 ? 1 : 0, lmax = std::max(lA, lB);
  double frame[36], Dstore[4][4 * 49];
  double* D[4] = {Dstore[0], Dstore[1], Dstore[2], Dstore[3]};
  ang_axis_frame(frame, v, order);
  ang_rotation_matrices(D, frame, lmax, order);
  const int32_t cols = (lA + 1) * (lA + 1), rows = (lB + 1) * (lB + 1);
  const int64_t size = static_cast<int64_t>(rows) * cols;
  std::memset(out, 0, sizeof(double) * size * (deriv != 0 ? 3 : 1));
  double values[4], slopes[4], T[49], Td[49], U[49], X[49], Y[49];
  const NddoFunction2* rec = records;
  // Stores the (2l2+1) x (2l1+1) block M at its place in matrix k, and in
  // mode 0 its transpose at the mirror place.
  const auto store = [&](const double* M, int32_t k, int32_t l1, int32_t l2) {
    const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1;
    double* o = out + k * size;
    for (int32_t a = 0; a < n2; ++a)
      for (int32_t b = 0; b < n1; ++b) {
        o[static_cast<int64_t>(l2 * l2 + a) * cols + l1 * l1 + b] = M[a * n1 + b];
        if (mode == 0 && l1 != l2) o[static_cast<int64_t>(l1 * l1 + b) * cols + l2 * l2 + a] = M[a * n1 + b];
      }
  };
  for (int32_t l2 = 0; l2 <= lB; ++l2)
    for (int32_t l1 = 0; l1 <= (mode == 0 ? std::min(l2, lA) : lA); ++l1) {
      const int32_t count = std::min(l1, l2) + 1, n1 = 2 * l1 + 1, n2 = 2 * l2 + 1;
      for (int32_t k = 0; k < count; ++k) nddo_eval_pair_function(values + k, slopes + k, rec++, r);
      // The axial block (rows l2, columns l1) of the values and of the slopes.
      const auto axial = [&](double* block, const double* w) {
        if (mode >= 1)
          nddo_axial_coupling_matrix(block, w, l1, l2);
        else
          nddo_axial_multipole_matrix(block, w, l1, l2, l1 + l2);
      };
      axial(T, values);
      // M = D2 T D1^T with D stored column by column (read row-major as its
      // transpose): rows of the second set, columns of the first.
      const auto rotate = [&](double* M, const double* D2, const double* Tb, const double* D1) {
        la_multiply_blocked(Tb, D1, U, n2, n1, n1, -1, 1, -1, 1.0, 0.0);
        la_multiply_blocked(D2, U, M, n2, n2, n1, -1, -1, -1, 1.0, 0.0);
      };
      if (deriv == 0) {
        rotate(X, D[l2], T, D[l1]);
        store(X, 0, l1, l2);
        continue;
      }
      axial(Td, slopes);
      for (int32_t k = 0; k < 3; ++k) {
        const double* d1 = D[l1] + (k + 1) * n1 * n1;
        const double* d2 = D[l2] + (k + 1) * n2 * n2;
        rotate(X, d2, T, D[l1]);
        rotate(Y, D[l2], T, d1);
        for (int32_t e = 0; e < n1 * n2; ++e) X[e] += Y[e];
        rotate(Y, D[l2], Td, D[l1]);
        for (int32_t e = 0; e < n1 * n2; ++e) X[e] += v[k] / r * Y[e];
        store(X, k, l1, l2);
      }
    }
}

void nddo_two_centre_function_block_value(double* out, const double* A, const double* B,
                                          const NddoFunction2* records, int32_t lA, int32_t lB, int32_t mode) {
  nddo_two_centre_function_block(out, A, B, records, lA, lB, mode, 0);
}

double nddo_check_two_centre_function_derivatives(double* A, const double* B, const NddoFunction2* records,
                                                  int32_t lA, int32_t lB, int32_t mode) {
  const int32_t cols = (lA + 1) * (lA + 1), rows = (lB + 1) * (lB + 1);
  const int64_t size = static_cast<int64_t>(rows) * cols;
  double* d = mem_take<double>(6 * size);
  double* plus = d + 3 * size;
  double* minus = plus + size;
  double* numeric = minus + size;
  nddo_two_centre_function_block(d, A, B, records, lA, lB, mode, 1);
  const char letter[3] = {'x', 'y', 'z'};
  double worst = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    const double keep = A[k];
    A[k] = keep + 1e-4;
    nddo_two_centre_function_block_value(plus, A, B, records, lA, lB, mode);
    A[k] = keep - 1e-4;
    nddo_two_centre_function_block_value(minus, A, B, records, lA, lB, mode);
    A[k] = keep;
    for (int64_t e = 0; e < size; ++e) {
      numeric[e] = (plus[e] - minus[e]) * 5000.0;
      worst = std::max(worst, std::fabs(numeric[e] - d[k * size + e]));
    }
    std::printf("F%c:\n", letter[k]);
    vec_print_matrix(d + k * size, cols, rows, 0);
    std::printf("F%c':\n", letter[k]);
    vec_print_matrix(numeric, cols, rows, 0);
  }
  std::fflush(stdout);
  mem_release(d);
  return worst;
}

}  // namespace kelvane
