// Contractions shared by the hand-written bilinear kernels: strided
// four-index views of doubles arrays (swapping two strides reads the partner
// element) and the few products the terms are made of. Every routine adds
// c times its product into its output.
#pragma once

#include <cstdint>

namespace kelvane::bilinear_detail {

struct V4 {
  const double* p;
  int64_t s0, s1, s2, s3;
  double operator()(int64_t a, int64_t b, int64_t i, int64_t j) const { return p[a * s0 + b * s1 + i * s2 + j * s3]; }
};

// Doubles array with extents (n0, n1, n2, .), first index fastest.
inline V4 doubles_view(const double* p, int64_t n0, int64_t n1, int64_t n2) {
  return {p, 1, n0, n0 * n1, n0 * n1 * n2};
}
inline V4 swap01(V4 v) { return {v.p, v.s1, v.s0, v.s2, v.s3}; }
inline V4 swap23(V4 v) { return {v.p, v.s0, v.s1, v.s3, v.s2}; }

inline double trace(const double* m, int64_t n) {
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += m[k + n * k];
  return s;
}

// P(m,i) += c sum_{e,f,n} X(e,f,m,n) T(e,f,i,n); m, i over nm.
inline void add_oo(double* P, double c, V4 X, V4 T, int64_t ne, int64_t nf, int64_t nm, int64_t nn) {
  for (int64_t i = 0; i < nm; ++i)
    for (int64_t m = 0; m < nm; ++m) {
      double s = 0.0;
      for (int64_t n = 0; n < nn; ++n)
        for (int64_t f = 0; f < nf; ++f)
          for (int64_t e = 0; e < ne; ++e) s += X(e, f, m, n) * T(e, f, i, n);
      P[m + nm * i] += c * s;
    }
}

// P(e,a) += c sum_{f,m,n} X(e,f,m,n) T(a,f,m,n); e, a over ne.
inline void add_vv(double* P, double c, V4 X, V4 T, int64_t ne, int64_t nf, int64_t nm, int64_t nn) {
  for (int64_t n = 0; n < nn; ++n)
    for (int64_t m = 0; m < nm; ++m)
      for (int64_t f = 0; f < nf; ++f)
        for (int64_t a = 0; a < ne; ++a) {
          const double t = c * T(a, f, m, n);
          for (int64_t e = 0; e < ne; ++e) P[e + ne * a] += X(e, f, m, n) * t;
        }
}

// P(e,m) += c sum_{f,n} S(f,n) X(e,f,m,n), S a singles array (nf, nn).
inline void add_vo(double* P, double c, const double* S, V4 X, int64_t ne, int64_t nf, int64_t nm, int64_t nn) {
  for (int64_t n = 0; n < nn; ++n)
    for (int64_t f = 0; f < nf; ++f) {
      const double s = c * S[f + nf * n];
      for (int64_t m = 0; m < nm; ++m)
        for (int64_t e = 0; e < ne; ++e) P[e + ne * m] += X(e, f, m, n) * s;
    }
}

// Q(m,i) = sum_e X1(e,m) T1(e,i) and Q(e,a) = sum_m X1(e,m) T1(a,m), added.
inline void singles_oo(double* Q, const double* X1, const double* T1, int64_t nv, int64_t no) {
  for (int64_t i = 0; i < no; ++i)
    for (int64_t m = 0; m < no; ++m) {
      double s = 0.0;
      for (int64_t e = 0; e < nv; ++e) s += X1[e + nv * m] * T1[e + nv * i];
      Q[m + no * i] += s;
    }
}
inline void singles_vv(double* Q, const double* X1, const double* T1, int64_t nv, int64_t no) {
  for (int64_t m = 0; m < no; ++m)
    for (int64_t a = 0; a < nv; ++a)
      for (int64_t e = 0; e < nv; ++e) Q[e + nv * a] += X1[e + nv * m] * T1[a + nv * m];
}

// R1(a,i) += 1/4 s T1(a,i) - 1/2 sum_m T1(a,m) Poo(m,i) - 1/2 sum_e T1(e,i) Pvv(e,a).
inline void singles_base(double* R1, const double* T1, double s, const double* Poo, const double* Pvv, int64_t nv,
                         int64_t no) {
  for (int64_t i = 0; i < no; ++i)
    for (int64_t a = 0; a < nv; ++a) {
      double o = 0.0, v = 0.0;
      for (int64_t m = 0; m < no; ++m) o += T1[a + nv * m] * Poo[m + no * i];
      for (int64_t e = 0; e < nv; ++e) v += T1[e + nv * i] * Pvv[e + nv * a];
      R1[a + nv * i] += 0.25 * s * T1[a + nv * i] - 0.5 * o - 0.5 * v;
    }
}

// R1(a,i) += c sum_{e,m} P(e,m) T(a,e,i,m); a over na, i over ni.
inline void singles_pvo(double* R1, double c, const double* P, V4 T, int64_t na, int64_t ne, int64_t ni,
                        int64_t nm) {
  for (int64_t i = 0; i < ni; ++i)
    for (int64_t a = 0; a < na; ++a) {
      double s = 0.0;
      for (int64_t m = 0; m < nm; ++m)
        for (int64_t e = 0; e < ne; ++e) s += P[e + ne * m] * T(a, e, i, m);
      R1[a + na * i] += c * s;
    }
}

// One spin side of a doubles update: Qvo, T1 (both nv x no), Qoo, Qvv.
struct Side {
  const double *qvo, *t1, *qoo, *qvv;
  int64_t nv, no;
};

// R2(a,b,i,j) += q T2(a,b,i,j) + Qvo_A(a,i) T1_B(b,j) + Qvo_B(b,j) T1_A(a,i)
//   [- Qvo(a,j) T1(b,i) - Qvo(b,i) T1(a,j) when exchange, A = B]
//   - sum_m [Qoo_A(m,i) T2(a,b,m,j) + Qoo_B(m,j) T2(a,b,i,m)]
//   - sum_e [Qvv_A(e,a) T2(e,b,i,j) + Qvv_B(e,b) T2(a,e,i,j)],
// a, i on side A and b, j on side B, every element on its own.
inline void doubles_update(double* R2, const double* T2, double q, const Side& A, const Side& B, bool exchange) {
  const int64_t na = A.nv, nb = B.nv, ni = A.no, nj = B.no;
  const int64_t s1 = na, s2 = na * nb, s3 = na * nb * ni;
  for (int64_t j = 0; j < nj; ++j)
    for (int64_t i = 0; i < ni; ++i)
      for (int64_t b = 0; b < nb; ++b) {
        double* r = R2 + b * s1 + i * s2 + j * s3;
        const double* t = T2 + b * s1 + i * s2 + j * s3;
        const double tb = B.t1[b + nb * j], qb = B.qvo[b + nb * j];
        for (int64_t a = 0; a < na; ++a) {
          double v = q * t[a] + A.qvo[a + na * i] * tb + qb * A.t1[a + na * i];
          if (exchange) v -= A.qvo[a + na * j] * B.t1[b + nb * i] + B.qvo[b + nb * i] * A.t1[a + na * j];
          for (int64_t m = 0; m < ni; ++m) v -= A.qoo[m + ni * i] * T2[a + b * s1 + m * s2 + j * s3];
          for (int64_t m = 0; m < nj; ++m) v -= B.qoo[m + nj * j] * T2[a + b * s1 + i * s2 + m * s3];
          for (int64_t e = 0; e < na; ++e) v -= A.qvv[e + na * a] * T2[e + b * s1 + i * s2 + j * s3];
          for (int64_t e = 0; e < nb; ++e) v -= B.qvv[e + nb * b] * T2[a + e * s1 + i * s2 + j * s3];
          r[a] += v;
        }
      }
}

}  // namespace kelvane::bilinear_detail
