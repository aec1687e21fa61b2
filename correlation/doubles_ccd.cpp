// Closed-shell coupled-cluster doubles (theory "CCD_OLD").
//
// The residual is the spin-adapted form of the connected doubles equations.
// With T[(i a),(m e)] = t(i,m,a,e), U = T - t(i,m,e,a) (the same-spin
// amplitudes), S[(j a),(m e)] = t(j,m,e,a), K[(m e),(n f)] = (me|nf),
// M[(m e),(n f)] = (mf|ne), Kt = K - M and J[(m e),(j b)] = (mj|be) (all
// symmetric ov x ov matrices but J):
//   G(i,j,a,b) = (ia|jb) + D t + sum_mn t(m,n,a,b) W(m,n,i,j) + V(i,j,a,b)
//              + H(i,j,a,b) + H(j,i,b,a),
//   W(m,n,i,j) = (mi|nj) + sum_ef t(i,j,e,f) (me|nf),
//   V(i,j,a,b) = sum_ef t(i,j,e,f) (ae|bf),
//   H(i,j,a,b) = sum_e t(i,j,e,b) Fv(a,e) - sum_m t(m,j,a,b) Fo(m,i)
//              + A[(i a),(j b)] + B[(j a),(i b)],
//   A = U (K + (K U + Kt T)/2) + T (K - J + (Kt U + K T)/2),
//   B = S (M S / 2 - J),
//   Fv(a,e) = -sum_mnf (2 t(m,n,a,f) - t(m,n,f,a)) (me|nf),
//   Fo(m,i) =  sum_nef (2 t(i,n,e,f) - t(i,n,f,e)) (me|nf).
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/doubles_records.h"
#include "correlation/list_kernels.h"
#include "correlation/solvers.h"
#include "correlation/transform.h"
#include "linalg/diis.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

// C = A B (+ C with accumulate), square ov x ov, row-major.
void multiply(const double* A, const double* B, double* C, int32_t m, double alpha, double beta) {
  // C becomes alpha A B + beta C, so beta 0 overwrites, 1 adds and -1 subtracts what C held. The
  // sizes run rows, summed length, columns; a flag of -1 takes a matrix as stored, 1 transposes
  // it.
  la_multiply_blocked(A, B, C, m, m, m, -1, -1, -1, alpha, beta);
}

}  // namespace

// Adds the arrays up on node 0 and sends the sum back, in pieces of at most 2^24 doubles so that a
// piece's length fits the 32-bit message count. A count of 20,000,000 goes as 16,777,216 and then
// 3,222,784. The nodes must call it together with equal counts, and one node alone returns with x
// unchanged.
void corr_doubles_sum_everywhere(double* x, int64_t count) {
  if (run_state.nodes <= 1) return;
  for (int64_t off = 0; off < count; off += (1 << 24)) {
    const int32_t c = static_cast<int32_t>(std::min<int64_t>(count - off, 1 << 24));
    msg_transfer(x + off, c, 2, 0, '+');
    msg_transfer(x + off, c, 2, 0, 'b');
  }
}

// The finite test comes first because a NaN compares false with the threshold and would otherwise
// just look like a run that has not converged yet. Node 0's verdict replaces the others', so
// rounding differences cannot make one node leave the loop while another goes on into the next
// collective step.
int32_t corr_doubles_converged(double g, double estimate, double threshold, const char* method, int32_t iteration) {
  if (!std::isfinite(g) || !std::isfinite(estimate))
    run_fatal_stop_printf("%s: the residual norm is not finite in iteration %d\n", method, iteration);
  int32_t converged = g <= threshold ? 1 : 0;
  if (run_state.nodes > 1) msg_transfer(&converged, 1, 1, 0, 'b');
  return converged;
}

void corr_doubles_finish(const char* method, int32_t ci, int32_t converged, int32_t max_iterations, double residual,
                         double threshold, double norm, double estimate, double* energy, double* correlation) {
  corr_stop_unless_converged(converged != 0, method, max_iterations, residual, threshold);
  // From here on the master works alone: on the other nodes *energy and *correlation keep the
  // values they came in with.
  if (!run_state.master) return;
  // The weight of the reference in the normalised wave function: a norm of 0.21 gives sqrt(1 /
  // 1.21) = 0.90909091.
  if (ci) std::printf(" T0  = %12.8lf\n", std::sqrt(1.0 / (1.0 + norm)));
  *energy += estimate;
  // A caller that does not want the correlation energy may pass null here; energy, by contrast,
  // must point to the reference energy.
  if (correlation != nullptr) *correlation = estimate;
  std::printf(" Total Energy = %16.10lf\n", *energy);
  std::fflush(stdout);
}

// Gets the amplitudes by one scaled division, T = 0 T - R / D, where the last argument -1 selects
// division by the denominators. The two records must already be sized, and Rvovopq must hold the
// (ia|jb) integrals.
DoublesSecondOrder corr_doubles_first_order_amplitudes(const char* energies, int32_t nc, int32_t no, int32_t nv) {
  DoublesSecondOrder s;
  corr_doubles_apply_denominator("Tvovopq", "Rvovopq", energies, 0.0, -1.0, nc, no, nv, -1);
  corr_doubles_record_dots("Rvovopq", "Tvovopq", &s.es, &s.eo, 0, 0, no, nv);
  corr_doubles_record_dots("Tvovopq", "Tvovopq", &s.ts, &s.to, 0, 0, no, nv);
  // In a closed shell the beta-beta block equals the alpha-alpha one, so the same-spin value is
  // passed twice and the printed total becomes 2 es + eo.
  const double Eb[3] = {s.es, s.es, s.eo}, Nb[3] = {s.ts, s.ts, s.to};
  corr_doubles_print_second_order(Eb, Nb);
  return s;
}

// N holds squared norms, so the total is the root of their sum, not the sum of the printed roots:
// 0.01, 0.01 and 0.07 print as 0.1, 0.1 and 0.26457513 with the total 0.3.
void corr_doubles_print_second_order(const double* E, const double* N) {
  if (!run_state.master) return;
  std::printf(" E2aa = %12.8lf  T2aa = %10.8lf\n E2bb = %12.8lf  T2bb = %10.8lf\n E2ab = %12.8lf  T2ab = %10.8lf\n"
              " E2   = %12.8lf  T2   = %10.8lf\n",
              E[0], std::sqrt(N[0]), E[1], std::sqrt(N[1]), E[2], std::sqrt(N[2]), E[0] + E[1] + E[2],
              std::sqrt(N[0] + N[1] + N[2]));
  std::fflush(stdout);
}

// The last line shows the estimate passed in, which need not be the sum of the three block
// energies above it: in the iterations the blocks hold <R|T>, while the estimate also contains
// <G|T> and the division by 1 + N.
void corr_doubles_print_iteration(const double* E, const double* N, const double* Z, double estimate) {
  if (!run_state.master) return;
  std::printf(" Eaa = %12.8lf Taa = %12.8lf Gaa = %12.8lf\n Ebb = %12.8lf Tbb = %12.8lf Gbb = %12.8lf\n"
              " Eab = %12.8lf Tab = %12.8lf Gab = %12.8lf\n E   = %12.8lf T   = %12.8lf G   = %12.8lf\n",
              E[0], std::sqrt(N[0]), std::sqrt(Z[0]), E[1], std::sqrt(N[1]), std::sqrt(Z[1]), E[2], std::sqrt(N[2]),
              std::sqrt(Z[2]), estimate, std::sqrt(N[0] + N[1] + N[2]), std::sqrt(Z[0] + Z[1] + Z[2]));
  std::fflush(stdout);
}

// Adds to *s and *o without clearing them, so a caller can feed an array in batches but must zero
// both before the first. For X = Y = (1 2; 3 4) it adds o = 30 and s = 2 (2 - 3) + 3 (3 - 2) = 1.
void corr_doubles_dot_sums(const double* X, const double* Y, int64_t matrices, int32_t nv, double* s, double* o) {
  for (int64_t ij = 0; ij < matrices; ++ij) {
    const double* x = X + ij * nv * nv;
    const double* y = Y + ij * nv * nv;
    // Elements with a = b cancel in s, as two electrons of the same spin cannot share an orbital;
    // they count in o alone.
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t b = 0; b < nv; ++b) {
        *o += x[a * nv + b] * y[a * nv + b];
        *s += x[a * nv + b] * (y[a * nv + b] - y[b * nv + a]);
      }
  }
}

// The sum over both orders of a and b counts a same-spin virtual pair twice, hence the factor 1/2
// on s but not on o.
void corr_doubles_dots(const double* X, const double* Y, int32_t no, int32_t nv, double* same, double* opposite) {
  double s = 0, o = 0;
  corr_doubles_dot_sums(X, Y, int64_t{no} * no, nv, &s, &o);
  *same = 0.5 * s;
  *opposite = o;
}

void corr_doubles_print_iteration_heading(int32_t iteration) {
  if (!run_state.master) return;
  std::printf(" Iteration %2d:\n", iteration);
  std::fflush(stdout);
}

// Renaming a and b moves the exchange half from the integrals to the amplitudes, so one matrix
// product is enough. With no = nv = 1, t = -0.1 and (ia|ia) = 0.2, u is -0.05 and Qoo is -0.01;
// twice the trace, -0.02, is the energy t K.
void corr_ccd_closed_qoo(double* Qoo, const double* t, const ClosedDoublesIntegrals& I) {
  const int32_t no = I.no, nv = I.nv, ov = no * nv;
  // Qoo(i, m) = sum over (k a b) of u(i, (k a b)) K(m, (a k b)),
  // u = t(ikab) - t(ikba) / 2 and K the rows (m a) of (ma|kb).
  Vec u(int64_t{no} * ov * nv), K(int64_t{no} * ov * nv);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t k = 0; k < no; ++k)
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b) {
          // x is the column (k a b) shared by u and K; p addresses t(i,k,a,b) and pt the same pair
          // with a and b exchanged.
          const int64_t x = ((int64_t{k} * nv + a) * nv + b);
          const int64_t p = ((int64_t{i} * no + k) * nv + a) * nv + b, pt = ((int64_t{i} * no + k) * nv + b) * nv + a;
          u[i * int64_t{ov} * nv + x] = t[p] - 0.5 * t[pt];
          K[i * int64_t{ov} * nv + x] = I.K[int64_t{i * nv + a} * ov + k * nv + b];
        }
  // K is taken transposed, so its row index m becomes the column of Qoo and the sum runs over the
  // ov nv columns (k a b).
  la_multiply_blocked(u.data(), K.data(), Qoo, no, ov * nv, no, -1, 1, -1, 1.0, 0.0);
}

// Recasts the contractions as matrix products: the amplitudes are regrouped by particle-hole pairs
// for the rings and by occupied pairs for the ladder. G is overwritten and must not overlap t, and
// ladder_vv must have been formed from the same t. The unlinked product E(t) t is left to the
// caller.
void corr_ccd_closed_residual(double* G, const double* t, const double* ladder_vv, const ClosedDoublesIntegrals& I,
                              const double* eo, const double* ev, int32_t quadratic) {
  const bool coupled = quadratic != 0;
  const int32_t no = I.no, nv = I.nv, ov = no * nv, oo = no * no, vv = nv * nv;
  const int64_t n2 = int64_t{ov} * ov, nt = int64_t{oo} * vv;
  auto at = [&](int32_t i, int32_t j, int32_t a, int32_t b) { return ((int64_t{i} * no + j) * nv + a) * nv + b; };
  // M and Kt enter the quadratic terms alone, so for the CI residual they stay empty and must not
  // be read.
  Vec T(n2), U(n2), S(n2), M(coupled ? n2 : 0), Kt(coupled ? n2 : 0);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t m = 0; m < no; ++m)
        for (int32_t e = 0; e < nv; ++e) {
          // r is row (i a), column (m e) of an ov x ov matrix. With no = 2 and nv = 3, i = 1, a =
          // 2, m = 0, e = 1 gives row 5, column 1 and r = 31.
          const int64_t r = int64_t{i * nv + a} * ov + m * nv + e;
          T[r] = t[at(i, m, a, e)];
          U[r] = T[r] - t[at(i, m, e, a)];
          S[r] = t[at(i, m, e, a)];
          if (!coupled) continue;
          M[r] = I.K[int64_t{i * nv + e} * ov + m * nv + a];  // (if|ma) with (m e) -> row (i a)
          Kt[r] = I.K[r] - M[r];
        }
  // A = U (K + (K U + Kt T)/2) + T (K - J + (Kt U + K T)/2), B = S (M S / 2 - J)
  Vec X1(I.K), X2(n2), A(n2), B(n2), Y(I.J);
  // X1 and X2 become the brackets that multiply U and T in A. They start as the linear parts K and
  // K - J, and the coupled branch adds the halved quadratic products on top.
  for (int64_t r = 0; r < n2; ++r) X2[r] = I.K[r] - I.J[r];
  if (coupled) {
    multiply(I.K.data(), U.data(), X1.data(), ov, 0.5, 1.0);
    multiply(Kt.data(), T.data(), X1.data(), ov, 0.5, 1.0);
    multiply(Kt.data(), U.data(), X2.data(), ov, 0.5, 1.0);
    multiply(I.K.data(), T.data(), X2.data(), ov, 0.5, 1.0);
    // Y starts as a copy of J, and beta -1 turns it into M S / 2 - J in a single call.
    multiply(M.data(), S.data(), Y.data(), ov, 0.5, -1.0);
  } else {
    // Without the quadratic product the sign of J still has to be turned, since B = -S J in the CI
    // case.
    for (double& y : Y) y = -y;
  }
  multiply(U.data(), X1.data(), A.data(), ov, 1.0, 0.0);
  // This second product adds to A with beta 1, so it has to follow the one above, whose beta 0
  // clears A.
  multiply(T.data(), X2.data(), A.data(), ov, 1.0, 1.0);
  multiply(S.data(), Y.data(), B.data(), ov, 1.0, 0.0);
  // Wt[(ij),(mn)] = W(m,n,i,j) = (mi|nj) + sum_ef t(i,j,e,f) (me|nf)
  Vec Wt(int64_t{oo} * oo);
  // W is stored with (ij) as the row and (mn) as the column, so that both the product that extends
  // it and the final one with t(m,n,a,b) run without reordering t.
  for (int32_t m = 0; m < no; ++m)
    for (int32_t i = 0; i < no; ++i)
      for (int32_t n = 0; n < no; ++n)
        for (int32_t j = 0; j < no; ++j)
          Wt[int64_t{i * no + j} * oo + m * no + n] = I.O[((int64_t{m} * no + i) * no + n) * no + j];
  // H(i,j,a,b) = A[(ia),(jb)] + B[(ja),(ib)] (+ the one-index terms)
  Vec H(nt);
  // b is the last index of A, B and H alike, so the inner loop runs along contiguous rows. H holds
  // one half of the symmetric sum; its partner with i, j and a, b exchanged is added at the very
  // end.
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j)
      for (int32_t a = 0; a < nv; ++a) {
        const double* ar = &A[int64_t{i * nv + a} * ov + j * nv];
        const double* br = &B[int64_t{j * nv + a} * ov + i * nv];
        double* h = &H[at(i, j, a, 0)];
        for (int32_t b = 0; b < nv; ++b) h[b] = ar[b] + br[b];
      }
  if (coupled) {
    // Kr[(mn),(ef)] = (me|nf)
    Vec Kr(int64_t{oo} * vv), Tt(nt), Kv(nt), Fv(vv), Fo(oo), Qoo(oo);
    // Reordering (me|nf) to row (m n), column (e f) lets an amplitude pair t(i,j,e,f) meet it as a
    // matrix row.
    for (int32_t m = 0; m < no; ++m)
      for (int32_t e = 0; e < nv; ++e)
        for (int32_t n = 0; n < no; ++n)
          for (int32_t f = 0; f < nv; ++f)
            Kr[int64_t{m * no + n} * vv + e * nv + f] = I.K[int64_t{m * nv + e} * ov + n * nv + f];
    // Beta 1 keeps the bare (mi|nj) already in Wt. The CI path skips this step and uses those
    // integrals alone.
    la_multiply_blocked(t, Kr.data(), Wt.data(), oo, vv, oo, -1, 1, -1, 1.0, 1.0);
    // Fv(a,e) = -sum_mnf (2 t(m,n,a,f) - t(m,n,f,a)) (me|nf): rows a and e over (m n f)
    for (int32_t m = 0; m < no; ++m)
      for (int32_t n = 0; n < no; ++n)
        for (int32_t a = 0; a < nv; ++a)
          for (int32_t f = 0; f < nv; ++f) {
            // c puts the free virtual in front, row a and column (m n f). In Kv the row a plays
            // the part of e in Fv(a,e), so the product below leaves just a and e open.
            const int64_t c = int64_t{a} * oo * nv + (m * no + n) * nv + f;
            Tt[c] = 2 * t[at(m, n, a, f)] - t[at(m, n, f, a)];
            Kv[c] = Kr[int64_t{m * no + n} * vv + a * nv + f];
          }
    la_multiply_blocked(Tt.data(), Kv.data(), Fv.data(), nv, oo * nv, nv, -1, 1, -1, -1.0, 0.0);
    // Fo(m, i) = 2 Qoo(i, m)
    corr_ccd_closed_qoo(Qoo.data(), t, I);
    // Qoo has the amplitude index as its row, while Fo wants the integral index first, hence the
    // transposed copy. The factor 2 turns t - t^T / 2 into the 2 t - t^T of Fo.
    for (int32_t m = 0; m < no; ++m)
      for (int32_t i = 0; i < no; ++i) Fo[m * no + i] = 2 * Qoo[i * no + m];
    // H_ij += Fv t_ij; H(i,(jab)) -= sum_m Fo(m,i) t(m,(jab))
    for (int64_t ij = 0; ij < oo; ++ij)
      la_multiply_blocked(Fv.data(), t + ij * vv, H.data() + ij * vv, nv, nv, nv, -1, -1, -1, 1.0, 1.0);
    // Here t is read as no rows of no nv nv elements. Fo is used transposed, so the sum runs over
    // its row index m, and alpha -1 carries the minus sign.
    la_multiply_blocked(Fo.data(), t, H.data(), no, no, no * vv, 1, -1, -1, -1.0, 1.0);
  }
  // G = (ia|jb) + D t + V + H + H(j,i,b,a) + sum_mn W(m,n,i,j) t(m,n,a,b)
  la_multiply_blocked(Wt.data(), t, G, oo, oo, vv, -1, -1, -1, 1.0, 0.0);
  // The product above has overwritten G with the occupied ladder, so the remaining terms are added
  // after it.
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j)
      for (int32_t a = 0; a < nv; ++a) {
        const double* k = &I.K[int64_t{i * nv + a} * ov + j * nv];
        const int64_t p0 = at(i, j, a, 0);
        for (int32_t b = 0; b < nv; ++b) {
          const int64_t p = p0 + b;
          // H(j,i,b,a) restores the pair symmetry G(i,j,a,b) = G(j,i,b,a), which is why H must be
          // finished before this loop. With virtual energies 0.5 and 0.7 and occupied ones -0.4
          // and -0.6 the factor of t is 2.2.
          G[p] += k[b] + (ev[a] + ev[b] - eo[i] - eo[j]) * t[p] + ladder_vv[p] + H[p] + H[at(j, i, b, a)];
        }
      }
}

// Each node transforms the blocks of its own outer index p and leaves zeros elsewhere; the closing
// sums then give every node the complete arrays. It must be called by all nodes, with the same C.
ClosedDoublesIntegrals corr_doubles_closed_integrals(const char* nono, const char* nnoo, const double* C, int32_t nc,
                                                    int32_t no, int32_t n) {
  ClosedDoublesIntegrals I;
  const int32_t nv = n - nc - no, ov = no * nv;
  I.no = no;
  I.nv = nv;
  // The zeros matter: elements that belong to another node's p must contribute nothing to the sums
  // at the end.
  I.K.assign(int64_t{ov} * ov, 0.0);
  I.J.assign(int64_t{ov} * ov, 0.0);
  I.O.assign(int64_t{no} * no * no * no, 0.0);
  // The (no|no) blocks are full n x n squares, the (nn|oo) blocks packed lower triangles: for n =
  // 4 they hold 16 and 10 elements.
  const int64_t NN = int64_t{n} * n, d = int64_t{n} * (n + 1) / 2;
  // The virtual rows follow the correlated occupied ones directly in C, so Co + x n reaches the
  // virtuals as soon as x >= no.
  const double* Co = C + int64_t{nc} * n;
  const double* Cv = C + int64_t{nc + no} * n;
  Vec blk(NN), half(int64_t{n} * (nv + no)), full(NN), tri(d);
  int64_t local = 0;
  for (int32_t p = 0; p < no; ++p) {
    // Outer indices are dealt out in turn: with 3 nodes and no = 5, node 1 holds p = 1 and 4,
    // stored in its records as local blocks 0 and 1.
    if (p % run_state.nodes != run_state.node) continue;
    for (int32_t q = 0; q < no; ++q) {
      // X[lam][mu] = (mu q|lam p)
      rec_read(nono, 8 * ((local * no + q) * NN), blk.data(), 8 * NN);
      // half[x][lam] = sum_mu C(x, mu) X[lam][mu], x over occupied then virtual
      for (int32_t x = 0; x < no + nv; ++x) {
        const double* cx = Co + int64_t{x} * n;
        for (int32_t lam = 0; lam < n; ++lam) {
          double s = 0;
          const double* row = &blk[int64_t{lam} * n];
          for (int32_t mu = 0; mu < n; ++mu) s += cx[mu] * row[mu];
          half[int64_t{x} * n + lam] = s;
        }
      }
      // (x q|y p) = sum_lam C(y, lam) half[x][lam]
      for (int32_t x = 0; x < no + nv; ++x)
        for (int32_t y = 0; y < no + nv; ++y) {
          const double* cy = Co + int64_t{y} * n;
          double s = 0;
          for (int32_t lam = 0; lam < n; ++lam) s += cy[lam] * half[int64_t{x} * n + lam];
          // Pairs with one occupied and one virtual index are computed too but belong to none of
          // the three arrays, so they are dropped.
          if (x >= no && y >= no) {
            // (a q|b p) = K[(q a),(p b)]
            I.K[int64_t{q * nv + (x - no)} * ov + p * nv + (y - no)] = s;
          } else if (x < no && y < no) {
            // (x q|y p) = O[x][q][y][p]
            I.O[((int64_t{x} * no + q) * no + y) * no + p] = s;
          }
        }
      // (mu nu|q p) packed -> (b e|q p) = J[(q e),(p b)]
      rec_read(nnoo, 8 * ((local * no + q) * d), tri.data(), 8 * d);
      // Element (mu, nu) with mu >= nu sits at mu (mu + 1) / 2 + nu, for example (3, 1) at 7;
      // writing it to both places lets the sums below run over whole rows.
      for (int32_t mu = 0; mu < n; ++mu)
        for (int32_t nu = 0; nu <= mu; ++nu) full[int64_t{mu} * n + nu] = full[int64_t{nu} * n + mu] =
            tri[int64_t{mu} * (mu + 1) / 2 + nu];
      // half is reused here, its first n elements holding (e nu|q p) for the current e.
      for (int32_t e = 0; e < nv; ++e) {
        for (int32_t nu = 0; nu < n; ++nu) {
          double s = 0;
          for (int32_t mu = 0; mu < n; ++mu) s += Cv[int64_t{e} * n + mu] * full[int64_t{mu} * n + nu];
          half[nu] = s;
        }
        for (int32_t b = 0; b < nv; ++b) {
          double s = 0;
          for (int32_t nu = 0; nu < n; ++nu) s += Cv[int64_t{b} * n + nu] * half[nu];
          I.J[int64_t{q * nv + e} * ov + p * nv + b] = s;
        }
      }
    }
    // Counts just the p of this node. The skip at the head of the loop passes it by, which keeps
    // the record offsets dense.
    ++local;
  }
  // These calls are collective, so the nodes must reach them in the same order; a node that owned
  // no p still takes part with its zeros.
  corr_doubles_sum_everywhere(I.K.data(), static_cast<int64_t>(I.K.size()));
  corr_doubles_sum_everywhere(I.J.data(), static_cast<int64_t>(I.J.size()));
  corr_doubles_sum_everywhere(I.O.data(), static_cast<int64_t>(I.O.size()));
  return I;
}

// V(i,j,a,b) = sum_ef t(i,j,e,f) (ae|bf) through the basis-function integrals:
// X_ij = Cv^T t_ij Cv, Z_ij(mu,nu) = sum (mu lam|nu sig) X_ij(lam,sig),
// V_ij = Cv Z_ij Cv^T.
void corr_doubles_ladder_virtual_direct(double* V, const double* t, const char* list, const double* Cv, int32_t no,
                                        int32_t nv, int32_t n) {
  // L is the number of outer indices i held by this node, so its part of a pair record is L no
  // matrices of n x n.
  const int64_t NN = int64_t{n} * n, L = corr_local_count(no);
  corr_doubles_write_pair_matrices("Anonopq", t, Cv, no, nv, n);
  rec_allocate("Fnn", 8 * L * no * NN);
  ten_ao_pair_exchange_contract("Fnn", "Anonopq", list, no, no, 1);
  // V is cleared because a node fills in just the pairs of its own i before the final sum.
  std::memset(V, 0, sizeof(double) * no * no * nv * nv);
  Vec X(NN), hv(int64_t{nv} * n);
  int64_t local = 0;
  for (int32_t i = 0; i < no; ++i) {
    if (i % run_state.nodes != run_state.node) continue;
    for (int32_t j = 0; j < no; ++j) {
      // X now receives the contracted matrix Z_ij, addressed by the local count of i and not by i
      // itself.
      rec_read("Fnn", 8 * (local * no + j) * NN, X.data(), 8 * NN);
      la_multiply_blocked(Cv, X.data(), hv.data(), nv, n, n, -1, -1, -1, 1.0, 0.0);
      // The second flag transposes Cv, so that the two products together give Cv Z_ij Cv^T, the nv
      // x nv block of the pair (i, j).
      la_multiply_blocked(hv.data(), Cv, V + (int64_t{i} * no + j) * nv * nv, nv, n, nv, -1, 1, -1, 1.0, 0.0);
    }
    ++local;
  }
  // Both are scratch records: Fnn was allocated above, Anonopq by
  // corr_doubles_write_pair_matrices.
  rec_free("Fnn");
  rec_free("Anonopq");
  corr_doubles_sum_everywhere(V, int64_t{no} * no * nv * nv);
}

namespace {

constexpr const char* kLadderTimer = "CI contributions <ab||cd>";
constexpr const char* kResidualTimer = "Doubles residual";

}  // namespace

// Resets the history and reserves four slots each for T and G. With no = 5 and nv = 20, nt is
// 10,000 and the two histories take 80,000 doubles.
void corr_doubles_diis_init(DoublesDiis* d, int32_t no, int32_t nv) {
  *d = DoublesDiis{};
  d->no = no;
  d->nv = nv;
  d->nt = int64_t{no} * no * nv * nv;
  d->TK.assign(4 * d->nt, 0.0);
  d->GK.assign(4 * d->nt, 0.0);
}

// Works on a ring of four slots: once it is full, the newest pair replaces the oldest, and the row
// and column of B for that slot are rewritten. d must have been set up for the same no and nv.
int32_t corr_doubles_diis_extrapolate(DoublesDiis* d, double* T, double* G, bool print) {
  const int64_t nt = d->nt;
  const int32_t slot = d->slot;
  std::memcpy(&d->TK[slot * nt], T, sizeof(double) * nt);
  std::memcpy(&d->GK[slot * nt], G, sizeof(double) * nt);
  d->m = std::min(d->m + 1, 4);
  const int32_t m = d->m;
  // one new row of the overlap matrix; older elements stay
  for (int32_t j = 0; j < m; ++j) {
    double bs = 0, bo = 0;
    corr_doubles_dots(&d->GK[j * nt], &d->GK[slot * nt], d->no, d->nv, &bs, &bo);
    // B is a packed lower triangle, so the larger slot number is the row. When the fifth call
    // reuses slot 0, the elements 0, 1, 3 and 6 are renewed and the other six stay valid.
    const int32_t r = std::max(j, slot), c = std::min(j, slot);
    // The weight 2 on the same-spin part counts alpha-alpha and beta-beta, as in the residual norm
    // that the iteration tests.
    d->B[r * (r + 1) / 2 + c] = 2 * bs + bo;
  }
  d->slot = (slot + 1) % 4;
  la_diis_coefficients(d->B, d->w, m);
  // Using one set of weights keeps the nodes' copies of T and G identical.
  if (run_state.nodes > 1) msg_transfer(d->w, 4, 2, 0, 'b');
  if (print && run_state.master) {
    // newest first: the slot just written, then back round the ring
    std::printf(" diis:");
    // With slot = 1 and m = 4 the order is w[1], w[0], w[3], w[2]. While the ring is filling, slot
    // is m - 1, so the modulus m also holds there.
    for (int32_t k = 0; k < m; ++k) std::printf(" %9.5lf", d->w[((slot - k) % m + m) % m]);
    std::printf("\n");
  }
  for (int32_t j = 0; j < m; ++j) {
    // The factor 0 for the first slot discards the incoming T and G, whose values already sit in
    // the history; later slots add on.
    const double c = j == 0 ? 0.0 : 1.0;
    for (int64_t p = 0; p < nt; ++p) {
      T[p] = c * T[p] + d->w[j] * d->TK[j * nt + p];
      G[p] = c * G[p] + d->w[j] * d->GK[j * nt + p];
    }
  }
  return slot;
}

// A pass forms ladder, residual, energy and norm from one and the same T, and then updates T. No
// element of D may be zero. With max_iterations 0 the loop is skipped, and energy, norm and
// converged come back as 0.
DoublesSolve corr_doubles_closed_solve(double* T, const double* R, const double* D, const ClosedDoublesIntegrals& I,
                                       const double* eo, const double* ev,
                                       const std::function<void(double*, const double*)>& ladder, bool coupled,
                                       const char* method, const char* heading, int32_t max_iterations,
                                       double threshold) {
  const int32_t no = I.no, nv = I.nv;
  const int64_t nt = int64_t{no} * no * nv * nv;
  Vec G(nt), V(nt);
  DoublesDiis diis;
  corr_doubles_diis_init(&diis, no, nv);
  double E_it = 0, Nlast = 0;
  int32_t converged = 0;
  for (int32_t it = 0; it < max_iterations; ++it) {
    if (run_state.master) {
      std::printf("%s %2d:\n", heading, it);
      std::fflush(stdout);
    }
    tim_section(kLadderTimer, '-');
    // V depends on T, which the update changes, so it is rebuilt in each pass before the residual
    // uses it.
    ladder(V.data(), T);
    tim_section(kLadderTimer, '+');
    tim_section(kResidualTimer, '-');
    corr_ccd_closed_residual(G.data(), T, V.data(), I, eo, ev, coupled ? 1 : 0);
    tim_section(kResidualTimer, '+');
    double Es = 0, Eo = 0, Ns = 0, No_ = 0, Hs = 0, Ho = 0, Zs = 0, Zo = 0;
    corr_doubles_dots(T, T, no, nv, &Ns, &No_);
    corr_doubles_dots(R, T, no, nv, &Es, &Eo);
    // The disconnected product of the quadratic terms, E(T) T, belongs to
    // the residual of the unnormalised doubles equations.
    const double Ec = 2 * Es + Eo;
    // At a coupled solution the connected residual vanishes and G is just Ec T, so the estimate
    // below becomes (Ec + Ec N) / (1 + N) = Ec. The CI equations have no such term.
    if (coupled)
      for (int64_t p = 0; p < nt; ++p) G[p] += Ec * T[p];
    corr_doubles_dots(G.data(), T, no, nv, &Hs, &Ho);
    const double Nt = 2 * Ns + No_;
    Nlast = Nt;
    E_it = (Ec + 2 * Hs + Ho) / (1 + Nt);
    // Subtracting E T turns G into the true residual. It has to come after <G|T> has entered the
    // estimate, and before the norm that is tested for convergence.
    for (int64_t p = 0; p < nt; ++p) G[p] -= E_it * T[p];
    corr_doubles_dots(G.data(), G.data(), no, nv, &Zs, &Zo);
    const double g = std::sqrt(2 * Zs + Zo);
    {
      const double Eb[3] = {Es, Es, Eo}, Nb[3] = {Ns, Ns, No_}, Zb[3] = {Zs, Zs, Zo};
      corr_doubles_print_iteration(Eb, Nb, Zb, E_it);
    }
    converged = corr_doubles_converged(g, E_it, threshold, method, it);
    // Leaving before the update keeps T consistent with the energy and norm that are returned,
    // also when the limit is reached.
    if (converged || it == max_iterations - 1) break;
    // DIIS over at most four stored iterations.
    corr_doubles_diis_extrapolate(&diis, T, G.data(), !coupled);
    // A first-order correction step: T and G are by now the extrapolated pair, not those of this
    // pass.
    for (int64_t p = 0; p < nt; ++p) T[p] -= G[p] / D[p];
  }
  DoublesSolve r;
  r.energy = E_it;
  r.norm = Nlast;
  r.converged = converged;
  return r;
}

namespace {

// The closed-shell doubles iteration of CCD_OLD (coupled) and CID_OLD (not)
// on distributed doubles records: every four-index quantity is held by
// outer occupied index over the nodes, the residual is built term by term
// from the record kernels, the DIIS histories are records of four slots.
// The master alone prints, forms the estimate and the DIIS weights; the
// scalars the kernels need are broadcast.
void closed_doubles_iterate(const char* list, const char* Ca, const char* ea, double* energy, double* correlation,
                            int32_t nc, int32_t no, int32_t n, int32_t max_iterations, double threshold,
                            bool coupled, const CidDensityRecords* densities = nullptr, int32_t gradient = 0) {
  const char* method = coupled ? "CCD_OLD" : "CID_OLD";
  const char* timer = coupled ? "Coupled Cluster Equations" : "Configuration Interaction";
  const int32_t nv = n - nc - no;
  // Both classes are needed: without them the records would be empty, and ev[0] in the denominator
  // test would not exist.
  if (no < 1 || nv < 1)
    run_fatal_stop_printf("%s needs at least one correlated occupied and one virtual orbital\n", method);
  if (max_iterations < 1) run_fatal_stop_printf("%s needs an iteration limit of at least 1\n", method);
  const int64_t nt = int64_t{no} * no * nv * nv;
  if (run_state.master) {
    std::printf("\n\n %s with Double Substitutions:\n Nc= %2d, Noa= %2d, Nob= %2d, Nva= %3d, "
                "Nvb= %3d, NT= %lld\n",
                coupled ? "Coupled Cluster Equations" : "Configuration Interaction", nc, no, no, nv, nv,
                static_cast<long long>(nt));
    std::fflush(stdout);
  }
  tim_section(timer, '0');
  tim_section(timer, '-');
  tim_section(kLadderTimer, '0');
  tim_section(kResidualTimer, '0');
  Vec C(int64_t{n} * n), e(n);
  // The orbital records are read on the master alone; the broadcast below gives the other nodes
  // the same C and e.
  if (run_state.master) {
    rec_read(Ca, 0, C.data(), 8 * int64_t{n} * n);
    rec_read(ea, 0, e.data(), 8 * int64_t{n});
  }
  if (run_state.nodes > 1) {
    msg_transfer(C.data(), n * n, 2, 0, 'b');
    msg_transfer(e.data(), n, 2, 0, 'b');
  }
  // The first nc orbitals are left uncorrelated, so the occupied energies start behind them and
  // the virtual ones after nc + no.
  const double* eo = e.data() + nc;
  const double* ev = e.data() + nc + no;
  // Orbital energies are taken in ascending order, so the first virtual gives the smallest
  // denominator. The negated comparison also catches a NaN. The message counts orbitals from 1 and
  // includes the uncorrelated ones.
  for (int32_t i = 0; i < no; ++i)
    if (!(ev[0] - eo[i] > 0))
      run_fatal_stop_printf("%s: vanishing orbital-energy denominator (occupied %d, first virtual)\n", method,
                            nc + i + 1);

  // These two small matrices exist on the master alone, and the release at the end of the routine
  // has the same condition.
  if (coupled && run_state.master) {
    rec_allocate("Qoopp", 8 * int64_t{no} * no);
    rec_allocate("Qvvpp", 8 * int64_t{nv} * nv);
  }
  corr_doubles_size_record("Roooopq", no, no, 1);
  corr_doubles_size_record("Rvovopq", no, nv, 1);
  corr_doubles_size_record("Rvvoopq", no, nv, 1);
  corr_doubles_size_record("Tvovopq", no, nv, 1);
  if (coupled) {
    corr_doubles_size_record("Qoooopq", no, no, 1);
    corr_doubles_size_record("Qvovopp", no, nv, 1);
    corr_doubles_size_record("Qvovop", no, nv, 1);
  }
  corr_doubles_size_record("Gvovopq", no, nv, 1);
  // The steps form a chain: the first produces Rnnnop from the list, the second splits it into
  // Rnonopq and Rnnoopq, and the third turns those into the three orbital blocks.
  corr_transform_first_index("Rnnnop", list, Ca, n, nc, no);
  corr_transform_second_index("Rnonopq", "Rnnoopq", "Rnnnop", Ca, n, nc, no);
  corr_doubles_integral_blocks("Rvovopq", "Rvvoopq", "Roooopq", "Rnonopq", "Rnnoopq", Ca, n, nc, no, nv);
  // The half-transformed records have served their purpose, and freeing them here makes room
  // before the DIIS histories are laid out.
  rec_free("Rnnoopq");
  rec_free("Rnonopq");
  // the relaxed densities need the (nn|no) integrals once more
  if (densities == nullptr) rec_free("Rnnnop");

  // first-order amplitudes T = -R / D
  corr_doubles_first_order_amplitudes(ea, nc, no, nv);
  // The 4 asks for as many slots as the DIIS ring has; the other doubles records hold a single
  // set.
  corr_doubles_size_record("TpqK", no, nv, 4);
  corr_doubles_size_record("GpqK", no, nv, 4);
  double B[10] = {0}, w[4] = {0};
  int32_t slot = 0, m = 0;

  double E_it = 0, Nlast = 0, residual = 0;
  int32_t converged = 0;
  for (int32_t it = 0; it < max_iterations; ++it) {
    corr_doubles_print_iteration_heading(it);
    tim_section(kResidualTimer, '-');
    // The factor 0 clears the residual of the last pass, and G restarts from the bare integrals.
    // The terms below add to it.
    corr_doubles_record_axpby("Gvovopq", "Rvovopq", 0.0, 1.0, 0, 0, no, nv, 0);
    // The last argument 1 multiplies by the denominators where -1 divides, so this adds D T to G.
    corr_doubles_apply_denominator("Gvovopq", "Tvovopq", ea, 1.0, 1.0, nc, no, nv, 1);
    corr_doubles_ladder_occupied("Gvovopq", "Tvovopq", "Roooopq", no, nv);
    corr_doubles_ring("Gvovopq", "Tvovopq", "Rvvoopq", "Rvovopq", no, nv);
    tim_section(kResidualTimer, '+');
    tim_section(kLadderTimer, '-');
    corr_doubles_ladder_virtual_direct("Gvovopq", "Tvovopq", list, Ca, "Anonopq", "Fnn", nc, no, nv, n);
    tim_section(kLadderTimer, '+');
    tim_section(kResidualTimer, '-');
    corr_doubles_complete_pairs("Gvovopq", no, nv);
    if (coupled) {
      // the quadratic terms, with the unlinked product E(T) T of the
      // unnormalised equations
      corr_ccd_build_q_oooo("Qoooopq", "Rvovopq", "Tvovopq", no, nv);
      // The intermediates depend on T and are rebuilt in each pass, before the two calls below add
      // their contractions to G.
      corr_ccd_build_q_vovo("Rvovopq", "Tvovopq", "Qvovopp", "Qvovop", "Qoopp", "Qvvpp", no, nv);
      corr_ccd_add_q_oooo("Gvovopq", "Tvovopq", "Qoooopq", no, nv);
      corr_ccd_add_q_vovo("Gvovopq", "Tvovopq", "Qvovopp", "Qvovop", "Qoopp", "Qvvpp", no, nv);
    }
    double Es = 0, Eo = 0, Ns = 0, No_ = 0, Hs = 0, Ho = 0, Zs = 0, Zo = 0;
    corr_doubles_record_dots("Tvovopq", "Tvovopq", &Ns, &No_, 0, 0, no, nv);
    corr_doubles_record_dots("Rvovopq", "Tvovopq", &Es, &Eo, 0, 0, no, nv);
    corr_doubles_record_dots("Gvovopq", "Tvovopq", &Hs, &Ho, 0, 0, no, nv);
    // The same-spin part counts for alpha-alpha and beta-beta, so N = 2 Ns + No_; the energy and
    // the residual norm use the same weights.
    const double Nt = 2 * Ns + No_;
    Nlast = Nt;
    E_it = (2 * Es + Eo + 2 * Hs + Ho) / (1 + Nt);
    corr_doubles_record_axpby("Gvovopq", "Tvovopq", 1.0, -E_it, 0, 0, no, nv, 0);
    corr_doubles_record_dots("Gvovopq", "Gvovopq", &Zs, &Zo, 0, 0, no, nv);
    // Residual norm, energy and amplitude norm travel in one message. Afterwards the nodes agree
    // on the values used for the convergence test, the final report and the density scaling.
    double g[3] = {std::sqrt(2 * Zs + Zo), E_it, Nlast};
    {
      const double Eb[3] = {Es, Es, Eo}, Nb[3] = {Ns, Ns, No_}, Zb[3] = {Zs, Zs, Zo};
      corr_doubles_print_iteration(Eb, Nb, Zb, E_it);
    }
    if (run_state.nodes > 1) msg_transfer(g, 3, 2, 0, 'b');
    E_it = g[1];
    Nlast = g[2];
    residual = g[0];
    tim_section(kResidualTimer, '+');
    converged = corr_doubles_converged(g[0], E_it, threshold, method, it);
    if (converged || it == max_iterations - 1) break;
    // DIIS over at most four stored iterations
    corr_doubles_record_diis_extrapolate(B, w, &slot, &m, !coupled, no, nv);
    // T = T - G / D, with the T and G that the extrapolation has just left in the records.
    corr_doubles_apply_denominator("Tvovopq", "Gvovopq", ea, 1.0, -1.0, nc, no, nv, -1);
  }
  corr_doubles_finish(method, coupled ? 0 : 1, converged, max_iterations, residual, threshold, Nlast, E_it, energy,
                      correlation);
  tim_section(kLadderTimer, 'r');
  tim_section(kResidualTimer, 'r');
  // The histories are the largest doubles records here, four sets each, and go before the density
  // step allocates its own.
  rec_free("GpqK");
  rec_free("TpqK");
  if (densities != nullptr) {
    // one spin's correlation density from S = c0^2 T and T, then the
    // Lagrangian, the response and the two-particle density
    const double c0sq = 1.0 / (1.0 + Nlast);
    // S carries the normalisation: an amplitude norm of 0.25 gives c0^2 = 1 / 1.25 = 0.8, and S is
    // 0.8 T.
    corr_doubles_size_record("Svovopq", no, nv, 1);
    corr_doubles_record_axpby("Svovopq", "Tvovopq", 0.0, c0sq, 0, 0, no, nv, 0);
    // This writes the correlation density to the caller's Da record, which the next call expects
    // to find there.
    corr_doubles_density_blocks("Svovopq", "Tvovopq", densities->Da, nc, no, nv);
    corr_cid_closed_relaxed(list, Ca, ea, "Rnnnop", "Svovopq", "Tvovopq", nc, no, n, threshold, *densities,
                            gradient);
    rec_free("Svovopq");
    // Kept until now because the relaxed step reads the integrals from this record and then
    // overwrites it with the three-index density.
    rec_free("Rnnnop");
  }
  rec_free("Gvovopq");
  if (coupled) {
    rec_free("Qvovop");
    rec_free("Qvovopp");
    rec_free("Qoooopq");
  }
  rec_free("Tvovopq");
  rec_free("Rvvoopq");
  rec_free("Rvovopq");
  rec_free("Roooopq");
  if (coupled && run_state.master) {
    rec_free("Qvvpp");
    rec_free("Qoopp");
  }
  tim_section(timer, '+');
  tim_section(timer, 'r');
}

}  // namespace

void corr_ccd_old(const char* list, const char* Ca, const char* ea, double* energy, double* correlation, int32_t nc,
                  int32_t no, int32_t n, int32_t max_iterations, double threshold) {
  // No density records are passed, so Rnnnop is freed right after the transformation and the
  // density step is skipped.
  closed_doubles_iterate(list, Ca, ea, energy, correlation, nc, no, n, max_iterations, threshold, true);
}

void corr_cid_old(const char* list, const char* Ca, const char* ea, double* energy, double* correlation, int32_t nc,
                  int32_t no, int32_t n, int32_t max_iterations, double threshold,
                  const CidDensityRecords* densities, int32_t gradient) {
  // With densities null the gradient flag has no effect, as it is read just inside the density
  // step.
  closed_doubles_iterate(list, Ca, ea, energy, correlation, nc, no, n, max_iterations, threshold, false, densities,
                         gradient);
}

}  // namespace kelvane
