// Rigid-body coordinates of a dimer and the rigid-motion vectors of a placed
// molecule: rotations from matrices, frames, kinds, the transform and its
// derivatives, the Gram-Schmidt pivots and the motion-vector derivatives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/rigid/dimer.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

// A water-like molecule, an off-axis triatomic and a linear one (bohr).
const Vec kBent = {0.0, 0.0, 0.0, 1.4, 1.1, 0.1, -1.5, 0.9, -0.3, 0.2, -0.4, 1.3};
const Vec kLinear = {0.1, 0.2, -1.0, 0.1, 0.2, 0.3, 0.1, 0.2, 1.9};

class Dimer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool created = false;
    if (!created) mem_hook(nullptr, 16LL << 20, 0), created = true;
  }
};

TEST_F(Dimer, QuaternionFromMatrixInvertsTheMatrix) {
  const double qs[3][4] = {{0.3, -0.5, 0.1, 0.8}, {0.6, 0.2, -0.7, -0.3}, {0.0, 0.0, 1.0, 0.0}};
  for (const auto& q0 : qs) {
    const double n = std::sqrt(q0[0] * q0[0] + q0[1] * q0[1] + q0[2] * q0[2] + q0[3] * q0[3]);
    double q[4], M[9], back[4];
    for (int k = 0; k < 4; ++k) q[k] = q0[k] / n;
    rig_quat_to_matrix(M, q);
    rig_quat_from_matrix(back, M);
    const double sign = q[3] < 0.0 ? -1.0 : 1.0;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(back[k], sign * q[k], 1e-12);
    testing::internal::CaptureStdout();
    EXPECT_LT(rig_check_quat_from_matrix(M), 1e-12);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("u=1.0000000000\n"), std::string::npos) << out;
  }
}

TEST_F(Dimer, FramesFromDirectionsAndAxisAngles) {
  double M[9];
  const double down[3] = {0.0, 0.0, -1.0};
  rig_frame_from_direction(M, down, 0.0);
  const double expect[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(M[k], expect[k]);
  // A general direction: a rotation whose row 2 is v, turned by phi about z.
  const double v[3] = {0.48, -0.6, 0.64};
  const double phi = 0.7;
  rig_frame_from_direction(M, v, phi);
  EXPECT_NEAR(M[6], std::cos(phi) * v[0] - std::sin(phi) * v[1], 1e-14);
  EXPECT_NEAR(M[7], std::sin(phi) * v[0] + std::cos(phi) * v[1], 1e-14);
  EXPECT_NEAR(M[8], v[2], 1e-14);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += M[3 * a + k] * M[3 * b + k];
      EXPECT_NEAR(s, a == b ? 1.0 : 0.0, 1e-14);
    }
  const double det = M[0] * (M[4] * M[8] - M[5] * M[7]) - M[1] * (M[3] * M[8] - M[5] * M[6]) +
                     M[2] * (M[3] * M[7] - M[4] * M[6]);
  EXPECT_NEAR(det, 1.0, 1e-14);
  // Axis and angle: the matrix of the quaternion (u sin(phi/2), cos(phi/2));
  // z by 90 degrees takes x to y.
  const double u[3] = {0.48, -0.6, 0.64};
  double R[9], Q[9];
  rig_axis_angle_matrix(R, u, 1.1);
  const double q[4] = {u[0] * std::sin(0.55), u[1] * std::sin(0.55), u[2] * std::sin(0.55), std::cos(0.55)};
  rig_quat_to_matrix(Q, q);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(R[k], Q[k], 1e-14);
  const double z[3] = {0.0, 0.0, 1.0};
  rig_axis_angle_matrix(R, z, M_PI / 2);
  EXPECT_NEAR(R[0], 0.0, 1e-15);
  EXPECT_NEAR(R[1], 1.0, 1e-15);
}

// The transform's first and second derivatives against central differences,
// and pose -> coordinates -> pose.
void check_transform(int32_t nt, int32_t nr, const Vec& body, const double* pose0) {
  const int32_t n = static_cast<int32_t>(body.size() / 3), h = nt + nr;
  double pose[7], B[16], t[6];
  std::copy(pose0, pose0 + 7, pose);
  rig_dimer_transform(nullptr, nullptr, nullptr, body.data(), pose, B, t, nt, nr, -1);
  double back[7];
  rig_dimer_transform(nullptr, nullptr, nullptr, body.data(), back, B, t, nt, nr, 0);
  // Position components that nt drops come back as 0.
  for (int k = 0; k < 7; ++k) {
    const bool dropped = (nt == 1 && k < 2) || (nt == 2 && k == 1);
    EXPECT_NEAR(back[k], dropped ? 0.0 : pose[k], 1e-14) << nt << nr << k;
  }
  // Move away from the reference so that every term counts.
  const double shift[6] = {0.3, -0.2, 0.25, 0.1, -0.15, 0.2};
  for (int k = 0; k < h; ++k) t[k] += shift[k];
  const int64_t n3 = 3 * n;
  Vec X(n3), dX(h * n3), d2X(h * (h + 1) / 2 * n3), Xp(n3), Xm(n3), dXp(h * n3), dXm(h * n3);
  rig_dimer_transform(X.data(), dX.data(), d2X.data(), body.data(), nullptr, B, t, nt, nr, n);
  const double e = 1e-5;
  double worst = 0.0;
  for (int k = 0; k < h; ++k) {
    const double keep = t[k];
    t[k] = keep + e;
    rig_dimer_transform(Xp.data(), dXp.data(), nullptr, body.data(), nullptr, B, t, nt, nr, n);
    t[k] = keep - e;
    rig_dimer_transform(Xm.data(), dXm.data(), nullptr, body.data(), nullptr, B, t, nt, nr, n);
    t[k] = keep;
    for (int64_t c = 0; c < n3; ++c) worst = std::fmax(worst, std::fabs((Xp[c] - Xm[c]) / (2 * e) - dX[k * n3 + c]));
    for (int l = 0; l < h; ++l) {
      const int a = k > l ? k : l, b = k > l ? l : k;
      for (int64_t c = 0; c < n3; ++c)
        worst = std::fmax(worst, std::fabs((dXp[l * n3 + c] - dXm[l * n3 + c]) / (2 * e) -
                                           d2X[(a * (a + 1) / 2 + b) * n3 + c]));
    }
  }
  EXPECT_LT(worst, 1e-6) << nt << " " << nr;
}

TEST_F(Dimer, TransformDerivativesMatchDifferences) {
  const double q = std::sqrt(0.01 + 0.04 + 0.09 + 0.86);
  const double quat_pose[7] = {0.5, -0.4, 3.0, 0.1 / q, -0.2 / q, 0.3 / q, std::sqrt(0.86) / q};
  check_transform(3, 3, kBent, quat_pose);
  check_transform(1, 3, kBent, quat_pose);
  const double dir_pose[7] = {0.5, 0.0, 3.0, 0.6, 0.0, 0.8, 0.0};
  const Vec rod = {0.0, 0.0, -1.1, 0.0, 0.0, 0.4, 0.0, 0.0, 0.7};
  check_transform(3, 2, rod, dir_pose);
  check_transform(2, 2, rod, dir_pose);
  const double atom_pose[7] = {0.0, 0.0, 2.5, 0, 0, 0, 0};
  check_transform(1, 0, {0.0, 0.0, 0.0}, atom_pose);
  // The vector-to-pose mode: translations into place, rotations along the basis rows.
  double pose[7], B[16], t[6];
  std::copy(quat_pose, quat_pose + 7, pose);
  rig_dimer_transform(nullptr, nullptr, nullptr, kBent.data(), pose, B, t, 3, 3, -1);
  double a[6] = {1.0, 2.0, 3.0, 0.5, 0.0, 0.0}, change[7];
  rig_dimer_transform(nullptr, nullptr, nullptr, kBent.data(), change, B, a, 3, 3, -2);
  EXPECT_EQ(change[2], 3.0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(change[3 + k], 0.5 * B[4 + k], 1e-15);
  double b[1] = {2.0};
  rig_dimer_transform(nullptr, nullptr, nullptr, kBent.data(), change, B, b, 1, 0, -2);
  EXPECT_EQ(change[0], 0.0);
  EXPECT_EQ(change[2], 2.0);
}

struct Placed {
  int32_t nt, nr;
  Vec body, pose;
  std::string out;
};

Placed set_up(const Vec& xyz, int32_t N1) {
  Placed s;
  const int32_t N = static_cast<int32_t>(xyz.size() / 3);
  s.body.assign(3 * N, 0.0);
  s.pose.assign(7, 0.0);
  double r1, r2;
  testing::internal::CaptureStdout();
  rig_dimer_set_up(xyz.data(), s.body.data(), s.pose.data(), &r1, &r2, &s.nt, &s.nr, N1, N - N1);
  s.out = testing::internal::GetCapturedStdout();
  return s;
}

TEST_F(Dimer, KindsFramesAndStartingPoses) {
  // Two atoms: one coordinate, the distance along z; an atom as molecule 1
  // keeps molecule 2 where it is (its frame turns to put it on +z).
  Placed s = set_up({1.0, 1.0, 1.0, 2.0, 3.0, 3.0}, 1);
  EXPECT_EQ(s.nt, 1);
  EXPECT_EQ(s.nr, 0);
  EXPECT_NEAR(s.pose[0], 0.0, 1e-14);
  EXPECT_NEAR(s.pose[1], 0.0, 1e-14);
  EXPECT_NEAR(s.pose[2], 3.0, 1e-14);
  for (int k = 3; k < 7; ++k) EXPECT_EQ(s.pose[k], 0.0);
  EXPECT_EQ(s.out.rfind("a:", 0), 0u) << s.out;
  // An atom and a linear molecule: one translation, two rotations.
  Vec xyz = {0.0, 0.0, 0.0};
  xyz.insert(xyz.end(), kLinear.begin(), kLinear.end());
  s = set_up(xyz, 1);
  EXPECT_EQ(s.nt, 1);
  EXPECT_EQ(s.nr, 2);
  // Molecule 1 linear, molecule 2 an atom: X > 0, Y = 0.
  xyz = kLinear;
  xyz.insert(xyz.end(), {2.0, -1.0, 0.5});
  s = set_up(xyz, 3);
  EXPECT_EQ(s.nt, 2);
  EXPECT_EQ(s.nr, 0);
  EXPECT_GT(s.pose[0], 0.0);
  EXPECT_NEAR(s.pose[1], 0.0, 1e-12);
  // Molecule 2 on the axis of molecule 1: the fallback direction.
  xyz = {0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 4.0};
  s = set_up(xyz, 2);
  EXPECT_EQ(s.nt, 2);
  EXPECT_TRUE(std::isfinite(s.pose[0]) && std::isfinite(s.pose[2]));
  EXPECT_NEAR(std::fabs(s.pose[2]), 3.5, 1e-12);
  // Both linear: three translations, two rotations; molecule 2 on its body z axis.
  xyz = kLinear;
  xyz.insert(xyz.end(), {3.0, 0.0, 0.0, 3.5, 0.5, 0.0});
  s = set_up(xyz, 3);
  EXPECT_EQ(s.nt, 3);
  EXPECT_EQ(s.nr, 2);
  for (int i = 3; i < 5; ++i) {
    EXPECT_NEAR(s.body[3 * i], 0.0, 1e-12);
    EXPECT_NEAR(s.body[3 * i + 1], 0.0, 1e-12);
  }
  // Two non-linear molecules: the pose rebuilds molecule 2's atoms in molecule 1's frame.
  xyz = kBent;
  for (int i = 0; i < 4; ++i) xyz.insert(xyz.end(), {kBent[3 * i] + 0.3, kBent[3 * i + 2] - 0.2, kBent[3 * i + 1] + 5.0});
  s = set_up(xyz, 4);
  EXPECT_EQ(s.nt, 3);
  EXPECT_EQ(s.nr, 3);
  Vec X(12);
  rig_dimer_transform(X.data(), nullptr, nullptr, s.body.data() + 12, s.pose.data(), nullptr, nullptr, 3, 3, 4);
  // Distances between the molecules are kept.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double d0 = 0.0, d1 = 0.0;
      for (int k = 0; k < 3; ++k) {
        d0 += std::pow(xyz[3 * i + k] - xyz[12 + 3 * j + k], 2);
        d1 += std::pow(s.body[3 * i + k] - X[3 * j + k], 2);
      }
      EXPECT_NEAR(d0, d1, 1e-10);
    }
}

TEST_F(Dimer, GramSchmidtPivotsAndDegenerateBodies) {
  double C[9];
  // Linear along z: M = diag(s, s, 0), pivots 0, 1, 2 and the third row zero.
  const double linear[6] = {2.0, 0.0, 2.0, 0.0, 0.0, 0.0};
  rig_gram_schmidt3(C, nullptr, nullptr, nullptr, linear, nullptr, nullptr, nullptr, 1e-8);
  EXPECT_NEAR(C[0], 1.0 / std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(C[4], 1.0 / std::sqrt(2.0), 1e-15);
  for (int k = 6; k < 9; ++k) EXPECT_EQ(C[k], 0.0);
  // M00 = M11 < M22: pivots 2, 1, 0.
  const double top[6] = {1.0, 0.0, 1.0, 0.0, 0.0, 4.0};
  rig_gram_schmidt3(C, nullptr, nullptr, nullptr, top, nullptr, nullptr, nullptr, 1e-8);
  EXPECT_EQ(C[2], 0.5);
  EXPECT_EQ(C[4], 1.0);
  EXPECT_EQ(C[6], 1.0);

  const int32_t n = 4;
  const int64_t n3 = 12;
  Vec T(3 * n3), R(3 * n3), D1(1), none;
  // Non-degenerate: R R^T = I, T R^T = 0, rotations about the centroid.
  rig_motion_vectors(T.data(), R.data(), D1.data(), nullptr, kBent.data(), nullptr, nullptr, 1e-4, n, 0);
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      double rr = 0.0, tr = 0.0;
      for (int64_t c = 0; c < n3; ++c) rr += R[a * n3 + c] * R[b * n3 + c], tr += T[a * n3 + c] * R[b * n3 + c];
      EXPECT_NEAR(rr, a == b ? 1.0 : 0.0, 1e-13);
      EXPECT_NEAR(tr, 0.0, 1e-13);
    }
    for (int k = 0; k < 3; ++k) {
      double s = 0.0;
      for (int i = 0; i < n; ++i) s += R[a * n3 + 3 * i + k];
      EXPECT_NEAR(s, 0.0, 1e-13);
    }
  }
  // Linear: exactly one zero rotation vector; an atom: none at all, T = 1.
  rig_motion_vectors(T.data(), R.data(), D1.data(), nullptr, kLinear.data(), nullptr, nullptr, 1e-4, 3, 0);
  int zero_rows = 0;
  for (int a = 0; a < 3; ++a) {
    double s = 0.0;
    for (int64_t c = 0; c < 9; ++c) s += R[a * 9 + c] * R[a * 9 + c];
    zero_rows += s == 0.0 ? 1 : 0;
  }
  EXPECT_EQ(zero_rows, 1);
  const double atom[3] = {0.3, 0.2, 0.1};
  rig_motion_vectors(T.data(), R.data(), D1.data(), nullptr, atom, nullptr, nullptr, 1e-4, 1, 0);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(R[k], 0.0);
    EXPECT_EQ(T[k], k % 4 == 0 ? 1.0 : 0.0);
  }
}

TEST_F(Dimer, MotionVectorDerivativesMatchDifferences) {
  // Along fixed directions (printed check) and along the rigid-body
  // coordinates of a placed molecule (second derivatives of the coordinates).
  const Vec dirs = {0.3, -0.1, 0.2, 0.0, 0.5, -0.4, 0.1, 0.1, 0.1, -0.2, 0.3, 0.0,
                    0.1, 0.0, -0.3, 0.2, 0.2, 0.1, -0.5, 0.0, 0.4, 0.3, -0.1, 0.2};
  testing::internal::CaptureStdout();
  const double worst = rig_check_motion_vectors(kBent.data(), dirs.data(), 1e-4, 4, 2);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LT(worst, 1e-6);
  EXPECT_NE(out.find("w(1,0):"), std::string::npos);

  const int32_t n = 4, total = 7, nt = 3, nr = 3, h = 6, pairs = 21;
  const int64_t cols = 3 * total;
  double pose[7] = {0.5, -0.4, 3.0, 0.1, -0.2, 0.3, 0.9}, B[16], t[6];
  rig_dimer_transform(nullptr, nullptr, nullptr, kBent.data(), pose, B, t, nt, nr, -1);
  const double shift[6] = {0.1, 0.2, -0.1, 0.15, -0.1, 0.05};
  for (int k = 0; k < h; ++k) t[k] += shift[k];
  Vec xyz(cols, 0.0), J(h * cols, 0.0), J2(pairs * cols, 0.0), T(3 * cols, 0.0), R(3 * cols, 0.0),
      D1(3 * h * cols, 0.0), D2(3 * pairs * cols, 0.0);
  rig_place_body(xyz.data(), J.data(), J2.data(), T.data(), R.data(), D1.data(), D2.data(), kBent.data(), B, t, nt,
                 nr, n, 3, total);
  for (int64_t c = 0; c < 9; ++c) EXPECT_EQ(xyz[c], 0.0);  // other atoms untouched
  Vec xp(cols), Jp(h * cols), Tp(3 * cols), Rp(3 * cols), D1p(3 * h * cols), xm(cols), Jm(h * cols), Tm(3 * cols),
      Rm(3 * cols), D1m(3 * h * cols);
  const double e = 1e-5;
  double w1 = 0.0, w2 = 0.0;
  for (int k = 0; k < h; ++k) {
    const double keep = t[k];
    t[k] = keep + e;
    rig_place_body(xp.data(), Jp.data(), nullptr, Tp.data(), Rp.data(), D1p.data(), nullptr, kBent.data(), B, t, nt,
                   nr, n, 3, total);
    t[k] = keep - e;
    rig_place_body(xm.data(), Jm.data(), nullptr, Tm.data(), Rm.data(), D1m.data(), nullptr, kBent.data(), B, t, nt,
                   nr, n, 3, total);
    t[k] = keep;
    for (int64_t c = 0; c < 3 * cols; ++c)
      w1 = std::fmax(w1, std::fabs((Rp[c] - Rm[c]) / (2 * e) - D1[3 * k * cols + c]));
    for (int l = 0; l < h; ++l) {
      const int a = k > l ? k : l, b = k > l ? l : k;
      for (int64_t c = 0; c < 3 * cols; ++c)
        w2 = std::fmax(w2, std::fabs((D1p[3 * l * cols + c] - D1m[3 * l * cols + c]) / (2 * e) -
                                     D2[3 * (a * (a + 1) / 2 + b) * cols + c]));
    }
  }
  EXPECT_LT(w1, 1e-6);
  EXPECT_LT(w2, 1e-6);
  // Without coordinates the body is copied as it is.
  Vec plain(cols, 0.0);
  rig_place_body(plain.data(), nullptr, nullptr, T.data(), R.data(), nullptr, nullptr, kBent.data(), nullptr, nullptr,
                 nt, nr, n, 0, total);
  for (int64_t c = 0; c < 12; ++c) EXPECT_EQ(plain[c], kBent[c]);
}

}  // namespace
}  // namespace kelvane
