// Quaternion kernels, tangent-space maps and the superposition of two
// structures by a Newton iteration on a quaternion.
#include "molecule/quaternion.h"

#include <cmath>
#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// ================================================================ quaternions
void rig_quat_to_matrix(double* R, const double* q) {
  // q is (x, y, z, w), scalar last, and the matrix acts on row vectors as in turn_row: q = (0, 0,
  // s, s) with s = sqrt(1/2) gives R[1] = 1 and takes (1, 0, 0) to (0, 1, 0). Nothing is
  // normalised here, so q must have unit length; length 2 would give four times a rotation.
  double x = q[0], y = q[1], z = q[2], w = q[3];
  R[0] = x * x - y * y - z * z + w * w;
  R[1] = 2.0 * (x * y + z * w);
  R[2] = 2.0 * (z * x - y * w);
  R[3] = 2.0 * (x * y - z * w);
  R[4] = y * y - z * z - x * x + w * w;
  R[5] = 2.0 * (y * z + x * w);
  R[6] = 2.0 * (z * x + y * w);
  R[7] = 2.0 * (y * z - x * w);
  R[8] = z * z - x * x - y * y + w * w;
}

void rig_quat_matrix_derivative(double* D, const double* q, const double* p) {
  // R is quadratic in q, so its derivative along p is linear in both and unchanged when q and p
  // are swapped; p = q gives 2 R. rig_quat_from_tangent relies on this for first derivatives and,
  // with two tangent vectors, for second ones.
  double qx = q[0], qy = q[1], qz = q[2], qw = q[3];
  double px = p[0], py = p[1], pz = p[2], pw = p[3];
  D[0] = 2.0 * (qx * px - qy * py - qz * pz + qw * pw);
  D[4] = 2.0 * (qy * py - qz * pz - qx * px + qw * pw);
  D[8] = 2.0 * (qz * pz - qx * px - qy * py + qw * pw);
  D[1] = 2.0 * (qx * py + px * qy + qz * pw + pz * qw);
  D[3] = 2.0 * (qx * py + px * qy - qz * pw - pz * qw);
  D[2] = 2.0 * (qz * px + pz * qx - qy * pw - py * qw);
  D[6] = 2.0 * (qz * px + pz * qx + qy * pw + py * qw);
  D[5] = 2.0 * (qy * pz + py * qz + qx * pw + px * qw);
  D[7] = 2.0 * (qy * pz + py * qz - qx * pw - px * qw);
}

void rig_quat_fit_matrix(double* K, const double* M) {
  // K is the packed lower triangle of a symmetric 4 x 4 matrix for which q K q equals the sum of
  // R[i] * M[i], R being the matrix of q. For M the unit matrix K is diagonal with -1, -1, -1, 3,
  // so the unit q with the greatest sum is (0, 0, 0, 1), no rotation.
  K[0] = M[0] - M[4] - M[8];
  K[1] = M[1] + M[3];
  K[2] = M[4] - M[8] - M[0];
  K[3] = M[2] + M[6];
  K[4] = M[5] + M[7];
  K[5] = M[8] - M[0] - M[4];
  K[6] = M[5] - M[7];
  K[7] = M[6] - M[2];
  K[8] = M[1] - M[3];
  K[9] = M[0] + M[4] + M[8];
}

void rig_orientation_basis(double* B, const double* p, int32_t n) {
  // Row 0 becomes p over its length; the other rows start as unit vectors along the axes except c,
  // where p is largest. Leaving out that axis keeps the rows linearly independent. p must not be
  // zero.
  int32_t c = static_cast<int32_t>(vec_index_max_abs(p, n));
  vec_fill(B, 0.0, static_cast<int64_t>(n) * n);
  vec_copy(B, p, n);
  for (int32_t r = 1, j = 0; r < n; ++r, ++j) {
    // Steps over axis c: with n = 4 and c = 1, rows 1, 2, 3 start from axes 0, 2, 3.
    if (j == c) ++j;
    B[r * n + j] = 1.0;
  }
  vec_scale(B, 1.0 / std::sqrt(vec_dot(B, B, n)), n);
  for (int32_t r = 1; r < n; ++r) {
    double* row = B + r * n;
    // d tracks the squared length of the row: it starts at 1 and loses f * f per projection, which
    // holds because the earlier rows are already orthonormal.
    double d = vec_dot(row, row, n);
    for (int32_t e = 0; e < r; ++e) {
      const double* prev = B + e * n;
      double f = vec_dot(prev, row, n);
      vec_axpy(row, prev, -f, n);
      d -= f * f;
    }
    vec_scale(row, 1.0 / std::sqrt(d), n);
  }
}

namespace {

// Unit quaternion of the tangent coordinates u in the basis B, the tangent
// vectors t_k = dq/du_k and the pulled-back coordinates; returns c, the
// coefficient of b0, and s = u.u.
double quat_of_tangent(double* q, double* up, double* s_out, const double* B, const double* u) {
  double s = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  double c;
  // Inside the unit ball c completes q to unit length: u = (0.6, 0, 0) gives c = 0.8. From the
  // surface outwards u is pulled back to length 1 and c is 0; q is still a unit quaternion, but
  // the derivative formulas divide by c and so need s < 1.
  if (s < 1.0) {
    c = std::sqrt(1.0 - s);
    up[0] = u[0];
    up[1] = u[1];
    up[2] = u[2];
  } else {
    double r = std::sqrt(s);
    up[0] = u[0] / r;
    up[1] = u[1] / r;
    up[2] = u[2] / r;
    c = 0.0;
  }
  for (int a = 0; a < 4; ++a)
    q[a] = c * B[a] + up[0] * B[4 + a] + up[1] * B[8 + a] + up[2] * B[12 + a];
  *s_out = s;
  return c;
}

// t_k = b_{k+1} - (u'_k / c) b0 and the first-derivative blocks.
void quat_first_derivatives(double* t, double* dR, const double* q, const double* B,
                            const double* up, double c) {
  for (int k = 0; k < 3; ++k) {
    // Since c = sqrt(1 - u.u), its derivative is -u_k / c. The resulting t_k is orthogonal to q,
    // as the fixed length of q demands.
    double f = up[k] / c;
    for (int a = 0; a < 4; ++a) t[4 * k + a] = B[4 * (k + 1) + a] - f * B[a];
    rig_quat_matrix_derivative(dR + 9 * k, q, t + 4 * k);
  }
}

}  // namespace

void rig_quat_from_tangent(double* R, double* dR, double* d2R, double* q, const double* B,
                           const double* u) {
  // Without u, q is the input: a normalised copy gives R, q itself stays as it was, and dR and d2R
  // are not written.
  if (!u) {
    double qn[4];
    double f = 1.0 / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int a = 0; a < 4; ++a) qn[a] = q[a] * f;
    rig_quat_to_matrix(R, qn);
    return;
  }
  double qq[4], up[3], s;
  double c = quat_of_tangent(qq, up, &s, B, u);
  // Stored before the null checks, so a call with R null still returns the quaternion. d2R is
  // filled only when R and dR are wanted too.
  if (q) vec_copy(q, qq, 4);
  if (!R) return;
  rig_quat_to_matrix(R, qq);
  if (!dR) return;
  double t[12];
  quat_first_derivatives(t, dR, qq, B, up, c);
  if (!d2R) return;
  for (int i = 0, m = 0; i < 3; ++i) {
    for (int j = 0; j <= i; ++j, ++m) {
      // The second derivative of c, where c * (1 - s) is c cubed. The rest of q is linear in u, so
      // this factor on b0 is the whole second derivative of q. At u = 0 it is -1 for i = j and 0
      // otherwise.
      double f = -(up[i] * up[j] / (c * (1.0 - s)) + (i == j ? 1.0 / c : 0.0));
      double h[4], D1[9], D2[9];
      for (int a = 0; a < 4; ++a) h[a] = f * B[a];
      // Product rule on the quadratic R: D1 pairs two first derivatives of q, D2 pairs q with its
      // second derivative. The pair i >= j lands in block i * (i + 1) / 2 + j.
      rig_quat_matrix_derivative(D1, t + 4 * j, t + 4 * i);
      rig_quat_matrix_derivative(D2, qq, h);
      for (int a = 0; a < 9; ++a) d2R[9 * m + a] = D1[a] + D2[a];
    }
  }
}

void rig_quat_from_tangent_d1(double* R, double* dR, const double* B, const double* u) {
  double qq[4], up[3], s, t[12];
  double c = quat_of_tangent(qq, up, &s, B, u);
  if (!R) return;
  rig_quat_to_matrix(R, qq);
  if (dR) quat_first_derivatives(t, dR, qq, B, up, c);
}

void rig_direction_from_tangent(double* T, double* dT, double* d2T, double* v, const double* B,
                                const double* u) {
  // T is a 3 x 3 matrix with two zero rows and the unit direction as its third; the derivative
  // blocks have the same layout.
  vec_fill(T, 0.0, 6);
  if (!u) {
    double f = 1.0 / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int a = 0; a < 3; ++a) T[6 + a] = v[a] * f;
    return;
  }
  double uu = u[0] * u[0] + u[1] * u[1];
  // u must lie inside the unit circle: it is not pulled back as in quat_of_tangent, and the
  // derivatives divide by c.
  double c = std::sqrt(1.0 - u[0] * u[0] - u[1] * u[1]);
  for (int a = 0; a < 3; ++a) T[6 + a] = c * B[a] + u[0] * B[3 + a] + u[1] * B[6 + a];
  if (v) vec_copy(v, T + 6, 3);
  if (dT) {
    for (int k = 0; k < 2; ++k) {
      vec_fill(dT + 9 * k, 0.0, 6);
      for (int a = 0; a < 3; ++a) dT[9 * k + 6 + a] = B[3 * (k + 1) + a] - (u[k] / c) * B[a];
    }
  }
  if (d2T) {
    for (int i = 0, m = 0; i < 2; ++i) {
      for (int j = 0; j <= i; ++j, ++m) {
        double f = -(u[i] * u[j] / (c * (1.0 - uu)) + (i == j ? 1.0 / c : 0.0));
        vec_fill(d2T + 9 * m, 0.0, 6);
        for (int a = 0; a < 3; ++a) d2T[9 * m + 6 + a] = f * B[a];
      }
    }
  }
}

void rig_planar_direction_from_tangent(double* T, double* dT, double* d2T, double* v,
                                       const double* B, const double* u) {
  // The two-dimensional counterpart: T is 2 x 2 with a zero first row and the direction in the
  // second, and B holds its two basis vectors as rows.
  T[0] = T[1] = 0.0;
  if (!u) {
    double f = 1.0 / std::sqrt(v[0] * v[0] + v[1] * v[1]);
    T[2] = v[0] * f;
    T[3] = v[1] * f;
    return;
  }
  double u0 = u[0];
  double c = std::sqrt(1.0 - u0 * u0);
  T[2] = c * B[0] + u0 * B[2];
  T[3] = c * B[1] + u0 * B[3];
  if (v) vec_copy(v, T + 2, 2);
  if (dT) {
    dT[0] = dT[1] = 0.0;
    dT[2] = B[2] - (u0 / c) * B[0];
    dT[3] = B[3] - (u0 / c) * B[1];
  }
  if (d2T) {
    // Equal to -1 / c cubed: u0 = 0.6 has c = 0.8, and 1.25 + 0.703125 = 1.953125 = 1 / 0.512.
    double f = -(1.0 / c + u0 * u0 / (c * (1.0 - u0 * u0)));
    d2T[0] = d2T[1] = 0.0;
    d2T[2] = f * B[0];
    d2T[3] = f * B[1];
  }
}

namespace {

// Largest |a - b| over 9 values; diff = a - b.
double difference9(double* diff, const double* a, const double* b) {
  double m = 0.0;
  for (int i = 0; i < 9; ++i) {
    diff[i] = a[i] - b[i];
    if (std::fabs(diff[i]) > m) m = std::fabs(diff[i]);
  }
  return m;
}

}  // namespace

void rig_check_quat_tangent(const double* B, double* u) {
  const double h = 1e-5;
  const double inv2h = 49999.99999999999;
  double R[9], dR[27], d2R[54];
  std::printf("U:\n");
  vec_print_matrix(B, 4, -4, 8);
  rig_quat_from_tangent(R, dR, d2R, nullptr, B, u);
  std::printf("A:\n");
  vec_print_matrix(R, 3, -3, 8);
  for (int k = 0; k < 3; ++k) {
    double uk = u[k];
    double Rp[9], dRp[27], Rm[9], dRm[27], num[9], diff[9];
    // u is displaced in place and put back from the saved uk, so the caller finds it unchanged. It
    // must lie more than h inside the unit ball for the derivatives to exist on both sides.
    u[k] = uk + h;
    rig_quat_from_tangent_d1(Rp, dRp, B, u);
    u[k] = uk - h;
    rig_quat_from_tangent_d1(Rm, dRm, B, u);
    u[k] = uk;
    for (int a = 0; a < 9; ++a) num[a] = (Rp[a] - Rm[a]) * inv2h;
    std::printf("A(%d):\n", k);
    vec_print_matrix(dR + 9 * k, 3, -3, 8);
    std::printf("max=%5.0e\n", difference9(diff, num, dR + 9 * k));
    vec_print_matrix(diff, 3, -3, 8);
    for (int j = 0; j < 3; ++j) {
      for (int a = 0; a < 9; ++a) num[a] = (dRp[9 * j + a] - dRm[9 * j + a]) * inv2h;
      // d2R stores a symmetric pair once, the larger index first: j = 0, k = 2 is block 2 * 3 / 2
      // + 0 = 3.
      int hi = j > k ? j : k, lo = j > k ? k : j;
      const double* analytic = d2R + 9 * (hi * (hi + 1) / 2 + lo);
      std::printf("A(%d,%d):\n", j, k);
      vec_print_matrix(analytic, 3, -3, 8);
      std::printf("max=%5.0e\n", difference9(diff, num, analytic));
      vec_print_matrix(diff, 3, -3, 8);
    }
  }
}

// ============================================================== superposition
namespace {

// Weighted centroid of n points; returns the total weight.
double weighted_centroid(double* c, const double* X, const double* weights, int32_t n) {
  double W = 0.0, s[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i) {
    // Null weights count each point as 1. The total must not be zero, since it divides the sums.
    double w = weights ? weights[i] : 1.0;
    W += w;
    s[0] += w * X[3 * i];
    s[1] += w * X[3 * i + 1];
    s[2] += w * X[3 * i + 2];
  }
  double f = 1.0 / W;
  c[0] = s[0] * f;
  c[1] = s[1] * f;
  c[2] = s[2] * f;
  return W;
}

// x' = x R (row vector times matrix).
inline void turn_row(double* out, const double* x, const double* R) {
  // out must not overlap x, because out[0] is written before x[0] is read for the next component.
  for (int b = 0; b < 3; ++b) out[b] = x[0] * R[b] + x[1] * R[3 + b] + x[2] * R[6 + b];
}

inline double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The whole objective with its tangent terms and, with dX, gradients.
void superpose_terms(double* value, double* g, double* G, double* dX, double* dY,
                     const double* X, const double* Y, const double* weights, const double* R,
                     const double* D, int32_t n, int32_t ng, int32_t nh) {
  // The value is the weighted sum of |x R - y|^2 with both structures taken about their own
  // centroids, so a shift of either drops out. ng and nh set how many entries of g and rows of G
  // are formed; callers that want neither pass null with zero counts.
  double W = 0.0, sx[3] = {0.0, 0.0, 0.0}, sy[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i) {
    double w = weights ? weights[i] : 1.0;
    W += w;
    for (int a = 0; a < 3; ++a) {
      sx[a] += w * X[3 * i + a];
      sy[a] += w * Y[3 * i + a];
    }
  }
  double f = 1.0 / W, cx[3], cy[3];
  for (int a = 0; a < 3; ++a) {
    cx[a] = sx[a] * f;
    cy[a] = sy[a] * f;
  }
  double v = 0.0;
  vec_fill(g, 0.0, ng);
  vec_fill(G, 0.0, static_cast<int64_t>(nh) * (nh + 1) / 2);
  double sum_a[3] = {0.0, 0.0, 0.0}, sum_b[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i) {
    double w = weights ? weights[i] : 1.0;
    double x[3], y[3], xr[3], r[3];
    for (int a = 0; a < 3; ++a) {
      x[a] = X[3 * i + a] - cx[a];
      y[a] = Y[3 * i + a] - cy[a];
    }
    turn_row(xr, x, R);
    for (int a = 0; a < 3; ++a) r[a] = xr[a] - y[a];
    v += w * dot3(r, r);
    double dx[9][3];
    int32_t nd = ng > nh ? ng : nh;
    for (int32_t j = 0; j < nd; ++j) turn_row(dx[j], x, D + 9 * j);
    // With ng = 9 the first three entries are the gradient and the other six the part of the
    // Hessian due to the curvature of R. G is the part from products of first derivatives, packed
    // alike, so callers form the Hessian as G[k] + g[3 + k].
    for (int32_t j = 0; j < ng; ++j) g[j] += 2.0 * w * dot3(dx[j], r);
    for (int32_t p = 0, m = 0; p < nh; ++p)
      for (int32_t q = 0; q <= p; ++q, ++m) G[m] += 2.0 * w * dot3(dx[p], dx[q]);
    if (dX) {
      for (int a = 0; a < 3; ++a) {
        // The derivative by x is 2 w R r and by y it is -2 w r, with R held fixed.
        double ai = 2.0 * w * (R[3 * a] * r[0] + R[3 * a + 1] * r[1] + R[3 * a + 2] * r[2]);
        double bi = -2.0 * w * r[a];
        dX[3 * i + a] = ai;
        dY[3 * i + a] = bi;
        sum_a[a] += ai;
        sum_b[a] += bi;
      }
    }
  }
  *value = v;
  // Moving a point shifts the centroid by w / W of the move, and this takes that share off. The
  // weighted residuals sum to zero in exact arithmetic, so the correction is of rounding size and
  // makes each gradient sum to zero.
  if (dX) {
    for (int32_t i = 0; i < n; ++i) {
      double wf = (weights ? weights[i] : 1.0) / W;
      for (int a = 0; a < 3; ++a) {
        dX[3 * i + a] -= wf * sum_a[a];
        dY[3 * i + a] -= wf * sum_b[a];
      }
    }
  }
}

// Newton iteration for the best rotation; q ends as the best quaternion.
// Returns the length of the last trial step.
double superpose_iterate(double* q, const double* X, const double* Y, const double* weights,
                         int32_t n) {
  q[0] = q[1] = q[2] = 0.0;
  q[3] = 1.0;
  const double zero[3] = {0.0, 0.0, 0.0};
  double sigma = 0.0;
  for (int cycle = 0; cycle < 12; ++cycle) {
    double B[16], R[9], D[81], g[9], G[6], H[6], V[9], e[3], gt[3];
    // The basis is rebuilt around the current q in each cycle, so the derivatives are taken at u =
    // 0, where c = 1, far from the edge of the ball.
    rig_orientation_basis(B, q, 4);
    rig_quat_from_tangent(R, D, D + 27, nullptr, B, zero);
    double v_start;
    rig_superpose_tangent_terms(&v_start, g, G, X, Y, weights, R, D, n, 9, 3);
    for (int k = 0; k < 6; ++k) H[k] = G[k] + g[3 + k];
    la_jacobi_eigen(H, V, e, 3, 0);
    // The rows of V serve as eigenvectors: gt is the gradient along them, and the step s found
    // there is turned back into u below.
    for (int k = 0; k < 3; ++k) gt[k] = V[3 * k] * g[0] + V[3 * k + 1] * g[1] + V[3 * k + 2] * g[2];
    double rho = 0.5;
    for (int trial = 0; trial < 4; ++trial) {
      double s[3], u[3], v_trial;
      la_trust_region_step(s, gt, e, nullptr, nullptr, rho, 3);
      sigma = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
      for (int j = 0; j < 3; ++j) u[j] = s[0] * V[j] + s[1] * V[3 + j] + s[2] * V[6 + j];
      // This overwrites q on each trial, accepted or not. A retry still sets out from the start of
      // the cycle, because B keeps that point.
      rig_quat_from_tangent(R, nullptr, nullptr, q, B, u);
      rig_superpose_tangent_terms(&v_trial, nullptr, nullptr, X, Y, weights, R, nullptr, n, 0,
                                  0);
      // The small relative margin lets a rise of rounding size pass as no rise.
      bool accepted = v_trial - v_start <= 1e-8 * v_start;
      // Tested before acceptance: close to the minimum rounding can hide the decrease, and a tiny
      // step ends the search either way.
      if (sigma <= 1e-8) return sigma;
      if (accepted) break;
      // Half the length of the rejected step bounds the next trial. After four rejections the next
      // cycle goes on from the last trial.
      rho = sigma / 2.0;
    }
  }
  return sigma;
}

// Basis, rotation and derivative blocks at q with u = 0.
void blocks_at(double* R, double* D, const double* q) {
  const double zero[3] = {0.0, 0.0, 0.0};
  double B[16];
  // Row 0 of the basis is q normalised, so u = 0 reproduces the rotation of q itself.
  rig_orientation_basis(B, q, 4);
  rig_quat_from_tangent(R, D, D + 27, nullptr, B, zero);
}

}  // namespace

void rig_superpose_terms(double* value, double* g, double* G, double* dX, double* dY,
                         const double* X, const double* Y, const double* weights,
                         const double* R, const double* D, int32_t n, int32_t ng, int32_t nh) {
  superpose_terms(value, g, G, dX, dY, X, Y, weights, R, D, n, ng, nh);
}

void rig_superpose_tangent_terms(double* value, double* g, double* G, const double* X,
                                 const double* Y, const double* weights, const double* R,
                                 const double* D, int32_t n, int32_t ng, int32_t nh) {
  superpose_terms(value, g, G, nullptr, nullptr, X, Y, weights, R, D, n, ng, nh);
}

int32_t rig_superpose_iterative(double* value, double* dX, double* dY, double* X,
                                const double* Y, const double* weights, int32_t n,
                                int32_t apply) {
  double q[4];
  double sigma = superpose_iterate(q, X, Y, weights, n);
  if (apply) {
    double R[9];
    rig_quat_to_matrix(R, q);
    rig_rotate_about_centroid(X, weights, R, n);
    // X now carries the rotation, so q goes back to no rotation; the value and gradients below
    // then refer to the turned X.
    q[0] = q[1] = q[2] = 0.0;
    q[3] = 1.0;
  }
  double R[9], D[81], g[9], G[6];
  blocks_at(R, D, q);
  // The gradients treat R as fixed, which suffices at the minimum, where the value does not change
  // to first order with the rotation.
  superpose_terms(value, g, G, dX, dY, X, Y, weights, R, D, n, 9, 3);
  // A NaN step length fails the comparison and gives -1 too. The outputs are filled in either
  // case.
  return sigma <= 1e-8 ? 0 : -1;
}

int32_t rig_superpose_iterative_value(double* value, const double* X, const double* Y,
                                      const double* weights, int32_t n) {
  double q[4];
  double sigma = superpose_iterate(q, X, Y, weights, n);
  double R[9], D[81];
  blocks_at(R, D, q);
  superpose_terms(value, nullptr, nullptr, nullptr, nullptr, X, Y, weights, R, D, n, 0, 0);
  return sigma <= 1e-8 ? 0 : -1;
}

void rig_superpose_at_tangent(double* value, double* g, double* H, double* dX, double* dY,
                              const double* X, const double* Y, const double* weights,
                              double* q, const double* B, const double* u, int32_t n) {
  // D starts at zero because a null u leaves it unwritten: R then comes from q, and g and H come
  // out zero.
  double R[9], D[81] = {}, terms[9], G[6];
  rig_quat_from_tangent(R, (g || H) ? D : nullptr, H ? D + 27 : nullptr, q, B, u);
  // H needs all nine blocks even when g is null; g alone needs the three first-derivative blocks.
  int32_t ng = H ? 9 : g ? 3 : 0, nh = H ? 3 : 0;
  superpose_terms(value, terms, G, dX, dY, X, Y, weights, R, D, n, ng, nh);
  if (g) vec_copy(g, terms, 3);
  if (H)
    for (int k = 0; k < 6; ++k) H[k] = G[k] + terms[3 + k];
}

void rig_rotate_about_centroid(double* X, const double* weights, const double* R, int32_t n) {
  // Without points the total weight would be zero and the centroid undefined.
  if (n < 1) return;
  double c[3];
  weighted_centroid(c, X, weights, n);
  for (int32_t i = 0; i < n; ++i) {
    double x[3] = {X[3 * i] - c[0], X[3 * i + 1] - c[1], X[3 * i + 2] - c[2]};
    // The centroid is not added back, so the turned points end up centred on the origin.
    turn_row(X + 3 * i, x, R);
  }
}

void rig_rotate_by_quat(double* X, const double* weights, const double* q, int32_t n) {
  double R[9];
  // q must have unit length, or the points are also scaled by its squared length.
  rig_quat_to_matrix(R, q);
  rig_rotate_about_centroid(X, weights, R, n);
}

void rig_check_superpose_tangent(const double* X, const double* Y, const double* weights,
                                 const double* B, double* u, int32_t n) {
  const double h = 1e-4;
  double R[9], D[81], g[9], G[6], H[6], f;
  rig_quat_from_tangent(R, D, D + 27, nullptr, B, u);
  superpose_terms(&f, g, G, nullptr, nullptr, X, Y, weights, R, D, n, 9, 3);
  for (int k = 0; k < 6; ++k) H[k] = G[k] + g[3 + k];
  std::printf("f=%15.8lf\n", f);
  for (int k = 0; k < 3; ++k) {
    double uk = u[k], fp, fm, gp[3], gm[3];
    u[k] = uk + h;
    rig_quat_from_tangent(R, D, nullptr, nullptr, B, u);
    superpose_terms(&fp, gp, nullptr, nullptr, nullptr, X, Y, weights, R, D, n, 3, 0);
    u[k] = uk - h;
    rig_quat_from_tangent(R, D, nullptr, nullptr, B, u);
    superpose_terms(&fm, gm, nullptr, nullptr, nullptr, X, Y, weights, R, D, n, 3, 0);
    u[k] = uk;
    std::printf("f%c: %15.8lf (%15.8lf)\n", 'x' + k, g[k], g[k] - (fp - fm) / (2.0 * h));
    for (int j = 0; j < 3; ++j) {
      // 5000 is 1 / (2 h) for h = 1e-4. The line printed below shows this difference quotient and,
      // in brackets, the analytic value minus it.
      double num = (gp[j] - gm[j]) * 5000.0;
      int hi = k > j ? k : j, lo = k > j ? j : k;
      std::printf("f%c%c: %15.8lf (%15.8lf)\n", 'x' + k, 'x' + j, num,
                  H[hi * (hi + 1) / 2 + lo] - num);
    }
  }
}

void rig_check_superpose_gradient(double* X, double* Y, const double* weights, int32_t n) {
  const double h = 1e-4;
  // One block holds both gradients, dY being its second half, so releasing dX frees both.
  double* dX = mem_take<double>(6 * static_cast<int64_t>(n));
  double* dY = dX + 3 * static_cast<int64_t>(n);
  double f;
  rig_superpose_iterative(&f, dX, dY, X, Y, weights, n, 0);
  std::printf("f=%15.8lf\n", f);
  double largest = 0.0;
  for (int part = 0; part < 2; ++part) {
    double* Z = part == 0 ? X : Y;
    const double* dZ = part == 0 ? dX : dY;
    for (int32_t i = 0; i < 3 * n; ++i) {
      double z = Z[i], vp, vm;
      Z[i] = z + h;
      // The rotation is optimised afresh for each displaced coordinate, so the quotient includes
      // its response, which the analytic gradient leaves out as vanishing at the minimum.
      rig_superpose_iterative_value(&vp, X, Y, weights, n);
      Z[i] = z - h;
      rig_superpose_iterative_value(&vm, X, Y, weights, n);
      Z[i] = z;
      double num = (vp - vm) / (2.0 * h);
      std::printf("fx%c:%3d: %12.8lf (%12.8lf)\n", 'a' + part, i + 1, dZ[i], num - dZ[i]);
      if (std::fabs(num - dZ[i]) > largest) largest = std::fabs(num - dZ[i]);
    }
  }
  std::printf("fxmax=%5.0e\n", largest);
  mem_release(dX);
}

}  // namespace kelvane
