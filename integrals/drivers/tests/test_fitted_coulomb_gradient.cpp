// Derivatives of the three-centre fitted Coulomb term against central
// differences of the fitted Coulomb drivers: gradient, Hessian, derivative
// projections and derivative Coulomb matrices, their translational sums, and
// the gradient of the whole fitted Coulomb energy of water.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/fitted_coulomb_gradient.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// The tolerance is relative above magnitude 1 and absolute below it: with 1e-7, a numeric value of
// 50 may be off by 5e-6 and one of 0.01 by 1e-7. The index c only labels the message.
void expect_close(double analytic, double numeric, double tolerance, const char* what, int c) {
  EXPECT_NEAR(analytic, numeric, tolerance * std::fmax(1.0, std::fabs(numeric))) << what << " coordinate " << c;
}

// Shared data for the derivative tests of E3 = sum over sets of gamma_k . c_k. The densities and
// coefficients stay fixed while the nuclei move, so differences of e3(), gamma() and gradient()
// contain only integral derivatives. GoogleTest builds a fresh fixture for each test, so no test
// sees a geometry changed by another.
class FittedCoulombDerivatives : public ::testing::Test {
 protected:
  static constexpr int kSets = 2;
  void SetUp() override {
    s_.load_small_water();
    for (int k = 0; k < kSets; ++k) {
      const std::vector<double> d = random_packed(s_.n, 61 + k);
      D_.insert(D_.end(), d.begin(), d.end());
    }
    // The coefficients are random and not solved from the metric, so the three-centre term is
    // tested by itself for arbitrary c. Seed 63 follows the density seeds 61 and 62.
    c_ = random_vector(kSets * s_.nfit, 63);
    N3_ = 3 * s_.N;
  }
  std::vector<double> gamma() {
    std::vector<double> g(kSets * s_.nfit);
    intd_fit_project_density(D_.data(), g.data(), s_.bas, s_.fit, kSets, 0.0, 0.0);
    return g;
  }
  // One dot product runs over both sets, so the sets are summed into a single number. That matches
  // the gradient driver, which returns N3_ values for all sets together.
  double e3(double omega2 = 0.0) {
    std::vector<double> g(kSets * s_.nfit);
    intd_fit_project_density(D_.data(), g.data(), s_.bas, s_.fit, kSets, omega2, 0.0);
    return dot(g, c_);
  }
  std::vector<double> gradient(double omega2 = 0.0) {
    // Zeroed because the driver adds; the Hessian test takes differences of this vector.
    std::vector<double> G(N3_, 0.0);
    intd_coulomb_fit_gradient(G.data(), D_.data(), c_.data(), s_.bas, s_.fit, kSets, omega2, 0.0);
    return G;
  }
  FitSystem s_;
  std::vector<double> D_, c_;
  int N3_ = 0;
};

TEST_F(FittedCoulombDerivatives, GradientMatchesDifferencesAndSumsToZero) {
  for (double omega2 : {0.0, 0.3}) {
    SCOPED_TRACE(omega2);
    std::vector<double> G(N3_, 1.0);  // added to
    intd_coulomb_fit_gradient(G.data(), D_.data(), c_.data(), s_.bas, s_.fit, kSets, omega2, 0.0);
    double largest = 0;
    for (int c = 0; c < N3_; ++c) {
      // The displacement is made in the molecule's coordinates although the drivers receive only
      // the basis and the fitting set, so both must follow those coordinates for the difference to
      // see the move.
      expect_close(G[c] - 1.0, difference(s_.mol->xyz, c, [&] { return e3(omega2); }), 1e-7, "E3", c);
      largest = std::fmax(largest, std::fabs(G[c] - 1.0));
    }
    // Guards against an agreement of zeros: a gradient that vanished on both sides would pass the
    // comparison above.
    EXPECT_GT(largest, 1e-2);
    // Moving all three atoms together leaves E3 unchanged, so the forces cancel along each axis;
    // the 3.0 removes the preloaded 1.0 of each atom.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(G[k] + G[3 + k] + G[6 + k] - 3.0, 0.0, 1e-11);
  }
}

TEST_F(FittedCoulombDerivatives, HessianMatchesDifferencesOfTheGradient) {
  // Packed triangle of a symmetric matrix: 9 coordinates give 45 elements.
  std::vector<double> H(N3_ * (N3_ + 1) / 2, 0.0);
  intd_coulomb_fit_hessian(H.data(), D_.data(), c_.data(), s_.bas, s_.fit, kSets, 0.0);
  for (int c = 0; c < N3_; ++c) {
    const std::vector<double> d = difference_vector(s_.mol->xyz, c, [&] { return gradient(); });
    // The row index runs over the full range, so each off-diagonal element is compared with two
    // independent differences, one for each of its coordinates.
    for (int r = 0; r < N3_; ++r) expect_close(packed(H, r, c), d[r], 1e-7, "Hessian", c);
  }
}

TEST_F(FittedCoulombDerivatives, ProjectionDerivativesMatchDifferences) {
  const int64_t nfit = s_.nfit;
  std::vector<double> out(kSets * N3_ * nfit, 7.0);  // overwritten
  intd_fit_project_density_derivatives(out.data(), D_.data(), s_.bas, s_.fit, kSets, 0.0);
  for (int c = 0; c < N3_; ++c) {
    const std::vector<double> d = difference_vector(s_.mol->xyz, c, [&] { return gamma(); });
    // The order is set, then coordinate, then fitting function. With N3_ = 9, set 1 and coordinate
    // 4 start at block 1 * 9 + 4 = 13.
    for (int k = 0; k < kSets; ++k)
      for (int64_t P = 0; P < nfit; ++P) expect_close(out[(k * N3_ + c) * nfit + P], d[k * nfit + P], 1e-7, "dgamma", c);
  }
  // summed over the atoms the derivatives vanish
  for (int k = 0; k < kSets; ++k)
    for (int x = 0; x < 3; ++x)
      for (int64_t P = 0; P < nfit; ++P) {
        double sum = 0;
        for (int a = 0; a < s_.N; ++a) sum += out[(k * N3_ + 3 * a + x) * nfit + P];
        EXPECT_NEAR(sum, 0.0, 1e-11);
      }
}

TEST_F(FittedCoulombDerivatives, DerivativeCoulombMatricesMatchDifferences) {
  const int64_t np = s_.np;
  // Starts from zero on each call because the driver adds, so each displaced geometry gives a
  // clean matrix to subtract.
  const auto J = [&] {
    std::vector<double> m(kSets * np, 0.0);
    intd_coulomb_from_fit(m.data(), c_.data(), s_.bas, s_.fit, kSets, 0.0, 0.0);
    return m;
  };
  // every window of one atom, and the window of all atoms
  std::vector<double> all(3 * s_.N * kSets * np, 0.0);
  // The two integers before the set count are the first atom of the window and the number of atoms
  // in it.
  intd_coulomb_from_fit_derivatives(all.data(), c_.data(), s_.bas, s_.fit, 0, s_.N, kSets, 0.0);
  for (int a = 0; a < s_.N; ++a) {
    std::vector<double> out(3 * kSets * np, 0.25);  // added to
    intd_coulomb_from_fit_derivatives(out.data(), c_.data(), s_.bas, s_.fit, a, 1, kSets, 0.0);
    for (int x = 0; x < 3; ++x) {
      const std::vector<double> d = difference_vector(s_.mol->xyz, 3 * a + x, J);
      for (int k = 0; k < kSets; ++k)
        for (int64_t e = 0; e < np; ++e) {
          // In a one-atom window the atom index drops out of the layout, leaving 3 * k + x.
          expect_close(out[(3 * k + x) * np + e] - 0.25, d[k * np + e], 1e-7, "dJ", 3 * a + x);
          // In the full window the atoms lie inside each set: with three atoms, set 1, atom 2 and
          // direction 0 are matrix 3 * (1 * 3 + 2) + 0 = 15. Comparing both windows with the same
          // difference ties the two layouts together.
          EXPECT_NEAR(all[(3 * (k * s_.N + a) + x) * np + e], d[k * np + e], 1e-7) << a << " " << x;
        }
    }
  }
  for (int k = 0; k < kSets; ++k)
    for (int x = 0; x < 3; ++x)
      for (int64_t e = 0; e < np; ++e) {
        double sum = 0;
        for (int a = 0; a < s_.N; ++a) sum += all[(3 * (k * s_.N + a) + x) * np + e];
        EXPECT_NEAR(sum, 0.0, 1e-11);
      }
  // an empty window adds nothing
  std::vector<double> none(3, 9.0);
  intd_coulomb_from_fit_derivatives(none.data(), c_.data(), s_.bas, s_.fit, 1, 0, kSets, 0.0);
  for (double v : none) EXPECT_EQ(v, 9.0);
}

TEST_F(FittedCoulombDerivatives, EveryDriverReleasesWhatItTakes) {
  // Taken after SetUp has loaded the system, so the baseline already includes what the fixture
  // itself holds.
  const int64_t before = pool_free_bytes(), nfit = s_.nfit, np = s_.np;
  std::vector<double> g(kSets * nfit), J(kSets * np), G(N3_), H(N3_ * (N3_ + 1) / 2);
  std::vector<double> dg(kSets * N3_ * nfit), dJ(3 * kSets * np), V(nfit * (nfit + 1) / 2);
  const std::vector<double> M = random_packed(nfit, 3);
  // Each check compares with the same starting value, so the first label that fails names the
  // driver that kept memory; later checks then fail too.
  const auto check = [&](const char* what) { EXPECT_EQ(pool_free_bytes(), before) << what; };
  // Only the pool level is examined from here on. The numerical results are discarded, which is
  // why buffers can be reused between drivers that add and drivers that overwrite.
  intd_fit_project_density(D_.data(), g.data(), s_.bas, s_.fit, kSets, 0.0, 1e-12);
  check("projection");
  intd_coulomb_from_fit(J.data(), c_.data(), s_.bas, s_.fit, kSets, 0.0, 1e-12);
  check("Coulomb");
  intd_coulomb_fit_gradient(G.data(), D_.data(), c_.data(), s_.bas, s_.fit, kSets, 0.0, 1e-12);
  check("gradient");
  intd_coulomb_fit_hessian(H.data(), D_.data(), c_.data(), s_.bas, s_.fit, kSets, 1e-12);
  check("Hessian");
  intd_fit_project_density_derivatives(dg.data(), D_.data(), s_.bas, s_.fit, kSets, 1e-12);
  check("projection derivatives");
  intd_coulomb_from_fit_derivatives(dJ.data(), c_.data(), s_.bas, s_.fit, 1, 1, kSets, 1e-12);
  check("Coulomb derivatives");
  intd_fit_metric(V.data(), s_.fit, 0.0);
  intd_fit_metric_apply(s_.fit, c_.data(), g.data(), kSets);
  intd_fit_metric_gradient(G.data(), c_.data(), c_.data(), s_.fit, kSets, 0.0);
  intd_fit_metric_gradient_matrix(G.data(), M.data(), s_.fit, 0.0);
  intd_fit_metric_derivative_vectors(dg.data(), c_.data(), s_.fit, kSets, 0.0);
  intd_fit_metric_hessian(H.data(), c_.data(), c_.data(), s_.fit, kSets);
  // One reading covers the six metric calls, so a failure here says that at least one of them kept
  // memory, not which.
  check("metric drivers");
}

// E = 1/2 gamma^T V^-1 gamma for the fixed density of water (cc-pVDZ and its
// fitting set); with c = V^-1 gamma, dE/dR = dE3/dR (c) - 1/2 c^T (dV/dR) c.
TEST(FittedCoulombGradient, WaterFittedCoulombEnergyGradientMatchesDifferences) {
  FitSystem s;
  s.load_water_dz();
  const std::vector<double> D = random_packed(s.n, 71);
  const int N3 = 3 * s.N;
  // Solves the whole fit again at the current geometry, because both gamma and V change when a
  // nucleus moves. Callers that need only the energy pass a null pointer.
  const auto fitted = [&](std::vector<double>* coefficients) {
    std::vector<double> gamma(s.nfit), V(s.nfit * (s.nfit + 1) / 2);
    // Errors left by the threshold are divided by the displacement when energies are differenced,
    // so a loose threshold here would spoil the 1e-7 comparison.
    intd_fit_project_density(D.data(), gamma.data(), s.bas, s.fit, 1, 0.0, 1e-14);
    intd_fit_metric(V.data(), s.fit, 0.0);
    const std::vector<double> c = solve_packed(V, gamma, s.nfit);
    if (coefficients) *coefficients = c;
    return 0.5 * dot(gamma, c);
  };
  std::vector<double> c;
  // The coefficients must belong to the undisplaced geometry, where both analytic gradients are
  // evaluated.
  fitted(&c);
  std::vector<double> G(N3, 0.0), Gm(N3, 0.0);
  intd_coulomb_fit_gradient(G.data(), D.data(), c.data(), s.bas, s.fit, 1, 0.0, 1e-14);
  intd_fit_metric_gradient(Gm.data(), c.data(), c.data(), s.fit, 1, 0.0);
  // V is symmetric, so gamma's two appearances in E combine and cancel the 1/2 on the three-centre
  // term, while the metric term keeps it with a minus sign from differentiating the inverse. No
  // derivative of c is needed.
  for (int k = 0; k < N3; ++k) G[k] -= 0.5 * Gm[k];
  for (int q = 0; q < N3; ++q)
    expect_close(G[q], difference(s.mol->xyz, q, [&] { return fitted(nullptr); }), 1e-7, "E", q);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(G[k] + G[3 + k] + G[6 + k], 0.0, 1e-10);
}

}  // namespace
}  // namespace kelvane
