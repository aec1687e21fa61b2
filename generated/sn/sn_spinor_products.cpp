// The heavy contractions of the spinor path as complex matrix products: the
// antisymmetrised four-index transformation one index at a time, and the
// doubles-from-doubles CISD terms (particle and hole ladders, the ring term
// through one intermediate, the Fock terms). Index reorderings are gathers
// into one pool block; every product goes through la_multiply_complex.
#include <algorithm>
#include <complex>

#include "generated/sn/sn_spinor.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using cd = std::complex<double>;

inline cd* Z(double* p) { return reinterpret_cast<cd*>(p); }
inline const cd* Z(const double* p) { return reinterpret_cast<const cd*>(p); }
inline double* R(cd* p) { return reinterpret_cast<double*>(p); }
inline const double* R(const cd* p) { return reinterpret_cast<const double*>(p); }

// C = beta C + alpha op(A) op(B); codes as la_multiply_complex takes them.
void zmm(const cd* A, const cd* B, cd* C, int64_t m, int64_t k, int64_t n, int32_t code_a, int32_t code_b,
         double alpha, double beta) {
  const double a[2] = {alpha, 0.0}, b[2] = {beta, 0.0};
  la_multiply_complex(R(A), R(B), R(C), static_cast<int32_t>(m), static_cast<int32_t>(k),
                      static_cast<int32_t>(n), code_a, code_b, -1, a, b);
}

}  // namespace

void oo_transform_four_index_antisym_complex(double* outd, const double* Vd, const double* C1d, const double* C2d,
                                             const double* C3d, const double* C4d, int32_t N, int32_t m1,
                                             int32_t m2, int32_t m3, int32_t m4) {
  if (N <= 0 || m1 <= 0 || m2 <= 0 || m3 <= 0 || m4 <= 0) return;
  cd* out = Z(outd);
  const cd* V = Z(Vd);
  const cd *C1 = Z(C1d), *C2 = Z(C2d), *C3 = Z(C3d), *C4 = Z(C4d);
  const int64_t n = N, n2 = n * n, n3 = n2 * n;
  const int64_t batch = std::min<int64_t>(m4, kSpinorBatch);
  double* block = mem_take(2 * (batch * (n3 + n2 * m3) + int64_t{m2} * n));
  cd* Y = Z(block);             // Y(mu, la, nu, s'), later B(mu, nu, r, s')
  cd* X = Y + batch * n3;       // X(mu, r, nu, s'), later P(p, nu, r, s')
  cd* C2c = X + batch * n2 * m3;  // conj(C2) rows
  for (int64_t x = 0; x < int64_t{m2} * n; ++x) C2c[x] = std::conj(C2[x]);
  for (int64_t s0 = 0; s0 < m4; s0 += batch) {
    const int64_t b = std::min<int64_t>(batch, m4 - s0);
    // si: Y[s'][(mu la nu)] = sum_si C4[s0 + s'][si] V[si][(mu la nu)].
    zmm(C4 + s0 * n, V, Y, b, n, n3, -1, -1, 1.0, 0.0);
    // la: for every (nu, s') the slab [la][mu] goes to [r][mu].
    for (int64_t t = 0; t < n * b; ++t) zmm(C3, Y + n2 * t, X + n * m3 * t, m3, n, n, -1, -1, 1.0, 0.0);
    // Antisymmetrise in (mu, nu) and order as B(mu, nu, r, s').
    cd* B = Y;
    for (int64_t sp = 0; sp < b; ++sp)
      for (int64_t r = 0; r < m3; ++r)
        for (int64_t nu = 0; nu < n; ++nu) {
          cd* dst = B + n * nu + n2 * (r + m3 * sp);
          const cd* direct = X + n * r + n * m3 * (nu + n * sp);  // X(mu, r, nu, s') at + mu
          const cd* swapped = X + nu + n * r + n * m3 * n * sp;   // X(nu, r, mu, s') at + N m3 mu
          for (int64_t mu = 0; mu < n; ++mu) dst[mu] = direct[mu] - swapped[n * m3 * mu];
        }
    // mu: P[(nu r s')][p] = sum_mu B[(nu r s')][mu] conj(C1[p][mu]).
    cd* P = X;
    zmm(B, C1, P, n * m3 * b, n, m1, -1, 1, 1.0, 0.0);
    // nu: out[(r, s)][q][p] = sum_nu conj(C2[q][nu]) P[(r, s')][nu][p].
    for (int64_t sp = 0; sp < b; ++sp)
      for (int64_t r = 0; r < m3; ++r)
        zmm(C2c, P + int64_t{m1} * n * (r + m3 * sp), out + int64_t{m1} * m2 * (r + int64_t{m3} * (s0 + sp)), m2,
            n, m1, -1, -1, 1.0, 0.0);
  }
  mem_release(block);
}

void oo_cisd_doubles_from_doubles(double* R2d, const double* T2d, const double* Food, const double* Fvvd,
                                  const double* Wooood, const double* Wvovod, const double* Wvvvvd, int32_t no,
                                  int32_t nv) {
  if (no <= 0 || nv <= 0) return;
  cd* R2 = Z(R2d);
  const cd *T2 = Z(T2d), *Woooo = Z(Wooood), *Wvovo = Z(Wvovod), *Wvvvv = Z(Wvvvvd);
  const int64_t o = no, v = nv, oo = o * o, vv = v * v, ov = o * v;
  // As matrices: R2 and T2 are [ij][ab], Wvvvv is [cd][ab], Woooo is [kl][ij].
  // Particle ladder 1/2 sum_cd W(a,b,c,d) t(c,d,i,j) and hole ladder
  // 1/2 sum_kl conj W(i,j,k,l) t(a,b,k,l).
  zmm(T2, Wvvvv, R2, oo, vv, vv, -1, -1, 0.5, 1.0);
  zmm(Woooo, T2, R2, oo, oo, vv, 1, -1, 0.5, 1.0);
  double* block = mem_take(2 * (3 * ov * ov + vv));
  cd* G = Z(block);  // G[(c k)][(a i)] = W(c,i,a,k)
  cd* Tr = G + ov * ov;  // Tr[(c k)][(b j)] = t(c,b,j,k)
  cd* X = Tr + ov * ov;  // X[(a i)][(b j)] = sum_ck conj W(c,i,a,k) t(c,b,j,k)
  cd* FvvT = X + ov * ov;
  for (int64_t k = 0; k < o; ++k)
    for (int64_t a = 0; a < v; ++a)
      for (int64_t i = 0; i < o; ++i) {
        const cd* w = Wvovo + v * (i + o * (a + v * k));
        for (int64_t c = 0; c < v; ++c) G[(c + v * k) * ov + a + v * i] = w[c];
      }
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t b = 0; b < v; ++b) {
        const cd* t = T2 + v * (b + v * (j + o * k));
        for (int64_t c = 0; c < v; ++c) Tr[(c + v * k) * ov + b + v * j] = t[c];
      }
  zmm(G, Tr, X, ov, ov, ov, 1, -1, 1.0, 0.0);
  // The ring terms X(ai,bj) - X(bi,aj) - X(aj,bi) + X(bj,ai).
  auto x = [&](int64_t a, int64_t i, int64_t b, int64_t j) { return X[(a + v * i) * ov + b + v * j]; };
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b) {
        cd* r = R2 + v * (b + v * (i + o * j));
        for (int64_t a = 0; a < v; ++a) r[a] += x(a, i, b, j) - x(b, i, a, j) - x(a, j, b, i) + x(b, j, a, i);
      }
  if (Food) {
    const cd *Foo = Z(Food), *Fvv = Z(Fvvd);
    // sum_c Fvv[c][a] t(c,b,i,j): rows (b,i,j) of nv amplitudes times Fvv.
    zmm(T2, Fvv, R2, v * oo, v, v, -1, -1, 1.0, 1.0);
    // sum_c Fvv[c][b] t(a,c,i,j): per pair (i,j), Fvv^T times the [c][a] slab.
    for (int64_t c = 0; c < v; ++c)
      for (int64_t b = 0; b < v; ++b) FvvT[b * v + c] = Fvv[c * v + b];
    for (int64_t ij = 0; ij < oo; ++ij) zmm(FvvT, T2 + vv * ij, R2 + vv * ij, v, v, v, -1, -1, 1.0, 1.0);
    // -sum_k Foo[j][k] t(a,b,i,k): Foo times rows k of (a,b,i).
    zmm(Foo, T2, R2, o, o, vv * o, -1, -1, -1.0, 1.0);
    // -sum_k Foo[i][k] t(a,b,k,j): per j, Foo times the [k][(a b)] slab.
    for (int64_t j = 0; j < o; ++j) zmm(Foo, T2 + vv * o * j, R2 + vv * o * j, o, o, vv, -1, -1, -1.0, 1.0);
  }
  mem_release(block);
}

}  // namespace kelvane
