// The quadruples energy against its compact form for antisymmetric doubles:
// the signed sum over the 36 splittings with ascending pairs, squared over the
// orbital-energy difference, summed over ascending index sets only.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "generated/quad_kernels/quad_kernels.h"
#include "generated/quad_kernels/signed_fill.h"

namespace kelvane {
namespace {

TEST(GeneratedQuadEnergy, EqualsTheSumOverAscendingSets) {
  // These sizes give one ascending occupied set and five virtual ones, so the reference energy has
  // five terms.
  const int No = 4, Nv = 5;
  std::mt19937 gen(91);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  auto random = [&](size_t n) {
    std::vector<double> v(n);
    for (double& x : v) x = u(gen);
    return v;
  };
  std::vector<double> X = random(Nv * Nv * No * No), Y = random(Nv * Nv * No * No);
  // The reference visits only ascending pairs, which is enough only if X and Y are antisymmetric;
  // the non-strict fill also zeroes elements with a repeated index.
  gk_signed_fill_array_r2(X.data(), No, Nv, false);
  gk_signed_fill_array_r2(Y.data(), No, Nv, false);
  std::vector<double> Foo = random(No * No), Fvv = random(Nv * Nv);
  // Stride No + 1 walks the diagonal. Occupied energies lie at or below -1 and virtual ones at or
  // above 0.5, so every denominator is negative: for the sets 0 to 3 it is -5.5 - 3.8 = -9.3. The
  // off-diagonal elements stay random, and the reference ignores them.
  for (int i = 0; i < No; ++i) Foo[i * (No + 1)] = -1.0 - 0.25 * i;
  for (int a = 0; a < Nv; ++a) Fvv[a * (Nv + 1)] = 0.5 + 0.3 * a;
  auto at = [&](const std::vector<double>& A, int a, int b, int i, int j) {
    return A[a + Nv * (b + Nv * (i + No * j))];
  };
  // splittings (p,q | r,s) of four ascending indices with their parities
  const int split[6][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2},
                           {1, 2, 0, 3}, {1, 3, 0, 2}, {2, 3, 0, 1}};
  // Parity of each row read as a permutation: (0, 2, 1, 3) has one inversion and gives -1, (1, 2,
  // 0, 3) has two and gives +1.
  const double sign[6] = {1, -1, 1, 1, -1, 1};
  double want = 0.0;
  for (int i = 0; i < No; ++i)
    for (int j = i + 1; j < No; ++j)
      for (int k = j + 1; k < No; ++k)
        for (int l = k + 1; l < No; ++l)
          for (int a = 0; a < Nv; ++a)
            for (int b = a + 1; b < Nv; ++b)
              for (int c = b + 1; c < Nv; ++c)
                for (int d = c + 1; d < Nv; ++d) {
                  const int v[4] = {a, b, c, d}, o[4] = {i, j, k, l};
                  double z = 0.0;
                  for (int m = 0; m < 6; ++m)
                    for (int n = 0; n < 6; ++n) {
                      const int* sv = split[n];
                      const int* so = split[m];
                      // X takes the first pair of each splitting and Y the complementary one,
                      // giving 6 * 6 = 36 products.
                      z += sign[m] * sign[n] * at(X, v[sv[0]], v[sv[1]], o[so[0]], o[so[1]]) *
                           at(Y, v[sv[2]], v[sv[3]], o[so[2]], o[so[3]]);
                    }
                  const double den = Foo[i * (No + 1)] + Foo[j * (No + 1)] + Foo[k * (No + 1)] +
                                     Foo[l * (No + 1)] - Fvv[a * (Nv + 1)] - Fvv[b * (Nv + 1)] -
                                     Fvv[c * (Nv + 1)] - Fvv[d * (Nv + 1)];
                  want += z * z / den;
                }
  // The non-zero start shows that the kernel assigns the energy instead of adding to it, also for
  // an empty space.
  double e = 7.0, swapped = 7.0, empty = 7.0;
  gk_s_quad_energy(X.data(), Y.data(), Foo.data(), Fvv.data(), &e, No, Nv);
  // Exchanging X and Y maps splitting m to 5 - m, which has the same sign, so the energy must
  // agree up to rounding.
  gk_s_quad_energy(Y.data(), X.data(), Foo.data(), Fvv.data(), &swapped, No, Nv);
  gk_s_quad_energy(X.data(), Y.data(), Foo.data(), Fvv.data(), &empty, 0, Nv);
  EXPECT_NEAR(e, want, 1e-12 * std::fabs(want));
  EXPECT_NEAR(swapped, e, 1e-13 * std::fabs(e));
  EXPECT_EQ(empty, 0.0);
}

}  // namespace
}  // namespace kelvane
