// The one-particle doubles pieces against their defining sums on random
// arrays that have no symmetry (every index pattern tested), with a scale
// and onto nonzero blocks; null outputs are skipped.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "generated/variant_kernels/variant_kernels.h"

namespace kelvane {
namespace {

TEST(DensityPieces, DoublesOneParticlePiecesEqualTheirSums) {
  const int No = 3, Nv = 4;
  const int64_t n = int64_t{Nv} * Nv * No * No;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> A(n), B(n), Doo(No * No), Dvv(Nv * Nv);
  for (double& x : A) x = u(rng);
  for (double& x : B) x = u(rng);
  for (double& x : Doo) x = u(rng);
  for (double& x : Dvv) x = u(rng);
  const std::vector<double> Doo0 = Doo, Dvv0 = Dvv;
  const double s = -0.7;
  auto at = [&](const std::vector<double>& X, int a, int b, int i, int j) { return X[a + Nv * (b + Nv * (i + No * j))]; };
  auto bt = [&](int a, int b, int i, int j) { return 2 * at(B, a, b, i, j) - at(B, b, a, i, j); };
  gk_r_dens_d_z2t2_scaled(A.data(), B.data(), Doo.data(), Dvv.data(), s, No, Nv);
  for (int i = 0; i < No; ++i)
    for (int j = 0; j < No; ++j) {
      double sum = 0;
      for (int a = 0; a < Nv; ++a)
        for (int b = 0; b < Nv; ++b)
          for (int k = 0; k < No; ++k) sum += at(A, a, b, k, i) * bt(a, b, k, j) + bt(a, b, k, i) * at(A, a, b, k, j);
      EXPECT_NEAR(Doo[i + No * j], Doo0[i + No * j] - s * sum, 1e-12) << i << j;
    }
  for (int a = 0; a < Nv; ++a)
    for (int b = 0; b < Nv; ++b) {
      double sum = 0;
      for (int c = 0; c < Nv; ++c)
        for (int k = 0; k < No; ++k)
          for (int l = 0; l < No; ++l) sum += at(A, a, c, k, l) * bt(b, c, k, l) + bt(a, c, k, l) * at(A, b, c, k, l);
      EXPECT_NEAR(Dvv[a + Nv * b], Dvv0[a + Nv * b] + s * sum, 1e-12) << a << b;
    }
  // Null outputs are skipped.
  gk_r_dens_d_z2t2_scaled(A.data(), B.data(), nullptr, nullptr, s, No, Nv);
}

}  // namespace
}  // namespace kelvane
