// Closed-form superposition and the matching of two structures under
// rotation, translation, permutation of equal-type atoms and inversion.
#include "molecule/match.h"

#include <algorithm>
#include <cmath>

#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline void cross3(double* r, const double* a, const double* b) {
  r[0] = a[1] * b[2] - a[2] * b[1];
  r[1] = a[2] * b[0] - a[0] * b[2];
  r[2] = a[0] * b[1] - a[1] * b[0];
}

// Weighted centroid of n points (weight 1 without weights).
void centroid(double* c, const double* X, const double* weights, int32_t n) {
  double W = 0.0, s[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i) {
    double w = weights ? weights[i] : 1.0;
    W += w;
    for (int a = 0; a < 3; ++a) s[a] += w * X[3 * i + a];
  }
  for (int a = 0; a < 3; ++a) c[a] = s[a] / W;
}

// The coordinate unit vector along which e has its smallest absolute
// component (the first such axis on ties): never parallel to a unit e.
void fallback_axis(double* f, const double* e) {
  int k = 0;
  for (int c = 1; c < 3; ++c)
    if (std::fabs(e[c]) < std::fabs(e[k])) k = c;
  f[0] = f[1] = f[2] = 0.0;
  f[k] = 1.0;
}

// Relative size below which the part of a vector orthogonal to an axis is
// taken as rounding noise: for atoms on a line that is not a coordinate axis
// the orthogonal parts come out as ~1e-16 in random directions, and a frame
// built on them is not orthogonal, which scrambles the assignment.
constexpr double kCollinear = 1e-12;

// e2 = the part of v orthogonal to e1, normalised, given P = v . e1;
// e3 = e1 x e2.  False when the squared length of that part is not above
// `noise` (zero, or rounding noise of a vector along e1).
bool complete_frame(double* e2, double* e3, const double* e1, const double* v, double P,
                    double noise) {
  double o[3] = {v[0] - P * e1[0], v[1] - P * e1[1], v[2] - P * e1[2]};
  double oo = dot3(o, o);
  if (oo <= noise) return false;
  double len = std::sqrt(oo);
  for (int a = 0; a < 3; ++a) e2[a] = o[a] / len;
  cross3(e3, e1, e2);
  return true;
}

// Keeps the smallest screening mismatch or distance seen (best < 0: none).
inline void record(double& best, double m) {
  if (best < 0.0 || m < best) best = m;
}

}  // namespace

void rig_correlation_matrix(double* M, const double* Y, const double* X, const double* weights,
                            int32_t n) {
  double cx[3], cy[3];
  vec_fill(M, 0.0, 9);
  if (n < 1) return;
  centroid(cx, X, weights, n);
  centroid(cy, Y, weights, n);
  for (int32_t i = 0; i < n; ++i) {
    double w = weights ? weights[i] : 1.0;
    double x[3], y[3];
    for (int a = 0; a < 3; ++a) {
      x[a] = X[3 * i + a] - cx[a];
      y[a] = Y[3 * i + a] - cy[a];
    }
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) M[3 * a + b] += w * x[a] * y[b];
  }
}

void rig_superpose_fixed_terms(double* value, double* dX, double* dY, const double* X,
                               const double* Y, const double* weights, const double* R,
                               int32_t n) {
  rig_superpose_terms(value, nullptr, nullptr, dX, dY, X, Y, weights, R, nullptr, n, 0, 0);
}

void rig_superpose_closed_form(double* value, double* dX, double* dY, double* X,
                               const double* Y, const double* weights, int32_t n,
                               int32_t apply) {
  double M[9], K[10], V[16], e[4], R[9];
  rig_correlation_matrix(M, Y, X, weights, n);
  rig_quat_fit_matrix(K, M);
  la_jacobi_eigen(K, V, e, 4, 0);
  double q[4] = {V[12], V[13], V[14], V[15]};
  if (q[3] < 0.0)
    for (double& c : q) c = -c;
  rig_quat_to_matrix(R, q);
  if (apply) {
    rig_rotate_about_centroid(X, weights, R, n);
    vec_fill(R, 0.0, 9);
    R[0] = R[4] = R[8] = 1.0;
  }
  rig_superpose_fixed_terms(value, dX, dY, X, Y, weights, R, n);
}

double rig_match_structures(int32_t* perm, const double* A, const double* B,
                            const int32_t* types_a, const int32_t* types_b, int32_t n,
                            int32_t mirror, double bound) {
  if (n < 1) return -1.0;
  if (perm)
    for (int32_t i = 0; i < n; ++i) perm[i] = i;
  if (n == 1) return 0.0;

  const int64_t n3 = 3 * static_cast<int64_t>(n);
  double* a = mem_take<double>(3 * n3);  // A' centred (and inverted), B' centred, A'' reordered
  double* b = a + n3;
  double* a2 = b + n3;
  int32_t* paired = mem_take<int32_t>(n);  // atom of B' paired with each atom of A', -1 free
  vec_copy(a, A, n3);
  vec_copy(b, B, n3);
  vec_centroid3(nullptr, a, n);
  vec_centroid3(nullptr, b, n);
  if (mirror) vec_scale(a, -1.0, n3);

  // Reference frame of A': the atom farthest from the centroid, then the atom
  // farthest from that axis (later atoms win ties).
  double e1[3] = {0.0, 0.0, 1.0}, e2[3], e3[3], r1 = 0.0;
  {
    double far = 0.0;
    int32_t f = -1;
    for (int32_t i = 0; i < n; ++i) {
      double d = dot3(a + 3 * i, a + 3 * i);
      if (d > 0.0 && d >= far) {
        far = d;
        f = i;
      }
    }
    if (f >= 0) {
      r1 = std::sqrt(far);
      for (int c = 0; c < 3; ++c) e1[c] = a[3 * f + c] / r1;
    }
  }
  double r2 = 1.0, p2;
  {
    const double a_noise = kCollinear * kCollinear * r1 * r1;
    double off = 0.0;
    int32_t s = -1;
    for (int32_t i = 0; i < n; ++i) {
      const double* ai = a + 3 * i;
      double p = dot3(ai, e1);
      double o[3] = {ai[0] - p * e1[0], ai[1] - p * e1[1], ai[2] - p * e1[2]};
      double d = dot3(o, o);
      if (d > 0.0 && d >= off) {
        off = d;
        s = i;
      }
    }
    double v[3];
    if (s >= 0 && off > a_noise) {
      for (int c = 0; c < 3; ++c) v[c] = a[3 * s + c];
      r2 = std::sqrt(dot3(v, v));
    } else {
      fallback_axis(v, e1);
    }
    p2 = dot3(v, e1);
    complete_frame(e2, e3, e1, v, p2, 0.0);
  }
  double b_noise = 0.0;
  for (int32_t k = 0; k < n; ++k) b_noise = std::max(b_noise, dot3(b + 3 * k, b + 3 * k));
  b_noise *= kCollinear * kCollinear;

  double best = -1.0;
  for (int32_t i = 0; i < n; ++i) {
    const double* bi = b + 3 * i;
    double f1[3] = {0.0, 0.0, 1.0};
    double len_i = std::sqrt(dot3(bi, bi));
    if (len_i > 0.0) {
      double m1 = std::fabs(len_i - r1);
      if (m1 > bound) {
        record(best, m1);
        continue;
      }
      for (int c = 0; c < 3; ++c) f1[c] = bi[c] / len_i;
    }
    bool assigned = false;
    for (int32_t j = 0; j <= n; ++j) {
      if (j == i) continue;
      double v[3], P;
      if (j < n) {
        const double* bj = b + 3 * j;
        P = dot3(bj, f1);
        double m2 = std::fabs(std::sqrt(dot3(bj, bj)) - r2) + std::fabs(P - p2);
        if (m2 > bound) {
          record(best, m2);
          continue;
        }
        for (int c = 0; c < 3; ++c) v[c] = bj[c];
      } else {
        if (assigned) continue;
        fallback_axis(v, f1);
        P = dot3(v, f1);
      }
      double f2[3], f3[3];
      if (!complete_frame(f2, f3, f1, v, P, b_noise)) continue;

      // Greedy assignment of every atom of B' (turned into A's frame) to the
      // nearest free atom of A' of its type.
      for (int32_t l = 0; l < n; ++l) paired[l] = -1;
      for (int32_t k = 0; k < n; ++k) {
        const double* bk = b + 3 * k;
        double s1 = dot3(f1, bk), s2 = dot3(f2, bk), s3 = dot3(f3, bk), t[3];
        for (int c = 0; c < 3; ++c) t[c] = e1[c] * s1 + e2[c] * s2 + e3[c] * s3;
        int32_t chosen = -1;
        double nearest = 0.0;
        for (int32_t l = 0; l < n; ++l) {
          if (paired[l] >= 0 || types_a[l] != types_b[k]) continue;
          const double* al = a + 3 * l;
          double d[3] = {al[0] - t[0], al[1] - t[1], al[2] - t[2]};
          double dd = dot3(d, d);
          if (chosen < 0 || dd < nearest) {
            chosen = l;
            nearest = dd;
          }
        }
        if (chosen < 0) {
          mem_release(a);
          return -1.0;
        }
        paired[chosen] = k;
      }
      assigned = true;

      for (int32_t l = 0; l < n; ++l) vec_copy(a2 + 3 * paired[l], a + 3 * l, 3);
      double value;
      rig_superpose_closed_form(&value, nullptr, nullptr, a2, b, nullptr, n, 0);
      double d = std::sqrt(value);
      if (best < 0.0 || d < best) {
        best = d;
        if (perm)
          for (int32_t l = 0; l < n; ++l) perm[l] = paired[l];
      }
    }
  }
  mem_release(a);
  return best;
}

}  // namespace kelvane
