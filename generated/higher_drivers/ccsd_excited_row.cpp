#include "generated/higher_drivers/ccsd_excited_row.h"

#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"

namespace kelvane {

void s_ee_ccsd_sigma(double* s1, double* s2, const double* x1, const double* x2, const double* T1,
                     const double* T2, double e, const double* const blk[9], int32_t No, int32_t Nv) {
  const int64_t n1 = int64_t{No} * Nv, n2 = n1 * n1;
  gen_s_ccsd_residual_derivative(s1, s2, T1, T2, x1, x2, blk[0], blk[1], blk[2], blk[3], blk[4], blk[6], blk[5],
                                 blk[7], blk[8], No, Nv);
  // The doubles of exp(T) that T1 makes from the singles' derivative.
  gk_s_cc_tau_t1t1(s2, T1, s1, -1.0, No, Nv);
  vec_axpy(s1, x1, e, n1);
  vec_axpy(s2, x2, e, n2);
}

namespace {

int64_t extent(const UnrestrictedSpinImage& m, char cls, int spin) {
  return cls == 'o' ? (spin ? m.nob : m.noa) : (spin ? m.nvb : m.nva);
}

// The blocks of one class by spin pattern.
struct ClassBlocks {
  const char* cls;
  const double *aa, *bb, *ab, *ba;
};

// Element x of a block whose positions 1, 3 have spin s13 and 2, 4 spin s24.
double element(const UnrestrictedSpinImage& m, const char* cls, const double* X, int s13, int s24,
               const int64_t x[4]) {
  int64_t pos = 0, stride = 1;
  for (int k = 0; k < 4; ++k) pos += x[k] * stride, stride *= extent(m, cls[k], k % 2 ? s24 : s13);
  return X[pos];
}

// The direct spin pattern (s0 = s2, s1 = s3); a mixed pattern stored only
// as ab is read through the exchange of both pairs, <pq|rs> = <qp|sr>.
double direct(const UnrestrictedSpinImage& m, const ClassBlocks& b, const int s[4], const int64_t x[4]) {
  if (s[0] == s[1]) return element(m, b.cls, s[0] ? b.bb : b.aa, s[0], s[0], x);
  if (s[0] == 0) return element(m, b.cls, b.ab, 0, 1, x);
  if (b.ba != nullptr) return element(m, b.cls, b.ba, 1, 0, x);
  const int64_t y[4] = {x[1], x[0], x[3], x[2]};
  return element(m, b.cls, b.ab, 0, 1, y);
}

}  // namespace

void u_image_four_index(double* S, const UnrestrictedSpinImage& m, const char* cls, const double* aa,
                        const double* bb, const double* ab, const double* ba, const double* vvoo_ab) {
  const ClassBlocks b{cls, aa, bb, ab, ba};
  const ClassBlocks vvoo{"vvoo", nullptr, nullptr, vvoo_ab, nullptr};
  int64_t n[4];
  for (int q = 0; q < 4; ++q) n[q] = extent(m, cls[q], 0) + extent(m, cls[q], 1);
  int64_t pos = 0;
  for (int64_t l = 0; l < n[3]; ++l)
    for (int64_t k = 0; k < n[2]; ++k)
      for (int64_t j = 0; j < n[1]; ++j)
        for (int64_t i = 0; i < n[0]; ++i, ++pos) {
          const int64_t idx[4] = {i, j, k, l};
          int s[4];
          int64_t x[4];
          for (int q = 0; q < 4; ++q) {
            const int64_t na = extent(m, cls[q], 0);
            s[q] = idx[q] >= na;
            x[q] = idx[q] - s[q] * na;
          }
          double v = 0.0;
          if (s[0] == s[2] && s[1] == s[3]) {
            v = direct(m, b, s, x);
          } else if (s[0] == s[3] && s[1] == s[2]) {
            // Opposite spins in each pair: antisymmetry within a pair of one
            // class, for vovo through vvoo, <ai||bj> = -<ab|ji>.
            if (cls[2] == cls[3]) {
              const int t[4] = {s[0], s[1], s[3], s[2]};
              const int64_t y[4] = {x[0], x[1], x[3], x[2]};
              v = -direct(m, b, t, y);
            } else if (cls[0] == cls[1]) {
              const int t[4] = {s[1], s[0], s[2], s[3]};
              const int64_t y[4] = {x[1], x[0], x[2], x[3]};
              v = -direct(m, b, t, y);
            } else {
              const int t[4] = {s[0], s[2], s[3], s[1]};
              const int64_t y[4] = {x[0], x[2], x[3], x[1]};
              v = -direct(m, vvoo, t, y);
            }
          }
          S[pos] = v;
        }
}

void u_image_two_index(double* S, const double* A, const double* B, int64_t ra, int64_t rb, int64_t ca, int64_t cb) {
  const int64_t rows = ra + rb;
  for (int64_t q = 0; q < ca + cb; ++q)
    for (int64_t p = 0; p < rows; ++p) {
      double v = 0.0;
      if (p < ra && q < ca) v = A[p + ra * q];
      if (p >= ra && q >= ca) v = B[(p - ra) + rb * (q - ca)];
      S[p + rows * q] = v;
    }
}

void u_sd_to_spin_orbitals(double* y, const double* x, const UnrestrictedSpinImage& m) {
  const int64_t oa = m.noa, ob = m.nob, va = m.nva, vb = m.nvb;
  const double* aa = x + va * oa + vb * ob;
  const double* bb = aa + va * va * oa * oa;
  const double* ab = bb + vb * vb * ob * ob;
  u_image_two_index(y, x, x + va * oa, va, vb, oa, ob);
  const int64_t s1 = (va + vb) * (oa + ob);
  u_image_four_index(y + s1, m, "vvoo", aa, bb, ab, nullptr, ab);
}

void u_sd_from_spin_orbitals(double* x, const double* y, const UnrestrictedSpinImage& m) {
  const int64_t oa = m.noa, ob = m.nob, va = m.nva, vb = m.nvb, so = oa + ob, sv = va + vb;
  for (int64_t i = 0; i < oa; ++i)
    for (int64_t a = 0; a < va; ++a) x[a + va * i] = y[a + sv * i];
  double* x1b = x + va * oa;
  for (int64_t i = 0; i < ob; ++i)
    for (int64_t a = 0; a < vb; ++a) x1b[a + vb * i] = y[va + a + sv * (oa + i)];
  const double* y2 = y + sv * so;
  auto at = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return y2[a + sv * (b + sv * (i + so * j))]; };
  double* aa = x1b + vb * ob;
  double* bb = aa + va * va * oa * oa;
  double* ab = bb + vb * vb * ob * ob;
  for (int64_t j = 0; j < oa; ++j)
    for (int64_t i = 0; i < oa; ++i)
      for (int64_t b = 0; b < va; ++b)
        for (int64_t a = 0; a < va; ++a) aa[a + va * (b + va * (i + oa * j))] = at(a, b, i, j);
  for (int64_t j = 0; j < ob; ++j)
    for (int64_t i = 0; i < ob; ++i)
      for (int64_t b = 0; b < vb; ++b)
        for (int64_t a = 0; a < vb; ++a) bb[a + vb * (b + vb * (i + ob * j))] = at(va + a, va + b, oa + i, oa + j);
  for (int64_t j = 0; j < ob; ++j)
    for (int64_t i = 0; i < oa; ++i)
      for (int64_t b = 0; b < vb; ++b)
        for (int64_t a = 0; a < va; ++a) ab[a + va * (b + vb * (i + oa * j))] = at(a, va + b, i, oa + j);
}

}  // namespace kelvane
