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
void ensure_pool_and_store();
namespace {

using V = std::vector<double>;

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
    EXPECT_LT(max_diff(x, water), 1e-9) << out;
    // A large rotation is approached in steps of at most 0.1 in the largest angle.
    if (c.ax == 0.9) EXPECT_GE(count_lines(out, " iter "), 11);
    // A pure translation is removed before the first iteration.
    if (c.ax == 0.0) EXPECT_EQ(count_lines(out, " iter "), 1) << out;
  }
  // A structure equal to its reference: d = 0 and no step.
  V same = water;
  testing::internal::CaptureStdout();
  path_superpose(water.data(), same.data(), ones.data(), 4);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" iter   0: d =   0.000000000000"), std::string::npos) << out;
  EXPECT_EQ(max_diff(same, water), 0.0);
  (void)none;
}

TEST(Superpose, LinearMoleculeLeavesItsAxialRotationOut) {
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
  EXPECT_LT(max_diff(again, x), 1e-10);
}

// Squared weighted distances between neighbours after superposition.
V neighbour_distances(const V& path, const V& w, int n, int M) {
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
  auto triatomic = [](double angle, double r1, double r2) {
    return V{0, 0, 0, r1, 0, 0, r2 * std::cos(angle), r2 * std::sin(angle), 0};
  };
  const V A = triatomic(100 * M_PI / 180, 1.8, 1.8), B = triatomic(150 * M_PI / 180, 2.1, 1.9);
  const V w = {16, 16, 16, 1, 1, 1, 1, 1, 1};
  const int32_t Z[3] = {8, 1, 1};
  const InternalCoordinate list[4] = {{1, 0, 1, 0, 0}, {1, 0, 2, 0, 0}, {2, 1, 0, 2, 0}, {0, -1, -1, -1, -1}};
  for (int M : {2, 3, 6}) {
    V path(static_cast<size_t>(M) * n, 0.0);
    std::copy(A.begin(), A.end(), path.begin());
    std::copy(B.begin(), B.end(), path.end() - n);
    testing::internal::CaptureStdout();
    path_interpolate(path.data(), w.data(), Z, list, n, M, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    const V D = neighbour_distances(path, w, n, M);
    for (size_t k = 1; k < D.size(); ++k) EXPECT_NEAR(D[k], D[0], 1e-8) << "M=" << M << "\n" << out;
    if (M == 2) EXPECT_EQ(count_lines(out, " iter = "), 1);
    // The last structure is the product again (same internal coordinates).
    double qB[3], qL[3];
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
