// Path kernels: the Frenet frame against a Runge-Kutta integration of the
// Frenet equations and against the circle, with its parameter derivatives
// by central differences; the model Hessian's edge cases; the point
// snapshots; the cubic fit of the saddle search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/paths/paths.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// F' = K(t) F and r' = row 0 of F by classical Runge-Kutta.
void integrate_frenet(double* r, double* F, double k0, double k1, double tau, double s, int steps) {
  double y[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  auto rhs = [&](double t, const double* v, double* d) {
    const double k = k0 + k1 * t;
    for (int j = 0; j < 3; ++j) {
      d[j] = k * v[3 + j];
      d[3 + j] = -k * v[j] + tau * v[6 + j];
      d[6 + j] = -tau * v[3 + j];
      d[9 + j] = v[j];
    }
  };
  const double h = s / steps;
  double a[12], b[12], c[12], d[12], tmp[12];
  for (int i = 0; i < steps; ++i) {
    const double t = i * h;
    rhs(t, y, a);
    for (int j = 0; j < 12; ++j) tmp[j] = y[j] + 0.5 * h * a[j];
    rhs(t + 0.5 * h, tmp, b);
    for (int j = 0; j < 12; ++j) tmp[j] = y[j] + 0.5 * h * b[j];
    rhs(t + 0.5 * h, tmp, c);
    for (int j = 0; j < 12; ++j) tmp[j] = y[j] + h * c[j];
    rhs(t + h, tmp, d);
    for (int j = 0; j < 12; ++j) y[j] += h / 6.0 * (a[j] + 2 * b[j] + 2 * c[j] + d[j]);
  }
  for (int j = 0; j < 9; ++j) F[j] = y[j];
  for (int j = 0; j < 3; ++j) r[j] = y[9 + j];
}

TEST(FrenetFrame, AgreesWithRungeKuttaAndTheCircle) {
  const double cases[][4] = {{0.7, 0.4, 0.3, 1.3}, {0.0, 1.1, 0.0, 0.9}, {1.5, -0.6, 0.8, 2.0}};
  for (const auto& p : cases) {
    double r[3], F[9], rr[3], FF[9];
    path_frenet_frame(r, F, nullptr, nullptr, p[0], p[1], p[2], p[3]);
    integrate_frenet(rr, FF, p[0], p[1], p[2], p[3], 4000);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(r[j], rr[j], 1e-12);
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(F[j], FF[j], 1e-12);
  }
  // The circle of curvature kappa.
  const double kappa = 0.8, s = 1.7;
  double r[3], F[9];
  path_frenet_frame(r, F, nullptr, nullptr, kappa, 0.0, 0.0, s);
  EXPECT_NEAR(r[0], std::sin(kappa * s) / kappa, 1e-14);
  EXPECT_NEAR(r[1], (1 - std::cos(kappa * s)) / kappa, 1e-14);
  EXPECT_EQ(r[2], 0.0);
  EXPECT_NEAR(F[0], std::cos(kappa * s), 1e-14);
  EXPECT_NEAR(F[1], std::sin(kappa * s), 1e-14);
  // Large curvatures are summed piece by piece (the single series would
  // cancel to noise and overflow): the circle, a bent helix against a fine
  // integration, and the parameter derivatives.
  for (double k : {12.0, 50.0, 2000.0}) {
    path_frenet_frame(r, F, nullptr, nullptr, k, 0.0, 0.0, s);
    EXPECT_NEAR(r[0], std::sin(k * s) / k, 1e-12) << k;
    EXPECT_NEAR(r[1], (1 - std::cos(k * s)) / k, 1e-12) << k;
    EXPECT_NEAR(F[0], std::cos(k * s), 1e-11) << k;
    EXPECT_NEAR(F[1], std::sin(k * s), 1e-11) << k;
  }
  {
    double rr[3], FF[9];
    path_frenet_frame(r, F, nullptr, nullptr, 9.0, -4.0, 3.5, 1.6);
    integrate_frenet(rr, FF, 9.0, -4.0, 3.5, 1.6, 40000);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(r[j], rr[j], 1e-11);
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(F[j], FF[j], 1e-11);
  }
  // A straight line: the unit frame and r = (s, 0, 0).
  path_frenet_frame(r, F, nullptr, nullptr, 0.0, 0.0, 0.0, s);
  EXPECT_EQ(r[0], s);
  EXPECT_EQ(r[1], 0.0);
  for (int j = 0; j < 9; ++j) EXPECT_EQ(F[j], j % 4 == 0 ? 1.0 : 0.0);
}

TEST(FrenetFrame, ParameterDerivativesMatchCentralDifferences) {
  // A single piece of arc and a long one summed in pieces.
  for (const double scale : {1.0, 12.0}) {
  const double p0[3] = {0.6 * scale, 0.35 * scale, 0.25 * scale}, s = 1.4, h = 1e-5 / scale;
  double r[3], F[9], dr[9], dF[27];
  path_frenet_frame(r, F, dr, dF, p0[0], p0[1], p0[2], s);
  double worst = 0.0;
  for (int k = 0; k < 3; ++k) {
    double p[3] = {p0[0], p0[1], p0[2]}, rp[3], Fp[9], rm[3], Fm[9];
    p[k] = p0[k] + h;
    path_frenet_frame(rp, Fp, nullptr, nullptr, p[0], p[1], p[2], s);
    p[k] = p0[k] - h;
    path_frenet_frame(rm, Fm, nullptr, nullptr, p[0], p[1], p[2], s);
    for (int j = 0; j < 3; ++j) worst = std::fmax(worst, std::fabs(dr[3 * k + j] - (rp[j] - rm[j]) / (2 * h)));
    for (int j = 0; j < 9; ++j) worst = std::fmax(worst, std::fabs(dF[9 * k + j] - (Fp[j] - Fm[j]) / (2 * h)));
  }
  EXPECT_LT(worst, 1e-6) << scale;
  }
}

TEST(ModelHessian, EdgeCases) {
  // One atom: 0.001 on the diagonal only.
  const int32_t Z1[1] = {6};
  const double x1[3] = {0.1, 0.2, 0.3};
  double H1[6];
  path_model_hessian(H1, x1, Z1, 1);
  const double one[6] = {0.001, 0, 0.001, 0, 0, 0.001};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(H1[i], one[i]);
  // A pair 10.5 bohr apart has no stretch term; at 10 bohr it has one.
  const int32_t Z2[2] = {6, 8};
  for (double d : {10.5, 10.0}) {
    const double x2[6] = {0, 0, 0, 0, 0, d};
    std::vector<double> H(21);
    path_model_hessian(H.data(), x2, Z2, 2);
    const double zz = H[2 * 3 / 2 + 2];  // element (2, 2): z of atom 0
    if (d > 10.0)
      EXPECT_EQ(zz, 0.001);
    else
      EXPECT_GT(zz, 0.001);
    EXPECT_EQ(H[0], 0.001);  // x of atom 0 is across the bond
  }
}

TEST(ModelHessian, PositiveDefiniteAndInvariantToAtomOrder) {
  const int32_t Z[3] = {8, 1, 1};
  const double x[9] = {0, 0, 0, 0, 1.43, 1.1, 0, -1.43, 1.1};
  std::vector<double> H(45), Hs(45);
  path_model_hessian(H.data(), x, Z, 3);
  // The same structure with the two hydrogens first.
  const int32_t Zs[3] = {1, 1, 8};
  const double xs[9] = {0, 1.43, 1.1, 0, -1.43, 1.1, 0, 0, 0};
  path_model_hessian(Hs.data(), xs, Zs, 3);
  const int perm[3] = {2, 0, 1};  // atom a of the first order is perm[a] of the second
  auto at = [](const std::vector<double>& A, int p, int q) {
    return p >= q ? A[p * (p + 1) / 2 + q] : A[q * (q + 1) / 2 + p];
  };
  for (int p = 0; p < 9; ++p)
    for (int q = 0; q < 9; ++q)
      EXPECT_NEAR(at(H, p, q), at(Hs, 3 * perm[p / 3] + p % 3, 3 * perm[q / 3] + q % 3), 1e-14);
  // A symmetric matrix with diagonal 0.001 plus sums of positive outer products: v^T H v > 0.
  const double v[9] = {0.3, -0.2, 0.5, 0.1, 0.7, -0.4, 0.2, 0.1, -0.6};
  double vHv = 0.0;
  for (int p = 0; p < 9; ++p)
    for (int q = 0; q < 9; ++q) vHv += v[p] * at(H, p, q) * v[q];
  EXPECT_GT(vHv, 0.0);
}

}  // namespace

// The memory pool and an in-memory record store, once per test program
// (superposition and snapshots take their scratch from them).
void ensure_pool_and_store() {
  static bool created = false;
  if (!created) {
    mem_hook(nullptr, 16LL << 20, 0);
    rec_open_store("", -64);
    created = true;
  }
}

namespace {

TEST(PointSnapshots, SaveThreeRestoreFive) {
  ensure_pool_and_store();
  const double five[4] = {5, 5.5, 6, 6.5}, now[4] = {1, 2, 3, 4};
  rec_write("Ca", 0, five, sizeof five);
  path_copy_point_record("Ca", 4, 5, -1);
  rec_write("Ca", 0, now, sizeof now);
  path_copy_point_record("Ca", 4, 3, 5);
  double a[4], b[4];
  rec_read("Ca:003", 0, a, sizeof a);
  rec_read("Ca", 0, b, sizeof b);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a[i], now[i]);
    EXPECT_EQ(b[i], five[i]);
  }
  // Four-digit point numbers stay within a record name.
  path_copy_point_record("Ca", 4, 1234, -1);
  EXPECT_TRUE(rec_exists("Ca:1234"));
}

TEST(CubicFit, FindsTheMinimumOfTheCubic) {
  // p(t) = -t + t^2 ... with p(1) = b and p'(1) = g1 from p = -t + 0.5 t^2 + 0.25 t^3.
  const double g0 = -1.0, f = 0.5, h = 0.25, a = 1.0;
  const double b = g0 * a + f * a * a + h * a * a * a, g1 = g0 + 2 * f * a + 3 * h * a * a;
  double t = 0.0, v = 0.0;
  path_cubic_fit(&t, &v, a, b, g0, g1);
  EXPECT_NEAR(g0 + 2 * f * t + 3 * h * t * t, 0.0, 1e-14);
  EXPECT_GT(2 * f + 6 * h * t, 0.0);
  EXPECT_NEAR(v, ((h * t + f) * t + g0) * t, 1e-15);
  // A cubic without a stationary point gives the value 0 and an end.
  path_cubic_fit(&t, &v, 1.0, -2.0, -1.0, -3.0);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(t, 1.0);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
void ensure_pool_and_store();
namespace {

// Largest error of the curve through sin sampled at n points of [0, 2 pi],
// over the interior (cubic) segments or the end (quadratic) ones.
double spline_error(int32_t n, bool ends) {
  std::vector<double> y(n);
  const double h = 2 * M_PI / (n - 1);
  for (int32_t k = 0; k < n; ++k) y[k] = std::sin(k * h);
  double worst = 0.0;
  for (int32_t s = 0; s <= 64 * (n - 1); ++s) {
    const double x = s / 64.0;
    const bool end = x < 1.0 || x >= n - 2;
    if (end != ends) continue;
    double w[4], dw[4], f = 0.0;
    const int32_t base = path_spline_weights(w, dw, x, n);
    for (int j = 0; j < 4; ++j)
      if (w[j] != 0.0) f += w[j] * y[base + j];
    worst = std::fmax(worst, std::fabs(f - std::sin(x * h)));
  }
  return worst;
}

TEST(Spline, PassesThroughTheStructuresAndConverges) {
  double w[4], dw[4];
  for (int32_t m : {3, 4, 7})
    for (int32_t k = 0; k < m; ++k) {
      const int32_t base = path_spline_weights(w, dw, k, m);
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(w[j], base + j == k ? 1.0 : 0.0, 1e-15) << m << " " << k;
    }
  // Interior Catmull-Rom segments: third order; quadratic ends: third order.
  const double r_in = spline_error(33, false) / spline_error(65, false);
  const double r_end = spline_error(33, true) / spline_error(65, true);
  EXPECT_GT(r_in, 7.0);
  EXPECT_GT(r_end, 7.0);
}

TEST(Spline, CheckPrintsTheCurveAndHalvesTheErrorEightfold) {
  testing::internal::CaptureStdout();
  const double e33 = path_check_spline(33);
  const std::string out = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  const double e65 = path_check_spline(65);
  testing::internal::GetCapturedStdout();
  // Third order overall (cubic interior, quadratic ends): about 8 per halving.
  EXPECT_GT(e33 / e65, 7.0);
  EXPECT_LT(e33 / e65, 10.0);
  EXPECT_LT(e65, 1e-4);
  EXPECT_EQ(out.rfind("#  x           f           f~          g           g~          k\n", 0), 0u);
  int32_t rows = 0;
  for (size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1)) ++rows;
  EXPECT_EQ(rows, 64 * 32 + 1 + 2);  // header, samples, summary
  // The first row is the first node, the last one the end of the range.
  EXPECT_NE(out.find("\n  0.00000000  0.00000000  0.00000000  1.00000000"), std::string::npos);
  EXPECT_NE(out.find("\n  6.28318531 -0.00000000 -0.00000000  1.00000000"), std::string::npos) << out.substr(out.size() - 200);
}

// Four structures of a bent triatomic opening up.
std::vector<double> opening_triatomic(int32_t m) {
  std::vector<double> Y;
  for (int32_t k = 0; k < m; ++k) {
    const double a = 0.9 + 0.25 * k + 0.03 * k * k;
    const double s[9] = {0, 0, 0, 1.8, 0, 0.1 * k, 1.8 * std::cos(a), 1.8 * std::sin(a), 0};
    Y.insert(Y.end(), s, s + 9);
  }
  return Y;
}

TEST(Spacing, JacobianMatchesCentralDifferences) {
  ensure_pool_and_store();
  // Five points on the curve through four structures.
  const int32_t natom = 3, m = 4, P = 5;
  const std::vector<double> Y = opening_triatomic(m);
  std::vector<double> t = {0.0, 0.6, 1.45, 2.3, 3.0}, r(P - 2), J(P * (P - 2)), rp(P - 2), rm(P - 2);
  testing::internal::CaptureStdout();
  path_spacing_residuals(r.data(), J.data(), t.data(), nullptr, Y.data(), nullptr, natom, m, P);
  double worst = 0.0;
  for (int32_t j = 1; j < P - 1; ++j) {
    std::vector<double> tp = t, tm = t;
    tp[j] += 1e-5, tm[j] -= 1e-5;
    path_spacing_values(rp.data(), tp.data(), Y.data(), nullptr, natom, m, P);
    path_spacing_values(rm.data(), tm.data(), Y.data(), nullptr, natom, m, P);
    for (int32_t i = 0; i < P - 2; ++i)
      worst = std::fmax(worst, std::fabs((rp[i] - rm[i]) / 2e-5 - J[j * (P - 2) + i]));
  }
  // The respaced points are equally far apart.
  std::vector<double> X(P * 9);
  path_respace_points(X.data(), Y.data(), nullptr, natom, m, P);
  testing::internal::GetCapturedStdout();
  EXPECT_LT(worst, 1e-6);
  std::vector<double> D(P);
  for (int32_t k = 1; k < P; ++k) {
    std::vector<double> moved(X.begin() + (k - 1) * 9, X.begin() + k * 9);
    rig_superpose_iterative(&D[k], nullptr, nullptr, moved.data(), X.data() + k * 9, nullptr, natom, 0);
  }
  for (int32_t k = 2; k < P; ++k) EXPECT_NEAR(std::sqrt(D[k]), std::sqrt(D[1]), 1e-6);
}

TEST(Spacing, CheckPrintsEveryRowAndItsDifference) {
  ensure_pool_and_store();
  // Six points, the fixed ends included; no point sits on a knot.
  const int32_t natom = 3, m = 5, P = 6;
  const std::vector<double> Y = opening_triatomic(m);
  const std::vector<double> t = {0.0, 0.7, 1.55, 2.4, 3.3, 4.0};
  testing::internal::CaptureStdout();
  const double worst = path_check_spacing_jacobian(t.data(), Y.data(), nullptr, natom, m, P);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LT(worst, 1e-6);
  EXPECT_GT(worst, 0.0);  // the differences are computed, not copied
  for (int32_t j = 0; j < P; ++j) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "g:%3d:", j);
    EXPECT_NE(out.find(tag), std::string::npos) << tag;
  }
  EXPECT_EQ(out.find("g:  6:"), std::string::npos);
  EXPECT_NE(out.find("\nd:     "), std::string::npos);
  EXPECT_NE(out.find("d: max="), std::string::npos);
  // Two structures give no curve: the check says so instead of passing.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(std::isnan(path_check_spacing_jacobian(t.data(), Y.data(), nullptr, natom, 2, P)));
  EXPECT_TRUE(std::isnan(path_check_spline(2)));
  testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
void ensure_pool_and_store();
namespace {

TEST(Band, GradientMatchesCentralDifferences) {
  ensure_pool_and_store();
  // A chain of four bent triatomics.
  std::vector<double> X;
  for (int k = 0; k < 4; ++k) {
    const double a = 1.0 + 0.3 * k + 0.05 * k * k;
    const double s[9] = {0.05 * k, 0, 0, 1.8, 0.02 * k, 0.1 * k, 1.8 * std::cos(a), 1.8 * std::sin(a), -0.03 * k};
    X.insert(X.end(), s, s + 9);
  }
  std::vector<double> g(36);
  double Ft = 0.0;
  const double F = path_band_energy(&Ft, g.data(), X.data(), nullptr, 0.3, 0.2, 3, 4);
  EXPECT_GT(F, Ft);
  double worst = 0.0;
  for (int i = 0; i < 36; ++i) {
    std::vector<double> p = X, m = X;
    p[i] += 1e-5, m[i] -= 1e-5;
    const double num = (path_band_energy(nullptr, nullptr, p.data(), nullptr, 0.3, 0.2, 3, 4) -
                        path_band_energy(nullptr, nullptr, m.data(), nullptr, 0.3, 0.2, 3, 4)) / 2e-5;
    worst = std::fmax(worst, std::fabs(num - g[i]));
  }
  EXPECT_LT(worst, 1e-6);
}

}  // namespace
}  // namespace kelvane
