#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "basis_builder.h"
#include "integrals/one_electron/overlap_derivatives.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "kernel_test_support.h"

namespace kelvane {
namespace {

using testing_basis::build;
using namespace testing_kernels;  // kernels with one argument order, differences
using NuclearDerivatives = testing_kernels::PoolTest;


// (axis of the first derivative, axis of the second) of the six blocks xx, xy, yy, xz, yz, zz
constexpr int kPairs[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};

struct Family {
  const char* name;
  Kernel plain, d1, d2;
};

// First derivatives against central differences of the integrals, second
// derivatives against central differences of the first derivatives
// (h = 1e-4 bohr; tolerance 1e-7, relative for entries above 1), for shells
// up to g, contracted and general.
TEST_F(NuclearDerivatives, AgainstCentralDifferences) {
  auto a = build({{0, {0.3, 1.5, 9.0}, {0.2, 0.6, 0.3}},
                  {0, {0.3}, {1.0}},
                  {1, {0.35, 1.4}, {0.5, 0.4}},
                  {2, {0.8}, {1.0}},
                  {3, {1.1}, {1.0}}});
  auto b = build({{0, {0.2, 1.2}, {0.6, 0.4}}, {1, {0.7}, {1.0}}, {2, {0.9}, {1.0}}, {4, {1.3}, {1.0}}});
  const double A[3] = {0.2, -0.3, 0.4}, B[3] = {-0.5, 0.6, 1.1};
  const double h = 1e-4;
  const int n = a->block.nfunc * b->block.nfunc;
  for (const Family& f : {Family{"overlap", kOverlap, kOverlapD1, kOverlapD2},
                          Family{"kinetic", kKinetic, kKineticD1, kKineticD2}}) {
    const std::vector<double> g = run(f.d1, 3, &a->block, &b->block, A, B);
    const std::vector<double> H = run(f.d2, 6, &a->block, &b->block, A, B);
    double largest = 0;
    for (int d = 0; d < 3; ++d) {
      const std::vector<double> fd = difference_a(f.plain, 1, 0, d, &a->block, &b->block, A, B, h);
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(g[d * n + i], fd[i], 1e-7 * std::max(1.0, std::fabs(fd[i]))) << f.name << " d=" << d << " i=" << i;
        largest = std::max(largest, std::fabs(g[d * n + i]));
      }
    }
    for (int k = 0; k < 6; ++k) {
      const std::vector<double> fd = difference_a(f.d1, 3, kPairs[k][0], kPairs[k][1], &a->block, &b->block, A, B, h);
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(H[k * n + i], fd[i], 1e-7 * std::max(1.0, std::fabs(fd[i]))) << f.name << " k=" << k << " i=" << i;
        largest = std::max(largest, std::fabs(H[k * n + i]));
      }
    }
    EXPECT_GT(largest, 0.1) << f.name;  // the comparison is not between zeros
  }
}

// Translational invariance: the derivative with respect to B (the kernel
// called with the atoms swapped, blocks transposed) is minus the derivative
// with respect to A, so the gradient sums to zero over the two atoms; the
// second derivatives d2/dB2 equal d2/dA2.
TEST_F(NuclearDerivatives, SwappedAtomsAndTranslationalInvariance) {
  auto a = build({{0, {0.4, 2.0}, {0.5, 0.5}}, {1, {0.6}, {1.0}}, {3, {0.9}, {1.0}}});
  auto b = build({{0, {0.7}, {1.0}}, {2, {1.1, 0.3}, {0.6, 0.5}}});
  const double A[3] = {0.1, 0.9, -0.4}, B[3] = {0.7, -0.2, 0.3};
  const int na = a->block.nfunc, nb = b->block.nfunc, n = na * nb;
  for (const auto& [d1, d2] : {std::pair{kOverlapD1, kOverlapD2}, std::pair{kKineticD1, kKineticD2}}) {
    const std::vector<double> g = run(d1, 3, &a->block, &b->block, A, B), gs = run(d1, 3, &b->block, &a->block, B, A);
    const std::vector<double> H = run(d2, 6, &a->block, &b->block, A, B), Hs = run(d2, 6, &b->block, &a->block, B, A);
    for (int k = 0; k < 3; ++k)
      for (int mu = 0; mu < nb; ++mu)
        for (int nu = 0; nu < na; ++nu)
          EXPECT_NEAR(g[k * n + mu * na + nu] + gs[k * n + nu * nb + mu], 0.0, 1e-13);
    for (int k = 0; k < 6; ++k)
      for (int mu = 0; mu < nb; ++mu)
        for (int nu = 0; nu < na; ++nu) {
          const double v = H[k * n + mu * na + nu];
          EXPECT_NEAR(v, Hs[k * n + nu * nb + mu], 1e-12 * (1 + std::fabs(v)));
        }
  }
}

TEST_F(NuclearDerivatives, ClosedFormsForSFunctions) {
  const double al = 0.8, be = 1.7;
  auto sa = build({{0, {al}, {1.0}}, {1, {al}, {1.0}}}, false);
  auto sb = build({{0, {be}, {1.0}}}, false);
  const double A[3] = {0.2, -0.3, 0.5}, B[3] = {-0.4, 0.6, 1.3};
  const double p = al + be, mu = al * be / p;
  double R[3], R2 = 0;
  for (int k = 0; k < 3; ++k) {
    R[k] = A[k] - B[k];
    R2 += R[k] * R[k];
  }
  const double S = std::pow(M_PI / p, 1.5) * std::exp(-mu * R2);
  // columns of atom a: s, then p (z, x, y); row: the s function of b
  double g[3 * 4], H[6 * 4];
  oei_kernel_overlap_deriv(g, &sa->block, &sb->block, A, B, 0.0);
  oei_kernel_overlap_deriv2(A, B, &sa->block, &sb->block, H, 0.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(g[4 * k], -2 * mu * R[k] * S, 1e-14);
  for (int k = 0; k < 6; ++k) {
    const int x = kPairs[k][0], y = kPairs[k][1];
    const double ref = 4 * mu * mu * R[x] * R[y] * S - (x == y ? 2 * mu * S : 0.0);
    EXPECT_NEAR(H[4 * k], ref, 1e-14) << k;
  }
  // Same centre: s-s first derivatives vanish, the diagonal second ones are
  // -2 mu S; the p function of atom a moves alone, so its derivative is not 0.
  oei_kernel_overlap_deriv(g, &sa->block, &sb->block, A, A, 0.0);
  oei_kernel_overlap_deriv2(A, A, &sa->block, &sb->block, H, 0.0);
  const double S0 = std::pow(M_PI / p, 1.5);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(g[4 * k], 0.0);
  for (int k : {0, 2, 5}) EXPECT_NEAR(H[4 * k], -2 * mu * S0, 1e-14);
  for (int k : {1, 3, 4}) EXPECT_EQ(H[4 * k], 0.0);
  // <p_x|s> = sqrt(3) X_PA S with X_PA = -beta (A_x - B_x)/p: at A = B its
  // A_x-derivative is -sqrt(3) beta/p S
  EXPECT_NEAR(g[0 * 4 + 2], -std::sqrt(3.0) * be / p * S0, 1e-14);
}

}  // namespace
}  // namespace kelvane
