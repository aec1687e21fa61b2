// Trust-region steps, L D L^T factorisation and solves, the corrected
// tridiagonal solve and the quasi-Newton updates (secant condition).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "linalg/packed.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "linalg/tests/dense_support.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace dense_test;

TEST(TrustRegion, NewtonStepInsideTheRadius) {
  const double e[2] = {2, 3}, g[2] = {1, 1};
  double step[2], shift = -1, change = 0;
  la_trust_region_step(step, g, e, &shift, &change, 10.0, 2);
  EXPECT_EQ(shift, 0.0);
  EXPECT_EQ(step[0], -0.5);
  EXPECT_EQ(step[1], -1.0 / 3);
  EXPECT_EQ(change, (g[0] * step[0] + g[1] * step[1]) * 0.5);
}

TEST(TrustRegion, NegativeAndZeroEigenvaluesAndTheRadius) {
  const double g[2] = {1, 1};
  const double e1[2] = {-1, 2};
  double step[2], shift = 0;
  la_trust_region_step(step, g, e1, &shift, nullptr, 0.5, 2);
  EXPECT_GT(shift, 1.000000000001);
  EXPECT_NEAR(std::hypot(step[0], step[1]), 0.5, 1e-9);
  const double e2[2] = {0, 1};
  la_trust_region_step(step, g, e2, &shift, nullptr, 1e30, 2);
  EXPECT_EQ(shift, 1e-12);
  // Block limit: the largest pair norm of y = x is brought to the radius.
  const double g4[4] = {1, 2, 0.5, 0.25}, e4[4] = {1, 1, 2, 3};
  double x[4], y[4];
  la_trust_region_step_blocks(y, x, g4, e4, nullptr, &shift, 0.3, 4, 4, 2);
  EXPECT_NEAR(std::fmax(std::hypot(y[0], y[1]), std::hypot(y[2], y[3])), 0.3, 1e-9);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(x[i], -g4[i] / (e4[i] + shift));
}

TEST(Ldlt, BlockedFactorSolvesAndHalfSolve) {
  ensure_pool();
  const int32_t n = 9;  // crosses one block boundary
  std::vector<double> A = random_symmetric(n, 31);
  for (int32_t i = 0; i < n; ++i) A[tri(i) + i] += 4.0;
  std::vector<double> F = A;
  la_ldlt_factor(F.data(), n);
  // L D L^T reproduces A.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double s = 0;
      for (int32_t k = 0; k <= j; ++k) {
        double lik = k == i ? 1.0 : F[tri(i) + k], ljk = k == j ? 1.0 : F[tri(j) + k];
        s += lik * F[tri(k) + k] * ljk;
      }
      EXPECT_NEAR(s, A[tri(i) + j], 1e-13) << i << "," << j;
    }
  Random r(32);
  std::vector<double> b = r.vector(2 * n), x(2 * n), h(n);
  la_ldlt_solve(F.data(), x.data(), b.data(), n, 2);
  for (int32_t c = 0; c < 2; ++c) {
    std::vector<double> Ax(n);
    vec_matrix_vector(A.data(), &x[c * n], Ax.data(), n, n, 0, 1.0, 0.0);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(Ax[i], b[c * n + i], 1e-13);
  }
  la_ldlt_solve(F.data(), h.data(), b.data(), -n, 1);
  double hh = 0, bx = 0;
  for (int32_t i = 0; i < n; ++i) {
    hh += h[i] * h[i];
    bx += b[i] * x[i];
  }
  EXPECT_NEAR(hh, bx, 1e-13);
}

TEST(TridiagonalCorrected, OneCorrectionSquaresTheShiftError) {
  ensure_pool();
  const int32_t n = 6;
  const double d[n] = {4, 5, 6, 5, 4, 3}, e[n] = {0, 1, -1, 0.5, 0.25, 1};
  const double shift = 1e-3;
  std::vector<double> b = {1, 2, 3, 4, 5, 6}, x1 = b, x = b;
  la_tridiagonal_solve(d, e, x1.data(), shift, n, 1);
  la_tridiagonal_solve_corrected(d, e, x.data(), shift, n, 1);
  auto residual = [&](const std::vector<double>& v) {
    std::vector<double> t(n, 0.0);
    la_tridiagonal_multiply_add(d, e, v.data(), t.data(), n);
    double worst = 0;
    for (int i = 0; i < n; ++i) worst = std::fmax(worst, std::fabs(t[i] - b[i]));
    return worst;
  };
  EXPECT_GT(residual(x1), 1e-4);
  EXPECT_LT(residual(x), residual(x1) * 1e-2);
}

// The fit inversion solves all unit vectors and keeps the lower triangle.
// With a near-singular T (lowest eigenvalue 1e-4, the largest near 12, as
// fitting metrics have) the quadratic form g^T X g with g = T c, as in a
// fitted Coulomb energy, must keep the accuracy of the shifted solves
// (2.6e-15 here; with the residual formed as T X1 - B it was 1e-11, 1e-8 Eh
// in energies). The reference is the same second-order formula in long
// double.
TEST(TridiagonalCorrected, KeepsTheAccuracyOfANearSingularMatrix) {
  ensure_pool();
  const int32_t n = 116;
  const double shift = 9.5367431640625e-07;
  std::vector<double> d(n), e(n, 0.0), c(n), g(n, 0.0), X(static_cast<size_t>(n) * n, 0.0);
  for (int32_t i = 0; i < n; ++i) d[i] = 5.0 + 4.0 * std::sin(2.1 * i * i + 0.4);
  for (int32_t i = 1; i < n; ++i) e[i] = 2.0 * std::cos(1.7 * i * i);
  const double lowest = la_tridiagonal_eigenvalue(d.data(), e.data(), n, 0);
  for (int32_t i = 0; i < n; ++i) d[i] += 1e-4 - lowest;
  for (int32_t i = 0; i < n; ++i) {
    c[i] = std::sin(1.3 * i) + 0.3;
    X[static_cast<size_t>(i) * n + i] = 1.0;
  }
  la_tridiagonal_multiply_add(d.data(), e.data(), c.data(), g.data(), n);
  la_tridiagonal_solve_corrected(d.data(), e.data(), X.data(), shift, n, n);
  // (T + shift)^-1 by the L D L^T recursion in long double.
  auto solve = [&](std::vector<long double> v) {
    std::vector<long double> D(n), l(n);
    D[0] = d[0] + static_cast<long double>(shift);
    for (int32_t i = 1; i < n; ++i) {
      l[i] = e[i] / D[i - 1];
      D[i] = d[i] + static_cast<long double>(shift) - l[i] * e[i];
    }
    for (int32_t i = 1; i < n; ++i) v[i] -= l[i] * v[i - 1];
    for (int32_t i = 0; i < n; ++i) v[i] /= D[i];
    for (int32_t i = n - 2; i >= 0; --i) v[i] -= l[i + 1] * v[i + 1];
    return v;
  };
  const std::vector<long double> x1 = solve(std::vector<long double>(g.begin(), g.end()));
  const std::vector<long double> y = solve(x1);
  long double want = 0, got = 0;
  for (int32_t i = 0; i < n; ++i) {
    want += g[i] * (x1[i] + shift * y[i]);
    for (int32_t j = 0; j < n; ++j)
      got += g[i] * static_cast<long double>(i >= j ? X[static_cast<size_t>(i) * n + j]
                                                    : X[static_cast<size_t>(j) * n + i]) * g[j];
  }
  EXPECT_LT(std::fabs(static_cast<double>((got - want) / want)), 1e-13);
}

TEST(HessianUpdate, BfgsAndPsbKeepTheSecantCondition) {
  ensure_pool();
  const int32_t n = 5;
  Random r(40);
  std::vector<double> s = r.vector(n), y = r.vector(n);
  for (int32_t i = 0; i < n; ++i) y[i] += 2 * s[i];  // s . y > 0
  for (int32_t psb : {0, 1}) {
    std::vector<double> H = random_symmetric(n, 41);
    for (int32_t i = 0; i < n; ++i) H[tri(i) + i] += 3.0;
    la_hessian_update(H.data(), s.data(), y.data(), n, psb);
    std::vector<double> Hs(n);
    vec_matrix_vector(H.data(), s.data(), Hs.data(), n, n, 0, 1.0, 0.0);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(Hs[i], y[i], 1e-13) << "psb " << psb;
  }
}

TEST(HessianUpdate, StepThatDidNotMoveLeavesTheHessian) {
  ensure_pool();
  const int32_t n = 4;
  Random r(42);
  const std::vector<double> y = r.vector(n), s(n, 0.0);
  for (int32_t psb : {0, 1}) {
    std::vector<double> H = random_symmetric(n, 43);
    const std::vector<double> before = H;
    la_hessian_update(H.data(), s.data(), y.data(), n, psb);
    EXPECT_EQ(H, before) << "psb " << psb;  // bit for bit, no inf or nan
  }
}

}  // namespace
}  // namespace kelvane
