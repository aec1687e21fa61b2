// Rigid-body coordinates of a dimer: frames and kinds of the two molecules,
// the pose of molecule 2 and the transform from rigid-body coordinates to
// Cartesian coordinates with its first and second derivatives.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "geometry/rigid/dimer.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "molecule/quaternion.h"

namespace kelvane {

namespace {

// Compared with moments of unit-weight points, so it is in squared length units of the
// coordinates. Two atoms 2 apart have moments 0, 2 and 2, which counts as linear.
constexpr double kKindThreshold = 1e-6;

// Principal frame of n points: centroid, axes as rows (ascending moments,
// right-handed), moments and radius.
void principal_frame(double* centre, double* axes, double* moments, double* radius, const double* p,
                     int32_t n) {
  // The mean is unweighted, so no masses enter the frame. n must be at least 1, since the sums are
  // divided by it.
  double c[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < 3; ++k) c[k] += p[3 * i + k];
  for (double& v : c) v /= n;
  double T[6] = {0, 0, 0, 0, 0, 0};  // packed xx, xy, yy, xz, yz, zz
  double largest = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = p[3 * i] - c[0], y = p[3 * i + 1] - c[1], z = p[3 * i + 2] - c[2];
    T[0] += y * y + z * z;
    T[2] += x * x + z * z;
    T[5] += x * x + y * y;
    T[1] -= x * y;
    T[3] -= x * z;
    T[4] -= y * z;
    largest = std::fmax(largest, std::sqrt(x * x + y * y + z * z));
  }
  la_jacobi_eigen(T, axes, moments, 3, 0);
  const double* a = axes;
  const double* b = axes + 3;
  const double* d = axes + 6;
  const double triple = a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                        a[2] * (b[0] * d[1] - b[1] * d[0]);
  // An eigenvector's sign is free, so turning the first axis round makes the rows a proper
  // rotation without changing the moments.
  if (triple < 0.0)
    for (int32_t k = 0; k < 3; ++k) axes[k] = -axes[k];
  std::memcpy(centre, c, sizeof c);
  *radius = largest;
}

// 0 atom, 1 linear, 2 non-linear.
int32_t body_kind(const double* moments) {
  // This relies on ascending moments: the largest one being tiny means all are. The atom test has
  // to come first because an atom would also pass the linear one.
  if (moments[2] < kKindThreshold) return 0;
  if (moments[0] < kKindThreshold) return 1;
  return 2;
}

inline void cross3(double* out, const double* a, const double* b) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// out = F (x - c), F rows.
inline void to_frame(double* out, const double* F, const double* x, const double* c) {
  const double d[3] = {x[0] - c[0], x[1] - c[1], x[2] - c[2]};
  for (int32_t r = 0; r < 3; ++r) out[r] = F[3 * r] * d[0] + F[3 * r + 1] * d[1] + F[3 * r + 2] * d[2];
}

void print_row(const char* label, const double* v) {
  std::printf("%s", label);
  vec_print_matrix(v, 1, 3, 0);
}

// p M for a row vector p.
inline void row_times(double* out, const double* p, const double* M) {
  for (int32_t j = 0; j < 3; ++j) out[j] = p[0] * M[j] + p[1] * M[3 + j] + p[2] * M[6 + j];
}

// Translation components of the coordinate vector: which pose position
// entries the nt coordinates hold.
inline int32_t translation_slot(int32_t nt, int32_t k) { return nt == 3 ? k : (nt == 2 ? 2 * k : 2); }

}  // namespace

void rig_quat_from_matrix(double* q, const double* M) {
  // K is the packed symmetric 4x4 matrix whose eigenvector of largest eigenvalue is the wanted
  // quaternion. For the identity K is diag(-1, -1, -1, 3) and the last row of V gives (0, 0, 0,
  // 1). No component is divided by, so half turns need no special case.
  double K[10] = {M[0] - M[4] - M[8], M[1] + M[3], M[4] - M[8] - M[0], M[2] + M[6], M[5] + M[7],
                  M[8] - M[0] - M[4], M[5] - M[7], M[6] - M[2], M[1] - M[3], M[0] + M[4] + M[8]};
  double V[16], e[4];
  la_jacobi_eigen(K, V, e, 4, 0);
  const double sign = V[15] < 0.0 ? -1.0 : 1.0;
  for (int32_t k = 0; k < 4; ++k) q[k] = sign * V[12 + k];
}

void rig_frame_from_direction(double* M, const double* v, double phi) {
  const double a = v[0], b = v[1], c = v[2];
  const double s = a * a + b * b;
  // The general form divides by s, so directions along z take the other branch. For v = (1, 0, 0)
  // the rows are (0, 0, -1), (0, 1, 0) and (1, 0, 0).
  if (s > 0.0) {
    const double m[9] = {(b * b + a * a * c) / s, a * b * (c - 1.0) / s, -a,
                         a * b * (c - 1.0) / s,   (a * a + b * b * c) / s, -b,
                         a,                       b,                       c};
    std::memcpy(M, m, sizeof m);
  } else {
    // Both signs give determinant +1: flipping z alone would be a mirror image, so x flips with
    // it.
    const double sigma = c > 0.0 ? 1.0 : -1.0;
    const double m[9] = {sigma, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, sigma};
    std::memcpy(M, m, sizeof m);
  }
  if (phi != 0.0 || std::isnan(phi)) {
    const double co = std::cos(phi), si = std::sin(phi);
    for (int32_t r = 0; r < 3; ++r) {
      const double m0 = M[3 * r], m1 = M[3 * r + 1];
      M[3 * r] = co * m0 - si * m1;
      M[3 * r + 1] = si * m0 + co * m1;
    }
  }
}

void rig_axis_angle_matrix(double* R, const double* u, double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) R[3 * i + j] = (i == j ? c : 0.0) + (1.0 - c) * u[i] * u[j];
  // The signs suit row vectors: for u = z and a quarter turn, (1, 0, 0) R is (0, 1, 0).
  R[1] += s * u[2];
  R[2] -= s * u[1];
  R[3] -= s * u[2];
  R[5] += s * u[0];
  R[6] += s * u[1];
  R[7] -= s * u[0];
}

void rig_dimer_set_up(const double* xyz, double* body, double* pose, double* radius1, double* radius2,
                      int32_t* nt, int32_t* nr, int32_t N1, int32_t N2) {
  double c1[3], A1[9], m1[3];
  principal_frame(c1, A1, m1, radius1, xyz, N1);
  print_row("a:", m1);
  const int32_t kind1 = body_kind(m1);
  *nt = kind1 == 0 ? 1 : (kind1 == 1 ? 2 : 3);

  // Mean position of molecule 2, relative to molecule 1's centroid.
  double v[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < N2; ++i)
    for (int32_t k = 0; k < 3; ++k) v[k] += xyz[3 * (N1 + i) + k];
  for (int32_t k = 0; k < 3; ++k) v[k] = v[k] / N2 - c1[k];
  if (kind1 == 1) {
    // Molecule 2's centroid into the xz plane, on the +x side.
    const double a[3] = {A1[0], A1[1], A1[2]};
    double av = a[0] * v[0] + a[1] * v[1] + a[2] * v[2];
    for (int32_t k = 0; k < 3; ++k) v[k] -= av * a[k];
    // Molecule 2 sits on the axis and gives no x direction. The coordinate axis with the smallest
    // component along a is used instead; after the projection it keeps a length of at least
    // sqrt(2/3), so the normalisation below does not divide by a tiny number.
    if (std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) < 1e-6) {
      int32_t axis = 0;
      for (int32_t k = 1; k < 3; ++k)
        if (std::fabs(a[k]) < std::fabs(a[axis])) axis = k;
      for (int32_t k = 0; k < 3; ++k) v[k] = k == axis ? 1.0 : 0.0;
      av = a[axis];
      for (int32_t k = 0; k < 3; ++k) v[k] -= av * a[k];
    }
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& x : v) x /= len;
    double w[3];
    cross3(w, a, v);
    // Rows v, a x v, a are right-handed, and the molecular axis becomes z.
    const double F[9] = {v[0], v[1], v[2], w[0], w[1], w[2], a[0], a[1], a[2]};
    std::memcpy(A1, F, sizeof F);
  } else if (kind1 == 0) {
    // An atom: turn the frame so that molecule 2 lies on +z (a pose along z
    // is all that one translation coordinate can hold).
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0.0) {
      const double u[3] = {v[0] / len, v[1] / len, v[2] / len};
      double F[9];
      rig_frame_from_direction(F, u, 0.0);
      std::memcpy(A1, F, sizeof F);
    }
  }
  for (int32_t i = 0; i < N1 + N2; ++i) to_frame(body + 3 * i, A1, xyz + 3 * i, c1);

  double c2[3], A2[9], m2[3];
  // A copy, because the last loop writes molecule 2's final body coordinates over this range.
  std::vector<double> b2(body + 3 * N1, body + 3 * (N1 + N2));
  principal_frame(c2, A2, m2, radius2, b2.data(), N2);
  print_row("o:", c2);
  print_row("a:", m2);
  const int32_t kind2 = body_kind(m2);
  *nr = kind2 == 0 ? 0 : (kind2 == 1 ? 2 : 3);
  // Two linear molecules get 3 + 2 coordinates. One combination of the five, a turn of molecule 2
  // about molecule 1's axis, leaves all distances as they are.
  if (kind2 == 1 && *nt == 2) *nt = 3;

  pose[0] = c2[0];
  pose[1] = c2[1];
  pose[2] = c2[2];
  if (*nr == 3) {
    // The body coordinates are A2 (x - c2), so multiplying them by M = A2 as row vectors restores
    // the atoms.
    rig_quat_from_matrix(pose + 3, A2);
  } else if (*nr == 2) {
    pose[3] = A2[0];
    pose[4] = A2[1];
    pose[5] = A2[2];
    pose[6] = 0.0;
    // With the swap the molecular axis is row 2, so the atoms lie along body z, which is the row
    // of M the transform fills from the direction.
    for (int32_t k = 0; k < 3; ++k) std::swap(A2[k], A2[6 + k]);
  } else {
    for (int32_t k = 3; k < 7; ++k) pose[k] = 0.0;
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(A2, I, sizeof I);
  }
  for (int32_t i = 0; i < N2; ++i) to_frame(body + 3 * (N1 + i), A2, b2.data() + 3 * i, c2);
}

void rig_dimer_transform(double* X, double* dX, double* d2X, const double* body, double* pose,
                         double* basis, double* coords, int32_t nt, int32_t nr, int32_t n) {
  if (n == -1) {
    // nt = 2 takes pose[0] and pose[2], nt = 1 takes pose[2]; the entries left out are not carried
    // over.
    for (int32_t k = 0; k < nt; ++k) coords[k] = pose[translation_slot(nt, k)];
    if (nr == 3 || nr == 2) {
      rig_orientation_basis(basis, pose + 3, nr + 1);
      // The basis has just been built at this orientation, so its tangent coordinates start from
      // zero.
      for (int32_t k = 0; k < nr; ++k) coords[nt + k] = 0.0;
    }
    return;
  }
  if (n == -2) {
    for (int32_t k = 0; k < 7; ++k) pose[k] = 0.0;
    for (int32_t k = 0; k < nt; ++k) pose[translation_slot(nt, k)] = coords[k];
    const int32_t m = nr + 1;
    // This is the first-order change at the reference, a difference and not a pose: row 0 of the
    // basis takes no part, and nothing is normalised.
    for (int32_t k = 1; k <= nr; ++k)
      for (int32_t c = 0; c < m; ++c) pose[3 + c] += coords[nt + k - 1] * basis[m * k + c];
    return;
  }

  double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double dM[27] = {}, d2M[54] = {};
  double T[3] = {0.0, 0.0, 0.0};
  if (coords != nullptr) {
    double orientation[4] = {0.0, 0.0, 0.0, 0.0};
    for (int32_t k = 0; k < nt; ++k) T[translation_slot(nt, k)] = coords[k];
    if (nr == 3) {
      rig_quat_from_tangent(M, dM, d2M, orientation, basis, coords + nt);
    } else if (nr == 2) {
      rig_direction_from_tangent(M, dM, d2M, orientation, basis, coords + nt);
      orientation[3] = 0.0;
    }
    if (pose != nullptr) {
      std::memcpy(pose, T, sizeof T);
      std::memcpy(pose + 3, orientation, sizeof orientation);
    }
  } else {
    std::memcpy(T, pose, sizeof T);
    if (nr == 3) {
      const double* q = pose + 3;
      // The pose's orientation may have any length but zero, as it is normalised here.
      const double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
      const double u[4] = {q[0] / len, q[1] / len, q[2] / len, q[3] / len};
      rig_quat_to_matrix(M, u);
    } else if (nr == 2) {
      const double* u = pose + 3;
      const double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
      const double m[9] = {0, 0, 0, 0, 0, 0, u[0] / len, u[1] / len, u[2] / len};
      std::memcpy(M, m, sizeof m);
    }
  }
  // A null X also skips dX and d2X, so such a call does no more than update the pose.
  if (X == nullptr) return;
  for (int32_t i = 0; i < n; ++i) {
    row_times(X + 3 * i, body + 3 * i, M);
    for (int32_t k = 0; k < 3; ++k) X[3 * i + k] += T[k];
  }
  if (coords == nullptr) return;
  const int32_t h = nt + nr;
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  if (dX != nullptr) {
    for (int32_t k = 0; k < nt; ++k) {
      double* block = dX + k * n3;
      const int32_t slot = translation_slot(nt, k);
      for (int32_t i = 0; i < n; ++i)
        for (int32_t c = 0; c < 3; ++c) block[3 * i + c] = c == slot ? 1.0 : 0.0;
    }
    for (int32_t k = 0; k < nr; ++k)
      for (int32_t i = 0; i < n; ++i) row_times(dX + (nt + k) * n3 + 3 * i, body + 3 * i, dM + 9 * k);
  }
  if (d2X != nullptr) {
    for (int32_t I = 0; I < h; ++I)
      for (int32_t J = 0; J <= I; ++J) {
        double* block = d2X + (I * (I + 1) / 2 + J) * n3;
        // J <= I, so this catches all pairs with a translation, whose second derivatives vanish.
        // With nt = nr = 3, 15 of the 21 blocks are zero; I = 4, J = 3 is block 13 and takes
        // matrix 1 of d2M.
        if (J < nt) {
          for (int64_t c = 0; c < n3; ++c) block[c] = 0.0;
          continue;
        }
        const int32_t k = I - nt, l = J - nt;
        for (int32_t i = 0; i < n; ++i) row_times(block + 3 * i, body + 3 * i, d2M + 9 * (k * (k + 1) / 2 + l));
      }
  }
}

}  // namespace kelvane
