/*
 * Checks the real harmonics of a direction and their first and second derivatives with respect to
 * x, y and z. The Harmonics helper runs one evaluation into ten arrays filled with a sentinel, so
 * a test can see both the values and what was left alone. Values are compared with closed forms
 * and with the solid harmonics, and each derivative array with differences of the arrays one order
 * below. Component m of degree l is stored at l * l + l + m, unlike the solid harmonics, which run
 * 0, +1, -1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/angular/direction_harmonics.h"
#include "integrals/angular/solid_harmonics.h"

namespace kelvane {
namespace {

constexpr int kL = 9;
constexpr int kN = (kL + 1) * (kL + 1);

// The ten arrays of one evaluation, filled with a sentinel first.
struct Harmonics {
  std::vector<double> a[10];
  explicit Harmonics(double x, double y, double z, int order = 2, int lmax = kL) {
    for (auto& v : a) v.assign(kN, -7.5);
    ang_direction_harmonics(a[0].data(), a[1].data(), a[2].data(), a[3].data(), a[4].data(), a[5].data(),
                            a[6].data(), a[7].data(), a[8].data(), a[9].data(), x, y, z, lmax, order);
  }
};

TEST(DirectionHarmonics, LowDegreesInClosedForm) {
  // The point has unit length: 0.1296 + 0.2304 + 0.64 = 1.
  const double x = 0.36, y = -0.48, z = 0.8;
  const Harmonics h(x, y, z);
  const double s3 = std::sqrt(3.0), s15 = std::sqrt(15.0);
  const double expect[9] = {1.0,
                            -s3 * y,
                            s3 * z,
                            -s3 * x,
                            s15 * x * y,
                            -s15 * y * z,
                            std::sqrt(5.0) * 0.5 * (3 * z * z - 1),
                            -s15 * x * z,
                            0.5 * s15 * (x * x - y * y)};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(h.a[0][k], expect[k], 1e-14) << k;
}

// On the unit sphere F_l,+-m = (-1)^m S_l,+-m, S the solid harmonics without
// the phase (stored in the order 0, +1, -1, ...).
TEST(DirectionHarmonics, AgreeWithSolidHarmonicsUpToL9) {
  const double v[3] = {0.3, -0.7, 0.5};
  const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  const double x = v[0] / r, y = v[1] / r, z = v[2] / r;
  const Harmonics h(x, y, z, 0);
  std::vector<double> S(100);
  double p[kPointMonomialsSize];
  p[1] = x, p[2] = y, p[3] = z;
  ang_solid_harmonics(S.data(), p, 9);
  for (int l = 0; l <= kL; ++l)
    for (int m = -l; m <= l; ++m) {
      const int am = std::abs(m);
      // Converts m to the slot of the solid harmonics: m = 2 gives 3 and m = -2 gives 4.
      const int slot = am == 0 ? 0 : 2 * am - (m < 0 ? 0 : 1);
      const double sign = am % 2 ? -1.0 : 1.0;
      // The squares of one degree sum to 2l + 1 on the unit sphere, so sqrt(2l + 1) bounds the
      // values and scales the tolerance.
      EXPECT_NEAR(h.a[0][l * l + l + m], sign * S[l * l + slot], 1e-12 * std::sqrt(2.0 * l + 1)) << l << " " << m;
    }
}

// First and second derivatives against central differences of the values and
// first derivatives, off the unit sphere (the three components are
// independent variables).
TEST(DirectionHarmonics, DerivativesMatchCentralDifferences) {
  const double P[3] = {0.41, -0.62, 0.55};
  const double h = 1e-5;
  const Harmonics c(P[0], P[1], P[2]);
  // first derivative arrays 1, 2, 3; second (xx, xy, yy, xz, yz, zz) 4 .. 9
  // as the d/d(axis) difference of array 1 + other
  const int second[3][3] = {{4, 5, 7}, {5, 6, 8}, {7, 8, 9}};
  for (int axis = 0; axis < 3; ++axis) {
    double p[3] = {P[0], P[1], P[2]}, m[3] = {P[0], P[1], P[2]};
    // The shifted points are not normalized again, since the derivatives treat x, y and z as
    // independent.
    p[axis] += h, m[axis] -= h;
    const Harmonics hp(p[0], p[1], p[2]), hm(m[0], m[1], m[2]);
    for (int k = 0; k < kN; ++k) {
      const double scale = 1 + std::fabs(c.a[1 + axis][k]);
      EXPECT_NEAR((hp.a[0][k] - hm.a[0][k]) / (2 * h), c.a[1 + axis][k], 1e-7 * scale) << axis << " " << k;
      for (int other = 0; other < 3; ++other) {
        const double d = (hp.a[1 + other][k] - hm.a[1 + other][k]) / (2 * h);
        const double want = c.a[second[axis][other]][k];
        EXPECT_NEAR(d, want, 1e-6 * (1 + std::fabs(want))) << axis << other << " " << k;
      }
    }
  }
}

TEST(DirectionHarmonics, UnneededArraysAreNotTouched) {
  // At order 0 the nine derivative pointers may be null. At the pole only m = 0 survives, with
  // value sqrt(2l + 1).
  std::vector<double> F(16, -1.0);
  ang_direction_harmonics(F.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          0.0, 0.0, 1.0, 3, 0);
  for (int l = 0; l <= 3; ++l)
    for (int m = -l; m <= l; ++m) EXPECT_DOUBLE_EQ(F[l * l + l + m], m == 0 ? std::sqrt(2.0 * l + 1) : 0.0);
  const Harmonics order1(0.0, 0.6, 0.8, 1, 2);
  for (int k = 4; k < 10; ++k) EXPECT_EQ(order1.a[k][0], -7.5);
  // Index 9 is the first slot of degree 3, just past the 9 values of degrees 0 to 2.
  EXPECT_EQ(order1.a[0][9], -7.5);  // beyond degree 2
  // A negative maximum degree writes nothing, not even the constant term.
  std::vector<double> G(4, -1.0);
  ang_direction_harmonics(G.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          0.0, 0.0, 1.0, -1, 0);
  EXPECT_EQ(G[0], -1.0);
}

}  // namespace
}  // namespace kelvane
