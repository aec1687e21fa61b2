/*
 * Compares the kernels that take one shell pair as plain arrays with the atom-pair kernels, for
 * overlap, kinetic energy and second moments, then checks a closed form and the screening.
 * One-shell atoms built without normalisation provide both the reference bases and the arrays
 * passed to the plain kernels, so both sides see the same primitives and coefficients.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/one_electron/shell_pair.h"
#include "basis_builder.h"
#include "kernel_test_support.h"

namespace kelvane {
namespace {

using testing_kernels::PoolTest;

class ShellPairKernels : public PoolTest {};

// e and c run in parallel, one coefficient per exponent.
struct PlainShell {
  int l;
  std::vector<double> e, c;
};

// The plain-array kernels equal the atom-pair kernels for atoms with one
// shell each (the coefficients taken as stored, without normalisation).
TEST_F(ShellPairKernels, EqualTheAtomPairKernels) {
  const PlainShell shells[] = {{0, {0.3, 1.7, 6.0}, {0.4, 0.5, 0.2}},
                               {1, {0.45, 2.1}, {0.7, 0.3}},
                               {2, {0.8}, {1.0}},
                               {3, {0.6, 1.3}, {0.5, -0.25}}};
  const double A[3] = {0.1, -0.3, 0.2}, B[3] = {-0.6, 0.9, 1.4};
  // Both orders of every pair are run, so a mix-up of the two shells would show for unequal l.
  for (const PlainShell& sa : shells)
    for (const PlainShell& sb : shells) {
      auto ba = testing_basis::build({{sa.l, sa.e, sa.c}}, false);
      auto bb = testing_basis::build({{sb.l, sb.e, sb.c}}, false);
      const int n = (2 * sa.l + 1) * (2 * sb.l + 1);
      // the atom basis stores exponents sorted: pass the plain arrays the same way
      const int ca = ba->block.nprim, cb = bb->block.nprim;
      const double* ea = ba->block.exponents;
      const double* eb = bb->block.exponents;
      const double* ka = ba->block.coef1;
      const double* kb = bb->block.coef1;
      // The derivative order fixes the number of blocks: 1 for the integrals, 3 for first and 6
      // for second derivatives.
      struct Member {
        int order;
        bool kinetic;
        testing_kernels::Kernel reference;
        int blocks;
      };
      const Member members[] = {{0, false, testing_kernels::kOverlap, 1},   {1, false, testing_kernels::kOverlapD1, 3},
                                {2, false, testing_kernels::kOverlapD2, 6}, {0, true, testing_kernels::kKinetic, 1},
                                {1, true, testing_kernels::kKineticD1, 3},  {2, true, testing_kernels::kKineticD2, 6}};
      for (const Member& m : members) {
        // The extra element is a guard: it must still hold 123 after the call. A d-f pair at order
        // 2 fills 6 * 35 = 210 values, and got[210] is the guard.
        std::vector<double> got(m.blocks * n + 1, 123.0), want(m.blocks * n);
        if (m.kinetic) oei_kinetic_shell_pair(got.data(), A, B, ea, eb, ka, kb, ca, cb, sa.l, sb.l, m.order, 0.0);
        else oei_overlap_shell_pair(got.data(), A, B, ea, eb, ka, kb, ca, cb, sa.l, sb.l, m.order, 0.0);
        m.reference(want.data(), &ba->block, &bb->block, A, B);
        for (int k = 0; k < m.blocks * n; ++k)
          EXPECT_NEAR(got[k], want[k], 1e-13 * (1 + std::fabs(want[k]))) << sa.l << sb.l << " order " << m.order;
        EXPECT_EQ(got[m.blocks * n], 123.0);
      }
      std::vector<double> got(10 * n), want(10 * n);
      oei_second_moments_shell_pair(got.data(), A, B, ea, eb, ka, kb, ca, cb, sa.l, sb.l, 0.0);
      oei_kernel_second_moments(A, B, &ba->block, &bb->block, want.data(), 0.0);
      for (int k = 0; k < 10 * n; ++k) EXPECT_NEAR(got[k], want[k], 1e-13 * (1 + std::fabs(want[k])));
    }
}

TEST_F(ShellPairKernels, ClosedFormAndCutoff) {
  const double A[3] = {0, 0, 0}, B[3] = {0.5, -0.2, 0.9};
  const double a = 0.8, b = 1.3, ca = 0.7, cb = -1.1;
  double out = 0.0;
  // Scalars serve as arrays of length one. Here mu R^2 is about 0.54, far below the cutoff of
  // 23.03 for 1e-10, so the pair is kept.
  oei_overlap_shell_pair(&out, A, B, &a, &b, &ca, &cb, 1, 1, 0, 0, 0, 1e-10);
  const double p = a + b, R2 = 0.25 + 0.04 + 0.81;
  EXPECT_NEAR(out, ca * cb * std::pow(M_PI / p, 1.5) * std::exp(-a * b / p * R2), 1e-15);
  // every pair beyond the cutoff: zeros (-ln 1e-2 = 4.6 < mu R^2 for R = 10)
  const double far[3] = {10, 0, 0};
  // Six second-derivative blocks of a p-p pair, 3 * 3 each. The fill of 9 proves that the kernel
  // clears its output even when no primitive pair survives; mu R^2 is about 49.5 here.
  double blocks[6 * 9];
  for (double& x : blocks) x = 9.0;
  oei_kinetic_shell_pair(blocks, A, far, &a, &b, &ca, &cb, 1, 1, 1, 1, 2, 1e-2);
  for (double x : blocks) EXPECT_EQ(x, 0.0);
}

}  // namespace
}  // namespace kelvane
