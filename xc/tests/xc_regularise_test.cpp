// Regularised densities and gradient weights: derivatives against central
// differences, the regimes and switch points, two-spin against plain mode,
// and a zero scale or floor that must never give a NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "xc/xc_regularise.h"

namespace kelvane {
namespace {

constexpr double kFloor = 8.881784197001252e-16;
constexpr double kT0 = 7.62939453125e-06;  // 2^-17
constexpr double kS = 6.103515625e-05;     // 2^-14

// |a - b| within rel of the larger of |a| and the magnitude m of its kind.
void expect_close(double a, double b, double m, double rel, const char* what, int index) {
  EXPECT_LE(std::abs(a - b), rel * std::max(std::abs(a), m)) << what << " entry " << index
                                                             << ": " << a << " vs " << b;
}

TEST(XcRegularise, PlainDerivativesAreCentralDifferences) {
  for (double x : {0.01, 0.03125, 0.4, 2.5, 20.0, 63.0}) {
    const double rho = x * kT0, h = 1e-5 * rho;
    double r[5], rp[5], rm[5], w[4], wp[4], wm[4];
    xc_regularised_density(r, rho, kT0, kFloor);
    xc_regularised_density(rp, rho + h, kT0, kFloor);
    xc_regularised_density(rm, rho - h, kT0, kFloor);
    xc_gradient_weight(w, rho, kT0);
    xc_gradient_weight(wp, rho + h, kT0);
    xc_gradient_weight(wm, rho - h, kT0);
    for (int k = 1; k < 5; ++k) {
      const double m = std::pow(kT0, 1 - k);
      expect_close(r[k], (rp[k - 1] - rm[k - 1]) / (2 * h), m * 1e-3, 1e-7, "R", k);
    }
    for (int k = 1; k < 4; ++k) {
      const double m = std::pow(kT0, -k);
      expect_close(w[k], (wp[k - 1] - wm[k - 1]) / (2 * h), m * 1e-3, 1e-7, "W", k);
    }
  }
}

TEST(XcRegularise, RegimesAndSwitchPoints) {
  double r[5], w[4];
  // Far above the scale: the density itself, weight 1.
  xc_regularised_density(r, 0.3, kT0, kFloor);
  xc_gradient_weight(w, 0.3, kT0);
  EXPECT_EQ(r[0], 0.3);
  EXPECT_EQ(r[1], 1);
  EXPECT_EQ(r[2], 0);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], 0);
  // Zero density: the floor, weight 0.
  xc_regularised_density(r, 0, kT0, kFloor);
  xc_gradient_weight(w, 0, kT0);
  EXPECT_EQ(r[0], kFloor);
  EXPECT_EQ(w[0], 0);
  // Negative density: floor and weight 0, every derivative 0.
  xc_regularised_density(r, -1e-9, kT0, kFloor);
  xc_gradient_weight(w, -1e-9, kT0);
  EXPECT_EQ(r[0], kFloor);
  EXPECT_EQ(w[0], 0);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(r[k], 0);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(w[k], 0);
  // Both sides of x = 64.
  double below[5], above[5], wb[4], wa[4];
  xc_regularised_density(below, 64 * kT0, kT0, kFloor);
  xc_regularised_density(above, std::nextafter(64 * kT0, 1.0), kT0, kFloor);
  xc_gradient_weight(wb, 64 * kT0, kT0);
  xc_gradient_weight(wa, std::nextafter(64 * kT0, 1.0), kT0);
  EXPECT_NEAR(below[0], above[0], 1e-15 * above[0]);
  EXPECT_NEAR(below[1], above[1], 1e-20);
  EXPECT_NEAR(wb[0], wa[0], 1e-20);
  // Series and closed form of W at x = 1/32.
  const double x = 0.03125;
  const double closed = -std::expm1(-x) * (1 + x) - x;
  xc_gradient_weight(wb, std::nextafter(x * kT0, 0.0), kT0);
  xc_gradient_weight(wa, x * kT0, kT0);
  EXPECT_NEAR(wb[0], closed, 1e-17);
  EXPECT_EQ(wa[0], closed);
}

// Records of the alpha spin over (rho_a, rho_b) in the two-spin mode.
struct TwoSpin {
  double ra[10], rb[10], wa[10], wb[10];
  TwoSpin(double a, double b, int order, double t0 = kT0, double s = kS) {
    xc_regularise_two_spin(ra, rb, wa, wb, a, b, t0, s, kFloor, order);
  }
};

TEST(XcRegularise, TwoSpinDerivativesAreCentralDifferences) {
  // Pairs where the scale and both regimes matter (s large against t0 so
  // that the polarisation terms are not swamped).
  const double pairs[][2] = {{3e-5, 1e-5}, {2e-6, 9e-6}, {4e-4, 1e-6}, {1e-5, 1e-5}};
  const int first[3] = {1, 3, 6};        // first entry of orders 1..3
  const int first_lower[3] = {0, 1, 3};  // first entry of orders 0..2
  for (const auto& pr : pairs) {
    const double v[2] = {pr[0], pr[1]};
    const TwoSpin at(v[0], v[1], 3, kT0, 4 * kT0);
    for (int var = 0; var < 2; ++var) {
      const double h = 1e-5 * v[var];
      double up[2] = {v[0], v[1]}, dn[2] = {v[0], v[1]};
      up[var] += h;
      dn[var] -= h;
      const TwoSpin p(up[0], up[1], 3, kT0, 4 * kT0), m(dn[0], dn[1], 3, kT0, 4 * kT0);
      // Entry with index list L of order k+1 is the difference of the entry
      // of order k whose index list is L without one `var`.
      for (int k = 0; k < 3; ++k) {
        for (int n = 0; n <= k; ++n) {
          // The entry of order k with n second variables, differenced by
          // `var`, is the entry of order k + 1 with n + var of them.
          const int lower = first_lower[k] + n;
          const int higher = first[k] + n + var;
          const double* recs[4][3] = {{at.ra, p.ra, m.ra}, {at.rb, p.rb, m.rb},
                                      {at.wa, p.wa, m.wa}, {at.wb, p.wb, m.wb}};
          for (int rec = 0; rec < 4; ++rec) {
            const double fd = (recs[rec][1][lower] - recs[rec][2][lower]) / (2 * h);
            // beta records are over (rho_b, rho_a)
            const int hi = rec % 2 == 0 ? higher : first[k] + n + (1 - var);
            const double scale = std::pow(kT0, rec < 2 ? -k : -k - 1);
            expect_close(recs[rec][0][hi], fd, 1e-4 * scale, 1e-6, "two-spin", rec * 10 + hi);
          }
        }
      }
    }
  }
}

TEST(XcRegularise, TwoSpinAtEqualSpinsIsPlain) {
  const double rho = 1.3e-5;
  const TwoSpin ts(rho, rho, 3);
  double r[5], w[4];
  xc_regularised_density(r, rho, kT0, kFloor);
  xc_gradient_weight(w, rho, kT0);
  const int own[4] = {0, 1, 3, 6};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(ts.ra[own[k]], r[k], 1e-13 * std::abs(r[k]));
    EXPECT_NEAR(ts.rb[own[k]], r[k], 1e-13 * std::abs(r[k]));
    EXPECT_NEAR(ts.wa[own[k]], w[k], 1e-13 * std::abs(w[k]));
  }
  for (int i : {2, 4, 5, 7, 8, 9}) {
    EXPECT_EQ(ts.ra[i], 0) << i;
    EXPECT_EQ(ts.wb[i], 0) << i;
  }
  // Swapping the spins swaps the records.
  const TwoSpin x(2e-5, 5e-6, 3), y(5e-6, 2e-5, 3);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(x.ra[i], y.rb[i], 1e-14 * std::abs(x.ra[i])) << i;
    EXPECT_NEAR(x.wb[i], y.wa[i], 1e-14 * std::abs(x.wb[i])) << i;
  }
}

TEST(XcRegularise, FullyPolarisedScale) {
  double z[10], p[4], scale[10];
  xc_regularise_polarisation(z, 0.01, 0, kFloor * kFloor, 3);
  xc_regularise_power(p, z[0], kS, 3);
  xc_regularise_scale_chain(scale, p, z, 3);
  EXPECT_NEAR(z[0], 1, 1e-15);
  EXPECT_NEAR(kT0 + scale[0], kT0 + kS, 1e-18);
}

TEST(XcRegularise, OrderLimitsWhatIsWritten) {
  double r[10], w[10], ra[10], rb[10];
  std::fill(r, r + 10, -7.0);
  std::fill(w, w + 10, -7.0);
  std::fill(ra, ra + 10, -7.0);
  std::fill(rb, rb + 10, -7.0);
  xc_regularise_two_spin(r, ra, w, rb, 3e-5, 1e-5, kT0, kS, kFloor, 1);
  for (int i = 3; i < 10; ++i) {
    EXPECT_EQ(r[i], -7.0) << i;
    EXPECT_EQ(w[i], -7.0) << i;
  }
}

// A zero scale (allowed by the input) or a zero floor (a descriptor of zero
// bytes) leaves the densities alone and never produces a NaN.
TEST(XcRegularise, ZeroScaleOrFloorNeverGivesNaN) {
  double r[5], w[4];
  for (double c : {kFloor, 0.0}) {
    xc_regularised_density(r, 0, 0, c);
    xc_gradient_weight(w, 0, 0);
    EXPECT_EQ(r[0], kFloor);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(w[0], 0);
    xc_regularised_density(r, 0, kT0, c);
    EXPECT_EQ(r[0], kFloor);
    xc_regularised_density(r, 0.2, 0, c);
    xc_gradient_weight(w, 0.2, 0);
    EXPECT_EQ(r[0], 0.2);
    EXPECT_EQ(r[1], 1);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 0);
    for (double a : {0.0, 1e-7, 0.3}) {
      for (double b : {0.0, 1e-7, 0.3}) {
        double ra[10], rb[10], wa[10], wb[10];
        xc_regularise_two_spin(ra, rb, wa, wb, a, b, 0, kS, c, 3);
        for (int i = 0; i < 10; ++i) {
          EXPECT_FALSE(std::isnan(ra[i]) || std::isnan(rb[i]) || std::isnan(wa[i]) ||
                       std::isnan(wb[i]))
              << a << " " << b << " " << i;
        }
        EXPECT_GE(ra[0], kFloor);
        EXPECT_GE(rb[0], kFloor);
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
