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
#include "integrals/drivers/fitted_coulomb_gradient.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using namespace driver_test;
using fit_test::FitSystem;
using fit_test::kSmallLibrary;
using fit_test::random_vector;

constexpr double kPi = 3.14159265358979323846;

// One normalised s primitive has closed forms in both components. At equal coefficients the small
// component adds T / (2 c^2) to the overlap, where T = 1.5 alpha. With alpha = 0.8 and c = 3 that
// gives T = 1.2 and S = 1 + 1.2 / 18 = 1.0667.
TEST(DiracOneElectron, SinglePrimitiveClosedForms) {
  const double alpha = 0.8, c = 3.0, Z = 1.0;  // a small c makes the small component visible
  System sys;
  // The primitive line holds the exponent and, at level 1, two coefficients: the first for the
  // large component, the second for the small one.
  sys.load_text({{1, 0, 0, 0}}, "$basis\n1 1\n0 1\n 0.8 1.0 1.0\n$end\n", 1, c);
  // The scalars below stand in for whole packed matrices, so the test must end here if the basis
  // has more than one function; the drivers would write past them.
  ASSERT_EQ(sys.n, 1);
  double S = 0, T = 0, V = 0;
  intd_overlap_dirac(&S, sys.bas, 1, 0.0);
  intd_kinetic_dirac(&T, sys.bas, 1, 0.0);
  // In mode 1 the attraction is added to what the array holds, so V has to start at zero.
  intd_nuclear_attraction_dirac(&V, sys.bas, sys.mol, 1, 0.0);
  const double g = 2 * alpha / kPi;
  EXPECT_NEAR(S, 1 + 3 * alpha / (4 * c * c), 1e-13);
  EXPECT_NEAR(T, 1.5 * alpha, 1e-13);
  // The first term is the plain attraction, -2 sqrt(0.5093) = -1.4273. The second is the
  // attraction between the gradients of the primitive divided by 4 c^2, here -0.0634, so V is
  // about -1.4907.
  EXPECT_NEAR(V, -2 * Z * std::sqrt(g) - kPi * Z / (2 * c * c) * std::pow(g, 1.5), 1e-12);
  // mode 2 splits the same numbers into their components
  double S2[2] = {0, 0}, V2[2] = {0, 0}, LS = 0;
  intd_overlap_dirac(S2, sys.bas, 2, 0.0);
  intd_nuclear_attraction_dirac(V2, sys.bas, sys.mol, 2, 0.0);
  // For the kinetic driver mode 2 yields a single matrix, the large-small coupling, so one double
  // is enough here while S2 and V2 need two. With the numbers above LS = 1.2 and S2[1] = 0.0667,
  // and 2.4 - 18 * 0.0667 gives T = 1.2 again.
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
  // M and Mr hold nine packed matrices one after another: three dipole components, then six second
  // moments.
  std::vector<double> S(np), V(np, 0.0), M(9 * np), Sr(np), Vr(np, 0.0), Mr(9 * np), T(np);
  intd_overlap(S.data(), sys.bas, 0.0);
  intd_nuclear_attraction(V.data(), sys.bas, sys.mol, 0.0);
  intd_dipole(M.data(), sys.bas, 0.0);
  // The plain moments come from two drivers, so the second moments are placed behind the three
  // dipole matrices to match the order that intd_moments_dirac writes in one call.
  intd_second_moments(sys.bas, M.data() + 3 * np, 0.0);
  intd_overlap_dirac(Sr.data(), sys.bas, 1, 0.0);
  intd_nuclear_attraction_dirac(Vr.data(), sys.bas, sys.mol, 1, 0.0);
  intd_moments_dirac(Mr.data(), sys.bas, 0.0);
  intd_kinetic_dirac(T.data(), sys.bas, 1, 0.0);
  for (int64_t k = 0; k < np; ++k) {
    EXPECT_NEAR(Sr[k], S[k], 1e-12) << k;
    EXPECT_NEAR(Vr[k], V[k], 1e-10) << k;
    // An exact comparison is right here: both the coupling and the small-component overlap carry a
    // factor of zero, so no rounding error can arise.
    EXPECT_EQ(T[k], 0.0) << k;
  }
  for (int64_t k = 0; k < 9 * np; ++k) EXPECT_NEAR(Mr[k], M[k], 1e-10) << k;
}

// c2 = c1 and a huge c: the kinetic energy tends to the plain one; the small
// component adds only terms of order 1/c^2.
TEST(DiracOneElectron, LargeSpeedOfLightLimit) {
  System sys;
  // With c = 1e6 the small component adds T / (2 c^2) to the overlap, 5e-13 per unit of kinetic
  // energy, well below the 1e-9 allowed for S.
  sys.load_text(distorted_water(), level_one_water_library(1.0), 1, 1e6);
  const int64_t np = sys.np;
  std::vector<double> T(np), Tr(np), S(np), Sr(np);
  intd_kinetic(T.data(), sys.bas, 0.0);
  intd_kinetic_dirac(Tr.data(), sys.bas, 1, 0.0);
  intd_overlap(S.data(), sys.bas, 0.0);
  intd_overlap_dirac(Sr.data(), sys.bas, 1, 0.0);
  for (int64_t k = 0; k < np; ++k) {
    // The bound grows with the element because the steep oxygen primitives give kinetic energies
    // far above 1, where a fixed 1e-7 would ask for too many digits.
    EXPECT_NEAR(Tr[k], T[k], 1e-7 * (1 + std::fabs(T[k]))) << k;
    EXPECT_NEAR(Sr[k], S[k], 1e-9) << k;
  }
}

TEST(DiracOneElectron, UnknownModeStopsWithAMessage) {
  System sys;
  sys.load_text({{1, 0, 0, 0}}, "$basis\n1 1\n0 1\n 0.8 1.0 1.0\n$end\n", 1, kSpeedOfLight);
  double M[4] = {};
  // Mode 3 lies between the valid numbers 2 and 5 used elsewhere in these tests, so a mere upper
  // limit on the mode would let it through.
  const std::string out = fatal_output([&] { intd_overlap_dirac(M, sys.bas, 3, 0.0); });
  EXPECT_NE(out.find("unknown relativistic component mode 3"), std::string::npos) << out;
}

// Scalar-relativistic fitted Coulomb drivers: gamma(D) . c = tr(D J(c)) for
// two sets, and with zero small-component coefficients the plain drivers.
TEST(DiracOneElectron, FittedCoulombDriversAreAdjoint) {
  // Takes the text from "$basis2" to the end, the fitting set alone. Put behind a water library it
  // gives one file with a two-coefficient "$basis" block and the ordinary "$basis2" block.
  const std::string fit_part = std::string(kSmallLibrary).substr(std::string(kSmallLibrary).find("$basis2"));
  for (double small : {1.0, 0.0}) {
    FitSystem s;
    std::string text = level_one_water_library(small);
    text += fit_part;
    // Level 1 and c = 3 apply to the orbital basis; load_both reads the fitting basis at level 0,
    // since its lines have one coefficient per primitive.
    s.load_both(distorted_water(), basis_test::write_library(text), 1, 3.0);
    const int64_t np = s.np, nfit = s.nfit;
    std::vector<double> D = random_packed(s.n, 5), D2 = random_packed(s.n, 9);
    // Density sets lie one after another, so set k starts at k * np; the coefficients and
    // projections do the same with a stride of nfit.
    D.insert(D.end(), D2.begin(), D2.end());
    const std::vector<double> c = random_vector(2 * nfit, 3);
    std::vector<double> gamma(2 * nfit), J(2 * np, 0.0);
    // The arguments after the two bases are the number of sets, 2, and the component mode, 1.
    intd_fit_project_density_dirac(D.data(), gamma.data(), s.bas, s.fit, 2, 1, 0.0);
    intd_coulomb_from_fit_dirac(J.data(), c.data(), s.bas, s.fit, 2, 1, 0.0);
    // Both drivers contract the same three-index integrals, one with D and the other with c, so
    // the two sums must agree. trace_product counts off-diagonal elements twice, which checks that
    // the projection does so too.
    for (int k = 0; k < 2; ++k) {
      double left = 0;
      for (int64_t q = 0; q < nfit; ++q) left += gamma[k * nfit + q] * c[k * nfit + q];
      const double right = trace_product(D.data() + k * np, J.data() + k * np, s.n);
      EXPECT_NEAR(left, right, 1e-10 * (1 + std::fabs(left))) << small << " " << k;
    }
    std::vector<double> gp(2 * nfit), Jp(2 * np, 0.0);
    // The plain drivers see the large component alone. They must therefore reproduce the results
    // for small = 0 and must differ from them for small = 1.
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

// The component modes: mode 1 is the sum of mode 2, mode 5 extends mode 2
// by the spin parts; the projection of (D, D) in mode 2 or (D, D, 0, 0, 0)
// in mode 5 is that of D in mode 1; modes 2 and 5 replace the matrices.
TEST(DiracOneElectron, ComponentModesAgree) {
  const std::string fit_part = std::string(kSmallLibrary).substr(std::string(kSmallLibrary).find("$basis2"));
  FitSystem s;
  s.load_both(distorted_water(), basis_test::write_library(level_one_water_library(1.2) + fit_part), 1, 3.0);
  const int64_t np = s.np, nfit = s.nfit;
  // The 7.0 shows whether modes 2 and 5 replace the old contents: if mode 2 added to them, the sum
  // of its two blocks would be off by 14. V1 starts at zero because mode 1 adds.
  std::vector<double> V1(np, 0.0), V2(2 * np, 7.0), V5(5 * np, 7.0);
  intd_nuclear_attraction_dirac(V1.data(), s.bas, s.mol, 1, 0.0);
  intd_nuclear_attraction_dirac(V2.data(), s.bas, s.mol, 2, 0.0);
  intd_nuclear_attraction_dirac(V5.data(), s.bas, s.mol, 5, 0.0);
  const std::vector<double> c = random_vector(nfit, 3);
  std::vector<double> J1(np, 0.0), J2(2 * np, 7.0), J5(5 * np, 7.0);
  intd_coulomb_from_fit_dirac(J1.data(), c.data(), s.bas, s.fit, 1, 1, 0.0);
  intd_coulomb_from_fit_dirac(J2.data(), c.data(), s.bas, s.fit, 1, 2, 0.0);
  intd_coulomb_from_fit_dirac(J5.data(), c.data(), s.bas, s.fit, 1, 5, 0.0);
  double spin = 0;
  for (int64_t k = 0; k < np; ++k) {
    EXPECT_NEAR(V1[k], V2[k] + V2[np + k], 1e-12) << k;
    EXPECT_NEAR(J1[k], J2[k] + J2[np + k], 1e-12) << k;
    // Blocks 0 and 1 of mode 5 are the large and small components in the order of mode 2; blocks 2
    // to 4 are the spin parts.
    for (int q = 0; q < 2; ++q) {
      EXPECT_NEAR(V5[q * np + k], V2[q * np + k], 1e-13) << k;
      EXPECT_NEAR(J5[q * np + k], J2[q * np + k], 1e-13) << k;
    }
    for (int q = 2; q < 5; ++q) spin = std::fmax(spin, std::fabs(V5[q * np + k]) + std::fabs(J5[q * np + k]));
  }
  EXPECT_GT(spin, 1e-4);  // the spin parts are there at c = 3
  const std::vector<double> D = random_packed(s.n, 5);
  // Mode 1 applies one density to both components. Modes 2 and 5 take one density per block, so D
  // is given twice, and the spin densities are zero to leave the same contraction.
  std::vector<double> D2(D), D5(D), zero(3 * np, 0.0);
  D2.insert(D2.end(), D.begin(), D.end());
  D5.insert(D5.end(), D.begin(), D.end());
  D5.insert(D5.end(), zero.begin(), zero.end());
  std::vector<double> g1(nfit), g2(nfit), g5(nfit);
  intd_fit_project_density_dirac(D.data(), g1.data(), s.bas, s.fit, 1, 1, 0.0);
  intd_fit_project_density_dirac(D2.data(), g2.data(), s.bas, s.fit, 1, 2, 0.0);
  intd_fit_project_density_dirac(D5.data(), g5.data(), s.bas, s.fit, 1, 5, 0.0);
  for (int64_t q = 0; q < nfit; ++q) {
    EXPECT_NEAR(g2[q], g1[q], 1e-12) << q;
    EXPECT_NEAR(g5[q], g1[q], 1e-12) << q;
  }
  // gamma(D) . c = sum over the five matrices of tr(D_q J_q) in mode 5
  const std::vector<double> E = random_packed(s.n, 8);
  // Five different random densities, so that a swapped block or a wrong weight in the projection
  // changes the sum; the equal blocks used above could not show a swap.
  std::vector<double> D5b;
  for (int q = 0; q < 5; ++q) {
    const std::vector<double> x = random_packed(s.n, 20 + q);
    D5b.insert(D5b.end(), x.begin(), x.end());
  }
  std::vector<double> g5b(nfit);
  intd_fit_project_density_dirac(D5b.data(), g5b.data(), s.bas, s.fit, 1, 5, 0.0);
  double left = 0, right = 0;
  for (int64_t q = 0; q < nfit; ++q) left += g5b[q] * c[q];
  for (int q = 0; q < 5; ++q) {
    // antisymmetric spin matrices: their lower triangles pair with the
    // lower triangles of the density, without the diagonal doubling
    double t = 0;
    // An antisymmetric pair (r, c), (c, r) changes sign in both factors, so its product counts
    // twice as for a symmetric matrix. The diagonal of the spin blocks has weight 0: it vanishes
    // in an antisymmetric matrix, while the random D5b does hold numbers there.
    for (int64_t r = 0, k = 0; r < s.n; ++r)
      for (int64_t col = 0; col <= r; ++col, ++k)
        t += (q < 2 ? (r == col ? 1.0 : 2.0) : (r == col ? 0.0 : 2.0)) * D5b[q * np + k] * J5[q * np + k];
    right += t;
  }
  EXPECT_NEAR(left, right, 1e-10 * (1 + std::fabs(left)));
}

// Attraction and fitted Coulomb gradients in modes 1 and 2 against
// differences; unknown modes stop with a message.
TEST(DiracOneElectron, ModeGradientsMatchDifferences) {
  const std::string fit_part = std::string(kSmallLibrary).substr(std::string(kSmallLibrary).find("$basis2"));
  FitSystem s;
  s.load_both(distorted_water(), basis_test::write_library(level_one_water_library(1.2) + fit_part), 1, 3.0);
  const int64_t np = s.np;
  std::vector<double> D = random_packed(s.n, 5);
  const std::vector<double> Ds = random_packed(s.n, 6);
  // The second matrix is the small-component density of mode 2; the mode 1 energy below uses the
  // first matrix alone.
  D.insert(D.end(), Ds.begin(), Ds.end());
  const std::vector<double> c = random_vector(s.nfit, 3);
  for (int mode : {1, 2}) {
    std::vector<double> gv(3 * s.N, 0.0), gj(3 * s.N, 0.0);
    intd_nuclear_attraction_gradient_dirac(gv.data(), D.data(), s.bas, s.mol, mode, 0.0);
    intd_coulomb_fit_gradient_dirac(gj.data(), D.data(), c.data(), s.bas, s.fit, 1, mode, 0.0);
    // Builds the energy function to be differentiated. The inner lambda copies `fitted`, since
    // this parameter is gone by the time difference() calls it; the rest outlives the calls and is
    // taken by reference.
    const auto energy = [&](bool fitted) {
      return [&, fitted]() {
        // A fresh zero matrix is needed at each evaluation because mode 1 adds; a kept one would
        // carry the energy at x + h into that at x - h.
        std::vector<double> M(2 * np, 0.0);
        if (fitted)
          intd_coulomb_from_fit_dirac(M.data(), c.data(), s.bas, s.fit, 1, mode, 0.0);
        else
          intd_nuclear_attraction_dirac(M.data(), s.bas, s.mol, mode, 0.0);
        double e = trace_product(D.data(), M.data(), s.n);
        // In mode 2 each component has its own density, so the energy is the sum of two traces.
        if (mode == 2) e += trace_product(D.data() + np, M.data() + np, s.n);
        return e;
      };
    };
    for (int x = 0; x < 3 * s.N; ++x) {
      // The basis uses the molecule's own coordinate array, so changing one entry moves the
      // nucleus and its orbital and fitting shells together without a reload. Coordinate 5, for
      // example, is z of atom 1.
      const double dv = difference(s.mol->xyz, x, energy(false)), dj = difference(s.mol->xyz, x, energy(true));
      EXPECT_NEAR(gv[x], dv, 1e-7 * (1 + std::fabs(dv))) << mode << " " << x;
      EXPECT_NEAR(gj[x], dj, 1e-7 * (1 + std::fabs(dj))) << mode << " " << x;
    }
  }
  double g[9] = {};
  std::string out =
      fatal_output([&] { intd_coulomb_fit_gradient_dirac(g, D.data(), c.data(), s.bas, s.fit, 1, 5, 0.0); });
  EXPECT_NE(out.find("unknown relativistic component mode 5 (1 or 2)"), std::string::npos) << out;
  std::vector<double> gamma(s.nfit);
  // The projection accepts mode 5, which the gradient above refuses, so the two messages list
  // different modes.
  out = fatal_output([&] { intd_fit_project_density_dirac(D.data(), gamma.data(), s.bas, s.fit, 1, 3, 0.0); });
  EXPECT_NE(out.find("unknown relativistic component mode 3 (1, 2 or 5)"), std::string::npos) << out;
}

// The second-derivative pieces of the scalar-relativistic fitted Coulomb
// term (one matrix per set for both components) against differences of the
// first-derivative and value drivers, with a small c that makes the small
// components count: the Hessian of E3, the derivative projections and the
// derivative Coulomb matrices of one-atom windows and of all atoms.
TEST(DiracOneElectron, FittedCoulombSecondDerivativesMatchDifferences) {
  const std::string fit_part = std::string(kSmallLibrary).substr(std::string(kSmallLibrary).find("$basis2"));
  FitSystem s;
  s.load_both(distorted_water(), basis_test::write_library(level_one_water_library(1.2) + fit_part), 1, 3.0);
  constexpr int kSets = 2;
  const int64_t np = s.np, nfit = s.nfit;
  const int N3 = 3 * s.N;
  std::vector<double> D = random_packed(s.n, 7);
  const std::vector<double> D2 = random_packed(s.n, 8);
  D.insert(D.end(), D2.begin(), D2.end());
  const std::vector<double> c = random_vector(kSets * nfit, 9);
  // D and c stay fixed while the atoms move, so the Hessian tested is the one at constant density
  // and constant fit coefficients. The gradient is summed over both sets.
  const auto gradient = [&] {
    std::vector<double> G(N3, 0.0);
    intd_coulomb_fit_gradient_dirac(G.data(), D.data(), c.data(), s.bas, s.fit, kSets, 1, 0.0);
    return G;
  };
  const auto gamma = [&] {
    std::vector<double> g(kSets * nfit, 0.0);
    intd_fit_project_density_dirac(D.data(), g.data(), s.bas, s.fit, kSets, 1, 0.0);
    return g;
  };
  const auto J = [&] {
    std::vector<double> m(kSets * np, 0.0);
    intd_coulomb_from_fit_dirac(m.data(), c.data(), s.bas, s.fit, kSets, 1, 0.0);
    return m;
  };
  // Relative for large values with a floor of 1e-7 for small ones: b = 50 allows 5.1e-6.
  const auto tol = [](double b) { return 1e-7 * (1 + std::fabs(b)); };
  // For three atoms H has 9 * 10 / 2 = 45 elements. dg starts at 7.0 because its driver replaces
  // the contents, and `all` at zero because its driver adds.
  std::vector<double> H(N3 * (N3 + 1) / 2, 0.0), dg(kSets * N3 * nfit, 7.0), all(N3 * kSets * np, 0.0);
  intd_coulomb_fit_hessian_dirac(H.data(), D.data(), c.data(), s.bas, s.fit, kSets, 0.0);
  intd_fit_project_density_derivatives_dirac(dg.data(), D.data(), s.bas, s.fit, kSets, 0.0);
  intd_coulomb_from_fit_derivatives_dirac(all.data(), c.data(), s.bas, s.fit, 0, s.N, kSets, 0.0);
  double largest = 0;
  for (int x = 0; x < N3; ++x) {
    const std::vector<double> dG = difference_vector(s.mol->xyz, x, gradient);
    // Running over all r, not just r <= x, compares an off-diagonal element with two independent
    // differences, one for either order of differentiation.
    for (int r = 0; r < N3; ++r) {
      EXPECT_NEAR(packed(H, r, x), dG[r], tol(dG[r])) << "Hessian " << r << " " << x;
      largest = std::fmax(largest, std::fabs(dG[r]));
    }
    const std::vector<double> dgam = difference_vector(s.mol->xyz, x, gamma);
    for (int k = 0; k < kSets; ++k)
      for (int64_t P = 0; P < nfit; ++P)
        EXPECT_NEAR(dg[(k * N3 + x) * nfit + P], dgam[k * nfit + P], tol(dgam[k * nfit + P])) << "dgamma " << x;
    const std::vector<double> dJ = difference_vector(s.mol->xyz, x, J);
    const int a = x / 3;
    std::vector<double> one(3 * kSets * np, 0.25);  // added to
    // The window is given as first atom and number of atoms, so this call yields three matrices
    // per set, while the call for `all` covered the whole molecule.
    intd_coulomb_from_fit_derivatives_dirac(one.data(), c.data(), s.bas, s.fit, a, 1, kSets, 0.0);
    for (int k = 0; k < kSets; ++k)
      for (int64_t e = 0; e < np; ++e) {
        EXPECT_NEAR(one[(3 * k + x % 3) * np + e] - 0.25, dJ[k * np + e], tol(dJ[k * np + e])) << "dJ " << x;
        // Blocks are ordered by set, atom in the window, then axis. For k = 1 and x = 7, atom 2
        // and axis 1, this is block 3 * (3 + 2) + 1 = 16 of 18, and block 3 + 1 = 4 of 6 in `one`.
        EXPECT_NEAR(all[(3 * (k * s.N + a) + x % 3) * np + e], dJ[k * np + e], tol(dJ[k * np + e])) << x;
      }
  }
  // Guards against a comparison of zeros, which the tolerances would accept.
  EXPECT_GT(largest, 1e-2);
}

// The mixed overlap of a basis with itself is the dense form of its
// relativistic overlap; mode 2 splits it into its components.
TEST(DiracOneElectron, MixedOverlapOfABasisWithItself) {
  System sys;
  sys.load_text(distorted_water(), level_one_water_library(1.3), 1, 3.0);
  const int64_t n = sys.n;
  std::vector<double> S(sys.np), S2(2 * sys.np), M(n * n), M2(2 * n * n);
  intd_overlap_dirac(S.data(), sys.bas, 1, 0.0);
  intd_overlap_dirac(S2.data(), sys.bas, 2, 0.0);
  intd_mixed_overlap_dirac(sys.bas, sys.bas, M.data(), 1, 0.0);
  intd_mixed_overlap_dirac(sys.bas, sys.bas, M2.data(), 2, 0.0);
  for (int64_t r = 0; r < n; ++r)
    for (int64_t c = 0; c < n; ++c) {
      EXPECT_NEAR(M[r * n + c], packed(S, r, c), 1e-13) << r << " " << c;
      EXPECT_NEAR(M2[r * n + c], packed(S2, r, c), 1e-13);
      // packed() counts from the start of the vector, so the element of the second component is
      // indexed by hand: r = 1, c = 2 is element 2 * 3 / 2 + 1 = 4 behind the first np.
      EXPECT_NEAR(M2[n * n + r * n + c], S2[sys.np + (r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r)], 1e-13);
    }
}

// The dipole matrices are the first three moments; mode 2 splits them.
TEST(DiracOneElectron, DipoleModes) {
  System sys;
  sys.load_text(distorted_water(), level_one_water_library(1.3), 1, 3.0);
  const int64_t np = sys.np;
  // D2 holds the x, y and z matrices of the large component, then those of the small one, hence
  // the offset 3 * np below.
  std::vector<double> M9(9 * np), D1(3 * np), D2(6 * np);
  intd_moments_dirac(M9.data(), sys.bas, 0.0);
  intd_dipole_dirac(D1.data(), sys.bas, 1, 0.0);
  intd_dipole_dirac(D2.data(), sys.bas, 2, 0.0);
  double small = 0;
  for (int64_t k = 0; k < 3 * np; ++k) {
    EXPECT_NEAR(D1[k], M9[k], 1e-13) << k;
    EXPECT_NEAR(D2[k] + D2[3 * np + k], D1[k], 1e-13) << k;
    small = std::fmax(small, std::fabs(D2[3 * np + k]));
  }
  EXPECT_GT(small, 1e-4);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

using namespace driver_test;

// Second derivatives of the kinetically balanced one-electron energy at
// fixed D and W against central differences of its gradient, and the
// derivative matrices against differences of the matrices (c = 3, so that
// the small components weigh).
TEST(DiracOneElectron, SecondDerivativesAndDerivativeMatricesMatchDifferences) {
  System s;
  s.load_text(distorted_water(), level_one_water_library(1.2), 1, 3.0);
  const std::vector<double> D = random_packed(s.n, 7), W = random_packed(s.n, 8);
  const int64_t n3 = 3 * s.N;
  std::vector<double> H(n3 * (n3 + 1) / 2, 0.0);
  // The three calls add into the same H: W goes with the overlap and D with the kinetic energy and
  // the attraction, the same pairing as in the gradient below.
  intd_overlap_hessian_dirac(H.data(), W.data(), s.bas, 1, 0.0);
  intd_kinetic_hessian_dirac(H.data(), D.data(), s.bas, 0.0);
  intd_nuclear_attraction_hessian_dirac(H.data(), D.data(), s.bas, s.mol, 0.0);
  const auto gradient = [&]() {
    std::vector<double> g(n3, 0.0);
    intd_overlap_kinetic_gradient_dirac(g.data(), W.data(), D.data(), s.bas, 0.0);
    intd_nuclear_attraction_gradient_dirac(g.data(), D.data(), s.bas, s.mol, 1, 0.0);
    return g;
  };
  std::vector<double> MS(3 * s.N * s.np), MH(3 * s.N * s.np);
  intd_overlap_derivatives_dirac(MS.data(), s.bas, 0, s.N, 0.0);
  intd_kinetic_derivatives_dirac(MH.data(), s.bas, 0, s.N, 0.0);
  // Added on top of the kinetic derivatives, so that MH holds the derivatives of kinetic energy
  // plus attraction.
  intd_nuclear_attraction_derivatives_dirac(MH.data(), s.bas, s.mol, 0, s.N, 0.0);
  const auto matrices = [&]() {
    std::vector<double> M(2 * s.np, 0.0);
    intd_overlap_dirac(M.data(), s.bas, 1, 0.0);
    intd_kinetic_dirac(M.data() + s.np, s.bas, 1, 0.0);
    // Written onto the kinetic matrix, so the second half of M is their sum, the counterpart of
    // MH; the first half is the overlap, the counterpart of MS.
    intd_nuclear_attraction_dirac(M.data() + s.np, s.bas, s.mol, 1, 0.0);
    return M;
  };
  // Three rows, one per dipole component, of n3 coordinates each, so the element for component c
  // and coordinate x is c * n3 + x.
  std::vector<double> P(3 * n3);
  intd_dipole_derivatives_dirac(P.data(), D.data(), s.bas, 0.0);
  const auto dipole = [&]() {
    std::vector<double> X(3 * s.np, 0.0), d(3);
    intd_dipole_dirac(X.data(), s.bas, 1, 0.0);
    for (int c = 0; c < 3; ++c) d[c] = trace_product(D.data(), X.data() + c * s.np, s.n);
    return d;
  };
  double largest = 0.0;
  for (int x = 0; x < n3; ++x) {
    const std::vector<double> dd = difference_vector(s.mol->xyz, x, dipole);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(P[c * n3 + x], dd[c], 1e-7 * (1 + std::fabs(dd[c]))) << c << " " << x;
    const std::vector<double> dg = difference_vector(s.mol->xyz, x, gradient);
    for (int y = 0; y < n3; ++y) {
      const double h = packed(H, x, y);
      largest = std::max(largest, std::fabs(h));
      EXPECT_NEAR(h, dg[y], 1e-6 * (1 + std::fabs(h))) << x << " " << y;
    }
    const std::vector<double> dm = difference_vector(s.mol->xyz, x, matrices);
    for (int64_t k = 0; k < s.np; ++k) {
      EXPECT_NEAR(MS[x * s.np + k], dm[k], 1e-7 * (1 + std::fabs(dm[k]))) << x << " " << k;
      EXPECT_NEAR(MH[x * s.np + k], dm[s.np + k], 1e-6 * (1 + std::fabs(dm[s.np + k]))) << x << " " << k;
    }
  }
  EXPECT_GT(largest, 1.0);
}

}  // namespace
}  // namespace kelvane
