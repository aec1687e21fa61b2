// Closed-shell and spin-orbital trilinear doubles terms by matrix products.
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"

#include <cassert>

#include "generated/cc_kernels/storage_checks.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Index arithmetic of one call: doubles X(a,b,i,j) at a + Nv (b + Nv (i +
// No j)); a virtual-occupied pair (x,y) at x + Nv y; a square matrix of
// order No Nv with element (u,w) at u + No Nv w.
struct Layout {
  int64_t o, v, p;
  int64_t d(int64_t a, int64_t b, int64_t i, int64_t j) const { return a + v * (b + v * (i + o * j)); }
  int64_t pair(int64_t x, int64_t y) const { return x + v * y; }
  int64_t sq(int64_t u, int64_t w) const { return u + p * w; }
};

// M((x,y),(z,w)) = f(x, y, z, w) over every pair of pairs.
template <class F>
void fill_square(double* M, const Layout& L, F f) {
  for (int64_t w = 0; w < L.o; ++w)
    for (int64_t z = 0; z < L.v; ++z)
      for (int64_t y = 0; y < L.o; ++y)
        for (int64_t x = 0; x < L.v; ++x) M[L.sq(L.pair(x, y), L.pair(z, w))] = f(x, y, z, w);
}

// Out = alpha op(A) B for square matrices of the pair order, A held as its
// transpose.
void square_product(const double* A, const double* B, double* Out, const Layout& L, double alpha, double beta) {
  const int32_t n = static_cast<int32_t>(L.p);
  la_multiply_blocked(A, B, Out, n, n, n, -1, 1, 1, alpha, beta);
}

// The occupied and virtual traces of ring intermediates held as squares:
// Ioo(k,i) = sum_c R((c,k),(c,i)), Ivv(c,b) = sum_k R((c,k),(b,k)), with R
// = Qa + 2 Qb (TWO) or Qa alone.
template <bool TWO>
void ring_traces(double* Ioo, double* Ivv, const double* Qa, const double* Qb, const Layout& L) {
  const auto at = [&](int64_t u, int64_t w) {
    if constexpr (TWO)
      return Qa[L.sq(u, w)] + 2.0 * Qb[L.sq(u, w)];
    else
      return Qa[L.sq(u, w)];
  };
  for (int64_t i = 0; i < L.o; ++i)
    for (int64_t k = 0; k < L.o; ++k) {
      double x = 0.0;
      for (int64_t c = 0; c < L.v; ++c) x += at(L.pair(c, k), L.pair(c, i));
      Ioo[k + L.o * i] = x;
    }
  for (int64_t b = 0; b < L.v; ++b)
    for (int64_t c = 0; c < L.v; ++c) {
      double x = 0.0;
      for (int64_t k = 0; k < L.o; ++k) x += at(L.pair(c, k), L.pair(b, k));
      Ivv[c + L.v * b] = x;
    }
}

// Whether R2 shares no storage with the three inputs (n doubles each).
[[maybe_unused]] bool output_apart(const double* R2, const double* X2, const double* Y2, const double* Z2, int64_t n) {
  return !gk_storage_overlaps(R2, n, X2, n) && !gk_storage_overlaps(R2, n, Y2, n) && !gk_storage_overlaps(R2, n, Z2, n);
}

}  // namespace

void gk_r_cc_r2_x2y2_mm(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No,
                        int32_t Nv) {
  const Layout L{No, Nv, int64_t{No} * Nv};
  const int64_t n2 = L.p * L.p, oo = L.o * L.o, vv = L.v * L.v;
  assert(output_apart(R2, X2, Y2, Z2, n2));
  double* const first = static_cast<double*>(mem_hook(nullptr, 8 * (oo * oo + 2 * n2 + oo + vv), 1));
  double* const second = static_cast<double*>(mem_hook(nullptr, 8 * 2 * n2, 1));
  double* const W = first;
  double* const Qa = W + oo * oo;
  double* const Qb = Qa + n2;
  double* const Ioo = Qb + n2;
  double* const Ivv = Ioo + oo;
  double* const P = second;
  double* const Pp = P + n2;
  if (n2 > 0) {
    const int32_t o2 = static_cast<int32_t>(oo), v2 = static_cast<int32_t>(vv);
    // W(k,l,i,j) = sum_{c,d} Z2(c,d,k,l) X2(c,d,i,j)
    la_multiply_blocked(Z2, X2, W, o2, v2, o2, -1, 1, 1, 1.0, 0.0);
    // the ring intermediates over the pair (d,l)
    fill_square(P, L, [&](int64_t d, int64_t l, int64_t c, int64_t k) { return Z2[L.d(c, d, k, l)] - Z2[L.d(d, c, k, l)]; });
    fill_square(Pp, L, [&](int64_t d, int64_t l, int64_t b, int64_t j) { return X2[L.d(b, d, j, l)]; });
    square_product(P, Pp, Qa, L, 0.5, 0.0);
    fill_square(P, L, [&](int64_t d, int64_t l, int64_t c, int64_t k) { return Z2[L.d(c, d, k, l)]; });
    fill_square(Pp, L, [&](int64_t d, int64_t l, int64_t b, int64_t j) { return X2[L.d(b, d, j, l)] - X2[L.d(d, b, j, l)]; });
    square_product(P, Pp, Qa, L, 0.5, 1.0);
    fill_square(P, L, [&](int64_t d, int64_t l, int64_t c, int64_t k) { return Z2[L.d(d, c, k, l)]; });
    fill_square(Pp, L, [&](int64_t d, int64_t l, int64_t b, int64_t j) { return X2[L.d(d, b, j, l)]; });
    square_product(P, Pp, Qb, L, 0.5, 0.0);
    // traces
    ring_traces<true>(Ioo, Ivv, Qa, Qb, L);
    double t = 0.0;
    for (int64_t k = 0; k < L.o; ++k) t += 2.0 * Ioo[k + L.o * k];
    // the scalar, vv and oo terms
    for (int64_t j = 0; j < L.o; ++j)
      for (int64_t i = 0; i < L.o; ++i)
        for (int64_t b = 0; b < L.v; ++b)
          for (int64_t a = 0; a < L.v; ++a) {
            double x = 0.0;
            for (int64_t e = 0; e < L.v; ++e) x += Ivv[e + L.v * a] * Y2[L.d(e, b, i, j)] + Ivv[e + L.v * b] * Y2[L.d(a, e, i, j)];
            for (int64_t m = 0; m < L.o; ++m) x += Ioo[m + L.o * i] * Y2[L.d(a, b, m, j)] + Ioo[m + L.o * j] * Y2[L.d(a, b, i, m)];
            double& r = R2[L.d(a, b, i, j)];
            r += s * (t / 2.0) * Y2[L.d(a, b, i, j)];
            r += s * -x;
          }
    // ladder: R2(a,b,i,j) += s sum_{m,n} Y2(a,b,m,n) W(m,n,i,j)
    la_multiply_blocked(Y2, W, R2, v2, o2, o2, 1, 1, 1, s, 1.0);
    // rings
    auto add_rings = [&](bool crossed) {
      for (int64_t j = 0; j < L.o; ++j)
        for (int64_t i = 0; i < L.o; ++i)
          for (int64_t b = 0; b < L.v; ++b)
            for (int64_t a = 0; a < L.v; ++a) {
              const int64_t ai = L.pair(a, crossed ? j : i), bj = L.pair(b, crossed ? i : j);
              R2[L.d(a, b, i, j)] += P[L.sq(ai, bj)] + P[L.sq(bj, ai)];
            }
    };
    fill_square(Pp, L, [&](int64_t e, int64_t m, int64_t b, int64_t j) { return 2.0 * Y2[L.d(e, b, m, j)] - Y2[L.d(b, e, m, j)]; });
    square_product(Qa, Pp, P, L, s, 0.0);
    add_rings(false);
    fill_square(Pp, L, [&](int64_t e, int64_t m, int64_t b, int64_t j) { return Y2[L.d(e, b, m, j)]; });
    square_product(Qb, Pp, P, L, s, 0.0);
    add_rings(false);
    fill_square(Pp, L, [&](int64_t e, int64_t m, int64_t b, int64_t j) { return Y2[L.d(b, e, m, j)]; });
    square_product(Qb, Pp, P, L, s, 0.0);
    add_rings(true);
  }
  mem_hook(second, 0, -1);
  mem_hook(first, 0, -1);
}

void gk_s_cc_r2_x2y2_mm(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No,
                        int32_t Nv) {
  const Layout L{No, Nv, int64_t{No} * Nv};
  const int64_t n2 = L.p * L.p, oo = L.o * L.o, vv = L.v * L.v;
  assert(output_apart(R2, X2, Y2, Z2, n2));
  double* const block = static_cast<double*>(mem_hook(nullptr, 8 * (oo * oo + 3 * n2 + oo + vv), 1));
  double* const W = block;
  double* const Q = W + oo * oo;
  double* const P = Q + n2;
  double* const Pp = P + n2;
  double* const Ioo = Pp + n2;
  double* const Ivv = Ioo + oo;
  if (n2 > 0) {
    const int32_t o2 = static_cast<int32_t>(oo), v2 = static_cast<int32_t>(vv), o = No, v = Nv;
    // W(k,l,i,j) = 1/2 sum_{c,d} Z2(c,d,k,l) X2(c,d,i,j)
    la_multiply_blocked(Z2, X2, W, o2, v2, o2, -1, 1, 1, 0.5, 0.0);
    // Q((c,k),(b,j)) = Q(c,b,k,j) = 1/2 sum_{d,l} Z2(c,d,k,l) X2(b,d,j,l)
    fill_square(P, L, [&](int64_t d, int64_t l, int64_t c, int64_t k) { return Z2[L.d(c, d, k, l)]; });
    fill_square(Pp, L, [&](int64_t d, int64_t l, int64_t b, int64_t j) { return X2[L.d(b, d, j, l)]; });
    square_product(P, Pp, Q, L, 0.5, 0.0);
    // the traces Ioo(k,i) = sum_c Q(c,c,k,i), Ivv(c,b) = sum_k Q(c,b,k,k)
    ring_traces<false>(Ioo, Ivv, Q, nullptr, L);
    double t = 0.0;
    for (int64_t k = 0; k < L.o; ++k) t += Ioo[k + L.o * k];
    // V(a,b,i,j) = sum_e Ivv(e,a) Y2(e,b,i,j) and U(a,b,i,j) = sum_m
    // Y2(a,b,i,m) Ioo(m,j): by the antisymmetry of Y2 the vv terms are
    // -s (V(a,b,i,j) - V(b,a,i,j)) and the oo ones -s (U(a,b,i,j) -
    // U(a,b,j,i))
    la_multiply_blocked(Ivv, Y2, P, v, v, v * o2, -1, 1, 1, 1.0, 0.0);
    la_multiply_blocked(Y2, Ioo, Pp, v2 * o, o, o, 1, 1, 1, 1.0, 0.0);
    for (int64_t j = 0; j < L.o; ++j)
      for (int64_t i = 0; i < L.o; ++i)
        for (int64_t b = 0; b < L.v; ++b)
          for (int64_t a = 0; a < L.v; ++a) {
            const int64_t at = L.d(a, b, i, j);
            const double x = (P[at] - P[L.d(b, a, i, j)]) + (Pp[at] - Pp[L.d(a, b, j, i)]);
            R2[at] += s * (0.5 * t) * Y2[at] - s * x;
          }
    // ladder: R2(a,b,i,j) += s/2 sum_{m,n} Y2(a,b,m,n) W(m,n,i,j)
    la_multiply_blocked(Y2, W, R2, v2, o2, o2, 1, 1, 1, 0.5 * s, 1.0);
    // rings: P((a,i),(b,j)) = s sum_{e,m} Q(e,a,m,i) Y2(e,b,m,j); by the
    // antisymmetry of Y2 the four ring terms are P((a,i),(b,j)) -
    // P((b,i),(a,j)) - P((a,j),(b,i)) + P((b,j),(a,i))
    fill_square(Pp, L, [&](int64_t e, int64_t m, int64_t b, int64_t j) { return Y2[L.d(e, b, m, j)]; });
    square_product(Q, Pp, P, L, s, 0.0);
    for (int64_t j = 0; j < L.o; ++j)
      for (int64_t i = 0; i < L.o; ++i)
        for (int64_t b = 0; b < L.v; ++b)
          for (int64_t a = 0; a < L.v; ++a) {
            const int64_t ai = L.pair(a, i), bj = L.pair(b, j), bi = L.pair(b, i), aj = L.pair(a, j);
            R2[L.d(a, b, i, j)] += (P[L.sq(ai, bj)] + P[L.sq(bj, ai)]) - (P[L.sq(bi, aj)] + P[L.sq(aj, bi)]);
          }
  }
  mem_hook(block, 0, -1);
}

}  // namespace kelvane
