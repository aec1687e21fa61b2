// The augmented-Lagrangian sparse density optimiser: D = P^2 with P and Q
// on the mask pattern, the constraints P^2 + Q^2 = I (multipliers X on the
// pattern of the mask's square) and tr P^2 = N (multiplier mu), improved by
// trust-region Newton steps on P and Q.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/diag.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "qmmodel/sparse_scf/density.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {
namespace {

// Packed symmetric matrices of one evaluation (master storage).
struct Work {
  int32_t n;
  int64_t np;
  // Scratch space that each add_anticommutator call overwrites, so nothing in it outlives a call.
  std::vector<double> product;  // n x n
  explicit Work(int32_t n_) : n(n_), np(int64_t{n_} * (n_ + 1) / 2), product(qm_master_storage(int64_t{n_} * n_)) {}
  // The matrices used as accumulators below are only ever added to, so they rely on starting at
  // zero.
  std::vector<double> packed() const { return qm_master_storage(np); }
  // out += alpha (A B + B A) for symmetric A and B (collective).
  void add_anticommutator(double* out, const double* A, const double* B, double alpha) {
    // AB is not symmetric in general, so it is kept as a full square. For symmetric factors BA is
    // its transpose, and one multiplication serves both terms.
    la_matrix_multiply(A, B, product.data(), n, n, n, 0, 0, -1, 1.0, 0.0);
    if (!qm_is_master()) return;
    for (int32_t r = 0; r < n; ++r)
      for (int32_t c = 0; c <= r; ++c)
        out[qm_packed_index(r, c)] += alpha * (product[int64_t{r} * n + c] + product[int64_t{c} * n + r]);
  }
};

// Expands a pattern vector into a packed matrix. Elements off the pattern become exactly zero,
// which is what confines P, Q and X to their patterns.
void scatter(double* M, const double* x, const int32_t* list, int32_t L, int64_t np) {
  std::fill(M, M + np, 0.0);
  for (int32_t k = 0; k < L; ++k) M[list[k]] = x[k];
}

// Derivatives with respect to packed elements: off-diagonal ones stand for
// two matrix positions.
void gather_derivative(double* g, const double* G, const int32_t* list, int32_t L) {
  for (int32_t k = 0; k < L; ++k) {
    const int32_t p = list[k];
    const int32_t r = qm_packed_row(p);
    // Row r starts at r(r+1)/2 in packed storage. For p = 4 the row is 2 and the column 4 - 3 = 1,
    // so the derivative is doubled; p = 5 gives column 2, a diagonal element that counts once.
    const bool diagonal = p - int64_t{r} * (r + 1) / 2 == r;
    g[k] = diagonal ? G[p] : 2.0 * G[p];
  }
}

}  // namespace

// Returns ascending packed indices, above the threshold for a nonzero mode and at or below it for
// mode 0. Values 0 and 0.3 with threshold 0 give index 1 in the first case and index 0 in the
// second.
std::vector<int32_t> qm_select_element_indices(const double* values, double threshold, int32_t mode, int64_t count) {
  std::vector<int32_t> list;
  for (int64_t j = 0; j < count; ++j) {
    const double v = values[j];
    // A NaN belongs to neither selection.
    if (std::isnan(v)) continue;
    if (mode != 0 ? v > threshold : v <= threshold) list.push_back(static_cast<int32_t>(j));
  }
  return list;
}

// With T = I - P^2 - Q^2 and r = N - tr P^2, the value is tr HP^2 + mu r + c/2 r^2 + tr XT + b/2
// tr T^2. The gradients follow by differentiating this, and those for the multipliers are the
// constraint errors T and r themselves. Every node must call it because the products are
// collective, but the results are written only on the master.
void qm_eval_density_lagrangian(double* E, double* gP, double* gQ, double* gX, double* r, const double* H,
                                const double* xP, const double* xQ, const double* xX, double mu,
                                const int32_t* mask, const int32_t* square, double b, double c, int32_t Ld,
                                int32_t Lu, int32_t n, int32_t N) {
  const bool master = qm_is_master();
  Work w(n);
  std::vector<double> P = w.packed(), Q = w.packed(), X = w.packed(), P2 = w.packed(), Q2 = w.packed(),
                      T = w.packed(), GP = w.packed(), GQ = w.packed(), HX = w.packed();
  if (master) {
    scatter(P.data(), xP, mask, Ld, w.np);
    scatter(Q.data(), xQ, mask, Ld, w.np);
    scatter(X.data(), xX, square, Lu, w.np);
  }
  la_matrix_multiply(P.data(), P.data(), P2.data(), n, n, n, 0, 0, 0, 1.0, 0.0);
  la_matrix_multiply(Q.data(), Q.data(), Q2.data(), n, n, n, 0, 0, 0, 1.0, 0.0);
  double residual = 0.0;
  if (master) {
    residual = N - vec_trace(P2.data(), n, 0);
    double e = vec_trace_product(H, P2.data(), n, 0, 0);
    e += residual * mu + 0.5 * c * residual * residual;
    for (int64_t k = 0; k < w.np; ++k) T[k] = -(P2[k] + Q2[k]);
    // Completes T = I - P^2 - Q^2: diagonal values 0.7 and 0.2 of the squares leave an error of
    // 0.1.
    vec_shift_diagonal(T.data(), 1.0, n, 0);
    e += vec_trace_product(X.data(), T.data(), n, 0, 0);
    e += 0.5 * b * vec_trace_product(T.data(), T.data(), n, 0, 0);
    *E = e;
    *r = residual;
    // H and -X both multiply P^2 in the trace, so their sum needs just one anticommutator in the
    // gradient of P.
    for (int64_t k = 0; k < w.np; ++k) HX[k] = H[k] - X[k];
  }
  w.add_anticommutator(GQ.data(), X.data(), Q.data(), -1.0);
  w.add_anticommutator(GP.data(), HX.data(), P.data(), 1.0);
  w.add_anticommutator(GP.data(), T.data(), P.data(), -b);
  w.add_anticommutator(GQ.data(), T.data(), Q.data(), -b);
  if (!master) return;
  // The two trace terms have the derivative -(mu + c r) times 2P, because tr P^2 changes by 2 tr(P
  // dP).
  for (int64_t k = 0; k < w.np; ++k) GP[k] -= 2.0 * (c * residual + mu) * P[k];
  // The gradient matrices also have elements off the pattern. These are dropped here, as no
  // variable belongs to them.
  gather_derivative(gP, GP.data(), mask, Ld);
  gather_derivative(gQ, GQ.data(), mask, Ld);
  gather_derivative(gX, T.data(), square, Lu);
}

// Applies the second derivative to the direction (dP, dQ, dX, dmu) by differentiating each
// gradient term of qm_eval_density_lagrangian with the product rule. A change to a term there has
// to be repeated here, or the Newton steps no longer match the gradient.
void qm_apply_density_lagrangian_hessian(double* sP, double* sQ, double* sX, double* smu, const double* H,
                                         const double* xP, const double* xQ, const double* xX, double mu,
                                         const double* dPv, const double* dQv, const double* dXv, double dmu,
                                         const int32_t* mask, const int32_t* square, double b, double c, int32_t Ld,
                                         int32_t Lu, int32_t n, int32_t N) {
  const bool master = qm_is_master();
  Work w(n);
  std::vector<double> P = w.packed(), Q = w.packed(), X = w.packed(), dP = w.packed(), dQ = w.packed(),
                      dX = w.packed(), P2 = w.packed(), Q2 = w.packed(), T = w.packed(), dT = w.packed(),
                      HX = w.packed(), GP = w.packed(), GQ = w.packed();
  if (master) {
    scatter(P.data(), xP, mask, Ld, w.np);
    scatter(Q.data(), xQ, mask, Ld, w.np);
    scatter(X.data(), xX, square, Lu, w.np);
    scatter(dP.data(), dPv, mask, Ld, w.np);
    scatter(dQ.data(), dQv, mask, Ld, w.np);
    scatter(dX.data(), dXv, square, Lu, w.np);
  }
  la_matrix_multiply(P.data(), P.data(), P2.data(), n, n, n, 0, 0, 0, 1.0, 0.0);
  la_matrix_multiply(Q.data(), Q.data(), Q2.data(), n, n, n, 0, 0, 0, 1.0, 0.0);
  double residual = 0.0, dr = 0.0;
  if (master) {
    residual = N - vec_trace(P2.data(), n, 0);
    // The first-order change of r = N - tr P^2 along dP. It is also the whole result for mu, whose
    // gradient is r.
    dr = -2.0 * vec_trace_product(P.data(), dP.data(), n, 0, 0);
    for (int64_t k = 0; k < w.np; ++k) {
      T[k] = -(P2[k] + Q2[k]);
      HX[k] = H[k] - X[k];
    }
    vec_shift_diagonal(T.data(), 1.0, n, 0);
  }
  // The change of T, built from both P and Q. Both calls must come before dT is used in GP, GQ and
  // sX.
  w.add_anticommutator(dT.data(), P.data(), dP.data(), -1.0);
  w.add_anticommutator(dT.data(), Q.data(), dQ.data(), -1.0);
  // Each gradient product yields two terms, one with the variable changed and one with its partner
  // changed. H is constant, so the partner H - X contributes only -dX.
  w.add_anticommutator(GP.data(), HX.data(), dP.data(), 1.0);
  w.add_anticommutator(GP.data(), dX.data(), P.data(), -1.0);
  w.add_anticommutator(GP.data(), dP.data(), T.data(), -b);
  w.add_anticommutator(GP.data(), dT.data(), P.data(), -b);
  w.add_anticommutator(GQ.data(), X.data(), dQ.data(), -1.0);
  w.add_anticommutator(GQ.data(), dX.data(), Q.data(), -1.0);
  w.add_anticommutator(GQ.data(), dQ.data(), T.data(), -b);
  w.add_anticommutator(GQ.data(), dT.data(), Q.data(), -b);
  if (!master) return;
  // The factor c r + mu meets dP, and its own change c dr + dmu meets P.
  for (int64_t k = 0; k < w.np; ++k)
    GP[k] -= 2.0 * (c * residual + mu) * dP[k] + 2.0 * (c * dr + dmu) * P[k];
  gather_derivative(sP, GP.data(), mask, Ld);
  gather_derivative(sQ, GQ.data(), mask, Ld);
  // X enters the value linearly, so dX has no part in its own block.
  gather_derivative(sX, dT.data(), square, Lu);
  *smu = dr;
}

// Reads D as the starting guess and returns P^2 in it. Each outer round minimises over P and Q
// with the multipliers fixed, then updates the multipliers and possibly the penalty weights. With
// c_inner <= 0 it only compares the analytic derivatives with finite differences.
void qm_optimize_density_sparse(double* D, const double* H, const double* M, int32_t n, int32_t N, int32_t c_inner,
                                int32_t d_outer) {
  const bool master = qm_is_master();
  const int64_t np = int64_t{n} * (n + 1) / 2;
  double b = 16.0, c = 16.0;
  std::vector<double> W1 = qm_master_storage(int64_t{n} * n), W3 = qm_master_storage(np);
  la_matrix_multiply(M, M, W3.data(), n, n, n, 0, 0, 0, 1.0, 0.0);
  std::vector<int32_t> mask, square;
  int32_t sizes[2] = {0, 0};
  if (master) {
    mask = qm_select_element_indices(M, 0.0, 1, np);
    square = qm_select_element_indices(W3.data(), 0.0, 1, np);
    sizes[0] = static_cast<int32_t>(mask.size());
    sizes[1] = static_cast<int32_t>(square.size());
    std::printf("\nNN=%5lld\nLd=%5d\nLu=%5d\n", static_cast<long long>(np), sizes[0], sizes[1]);
    std::fflush(stdout);
  }
  // Only the master selects the lists, yet all nodes need their lengths to run equally long loops
  // around the collective calls.
  msg_transfer(sizes, 2, 1, 0, 'b');
  // Layout of the variables: P, then Q from Ld, X from L2, and mu in the last place K - 1. With Ld
  // = 5 and Lu = 6, L2 is 10, K is 17 and mu sits at 16.
  const int32_t Ld = sizes[0], Lu = sizes[1], L2 = 2 * Ld, K = 2 * Ld + Lu + 1;
  // Gives the other nodes lists of the same length. The loops end at Ld and Lu, so the added last
  // element is not read.
  mask.resize(static_cast<size_t>(Ld) + 1);
  square.resize(static_cast<size_t>(Lu) + 1);
  // The variables x = (P, Q, X, mu) and their companions.
  const int32_t Kv = K;
  std::vector<double> x(Kv, 0.0), g(Kv, 0.0), s(Kv, 0.0), gp(Kv, 0.0), gm(Kv, 0.0), direction(Kv, 0.0);
  // Starting point: P = D, Q = I - D and X = D H D on their patterns.
  la_matrix_multiply(H, D, W1.data(), n, n, n, 0, 0, -1, 1.0, 0.0);
  // HD is a full square, but D(HD) is symmetric again and fits the packed W3.
  la_matrix_multiply(D, W1.data(), W3.data(), n, n, n, 0, -1, 0, 1.0, 0.0);
  if (master) {
    // For an idempotent D, P = D and Q = I - D satisfy the constraints before truncation to the
    // mask. A diagonal 0.8 gives Q = 0.2, and an off-diagonal element just changes sign. mu keeps
    // its initial 0.
    for (int32_t k = 0; k < Ld; ++k) {
      const int32_t p = mask[k];
      x[k] = D[p];
      const int32_t r = qm_packed_row(p);
      x[Ld + k] = (p - int64_t{r} * (r + 1) / 2 == r ? 1.0 : 0.0) - D[p];
    }
    for (int32_t k = 0; k < Lu; ++k) x[L2 + k] = W3[square[k]];
  }
  // b and c are captured by reference, so a weight doubled between rounds takes effect at the next
  // evaluation.
  auto evaluate = [&](const std::vector<double>& at, std::vector<double>& grad, double* value) {
    qm_eval_density_lagrangian(value, grad.data(), grad.data() + Ld, grad.data() + L2, grad.data() + K - 1, H,
                               at.data(), at.data() + Ld, at.data() + L2, at[master ? K - 1 : 0], mask.data(),
                               square.data(), b, c, Ld, Lu, n, N);
  };
  // The Hessian is taken at the current x, so x must stay unchanged while its columns are being
  // built.
  auto hessian = [&](const std::vector<double>& dir, std::vector<double>& out) {
    qm_apply_density_lagrangian_hessian(out.data(), out.data() + Ld, out.data() + L2, out.data() + K - 1, H, x.data(),
                                        x.data() + Ld, x.data() + L2, x[master ? K - 1 : 0], dir.data(),
                                        dir.data() + Ld, dir.data() + L2, dir[master ? K - 1 : 0], mask.data(),
                                        square.data(), b, c, Ld, Lu, n, N);
  };
  if (c_inner <= 0) {
    // The derivative check at the start.
    double L0 = 0.0, Lp = 0.0, Lm = 0.0;
    evaluate(x, g, &L0);
    std::vector<double> Hs = qm_master_storage(int64_t{K} * (K + 1) / 2), T = qm_master_storage(int64_t{K} * K),
                        h = qm_master_storage(K), y = qm_master_storage(K), xs = x;
    for (int32_t i = 0; i < K; ++i) {
      if (master) xs[i] = x[i] + 1e-4;
      evaluate(xs, gp, &Lp);
      if (master) xs[i] = x[i] - 1e-4;
      evaluate(xs, gm, &Lm);
      if (master) {
        // Restores the element before the next one is shifted, so each difference moves a single
        // variable.
        xs[i] = x[i];
        std::fill(direction.begin(), direction.end(), 0.0);
        direction[i] = 1.0;
      }
      hessian(direction, s);
      if (!master) continue;
      for (int32_t j = 0; j < K; ++j) {
        Hs[qm_packed_index(i, j)] = s[j];
        // The factor 5000 is 1 / (2 x 1e-4), the central difference of the gradients. y is what
        // remains after the analytic column is subtracted, and it should be close to zero.
        y[j] = 5000.0 * (gp[j] - gm[j]) - s[j];
      }
      std::printf("g(%4d)=%16.12lf (%15.12lf)  ymax=%5.0e\n", i + 1, g[i], g[i] - (Lp - Lm) * 0.5 / 1e-4,
                  vec_max_abs(y.data(), K));
    }
    if (master) {
      std::printf("H:\n");
      vec_print_matrix(Hs.data(), K, 0, 5);
    }
    la_diagonalize(Hs.data(), T.data(), h.data(), K);
    if (master) {
      // Projects the gradient on the eigenvectors, which are the rows of T.
      for (int32_t j = 0; j < K; ++j) y[j] = vec_dot(T.data() + int64_t{j} * K, g.data(), K);
      std::printf("h:\n");
      vec_print_matrix(h.data(), 1, K, 5);
      std::printf("g:\n");
      vec_print_matrix(y.data(), 1, K, 5);
      std::printf("T:\n");
      vec_print_matrix(T.data(), K, -K, 5);
      std::fflush(stdout);
    }
    // Without inner iterations nothing is optimised: D is left as it came.
    return;
  }
  // The Newton problem covers P and Q only, hence the order L2. X and mu change only between the
  // outer rounds.
  std::vector<double> Hs = qm_master_storage(int64_t{L2} * (L2 + 1) / 2), T = qm_master_storage(int64_t{L2} * L2),
                      h = qm_master_storage(L2), sg = qm_master_storage(L2), xt = qm_master_storage(L2),
                      y = qm_master_storage(L2);
  double rho_prev = 0.0, m_prev = 0.0, rho = 0.0, m = 0.0, residual = 0.0;
  for (int32_t o = 0; o < d_outer; ++o) {
    int32_t stop = 0;
    for (int32_t k = 0; k < c_inner; ++k) {
      double value = 0.0;
      evaluate(x, g, &value);
      double t = 0.0;
      if (master) {
        t = std::sqrt(vec_dot(g.data(), g.data(), L2));
        rho = std::sqrt(vec_dot(g.data() + L2, g.data() + L2, Lu));
        residual = g[K - 1];
        m = std::fabs(residual);
        // The first errors become the reference against which the first round's progress is
        // judged.
        if (o == 0 && k == 0) {
          rho_prev = rho;
          m_prev = m;
        }
      }
      // Builds the Hessian a column at a time from unit directions, so one step costs 2 Ld
      // products. All nodes run the loop because each product is collective.
      for (int32_t i = 0; i < L2; ++i) {
        if (master) {
          std::fill(direction.begin(), direction.end(), 0.0);
          direction[i] = 1.0;
        }
        hessian(direction, s);
        if (master)
          for (int32_t j = 0; j < L2; ++j) Hs[qm_packed_index(i, j)] = s[j];
      }
      la_diagonalize(Hs.data(), T.data(), h.data(), L2);
      if (master) {
        for (int32_t j = 0; j < L2; ++j) sg[j] = vec_dot(T.data() + int64_t{j} * L2, g.data(), L2);
        // Receives the gradient and curvatures in the eigenbasis. The step y comes back in the
        // original variables and is added to P and Q directly.
        if (L2 > 0) la_trust_region_step_blocks(y.data(), xt.data(), sg.data(), h.data(), T.data(), nullptr, 0.03125,
                                                L2, L2, 1);
        std::printf("It=%2d: E=%15.10lf e=%9.6lf n=%9.6lf r=%9.6lf g=%10.8lf d=%10.8lf h=%7.5lf,%8.1lf\n", k, value,
                    x[K - 1], residual, rho, t, std::sqrt(vec_dot(xt.data(), xt.data(), L2)), L2 > 0 ? h[0] : 0.0,
                    L2 > 0 ? h[L2 - 1] : 0.0);
        std::fflush(stdout);
        for (int32_t j = 0; j < L2; ++j) x[j] += y[j];
      }
      // The flag was set in the previous pass, so convergence is followed by one more complete
      // step before the loop ends.
      if (stop != 0) break;
      if (master) stop = t <= 1e-8 ? 1 : 0;
      // Only the master knows the gradient norm. Sharing the flag makes all nodes leave in the
      // same pass; otherwise some would wait in a collective call.
      stop = qm_broadcast_flag(stop);
    }
    // The last round skips the update, since only P is used afterwards.
    if (o + 1 < d_outer && master) {
      for (int32_t j = 0; j < Lu; ++j) x[L2 + j] += b * g[L2 + j];
      x[K - 1] += c * residual;
      // A weight doubles unless its error fell below a quarter of the previous one. From 0.4 to
      // 0.2 raises b from 16 to 32, while 0.05 leaves it alone. The multipliers above still used
      // the old weight.
      if (rho >= 0.25 * rho_prev) b *= 2.0;
      if (m >= 0.25 * m_prev) c *= 2.0;
      rho_prev = rho;
      m_prev = m;
    }
    // Every node follows the penalty weights (they enter the products' sums
    // only on the master, but the values stay the same everywhere).
    double weights[2] = {b, c};
    msg_transfer(weights, 2, 2, 0, 'b');
    b = weights[0];
    c = weights[1];
  }
  std::vector<double> P = qm_master_storage(np);
  if (master) scatter(P.data(), x.data(), mask.data(), Ld, np);
  // As a square, D has no negative eigenvalues, and it can be nonzero outside the mask wherever M
  // M is.
  la_matrix_multiply(P.data(), P.data(), D, n, n, n, 0, 0, 0, 1.0, 0.0);
}

// Subtracts a q^2 for each atom, with q the squared length of its part of v, and 4 a q v from the
// gradient. For v = (1, 2) and a = 0.5, q is 5, the energy drops by 12.5 and the gradient by (10,
// 20). E may be null when only the gradient is wanted.
void qm_add_block_quartic_penalty(double* E, double* G, const double* v, const int32_t* offsets, double a,
                                  int32_t natom) {
  for (int32_t A = 0; A < natom; ++A) {
    const int32_t f0 = offsets[A], m = offsets[A + 1] - f0;
    const double q = vec_dot(v + f0, v + f0, m);
    for (int32_t f = 0; f < m; ++f) G[f0 + f] -= 4.0 * a * q * v[f0 + f];
    if (E) *E -= a * q * q;
  }
}

// Differentiates the gradient 4 a q v along w. As q itself changes by 2 v.w, the second term
// couples all functions of an atom, while different atoms stay independent.
void qm_apply_block_quartic_hessian(double* out, const double* v, const double* w, const int32_t* offsets, double a,
                                    int32_t natom) {
  for (int32_t A = 0; A < natom; ++A) {
    const int32_t f0 = offsets[A], m = offsets[A + 1] - f0;
    const double q = vec_dot(v + f0, v + f0, m), vw = vec_dot(v + f0, w + f0, m);
    for (int32_t f = 0; f < m; ++f) out[f0 + f] -= 4.0 * a * (q * w[f0 + f] + 2.0 * vw * v[f0 + f]);
  }
}

}  // namespace kelvane
