// Row kernels of the block-sparse solver: one pass over the rows of the
// one-centre store; the one-centre inner loops visit only the functions of
// each atom.
#include <cstring>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "nddo/fock_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Builds Coulomb and exchange matrices, and the matching pair densities, from a store V with one
// row per pair of functions on the same atom, each row running over all packed pairs l >= m of the
// molecule. The row walk below fixes the row order, and the functions that fill or read a store
// share it. The two operator functions form the transformed density, call the matrix kernels, then
// carry the intermediate matrix back through X. The pair density functions write G in the layout
// of V, ready for nddo_block_contract.
inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }
// Packed index for either order of i and j: at(1, 2) and at(2, 1) both give tri(2) + 1 = 4.
inline int64_t at(int64_t i, int64_t j) { return i >= j ? tri(i) + j : tri(j) + i; }

// Calls visit(row, j, k) for every one-centre pair in store order.
template <class Visit>
void for_each_row(const int32_t* offsets, int32_t natom, Visit&& visit) {
  // The row number comes from this nest alone: offsets {0, 1, 3} give rows 0 to 3 for (0,0),
  // (1,1), (2,1), (2,2). Another nesting would misalign stores already filled.
  int64_t r = 0;
  for (int32_t a = 0; a < natom; ++a)
    for (int32_t j = offsets[a]; j < offsets[a + 1]; ++j)
      for (int32_t k = offsets[a]; k <= j; ++k) visit(r++, j, k);
}

// Calls visit(l, m) for every one-centre pair l >= m of every atom.
template <class Visit>
void for_each_one_centre(const int32_t* offsets, int32_t natom, Visit&& visit) {
  for (int32_t a = 0; a < natom; ++a)
    for (int32_t l = offsets[a]; l < offsets[a + 1]; ++l)
      for (int32_t m = offsets[a]; m <= l; ++m) visit(l, m);
}

// Copy of a packed matrix with the off-diagonal elements doubled, so that a
// dot product over the packed pairs is the ordered sum.
void doubled_off_diagonal(double* out, const double* D, int32_t n) {
  for (int32_t l = 0; l < n; ++l) {
    for (int32_t m = 0; m < l; ++m) out[tri(l) + m] = 2.0 * D[tri(l) + m];
    out[tri(l) + l] = D[tri(l) + l];
  }
}

}  // namespace

int64_t nddo_block_row_count(const int32_t* offsets, int32_t natom) {
  int64_t rows = 0;
  for (int32_t a = 0; a < natom; ++a) rows += tri(offsets[a + 1] - offsets[a]);
  return rows;
}

void nddo_block_rows_from_supermatrix(double* V, const double* R, const int32_t* offsets, int32_t natom) {
  const int32_t n = offsets[natom];
  const int64_t np = tri(n);
  for_each_row(offsets, natom, [&](int64_t r, int32_t j, int32_t k) {
    const int64_t p = at(j, k);
    double* row = V + r * np;
    // R keeps one triangle, so for q > p the element is read from its mirror at tri(q) + p.
    for (int64_t q = 0; q < np; ++q) row[q] = R[p >= q ? tri(p) + q : tri(q) + p];
  });
}

double nddo_block_contract(const double* V, const double* G, const int32_t* offsets, int32_t natom) {
  const int32_t n = offsets[natom];
  const int64_t np = tri(n);
  double sum = 0.0;
  for_each_row(offsets, natom, [&](int64_t r, int32_t j, int32_t k) {
    const double* v = V + r * np;
    const double* g = G + r * np;
    double s = 0.0;
    for (int32_t l = 0; l < n; ++l) {
      // Elements with m < l stand for both orders and count twice, the diagonal once: n = 2 gives
      // v0 g0 + 2 v1 g1 + v2 g2.
      s += 2.0 * vec_dot(v + tri(l), g + tri(l), l);
      s += v[tri(l) + l] * g[tri(l) + l];
    }
    sum += (j == k ? 1.0 : 2.0) * s;
  });
  return sum;
}

void nddo_block_coulomb_matrices(double* I, double* A, const double* Dorth, const double* Dao, const double* V,
                                 const int32_t* offsets, int32_t natom) {
  const int32_t n = offsets[natom];
  if (n < 1) return;
  const int64_t np = tri(n);
  std::memset(I, 0, sizeof(double) * np);
  std::memset(A, 0, sizeof(double) * np);
  double* Dc = mem_take<double>(2 * np);
  double* Oc = Dc + np;
  doubled_off_diagonal(Dc, Dao, n);
  doubled_off_diagonal(Oc, Dorth, n);
  for_each_row(offsets, natom, [&](int64_t r, int32_t j, int32_t k) {
    const double* v = V + r * np;
    const int64_t jk = tri(j) + k;
    vec_axpy(A, v, (j == k ? 1.0 : 2.0) * Dorth[jk], np);
    double s = vec_dot(v, Dc, np);
    // Takes the one-centre part of Dorth out of the sum. Within atom a, row l is contiguous from
    // offsets[a] to l, which makes one dot product per row enough.
    for (int32_t a = 0; a < natom; ++a)
      for (int32_t l = offsets[a]; l < offsets[a + 1]; ++l)
        s -= vec_dot(v + tri(l) + offsets[a], Oc + tri(l) + offsets[a], l - offsets[a] + 1);
    I[jk] = s;
  });
  mem_release(Dc);
}

void nddo_block_exchange_matrices(double* Kx, double* Y, const double* Dorth, const double* Dhalf, const double* V,
                                  const int32_t* offsets, int32_t natom) {
  const int32_t n = offsets[natom];
  if (n < 1) return;
  const int64_t np = tri(n);
  std::memset(Kx, 0, sizeof(double) * np);
  std::memset(Y, 0, sizeof(double) * n * static_cast<int64_t>(n));
  double* e = mem_take<double>(n);
  for_each_row(offsets, natom, [&](int64_t r, int32_t j, int32_t k) {
    const double* v = V + r * np;
    const double f = j == k ? 0.5 : 1.0;
    // One-centre exchange of Dorth.
    for_each_one_centre(offsets, natom, [&](int32_t m, int32_t o) {
      // When m == o or j == k, the four updates below coincide in pairs; the two halvings keep
      // such terms from counting twice.
      const double a = 0.5 * f * (m == o ? 0.5 : 1.0) * v[tri(m) + o];
      Kx[at(o, k)] += Dorth[at(m, j)] * a;
      Kx[at(m, k)] += Dorth[at(o, j)] * a;
      Kx[at(o, j)] += Dorth[at(m, k)] * a;
      Kx[at(m, j)] += Dorth[at(o, k)] * a;
    });
    // Y rows k and j from the whole row: for each l the pairs m <= l.
    const double* hj = Dhalf + static_cast<int64_t>(j) * n;
    const double* hk = Dhalf + static_cast<int64_t>(k) * n;
    double* yk = Y + static_cast<int64_t>(k) * n;
    double* yj = Y + static_cast<int64_t>(j) * n;
    for (int32_t l = 0; l < n; ++l) {
      for (int32_t m = 0; m < l; ++m) e[m] = 2.0 * f * v[tri(l) + m];
      e[l] = f * v[tri(l) + l];
      // The axpy covers m <= l and the dot product the mirrored pairs. Both touch the diagonal
      // element, which is why e[l] lacks the factor 2. For j == k, yk and yj are the same row,
      // updated twice with f = 0.5.
      vec_axpy(yk, e, -hj[l], l + 1);
      yk[l] -= vec_dot(hj, e, l + 1);
      vec_axpy(yj, e, -hk[l], l + 1);
      yj[l] -= vec_dot(hk, e, l + 1);
    }
  });
  // An off-diagonal packed element collects both (a, b) and (b, a), a diagonal one just a single
  // contribution, so the common factor 0.5 is undone here.
  for (int32_t i = 0; i < n; ++i) Kx[tri(i) + i] *= 2.0;
  mem_release(e);
}

void nddo_block_coulomb_pair_density(const double* Dorth, const double* Dao, double* G, const int32_t* offsets,
                                     int32_t natom) {
  const int32_t n = offsets[natom];
  const int64_t np = tri(n);
  for_each_row(offsets, natom, [&](int64_t r, int32_t j, int32_t k) {
    double* g = G + r * np;
    const double d = Dorth[tri(j) + k];
    // Assigns rather than adds, so this function has to run before
    // nddo_block_exchange_pair_density, which accumulates into the same G.
    for (int64_t q = 0; q < np; ++q) g[q] = d * Dao[q];
    for_each_one_centre(offsets, natom, [&](int32_t l, int32_t m) { g[tri(l) + m] -= 0.5 * Dorth[tri(l) + m] * d; });
  });
}

// Adds to G the density whose contraction with V has Kx and Y of nddo_block_exchange_matrices as
// its derivatives with respect to Dorth and Dhalf.
void nddo_block_exchange_pair_density(const double* Dorth, const double* Dhalf, double* G, const int32_t* offsets,
                                      int32_t natom) {
  const int32_t n = offsets[natom];
  const int64_t np = tri(n);
  for_each_row(offsets, natom, [&](int64_t r, int32_t j, int32_t k) {
    double* g = G + r * np;
    const double* hj = Dhalf + static_cast<int64_t>(j) * n;
    const double* hk = Dhalf + static_cast<int64_t>(k) * n;
    for (int32_t l = 0; l < n; ++l)
      for (int32_t m = 0; m <= l; ++m) g[tri(l) + m] -= 0.5 * (hk[m] * hj[l] + hk[l] * hj[m]);
    for_each_one_centre(offsets, natom, [&](int32_t l, int32_t m) {
      g[tri(l) + m] += 0.25 * (Dorth[at(j, m)] * Dorth[at(k, l)] + Dorth[at(j, l)] * Dorth[at(k, m)]);
    });
  });
}

void nddo_block_coulomb_operator(double* J, double* A, double* Dao, const double* X, const double* Dt, const double* V,
                                 const int32_t* offsets, int32_t natom) {
  const int32_t n = offsets[natom];
  if (n < 1) return;
  const int64_t np = tri(n);
  double* T = mem_take<double>(static_cast<int64_t>(n) * n + np);
  double* XAX = T + static_cast<int64_t>(n) * n;
  la_multiply_blocked(X, Dt, T, n, n, n, 0, 0, -1, 1.0, 0.0);
  la_multiply_blocked(T, X, Dao, n, n, n, -1, 0, 0, 1.0, 0.0);
  nddo_block_coulomb_matrices(J, A, Dt, Dao, V, offsets, natom);
  // T is free again once Dao = X Dt X is formed. A is the derivative with respect to Dao, so X A X
  // brings it back to Dt; it is added last because the kernel above clears J.
  la_multiply_blocked(X, A, T, n, n, n, 0, 0, -1, 1.0, 0.0);
  la_multiply_blocked(T, X, XAX, n, n, n, -1, 0, 0, 1.0, 0.0);
  vec_axpy(J, XAX, 1.0, np);
  mem_release(T);
}

void nddo_block_exchange_operator(double* K, double* Y, double* Dhalf, const double* X, const double* D,
                                  const double* V, const int32_t* offsets, int32_t natom) {
  const int32_t n = offsets[natom];
  if (n < 1) return;
  double* Q = mem_take<double>(static_cast<int64_t>(n) * n);
  la_multiply_blocked(D, X, Dhalf, n, n, n, 0, 0, -1, 1.0, 0.0);
  nddo_block_exchange_matrices(K, Y, D, Dhalf, V, offsets, natom);
  la_multiply_blocked(Y, X, Q, n, n, n, -1, 0, -1, 1.0, 0.0);
  // Q = Y X is not symmetric in general; the packed K receives the mean of Q and its transpose.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      K[tri(i) + j] += 0.5 * (Q[static_cast<int64_t>(i) * n + j] + Q[static_cast<int64_t>(j) * n + i]);
  mem_release(Q);
}

}  // namespace kelvane
