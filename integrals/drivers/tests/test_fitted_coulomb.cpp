// Fitted-Coulomb drivers: the three-centre closed form for s functions, the
// transposition identity between projection and Coulomb build, the bound of
// the fitted Coulomb energy by the exact one, accumulation and overwriting,
// and the far-field rule against the all-near evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// Boys function of order zero, F0(t) = 1/2 sqrt(pi/t) erf(sqrt(t)). The formula is 0/0 at t = 0,
// which does occur below when m, n and P sit on one atom, so tiny t takes the limit 1; the
// neglected term t/3 is under double rounding there.
double boys0(double t) { return t < 1e-15 ? 1.0 : 0.5 * std::sqrt(M_PI / t) * std::erf(std::sqrt(t)); }

std::vector<double> project(const FitSystem& s, const std::vector<double>& D, int sets, double omega2 = 0.0,
                            double threshold = 0.0) {
  // The fill value makes a driver that added to its output show up as a shift of 123 in each
  // element.
  std::vector<double> gamma(sets * s.nfit, 123.0);  // overwritten
  intd_fit_project_density(D.data(), gamma.data(), s.bas, s.fit, sets, omega2, threshold);
  return gamma;
}

std::vector<double> coulomb(const FitSystem& s, const std::vector<double>& c, int sets, double omega2 = 0.0,
                            double threshold = 0.0) {
  // The driver adds to J, so the matrices have to start from zero to come back as the plain
  // result.
  std::vector<double> J(sets * s.np, 0.0);
  intd_coulomb_from_fit(J.data(), c.data(), s.bas, s.fit, sets, omega2, threshold);
  return J;
}

// Packed densities stored one after another, set k starting at k * np. Each set gets its own seed
// (31 and 32 for two sets from 31), so mixing up the sets changes the numbers.
std::vector<double> random_densities(const FitSystem& s, int sets, unsigned seed) {
  std::vector<double> D;
  for (int k = 0; k < sets; ++k) {
    const std::vector<double> d = random_packed(s.n, seed + k);
    D.insert(D.end(), d.begin(), d.end());
  }
  return D;
}

TEST(FittedCoulomb, SProjectionMatchesTheThreeCentreClosedForm) {
  FitSystem s;
  s.load_both({{1, 0.1, -0.3, 0.2}, {8, 1.2, 0.4, -0.5}, {1, -0.7, 1.1, 0.9}},
              basis_test::write_library("$basis\n1 1\n0 1\n 0.8 1.0\n8 1\n0 1\n 1.3 1.0\n$end\n"
                                        "$basis2\n1 1\n0 1\n 0.9 1.0\n8 1\n0 1\n 1.6 1.0\n$end\n"));
  ASSERT_EQ(s.n, 3);
  ASSERT_EQ(s.nfit, 3);
  const std::vector<double> D = random_packed(3, 21);
  const std::vector<double> gamma = project(s, D, 1);
  // With one s function per atom, the function index, the block index and the atom index coincide,
  // so m, n and P address both the basis blocks and the coordinates.
  const double* x = s.mol->xyz;
  for (int P = 0; P < 3; ++P) {
    const AtomBasis* f = s.fit->blocks[P];
    const double c = f->exponents[0], cc = f->coef1[0];
    double ref = 0;
    // The loop runs over ordered pairs, so an off-diagonal density element enters twice, as it
    // does in the full symmetric matrix.
    for (int m = 0; m < 3; ++m)
      for (int n = 0; n < 3; ++n) {
        const double a = s.bas->blocks[m]->exponents[0], b = s.bas->blocks[n]->exponents[0];
        // Total exponent of the pair, its reduced exponent, and the reduced exponent of pair and
        // fitting function. For m = n = P = 0: p = 0.8 + 0.8 = 1.6, mu = 0.64 / 1.6 = 0.4, q = 1.6
        // * 0.9 / 2.5 = 0.576.
        const double p = a + b, mu = a * b / p, q = p * c / (p + c);
        double AB2 = 0, PC2 = 0;
        for (int k = 0; k < 3; ++k) {
          AB2 += std::pow(x[3 * m + k] - x[3 * n + k], 2);
          // Squared distance from the fitting centre to the exponent-weighted centre of the pair.
          PC2 += std::pow((a * x[3 * m + k] + b * x[3 * n + k]) / p - x[3 * P + k], 2);
        }
        // The coefficients are read from the loaded blocks, not from the library text, so any
        // scaling applied on loading is in the reference as well.
        ref += packed(D, m, n) * s.bas->blocks[m]->coef1[0] * s.bas->blocks[n]->coef1[0] * cc * 2 *
               std::pow(M_PI, 2.5) / (p * c * std::sqrt(p + c)) * std::exp(-mu * AB2) * boys0(q * PC2);
      }
    EXPECT_NEAR(gamma[P], ref, 1e-12 * std::fmax(1.0, std::fabs(ref))) << P;
  }
}

TEST(FittedCoulomb, ProjectionIsTheTransposeOfTheCoulombBuild) {
  FitSystem s;
  s.load_water_dz();
  const int sets = 2;
  const std::vector<double> D = random_densities(s, sets, 31), c = random_vector(sets * s.nfit, 32);
  for (double omega2 : {0.0, 0.35}) {
    SCOPED_TRACE(omega2);
    const std::vector<double> gamma = project(s, D, sets, omega2, 1e-12);
    std::vector<double> J = coulomb(s, c, sets, omega2, 1e-12);
    for (int k = 0; k < sets; ++k) {
      double left = 0;
      // Both sides are the same double sum of D_mn (mn|P) c_P, once with the density contracted
      // first and once with the coefficients first. An error in only one driver, or a mismatch in
      // their packing or set order, breaks the equality.
      for (int64_t P = 0; P < s.nfit; ++P) left += gamma[k * s.nfit + P] * c[k * s.nfit + P];
      const double right = trace_product(D.data() + k * s.np, J.data() + k * s.np, s.n);
      EXPECT_NEAR(left, right, 1e-11 * std::fabs(right)) << k;
    }
    // a second call adds the same matrices again
    const std::vector<double> once = J;
    intd_coulomb_from_fit(J.data(), c.data(), s.bas, s.fit, sets, omega2, 1e-12);
    for (int64_t k = 0; k < sets * s.np; ++k) EXPECT_NEAR(J[k], 2 * once[k], 1e-14 * std::fmax(1.0, std::fabs(J[k])));
  }
}

TEST(FittedCoulomb, FittedEnergyIsBoundedByTheExactOne) {
  FitSystem s;
  s.load_water_dz();
  // The metric depends on the geometry and the fitting set but not on the density, so one build
  // serves both seeds.
  const std::vector<double> V = [&] {
    std::vector<double> m(s.nfit * (s.nfit + 1) / 2);
    intd_fit_metric(m.data(), s.fit, 0.0);
    return m;
  }();
  for (unsigned seed : {41u, 42u}) {
    const std::vector<double> D = random_packed(s.n, seed);
    const std::vector<double> gamma = project(s, D, 1);
    // This is gamma^T V^-1 gamma without the factor 1/2, so the exact value must follow the same
    // convention for the bounds to mean anything. It is the Coulomb self-energy of the density
    // projected onto the fitting functions, hence positive and no larger than the exact one.
    const double fitted = dot(gamma, solve_packed(V, gamma, s.nfit));
    const double exact = exact_coulomb_energy(s, D);
    EXPECT_GT(fitted, 0.0);
    EXPECT_LE(fitted, exact);
    EXPECT_GT(fitted, 0.95 * exact);  // a fitting set made for this basis catches nearly all
  }
}

TEST(FittedCoulomb, FarFieldRuleAgreesWithTheAllNearEvaluation) {
  FitSystem s;
  // a stretched molecule so that many fitting primitives lie in the far field
  s.load_small({{8, 0.0, 0.0, 0.0}, {1, 1.8, 0.2, 0.1}, {1, 9.0, -2.0, 1.0}, {8, -8.5, 3.0, -1.5}});
  const std::vector<double> D = random_densities(s, 1, 51), c = random_vector(s.nfit, 52);
  // Threshold 0.0 gives the reference without the far-field rule; 1e-10 lets the rule act.
  const std::vector<double> near_g = project(s, D, 1, 0.0, 0.0), far_g = project(s, D, 1, 0.0, 1e-10);
  const std::vector<double> near_j = coulomb(s, c, 1, 0.0, 0.0), far_j = coulomb(s, c, 1, 0.0, 1e-10);
  // The vectors count as different as soon as one element differs in any bit. Without this check
  // the closeness test would also pass if the rule had never been applied.
  EXPECT_NE(near_g, far_g);  // the rule was used
  EXPECT_LT(max_abs_difference(near_g, far_g), 1e-8);
  EXPECT_LT(max_abs_difference(near_j, far_j), 1e-8);
}

}  // namespace
}  // namespace kelvane
