// Per-quartet block kernels: two-particle density blocks of the
// integral-direct gradient and the index steps of the direct transformation.
#include "correlation/tensor/ao_blocks.h"

#include "linalg/vector.h"

namespace kelvane {

namespace {

// Element (x, y) of set s of an interleaved row-major block with ny columns.
struct Block {
  const double* p;
  int64_t ny, sets;
  double operator()(int64_t x, int64_t y, int32_t s) const { return p[sets * (x * ny + y) + s]; }
};

// The twelve blocks with their column counts: (I,J) has nJ columns, ...
struct Quartet {
  Block IJ, JI, KL, LK, LJ, JL, LI, IL, KJ, JK, KI, IK;
  Quartet(const QuartetDensityBlocks& q, int64_t nJ, int64_t nI, int64_t nL, int64_t nK, int64_t S)
      : IJ{q.b[0], nJ, S}, JI{q.b[1], nI, S}, KL{q.b[2], nL, S}, LK{q.b[3], nK, S},
        LJ{q.b[4], nJ, S}, JL{q.b[5], nL, S}, LI{q.b[6], nI, S}, IL{q.b[7], nL, S},
        KJ{q.b[8], nJ, S}, JK{q.b[9], nK, S}, KI{q.b[10], nI, S}, IK{q.b[11], nK, S} {}
};

// Coulomb-type, mixed and exchange-type pieces of one spin set (D, P, X
// at sets d, p, x) for the element (mu nu | lam sig).
inline double exchange(const Quartet& q, int64_t mu, int64_t nu, int64_t lam, int64_t sig, int32_t d,
                       int32_t p, int32_t x) {
  const double dd = q.LJ(sig, nu, d) * q.KI(lam, mu, d) + q.LI(sig, mu, d) * q.KJ(lam, nu, d);
  const double dp = q.LJ(sig, nu, d) * q.KI(lam, mu, p) + q.LI(sig, mu, d) * q.KJ(lam, nu, p) +
                    q.KJ(lam, nu, d) * q.LI(sig, mu, p) + q.KI(lam, mu, d) * q.LJ(sig, nu, p);
  const double xx = q.LJ(sig, nu, x) * q.KI(lam, mu, x) + q.JL(nu, sig, x) * q.IK(mu, lam, x) +
                    q.LI(sig, mu, x) * q.KJ(lam, nu, x) + q.IL(mu, sig, x) * q.JK(nu, lam, x);
  return dd + dp + xx;
}

template <class Element>
void each_element(double* out, int32_t nJ, int32_t nI, int32_t nL, int32_t nK, Element element) {
  int64_t e = 0;
  for (int64_t lam = 0; lam < nK; ++lam)
    for (int64_t sig = 0; sig < nL; ++sig)
      for (int64_t mu = 0; mu < nI; ++mu)
        for (int64_t nu = 0; nu < nJ; ++nu, ++e) out[e] += element(mu, nu, lam, sig);
}

}  // namespace

void ten_kernel_pair_density_three_sets(double* out, const QuartetDensityBlocks& blocks, int32_t nJ,
                                        int32_t nI, int32_t nL, int32_t nK) {
  const Quartet q(blocks, nJ, nI, nL, nK, 3);
  each_element(out, nJ, nI, nL, nK, [&](int64_t mu, int64_t nu, int64_t lam, int64_t sig) {
    const double Dmn = q.IJ(mu, nu, 0), Dls = q.KL(lam, sig, 0);
    const double Xmn = q.IJ(mu, nu, 2) + q.JI(nu, mu, 2), Xls = q.KL(lam, sig, 2) + q.LK(sig, lam, 2);
    return 16.0 * Dmn * Dls + 16.0 * (Dmn * q.KL(lam, sig, 1) + q.IJ(mu, nu, 1) * Dls) + 8.0 * Xmn * Xls -
           4.0 * exchange(q, mu, nu, lam, sig, 0, 1, 2);
  });
}

void ten_kernel_pair_density_six_sets(double* out, const QuartetDensityBlocks& blocks, int32_t nJ,
                                      int32_t nI, int32_t nL, int32_t nK) {
  const Quartet q(blocks, nJ, nI, nL, nK, 6);
  auto both = [](const Block& b, int64_t x, int64_t y, int32_t s) { return b(x, y, s) + b(x, y, s + 1); };
  each_element(out, nJ, nI, nL, nK, [&](int64_t mu, int64_t nu, int64_t lam, int64_t sig) {
    const double Dmn = both(q.IJ, mu, nu, 0), Dls = both(q.KL, lam, sig, 0);
    const double Pmn = both(q.IJ, mu, nu, 2), Pls = both(q.KL, lam, sig, 2);
    const double Tmn = both(q.IJ, mu, nu, 4) + both(q.JI, nu, mu, 4);
    const double Tls = both(q.KL, lam, sig, 4) + both(q.LK, sig, lam, 4);
    return 4.0 * Dmn * Dls + 4.0 * (Dmn * Pls + Pmn * Dls) + 2.0 * Tmn * Tls -
           2.0 * (exchange(q, mu, nu, lam, sig, 0, 2, 4) + exchange(q, mu, nu, lam, sig, 1, 3, 5));
  });
}

void ten_kernel_transform_fastest_index(double* R, const double* V, const double* C, int32_t len,
                                        int32_t c, int32_t n, int32_t c2, int32_t a) {
  for (int64_t i = 0; i < c2; ++i)
    for (int64_t k = 0; k < n; ++k)
      for (int64_t j = 0; j < c; ++j) {
        const double* v = V + ((i * n + k) * c + j) * len;
        double* r = R + ((i * c + j) * n + k) * a;
        for (int64_t l = 0; l < len; ++l) vec_axpy(r, C + l * a, v[l], a);
      }
}

void ten_kernel_transform_second_index(double* T, const double* H, const double* C, int32_t c1,
                                       int32_t n, int32_t c2, int32_t a) {
  const int64_t na = int64_t{n} * a, aa = int64_t{a} * a;
  for (int64_t ij = 0; ij < int64_t{c2} * c1; ++ij) {
    const double* h = H + ij * na;
    double* t = T + ij * aa;
    // T(t, u) += sum_r C(r, t) H(r, u): one axpy of length a per (r, t).
    for (int64_t r = 0; r < n; ++r)
      for (int64_t s = 0; s < a; ++s) vec_axpy(t + s * a, h + r * a, C[r * a + s], a);
  }
}

}  // namespace kelvane
