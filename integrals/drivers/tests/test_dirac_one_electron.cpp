// Kinetically balanced (scalar-relativistic) one-electron matrices: closed
// forms of one s primitive, the limit of zero small-component coefficients,
// the agreement of the component modes, and the refused modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using namespace driver_test;
using fit_test::FitSystem;
using fit_test::kSmallLibrary;
using fit_test::random_vector;

constexpr double kPi = 3.14159265358979323846;

TEST(DiracOneElectron, SinglePrimitiveClosedForms) {
  const double alpha = 0.8, c = 3.0, Z = 1.0;  // a small c makes the small component visible
  System sys;
  sys.load_text({{1, 0, 0, 0}}, "$basis\n1 1\n0 1\n 0.8 1.0 1.0\n$end\n", 1, c);
  ASSERT_EQ(sys.n, 1);
  double S = 0, T = 0, V = 0;
  intd_overlap_dirac(&S, sys.bas, 1, 0.0);
  intd_kinetic_dirac(&T, sys.bas, 1, 0.0);
  intd_nuclear_attraction_dirac(&V, sys.bas, sys.mol, 1, 0.0);
  const double g = 2 * alpha / kPi;
  EXPECT_NEAR(S, 1 + 3 * alpha / (4 * c * c), 1e-13);
  EXPECT_NEAR(T, 1.5 * alpha, 1e-13);
  EXPECT_NEAR(V, -2 * Z * std::sqrt(g) - kPi * Z / (2 * c * c) * std::pow(g, 1.5), 1e-12);
  // mode 2 splits the same numbers into their components
  double S2[2] = {0, 0}, V2[2] = {0, 0}, LS = 0;
  intd_overlap_dirac(S2, sys.bas, 2, 0.0);
  intd_nuclear_attraction_dirac(V2, sys.bas, sys.mol, 2, 0.0);
  intd_kinetic_dirac(&LS, sys.bas, 2, 0.0);
  EXPECT_NEAR(S2[0], 1.0, 1e-13);
  EXPECT_NEAR(S2[0] + S2[1], S, 1e-14);
  EXPECT_NEAR(V2[0] + V2[1], V, 1e-13);
  // T = 2 LS - 2 c^2 S_small
  EXPECT_NEAR(2 * LS - 2 * c * c * S2[1], T, 1e-12);
}

// With second coefficients zero the overlap, attraction and moments are the
// non-relativistic ones, and the kinetic energy vanishes (no coupling).
TEST(DiracOneElectron, ZeroSmallComponentIsTheLargeOne) {
  System sys;
  sys.load_text(distorted_water(), level_one_water_library(0.0), 1, kSpeedOfLight);
  const int64_t np = sys.np;
  std::vector<double> S(np), V(np, 0.0), M(9 * np), Sr(np), Vr(np, 0.0), Mr(9 * np), T(np);
  intd_overlap(S.data(), sys.bas, 0.0);
  intd_nuclear_attraction(V.data(), sys.bas, sys.mol, 0.0);
  intd_dipole(M.data(), sys.bas, 0.0);
  intd_second_moments(sys.bas, M.data() + 3 * np, 0.0);
  intd_overlap_dirac(Sr.data(), sys.bas, 1, 0.0);
  intd_nuclear_attraction_dirac(Vr.data(), sys.bas, sys.mol, 1, 0.0);
  intd_moments_dirac(Mr.data(), sys.bas, 0.0);
  intd_kinetic_dirac(T.data(), sys.bas, 1, 0.0);
  for (int64_t k = 0; k < np; ++k) {
    EXPECT_NEAR(Sr[k], S[k], 1e-12) << k;
    EXPECT_NEAR(Vr[k], V[k], 1e-10) << k;
    EXPECT_EQ(T[k], 0.0) << k;
  }
  for (int64_t k = 0; k < 9 * np; ++k) EXPECT_NEAR(Mr[k], M[k], 1e-10) << k;
}

// c2 = c1 and a huge c: the kinetic energy tends to the plain one; the small
// component adds only terms of order 1/c^2.
TEST(DiracOneElectron, LargeSpeedOfLightLimit) {
  System sys;
  sys.load_text(distorted_water(), level_one_water_library(1.0), 1, 1e6);
  const int64_t np = sys.np;
  std::vector<double> T(np), Tr(np), S(np), Sr(np);
  intd_kinetic(T.data(), sys.bas, 0.0);
  intd_kinetic_dirac(Tr.data(), sys.bas, 1, 0.0);
  intd_overlap(S.data(), sys.bas, 0.0);
  intd_overlap_dirac(Sr.data(), sys.bas, 1, 0.0);
  for (int64_t k = 0; k < np; ++k) {
    EXPECT_NEAR(Tr[k], T[k], 1e-7 * (1 + std::fabs(T[k]))) << k;
    EXPECT_NEAR(Sr[k], S[k], 1e-9) << k;
  }
}

TEST(DiracOneElectron, UnknownModeStopsWithAMessage) {
  System sys;
  sys.load_text({{1, 0, 0, 0}}, "$basis\n1 1\n0 1\n 0.8 1.0 1.0\n$end\n", 1, kSpeedOfLight);
  double M[4] = {};
  const std::string out = fatal_output([&] { intd_overlap_dirac(M, sys.bas, 3, 0.0); });
  EXPECT_NE(out.find("unknown relativistic component mode 3"), std::string::npos) << out;
}

// Scalar-relativistic fitted Coulomb drivers: gamma(D) . c = tr(D J(c)) for
// two sets, and with zero small-component coefficients the plain drivers.
TEST(DiracOneElectron, FittedCoulombDriversAreAdjoint) {
  const std::string fit_part = std::string(kSmallLibrary).substr(std::string(kSmallLibrary).find("$basis2"));
  for (double small : {1.0, 0.0}) {
    FitSystem s;
    std::string text = level_one_water_library(small);
    text += fit_part;
    s.load_both(distorted_water(), basis_test::write_library(text), 1, 3.0);
    const int64_t np = s.np, nfit = s.nfit;
    std::vector<double> D = random_packed(s.n, 5), D2 = random_packed(s.n, 9);
    D.insert(D.end(), D2.begin(), D2.end());
    const std::vector<double> c = random_vector(2 * nfit, 3);
    std::vector<double> gamma(2 * nfit), J(2 * np, 0.0);
    intd_fit_project_density_dirac(D.data(), gamma.data(), s.bas, s.fit, 2, 0.0);
    intd_coulomb_from_fit_dirac(J.data(), c.data(), s.bas, s.fit, 2, 0.0);
    for (int k = 0; k < 2; ++k) {
      double left = 0;
      for (int64_t q = 0; q < nfit; ++q) left += gamma[k * nfit + q] * c[k * nfit + q];
      const double right = trace_product(D.data() + k * np, J.data() + k * np, s.n);
      EXPECT_NEAR(left, right, 1e-10 * (1 + std::fabs(left))) << small << " " << k;
    }
    std::vector<double> gp(2 * nfit), Jp(2 * np, 0.0);
    intd_fit_project_density(D.data(), gp.data(), s.bas, s.fit, 2, 0.0, 0.0);
    intd_coulomb_from_fit(Jp.data(), c.data(), s.bas, s.fit, 2, 0.0, 0.0);
    double dg = 0, dj = 0;
    for (int64_t q = 0; q < 2 * nfit; ++q) dg = std::fmax(dg, std::fabs(gamma[q] - gp[q]));
    for (int64_t k = 0; k < 2 * np; ++k) dj = std::fmax(dj, std::fabs(J[k] - Jp[k]));
    if (small == 0.0) {
      EXPECT_LT(dg, 1e-11);
      EXPECT_LT(dj, 1e-11);
    } else {
      EXPECT_GT(dg, 1e-4);  // the small component is visible at c = 3
      EXPECT_GT(dj, 1e-4);
    }
  }
}

}  // namespace
}  // namespace kelvane
