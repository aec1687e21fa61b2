// Superposition of path structures and the interpolated starting path:
// rigid fits recover the reference, the principal-axes frame is centred and
// diagonal, and interpolated points are equally spaced after superposition.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/internal.h"
#include "geometry/paths/paths.h"
#include "runtime/runtime.h"

namespace kelvane {
// Defined in the kernel tests, so both files must be linked into one program. A static flag there
// makes repeated calls harmless, and each test that needs the pool can call it without regard to
// test order.
void ensure_pool_and_store();
namespace {

using V = std::vector<double>;

// Turns about the origin, first around x, then y, then z, and shifts last. The fit turns about the
// reference centroid instead, so it has to recover a different translation as well as the angles.
void rotate(V& x, double ax, double ay, double az, const double* shift) {
  const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
  const double cz = std::cos(az), sz = std::sin(az);
  for (size_t a = 0; a < x.size(); a += 3) {
    double p[3] = {x[a], x[a + 1], x[a + 2]};
    double q[3] = {p[0], cx * p[1] - sx * p[2], sx * p[1] + cx * p[2]};
    double r[3] = {cy * q[0] + sy * q[2], q[1], -sy * q[0] + cy * q[2]};
    x[a] = cz * r[0] - sz * r[1] + shift[0];
    x[a + 1] = sz * r[0] + cz * r[1] + shift[1];
    x[a + 2] = r[2] + shift[2];
  }
}

double max_diff(const V& a, const V& b) {
  double m = 0.0;
  for (size_t i = 0; i < a.size(); ++i) m = std::fmax(m, std::fabs(a[i] - b[i]));
  return m;
}

// Counts occurrences rather than lines. The fit prints " iter " once per pass, so for its output
// the result is the number of iterations.
int count_lines(const std::string& s, const char* what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(Superpose, RigidCopiesFitBackOntoTheReference) {
  const V water = {0.0, 0.0, 0.1, 1.43, 0.0, -0.9, -1.43, 0.05, -0.9, 0.3, 2.0, 0.4};
  const V masses = {16, 16, 16, 1, 1, 1, 1, 1, 1, 14, 14, 14};
  const V ones(12, 1.0);
  const double shift[3] = {0.7, -1.2, 2.5}, none[3] = {0, 0, 0};
  // A small turn with unit weights, a large one with masses, and a pure shift. The angle ax also
  // labels the case: the checks below compare it with 0.9 and 0.0 exactly, so those literals must
  // change together.
  struct Case {
    double ax, ay, az;
    const double* shift;
    const V* w;
  } cases[] = {{0.03, -0.02, 0.05, shift, &ones}, {0.9, 0.4, -1.1, shift, &masses}, {0.0, 0.0, 0.0, shift, &masses}};
  for (const Case& c : cases) {
    V x = water;
    rotate(x, c.ax, c.ay, c.az, c.shift);
    testing::internal::CaptureStdout();
    path_superpose(water.data(), x.data(), c.w->data(), 4);
    const std::string out = testing::internal::GetCapturedStdout();
    // The fit stops once its largest step component is under 1e-10, which leaves room below this
    // bound.
    EXPECT_LT(max_diff(x, water), 1e-9) << out;
    // A large rotation is approached in steps of at most 0.1 in the largest angle.
    if (c.ax == 0.9) { EXPECT_GE(count_lines(out, " iter "), 11); }
    // A pure translation is removed before the first iteration.
    if (c.ax == 0.0) { EXPECT_EQ(count_lines(out, " iter "), 1) << out; }
  }
  // A structure equal to its reference: d = 0 and no step.
  V same = water;
  testing::internal::CaptureStdout();
  path_superpose(water.data(), same.data(), ones.data(), 4);
  const std::string out = testing::internal::GetCapturedStdout();
  // Equal coordinates make every difference exactly zero, hence also the gradient and the step.
  // The loop ends before apply_fit_step, which is why the next check can ask for exact equality.
  EXPECT_NE(out.find(" iter   0: d =   0.000000000000"), std::string::npos) << out;
  EXPECT_EQ(max_diff(same, water), 0.0);
  (void)none;
}

TEST(Superpose, LinearMoleculeLeavesItsAxialRotationOut) {
  // All atoms lie on one line, so a turn about that line changes nothing and the normal matrix has
  // an eigenvalue at rounding level. The fit must skip it and still recover the other two
  // rotations.
  const V co2 = {0, 0, -2.2, 0, 0, 0, 0, 0, 2.2};
  const V ones(9, 1.0);
  V x = co2;
  const double shift[3] = {0.1, 0.2, -0.3};
  rotate(x, 0.2, -0.3, 0.4, shift);
  testing::internal::CaptureStdout();
  path_superpose(co2.data(), x.data(), ones.data(), 3);
  testing::internal::GetCapturedStdout();
  EXPECT_LT(max_diff(x, co2), 1e-9);
}

TEST(Superpose, PrincipalAxesFrameIsCentredAndDiagonal) {
  V x = {0.3, 0.1, 0.2, 1.9, 0.4, -0.6, -1.2, 1.1, -0.8, 0.5, -1.7, 1.3};
  const V w = {12, 12, 12, 1, 1, 1, 16, 16, 16, 1, 1, 1};
  testing::internal::CaptureStdout();
  // A null reference selects the principal-axes branch, which rewrites x in place.
  path_superpose(nullptr, x.data(), w.data(), 4);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("d:"), std::string::npos);
  EXPECT_NE(out.find("H:"), std::string::npos);
  double c[3] = {0, 0, 0}, I[3][3] = {};
  for (int a = 0; a < 4; ++a) {
    const double* p = x.data() + 3 * a;
    const double r2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    for (int i = 0; i < 3; ++i) {
      c[i] += w[3 * a] * p[i];
      for (int j = 0; j < 3; ++j) I[i][j] += w[3 * a] * ((i == j ? r2 : 0.0) - p[i] * p[j]);
    }
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], 0.0, 1e-12);
  EXPECT_NEAR(I[0][1], 0.0, 1e-10);
  EXPECT_NEAR(I[0][2], 0.0, 1e-10);
  EXPECT_NEAR(I[1][2], 0.0, 1e-10);
  // A second call finds the frame already in place: the axes are the unit vectors.
  V again = x;
  testing::internal::CaptureStdout();
  path_superpose(nullptr, again.data(), w.data(), 4);
  testing::internal::GetCapturedStdout();
  // This depends on the ordering and sign rules for the axes. Bare eigenvectors could come back
  // permuted or negated, and the coordinates would differ although the frame is equally diagonal.
  EXPECT_LT(max_diff(again, x), 1e-10);
}

// Squared weighted distances between neighbours after superposition.
V neighbour_distances(const V& path, const V& w, int n, int M) {
  // No superposition happens here: structures are compared as stored, so the result is meaningful
  // only if neighbours already lie on each other. M structures give M - 1 values, left squared.
  V D;
  for (int k = 1; k < M; ++k) {
    V a(path.begin() + (k - 1) * n, path.begin() + k * n), b(path.begin() + k * n, path.begin() + (k + 1) * n);
    double d = 0.0;
    for (int i = 0; i < n; ++i) d += w[i] * (b[i] - a[i]) * (b[i] - a[i]);
    D.push_back(d);
  }
  return D;
}

TEST(Interpolate, EquallySpacedPointsEndingAtTheProduct) {
  ensure_pool_and_store();
  // A bent triatomic opening and stretching: H-O-H from 100 to 150 degrees.
  const int n = 9;
  // Atom 0 sits at the origin between the two arms; the first arm lies along x and the second is
  // turned by the angle within the x-y plane.
  auto triatomic = [](double angle, double r1, double r2) {
    return V{0, 0, 0, r1, 0, 0, r2 * std::cos(angle), r2 * std::sin(angle), 0};
  };
  const V A = triatomic(100 * M_PI / 180, 1.8, 1.8), B = triatomic(150 * M_PI / 180, 2.1, 1.9);
  const V w = {16, 16, 16, 1, 1, 1, 1, 1, 1};
  const int32_t Z[3] = {8, 1, 1};
  // Two stretches from atom 0 and the bend 1-0-2. The entry of kind 0 closes the list, which
  // icoord_evaluate needs because it is given no count.
  const InternalCoordinate list[4] = {{1, 0, 1, 0, 0}, {1, 0, 2, 0, 0}, {2, 1, 0, 2, 0}, {0, -1, -1, -1, -1}};
  for (int M : {2, 3, 6}) {
    V path(static_cast<size_t>(M) * n, 0.0);
    // Only the two ends are filled in; the points between them start as zeros and are for the
    // routine to build.
    std::copy(A.begin(), A.end(), path.begin());
    std::copy(B.begin(), B.end(), path.end() - n);
    testing::internal::CaptureStdout();
    path_interpolate(path.data(), w.data(), Z, list, n, M, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    const V D = neighbour_distances(path, w, n, M);
    // With M = 2 there is a single distance and this loop is empty; that case is covered by the
    // iteration count and the end structure.
    for (size_t k = 1; k < D.size(); ++k) EXPECT_NEAR(D[k], D[0], 1e-8) << "M=" << M << "\n" << out;
    if (M == 2) { EXPECT_EQ(count_lines(out, " iter = "), 1); }
    // The last structure is the product again (same internal coordinates).
    double qB[3], qL[3];
    // Internal coordinates are compared because the stored product may have been turned and
    // shifted to fit its neighbour, which alters Cartesian values but neither bond lengths nor the
    // angle.
    icoord_evaluate(qB, nullptr, nullptr, B.data(), list);
    icoord_evaluate(qL, nullptr, nullptr, path.data() + (M - 1) * n, list);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(qL[c], qB[c], 1e-8);
  }
  // Without a list the routine builds its own coordinate set.
  const int M = 4;
  V path(static_cast<size_t>(M) * n, 0.0);
  std::copy(A.begin(), A.end(), path.begin());
  std::copy(B.begin(), B.end(), path.end() - n);
  testing::internal::CaptureStdout();
  path_interpolate(path.data(), w.data(), Z, nullptr, n, M, 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const V D = neighbour_distances(path, w, n, M);
  for (size_t k = 1; k < D.size(); ++k) EXPECT_NEAR(D[k], D[0], 1e-8) << out;
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
void ensure_pool_and_store();
namespace {

// Largest difference between the analytic derivative blocks of one path
// point and central differences of its values (step 1e-5).
TEST(PointEquations, DerivativesMatchCentralDifferences) {
  ensure_pool_and_store();
  // H2O2-like chain of four atoms with a torsion, slightly off any symmetry.
  const std::vector<double> x = {0.0, 0.0, 0.0, 2.7, 0.1, 0.05, -0.5, 1.8, 0.2, 3.3, -0.4, 1.75};
  std::vector<double> xp = x, xn = x;
  const double dp[12] = {0.05, -0.02, 0.01, -0.03, 0.04, 0.02, 0.06, -0.05, 0.03, 0.02, 0.07, -0.08};
  // The neighbours lie on roughly opposite sides of x at unequal distances, and the sine term
  // takes them off a common line, so terms that would cancel in a symmetric arrangement stay
  // visible. For i = 0, xp is -0.05 and xn is 0.04.
  for (int i = 0; i < 12; ++i) xp[i] -= dp[i], xn[i] += 0.8 * dp[i] + 0.01 * std::sin(i);
  const InternalCoordinate K[7] = {{1, 0, 1, 0, 0}, {1, 0, 2, 0, 0}, {1, 1, 3, 0, 0}, {2, 2, 0, 1, 0},
                                   {2, 0, 1, 3, 0}, {3, 2, 0, 1, 3}, {0, -1, -1, -1, -1}};
  const int n = 12, m = 6;
  std::vector<double> Q(m), w(n), g(n), H(n * (n + 1) / 2);
  icoord_fill_by_type(K, Q.data(), 1.0, 0.25, 0.125);
  for (int a = 0; a < 4; ++a) w[3 * a] = w[3 * a + 1] = w[3 * a + 2] = a < 2 ? 16.0 : 1.0;
  // Gradient and Hessian are made-up numbers, not those of an energy. The test needs only that the
  // gradient follows the Hessian when x moves.
  for (int i = 0; i < n; ++i) g[i] = 0.03 * std::cos(1.7 * i);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) H[i * (i + 1) / 2 + j] = (i == j ? 0.5 : 0.02 * std::sin(i + 2.0 * j));
  // Both neighbours present, then without xp, then without xn, and last with pr off, where F has
  // to be the plain gradient.
  const int flags[][3] = {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  for (const auto& f : flags) {
    const int hp = f[0], hn = f[1], pr = f[2];
    std::vector<double> F(n), Fx(n * n), Fp(n * n), Fn(n * n), a1(n), a2(n), a3(n), a4(n);
    double d1 = 0, d2 = 0;
    path_point_derivatives(F.data(), Fx.data(), Fp.data(), Fn.data(), &d1, &d2, a1.data(), a2.data(), a3.data(),
                           a4.data(), x.data(), g.data(), H.data(), xp.data(), xn.data(), w.data(), Q.data(), K, n, m,
                           hp, hn, pr);
    std::vector<double> F0(n);
    double e1 = 0, e2 = 0;
    path_point_residual(F0.data(), &e1, &e2, x.data(), g.data(), H.data(), xp.data(), xn.data(), w.data(), Q.data(),
                        K, n, m, hp, hn, pr);
    // Values from the two routines must agree bit for bit, so that differences of the residual
    // routine really test the derivatives returned by the other one.
    for (int i = 0; i < n; ++i) EXPECT_EQ(F0[i], F[i]);
    EXPECT_EQ(e1, d1);
    EXPECT_EQ(e2, d2);
    if (!pr) {
      for (int i = 0; i < n; ++i) EXPECT_EQ(F[i], g[i]);
    }
    const double h = 1e-5;
    double worst = 0.0;
    for (int which = 0; which < 3; ++which) {
      // 0 moves the point itself, 1 the neighbour xp and 2 the neighbour xn. An absent neighbour
      // has no derivative to compare.
      if ((which == 1 && !hp) || (which == 2 && !hn)) continue;
      for (int k = 0; k < n; ++k) {
        std::vector<double> Fs[2], ds[2];
        for (int side = 0; side < 2; ++side) {
          const double s = side == 0 ? h : -h;
          std::vector<double> y = x, gy = g, yp = xp, yn = xn;
          if (which == 0) {
            y[k] += s;
            // Moving x[k] also changes the gradient by s times column k of H; without this Fx
            // would disagree by its Hessian part. Only the lower triangle is stored, so indices
            // swap when i < k: k = 2, i = 0 reads element 3.
            for (int i = 0; i < n; ++i) gy[i] += s * (i >= k ? H[i * (i + 1) / 2 + k] : H[k * (k + 1) / 2 + i]);
          } else if (which == 1) {
            yp[k] += s;
          } else {
            yn[k] += s;
          }
          Fs[side].resize(n);
          ds[side].resize(2);
          path_point_residual(Fs[side].data(), &ds[side][0], &ds[side][1], y.data(), gy.data(), H.data(), yp.data(),
                              yn.data(), w.data(), Q.data(), K, n, m, hp, hn, pr);
        }
        const std::vector<double>& A = which == 0 ? Fx : (which == 1 ? Fp : Fn);
        // Rows of the blocks are residual components and columns are the displaced coordinates.
        for (int i = 0; i < n; ++i)
          worst = std::fmax(worst, std::fabs((Fs[0][i] - Fs[1][i]) / (2 * h) - A[i * n + k]));
        const double ddp = (ds[0][0] - ds[1][0]) / (2 * h), ddn = (ds[0][1] - ds[1][1]) / (2 * h);
        // a1 and a2 are the slopes of the two distances in x, a3 the slope of the first in xp and
        // a4 that of the second in xn.
        if (which == 0 && hp) worst = std::fmax(worst, std::fabs(ddp - a1[k]));
        if (which == 0 && hn) worst = std::fmax(worst, std::fabs(ddn - a2[k]));
        if (which == 1) worst = std::fmax(worst, std::fabs(ddp - a3[k]));
        if (which == 2) worst = std::fmax(worst, std::fabs(ddn - a4[k]));
      }
    }
    EXPECT_LT(worst, 1e-7) << "flags " << hp << hn << pr;
  }
  // A neighbour that is the point moved rigidly is at distance zero.
  std::vector<double> moved = x;
  for (int a = 0; a < 4; ++a) moved[3 * a] += 0.3, moved[3 * a + 2] -= 0.1;
  std::vector<double> F(n);
  // Starting from 1 makes the check fail if the routine leaves the distance unset.
  double d1 = 1, d2 = 1;
  path_point_residual(F.data(), &d1, &d2, x.data(), g.data(), H.data(), moved.data(), xn.data(), w.data(), Q.data(),
                      K, n, m, 1, 1, 1);
  EXPECT_NEAR(d1, 0.0, 1e-12);
}

}  // namespace
}  // namespace kelvane
