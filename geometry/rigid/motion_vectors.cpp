// Rigid-motion vectors of a placed molecule: three translations and three
// orthonormalised rotations about its centroid, with their first and second
// derivatives with respect to the parameters that move the molecule.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "geometry/rigid/dimer.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// A number with two first-derivative parts and their mixed second
// derivative: the Gram-Schmidt expressions evaluated once give the value and
// the exact derivatives of the same expressions.
struct Hyper {
  // A constant has all derivative parts zero. Giving d1 and d2 the same direction makes d12 the
  // pure second derivative along it.
  double v = 0.0, d1 = 0.0, d2 = 0.0, d12 = 0.0;
};
inline Hyper operator+(Hyper a, Hyper b) { return {a.v + b.v, a.d1 + b.d1, a.d2 + b.d2, a.d12 + b.d12}; }
inline Hyper operator-(Hyper a, Hyper b) { return {a.v - b.v, a.d1 - b.d1, a.d2 - b.d2, a.d12 - b.d12}; }
inline Hyper operator-(Hyper a) { return {-a.v, -a.d1, -a.d2, -a.d12}; }
// Product rule; the mixed part needs all four terms. Squaring {3, 1, 1, 0} gives {9, 6, 6, 2}, the
// value and derivatives of x * x at 3.
inline Hyper operator*(Hyper a, Hyper b) {
  return {a.v * b.v, a.v * b.d1 + a.d1 * b.v, a.v * b.d2 + a.d2 * b.v,
          a.v * b.d12 + a.d1 * b.d2 + a.d2 * b.d1 + a.d12 * b.v};
}
// s^(-1/2): f' = -1/2 s^(-3/2), f'' = 3/4 s^(-5/2).
inline Hyper inverse_sqrt(Hyper s) {
  // Needs s.v > 0, which the callers ensure by comparing with tau first. For s.v = 4 this gives f
  // = 0.5, f1 = -0.0625 and f2 = 0.0234375.
  const double f = 1.0 / std::sqrt(s.v);
  const double f1 = -0.5 * f / s.v, f2 = 0.75 * f / (s.v * s.v);
  return {f, f1 * s.d1, f1 * s.d2, f1 * s.d12 + f2 * s.d1 * s.d2};
}

// Index into a packed lower triangle, the same for (i, j) and (j, i): (2, 1) and (1, 2) both give
// 4. The diagonal of a 3x3 matrix sits at 0, 2 and 5.
inline int32_t tri(int32_t i, int32_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// C = A B (3x3 times 3 x cols).
void mul3(double* C, const double* A, const double* B, int64_t cols) {
  // C must not overlap B, because each output row reads all three rows of B.
  for (int32_t r = 0; r < 3; ++r)
    for (int64_t c = 0; c < cols; ++c) C[r * cols + c] = A[3 * r] * B[c] + A[3 * r + 1] * B[cols + c] + A[3 * r + 2] * B[2 * cols + c];
}
// C += A B.
void mul3_add(double* C, const double* A, const double* B, int64_t cols) {
  for (int32_t r = 0; r < 3; ++r)
    for (int64_t c = 0; c < cols; ++c)
      C[r * cols + c] += A[3 * r] * B[c] + A[3 * r + 1] * B[cols + c] + A[3 * r + 2] * B[2 * cols + c];
}
// Packed symmetric part: P = A B^T + B A^T (A, B 3 x cols); with B null, A A^T.
void gram(double* P, const double* A, const double* B, int64_t cols) {
  // The two-matrix form is the derivative of A A^T when B is the derivative of A, so a diagonal
  // entry gets twice the product of the matching rows.
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double s = 0.0;
      if (B == nullptr) {
        for (int64_t c = 0; c < cols; ++c) s += A[i * cols + c] * A[j * cols + c];
      } else {
        for (int64_t c = 0; c < cols; ++c) s += A[i * cols + c] * B[j * cols + c] + B[i * cols + c] * A[j * cols + c];
      }
      P[tri(i, j)] = s;
    }
}
// P += A B^T + B A^T.
void gram_add(double* P, const double* A, const double* B, int64_t cols) {
  double Q[6];
  gram(Q, A, B, cols);
  for (int32_t k = 0; k < 6; ++k) P[k] += Q[k];
}

// Each row has 1/sqrt(n) in one Cartesian component of every atom, 0.5 for four atoms, which makes
// it a unit vector. The rows do not depend on the coordinates and so have no derivatives.
void translations(double* T, int32_t n) {
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  const double f = n > 0 ? 1.0 / std::sqrt(static_cast<double>(n)) : 0.0;
  for (int32_t k = 0; k < 3; ++k)
    for (int64_t c = 0; c < n3; ++c) T[k * n3 + c] = c % 3 == k ? f : 0.0;
}

}  // namespace

// Row k holds, for each atom, the cross product of axis k with its position relative to the
// centroid. Removing the centroid makes the rows orthogonal to the translations. The map is linear
// in xyz, so applied to a displacement it gives the derivative of the generators. With n below 1,
// L is left unwritten.
void rig_rotation_generators(double* L, const double* xyz, int32_t n) {
  if (n < 1) return;
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  double c[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < 3; ++k) c[k] += xyz[3 * i + k];
  for (double& v : c) v *= 1.0 / n;
  for (int32_t i = 0; i < n; ++i) {
    const double x = xyz[3 * i] - c[0], y = xyz[3 * i + 1] - c[1], z = xyz[3 * i + 2] - c[2];
    double* r0 = L + 3 * i;
    double* r1 = L + n3 + 3 * i;
    double* r2 = L + 2 * n3 + 3 * i;
    r0[0] = 0.0, r0[1] = -z, r0[2] = y;
    r1[0] = z, r1[1] = 0.0, r1[2] = -x;
    r2[0] = -y, r2[1] = x, r2[2] = 0.0;
  }
}

// Works from the packed overlap matrix M of three vectors and returns coefficients C whose rows
// combine them into orthonormal ones. Null derivative inputs count as zero and null derivative
// outputs are skipped, but C is required. Rows that cannot be formed stay zero, as for the third
// rotation of a linear molecule.
void rig_gram_schmidt3(double* C, double* dC1, double* dC2, double* d2C, const double* M,
                       const double* dM1, const double* dM2, const double* d2M, double tau) {
  for (double* out : {C, dC1, dC2, d2C})
    if (out != nullptr) std::memset(out, 0, 9 * sizeof(double));
  Hyper m[3][3];
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) {
      const int32_t k = tri(i, j);
      m[i][j] = {M[k], dM1 ? dM1[k] : 0.0, dM2 ? dM2[k] : 0.0, d2M ? d2M[k] : 0.0};
    }
  // Pivots by descending diagonal.
  int32_t p0 = 0;
  // The order is fixed from the original diagonal, before any projection, and a tie keeps the
  // lower index. For a diagonal of 2, 5, 3 the order is 1, 2, 0. The derivatives are those of the
  // expressions with this order held fixed.
  for (int32_t k = 1; k < 3; ++k)
    if (M[tri(k, k)] > M[tri(p0, p0)]) p0 = k;
  int32_t a = p0 == 0 ? 1 : 0, b = p0 == 2 ? 1 : 2;  // the other two, lower first
  if (p0 == 2) a = 1, b = 0;                          // index 1 precedes index 0 then
  const int32_t p1 = M[tri(b, b)] > M[tri(a, a)] ? b : a;
  const int32_t p2 = 3 - p0 - p1;
  Hyper c[3][3];
  auto store = [&]() {
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j) {
        C[3 * i + j] = c[i][j].v;
        if (dC1) dC1[3 * i + j] = c[i][j].d1;
        if (dC2) dC2[3 * i + j] = c[i][j].d2;
        if (d2C) d2C[3 * i + j] = c[i][j].d12;
      }
  };
  const Hyper s0 = m[p0][p0];
  // The pivot is a squared length. Stopping at or below tau avoids dividing by a vanishing norm;
  // store then writes the rows finished so far and zeros for the rest.
  if (s0.v <= tau) return store();
  c[0][p0] = inverse_sqrt(s0);
  // Minus the projection of the second vector on the first unit vector; s1 is the squared length
  // that remains. With diagonal entries 4 and 1 and overlap 1, a1 = -0.5 and s1 = 0.75.
  const Hyper a1 = -(c[0][p0] * m[p1][p0]);
  const Hyper s1 = m[p1][p1] - a1 * a1;
  if (s1.v <= tau) return store();
  const Hyper z1 = inverse_sqrt(s1);
  c[1][p1] = z1;
  c[1][p0] = c[0][p0] * a1 * z1;
  const Hyper a2 = -(c[0][p0] * m[p2][p0]);
  const Hyper b2 = -(c[1][p0] * m[p2][p0] + c[1][p1] * m[p2][p1]);
  // The first two new vectors are orthonormal, so the squares of both projections can simply be
  // subtracted.
  const Hyper s2 = m[p2][p2] - a2 * a2 - b2 * b2;
  if (s2.v <= tau) return store();
  const Hyper z = inverse_sqrt(s2);
  c[2][p2] = z;
  c[2][p1] = b2 * z * c[1][p1];
  // The first two rows are themselves combinations of the original vectors, so the coefficient of
  // p0 collects a contribution from each.
  c[2][p0] = (a2 * c[0][p0] + b2 * c[1][p0]) * z;
  store();
}

// The rotations are R = C L, with L the raw generators and C their orthonormalising coefficients;
// D1 and D2 follow from the product rule. d1 holds h rows of 3n numbers, and d2 one row for each
// pair k >= l, packed as k(k+1)/2 + l. A null d2 means the atoms move linearly with the
// parameters, and a null D2 skips the second derivatives. D1 is needed whenever h is positive.
void rig_motion_vectors(double* T, double* R, double* D1, double* D2, const double* xyz,
                        const double* d1, const double* d2, double eps, int32_t n, int32_t h) {
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  const int64_t block = 3 * n3;
  // Squared because it is compared with squared lengths of the generators.
  const double tau = eps * eps;
  std::vector<double> L(block, 0.0), dL(static_cast<size_t>(h > 0 ? h : 1) * block, 0.0), d2L(block, 0.0);
  rig_rotation_generators(L.data(), xyz, n);
  double M[6], C[9];
  gram(M, L.data(), nullptr, n3);
  rig_gram_schmidt3(C, nullptr, nullptr, nullptr, M, nullptr, nullptr, nullptr, tau);
  for (int32_t k = 0; k < h; ++k) rig_rotation_generators(dL.data() + k * block, d1 + k * n3, n);

  if (D2 != nullptr) {
    for (int32_t k = 0; k < h; ++k)
      for (int32_t l = 0; l <= k; ++l) {
        const double* dLk = dL.data() + k * block;
        const double* dLl = dL.data() + l * block;
        const int32_t pair = k * (k + 1) / 2 + l;
        double dMk[6], dMl[6], d2M[6], dCk[9], dCl[9], d2C[9];
        gram(dMk, L.data(), dLk, n3);
        gram(dMl, L.data(), dLl, n3);
        if (d2 != nullptr)
          rig_rotation_generators(d2L.data(), d2 + pair * n3, n);
        else
          std::fill(d2L.begin(), d2L.end(), 0.0);
        // The second derivative of L L^T has a part from the two first derivatives and a part from
        // the second derivative of L; the next line adds the latter.
        gram(d2M, dLl, dLk, n3);
        gram_add(d2M, L.data(), d2L.data(), n3);
        rig_gram_schmidt3(C, dCl, dCk, d2C, M, dMl, dMk, d2M, tau);
        double* out = D2 + pair * block;
        // These four calls are the terms of the second derivative of C L. Each mixed term pairs
        // the change of C along one parameter with the change of L along the other.
        mul3(out, C, d2L.data(), n3);
        mul3_add(out, dCk, dLl, n3);
        mul3_add(out, dCl, dLk, n3);
        mul3_add(out, d2C, L.data(), n3);
      }
  }
  for (int32_t k = 0; k < h; ++k) {
    const double* dLk = dL.data() + k * block;
    double dMk[6], dCk[9];
    gram(dMk, L.data(), dLk, n3);
    rig_gram_schmidt3(C, dCk, nullptr, nullptr, M, dMk, nullptr, nullptr, tau);
    mul3(D1 + k * block, C, dLk, n3);
    mul3_add(D1 + k * block, dCk, L.data(), n3);
  }
  // C may come from any of the calls above, since its values do not depend on the derivative
  // arguments.
  mul3(R, C, L.data(), n3);
  translations(T, n);
}

void rig_motion_vectors_second(double* T, double* R, double* D1, double* D2, const double* xyz,
                               const double* directions, double eps, int32_t n, int32_t m) {
  rig_motion_vectors(T, R, D1, D2, xyz, directions, nullptr, eps, n, m);
}

void rig_motion_vectors_first(double* T, double* R, double* D1, const double* xyz,
                              const double* directions, double eps, int32_t n, int32_t m) {
  rig_motion_vectors(T, R, D1, nullptr, xyz, directions, nullptr, eps, n, m);
}

// Places one body of n atoms inside arrays sized for total atoms, writing only the columns that
// start at atom first; the caller is responsible for the others. A null theta marks a fixed body:
// its coordinates are copied, and J, J2, D1 and D2 are not touched.
void rig_place_body(double* xyz, double* J, double* J2, double* T, double* R, double* D1, double* D2,
                    const double* body, const double* basis, const double* theta, int32_t nt, int32_t nr,
                    int32_t n, int32_t first, int32_t total) {
  const int32_t h = theta != nullptr ? nt + nr : 0;
  const int32_t pairs = h * (h + 1) / 2;
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  const int64_t cols = 3 * static_cast<int64_t>(total);
  const int64_t offset = 3 * static_cast<int64_t>(first);
  // One block holds all the work arrays, counted in rows of 3n numbers. With nt = nr = 3 there are
  // h = 6 parameters and 21 pairs, so 1 + 6 + 21 + 6 + 18 + 63 = 115 rows. The pointers below must
  // follow the same division.
  const int64_t size = n3 * (1 + h + pairs + 6 + 3 * h + 3 * pairs);
  double* Y = mem_take<double>(size > 0 ? size : 1);
  double* dY = Y + n3;
  double* d2Y = dY + h * n3;
  double* t = d2Y + pairs * n3;
  double* r = t + 3 * n3;
  double* e1 = r + 3 * n3;
  double* e2 = e1 + 3 * h * n3;
  if (theta != nullptr) {
    // Local copies are passed to the transform, so the caller's theta and basis cannot change. The
    // array limits nt + nr to 6.
    double coords[6];
    std::memcpy(coords, theta, sizeof(double) * h);
    double B[16];
    std::memcpy(B, basis, sizeof(double) * (nr == 3 ? 16 : (nr == 2 ? 9 : 0)));
    rig_dimer_transform(Y, dY, d2Y, body, nullptr, B, coords, nt, nr, n);
  } else {
    std::memcpy(Y, body, sizeof(double) * n3);
  }
  std::memcpy(xyz + offset, Y, sizeof(double) * n3);
  // Copies compact rows of 3n numbers into the wider rows of the whole system.
  auto put = [&](double* out, const double* in, int32_t rows) {
    for (int32_t k = 0; k < rows; ++k) std::memcpy(out + k * cols + offset, in + k * n3, sizeof(double) * n3);
  };
  if (theta != nullptr) {
    if (J != nullptr) put(J, dY, h);
    if (J2 != nullptr) put(J2, d2Y, pairs);
  }
  // For a fixed body h is 0, so only the plain translations and rotations are computed.
  rig_motion_vectors(t, r, e1, theta != nullptr && D2 != nullptr ? e2 : nullptr, Y, dY, d2Y, 1e-4, n, h);
  put(T, t, 3);
  put(R, r, 3);
  if (theta != nullptr) {
    put(D1, e1, 3 * h);
    if (D2 != nullptr) put(D2, e2, 3 * pairs);
  }
  mem_release(Y);
}

// Compares the analytic derivatives with central differences: D1 against displaced rotations and
// D2 against displaced first derivatives. It prints each matrix with its deviation and returns the
// largest deviation found.
double rig_check_motion_vectors(const double* xyz, const double* directions, double eps, int32_t n,
                                int32_t m) {
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  const int64_t block = 3 * n3;
  const int32_t pairs = m * (m + 1) / 2;
  std::vector<double> T(block), R(block), D1(m * block), D2(pairs * block);
  std::vector<double> Tp(block), Rp(block), D1p(m * block), Tm(block), Rm(block), D1m(m * block);
  std::vector<double> x(xyz, xyz + n3), diff(block);
  rig_motion_vectors_second(T.data(), R.data(), D1.data(), D2.data(), xyz, directions, eps, n, m);
  std::printf("r:\n");
  vec_print_matrix(xyz, static_cast<int32_t>(n3), 1, 0);
  std::printf("u:\n");
  vec_print_matrix(R.data(), static_cast<int32_t>(n3), 3, 0);
  double worst = 0.0;
  const double h = 1e-4;
  auto report = [&](const double* numeric_p, const double* numeric_m, const double* analytic) {
    double largest = 0.0;
    for (int64_t c = 0; c < block; ++c) {
      // The factor 5000 is 1 / (2h) for h = 1e-4, so the two must be changed together.
      diff[c] = (numeric_p[c] - numeric_m[c]) * 5000.0 - analytic[c];
      largest = std::fmax(largest, std::fabs(diff[c]));
    }
    std::printf("max=%5.0e:\n", largest);
    vec_print_matrix(diff.data(), static_cast<int32_t>(n3), 3, 0);
    worst = std::fmax(worst, largest);
  };
  for (int32_t i = 0; i < m; ++i) {
    const double* d = directions + i * n3;
    for (int64_t c = 0; c < n3; ++c) x[c] = xyz[c] + h * d[c];
    rig_motion_vectors_first(Tp.data(), Rp.data(), D1p.data(), x.data(), directions, eps, n, m);
    for (int64_t c = 0; c < n3; ++c) x[c] = xyz[c] - h * d[c];
    rig_motion_vectors_first(Tm.data(), Rm.data(), D1m.data(), x.data(), directions, eps, n, m);
    std::printf("x(%d):\n", i);
    vec_print_matrix(d, static_cast<int32_t>(n3), 1, 0);
    std::printf("v(%d):\n", i);
    vec_print_matrix(D1.data() + i * block, static_cast<int32_t>(n3), 3, 0);
    report(Rp.data(), Rm.data(), D1.data() + i * block);
    for (int32_t j = 0; j < m; ++j) {
      // The loops visit both (i, j) and (j, i), but D2 stores one block for the two, so the larger
      // index goes first: i = 1, j = 2 reads block 4. Differentiating in either order must
      // reproduce that same block.
      const int32_t a = i > j ? i : j, b = i > j ? j : i;
      const double* w = D2.data() + (a * (a + 1) / 2 + b) * block;
      std::printf("w(%d,%d):\n", i, j);
      vec_print_matrix(w, static_cast<int32_t>(n3), 3, 0);
      report(D1p.data() + j * block, D1m.data() + j * block, w);
    }
  }
  return worst;
}

// Converts A to a quaternion and back and returns the largest element of the difference. The
// printed u is the squared norm of the quaternion, 1 for a unit one.
double rig_check_quat_from_matrix(const double* A) {
  double q[4], Z[9], D[9];
  rig_quat_from_matrix(q, A);
  rig_quat_to_matrix(Z, q);
  double largest = 0.0;
  for (int32_t k = 0; k < 9; ++k) {
    D[k] = Z[k] - A[k];
    largest = std::fmax(largest, std::fabs(D[k]));
  }
  std::printf("A:\n");
  vec_print_matrix(A, 3, 3, 0);
  std::printf("Z:\n");
  vec_print_matrix(Z, 3, 3, 0);
  std::printf("u=%12.10lf\n", q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  std::printf("max=%5.0e\n", largest);
  vec_print_matrix(D, 3, 3, 0);
  return largest;
}

}  // namespace kelvane
