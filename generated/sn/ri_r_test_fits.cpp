// The option "TEST" of the fitted-integral test path: four approximations
// of the four-index Coulomb integrals from three-centre integrals (the full
// fit, fits local to atom quartets, the robust and the plain product of
// pair-local fits), each followed by the in-core closed-shell SCF.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "correlation/incore/incore.h"
#include "generated/sn/ri_r.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Maps a symmetric index pair to its place in a lower triangle stored by rows. The order of the
// arguments does not matter: packed(2, 1) and packed(1, 2) both give 3 + 1 = 4. It serves basis
// pairs, fitting pairs and, in G, pairs of basis pairs.
inline int64_t packed(int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// The inverse (power -1/2 per factor: code 1) or inverse square root (code
// 2) of the packed n x n block Vl through its eigenvectors: out = U^T U with
// the rows of U scaled by |eigenvalue|^(-1/2) or ^(-1/4). Dense n x n out;
// scratch: n(n+1)/2 + n^2 + n doubles in work.
void metric_power(const double* Vl, double* out, double* work, int32_t n, int32_t code) {
  const int64_t tri = int64_t{n} * (n + 1) / 2;
  double* P = work;
  double* U = P + tri;
  double* e = U + int64_t{n} * n;
  // The eigen solver works on a copy, so the caller's block stays unchanged. An eigenvalue 4 then
  // scales its row by 1/2 under code 1 and adds 1/4 to the product, while code 2 scales by
  // 4^(-1/4) and adds 1/2.
  vec_copy(P, Vl, tri);
  la_jacobi_eigen(P, U, e, n, 0);
  vec_scale_rows_power(U, e, n, n, code);
  if (n > 0) la_multiply_blocked(U, U, out, n, n, n, 1, -1, -1, 1.0, 0.0);
}

// The packed block of V on the listed fitting functions, in list order.
void metric_block(const double* V, const std::vector<int32_t>& list, double* out) {
  // The list need not ascend, because packed() orders each index pair. For {5, 2} the output is
  // V(5,5), V(2,5), V(2,2).
  int64_t k = 0;
  for (size_t a = 0; a < list.size(); ++a)
    for (size_t b = 0; b <= a; ++b) out[k++] = V[packed(list[a], list[b])];
}

// Repeated atoms are not removed. Passing one atom twice would duplicate rows of the metric block
// and make it singular, so callers must pass distinct atoms.
std::vector<int32_t> fitting_of(const int32_t* off_f, std::initializer_list<int32_t> atoms) {
  std::vector<int32_t> list;
  for (int32_t a : atoms)
    for (int32_t m = off_f[a]; m < off_f[a + 1]; ++m) list.push_back(m);
  return list;
}

// C and e fill both orbital and both level slots of the solver, with Nocc as both counts. The
// driver loads C once and does not reload it between runs, so each later run is handed whatever
// the previous one left there. The energy is not printed.
void scf_and_print(const double* S, const double* H, const double* G, double* C, double* e, int32_t N,
                   int32_t Nocc) {
  double energy = 0.0;
  icci_scf_solve(S, H, G, C, C, e, e, &energy, N, Nocc, Nocc, 1);
  std::puts("eo:");
  if (Nocc > 0) vec_print_matrix(e, 1, Nocc, 0);
  std::fflush(stdout);
}

}  // namespace

// Fits every basis pair with the functions of its own two atoms only. Each atom pair gets the
// unconstrained fit Y = X Vinv, then a correction that makes the first nc moments (0 to 4) of the
// fitted product exact. W is M x P, with P the packed basis pairs.
void oo_ri_r_pair_local_fit(double* W, const double* R, const double* V, const double* moments,
                            const double* fit_moments, const int32_t* off_f, const int32_t* off_b, int32_t natom,
                            int32_t M, int32_t N, int32_t nc) {
  const int64_t P = int64_t{N} * (N + 1) / 2;
  // Only rows of functions on the pair's atoms are written below. The others must be zero because
  // the driver multiplies W as a dense matrix.
  vec_fill(W, 0.0, int64_t{M} * P);
  for (int32_t i = 0; i < natom; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const std::vector<int32_t> L = i == j ? fitting_of(off_f, {j}) : fitting_of(off_f, {j, i});
      const int32_t f = static_cast<int32_t>(L.size());
      const int32_t bi0 = off_b[i], ni = off_b[i + 1] - off_b[i], bj0 = off_b[j], nj = off_b[j + 1] - off_b[j];
      const int64_t pairs = int64_t{ni} * nj, ff = int64_t{f} * f;
      // One allocation holds all the work arrays: X and Y, three arrays of 4 per pair, two packed
      // triangles, two f x f squares, and 9f for the eigenvalues, T and Mm.
      double* X = mem_take(2 * pairs * f + 12 * pairs + f * (f + 1) + 2 * ff + 9 * int64_t{f});
      double* Y = X + pairs * f;          // pairs x f
      double* Sm = Y + pairs * f;         // pairs x 4
      double* K = Sm + 4 * pairs;         // pairs x 4
      double* Lam = K + 4 * pairs;        // pairs x 4
      double* Vl = Lam + 4 * pairs;       // packed f
      double* Vinv = Vl + f * (f + 1) / 2;  // f x f
      double* work = Vinv + ff;          // f(f+1)/2 + f^2 + f
      double* T = work + f * (f + 1) / 2 + ff + f;  // f x 4
      double* Mm = T + 4 * int64_t{f};   // 4 x f
      // X(pair, k) = (pq|m_k), pair = (q in atom i) ni-major, p in atom j.
      for (int32_t q = 0; q < ni; ++q)
        for (int32_t p = 0; p < nj; ++p) {
          // A diagonal atom block is gathered as a full square, with (p,q) and (q,p) read from the
          // same packed element. With nj = 3, q = 1 and p = 2 land in row 5.
          const int64_t pq = packed(bi0 + q, bj0 + p), row = int64_t{q} * nj + p;
          for (int32_t k = 0; k < f; ++k) X[row * f + k] = R[int64_t{L[k]} * P + pq];
          for (int32_t c = 0; c < 4; ++c) Sm[row * 4 + c] = moments[c * P + pq];
        }
      metric_block(V, L, Vl);
      for (int32_t c = 0; c < 4; ++c)
        for (int32_t k = 0; k < f; ++k) Mm[c * f + k] = fit_moments[int64_t{c} * M + L[k]];
      metric_power(Vl, Vinv, work, f, 1);
      if (pairs > 0 && f > 0) la_multiply_blocked(X, Vinv, Y, static_cast<int32_t>(pairs), f, f, -1, -1, -1, 1.0, 0.0);
      if (nc > 0 && f > 0) {
        // T = Vinv Mm^T (f x 4), L4 = Mm T; Lagrange multipliers for the
        // first nc moments of every product.
        la_multiply_blocked(Vinv, Mm, T, f, f, 4, -1, 1, -1, 1.0, 0.0);
        double L4p[10], L4inv[16], L4work[10 + 16 + 4];
        for (int32_t c = 0, k = 0; c < nc; ++c)
          for (int32_t d = 0; d <= c; ++d, ++k) {
            double sum = 0.0;
            // Builds the lower triangle of Mm Vinv Mm^T for the first nc moments. T keeps a stride
            // of 4 whatever nc is, while L4inv has a stride of nc.
            for (int32_t x = 0; x < f; ++x) sum += Mm[int64_t{c} * f + x] * T[int64_t{x} * 4 + d];
            L4p[k] = sum;
          }
        metric_power(L4p, L4inv, L4work, nc, 1);
        for (int64_t r = 0; r < pairs; ++r) {
          for (int32_t c = 0; c < nc; ++c) {
            // The residual is the exact moment minus that of the unconstrained fit, since X T = X
            // Vinv Mm^T = Y Mm^T.
            double s = Sm[r * 4 + c];
            for (int32_t k = 0; k < f; ++k) s -= X[r * f + k] * T[int64_t{k} * 4 + c];
            K[r * 4 + c] = s;
          }
          for (int32_t c = 0; c < nc; ++c) {
            double s = 0.0;
            for (int32_t d = 0; d < nc; ++d) s += K[r * 4 + d] * L4inv[d * nc + c];
            Lam[r * 4 + c] = s;
          }
          // Adding Lam T^T shifts the moments by Lam L4, which equals the residual when L4 is
          // invertible. With one function, V = 2, X = 4, fit moment 1 and exact moment 3: Y = 2, T
          // = L4 = 0.5, K = 1, Lam = 2, and Y becomes 3.
          for (int32_t k = 0; k < f; ++k)
            for (int32_t c = 0; c < nc; ++c) Y[r * f + k] += Lam[r * 4 + c] * T[int64_t{k} * 4 + c];
        }
      }
      for (int32_t q = 0; q < ni; ++q)
        for (int32_t p = 0; p < nj; ++p) {
          if (i == j && p > q) continue;  // the symmetric diagonal block once
          const int64_t pq = packed(bi0 + q, bj0 + p), row = int64_t{q} * nj + p;
          for (int32_t k = 0; k < f; ++k) W[int64_t{L[k]} * P + pq] = Y[row * f + k];
        }
      mem_release(X);
    }
}

// Fills G with Xkl^T V^-1 Xij, where V is restricted to the functions on the atoms of each
// quartet. Elements are assigned, not added, so G needs no clearing beforehand.
void oo_ri_r_quartet_local_integrals(double* G, const double* R, const double* V, const int32_t* off_f,
                                     const int32_t* off_b, int32_t natom) {
  const int64_t N = off_b[natom], P = N * (N + 1) / 2;
  for (int32_t i = 0; i < natom; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0; l <= k; ++l) {
          // Keeps atom pair (k,l) no later than (i,j), so each unordered pair of atom pairs is
          // visited once. For i = 2, j = 0, the case k = 2, l = 1 is skipped because it comes up
          // as (2,1) with (2,0).
          if (!(k < i || l <= j)) continue;
          std::vector<int32_t> atoms;
          for (int32_t a : {l, k, j, i})
            if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
          std::vector<int32_t> set;
          for (int32_t a : atoms)
            for (int32_t m = off_f[a]; m < off_f[a + 1]; ++m) set.push_back(m);
          const int32_t b = static_cast<int32_t>(set.size());
          const int32_t ni = off_b[i + 1] - off_b[i], nj = off_b[j + 1] - off_b[j];
          const int32_t nk = off_b[k + 1] - off_b[k], nl = off_b[l + 1] - off_b[l];
          const int64_t kl = int64_t{nk} * nl, ij = int64_t{ni} * nj, bb = int64_t{b} * b;
          double* O = mem_take(kl * ij + 2 * b * (kl + ij) + b * (b + 1) + 2 * bb + b);
          double* Xkl = O + kl * ij;
          double* Xij = Xkl + b * kl;
          double* Ykl = Xij + b * ij;
          double* Yij = Ykl + b * kl;
          double* Vl = Yij + b * ij;
          double* Vh = Vl + b * (b + 1) / 2;
          double* work = Vh + bb;
          auto fill = [&](double* X, int32_t a1, int32_t n1, int32_t a2, int32_t n2) {
            // Here the fitting function is the row and the basis pair the column, the transpose of
            // the layout in the pair-local fit.
            for (int32_t n = 0; n < b; ++n)
              for (int32_t r = 0; r < n1; ++r)
                for (int32_t s = 0; s < n2; ++s)
                  X[int64_t{n} * n1 * n2 + int64_t{r} * n2 + s] =
                      R[int64_t{set[n]} * P + packed(off_b[a1] + r, off_b[a2] + s)];
          };
          fill(Xkl, k, nk, l, nl);
          fill(Xij, i, ni, j, nj);
          metric_block(V, set, Vl);
          // The inverse square root goes onto both sides, so the product of Ykl^T and Yij carries
          // the full inverse metric.
          metric_power(Vl, Vh, work, b, 2);
          if (b > 0) {
            la_multiply_blocked(Vh, Xkl, Ykl, b, b, static_cast<int32_t>(kl), -1, -1, -1, 1.0, 0.0);
            la_multiply_blocked(Vh, Xij, Yij, b, b, static_cast<int32_t>(ij), -1, -1, -1, 1.0, 0.0);
            la_multiply_blocked(Ykl, Yij, O, static_cast<int32_t>(kl), b, static_cast<int32_t>(ij), 1, -1, -1, 1.0,
                                0.0);
          } else {
            vec_fill(O, 0.0, kl * ij);
          }
          for (int32_t r = 0; r < nk; ++r)
            for (int32_t s = 0; s < nl; ++s) {
              const int64_t rs = packed(off_b[k] + r, off_b[l] + s);
              for (int32_t p = 0; p < ni; ++p)
                for (int32_t q = 0; q < nj; ++q) {
                  const int64_t pq = packed(off_b[i] + p, off_b[j] + q);
                  // When atoms coincide, pq can be smaller than rs, and one element can be reached
                  // more than once, so packed() must order the pairs. Repeated writes carry the
                  // same integral by symmetry.
                  G[packed(pq, rs)] = O[(int64_t{r} * nl + s) * ij + int64_t{p} * nj + q];
                }
            }
          mem_release(O);
        }
}

void oo_ri_r_test_fits(const char* orbitals, const char* overlap, const char* hcore, const char* moments_record,
                       const char* rnnm, const char* metric, const char* fit_moments_record, const char* nfit,
                       const char* nbasis, int32_t natom, int32_t M, int32_t N, int32_t Nocc) {
  const int64_t P = int64_t{N} * (N + 1) / 2, mm = int64_t{M} * (M + 1) / 2, MP = int64_t{M} * P;
  std::vector<int32_t> off_f(static_cast<size_t>(natom) + 1), off_b(static_cast<size_t>(natom) + 1);
  rec_read(nfit, 0, off_f.data(), 4 * (int64_t{natom} + 1));
  rec_read(nbasis, 0, off_b.data(), 4 * (int64_t{natom} + 1));
  double* R = mem_take(4 * MP + 2 * mm + int64_t{M} * M + 4 * P + 4 * int64_t{M});
  double* U = R + MP;
  double* W = U + MP;
  double* Z = W + MP;
  double* A = Z + MP;
  double* V = A + mm;
  double* Afull = V + mm;
  double* mom = Afull + int64_t{M} * M;
  double* fmom = mom + 4 * P;
  if (MP > 0) rec_read(rnnm, 0, R, 8 * MP);
  if (mm > 0) {
    rec_read(metric, 0, A, 8 * mm);
    // The offset is in bytes: V starts after two packed triangles of doubles, at byte 96 for M =
    // 3. A acts as the inverse metric in the full fit, and V is the metric itself.
    rec_read(metric, 16 * mm, V, 8 * mm);
  }
  if (P > 0) {
    // The overlap becomes moment component 0, ahead of the three components of the moments record.
    // The pair-local fit below runs with nc = 1, so only this component is constrained.
    rec_read(overlap, 0, mom, 8 * P);
    rec_read(moments_record, 0, mom + P, 24 * P);
  }
  if (M > 0) rec_read(fit_moments_record, 0, fmom, 32 * int64_t{M});
  for (int32_t m = 0; m < M; ++m)
    for (int32_t n = 0; n < M; ++n) Afull[int64_t{m} * M + n] = A[packed(m, n)];
  if (M > 0 && P > 0)
    la_multiply_blocked(Afull, R, U, M, M, static_cast<int32_t>(P), -1, -1, -1, 1.0, 0.0);
  oo_ri_r_pair_local_fit(W, R, V, mom, fmom, off_f.data(), off_b.data(), natom, M, N, 1);

  const int64_t nn = int64_t{N} * N;
  double* S = mem_take(2 * P + nn + P * (P + 1) / 2 + N);
  double* H = S + P;
  double* C = H + P;
  double* G = C + nn;
  double* e = G + P * (P + 1) / 2;
  if (P > 0) {
    rec_read(overlap, 0, S, 8 * P);
    rec_read(hcore, 0, H, 8 * P);
  }
  if (nn > 0) rec_read(orbitals, 0, C, 8 * nn);
  const int32_t p32 = static_cast<int32_t>(P);
  auto product = [&](const double* X, const double* Y, double alpha, double beta) {
    // Accumulates alpha X^T Y into the packed triangle of G. A beta of 0 starts a new set of
    // integrals, and 1 adds to the current one.
    if (M > 0 && P > 0) la_multiply_blocked(X, Y, G, p32, M, p32, 1, -1, 0, alpha, beta);
  };
  std::puts("RI:");
  product(R, U, 1.0, 0.0);
  scf_and_print(S, H, G, C, e, N, Nocc);
  std::puts("4C:");
  oo_ri_r_quartet_local_integrals(G, R, V, off_f.data(), off_b.data(), natom);
  scf_and_print(S, H, G, C, e, N, Nocc);
  // Z_m = sum_n V(m,n) W_n, with the full V in Afull.
  for (int32_t m = 0; m < M; ++m)
    for (int32_t n = 0; n < M; ++n) Afull[int64_t{m} * M + n] = V[packed(m, n)];
  // Afull held the inverse metric until here. Reusing it is possible because U was formed earlier.
  if (M > 0 && P > 0) la_multiply_blocked(Afull, W, Z, M, M, p32, -1, -1, -1, 1.0, 0.0);
  std::puts("LE2:");
  // Forms R^T W + W^T R - W^T V W, whose error is quadratic in the error of the fit. The first
  // call must come first because it overwrites G. With scalars R = 4 and V = 2 the exact fit is 2
  // and the integral 8; a fit of 1.5 gives 6 + 6 - 4.5 = 7.5.
  product(R, W, 1.0, 0.0);
  product(W, R, 1.0, 1.0);
  product(Z, W, -1.0, 1.0);
  scf_and_print(S, H, G, C, e, N, Nocc);
  std::puts("LE1:");
  // Keeps only W^T V W, whose error is linear in that of the fit: the same scalars give 4.5
  // instead of 8.
  product(Z, W, 1.0, 0.0);
  scf_and_print(S, H, G, C, e, N, Nocc);
  mem_release(R);
}

}  // namespace kelvane
