// Curved steps of the reaction coordinate: the factored Jacobians of the
// three curve models against central differences (with and without a
// Hessian, at a straight start and at a bent curve), the projected
// conjugate-residual solver, and the Newton drivers on gradients whose
// exact curve is known. Also the grid member of the point snapshots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "grid/grid_record.h"
#include "geometry/paths/paths.h"
#include "runtime/runtime.h"

namespace kelvane {
void ensure_pool_and_store();
namespace {

using V = std::vector<double>;

constexpr int32_t kN = 6;

V unit(int32_t i) {
  V v(kN, 0.0);
  v[i] = 1.0;
  return v;
}

// A fixed symmetric, indefinite packed Hessian of order 6.
V hessian() {
  V H(kN * (kN + 1) / 2);
  for (int32_t a = 0; a < kN; ++a)
    for (int32_t b = 0; b <= a; ++b)
      H[a * (a + 1) / 2 + b] = a == b ? 0.3 + 0.2 * a - (a == 2 ? 0.9 : 0.0) : 0.05 * std::sin(1.0 + a + 2.0 * b);
  return H;
}

// A free vector orthogonal to the given unit vectors.
V free_vector(double scale, const std::vector<V>& away) {
  V z = {0.31, -0.17, 0.44, 0.12, -0.29, 0.08};
  for (const V& p : away) {
    double c = 0.0;
    for (int32_t i = 0; i < kN; ++i) c += p[i] * z[i];
    for (int32_t i = 0; i < kN; ++i) z[i] -= c * p[i];
  }
  for (double& v : z) v *= scale;
  return z;
}

TEST(CurvedStep, JacobiansMatchCentralDifferences) {
  const V H = hessian(), P0 = unit(0), N0 = unit(1), C = unit(3);
  const V G = {-0.08, 0.03, -0.02, 0.05, 0.01, -0.04};
  double worst = 0.0;
  testing::internal::CaptureStdout();
  for (const double* h : {static_cast<const double*>(nullptr), H.data()})
    for (double b0 : {0.0, 0.15})
      for (double scale : {0.0, 1.0, 2.5}) {
        const V z = free_vector(scale, {P0});
        worst = std::fmax(worst, path_check_circle_jacobian(P0.data(), z.data(), C.data(), G.data(), h, 0.2, 0.4,
                                                            b0, kN));
        worst = std::fmax(worst, path_check_ramp_jacobian(P0.data(), z.data(), G.data(), h, 0.4, b0, kN));
        const V zh = free_vector(scale, {P0, N0});
        worst = std::fmax(worst, path_check_helix_jacobian(P0.data(), N0.data(), zh.data(), G.data(), h, 0.7, -0.3,
                                                           0.4, b0, kN));
      }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LT(worst, 1e-6);
  EXPECT_NE(out.find("diff: max="), std::string::npos);
  EXPECT_NE(out.find("Ydn:"), std::string::npos);
}

TEST(CurvedStep, StraightStartHasNoCrossTerms) {
  // z = 0: a straight step of length o along P0; with b0 = 0 and G along P0
  // the residual vanishes.
  const V P0 = unit(0), z(kN, 0.0), G = {-0.3, 0, 0, 0, 0, 0};
  V dx(kN), P(kN), y(kN);
  path_circle_residual_value(dx.data(), P.data(), y.data(), P0.data(), z.data(), nullptr, G.data(), nullptr, 0.0, 0.5,
                             0.0, kN);
  for (int32_t i = 0; i < kN; ++i) {
    EXPECT_NEAR(dx[i], i == 0 ? 0.5 : 0.0, 1e-15);
    EXPECT_NEAR(P[i], P0[i], 1e-15);
    EXPECT_EQ(y[i], 0.0);
  }
}

TEST(ProjectedSolver, SolvesStopsAndTruncates) {
  // A diagonal system with projection vector e_0: x_i = -y_i / (beta + alpha h_i), x_0 = 0.
  V H(kN * (kN + 1) / 2, 0.0), A(2 * kN, 0.0), B(2 * kN, 0.0), x(kN);
  const double h[kN] = {9.0, 1.0, 1.5, 2.0, 0.7, 1.2};
  for (int32_t i = 0; i < kN; ++i) H[i * (i + 1) / 2 + i] = h[i];
  const V p = unit(0), y = {0.0, 0.3, -0.2, 0.1, 0.25, -0.05};
  path_solve_projected_system(x.data(), y.data(), H.data(), A.data(), B.data(), p.data(), 0.5, 0.8, 0.0, 1e-14, kN);
  EXPECT_EQ(x[0], 0.0);
  for (int32_t i = 1; i < kN; ++i) EXPECT_NEAR(x[i], -y[i] / (0.8 + 0.5 * h[i]), 1e-10) << i;
  // A zero residual gives x = 0 at once.
  const V zero(kN, 0.0);
  x.assign(kN, 7.0);
  path_solve_projected_system(x.data(), zero.data(), H.data(), A.data(), B.data(), p.data(), 0.5, 0.8, 0.0, 1e-14,
                              kN);
  for (double v : x) EXPECT_EQ(v, 0.0);
  // A bound the first step would cross ends the solve on the sphere.
  path_solve_projected_system(x.data(), y.data(), H.data(), A.data(), B.data(), p.data(), 0.5, 0.8, 0.05, 1e-14, kN);
  double xx = 0.0;
  for (double v : x) xx += v * v;
  EXPECT_NEAR(std::sqrt(xx), 0.05, 1e-14);
  // The extra variable carries the projected direction: J = I + t e_n^T
  // with t = 0.5 e_0 gives x_n = -2 y_0 and x_i = -y_i.
  const V t = {0.5, 0, 0, 0, 0, 0}, yt = {0.2, 0.3, -0.2, 0.1, 0.25, -0.05};
  V xt(kN + 1);
  path_solve_projected_system_general(xt.data(), yt.data(), nullptr, A.data(), B.data(), t.data(), p.data(), 0.0,
                                      1.0, 0.0, 1e-14, 1e-30, kN, 2, 1);
  EXPECT_EQ(xt[0], 0.0);
  for (int32_t i = 1; i < kN; ++i) EXPECT_NEAR(xt[i], -yt[i], 1e-12);
  EXPECT_NEAR(xt[kN], -0.4, 1e-12);
}

// A constant gradient -(cos theta P0 + sin theta N) is met by the curve
// whose end tangent turns by theta within the plane of P0 and N.
TEST(CurvedStep, NewtonDriversFindTheKnownCurves) {
  const V P0 = unit(0), N = unit(2);
  const double theta = 0.35, o = 0.6, tol = 1e-12;
  V G(kN, 0.0), dx(kN), P(kN);
  G[0] = -std::cos(theta), G[2] = -std::sin(theta);
  testing::internal::CaptureStdout();
  double kappa = 0.0;
  EXPECT_EQ(path_curved_step_circle(dx.data(), P.data(), P0.data(), nullptr, &kappa, G.data(), nullptr, 0.0, o, 0.0,
                                    tol, kN),
            1);
  EXPECT_NEAR(kappa, theta / o, 1e-10);
  EXPECT_NEAR(dx[0], std::sin(theta) / kappa, 1e-10);
  EXPECT_NEAR(dx[2], (1.0 - std::cos(theta)) / kappa, 1e-10);
  EXPECT_NEAR(P[2], std::sin(theta), 1e-10);
  double curve[3] = {5.0, 5.0, 5.0};
  path_curved_step_ramp(dx.data(), P.data(), P0.data(), curve, G.data(), nullptr, o, 0.0, tol, kN);
  EXPECT_EQ(curve[0], 0.0);
  EXPECT_NEAR(curve[1], 2.0 * theta / (o * o), 1e-10);
  EXPECT_EQ(curve[2], 0.0);
  EXPECT_NEAR(P[2], std::sin(theta), 1e-10);
  // Helix with initial curvature 0.2 towards N: kappa0 o + kappa1 o^2 / 2 = theta, no torsion.
  double helix[3] = {0.2, 0.0, 0.0};
  path_curved_step_helix(dx.data(), P.data(), P0.data(), N.data(), helix, G.data(), nullptr, o, 0.0, tol, kN);
  EXPECT_EQ(helix[0], 0.2);
  EXPECT_NEAR(helix[1], 2.0 * (theta - 0.2 * o) / (o * o), 1e-10);
  EXPECT_NEAR(helix[2], 0.0, 1e-10);
  EXPECT_NEAR(P[2], std::sin(theta), 1e-10);
  // With b0 = 0 and the gradient along P0 the first correction is zero and
  // the second pass ends the loop: two "It=" lines.
  V G0(kN, 0.0);
  G0[0] = -1.0;
  // Passes that never reach the tolerance end after 32 evaluations, unsolved.
  EXPECT_EQ(path_curved_step_circle(dx.data(), P.data(), P0.data(), nullptr, &kappa, G.data(), nullptr, 0.0, o, 0.0,
                                    -1.0, kN),
            0);
  const std::string before = testing::internal::GetCapturedStdout();
  EXPECT_NE(before.find("It=31:"), std::string::npos);
  EXPECT_EQ(before.find("It=32:"), std::string::npos);
  testing::internal::CaptureStdout();
  path_curved_step_circle(dx.data(), P.data(), P0.data(), nullptr, &kappa, G0.data(), nullptr, 0.0, o, 0.0, tol, kN);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(before.find("It= 0:"), std::string::npos);
  EXPECT_EQ(out, "It= 0: y= 0.0000000000 x= 0.0000000000\nIt= 1: y= 0.0000000000 x= 0.0000000000\n");
  EXPECT_EQ(kappa, 0.0);
  EXPECT_NEAR(dx[0], o, 1e-15);
}

TEST(PointSnapshots, GridSavedAndRestoredWhole) {
  ensure_pool_and_store();
  auto make = [](double accuracy, int32_t code) {
    Grid* g = grid_allocate(2, 3);
    g->accuracy[0] = accuracy, g->accuracy[1] = accuracy / 10;
    g->partition = -1;
    g->shell_count[0] = 2, g->shell_count[1] = 1;
    for (int32_t s = 0; s < 3; ++s) g->codes[2 * s] = code + s, g->codes[2 * s + 1] = code - s;
    g->radial_scale[0] = 1.25, g->radial_scale[1] = 0.75;
    grid_set_atom_codes(g);
    return g;
  };
  Grid* five = make(1e-5, 110);
  grid_write("Grid", five);
  path_copy_point_grid("Grid", 5, -1);
  Grid* now = make(1e-7, 302);
  grid_write("Grid", now);
  path_copy_point_grid("Grid", 3, 5);
  Grid* saved = grid_read(0, "Grid:003");
  Grid* restored = grid_read(0, "Grid");
  EXPECT_EQ(saved->accuracy[0], 1e-7);
  EXPECT_EQ(restored->accuracy[0], 1e-5);
  for (int32_t s = 0; s < 6; ++s) {
    EXPECT_EQ(saved->codes[s], now->codes[s]);
    EXPECT_EQ(restored->codes[s], five->codes[s]);
  }
  EXPECT_EQ(restored->shell_count[0], 2);
  EXPECT_EQ(restored->radial_scale[1], 0.75);
  EXPECT_EQ(restored->atom_codes[1], restored->codes + 4);
  mem_release(restored);
  mem_release(saved);
  mem_release(now);
  mem_release(five);
}

}  // namespace
}  // namespace kelvane
