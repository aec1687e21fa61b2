#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/incore_three_centre.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using fit_test::FitSystem;
using fit_test::random_vector;

// The tensor contracted with a packed density gives the fitted-Coulomb
// projections gamma_P = sum over all m, n of (P|mn) D_mn.
TEST(InCoreThreeCentre, ContractsToTheDensityProjections) {
  FitSystem s;
  s.load_small_water();
  const int64_t before = fit_test::pool_free_bytes();
  std::vector<double> T(s.np * s.nfit, 7.0);
  intd_coulomb_integrals_in_core(s.bas, s.fit, T.data(), 1e-16);
  EXPECT_EQ(fit_test::pool_free_bytes(), before);
  const std::vector<double> D = random_vector(s.np, 3);
  std::vector<double> gamma(s.nfit), from_tensor(s.nfit, 0.0);
  intd_fit_project_density(D.data(), gamma.data(), s.bas, s.fit, 1, 0.0, 1e-16);
  for (int64_t m = 0, mn = 0; m < s.n; ++m)
    for (int64_t n = 0; n <= m; ++n, ++mn) {
      const double w = (m == n ? 1.0 : 2.0) * D[mn];
      for (int64_t P = 0; P < s.nfit; ++P) from_tensor[P] += w * T[mn * s.nfit + P];
    }
  for (int64_t P = 0; P < s.nfit; ++P)
    EXPECT_NEAR(from_tensor[P], gamma[P], 1e-12 * std::fmax(1.0, std::fabs(gamma[P]))) << P;
}

// One atom: the lower triangle of its one-centre integrals; a far atom pair
// whose primitive pairs are all screened away keeps zero rows.
TEST(InCoreThreeCentre, OneAtomAndScreenedPairs) {
  FitSystem s;
  s.load_small({{8, 0.0, 0.0, 0.0}});
  std::vector<double> T(s.np * s.nfit);
  intd_coulomb_integrals_in_core(s.bas, s.fit, T.data(), 1e-16);
  double largest = 0;
  for (double x : T) largest = std::fmax(largest, std::fabs(x));
  EXPECT_GT(largest, 0.1);

  FitSystem far;
  far.load_small({{1, 0.0, 0.0, 0.0}, {1, 0.0, 0.0, 60.0}});
  std::vector<double> U(far.np * far.nfit);
  intd_coulomb_integrals_in_core(far.bas, far.fit, U.data(), 1e-16);
  const int64_t n1 = far.bas->atom_function_offset[1];
  for (int64_t m = n1; m < far.n; ++m)
    for (int64_t n = 0; n < n1; ++n)
      for (int64_t P = 0; P < far.nfit; ++P) EXPECT_EQ(U[(m * (m + 1) / 2 + n) * far.nfit + P], 0.0);
}

}  // namespace
}  // namespace kelvane
