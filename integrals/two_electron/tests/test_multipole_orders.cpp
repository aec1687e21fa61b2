/*
 * Checks eri_hermite_multipole_orders, which reduces two sets of Hermite densities to coefficients
 * by total order N for centres separated along z. The first test pins signs and the axis with unit
 * charges and dipoles. The second sums the coefficients as a series in 1/R and compares it with a
 * direct double sum over the Hermite Coulomb table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/multipole_orders.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Number of Cartesian components of orders 0 to L together: packed(1) = 4, packed(3) = 20.
int packed(int L) { return (L + 1) * (L + 2) * (L + 3) / 6; }

class MultipoleOrders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool pool = false;
    // The static flag keeps this to one call per process, even if the suite is set up again under
    // --gtest_repeat.
    if (!pool) mem_hook(nullptr, 16 << 20, 0);
    pool = true;
  }
};

TEST_F(MultipoleOrders, ChargesAndDipoles) {
  double one = 1.0, out[2] = {7, 7};
  eri_hermite_multipole_orders(out, &one, &one, 0, 0, 1, 1);
  EXPECT_EQ(out[0], 1.0);
  // dipoles: components x, y, z of order 1 at positions 1, 2, 3
  double dz[4] = {0, 0, 0, 1}, dx[4] = {0, 1, 0, 0}, r[2];
  eri_hermite_multipole_orders(r, dz, &one, 1, 0, 1, 1);
  EXPECT_EQ(r[0], 0.0);
  // A z dipole on the first side picks up d/dR (1/R) = -1/R^2; on the second side the odd order
  // flips the sign.
  EXPECT_EQ(r[1], -1.0);
  eri_hermite_multipole_orders(r, &one, dz, 0, 1, 1, 1);
  EXPECT_EQ(r[1], 1.0);
  eri_hermite_multipole_orders(r, dx, &one, 1, 0, 1, 1);
  EXPECT_EQ(r[0], 0.0);
  EXPECT_EQ(r[1], 0.0);
}

// Far apart, the Hermite Coulomb interaction of two Gaussian distributions is
// that of their point multipoles: sum_N out(N)/R^(N+1) equals the full
// interaction with R(t,u,v) from the Boys function (prefactor 2/sqrt(pi), so
// that R(0,0,0) tends to 1/R).
TEST_F(MultipoleOrders, MatchTheHermiteInteractionFarApart) {
  const int b = 3, c = 2, count = 2, d = 3;
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  std::vector<double> X(count * packed(b)), Y(d * packed(c));
  for (double& x : X) x = uni(gen);
  for (double& y : Y) y = uni(gen);
  std::vector<double> out(d * count * (b + c + 1));
  eri_hermite_multipole_orders(out.data(), X.data(), Y.data(), b, c, count, d);

  // Here alpha = 0.576 and alpha R^2 = 1440, so the Gaussian overlap terms, of size exp(-1440),
  // vanish in double precision.
  const double R = 50.0, p = 0.9, q = 1.6, alpha = p * q / (p + q);
  std::vector<double> boys(b + c + 1), table(68921);
  prim_boys_function(boys.data(), R * R, alpha, 2.0 / std::sqrt(M_PI), b + c);
  const double vec[3] = {0.0, 0.0, R};
  prim_hermite_coulomb_table(table.data(), boys.data(), vec, b + c);
  const int32_t* hermite = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hermite);
  for (int k = 0; k < d; ++k)
    for (int i = 0; i < count; ++i) {
      double exact = 0.0, series = 0.0;
      for (int lam = 0; lam < packed(b); ++lam)
        for (int gam = 0; gam < packed(c); ++gam) {
          // Recovers the order from the packed index: gam 0 gives 0, 1 to 3 give 1, 4 to 9 give 2.
          int order = 0;
          while (packed(order) <= gam) ++order;
          exact += X[i * packed(b) + lam] * Y[k * packed(c) + gam] * (order % 2 ? -1.0 : 1.0) *
                   table[hermite[lam] + hermite[gam]];
        }
      // In out, N runs fastest, then the X set i, then the Y set k.
      for (int N = 0; N <= b + c; ++N) series += out[(k * count + i) * (b + c + 1) + N] / std::pow(R, N + 1);
      EXPECT_NEAR(series, exact, 1e-10 * std::fabs(exact));
    }
}

}  // namespace
}  // namespace kelvane
