// The kernels of the sampling tasks: the wall and its pressure, the arc
// step, the random vectors, the histograms and the block analysis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/dynamics/dynamics.h"
#include "linalg/special.h"
#include "molecule/internal_coordinate.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

constexpr double kPi = 3.141592653589793;

TEST(Wall, ProfileOfASoftWall) {
  double w[3];
  dyn_wall_profile(w, 0.5, 1.0);
  EXPECT_NEAR(w[0], 0.25, 1e-15);
  EXPECT_NEAR(w[1], 1.5, 1e-15);
  EXPECT_NEAR(w[2], 8.0, 1e-14);
  dyn_wall_profile(w, 1.5, 1.0);  // beyond the soft part: harmonic
  EXPECT_EQ(w[0], 1.125);
  EXPECT_EQ(w[1], 1.5);
  EXPECT_EQ(w[2], 1.0);
  dyn_wall_profile(w, -0.1, 1.0);
  EXPECT_EQ(w[0] + w[1] + w[2], 0.0);
}

const std::vector<double> kCluster = {1.2, 0.3, -0.4, -0.9, 1.1, 0.2, 0.1, -1.3, 0.9, 0.6, 0.2, 1.4};
const double kCentre[3] = {0.1, -0.05, 0.02};

TEST(Wall, PressureAndSecondDerivativeMatchDifferences) {
  for (double b : {0.0, 0.8}) {
    const double V = 4.0;  // R about 0.98: every atom outside
    WallTerms t, lo, hi;
    std::vector<double> g(12);
    dyn_wall_volume_terms(&t, g.data(), kCluster.data(), kCentre, V, b, 0.7, 4);
    const double d = 1e-5 * V;
    dyn_wall_volume_terms(&lo, nullptr, kCluster.data(), kCentre, V - d, b, 0.7, 4);
    dyn_wall_volume_terms(&hi, nullptr, kCluster.data(), kCentre, V + d, b, 0.7, 4);
    EXPECT_NEAR(t.q, -(hi.u - lo.u) / (2 * d), 1e-8 * std::fabs(t.q)) << b;
    EXPECT_NEAR(t.d2, -(hi.q - lo.q) / (2 * d), 1e-6 * std::fabs(t.d2)) << b;
    // The gradient against differences of U in the coordinates.
    for (int i = 0; i < 12; ++i) {
      std::vector<double> x = kCluster;
      WallTerms a, c;
      x[i] += 1e-5;
      dyn_wall_volume_terms(&a, nullptr, x.data(), kCentre, V, b, 0.7, 4);
      x[i] -= 2e-5;
      dyn_wall_volume_terms(&c, nullptr, x.data(), kCentre, V, b, 0.7, 4);
      EXPECT_NEAR(g[i], (a.u - c.u) / 2e-5, 1e-7) << i;
    }
  }
  // All atoms inside, and no sphere at all: nothing.
  WallTerms t;
  std::vector<double> g(12, 1.0);
  dyn_wall_volume_terms(&t, g.data(), kCluster.data(), kCentre, 1000.0, 0.5, 1.0, 4);
  EXPECT_EQ(t.u + t.q + t.d2, 0.0);
  dyn_wall_volume_terms(&t, g.data(), kCluster.data(), kCentre, 0.0, 0.5, 1.0, 4);
  for (double v : g) EXPECT_EQ(v, 0.0);
}

TEST(Wall, ConstantPressureRadiusGivesTheTargetPressure) {
  for (double b : {0.0, 0.5})
    for (int natom : {1, 4}) {
      WallTerms t;
      std::vector<double> g(3 * natom);
      const double P0 = 0.003;
      dyn_wall_radius_for_pressure(&t, g.data(), kCluster.data(), kCentre, P0, b, 2.0, natom);
      const double R = std::cbrt(3.0 * t.q / (4.0 * kPi));
      double s[3];
      dyn_wall_sum(s, kCluster.data(), kCentre, R, b, 2.0, natom);
      EXPECT_NEAR(-s[1] / (4 * kPi * R * R), P0, 1e-8) << b << " " << natom;
      EXPECT_NEAR(t.u, s[0], 1e-15);
    }
}

TEST(Wall, HarmonicBox) {
  const double box0[5] = {0, 0, 0, 1.0, 0.0};
  double e = 1.0, dUdR = 5.0;
  std::vector<double> g(12, 0.0);
  dyn_box_wall(&e, g.data(), &dUdR, kCluster.data(), box0, 4);
  EXPECT_EQ(e, 1.0);
  EXPECT_EQ(dUdR, 0.0);
  const double box[5] = {0.1, 0, 0, 1.2, 2.0};
  dyn_box_wall(&e, g.data(), &dUdR, kCluster.data(), box, 4);
  double expect = 1.0, du = 0.0;
  for (int a = 0; a < 4; ++a) {
    const double r = std::hypot(kCluster[3 * a] - 0.1, kCluster[3 * a + 1], kCluster[3 * a + 2]);
    if (r > 1.2) expect += (r - 1.2) * (r - 1.2), du -= 2.0 * (r - 1.2);
  }
  EXPECT_NEAR(e, expect, 1e-14);
  EXPECT_NEAR(dUdR, du, 1e-14);
}

TEST(Arc, SeriesAndExactAngleSolveTheirEquations) {
  // A s^2 + B s^3 + C s^4 = 1 on both branches (series and closed form).
  for (auto [A, B, C] : {std::array<double, 3>{4.0, 1e-4, 1e-5}, {1.0, 0.3, -0.05}, {2.0, -0.7, 0.4}, {0.0, 0.0, 3.0}}) {
    const double s = dyn_arc_length_series(A, B, C);
    ASSERT_GT(s, 0.0);
    const double tol = std::fabs(B) <= A * std::sqrt(A) / 1024 ? 1e-9 : 1e-12;
    EXPECT_NEAR(A * s * s + B * s * s * s + C * s * s * s * s, 1.0, tol) << A << " " << B << " " << C;
  }
  EXPECT_EQ(dyn_arc_length_series(0.0, 1.0, -1.0), 0.0);
  for (auto [A, B, C] : {std::array<double, 3>{3.0, 0.2, 0.5}, {1.0, -0.3, 0.8}, {20.0, 1.0, 2.0}}) {
    const double th = dyn_arc_angle_exact(A, B, C);
    ASSERT_LT(th, kPi);
    const double sn = std::sin(th), c1 = 1 - std::cos(th);
    EXPECT_NEAR(A * sn * sn + 2 * B * sn * c1 + C * c1 * c1, 1.0, 3e-8);
    // No smaller angle reaches the displacement.
    for (double t = th / 50; t < th * 0.999; t += th / 50) {
      const double s2 = std::sin(t), d1 = 1 - std::cos(t);
      EXPECT_LT(A * s2 * s2 + 2 * B * s2 * d1 + C * d1 * d1, 1.0 + 1e-9);
    }
  }
  EXPECT_EQ(dyn_arc_angle_exact(0.1, 0.0, 0.1), kPi);
}

TEST(Arc, StepsMoveAlongTheCircle) {
  const int n = 6;
  std::vector<double> u = {0.6, 0.0, 0.0, 0.0, 0.8, 0.0}, F = {0.0, 0.3, 0.1, -0.2, 0.0, 0.05}, S(n);
  double s = 0, kappa = 0;
  // Mode 0: the chord is h; the end point lies on the circle of radius 1/kappa.
  std::vector<double> F0 = F;
  dyn_arc_step(S.data(), u.data(), F0.data(), nullptr, &s, nullptr, &kappa, 0.5, kPi, n, 0);
  double chord = 0, uf = 0;
  for (int i = 0; i < n; ++i) chord += S[i] * S[i], uf += u[i] * F0[i];
  EXPECT_NEAR(std::sqrt(chord), 0.5, 1e-14);
  EXPECT_NEAR(uf, 0.0, 1e-15);
  // Centre at F/kappa^2: |S - c| = 1/kappa.
  double r2 = 0;
  for (int i = 0; i < n; ++i) {
    const double c = F0[i] / (kappa * kappa);
    r2 += (S[i] - c) * (S[i] - c);
  }
  EXPECT_NEAR(std::sqrt(r2), 1.0 / kappa, 1e-12);
  // Mode 1: the farthest-moving atom moves h exactly (series and exact arc).
  for (double f : {1e-5, 1.0}) {
    std::vector<double> F1(n);
    for (int i = 0; i < n; ++i) F1[i] = f * F[i];
    dyn_arc_step(S.data(), u.data(), F1.data(), nullptr, &s, nullptr, &kappa, 0.1, kPi, n, 1);
    const double d0 = std::hypot(S[0], S[1], S[2]), d1 = std::hypot(S[3], S[4], S[5]);
    EXPECT_NEAR(std::max(d0, d1), 0.1, f < 1e-3 ? 1e-12 : 1e-9) << f;
  }
  // A zero force: a straight line; the angle limit bounds the arc.
  std::vector<double> Z(n, 0.0);
  dyn_arc_step(S.data(), u.data(), Z.data(), nullptr, &s, nullptr, &kappa, 0.1, kPi, n, 1);
  EXPECT_EQ(kappa, 0.0);
  EXPECT_NEAR(s, 0.1 / 0.8, 1e-15);
  std::vector<double> Fs = {0.0, 50.0, 0.0, 0.0, 0.0, 0.0};
  dyn_arc_step(S.data(), u.data(), Fs.data(), nullptr, &s, nullptr, &kappa, 10.0, kPi / 180, n, 1);
  EXPECT_NEAR(kappa * s, kPi / 180, 1e-14);
  // A chord longer than the diameter: half a circle, never NaN.
  std::vector<double> Fb = {0.0, 50.0, 0.0, 0.0, 0.0, 0.0};
  double sb = 0;
  dyn_arc_step(S.data(), u.data(), Fb.data(), u.data(), &s, &sb, &kappa, 10.0, kPi, n, 0);
  EXPECT_NEAR(kappa * s, kPi, 1e-12);
  EXPECT_TRUE(std::isfinite(sb));
}

TEST(Random, DeviatesAndSmoothNoise) {
  vec_random_uniform(7);
  std::vector<double> v(20000);
  dyn_random_gaussian_vector(v.data(), 20000);
  double m = 0, m2 = 0;
  for (double x : v) m += x, m2 += x * x;
  m /= v.size(), m2 /= v.size();
  EXPECT_NEAR(m, 0.0, 0.02);
  EXPECT_NEAR(m2 - m * m, 0.5, 0.02);

  const int n = 3, K = 5;
  std::vector<double> ring(2 * K * n), out(n);
  double phase = 0;
  int32_t pos = 7;
  dyn_smooth_noise(nullptr, ring.data(), &phase, &pos, 0, n, K);
  EXPECT_EQ(phase, 1.0);
  EXPECT_EQ(pos, 0);
  dyn_smooth_noise(out.data(), ring.data(), &phase, &pos, 0.0, n, K);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(phase, 0.0);
  // One new vector, five points ahead: weight exp(-50).
  const double* drawn = ring.data() + ((K + 1) % (2 * K)) * n;
  for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i], std::exp(-50.0) * drawn[i], 1e-30);
  phase = 0.25;
  dyn_smooth_noise(out.data(), ring.data(), &phase, &pos, 2.5, n, K);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(phase, 0.75);
}

TEST(Histogram, LayoutCountsAndTables) {
  const InternalCoordinate list[4] = {{2, 0, 1, 2, -1}, {3, 0, 1, 2, 3}, {1, 0, 1, -1, -1}, {0, -1, -1, -1, -1}};
  const double limits[3] = {0, 0, 5.6692}, step[3] = {0.5, 0.2, 0.2};
  int32_t off[4];
  double w[3];
  EXPECT_EQ(dyn_histogram_layout(off, w, list, limits, step, 3), 16 + 32 + 12);
  EXPECT_NEAR(w[0], kPi / 16, 1e-15);
  EXPECT_NEAR(w[1], kPi / 16, 1e-15);
  EXPECT_EQ(off[3] - off[2], 12);
  std::vector<int32_t> counts(60, 0);
  const double vals[3] = {kPi / 2, -0.1, 99.0};
  dyn_histogram_add(counts.data(), off, list, vals, w, 3);
  EXPECT_EQ(counts[8], 1);            // the middle bin of the bend
  EXPECT_EQ(counts[16 + 31], 1);      // -0.1 is just below 2 pi
  EXPECT_EQ(counts[48 + 11], 1);      // beyond the limit: the last bin
  const double neg[3] = {0.1, 0.1, -1.0};
  dyn_histogram_add(counts.data(), off, list, neg, w, 3);
  EXPECT_EQ(counts[48], 1);
  // Two stretches of different widths: "error!" for bonds, angles still print.
  const InternalCoordinate two[4] = {{1, 0, 1, -1, -1}, {1, 1, 2, -1, -1}, {2, 0, 1, 2, -1}, {0, -1, -1, -1, -1}};
  int32_t off2[4] = {0, 2, 4, 20};
  double w2[3] = {0.5, 0.4, kPi / 16};
  std::vector<int32_t> c2(20, 1);
  testing::internal::CaptureStdout();
  dyn_histogram_print(c2.data(), off2, two, w2, 3, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("error!\n"), std::string::npos);
  EXPECT_NE(out.find("h2># Angle"), std::string::npos);
  EXPECT_EQ(out.find("h1># Bond"), std::string::npos);
}

TEST(BlockAnalysis, LinesOfEightSteps) {
  BlockAverages b;
  testing::internal::CaptureStdout();
  for (int64_t k = 0; k <= 7; ++k) dyn_block_add(&b, static_cast<double>(k % 3), 1.0, k, 3, 0, 8);
  const std::string out = testing::internal::GetCapturedStdout();
  // Step 0: level 0 once; step 1: levels 0 and 1, level 0 with a spread;
  // step 3: levels 0 to 2.
  EXPECT_EQ(out.substr(0, out.find('\n', 0) + 1), "P00>        1 0.00000000e+00\n");
  EXPECT_NE(out.find("P00>        2 1.00000000e+00 5.00000e-01\nP01>        2 5.00000000e-01\n"), std::string::npos);
  EXPECT_NE(out.find("P02>        4 "), std::string::npos);
  EXPECT_EQ(out.find("P03>"), std::string::npos);
  EXPECT_EQ(dyn_block_levels(7), 3);
  EXPECT_EQ(dyn_block_levels(1000), 10);
  EXPECT_EQ(dyn_block_levels(1024), 11);
  // A constant quantity: every spread and error is zero.
  BlockAverages c;
  testing::internal::CaptureStdout();
  for (int64_t k = 0; k < 16; ++k) dyn_block_add(&c, 0.25, 0.5 + k, k, 5, 9, 8);
  dyn_block_print_errors(&c, 16, 5, 0.25);
  const std::string e = testing::internal::GetCapturedStdout();
  EXPECT_NE(e.find("dp:  3  0.00000000 0.000000000000 0.0000000000\n"), std::string::npos);
}

}  // namespace
}  // namespace kelvane

// The pool (the superposition takes its scratch there) and a record store.
namespace {
struct PoolAndStore : testing::Environment {
  void SetUp() override {
    kelvane::mem_hook(nullptr, 16LL << 20, 0);
    kelvane::rec_open_store("", -64);
  }
};
testing::Environment* const kEnv = testing::AddGlobalTestEnvironment(new PoolAndStore);
}  // namespace
