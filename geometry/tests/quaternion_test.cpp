// Quaternion kernels, tangent maps and the superposition of structures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

constexpr double kPiQuaternion = 3.14159265358979323846;

// The static local makes the mem_hook call run once per process, at the first call, however many
// tests call this; the comma expression discards its result and stores true. The request is 1 <<
// 24 = 16777216.
void ensure_pool_quaternion() {
  static bool created = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)created;
}

// Forms B B^T entry by entry for a row-major n x n matrix and compares it with the unit matrix. A
// reflection passes too, so proper rotations also need the det3 check.
void expect_orthonormal_rows(const double* B, int n, double tol) {
  for (int r = 0; r < n; ++r)
    for (int s = 0; s < n; ++s) {
      double d = 0;
      for (int a = 0; a < n; ++a) d += B[r * n + a] * B[s * n + a];
      EXPECT_NEAR(d, r == s ? 1.0 : 0.0, tol) << r << " " << s;
    }
}

// Expansion along the first row of a row-major 3x3 matrix: +1 for a proper rotation, -1 for one
// combined with a reflection.
double det3(const double* R) {
  return R[0] * (R[4] * R[8] - R[5] * R[7]) - R[1] * (R[3] * R[8] - R[5] * R[6]) +
         R[2] * (R[3] * R[7] - R[4] * R[6]);
}

// Largest value after "max=" or "fxmax=" in printed check output.
double largest_printed_max(const std::string& out, const char* key) {
  // Starting at 0 means that output without the key yields 0.
  double m = 0;
  // The search resumes one character past the last hit, so each occurrence is read. The key "max="
  // also matches inside "fxmax=".
  for (size_t p = out.find(key); p != std::string::npos; p = out.find(key, p + 1)) {
    double v = std::strtod(out.c_str() + p + std::string(key).size(), nullptr);
    if (v > m) m = v;
  }
  return m;
}

TEST(Quaternion, MatrixDerivativeAndFitMatrixIdentities) {
  double R[9];
  const double one[4] = {0, 0, 0, 1}, two[4] = {0, 0, 0, 2};
  rig_quat_to_matrix(R, one);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(R[k], k % 4 == 0 ? 1.0 : 0.0);
  // The matrix is quadratic in q and is not normalised: doubling the unit quaternion gives 4 times
  // the identity. Callers that want a rotation must pass a unit quaternion.
  rig_quat_to_matrix(R, two);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(R[k], k % 4 == 0 ? 4.0 : 0.0);
  // A turn by +t about z: row 0 is (cos t, sin t, 0).
  double t = 0.7, qz[4] = {0, 0, std::sin(t / 2), std::cos(t / 2)};
  // The scalar part is stored last, and the half angle goes into q. Row 0 is the image of (1, 0,
  // 0) in the row-vector form x R, which fixes the sense of the turn; a transposed matrix would
  // give -sin t in R[1].
  rig_quat_to_matrix(R, qz);
  EXPECT_NEAR(R[0], std::cos(t), 1e-15);
  EXPECT_NEAR(R[1], std::sin(t), 1e-15);
  EXPECT_NEAR(R[2], 0.0, 1e-15);

  std::mt19937 rng(3);
  std::uniform_real_distribution<double> d(-1, 1);
  for (int trial = 0; trial < 5; ++trial) {
    double q[4], p[4], M[9], D[9], Rq[9], Rn[9], K[10];
    for (double& v : q) v = d(rng);
    for (double& v : p) v = d(rng);
    for (double& v : M) v = d(rng);
    rig_quat_to_matrix(Rq, q);
    // R is homogeneous of degree 2 in q, so its derivative along q itself is 2 R(q).
    rig_quat_matrix_derivative(D, q, q);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(D[k], 2 * Rq[k], 1e-14);
    // Directional derivative along p against central differences.
    double h = 1e-6, qp[4], qm[4], Rp[9], Rm[9];
    for (int a = 0; a < 4; ++a) {
      // For a quadratic function the central difference has no truncation error, so only rounding,
      // magnified by 1 / (2h), remains and h can be as small as 1e-6.
      qp[a] = q[a] + h * p[a];
      qm[a] = q[a] - h * p[a];
    }
    rig_quat_to_matrix(Rp, qp);
    rig_quat_to_matrix(Rm, qm);
    rig_quat_matrix_derivative(D, q, p);
    double Dpq[9];
    // The derivative is linear in both arguments and symmetric in them, so exchanging the point q
    // and the direction p must give the same matrix.
    rig_quat_matrix_derivative(Dpq, p, q);
    for (int k = 0; k < 9; ++k) {
      EXPECT_NEAR(D[k], (Rp[k] - Rm[k]) / (2 * h), 1e-8);
      EXPECT_NEAR(D[k], Dpq[k], 1e-15);
    }
    // q^T K q equals the element-wise sum of M and R(q).
    rig_quat_fit_matrix(K, M);
    // K is a packed lower triangle, element (i, j) with i >= j at i (i + 1) / 2 + j; the upper
    // half is read from its mirror element. For example (1, 3) is read as (3, 1), at index 6 + 1 =
    // 7. The identity turns the search for the best rotation into an eigenvalue problem of K.
    double quad = 0, sum = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) quad += q[i] * q[j] * (i >= j ? K[i * (i + 1) / 2 + j] : K[j * (j + 1) / 2 + i]);
    for (int k = 0; k < 9; ++k) sum += M[k] * Rq[k];
    EXPECT_NEAR(quad, sum, 1e-13);
    // Orthogonal with determinant 1 after normalisation.
    double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    double qn[4] = {q[0] / n, q[1] / n, q[2] / n, q[3] / n};
    rig_quat_to_matrix(Rn, qn);
    expect_orthonormal_rows(Rn, 3, 1e-14);
    EXPECT_NEAR(det3(Rn), 1.0, 1e-14);
    // q and -q: the same matrix.
    double mq[4] = {-q[0], -q[1], -q[2], -q[3]}, Rmq[9];
    rig_quat_to_matrix(Rmq, mq);
    // Each matrix element is a sum of products of two components, so both sign changes cancel and
    // the results agree to the last bit.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(Rmq[k], Rq[k]);
  }
  const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double K[10];
  rig_quat_fit_matrix(K, I);
  const double expect[10] = {-1, 0, -1, 0, 0, -1, 0, 0, 0, 3};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(K[k], expect[k]);
}

TEST(Quaternion, OrientationBasis) {
  double B[16];
  const double p[4] = {0, 0, 0, 1};
  rig_orientation_basis(B, p, 4);
  // Row 0 is the normalised p. The other rows start from unit vectors in ascending order without
  // the one where |p| is largest, here e_3, leaving e_0, e_1, e_2. Dropping that one keeps the
  // remaining vectors linearly independent of p.
  const double expect[16] = {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(B[k], expect[k]);
  // Ties: the unit vector of the first largest component is left out.
  const double tie[4] = {0.5, -2, 2, 0.1};
  // Components 1 and 2 tie in magnitude, |-2| = |2|; the first one counts, so e_1 is dropped.
  rig_orientation_basis(B, tie, 4);
  expect_orthonormal_rows(B, 4, 1e-15);
  // Rows from p, e_0, e_2, e_3 by Gram-Schmidt.
  double G[16] = {0.5, -2, 2, 0.1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int r = 0; r < 4; ++r) {
    for (int e = 0; e < r; ++e) {
      // The overlap is taken with the already reduced row r, and the earlier rows are unit vectors
      // by now, so f needs no division by their norm.
      double f = 0;
      for (int a = 0; a < 4; ++a) f += G[4 * e + a] * G[4 * r + a];
      for (int a = 0; a < 4; ++a) G[4 * r + a] -= f * G[4 * e + a];
    }
    double nn = 0;
    for (int a = 0; a < 4; ++a) nn += G[4 * r + a] * G[4 * r + a];
    for (int a = 0; a < 4; ++a) G[4 * r + a] /= std::sqrt(nn);
  }
  // Gram-Schmidt fixes the sign of each row as well, so the rows can be compared element by
  // element.
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(B[k], G[k], 1e-15);
  for (int n : {2, 3}) {
    double Bn[9];
    // For n = 2 only the first two components of v and the first four elements of Bn are used.
    const double v[3] = {0.3, -0.8, 0.5};
    rig_orientation_basis(Bn, v, n);
    expect_orthonormal_rows(Bn, n, 1e-15);
  }
}

TEST(Quaternion, TangentMapValuesAndRoundTrip) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> d(-1, 1);
  double p[4], B[16], R[9], q[4];
  for (double& v : p) v = d(rng);
  rig_orientation_basis(B, p, 4);
  const double zero[3] = {0, 0, 0};
  rig_quat_from_tangent(R, nullptr, nullptr, q, B, zero);
  // At u = 0 the quaternion is row 0 of B, bit for bit.
  for (int a = 0; a < 4; ++a) EXPECT_EQ(q[a], B[a]);
  // |u| = 2: pulled back onto the unit sphere, on the equator of b0.
  const double u2[3] = {1.2, -1.6, 0.0};
  rig_quat_from_tangent(R, nullptr, nullptr, q, B, u2);
  // The length of u2 is sqrt(1.44 + 2.56) = 2, so the expected quaternion is 0.6 b1 - 0.8 b2 with
  // no b0 part, where b_k is row k of B.
  for (int a = 0; a < 4; ++a) EXPECT_NEAR(q[a], (u2[0] * B[4 + a] + u2[1] * B[8 + a]) / 2, 1e-15);
  expect_orthonormal_rows(R, 3, 1e-14);
  EXPECT_NEAR(det3(R), 1.0, 1e-14);
  // Round trip: the rotation of q(u), re-expanded about q(u) at u = 0, and
  // the rotation read back from the stored quaternion (u null) agree.
  const double u[3] = {0.2, -0.1, 0.35};
  double Ru[9], B2[16], R2[9], R3[9], q2[4];
  rig_quat_from_tangent(Ru, nullptr, nullptr, q, B, u);
  rig_orientation_basis(B2, q, 4);
  rig_quat_from_tangent(R2, nullptr, nullptr, q2, B2, zero);
  // Three times the unit quaternion: without normalisation inside the call the matrix would come
  // out 9 times too large. R3 must still equal Ru while qs keeps its length.
  double qs[4] = {3 * q[0], 3 * q[1], 3 * q[2], 3 * q[3]}, keep[4];
  for (int a = 0; a < 4; ++a) keep[a] = qs[a];
  rig_quat_from_tangent(R3, nullptr, nullptr, qs, nullptr, nullptr);
  for (int a = 0; a < 4; ++a) EXPECT_EQ(qs[a], keep[a]);  // the caller's q is left alone
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(R2[k], Ru[k], 1e-15);
    EXPECT_NEAR(R3[k], Ru[k], 1e-15);
  }
  // Direction forms at u = 0 give the reference direction.
  double T[9], v[3], Bd[9], Tp[4], vp[2], Bp[4];
  // The reference vectors are not unit vectors, so the expected directions below are divided by
  // their lengths nr and nr2.
  const double ref[3] = {0.2, 0.4, -0.9}, ref2[2] = {-0.6, 0.3}, z2[2] = {0, 0}, z1[1] = {0};
  rig_orientation_basis(Bd, ref, 3);
  rig_direction_from_tangent(T, nullptr, nullptr, v, Bd, z2);
  rig_orientation_basis(Bp, ref2, 2);
  rig_planar_direction_from_tangent(Tp, nullptr, nullptr, vp, Bp, z1);
  double nr = std::sqrt(0.04 + 0.16 + 0.81), nr2 = std::sqrt(0.36 + 0.09);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(v[a], ref[a] / nr, 1e-15);
  for (int a = 0; a < 2; ++a) EXPECT_NEAR(vp[a], ref2[a] / nr2, 1e-15);
  // The direction occupies the last row of T, and the first two rows are exactly zero.
  for (int a = 0; a < 6; ++a) EXPECT_EQ(T[a], 0.0);
  // With basis and u null the direction is read from the vector and normalised: (1, 2, 2) has
  // length 3, so T[7] = 2/3, and (3, 4) has length 5, so Tp[3] = 4/5.
  double w[3] = {1, 2, 2}, w2[2] = {3, 4};
  rig_direction_from_tangent(T, nullptr, nullptr, w, nullptr, nullptr);
  rig_planar_direction_from_tangent(Tp, nullptr, nullptr, w2, nullptr, nullptr);
  EXPECT_NEAR(T[7], 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(Tp[3], 0.8, 1e-15);
}

// Central differences of the tangent maps' first and second derivatives.
TEST(Quaternion, TangentDerivativesMatchFiniteDifferences) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> d(-1, 1);
  const double h = 1e-5;
  for (int trial = 0; trial < 4; ++trial) {
    // dR holds three 3x3 matrices, one per component of u. d2R holds six, one per pair of
    // components, in packed lower-triangle order.
    double p[4], B[16], u[3], R[9], dR[27], d2R[54];
    for (double& v : p) v = d(rng);
    // The factor keeps |u| at or below 0.4 sqrt(3) = 0.69, so u and its shifted copies stay inside
    // the unit sphere, away from the region where the map pulls u back.
    for (double& v : u) v = 0.4 * d(rng);
    rig_orientation_basis(B, p, 4);
    rig_quat_from_tangent(R, dR, d2R, nullptr, B, u);
    double Rd[9], dRd[27];
    rig_quat_from_tangent_d1(Rd, dRd, B, u);
    // The first-derivative routine must reproduce the full routine bit for bit, so a change to the
    // arithmetic of one has to be made in the other.
    for (int k = 0; k < 27; ++k) EXPECT_EQ(dRd[k], dR[k]);
    for (int k = 0; k < 3; ++k) {
      double up[3] = {u[0], u[1], u[2]}, um[3] = {u[0], u[1], u[2]}, Rp[9], Rm[9], dRp[27], dRm[27];
      up[k] += h;
      um[k] -= h;
      rig_quat_from_tangent(Rp, dRp, nullptr, nullptr, B, up);
      rig_quat_from_tangent(Rm, dRm, nullptr, nullptr, B, um);
      for (int a = 0; a < 9; ++a) EXPECT_NEAR(dR[9 * k + a], (Rp[a] - Rm[a]) / (2 * h), 1e-9);
      for (int j = 0; j < 3; ++j) {
        // Picks the stored block of the pair: j = 1, k = 2 gives hi = 2, lo = 1, block 3 + 1 = 4,
        // offset 36. Since j and k both run over the full range, a mixed derivative is checked
        // from both orders.
        int hi = j > k ? j : k, lo = j > k ? k : j;
        for (int a = 0; a < 9; ++a)
          EXPECT_NEAR(d2R[9 * (hi * (hi + 1) / 2 + lo) + a], (dRp[9 * j + a] - dRm[9 * j + a]) / (2 * h), 1e-8);
      }
    }
    // Direction in space and in a plane.
    double Bd[9], ud[2] = {0.3 * d(rng), 0.3 * d(rng)}, T[9], dT[18], d2T[27];
    rig_orientation_basis(Bd, p, 3);
    rig_direction_from_tangent(T, dT, d2T, nullptr, Bd, ud);
    for (int k = 0; k < 2; ++k) {
      double up[2] = {ud[0], ud[1]}, um[2] = {ud[0], ud[1]}, Tp[9], Tm[9], dTp[18], dTm[18];
      up[k] += h;
      um[k] -= h;
      rig_direction_from_tangent(Tp, dTp, nullptr, nullptr, Bd, up);
      rig_direction_from_tangent(Tm, dTm, nullptr, nullptr, Bd, um);
      for (int a = 0; a < 9; ++a) EXPECT_NEAR(dT[9 * k + a], (Tp[a] - Tm[a]) / (2 * h), 1e-9);
      for (int j = 0; j < 2; ++j) {
        int hi = j > k ? j : k, lo = j > k ? k : j;
        for (int a = 0; a < 9; ++a)
          EXPECT_NEAR(d2T[9 * (hi * (hi + 1) / 2 + lo) + a], (dTp[9 * j + a] - dTm[9 * j + a]) / (2 * h), 1e-8);
      }
    }
    double Bp[4], u1[1] = {0.5 * d(rng)}, P[4], dP[4], d2P[4];
    // A direction in a plane has a single tangent parameter, so dP and d2P are one 2x2 matrix
    // each. The basis takes just the first two components of p.
    rig_orientation_basis(Bp, p, 2);
    rig_planar_direction_from_tangent(P, dP, d2P, nullptr, Bp, u1);
    double up1[1] = {u1[0] + h}, um1[1] = {u1[0] - h}, Pp[4], Pm[4], dPp[4], dPm[4];
    rig_planar_direction_from_tangent(Pp, dPp, nullptr, nullptr, Bp, up1);
    rig_planar_direction_from_tangent(Pm, dPm, nullptr, nullptr, Bp, um1);
    for (int a = 0; a < 4; ++a) {
      EXPECT_NEAR(dP[a], (Pp[a] - Pm[a]) / (2 * h), 1e-9);
      EXPECT_NEAR(d2P[a], (dPp[a] - dPm[a]) / (2 * h), 1e-8);
    }
  }
}

TEST(Quaternion, PrintedSelfCheckShowsSmallDifferences) {
  double p[4] = {0.3, -0.2, 0.5, 0.8}, B[16], u[3] = {0.1, -0.2, 0.15};
  rig_orientation_basis(B, p, 4);
  testing::internal::CaptureStdout();
  rig_check_quat_tangent(B, u);
  std::string out = testing::internal::GetCapturedStdout();
  // Finding the text at position 0 with rfind limited to position 0 is a test for how the output
  // starts.
  EXPECT_EQ(out.rfind("U:\n", 0), 0u);
  EXPECT_NE(out.find("A(2,1):\n"), std::string::npos);
  EXPECT_LT(largest_printed_max(out, "max="), 1e-8);
  // The caller's u must hold its exact values after the check.
  EXPECT_EQ(u[0], 0.1);
  EXPECT_EQ(u[2], 0.15);
}

// ------------------------------------------------------------ superposition
std::vector<double> sample_structure(int n, unsigned seed) {
  // The generator is local, so a given n and seed reproduce the same structure; different seeds
  // give unrelated ones.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-2, 2);
  std::vector<double> x(3 * n);
  for (double& v : x) v = d(rng);
  return x;
}

// Y_i = R^T-turned X_i (row-vector form x R) plus a shift.
std::vector<double> turned_and_shifted(const std::vector<double>& X, const double* R, const double* t) {
  std::vector<double> Y(X.size());
  for (size_t i = 0; i < X.size() / 3; ++i)
    for (int b = 0; b < 3; ++b)
      Y[3 * i + b] = X[3 * i] * R[b] + X[3 * i + 1] * R[3 + b] + X[3 * i + 2] * R[6 + b] + t[b];
  return Y;
}

TEST(Superposition, RecoversKnownRotationAndTranslation) {
  const int n = 7;
  std::vector<double> X = sample_structure(n, 21);
  // The axis has length sqrt(0.98), so it is divided by an below to make q a unit quaternion;
  // otherwise R would carry a scale factor.
  double axis[3] = {0.3, -0.5, 0.8}, an = std::sqrt(0.09 + 0.25 + 0.64), t = 30.0 * kPiQuaternion / 180.0;
  double q[4] = {std::sin(t / 2) * axis[0] / an, std::sin(t / 2) * axis[1] / an,
                 std::sin(t / 2) * axis[2] / an, std::cos(t / 2)};
  double R[9], shift[3] = {1.5, -0.7, 2.2};
  rig_quat_to_matrix(R, q);
  std::vector<double> Y = turned_and_shifted(X, R, shift);
  std::vector<double> dX(3 * n), dY(3 * n);
  double value;
  EXPECT_EQ(rig_superpose_iterative(&value, dX.data(), dY.data(), X.data(), Y.data(), nullptr, n, 0), 0);
  // The value is quadratic in the remaining distances, so 1e-20 here corresponds to about 1e-10 in
  // the coordinates. The gradients vanish too, because a perfect fit is the minimum of a sum of
  // squares.
  EXPECT_NEAR(value, 0.0, 1e-20);
  for (int k = 0; k < 3 * n; ++k) {
    EXPECT_NEAR(dX[k], 0.0, 1e-10);
    EXPECT_NEAR(dY[k], 0.0, 1e-10);
  }
  // Applied: X is turned onto Y about its centroid and lands at the origin;
  // adding Y's centroid recovers Y (rotation and translation).
  std::vector<double> Xm = X;
  EXPECT_EQ(rig_superpose_iterative(&value, nullptr, nullptr, Xm.data(), Y.data(), nullptr, n, 1), 0);
  double cy[3] = {0, 0, 0}, cx[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) {
      cy[a] += Y[3 * i + a] / n;
      cx[a] += Xm[3 * i + a] / n;
    }
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(cx[a], 0.0, 1e-14);
  for (int k = 0; k < 3 * n; ++k) EXPECT_NEAR(Xm[k] + cy[k % 3], Y[k], 1e-10);
  // Identical structures: zero, converged.
  EXPECT_EQ(rig_superpose_iterative_value(&value, Y.data(), Y.data(), nullptr, n), 0);
  EXPECT_NEAR(value, 0.0, 1e-24);
}

TEST(Superposition, GradientsMatchFiniteDifferencesWithWeights) {
  const int n = 6;
  std::vector<double> X = sample_structure(n, 31), Y = sample_structure(n, 32);
  const double w[n] = {1.0, 0.5, 2.0, 0.0, 1.5, 0.7};
  // The cast gives both list elements the same type, const double*; a bare nullptr would prevent
  // the list type from being deduced.
  for (const double* weights : {static_cast<const double*>(nullptr), w}) {
    std::vector<double> dX(3 * n), dY(3 * n);
    double value;
    // The routine can overwrite its X argument, so it gets a copy that is then compared with the
    // original.
    std::vector<double> Xc = X;
    EXPECT_EQ(rig_superpose_iterative(&value, dX.data(), dY.data(), Xc.data(), Y.data(), weights, n, 0), 0);
    EXPECT_EQ(Xc, X);  // not moved without apply
    EXPECT_GT(value, 0.1);
    const double h = 1e-5;
    double sum_x[3] = {0, 0, 0}, sum_y[3] = {0, 0, 0};
    for (int part = 0; part < 2; ++part) {
      // Z refers to X or Y itself, so the shifts below reach the superposition directly. Each
      // coordinate must be put back before the next one is moved, or later differences would
      // belong to another structure.
      std::vector<double>& Z = part == 0 ? X : Y;
      const std::vector<double>& dZ = part == 0 ? dX : dY;
      for (int k = 0; k < 3 * n; ++k) {
        double z = Z[k], vp, vm;
        Z[k] = z + h;
        rig_superpose_iterative_value(&vp, X.data(), Y.data(), weights, n);
        Z[k] = z - h;
        rig_superpose_iterative_value(&vm, X.data(), Y.data(), weights, n);
        Z[k] = z;
        EXPECT_NEAR(dZ[k], (vp - vm) / (2 * h), 1e-7) << part << " " << k;
        // not (part == 0 ? sum_x : sum_y)[k % 3]: g++ 12 with -fsanitize=undefined
        // evaluates k % 3 in one arm only and reuses a stale value in the other
        double* sum = part == 0 ? sum_x : sum_y;
        sum[k % 3] += dZ[k];
      }
    }
    // Shifting either structure as a whole leaves the value unchanged, so the gradients of each
    // structure sum to zero over its atoms.
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(sum_x[a], 0.0, 1e-12);
      EXPECT_NEAR(sum_y[a], 0.0, 1e-12);
    }
    if (weights)  // a zero weight removes the atom
      for (int a = 0; a < 3; ++a) {
        // Atom 3 has weight w[3] = 0, and its coordinates are elements 9 to 11.
        EXPECT_EQ(dX[9 + a], 0.0);
        EXPECT_EQ(dY[9 + a], 0.0);
      }
  }
}

TEST(Superposition, MirrorImageApplyAndNullGradients) {
  const int n = 5;
  std::vector<double> Y = sample_structure(n, 41), X = Y;
  for (int i = 0; i < n; ++i) X[3 * i + 2] = -X[3 * i + 2];  // mirror image
  double value, again;
  // The fill value 9.0 shows whether anything is written to dY.
  std::vector<double> dY(3 * n, 9.0);
  rig_superpose_iterative(&value, nullptr, dY.data(), X.data(), Y.data(), nullptr, n, 0);
  // No proper rotation carries this structure onto its mirror image, so a misfit must remain.
  EXPECT_GT(value, 1e-3);
  for (double v : dY) EXPECT_EQ(v, 9.0);  // dX null: nothing written
  // After apply a second call finds the identity and the same value.
  std::vector<double> Xm = X;
  rig_superpose_iterative(&value, nullptr, nullptr, Xm.data(), Y.data(), nullptr, n, 1);
  std::vector<double> Xn = Xm;
  rig_superpose_iterative(&again, nullptr, nullptr, Xn.data(), Y.data(), nullptr, n, 1);
  EXPECT_NEAR(again, value, 1e-12);
  for (int k = 0; k < 3 * n; ++k) EXPECT_NEAR(Xn[k], Xm[k], 1e-9);
}

TEST(Superposition, TangentTermsAndPrintedChecks) {
  ensure_pool_quaternion();
  const int n = 5;
  std::vector<double> X = sample_structure(n, 51), Y = sample_structure(n, 52);
  const double w[n] = {1.0, 0.5, 2.0, 1.0, 0.3};
  double p[4] = {0.1, 0.7, -0.2, 0.6}, B[16], u[3] = {0.1, 0.05, -0.2};
  rig_orientation_basis(B, p, 4);
  double f, g[3], H[6], q[4];
  // The quaternion belonging to u is stored in q and used again for the rotation at the end of
  // this test.
  rig_superpose_at_tangent(&f, g, H, nullptr, nullptr, X.data(), Y.data(), w, q, B, u, n);
  const double h = 1e-5;
  for (int k = 0; k < 3; ++k) {
    double up[3] = {u[0], u[1], u[2]}, um[3] = {u[0], u[1], u[2]}, fp, fm, gp[3], gm[3];
    up[k] += h;
    um[k] -= h;
    // The shifted calls also return gradients, since the Hessian is compared with differences of
    // gp and gm rather than second differences of the value.
    rig_superpose_at_tangent(&fp, gp, nullptr, nullptr, nullptr, X.data(), Y.data(), w, nullptr, B, up, n);
    rig_superpose_at_tangent(&fm, gm, nullptr, nullptr, nullptr, X.data(), Y.data(), w, nullptr, B, um, n);
    EXPECT_NEAR(g[k], (fp - fm) / (2 * h), 1e-7);
    for (int j = 0; j < 3; ++j) {
      int hi = j > k ? j : k, lo = j > k ? k : j;
      EXPECT_NEAR(H[hi * (hi + 1) / 2 + lo], (gp[j] - gm[j]) / (2 * h), 1e-6);
    }
  }
  testing::internal::CaptureStdout();
  rig_check_superpose_tangent(X.data(), Y.data(), w, B, u, n);
  rig_check_superpose_gradient(X.data(), Y.data(), w, n);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("f=", 0), 0u);
  EXPECT_NE(out.find("fzy: "), std::string::npos);
  EXPECT_NE(out.find("fxb: 15: "), std::string::npos);
  EXPECT_LT(largest_printed_max(out, "fxmax="), 1e-6);
  // Rotating by a quaternion about the weighted centroid.
  std::vector<double> Z = X;
  // The structure is left centred at the origin, not put back at its old weighted centroid, which
  // is why the sums below vanish.
  rig_rotate_by_quat(Z.data(), w, q, n);
  double c[3] = {0, 0, 0}, W = 0;
  for (int i = 0; i < n; ++i) {
    W += w[i];
    for (int a = 0; a < 3; ++a) c[a] += w[i] * Z[3 * i + a];
  }
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(c[a] / W, 0.0, 1e-14);
}

}  // namespace
}  // namespace kelvane
