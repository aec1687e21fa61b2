/*
 * Cuts dense integral blocks out of packed storage and applies the terms built from them, diagonal
 * energies and one-electron replacements in the field of the internal electrons, to slices of CI
 * vectors. The gathers must run first, because the evaluators find F, J and K values by plain row,
 * column and stride arithmetic. The matrix elements then come from gci_eval_diagonal_energy or
 * gci_eval_single_element, and the apply and couple kernels differ in how they spread them over a
 * slice. No state is kept between calls.
 */
#include "correlation/gci/gci_kernels.h"

#include "correlation/gci/gci_block_updates.h"
#include "correlation/gci/gci_elements.h"
#include "runtime/runtime.h"

namespace kelvane {

// The loop nest itself fixes the layout, since out just moves on by nk after each run of k;
// reordering the loops would reorder the block. For nj = ni = 1, no = 2 and nk = 3 the entry o =
// 1, k = 2 lands at 1 * 3 + 2 = 5.
void gci_gather_integral_block(double* block, const double* packed, int32_t k0, int32_t o0, int32_t j0, int32_t i0,
                               int32_t nk, int32_t no, int32_t nj, int32_t ni, int32_t exchange) {
  double* out = block;
  for (int32_t i = i0; i < i0 + ni; ++i)
    for (int32_t j = j0; j < j0 + nj; ++j) {
      // Only the Coulomb form can reuse this pair index in the inner loops; the exchange form
      // pairs i with k and o with j.
      const int64_t ij = gci_pair(i, j);
      for (int32_t o = o0; o < o0 + no; ++o, out += nk)
        for (int32_t k = 0; k < nk; ++k)
          out[k] = exchange ? packed[gci_pair(gci_pair(i, k0 + k), gci_pair(o, j))]
                            : packed[gci_pair(ij, gci_pair(o, k0 + k))];
    }
}

void gci_gather_coulomb_exchange(double* J, double* K, const double* packed, int32_t j0, int32_t i0, int32_t nj,
                                 int32_t ni, int32_t nk) {
  const int64_t stride = int64_t{ni} * nj;
  for (int32_t i = 0; i < ni; ++i)
    for (int32_t j = 0; j < nj; ++j) {
      const int64_t at = int64_t{i} * nj + j;
      const int32_t I = i0 + i, Jo = j0 + j;
      // k counts from orbital 0 without an offset, unlike i and j, so that an occupied internal
      // orbital number selects its slice directly.
      for (int32_t k = 0; k < nk; ++k) {
        J[k * stride + at] = packed[gci_pair(gci_pair(k, k), gci_pair(I, Jo))];
        K[k * stride + at] = packed[gci_pair(gci_pair(Jo, k), gci_pair(I, k))];
      }
    }
}

void gci_cut_one_electron_block(double* block, const double* packed, int32_t r0, int32_t c0, int32_t nr,
                                int32_t nc) {
  // A block that straddles the diagonal gets both triangles filled, so its readers need not order
  // the indices.
  for (int32_t r = 0; r < nr; ++r)
    for (int32_t c = 0; c < nc; ++c) block[int64_t{r} * nc + c] = packed[gci_pair(r0 + r, c0 + c)];
}

double gci_eval_one_electron_sum(const double* F, const int32_t* L, int32_t len, int32_t n) {
  double e = 0.0;
  // Steps of n + 1 walk the diagonal: for n = 4, orbital 2 sits at 2 * 5 = 10, which is row 2,
  // column 2.
  for (int32_t a = 0; a < len; ++a) e += F[int64_t{L[a]} * (n + 1)];
  return e;
}

// Sums F over both lists, then J - K once per same-spin pair and J alone per opposite-spin pair.
// Two orbitals in L1 and one in L2 give three F terms, one J - K and two J. Empty lists give 0.
double gci_eval_diagonal_energy(const double* F, const double* J, const double* K, const int32_t* L1,
                                const int32_t* L2, int32_t len1, int32_t len2, int32_t n) {
  const int64_t nn = int64_t{n} * n;
  double e = gci_eval_one_electron_sum(F, L1, len1, n);
  e += gci_eval_one_electron_sum(F, L2, len2, n);
  for (const auto* L : {L1, L2}) {
    const int32_t len = L == L1 ? len1 : len2;
    // Keeping a below b counts each pair once, so no factor one half is needed. The a == b terms
    // can be left out because J equals K there.
    for (int32_t b = 1; b < len; ++b)
      for (int32_t a = 0; a < b; ++a) {
        const int64_t at = L[b] * nn + int64_t{L[a]} * (n + 1);
        e += J[at] - K[at];
      }
  }
  // Opposite spins have no exchange, and the full product of the lists is summed, including an
  // orbital held by both spins.
  for (int32_t b = 0; b < len2; ++b)
    for (int32_t a = 0; a < len1; ++a) e += J[L2[b] * nn + int64_t{L1[a]} * (n + 1)];
  return e;
}

double gci_eval_single_element(const double* F, const double* J, const double* K, const int32_t* Ls,
                               const int32_t* Lo, int32_t q, int32_t p, int32_t lenS, int32_t lenO, int32_t ncol,
                               int32_t nrow) {
  // The offset is the same in F and in each k slice: with ncol = 3, p = 1, q = 2 it is 5. nrow
  // enters only through the stride, so a wrong row count would spoil J and K but leave F right.
  const int64_t at = int64_t{p} * ncol + q, stride = int64_t{ncol} * nrow;
  double f = F[at];
  // An internal orbital of Ls equal to p or q adds J - K = 0, so it makes no difference whether Ls
  // still holds the replaced orbital. In Lo the same orbital does count.
  for (int32_t a = 0; a < lenS; ++a) f += J[Ls[a] * stride + at] - K[Ls[a] * stride + at];
  for (int32_t a = 0; a < lenO; ++a) f += J[Lo[a] * stride + at];
  return f;
}

namespace {

// Number of pairs u > v: 6 for m = 4, 0 for m = 0 or 1.
int64_t triangle_size(int32_t m) { return int64_t{m} * (m - 1) / 2; }

void scale_add(double* y, const double* x, double h, int64_t count) {
  for (int64_t e = 0; e < count; ++e) y[e] += h * x[e];
}

void apply_diagonal(double* y, const double* x, const double* F, const double* J, const double* K,
                    const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n, int64_t count) {
  // The internal occupation fixes one energy for the whole slice, so it is evaluated once and the
  // slice shape matters only through count. The external electrons are left to the gci_apply_fock
  // kernels.
  scale_add(y, x, gci_eval_diagonal_energy(F, J, K, L1, L2, len1, len2, n), count);
}

void couple_same_external(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                          const double* J, const double* K, const int32_t* Ls, const int32_t* Lo, int32_t q,
                          int32_t p, int32_t sign, int32_t lenS, int32_t lenO, int32_t n, int64_t count) {
  // Equal external parts make H this number times the unit matrix, so H^T = H and one h serves
  // both directions.
  const double h = sign * gci_eval_single_element(F, J, K, Ls, Lo, q, p, lenS, lenO, n, n);
  scale_add(y1, x2, h, count);
  scale_add(y2, x1, h, count);
}

// w[s] = sign f_ov(p, s) for s < m (pool block, released by the caller).
double* external_row(const double* F, const double* J, const double* K, const int32_t* Ls, const int32_t* Lo,
                     int32_t p, int32_t sign, int32_t lenS, int32_t lenO, int32_t nr, int32_t m) {
  double* w = mem_take<double>(m + 1);
  // p picks the internal row and s the external column, so m is passed as the column count and nr
  // as the row count.
  for (int32_t s = 0; s < m; ++s) w[s] = sign * gci_eval_single_element(F, J, K, Ls, Lo, s, p, lenS, lenO, m, nr);
  return w;
}

// G[a][b] = f_vv(a, b) in full.
void external_fock(double* G, const double* F, const double* J, const double* K, const int32_t* Ls,
                   const int32_t* Lo, int32_t lenS, int32_t lenO, int32_t m) {
  // Both triangles are evaluated because the square and triangle kernels read whole rows of G.
  for (int32_t a = 0; a < m; ++a)
    for (int32_t b = 0; b < m; ++b)
      G[int64_t{a} * m + b] = gci_eval_single_element(F, J, K, Ls, Lo, b, a, lenS, lenO, m, m);
}

}  // namespace

void gci_apply_diagonal_scalar(double* y, const double* x, const double* F, const double* J, const double* K,
                               const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n) {
  apply_diagonal(y, x, F, J, K, L1, L2, len1, len2, n, 1);
}
void gci_apply_diagonal_vector(double* y, const double* x, const double* F, const double* J, const double* K,
                               const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n,
                               int32_t m) {
  apply_diagonal(y, x, F, J, K, L1, L2, len1, len2, n, m);
}
void gci_apply_diagonal_square(double* y, const double* x, const double* F, const double* J, const double* K,
                               const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n,
                               int32_t m) {
  apply_diagonal(y, x, F, J, K, L1, L2, len1, len2, n, int64_t{m} * m);
}
void gci_apply_diagonal_triangle(double* y, const double* x, const double* F, const double* J, const double* K,
                                 const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n,
                                 int32_t m) {
  apply_diagonal(y, x, F, J, K, L1, L2, len1, len2, n, triangle_size(m));
}

// The same-external single replacements: _a takes L1 as the same-spin
// list, _b takes L2.
#define KELVANE_GCI_COUPLE_FOCK_BODY(name, same, other, len_same, len_other, count, ...)                       \
  void name(double* y1, double* y2, const double* x1, const double* x2, const double* F, const double* J,       \
            const double* K, const int32_t* L1, const int32_t* L2, int32_t q, int32_t p, int32_t sign,          \
            int32_t len1, int32_t len2, int32_t n __VA_ARGS__) {                                               \
    couple_same_external(y1, y2, x1, x2, F, J, K, same, other, q, p, sign, len_same, len_other, n, count);     \
  }
// The _a and _b forms differ only in swapping the lists together with their lengths. The empty
// argument before int32_t m supplies the comma that joins it to the parameters after n; the scalar
// forms pass nothing there and have no m.
KELVANE_GCI_COUPLE_FOCK_BODY(gci_couple_fock_scalar_a, L1, L2, len1, len2, 1)
KELVANE_GCI_COUPLE_FOCK_BODY(gci_couple_fock_scalar_b, L2, L1, len2, len1, 1)
KELVANE_GCI_COUPLE_FOCK_BODY(gci_couple_fock_vector_a, L1, L2, len1, len2, m, , int32_t m)
KELVANE_GCI_COUPLE_FOCK_BODY(gci_couple_fock_vector_b, L2, L1, len2, len1, m, , int32_t m)
KELVANE_GCI_COUPLE_FOCK_BODY(gci_couple_fock_square_a, L1, L2, len1, len2, int64_t{m} * m, , int32_t m)
KELVANE_GCI_COUPLE_FOCK_BODY(gci_couple_fock_square_b, L2, L1, len2, len1, int64_t{m} * m, , int32_t m)
KELVANE_GCI_COUPLE_FOCK_BODY(gci_couple_fock_triangle_a, L1, L2, len1, len2, triangle_size(m), , int32_t m)
KELVANE_GCI_COUPLE_FOCK_BODY(gci_couple_fock_triangle_b, L2, L1, len2, len1, triangle_size(m), , int32_t m)
#undef KELVANE_GCI_COUPLE_FOCK_BODY

void gci_couple_fock_scalar_vector(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                                   const double* J, const double* K, const int32_t* Ls, const int32_t* Lo, int32_t p,
                                   int32_t sign, int32_t lenS, int32_t lenO, int32_t nr, int32_t m) {
  // H is a single row here, because the first configuration has just one value.
  double* w = external_row(F, J, K, Ls, Lo, p, sign, lenS, lenO, nr, m);
  gci_updates::scalar_vector(y1, y2, x1, x2, w, m);
  mem_release(w);
}

void gci_couple_fock_vector_square(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                                   const double* J, const double* K, const int32_t* Lo, const int32_t* Ls, int32_t p,
                                   int32_t sign, int32_t lenO, int32_t lenS, int32_t nr, int32_t m) {
  // The lists are turned round here to the Ls, Lo order of external_row. They share a type, so a
  // mixed-up call would still compile and give the exchange to the wrong spin.
  double* w = external_row(F, J, K, Ls, Lo, p, sign, lenS, lenO, nr, m);
  gci_updates::vector_square_slow(y1, y2, x1, x2, w, m);
  mem_release(w);
}

void gci_couple_fock_vector_square_t(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                                     const double* J, const double* K, const int32_t* Ls, const int32_t* Lo,
                                     int32_t p, int32_t sign, int32_t lenS, int32_t lenO, int32_t nr, int32_t m) {
  double* w = external_row(F, J, K, Ls, Lo, p, sign, lenS, lenO, nr, m);
  gci_updates::vector_square_fast(y1, y2, x1, x2, w, m);
  mem_release(w);
}

void gci_couple_fock_vector_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                                     const double* J, const double* K, const int32_t* Ls, const int32_t* Lo,
                                     int32_t p, int32_t sign, int32_t lenS, int32_t lenO, int32_t nr, int32_t m) {
  double* w = external_row(F, J, K, Ls, Lo, p, sign, lenS, lenO, nr, m);
  gci_updates::vector_triangle(y1, y2, x1, x2, w, m);
  mem_release(w);
}

// x and y must not overlap, because x[b] is read again for larger a after y[b] has changed.
void gci_apply_fock_vector(double* y, const double* x, const double* F, const double* J, const double* K,
                           const int32_t* Ls, const int32_t* Lo, int32_t lenS, int32_t lenO, int32_t c, int32_t m) {
  (void)c;
  for (int32_t a = 0; a < m; ++a) {
    for (int32_t b = 0; b < a; ++b) {
      // One evaluation serves both (a, b) and (b, a), which relies on f_vv being symmetric and
      // avoids a scratch matrix.
      const double g = gci_eval_single_element(F, J, K, Ls, Lo, b, a, lenS, lenO, m, m);
      y[b] += g * x[a];
      y[a] += g * x[b];
    }
    y[a] += gci_eval_single_element(F, J, K, Ls, Lo, a, a, lenS, lenO, m, m) * x[a];
  }
}

void gci_apply_fock_square(double* y, const double* x, const double* F, const double* J, const double* K,
                           const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t c, int32_t m) {
  (void)c;
  const int64_t mm = int64_t{m} * m;
  // One block holds both matrices; g2 points into it, so releasing g1 covers both.
  double* g1 = mem_take<double>(2 * mm + 1);
  double* g2 = g1 + mm;
  // The same-spin list goes first in each call: g1 acts on the electron at t, g2 on the one at s,
  // for which L2 is the same-spin list.
  external_fock(g1, F, J, K, L1, L2, len1, len2, m);
  external_fock(g2, F, J, K, L2, L1, len2, len1, m);
  for (int32_t s = 0; s < m; ++s)
    for (int32_t t = 0; t < m; ++t) {
      double acc = 0.0;
      // This sum moves the fast index at fixed s, the next one the slow index at fixed t. With m =
      // 2, s = 1, t = 0 the first reads x[2] and x[3], the second x[0] and x[2].
      for (int32_t k = 0; k < m; ++k) acc += g1[int64_t{t} * m + k] * x[int64_t{s} * m + k];
      for (int32_t l = 0; l < m; ++l) acc += g2[int64_t{s} * m + l] * x[int64_t{l} * m + t];
      y[int64_t{s} * m + t] += acc;
    }
  mem_release(g1);
}

void gci_apply_fock_triangle(double* y, const double* x, const double* F, const double* J, const double* K,
                             const int32_t* Ls, const int32_t* Lo, int32_t lenS, int32_t lenO, int32_t c, int32_t m) {
  (void)c;
  const int64_t mm = int64_t{m} * m;
  // X is the pair list unpacked into a full antisymmetric matrix, so the sums can run over every k
  // and take the sign of a reversed pair from storage.
  double* X = mem_take<double>(2 * mm + 1);
  double* G = X + mm;
  for (int32_t u = 0; u < m; ++u) {
    // The sums below also read X[u][u] and X[v][v], which stand for two electrons of one spin in
    // the same orbital and must be zero.
    X[int64_t{u} * m + u] = 0.0;
    for (int32_t v = 0; v < u; ++v) {
      const double value = x[int64_t{u} * (u - 1) / 2 + v];
      X[int64_t{u} * m + v] = value;
      X[int64_t{v} * m + u] = -value;
    }
  }
  external_fock(G, F, J, K, Ls, Lo, lenS, lenO, m);
  for (int32_t u = 1; u < m; ++u)
    for (int32_t v = 0; v < u; ++v) {
      double acc = 0.0;
      // For m = 3 and the pair (1, 0), k = 2 gives G[0][2] * X[1][2] = -G[0][2] * x[2]: putting 0
      // for 2 in the pair (2, 1) leaves it in reversed order.
      for (int32_t k = 0; k < m; ++k) acc += G[int64_t{v} * m + k] * X[int64_t{u} * m + k];
      // Subtracted because X[v][k] = -X[k][v]. In the same example k = 2 gives +G[1][2] * x[1], as
      // putting 1 for 2 in (2, 0) keeps the order.
      for (int32_t k = 0; k < m; ++k) acc -= G[int64_t{u} * m + k] * X[int64_t{v} * m + k];
      y[int64_t{u} * (u - 1) / 2 + v] += acc;
    }
  mem_release(X);
}

}  // namespace kelvane
