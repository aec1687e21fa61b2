// Nuclear-attraction drivers: closed forms for s primitives with point and
// Gaussian nuclei, per-charge potentials, and the gradient, derivative
// matrices and Hessian against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/tests/driver_test_support.h"

namespace kelvane {
namespace {

using namespace driver_test;

// Zeroth Boys function. The closed form would give infinity times zero at t = 0, which is reached
// when the product centre lies on a nucleus, as for i = j = c. The series starts 1 - t/3, so below
// 1e-15 the limit 1 is exact to rounding.
double boys0(double t) { return t < 1e-15 ? 1.0 : 0.5 * std::sqrt(M_PI / t) * std::erf(std::sqrt(t)); }

// <a at A | -Z / |r - C| smeared over a normalised Gaussian of exponent zeta
// | b at B> of normalised s primitives.
double s_attraction(double a, const double* A, double b, const double* B, double Z, const double* C, double zeta) {
  // Gaussian product rule: two s primitives multiply to one of exponent p at the weighted centre
  // P. For a = 0.8 and b = 1.3, p = 2.1 and mu is about 0.495.
  const double p = a + b, mu = a * b / p;
  double R2 = 0, PC2 = 0;
  for (int k = 0; k < 3; ++k) {
    R2 += (A[k] - B[k]) * (A[k] - B[k]);
    const double P = (a * A[k] + b * B[k]) / p;
    PC2 += (P - C[k]) * (P - C[k]);
  }
  // Smearing the nucleus only lowers the exponent seen by the Boys function. With p = 1.6 and zeta
  // = 2.5, s = 4 / 4.1, about 0.976. An exponent of zero stands for a point nucleus, the limit of
  // infinite zeta, where s = p.
  const double s = zeta > 0 ? p * zeta / (p + zeta) : p;
  const double norm = std::pow(4 * a * b / (M_PI * M_PI), 0.75);
  // For a point nucleus the factors (pi/p)^1.5 and 2 sqrt(s/pi) combine to the familiar 2 pi / p.
  return -Z * norm * std::exp(-mu * R2) * std::pow(M_PI / p, 1.5) * 2 * std::sqrt(s / M_PI) * boys0(s * PC2);
}

// Googletest builds a new fixture for each test, so a test may change the coordinates, charges and
// exponents in sys_ without disturbing the next one.
class NuclearAttraction : public ::testing::Test {
 protected:
  void load_primitives() {
    sys_.load_text({{1, 0.1, -0.3, 0.2}, {2, 1.2, 0.4, -0.5}, {3, -0.7, 1.1, 0.9}}, kSinglePrimitives);
  }
  void load_water() { sys_.load(distorted_water(), shipped_library("cc-pvdz.bas")); }
  // The driver adds to its output, so the matrix must start at zero. It reads sys_ at the time of
  // the call, which lets the difference helpers move a coordinate and call this again.
  std::vector<double> attraction() {
    std::vector<double> V(sys_.np, 0.0);
    intd_nuclear_attraction(V.data(), sys_.bas, sys_.mol, 0.0);
    return V;
  }
  System sys_;
};

TEST_F(NuclearAttraction, PointAndGaussianNucleiMatchClosedForms) {
  load_primitives();
  // Exponents of the s functions on atoms 0, 1 and 2, in the order of the loaded atoms; the closed
  // forms depend on this order.
  const double exps[3] = {0.8, 1.3, 0.45};
  for (double zeta : {0.0, 2.5}) {
    SCOPED_TRACE(zeta);
    // Each nucleus gets its own exponent, 2.5, 5 and 7.5 in the second pass, so a mix-up of nuclei
    // shows. The first pass makes all of them point nuclei.
    for (int a = 0; a < 3; ++a) sys_.mol->nucleus_exponent[a] = zeta * (a + 1);
    const std::vector<double> V = attraction();
    const double* x = sys_.mol->xyz;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) {
        double v = 0;
        for (int c = 0; c < 3; ++c)
          v += s_attraction(exps[i], x + 3 * i, exps[j], x + 3 * j, sys_.mol->charge[c], x + 3 * c, zeta * (c + 1));
        EXPECT_NEAR(packed(V, i, j), v, 1e-12) << i << j;
      }
  }
}

TEST_F(NuclearAttraction, AddsToItsMatrixAndPerChargePotentialsSumToIt) {
  load_water();
  const int64_t np = sys_.np;
  std::vector<double> V = attraction();
  std::vector<double> twice = V;
  intd_nuclear_attraction(twice.data(), sys_.bas, sys_.mol, 0.0);
  // Bitwise equality needs each finished element to be added in one step; adding partial sums to a
  // non-zero start could round differently.
  for (int64_t e = 0; e < np; ++e) ASSERT_EQ(twice[e], V[e] + V[e]);
  // per-charge matrices overwrite and sum to V; point charges without exponents
  std::vector<double> Vq(sys_.N * np, 123.0);
  intd_point_charge_potentials(Vq.data(), sys_.bas, sys_.mol->xyz, sys_.mol->charge, nullptr, sys_.N, 0.0);
  double worst = 0;
  for (int64_t e = 0; e < np; ++e) worst = std::fmax(worst, std::fabs(Vq[e] + Vq[np + e] + Vq[2 * np + e] - V[e]));
  EXPECT_LT(worst, 1e-12);
  // matrix a alone is the attraction of a lone nucleus a
  std::vector<double> charges(sys_.N, 0.0);
  // Only nucleus 1 keeps a charge after the swap below; the second swap restores the molecule.
  charges[1] = sys_.mol->charge[1];
  for (int a = 0; a < sys_.N; ++a) std::swap(sys_.mol->charge[a], charges[a]);
  const std::vector<double> V1 = attraction();
  for (int a = 0; a < sys_.N; ++a) std::swap(sys_.mol->charge[a], charges[a]);
  EXPECT_LT(max_abs_difference(V1, std::vector<double>(Vq.begin() + np, Vq.begin() + 2 * np)), 1e-13);
}

TEST_F(NuclearAttraction, GradientMatchesDifferencesAndSumsToZero) {
  load_water();
  for (int a = 0; a < sys_.N; ++a) sys_.mol->nucleus_exponent[a] = a == 0 ? 3.0e8 : 0.0;  // one finite nucleus
  const std::vector<double> D = random_packed(sys_.n, 17);
  const int N3 = 3 * sys_.N;
  // The non-zero starts show that the driver adds to both outputs; the checks subtract them again.
  std::vector<double> G(N3, 0.5), Gn(N3, -0.25);
  intd_nuclear_attraction_gradient(G.data(), Gn.data(), D.data(), sys_.bas, sys_.mol, 0.0);
  // D stays fixed while V is rebuilt at the displaced geometry, so the difference contains
  // derivatives of the integrals alone.
  const auto energy = [&] { return trace_product(D.data(), attraction().data(), sys_.n); };
  double sum[3] = {0, 0, 0};
  for (int c = 0; c < N3; ++c) {
    EXPECT_NEAR(G[c] - 0.5, difference(sys_.mol->xyz, c, energy), 1e-7) << c;
    // Moving all atoms together leaves the energy unchanged, so each Cartesian component must
    // cancel over the atoms.
    sum[c % 3] += G[c] - 0.5;
  }
  for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-10);
  // Gn: the terms of the nuclei alone, i.e. the nuclei moved with the basis
  // held (a shorter step: the potential of the oxygen core varies on 0.01 bohr)
  std::vector<double> centres(sys_.bas->xyz, sys_.bas->xyz + N3);
  // From here a displaced nucleus no longer carries its basis functions along. The pointer stays
  // redirected to the copy, so this check has to come last.
  sys_.bas->xyz = centres.data();
  for (int c = 0; c < N3; ++c) EXPECT_NEAR(Gn[c] + 0.25, difference(sys_.mol->xyz, c, energy, 1e-5), 1e-7) << c;
}

TEST_F(NuclearAttraction, DerivativeMatricesMatchDifferencesForWindows) {
  load_water();
  const int64_t np = sys_.np;
  // all atoms, and the window of atom 1 alone
  for (int first : {0, 1}) {
    const int count = first == 0 ? sys_.N : 1;
    std::vector<double> M(3 * count * np, 0.25);
    intd_nuclear_attraction_derivatives(M.data(), sys_.bas, sys_.mol, first, count, 0.0);
    for (int k = 0; k < 3 * count; ++k) {
      // Matrix k belongs to coordinate 3 * first + k; the window of atom 1 maps k = 0, 1, 2 to
      // coordinates 3, 4, 5.
      const std::vector<double> d = difference_vector(sys_.mol->xyz, 3 * first + k, [&] { return attraction(); });
      double worst = 0;
      for (int64_t e = 0; e < np; ++e) worst = std::fmax(worst, std::fabs(M[k * np + e] - 0.25 - d[e]));
      EXPECT_LT(worst, 1e-7) << first << " " << k;
    }
  }
  // An empty window, count = 0, must leave the output alone.
  std::vector<double> untouched(np, 0.75);
  intd_nuclear_attraction_derivatives(untouched.data(), sys_.bas, sys_.mol, 1, 0, 0.0);
  for (double v : untouched) ASSERT_EQ(v, 0.75);
}

TEST_F(NuclearAttraction, HessianMatchesDifferencesOfTheGradient) {
  load_water();
  const std::vector<double> D = random_packed(sys_.n, 5);
  const int N3 = 3 * sys_.N;
  // Packed lower triangle: 9 coordinates of water give 45 elements.
  std::vector<double> H(N3 * (N3 + 1) / 2, 0.0);
  intd_nuclear_attraction_hessian(H.data(), D.data(), sys_.bas, sys_.mol, 0.0);
  const auto gradient = [&] {
    // The gradient driver adds to both arrays, so both start at zero on every call; Gn is needed
    // for the call but not used here.
    std::vector<double> G(N3, 0.0), Gn(N3, 0.0);
    intd_nuclear_attraction_gradient(G.data(), Gn.data(), D.data(), sys_.bas, sys_.mol, 0.0);
    return G;
  };
  for (int c = 0; c < N3; ++c) {
    const std::vector<double> d = difference_vector(sys_.mol->xyz, c, gradient);
    // Running over all r tests each off-diagonal element twice, once by displacing either of its
    // two coordinates.
    for (int r = 0; r < N3; ++r) EXPECT_NEAR(packed(H, r, c), d[r], 2e-7) << r << " " << c;
  }
}

}  // namespace
}  // namespace kelvane
