// Purification, preconditioner, conjugate gradients and the set-2
// correction of theory "QM_N2".
#include "qmmodel/sparse_n2_solvers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/vector.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/qm_movmm1/operations.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Type codes that go to msg_transfer together with an element count.
constexpr int32_t kInt32 = 1, kDouble = 2;

// Values computed on the master alone go through here before the other nodes use them, so the
// nodes apply identical coefficients to their parts of the matrices.
void broadcast(double* v, int32_t count) { msg_transfer(v, count, kDouble, 0, 'b'); }
// A stop decision has to pass through this before the branch is taken: nodes leaving a loop at
// different passes would no longer match in their next collective call.
int32_t broadcast_flag(int32_t flag) {
  msg_transfer(&flag, 1, kInt32, 0, 'b');
  return flag;
}

// Element-wise y = x o z over the stored elements of one pattern.
void multiply_elements(QmN2Matrix& y, const QmN2Matrix& x, const QmN2Matrix& z) {
  // The loop length comes from x, so y and z must share its pattern and storage order.
  vec_multiply_elementwise(y.x(), x.b.storage.data(), z.b.storage.data(), x.count);
}

// Mixed-pattern helpers: blocks / gaps, rows scaled, row dots.
struct Mixed {
  const QmN2Layout& l;
  // One array serves both sets: the n1 set-1 values come first and the set-2 values start at e +
  // l.n1.
  const double* e;
  void divide(QmN2Matrix& m) const {
    qm_bsm_divide_by_gap(m.p(), e + l.n1, e, l.set2.data(), l.set1.data(), l.mixed.columns.data(),
                         l.mixed.starts.data(), l.n);
  }
  void scale_rows(QmN2Matrix& m, const double* d) const {
    qm_bsm_scale_rows(m.p(), d, l.set2.data(), l.set1.data(), l.mixed.columns.data(), l.mixed.starts.data(), l.n);
  }
  // Adds to y, one sum per set-1 function, so y must start at zero; the response routine relies on
  // this to gather dm from two calls.
  void row_dots(double* y, QmN2Matrix& a, QmN2Matrix& b) const {
    qm_bsm_add_row_dots(y, a.p(), b.p(), l.set2.data(), l.set1.data(), l.mixed.columns.data(), l.mixed.starts.data(),
                        l.n);
  }
  // Summed over the nodes; the master takes the shell averages; broadcast.
  void average(std::vector<double>& v) const {
    // The averaging happens on the master alone, so callers broadcast afterwards; t is first
    // turned into the factor n there.
    msg_transfer(v.data(), l.n1, kDouble, 0, '+');
    if (run_state.master) qm_average_groups(v.data(), v.data(), l.shells.data());
  }
};

QmN2Matrix mixed_matrix(const QmN2Layout& l) {
  QmN2Matrix m;
  qm_n2_lay_out_matrix(&m, l, QmN2Shape::kMixed, 1);
  return m;
}

QmN2Matrix p_matrix(const QmN2Layout& l, QmN2Shape shape = QmN2Shape::kP) {
  QmN2Matrix m;
  qm_n2_lay_out_matrix(&m, l, shape, 0);
  return m;
}

}  // namespace

// With a = 0.25, x = 0 gives 4 and x = -3 gives about 0.332: the result is positive and at most
// 1/a whatever the sign of x. With a = 0, an element x = 0 would divide by zero.
void qm_n2_soft_reciprocal(double* x, double a, int64_t n) {
  const double a2 = a * a;
  for (int64_t i = 0; i < n; ++i) x[i] = 1.0 / std::sqrt(x[i] * x[i] + a2);
}

void qm_n2_purify_start_density(const QmN2Layout& l, QmN2Matrix& P, QmN2Matrix& H, double lambda,
                                int32_t electrons, int32_t functions, int32_t steps) {
  const bool master = run_state.master != 0;
  double hmin = 0.0, hmax = 0.0;
  qm_bsm_gershgorin_bounds(&hmin, &hmax, H.p(), l.set1.data(), l.p.columns.data(), l.p.starts.data(), l.n);
  const double N = functions, Ne = electrons;
  const double mu0 = qm_n2_trace(l, H) / N;
  double ab[2] = {0.0, 0.0};
  if (master) {
    // rho is the largest slope for which the linear map of H keeps occupations between 0 and 1:
    // the first limit holds hmax at 0 or above, the second holds hmin at 1 or below. With hmin =
    // -1, hmax = 1, mu0 = 0, N = 4 and Ne = 1, rho = min(1, 3) = 1 and ab = (-0.25, 0.25), which
    // maps hmax to 0 and hmin to 0.5. As mu0 is the mean diagonal element of H, the trace of P
    // starts at Ne.
    const double rho = std::min(Ne / (hmax - mu0), (N - Ne) / (mu0 - hmin));
    ab[0] = -rho / N;
    ab[1] = (Ne + rho * mu0) / N;
    std::printf("fmin=%13.10lf fmax=%13.10lf fn=%13.10lf\n", hmin, hmax, mu0);
    std::fflush(stdout);
  }
  broadcast(ab, 2);
  P.b.zero();
  qm_n2_add(P, H, ab[0]);
  qm_n2_shift_diagonal(l, P, ab[1]);
  QmN2Matrix P2 = p_matrix(l, QmN2Shape::kP2), saved = p_matrix(l);
  double previous = 0.0;
  for (int32_t i = 0; i < steps; ++i) {
    P2.b.zero();
    qm_n2_multiply(l, P2, P, 0, P, 0, 1.0);
    // For a symmetric P, and up to truncation to the patterns, these are the traces of P, P^2,
    // P^3, P^4 and P H, so a single matrix product per pass is enough to get them.
    const double t1 = qm_n2_trace(l, P), t2 = qm_n2_norm2(l, P), t3 = qm_n2_dot(l, P, P2), t4 = qm_n2_norm2(l, P2),
                 e = qm_n2_dot(l, P, H);
    int32_t stop = 0;
    double a[3] = {0.0, 3.0, -2.0};
    if (master) {
      // U is |P^2 - P|^2 multiplied out; it vanishes when P is idempotent.
      const double U = t4 + t2 - 2.0 * t3, E = e + lambda * U;
      // The first pass cannot stop, because neither previous nor saved holds an iterate yet.
      stop = i > 0 && E >= previous ? 1 : 0;
      double c = 0.5;
      if (t2 != t1) {
        // Both branches choose a[0] P + a[1] P^2 + a[2] P^3 so that the trace is conserved. For c
        // = 0.25 the coefficients are 2/3, 5/3 and -4/3; they sum to 1, so an occupation of 1
        // stays 1. At c = 0.5 the branches meet in 3 P^2 - 2 P^3, the preset that also covers t1 =
        // t2, where c would divide by zero.
        c = (t2 - t3) / (t1 - t2);
        if (c <= 0.5) {
          a[0] = (1.0 - 2.0 * c) / (1.0 - c);
          a[1] = (1.0 + c) / (1.0 - c);
          a[2] = -1.0 / (1.0 - c);
        } else {
          a[0] = 0.0;
          a[1] = (1.0 + c) / c;
          a[2] = -1.0 / c;
        }
      }
      std::printf("it=%2d: E=%16.10lf Q=%15.10lf dN=%14.10lf", i, E, U, 3.0 * t2 - 2.0 * t3 - Ne);
      if (stop)
        std::printf(" *\n");
      else
        std::printf(" c=%13.10lf\n", c);
      std::fflush(stdout);
      previous = E;
    }
    if (broadcast_flag(stop)) {
      // E did not fall, so the last update is dropped. When the loop runs out of steps instead,
      // the final update is returned without this test.
      qm_n2_copy(P, saved);
      return;
    }
    broadcast(a, 3);
    // The copy supplies the old P as a factor of P^3 while P is overwritten, and is the fallback
    // for the next pass.
    qm_n2_copy(saved, P);
    qm_n2_scale(P, a[0]);
    qm_n2_multiply(l, P, P2, 0, saved, 0, a[2]);
    qm_n2_axpy(l, P, P2, a[1], 0);
  }
}

void qm_n2_build_preconditioner(const QmN2Layout& l, QmN2Matrix& A1, QmN2Matrix& A2, QmN2Matrix& M, QmN2Matrix& F,
                                QmN2Matrix& Pw, QmN2Matrix& FP, QmN2Matrix& S2, const QmN2Weights& w, double lambda) {
  const int32_t n = l.n, n1 = l.n1;
  // 1, 2. The two matrices of the approximate Hessian.
  A1.b.zero();
  qm_n2_add(A1, F, -2.0);
  qm_n2_add(A1, Pw, 2.0 * lambda);
  A2.b.zero();
  qm_n2_axpy(l, A2, F, 3.0, 0);
  qm_n2_axpy(l, A2, FP, -2.0, 0);
  qm_n2_axpy(l, A2, FP, -2.0, 1);
  qm_n2_axpy(l, A2, Pw, -6.0 * lambda, 0);
  qm_n2_add(A2, S2, 4.0 * lambda);
  qm_n2_shift_diagonal(l, A2, lambda);
  // 3. The diagonal h of the Hessian, in M.
  multiply_elements(M, A1, Pw);
  // Element ij of h is 2 A1_ij Pw_ij + a_i p_j + p_i a_j + b_i + b_j, where a, p and b are the
  // diagonals of A1, Pw and A2. The first term is the effect of the mirror element X_ji of a
  // symmetric direction.
  qm_n2_scale(M, 2.0);
  std::vector<double> a(static_cast<size_t>(n1) + 1, 0.0), p(a), b(a);
  const int32_t *pc = l.p.columns.data(), *ps = l.p.starts.data();
  qm_bsm_get_diagonal(a.data(), A1.p(), l.set1.data(), pc, ps, n);
  qm_bsm_get_diagonal(p.data(), Pw.p(), l.set1.data(), pc, ps, n);
  qm_bsm_get_diagonal(b.data(), A2.p(), l.set1.data(), l.p2.columns.data(), l.p2.starts.data(), n);
  // The sums below combine entries i and j of the diagonals, so the partial diagonals of the nodes
  // are merged first.
  qm_n2_sum_to_all(a.data(), n1);
  qm_n2_sum_to_all(p.data(), n1);
  qm_n2_sum_to_all(b.data(), n1);
  qm_bsm_add_outer_product(M.p(), a.data(), p.data(), l.set1.data(), 1.0, pc, ps, n);
  qm_bsm_add_outer_product(M.p(), p.data(), a.data(), l.set1.data(), 1.0, pc, ps, n);
  qm_bsm_add_pair_sums(M.p(), b.data(), l.set1.data(), 1.0, pc, ps, n);
  // 4. Weights and penalty; 5. the soft reciprocal.
  qm_n2_cut_off(l, M, w.xyz, w.half, w.delta);
  qm_n2_penalty(l, M, nullptr, nullptr, w.xyz, w.half, w.delta, w.mu);
  qm_n2_soft_reciprocal(M.x(), 0.25, M.count);
}

void qm_n2_apply_hessian(const QmN2Layout& l, QmN2Matrix& out, QmN2Matrix& u, QmN2Matrix& X, QmN2Matrix& PX,
                         QmN2Matrix& Pw, QmN2Matrix& A1, QmN2Matrix& A2, const QmN2Weights& w, int32_t finish) {
  qm_n2_copy(X, u);
  // Weighting both the direction and the result keeps the operator symmetric, which conjugate
  // gradients require. The penalty further down takes the unweighted u.
  qm_n2_cut_off(l, X, w.xyz, w.half, w.delta);
  PX.b.zero();
  qm_n2_multiply(l, PX, Pw, 0, X, 0, 1.0);
  out.b.zero();
  // X and Pw are symmetric, so the transpose of PX is X Pw and one product serves both A1 terms.
  qm_n2_multiply(l, out, A1, 0, PX, 1, 1.0);
  qm_n2_multiply(l, out, PX, 0, A1, 0, 1.0);
  qm_n2_multiply(l, out, A2, 0, X, 0, 1.0);
  qm_n2_multiply(l, out, X, 0, A2, 0, 1.0);
  if (!finish) return;
  qm_n2_cut_off(l, out, w.xyz, w.half, w.delta);
  qm_n2_penalty(l, out, &u, nullptr, w.xyz, w.half, w.delta, w.mu);
  qm_n2_symmetrize_diagonal(l, out);
}

// Keeps r = G + A d throughout, starting from d = 0. For a single element with A = 2, G = 4 and M
// = 1: u = 4, cx = -16/32 = -0.5, d = -2 and r = 0, which is -G/A.
void qm_n2_solve_pcg(const QmN2Layout& l, QmN2Matrix& d, QmN2Matrix& G, QmN2Matrix& Pw, QmN2Matrix& A1,
                     QmN2Matrix& A2, QmN2Matrix& M, const QmN2Weights& w, double target, int32_t steps) {
  const bool master = run_state.master != 0;
  d.b.zero();
  if (steps < 1) return;
  QmN2Matrix r = p_matrix(l), u = p_matrix(l), u_prev = p_matrix(l), X = p_matrix(l), Au = p_matrix(l),
             PX = p_matrix(l, QmN2Shape::kProduct);
  qm_n2_copy(r, G);
  multiply_elements(u, M, r);
  for (int32_t count = 0;;) {
    qm_n2_apply_hessian(l, Au, u, X, PX, Pw, A1, A2, w, 1);
    const double alpha = qm_n2_dot(l, u, r), kappa = qm_n2_dot(l, u, Au);
    double cx = master ? -alpha / kappa : 0.0;
    broadcast(&cx, 1);
    qm_n2_add(d, u, cx);
    qm_n2_add(r, Au, cx);
    const double g = qm_n2_max_abs(l, r);
    qm_n2_copy(u_prev, u);
    int32_t stop = 0;
    if (master) {
      stop = target >= g ? 1 : 0;
      std::printf("cx=%12.8lf g=%10.8lf\n", cx, g);
      std::fflush(stdout);
    }
    if (broadcast_flag(stop)) break;
    if (++count >= steps) break;
    multiply_elements(u, M, r);
    // u is the bare M r here while Au still belongs to u_prev; this overlap gives the beta that
    // makes the new direction conjugate to the previous one, so it must precede the addition of
    // u_prev.
    const double ua = qm_n2_dot(l, u, Au);
    double beta = master ? -ua / kappa : 0.0;
    broadcast(&beta, 1);
    qm_n2_add(u, u_prev, beta);
  }
}

// X12 ends as half the derivative, with respect to F12 at fixed D, of the sum of D times the
// correction added to F.
void qm_n2_set2_correction(const QmN2Layout& l, QmN2Matrix& F, QmN2Matrix& D, QmN2Matrix& F12, QmN2Matrix& X12,
                           QmN2Matrix* U, const double* e) {
  const Mixed mx{l, e};
  const int32_t n1 = l.n1;
  // 1-3. T' = diag(n) (F12 / gaps).
  QmN2Matrix T = mixed_matrix(l), W = mixed_matrix(l);
  qm_n2_copy(T, F12);
  mx.divide(T);
  std::vector<double> t(static_cast<size_t>(n1) + 1, 0.0), m(t);
  // T must still be unscaled, since n is built from its squares: an averaged sum of 0.25 gives n =
  // 0.8.
  mx.row_dots(t.data(), T, T);
  mx.average(t);
  if (run_state.master) qm_apply_reciprocal_one_plus(t.data(), nullptr, n1);
  broadcast(t.data(), n1);
  mx.scale_rows(T, t.data());
  // 4. The corrected F.
  qm_n2_multiply(l, F, T, 0, F12, 1, -0.5);
  qm_n2_multiply(l, F, F12, 0, T, 1, -0.5);
  // 5. U = (-D F12/2) / gaps, X12 = diag(n) U.
  W.b.zero();
  qm_n2_multiply(l, W, D, 0, F12, 0, -0.5);
  mx.divide(W);
  // Saved before scaling because the response routine applies n and its change to U itself.
  if (U) qm_n2_copy(*U, W);
  qm_n2_copy(X12, W);
  mx.scale_rows(X12, t.data());
  // 6-8. The coupling sums and the last two terms.
  mx.row_dots(m.data(), F12, X12);
  // m has to be formed while X12 is just diag(n) U, before the D T' term is added.
  mx.average(m);
  broadcast(m.data(), n1);
  qm_n2_multiply(l, X12, D, 0, T, 0, -0.5);
  qm_n2_copy(W, T);
  mx.divide(W);
  mx.scale_rows(W, m.data());
  // The change of n is -2 n^2 T.dT; one factor n sits in m through X12, the other in W through T'.
  qm_n2_add(X12, W, -2.0);
}

// U must come from qm_n2_set2_correction with the same D, F12 and e, as it is not rebuilt here.
void qm_n2_set2_correction_response(const QmN2Layout& l, QmN2Matrix& F1, QmN2Matrix& D, QmN2Matrix& dD,
                                    QmN2Matrix& F12, QmN2Matrix& dF12, QmN2Matrix& X1, QmN2Matrix& U,
                                    const double* e) {
  const Mixed mx{l, e};
  const int32_t n1 = l.n1;
  // 1, 2. T, dT and the normalisation with its change.
  QmN2Matrix T = mixed_matrix(l), dT = mixed_matrix(l), W = mixed_matrix(l), nU = mixed_matrix(l);
  qm_n2_copy(T, F12);
  mx.divide(T);
  qm_n2_copy(dT, dF12);
  mx.divide(dT);
  std::vector<double> t(static_cast<size_t>(n1) + 1, 0.0), s(t), m(t), dm(t);
  mx.row_dots(t.data(), T, T);
  // T.T changes by 2 T.dT, so s carries half the change of t.
  mx.row_dots(s.data(), T, dT);
  mx.average(t);
  mx.average(s);
  if (run_state.master) qm_apply_reciprocal_one_plus(t.data(), s.data(), n1);
  broadcast(t.data(), n1);
  broadcast(s.data(), n1);
  // 3. T' = diag(n) T, dT' = diag(n) dT + diag(dn) T.
  mx.scale_rows(dT, t.data());
  // T is copied before its own scaling; otherwise the dn term would carry an extra factor n.
  qm_n2_copy(W, T);
  mx.scale_rows(W, s.data());
  qm_n2_add(dT, W, 1.0);
  mx.scale_rows(T, t.data());
  // 4. The change of the correction.
  qm_n2_multiply(l, F1, T, 0, dF12, 1, -0.5);
  qm_n2_multiply(l, F1, dF12, 0, T, 1, -0.5);
  qm_n2_multiply(l, F1, dT, 0, F12, 1, -0.5);
  qm_n2_multiply(l, F1, F12, 0, dT, 1, -0.5);
  // 5. X1 = diag(n) ((-(D dF12 + dD F12)/2) / gaps) + diag(dn) U.
  X1.b.zero();
  qm_n2_multiply(l, X1, D, 0, dF12, 0, -0.5);
  qm_n2_multiply(l, X1, dD, 0, F12, 0, -0.5);
  mx.divide(X1);
  mx.scale_rows(X1, t.data());
  qm_n2_copy(W, U);
  mx.scale_rows(W, s.data());
  qm_n2_add(X1, W, 1.0);
  // 6. m and dm with diag(n) U.
  qm_n2_copy(nU, U);
  mx.scale_rows(nU, t.data());
  mx.row_dots(m.data(), F12, nU);
  mx.row_dots(dm.data(), dF12, nU);
  // X1 is exactly the change of diag(n) U at this point, so this call completes the product rule
  // for m; the terms of step 7 must wait until after it.
  mx.row_dots(dm.data(), F12, X1);
  mx.average(m);
  mx.average(dm);
  broadcast(m.data(), n1);
  broadcast(dm.data(), n1);
  // 7. X1 -= (D dT' + dD T')/2.
  qm_n2_multiply(l, X1, D, 0, dT, 0, -0.5);
  qm_n2_multiply(l, X1, dD, 0, T, 0, -0.5);
  // 8. X1 -= 2 (diag(m) (dT' / gaps) + diag(dm) (T' / gaps)).
  mx.divide(dT);
  mx.scale_rows(dT, m.data());
  qm_n2_add(X1, dT, -2.0);
  mx.divide(T);
  mx.scale_rows(T, dm.data());
  qm_n2_add(X1, T, -2.0);
}

// Returns -1 and leaves r and c untouched when there is no pair. c counts within set 2, without
// the n1 offset, and ties keep the first pair found.
double qm_n2_smallest_gap(const QmN2Layout& l, const double* e, int32_t* r, int32_t* c) {
  double best = -1.0;
  const QmPairPattern& u = l.union_list;
  for (int32_t i = 0; i < l.n; ++i)
    for (int32_t k = u.starts[i]; k < u.starts[i + 1]; ++k) {
      const int32_t j = u.columns[k];
      for (int32_t a = l.set1[i]; a < l.set1[i + 1]; ++a)
        for (int32_t b = l.set2[j]; b < l.set2[j + 1]; ++b) {
          const double gap = std::fabs(e[l.n1 + b] - e[a]);
          if (best < 0.0 || gap < best) {
            best = gap;
            *r = a;
            *c = b;
          }
        }
    }
  return best;
}

}  // namespace kelvane
