// The second-order set-2 energy of model 4 and its derivatives with respect
// to the orbital coefficients and the one-electron matrix.
#include "qmmodel/set2_perturbation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "qmmodel/eri_builds.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Serves both as the size of a packed lower triangle of order n and as the offset of row n, so
// element (i, j) with j <= i sits at packed(i) + j. Example: packed(3) = 6, hence element (3, 1)
// is at index 7.
int64_t packed(int64_t n) { return n * (n + 1) / 2; }

// Diagonalises the packed block of M over the count rows R (length m) into
// U (rows) and e, and turns R to U R. work: m count + packed(count).
void canonical_rows(double* R, double* U, double* e, const double* M, int32_t count, int32_t m, double* work) {
  // An empty block returns with R, U and e untouched, so callers need no test for a model without
  // singly occupied rows or set-2 functions.
  if (count < 1) return;
  double* T = work;
  // A starts behind T's m x count elements. T is used twice, first for M R^T and then for U R, and
  // the new rows go through it because R is still being read while they are formed.
  double* A = T + int64_t{m} * count;
  la_multiply_blocked(M, R, T, m, m, count, 0, 1, -1, 1.0, 0.0);
  la_multiply_blocked(R, T, A, count, m, count, -1, -1, 0, 1.0, 0.0);
  la_jacobi_eigen(A, U, e, count, 0);
  la_multiply_blocked(U, R, T, count, count, m, -1, -1, -1, 1.0, 0.0);
  vec_copy(R, T, int64_t{count} * m);
}

// Borrowed pointers and sizes for one evaluation. C holds the doubly occupied rows first, then the
// singly occupied ones, each of n1 coefficients; H is packed over n1 + n2 functions, w has n1
// entries. The wrappers fill this by position, so the member order must match their initialisers.
struct Inputs {
  const double *C, *H, *list, *onecentre, *three, *w;
  const int32_t* offsets;
  int32_t na, nb, n1, n2, N;
};

// Energies Eo, Es; with L given also L, P2, P2s.
void second_order(double* Eo_out, double* Es_out, double* L, double* P2, double* P2s, const Inputs& in,
                  int32_t* status, int32_t print) {
  // Doubly occupied rows are those both spins share, singly occupied ones the excess of either
  // spin: na = 5, nb = 3 gives d = 3, s = 2. All matrices below span m = n1 + n2 functions, the
  // canonical rows number r = d + s + v.
  const int32_t n1 = in.n1, m = n1 + in.n2, d = std::min(in.na, in.nb), s = std::abs(in.na - in.nb), v = in.n2;
  const int32_t r = d + s + v, big = std::max({d, s, v, 1});
  const int64_t pm = packed(m), pr = packed(r);
  double* block = mem_take<double>(4 * pm + int64_t{m} * r + int64_t{d} * d + int64_t{s} * s + int64_t{v} * v +
                                   int64_t{m} * big + packed(big) + 2 * int64_t{m} * (r + 1) + 3 * big +
                                   2 * int64_t{v} * (d + s) +
                                   2 * pr + 2 * int64_t{r} * m + 1);
  double* F = block;
  double* W = F + pm;
  double* P = W + pm;
  double* Ps = P + pm;
  double* R = Ps + pm;  // canonical rows: doubly, singly, set-2 levels
  double* Rd = R;
  double* Rs = Rd + int64_t{m} * d;
  double* Vr = Rs + int64_t{m} * s;
  double* Ud = Vr + int64_t{m} * v;
  double* Us = Ud + int64_t{d} * d;
  double* Uv = Us + int64_t{s} * s;
  double* work = Uv + int64_t{v} * v;          // m big + packed(big)
  double* T = work + int64_t{m} * big + packed(big);  // 2 m (r + 1)
  double* ed = T + 2 * int64_t{m} * (r + 1);
  double* es = ed + big;
  double* ev = es + big;
  double* Td = ev + big;  // d x v amplitudes, then s x v
  double* Ts = Td + int64_t{d} * v;
  double* X = Ts + int64_t{s} * v;  // packed r, twice
  double* Xs = X + pr;
  double* Y = Xs + pr;  // r x m, twice
  double* Ys = Y + int64_t{r} * m;
  // 1-2. Occupied rows padded to m; densities; deformation.
  vec_fill(R, 0.0, int64_t{m} * r);
  // The coefficients over set 2 stay zero from the fill, so the occupied rows lie wholly in set 1.
  for (int32_t i = 0; i < d + s; ++i) vec_copy(R + int64_t{i} * m, in.C + int64_t{i} * n1, n1);
  vec_fill(P, 0.0, pm);
  vec_fill(Ps, 0.0, pm);
  if (d > 0) la_multiply_blocked(Rd, Rd, P, m, d, m, 1, -1, 0, 2.0, 0.0);
  if (s > 0) {
    la_multiply_blocked(Rs, Rs, Ps, m, s, m, 1, -1, 0, 1.0, 0.0);
    vec_axpy(P, Ps, 1.0, pm);
  }
  // Taking the reference occupations off the set-1 diagonal leaves the density change, which is
  // what the Coulomb and three-body builds receive. P must survive to the end, since the
  // three-body response reads it again.
  vec_add_to_diagonal(P, in.w, -1.0, 0, n1, 0);
  // 3. Fock-type matrices (W first holds the three-body term).
  vec_fill(F, 0.0, pm);
  qm_add_coulomb(F, P, in.list, in.offsets, in.N, 1);
  vec_axpy(F, in.H, 1.0, pm);
  vec_fill(W, 0.0, pm);
  qm_add_three_body(W, P, nullptr, in.three, in.offsets, in.N);
  // The three-body term enters F with half weight here; the later response build, which takes P2
  // and P together, uses it in full. W is then cleared and holds the spin matrix from here on.
  vec_axpy(F, W, 0.5, pm);
  vec_fill(W, 0.0, pm);
  qm_add_onecentre_coulomb(W, Ps, in.onecentre, in.offsets, in.N, 1);
  // 4-5. Canonical occupied blocks and set-2 levels.
  canonical_rows(Rd, Ud, ed, F, d, m, work);
  // The singly occupied levels also come from F alone. W enters only their couplings, which is why
  // Xs later has no diagonal blocks.
  canonical_rows(Rs, Us, es, F, s, m, work);
  // Each set-2 row starts as a unit vector on its own function, so the diagonalisation mixes set-2
  // functions only with each other.
  for (int32_t a = 0; a < v; ++a) Vr[int64_t{a} * m + n1 + a] = 1.0;
  canonical_rows(Vr, Uv, ev, F, v, m, work);
  if (print != 0) {
    if (d > 0) std::printf(" eo=%11.8lf\n", ed[d - 1]);
    if (s > 0) std::printf(" es=%11.8lf\n", es[s - 1]);
    if (v > 0) std::printf(" ev=%11.8lf %11.8lf\n", ev[0], ev[v - 1]);
  }
  // Flags a highest occupied level at or above the lowest set-2 level, relying on eigenvalues in
  // ascending order. The 2 is added once even if both kinds of level overlap, and the calculation
  // goes on.
  if (status != nullptr && v > 0 && ((d > 0 && ed[d - 1] >= ev[0]) || (s > 0 && es[s - 1] >= ev[0]))) *status += 2;
  // 8-10. Couplings G = R F V^T (singly: R (F + W) V^T), amplitudes, energies.
  double Eo = 0.0, Es = 0.0;
  if (v > 0) {
    double* FV = T;
    double* GV = T + int64_t{m} * v;
    la_multiply_blocked(F, Vr, FV, m, m, v, 0, 1, -1, 1.0, 0.0);
    if (s > 0) {
      la_multiply_blocked(W, Vr, GV, m, m, v, 0, 1, -1, 1.0, 0.0);
      vec_axpy(GV, FV, 1.0, int64_t{m} * v);
    }
    // Fills the amplitudes t = -g / gap and returns the sum of t g, per electron. Example: g = 0.1
    // and gap = 0.5 give t = -0.2 and a term of -0.02, which the caller doubles for a doubly
    // occupied row.
    auto pair_energy = [&](const double* Rb, const double* e, int32_t k, const double* M, double* Tk) {
      if (k < 1) return 0.0;
      la_multiply_blocked(Rb, M, work, k, m, v, -1, -1, -1, 1.0, 0.0);
      double sum = 0.0;
      for (int32_t i = 0; i < k; ++i)
        for (int32_t a = 0; a < v; ++a) {
          const double gap = ev[a] - e[i];
          // Written as a negated comparison so that a NaN gap stops the run as well.
          if (!(std::fabs(gap) > 1e-12))
            run_fatal_stop_printf("\n QM model 4: occupied level %d and set-2 level %d have one energy (%.8f Eh): "
                                  "the second-order set-2 energy is undefined\n",
                                  i + 1, a + 1, e[i]);
          const double g = work[int64_t{i} * v + a], t = -g / gap;
          Tk[int64_t{i} * v + a] = t;
          sum += t * g;
        }
      return sum;
    };
    Eo = 2.0 * pair_energy(Rd, ed, d, FV, Td);
    Es = pair_energy(Rs, es, s, GV, Ts);
  }
  *Eo_out = Eo;
  *Es_out = Es;
  // Energy-only callers leave here; the block must be released on this path too.
  if (L == nullptr) {
    mem_release(block);
    return;
  }
  // 12. X and Xs over the canonical rows.
  vec_fill(X, 0.0, 2 * pr);
  // X is the derivative of the energy with respect to F in the canonical rows, Xs that with
  // respect to W. With t = -0.2 for one doubly occupied row, X gets -0.4 in the coupling element,
  // -0.08 on the occupied diagonal and +0.08 on the set-2 diagonal, so its trace stays zero. The
  // block between doubly and singly occupied rows stays zero.
  const int32_t v0 = d + s;
  for (int32_t a = 0; a < v; ++a) {
    double* row = X + packed(v0 + a);
    double* rows = Xs + packed(v0 + a);
    for (int32_t i = 0; i < d; ++i) row[i] = 2.0 * Td[int64_t{i} * v + a];
    // One amplitude goes to both matrices because the singly occupied coupling is built from F +
    // W.
    for (int32_t t = 0; t < s; ++t) row[d + t] = rows[d + t] = Ts[int64_t{t} * v + a];
    for (int32_t b = 0; b <= a; ++b) {
      double sum = 0.0;
      for (int32_t i = 0; i < d; ++i) sum += 2.0 * Td[int64_t{i} * v + a] * Td[int64_t{i} * v + b];
      for (int32_t t = 0; t < s; ++t) sum += Ts[int64_t{t} * v + a] * Ts[int64_t{t} * v + b];
      row[v0 + b] = sum;
    }
  }
  for (int32_t i = 0; i < d; ++i)
    for (int32_t j = 0; j <= i; ++j) X[packed(i) + j] = -2.0 * vec_dot(Td + int64_t{i} * v, Td + int64_t{j} * v, v);
  for (int32_t t = 0; t < s; ++t)
    for (int32_t u = 0; u <= t; ++u)
      X[packed(d + t) + d + u] = -vec_dot(Ts + int64_t{t} * v, Ts + int64_t{u} * v, v);
  // 13-14. To the function basis: P2 = R^T X R over the canonical rows; the
  // orbital rows of M = Q^T X R are U_d^T and U_s^T of the occupied rows.
  la_multiply_blocked(X, R, Y, r, r, m, 0, -1, -1, 1.0, 0.0);
  la_multiply_blocked(Xs, R, Ys, r, r, m, 0, -1, -1, 1.0, 0.0);
  // Y and Ys are kept after this, as the orbital derivative below starts from the same
  // half-transformed products.
  la_multiply_blocked(R, Y, P2, m, r, m, 1, -1, 0, 1.0, 0.0);
  la_multiply_blocked(R, Ys, P2s, m, r, m, 1, -1, 0, 1.0, 0.0);
  const int64_t nn = int64_t{n1} * n1;
  vec_fill(L, 0.0, nn);
  double* M = T;  // (d + s) x m, then M F
  double* MF = T + int64_t{m} * r;
  // Direct part of the derivative, from the occupied rows inside R F V^T and R F R^T: 2 X R F,
  // then the same with Xs and W. U^T turns the canonical rows back, so row k of L belongs to row k
  // of the caller's C. Rows beyond d + s stay zero.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const double* src = pass == 0 ? Y : Ys;
    const double* Fk = pass == 0 ? F : W;
    if (d > 0) la_multiply_blocked(Ud, src, M, d, d, m, 1, -1, -1, 1.0, 0.0);
    if (s > 0) la_multiply_blocked(Us, src + int64_t{d} * m, M + int64_t{d} * m, s, s, m, 1, -1, -1, 1.0, 0.0);
    for (int32_t k = 0; k < d + s; ++k) {
      vec_matrix_vector(Fk, M + int64_t{k} * m, MF, m, m, 0, 1.0, 0.0);
      // MF has m entries, but only the n1 set-1 ones are coefficients that can vary.
      vec_axpy(L + int64_t{k} * n1, MF, 2.0, n1);
    }
  }
  // 15-16. Response of the Fock-type matrices to P2 and P2s.
  double* u = F;  // F and W are no longer needed
  double* w2 = W;
  vec_fill(u, 0.0, pm);
  qm_add_coulomb(u, P2, in.list, in.offsets, in.N, 1);
  qm_add_three_body(u, P2, P, in.three, in.offsets, in.N);
  vec_fill(w2, 0.0, pm);
  qm_add_onecentre_coulomb(w2, P2s, in.onecentre, in.offsets, in.N, 1);
  // The factor 4 is occupation 2 times the 2 from differentiating C^T C; singly occupied rows get
  // 2. This line must run before w2 is added to u, because the doubly occupied rows do not enter
  // the spin density.
  if (d > 0) la_multiply_blocked(in.C, u, L, d, n1, n1, -1, 0, -1, 4.0, 1.0);
  if (s > 0) {
    // The first packed(n1) elements are exactly the set-1 block of the larger packed matrix, so no
    // copy is needed.
    vec_axpy(u, w2, 1.0, packed(n1));
    la_multiply_blocked(in.C + int64_t{d} * n1, u, L + int64_t{d} * n1, s, n1, n1, -1, 0, -1, 2.0, 1.0);
  }
  mem_release(block);
}

}  // namespace

// Adds the energy to E but overwrites L (n1 x n1), P2 and P2s (packed over n1 + n2). A null L
// skips all three; otherwise P2 and P2s must be given. The argument n is the count that belongs to
// offsets, not a number of functions.
void qm_add_set2_perturbation(double* E, double* L, double* P2, double* P2s, const double* C, const double* H,
                              const double* list, const double* onecentre, const double* three, const double* w,
                              const int32_t* offsets, int32_t* status, int32_t na, int32_t nb, int32_t n1, int32_t n2,
                              int32_t n, int32_t print) {
  double Eo = 0.0, Es = 0.0;
  const Inputs in{C, H, list, onecentre, three, w, offsets, na, nb, n1, n2, n};
  second_order(&Eo, &Es, L, P2, P2s, in, status, print);
  *E += (Eo + Es);
  if (print != 0) {
    std::printf(" Eo=%16.10lf\n Es=%16.10lf\n E =%16.10lf\n", Eo, Es, *E);
    std::fflush(stdout);
  }
}

// Passes no status, so overlapping levels go unreported here, though a coinciding pair still stops
// the run.
void qm_eval_set2_perturbation(double* E, const double* C, const double* H, const double* list,
                               const double* onecentre, const double* three, const double* w, const int32_t* offsets,
                               int32_t na, int32_t nb, int32_t n1, int32_t n2, int32_t n) {
  double Eo = 0.0, Es = 0.0;
  const Inputs in{C, H, list, onecentre, three, w, offsets, na, nb, n1, n2, n};
  second_order(&Eo, &Es, nullptr, nullptr, nullptr, in, nullptr, 0);
  *E += (Eo + Es);
}

// Compares L and the set-1 block of P2 with central differences, prints each element and returns
// the largest absolute deviation. The caller's C and H are left alone; the shifts are made in the
// copies Cw and Hw.
double qm_test_set2_perturbation(const double* C, const double* H, const double* list, const double* onecentre,
                                 const double* three, const double* w, const int32_t* offsets, int32_t na, int32_t nb,
                                 int32_t n1, int32_t n2, int32_t n) {
  const int32_t m = n1 + n2;
  const int64_t nn = int64_t{n1} * n1, pm = packed(m);
  double* block = mem_take<double>(nn + 2 * pm + nn + pm);
  double* L = block;
  double* P2 = L + nn;
  double* P2s = P2 + pm;
  double* Cw = P2s + pm;
  double* Hw = Cw + nn;
  double E = 0.0;
  qm_add_set2_perturbation(&E, L, P2, P2s, C, H, list, onecentre, three, w, offsets, nullptr, na, nb, n1, n2, n, 1);
  vec_copy(Cw, C, nn);
  vec_copy(Hw, H, pm);
  const double h = 1e-4;
  double worst = 0.0;
  for (int32_t i = 0; i < n1; ++i)
    for (int32_t j = 0; j < n1; ++j) {
      double& c = Cw[int64_t{i} * n1 + j];
      double ep = 0.0, em = 0.0;
      // The shifted rows are not orthonormalised again, so L is checked as the derivative with
      // respect to free coefficients.
      c = C[int64_t{i} * n1 + j] + h;
      qm_eval_set2_perturbation(&ep, Cw, H, list, onecentre, three, w, offsets, na, nb, n1, n2, n);
      c = C[int64_t{i} * n1 + j] - h;
      qm_eval_set2_perturbation(&em, Cw, H, list, onecentre, three, w, offsets, na, nb, n1, n2, n);
      // Restored from C rather than by adding h back, so no rounding error builds up over the
      // loop.
      c = C[int64_t{i} * n1 + j];
      const double y = L[int64_t{i} * n1 + j], diff = y - (ep - em) / (2 * h);
      std::printf("i,j=%2d,%2d Y=%12.8lf (%11.8lf)\n", j, i, y, diff);
      worst = std::max(worst, std::fabs(diff));
    }
  for (int32_t i = 0; i < n1; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double& x = Hw[packed(i) + j];
      double ep = 0.0, em = 0.0;
      x = H[packed(i) + j] + h;
      qm_eval_set2_perturbation(&ep, C, Hw, list, onecentre, three, w, offsets, na, nb, n1, n2, n);
      x = H[packed(i) + j] - h;
      qm_eval_set2_perturbation(&em, C, Hw, list, onecentre, three, w, offsets, na, nb, n1, n2, n);
      x = H[packed(i) + j];
      // An off-diagonal packed element stands for both H(i, j) and H(j, i), so its shift changes
      // the energy twice over and the quotient is halved to match P2.
      const double fd = (ep - em) / (2 * h) * (i == j ? 1.0 : 0.5);
      const double diff = P2[packed(i) + j] - fd;
      std::printf("i,j=%2d,%2d D=%12.8lf (%11.8lf)\n", j, i, P2[packed(i) + j], diff);
      worst = std::max(worst, std::fabs(diff));
    }
  std::fflush(stdout);
  mem_release(block);
  return worst;
}

}  // namespace kelvane
