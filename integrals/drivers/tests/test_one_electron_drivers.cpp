// Overlap, kinetic-energy, moment and mixed-overlap drivers: textbook H2
// values, closed forms of s primitives, the origin shifts of the moments and
// the invariance of the spectra under rigid motions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "linalg/diag.h"

namespace kelvane {
namespace {

using namespace driver_test;

// Normalised s primitives a at A and b at B.
double s_overlap(double a, double b, double R2) {
  const double p = a + b, mu = a * b / p;
  return std::pow(2 * std::sqrt(a * b) / p, 1.5) * std::exp(-mu * R2);
}
double s_kinetic(double a, double b, double R2) {
  const double mu = a * b / (a + b);
  return mu * (3 - 2 * mu * R2) * s_overlap(a, b, R2);
}

double distance2(const double* A, const double* B) {
  const double d[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

TEST(OneElectronDrivers, HydrogenMoleculeSto3gTextbookValues) {
  System s;
  s.load_text({{1, 0, 0, 0}, {1, 0, 0, 1.4}}, kSto3gHydrogen);
  std::vector<double> S(s.np), T(s.np), H(s.np);
  intd_overlap(S.data(), s.bas, 0.0);
  intd_kinetic(T.data(), s.bas, 0.0);
  H = T;
  intd_nuclear_attraction(H.data(), s.bas, s.mol, 0.0);
  EXPECT_NEAR(S[0], 1.0, 1e-8);
  EXPECT_NEAR(S[1], 0.6593, 5e-5);
  EXPECT_NEAR(T[0], 0.7600, 5e-5);
  EXPECT_NEAR(T[1], 0.2365, 5e-5);
  EXPECT_NEAR(H[0], -1.1204, 5e-5);
  EXPECT_NEAR(H[1], -0.9584, 5e-5);
  EXPECT_DOUBLE_EQ(H[0], H[2]);
}

TEST(OneElectronDrivers, SinglePrimitivesMatchClosedForms) {
  System s;
  s.load_text({{1, 0.1, -0.3, 0.2}, {2, 1.2, 0.4, -0.5}, {3, -0.7, 1.1, 0.9}}, kSinglePrimitives);
  const double exps[3] = {0.8, 1.3, 0.45};
  std::vector<double> S(s.np, -7.0), T(s.np, -7.0);
  intd_overlap(S.data(), s.bas, 0.0);
  intd_kinetic(T.data(), s.bas, 0.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      const double R2 = distance2(s.mol->xyz + 3 * i, s.mol->xyz + 3 * j);
      EXPECT_NEAR(packed(S, i, j), s_overlap(exps[i], exps[j], R2), 1e-12) << i << j;
      EXPECT_NEAR(packed(T, i, j), s_kinetic(exps[i], exps[j], R2), 1e-12) << i << j;
    }
}

// Moments about the origin: a translation t of the molecule gives
// X' = X + t_x S and XX' = XX + 2 t_x X + t_x^2 S, XY' = XY + t_y X + t_x Y +
// t_x t_y S, exactly as the origin shift builds them.
TEST(OneElectronDrivers, MomentsFollowTranslations) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const int64_t np = s.np;
  std::vector<double> S(np), D(3 * np), Q(6 * np), D1(3 * np), Q1(6 * np);
  intd_overlap(S.data(), s.bas, 0.0);
  intd_dipole(D.data(), s.bas, 0.0);
  intd_second_moments(s.bas, Q.data(), 0.0);
  const double t[3] = {0.7, -1.3, 0.4};
  for (int a = 0; a < s.N; ++a)
    for (int k = 0; k < 3; ++k) s.mol->xyz[3 * a + k] += t[k];
  intd_dipole(D1.data(), s.bas, 0.0);
  intd_second_moments(s.bas, Q1.data(), 0.0);
  const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  double worst = 0;
  for (int64_t e = 0; e < np; ++e) {
    for (int k = 0; k < 3; ++k) {
      worst = std::fmax(worst, std::fabs(D1[k * np + e] - (D[k * np + e] + t[k] * S[e])));
      const double xx = Q[k * np + e] + 2 * t[k] * D[k * np + e] + t[k] * t[k] * S[e];
      worst = std::fmax(worst, std::fabs(Q1[k * np + e] - xx));
      const int p = pairs[k][0], q = pairs[k][1];
      const double xy = Q[(3 + k) * np + e] + t[q] * D[p * np + e] + t[p] * D[q * np + e] + t[p] * t[q] * S[e];
      worst = std::fmax(worst, std::fabs(Q1[(3 + k) * np + e] - xy));
    }
  }
  EXPECT_LT(worst, 1e-12);
}

// A single s primitive at A: X = A_x, XX = A_x^2 + 1/(4 a), XY = A_x A_y.
TEST(OneElectronDrivers, MomentsOfOneSFunction) {
  System s;
  s.load_text({{1, 0.3, -0.6, 1.1}}, kSinglePrimitives);
  std::vector<double> D(3), Q(6);
  intd_dipole(D.data(), s.bas, 0.0);
  intd_second_moments(s.bas, Q.data(), 0.0);
  const double* A = s.mol->xyz;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(D[k], A[k], 1e-14);
    EXPECT_NEAR(Q[k], A[k] * A[k] + 1 / (4 * 0.8), 1e-14);
  }
  EXPECT_NEAR(Q[3], A[0] * A[1], 1e-14);
  EXPECT_NEAR(Q[4], A[0] * A[2], 1e-14);
  EXPECT_NEAR(Q[5], A[1] * A[2], 1e-14);
}

TEST(OneElectronDrivers, MixedOverlapOfABasisWithItselfIsTheFullOverlap) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const int64_t n = s.n;
  std::vector<double> S(s.np), M(n * n, -9.0);
  intd_overlap(S.data(), s.bas, 0.0);
  intd_mixed_overlap(s.bas, s.bas, M.data(), 0.0);
  double worst = 0;
  for (int64_t r = 0; r < n; ++r)
    for (int64_t c = 0; c < n; ++c) worst = std::fmax(worst, std::fabs(M[r * n + c] - packed(S, r, c)));
  EXPECT_LT(worst, 1e-15);
}

// Eigenvalues of S and of H = T + V are unchanged by a rigid rotation and
// translation of water in cc-pVDZ (p and d functions rotate among themselves).
TEST(OneElectronDrivers, SpectraOfOverlapAndCoreHamiltonianAreRigidInvariants) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const int32_t n = static_cast<int32_t>(s.n);
  ASSERT_EQ(n, 24);
  const auto spectra = [&] {
    std::vector<double> S(s.np), H(s.np), V(static_cast<size_t>(n) * n), e(2 * n);
    intd_overlap(S.data(), s.bas, 0.0);
    intd_kinetic(H.data(), s.bas, 0.0);
    intd_nuclear_attraction(H.data(), s.bas, s.mol, 0.0);
    la_diagonalize(S.data(), V.data(), e.data(), n);
    la_diagonalize(H.data(), V.data(), e.data() + n, n);
    return e;
  };
  const std::vector<double> before = spectra();
  // rotation by 0.9 rad about the normalised axis (1, 2, 2)/3, then a shift
  const double u[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3}, c = std::cos(0.9), sn = std::sin(0.9);
  double R[3][3];
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 3; ++q) R[p][q] = (p == q ? c : 0.0) + (1 - c) * u[p] * u[q];
  R[0][1] -= sn * u[2], R[0][2] += sn * u[1], R[1][0] += sn * u[2];
  R[1][2] -= sn * u[0], R[2][0] -= sn * u[1], R[2][1] += sn * u[0];
  for (int a = 0; a < s.N; ++a) {
    double* x = s.mol->xyz + 3 * a;
    const double y[3] = {x[0], x[1], x[2]};
    for (int p = 0; p < 3; ++p) x[p] = R[p][0] * y[0] + R[p][1] * y[1] + R[p][2] * y[2] + 0.37 * (p + 1);
  }
  const std::vector<double> after = spectra();
  EXPECT_LT(max_abs_difference(before, after), 1e-10);
  EXPECT_GT(before[0], 0.0);  // the overlap stays positive definite
}

}  // namespace
}  // namespace kelvane
