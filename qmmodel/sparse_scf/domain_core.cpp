// The domain orbital functional: value, gradient and Hessian-vector product.
#include "qmmodel/sparse_scf/domain_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {
namespace {

// Computes the domain orbital functional, its gradient and Hessian-vector products for h orbitals
// of n coefficients. evaluate() masks each orbital T with its domain weights to V, normalises that
// to U, scales the part left outside to X, and builds the energy and overlap matrices of the U
// rows; the gradient then runs the same chain backwards. hessian() differentiates that gradient
// step by step, reading the intermediates evaluate() left in the members, so a full evaluation at
// the same point must come first. The matrix products are entered by every node, while the loops
// over orbitals run on the master.
double dot(const double* a, const double* b, int64_t n) { return vec_dot(a, b, n); }

// X (h rows of n) times Y^T (h rows of n): the packed h x h product, or the
// dense one (row i, column j = X_i . Y_j) with dense.
void row_products(double* out, const double* X, const double* Y, int32_t h, int32_t n, bool dense) {
  // The packed form keeps one triangle and so suits symmetric products such as U U^T. The products
  // with dU in hessian() are not symmetric and need the dense form.
  la_matrix_multiply(X, Y, out, h, n, h, -1, 1, dense ? -1 : 0, 1.0, 0.0);
}

}  // namespace

// Off the master the arrays shrink to a few placeholder elements, so that their pointers can still
// be passed to the collective products. The setting is copied but its pointers are not followed:
// F, the coordinates, the offsets and the pivots must outlive this object.
QmDomainEvaluation::QmDomainEvaluation(const QmDomainSetting& s) : s_(s), master_(qm_is_master()) {
  const int64_t hn = master_ ? int64_t{s.h} * s.n : 1, hp = master_ ? int64_t{s.h} * (s.h + 1) / 2 : 1;
  const int64_t hh = master_ ? s.h : 1;
  for (auto* v : {&T_, &V_, &U_, &X_, &FU_, &wgt_, &g_, &y_}) v->assign(static_cast<size_t>(hn), 0.0);
  for (auto* v : {&Dw_, &Dr_}) v->assign(static_cast<size_t>(3 * hn), 0.0);
  A_.assign(static_cast<size_t>(hp), 0.0);
  S_.assign(static_cast<size_t>(hp), 0.0);
  scale_.assign(static_cast<size_t>(hh), 0.0);
  adiag_.assign(static_cast<size_t>(hh), 0.0);
  t_.assign(static_cast<size_t>(hh), 0.0);
}

double QmDomainEvaluation::evaluate(const double* C, double* centres, double* G, bool full,
                                    const QmFrozenDomains* frozen) {
  const int32_t n = s_.n, h = s_.h;
  const QmDomainWeights& q = s_.weights;
  if (master_) {
    if (full) full_.assign(static_cast<size_t>(h), QmDomainFull(n));
    for (int32_t i = 0; i < h; ++i) {
      double* T = &T_[int64_t{i} * n];
      std::copy(C + int64_t{i} * n, C + int64_t{i + 1} * n, T);
      // With pivots, one coefficient per orbital is not free: it is set to the positive root that
      // gives T unit length, and the caller's value is ignored. It is zeroed first to keep it out
      // of the sum. Another coefficient of 0.6 alone gives 0.8. The other squares must sum to less
      // than 1, since t_ is a divisor later.
      if (s_.k) {
        T[s_.k[i]] = 0.0;
        t_[i] = std::sqrt(1.0 - dot(T, T, n));
        T[s_.k[i]] = t_[i];
      }
      double* w = &wgt_[int64_t{i} * n];
      double* Dw = &Dw_[3 * int64_t{i} * n];
      double* Dr = &Dr_[3 * int64_t{i} * n];
      double* V = &V_[int64_t{i} * n];
      if (frozen) {
        // V = w o T + sum_k (Dr[k] . (T - C0)) Dw[k], frozen at C0.
        const double* C0 = frozen->C0 + int64_t{i} * n;
        // Copied into the same members the computed domains use, so the gradient below needs no
        // separate case. At T = C0 the shift is zero and V is simply w * T.
        std::copy(frozen->weights + int64_t{i} * n, frozen->weights + int64_t{i + 1} * n, w);
        std::copy(frozen->Dw + 3 * int64_t{i} * n, frozen->Dw + 3 * int64_t{i + 1} * n, Dw);
        std::copy(frozen->Dr + 3 * int64_t{i} * n, frozen->Dr + 3 * int64_t{i + 1} * n, Dr);
        for (int32_t m = 0; m < n; ++m) V[m] = w[m] * T[m];
        for (int32_t k = 0; k < 3; ++k) {
          double shift = 0.0;
          for (int32_t m = 0; m < n; ++m) shift += Dr[k * n + m] * (T[m] - C0[m]);
          for (int32_t m = 0; m < n; ++m) V[m] += shift * Dw[k * n + m];
        }
      } else if (full) {
        QmDomainFull& f = full_[i];
        qm_compute_orbital_domains(f.arrays(), T, centres ? centres + 3 * i : nullptr, s_.coordinates, s_.off1, s_.r,
                                   s_.w, s_.natoms, 0);
        std::copy(f.weights, f.weights + n, w);
        std::copy(f.weight_gradient, f.weight_gradient + 3 * n, Dw);
        std::copy(f.centre_derivative, f.centre_derivative + 3 * n, Dr);
        for (int32_t m = 0; m < n; ++m) V[m] = w[m] * T[m];
      } else {
        qm_compute_orbital_domains_first(w, Dw, Dr, T, centres ? centres + 3 * i : nullptr, s_.coordinates, s_.off1,
                                         s_.r, s_.w, s_.natoms);
        for (int32_t m = 0; m < n; ++m) V[m] = w[m] * T[m];
      }
      const double norm2 = dot(V, V, n);
      double* U = &U_[int64_t{i} * n];
      double* X = &X_[int64_t{i} * n];
      // Written as a negation so that a NaN norm is caught too. With a zero scale and zero U and X
      // rows, the orbital adds nothing to the value, the gradient or the Hessian product.
      if (!(norm2 > 0.0)) {
        // No weight in the domain: the orbital has no normalised masked
        // part and stays out of the functional.
        std::printf(" orbital %d has no weight in its domain; it is left out\n", i + 1);
        scale_[i] = 0.0;
        std::fill(U, U + n, 0.0);
        std::fill(X, X + n, 0.0);
        continue;
      }
      // U and X share the factor 1 / |V|: a squared norm of 0.25 gives 2 for both.
      const double si = 1.0 / std::sqrt(norm2);
      scale_[i] = si;
      for (int32_t m = 0; m < n; ++m) {
        U[m] = si * V[m];
        X[m] = si * (T[m] - V[m]);
      }
    }
  }
  // FU = U F, A = U F U^T, S = U U^T.
  la_matrix_multiply(U_.data(), s_.F, FU_.data(), h, n, n, -1, 0, -1, 1.0, 0.0);
  row_products(A_.data(), U_.data(), FU_.data(), h, n, false);
  row_products(S_.data(), U_.data(), U_.data(), h, n, false);
  double omega = 0.0;
  if (master_) {
    double trace = 0.0, pa = 0.0, ps = 0.0, out = 0.0;
    for (int32_t i = 0; i < h; ++i) {
      // The diagonal goes to adiag_ and the trace before it is cleared. The penalties then see
      // only pairs of different orbitals, and the products with A_ and S_ below use the cleared
      // matrices.
      adiag_[i] = A_[qm_packed_index(i, i)];
      trace += adiag_[i];
      A_[qm_packed_index(i, i)] = 0.0;
      S_[qm_packed_index(i, i)] = 0.0;
      out += dot(&X_[int64_t{i} * n], &X_[int64_t{i} * n], n);
    }
    for (int64_t e = 0; e < int64_t{h} * (h + 1) / 2; ++e) {
      pa += A_[e] * A_[e];
      ps += S_[e] * S_[e];
    }
    // The packed sums count each pair once, so half the squared element has the plain derivative b
    // * A or c * S. For example, b = 10 and a single element 0.2 give 0.5 * 10 * 0.04 = 0.2.
    omega = (0.5 * q.c * ps + (0.5 * q.b * pa + q.a * trace)) + 0.5 * q.e * out;
    for (int64_t e = 0; e < int64_t{h} * n; ++e) g_[e] = 2.0 * q.a * FU_[e];
  }
  // g = 2a FU + b A' FU + c S' U.
  la_matrix_multiply(A_.data(), FU_.data(), g_.data(), h, h, n, 0, -1, -1, q.b, 1.0);
  la_matrix_multiply(S_.data(), U_.data(), g_.data(), h, h, n, 0, -1, -1, q.c, 1.0);
  // The other nodes leave only after joining the products, and return 0.
  if (!master_) return omega;
  for (int32_t i = 0; i < h; ++i) {
    const double si = scale_[i];
    const double *V = &V_[int64_t{i} * n], *X = &X_[int64_t{i} * n], *g = &g_[int64_t{i} * n];
    const double *w = &wgt_[int64_t{i} * n], *Dw = &Dw_[3 * int64_t{i} * n], *Dr = &Dr_[3 * int64_t{i} * n];
    double* y = &y_[int64_t{i} * n];
    double* Gi = G + int64_t{i} * n;
    // y is the derivative with respect to V. The terms with p and qq come from the normaliser,
    // whose change is -si^3 (V . dV); the term in X alone comes from V being subtracted in X.
    const double p = dot(V, g, n), qq = dot(X, X, n);
    for (int32_t m = 0; m < n; ++m)
      y[m] = si * g[m] - p * si * si * si * V[m] - q.e * si * X[m] - q.e * qq * si * si * V[m];
    // T acts on V through the weights at a fixed centre, on X directly, and, in the loop below, on
    // V through the shift of the centre.
    for (int32_t m = 0; m < n; ++m) Gi[m] = w[m] * y[m] + q.e * si * X[m];
    for (int32_t k = 0; k < 3; ++k) {
      const double c = dot(Dw + k * n, y, n);
      for (int32_t m = 0; m < n; ++m) Gi[m] += c * Dr[k * n + m];
    }
    if (s_.k) {
      const int32_t piv = s_.k[i];
      // The pivot follows the others with derivative -T[m] / t, so its gradient is folded into
      // theirs and then set to zero. With T = (0.6, 0.8), the second being the pivot, and G = (1,
      // 2), f is 2.5 and G becomes (-0.5, 0).
      const double f = Gi[piv] / t_[i];
      const double* T = &T_[int64_t{i} * n];
      for (int32_t m = 0; m < n; ++m) Gi[m] -= f * T[m];
      Gi[piv] = 0.0;
    }
  }
  return omega;
}

// Reads the members but does not change them, so many directions can follow one full evaluation.
// Locals starting with d are first-order changes along N.
void QmDomainEvaluation::hessian(const double* N, double* O) {
  const int32_t n = s_.n, h = s_.h;
  const QmDomainWeights& q = s_.weights;
  const int64_t hn = master_ ? int64_t{h} * n : 1;
  std::vector<double> dT(hn, 0.0), dV(hn, 0.0), dU(hn, 0.0), dX(hn, 0.0), dFU(hn, 0.0), dg(hn, 0.0),
      M1(master_ ? int64_t{h} * h : 1, 0.0), M2(master_ ? int64_t{h} * h : 1, 0.0),
      dA(master_ ? int64_t{h} * (h + 1) / 2 : 1, 0.0), dS(master_ ? int64_t{h} * (h + 1) / 2 : 1, 0.0),
      ds(master_ ? h : 1, 0.0);
  std::vector<QmDomainChange> change;
  if (master_) {
    change.reserve(static_cast<size_t>(h));
    for (int32_t i = 0; i < h; ++i) {
      const double* T = &T_[int64_t{i} * n];
      double* d = &dT[int64_t{i} * n];
      std::copy(N + int64_t{i} * n, N + int64_t{i + 1} * n, d);
      if (s_.k) {
        const int32_t piv = s_.k[i];
        // Keeps the direction tangent to unit length. The pivot entry of N is ignored: T = (0.6,
        // 0.8) and a first entry of 1 give -0.6 / 0.8 = -0.75.
        d[piv] = 0.0;
        d[piv] = -dot(T, d, n) / t_[i];
      }
      change.emplace_back(full_[i], T, d, n);
      const QmDomainChange& c = change.back();
      const double *V = &V_[int64_t{i} * n], *w = &wgt_[int64_t{i} * n];
      double *v = &dV[int64_t{i} * n], *u = &dU[int64_t{i} * n], *x = &dX[int64_t{i} * n];
      for (int32_t m = 0; m < n; ++m) v[m] = c.dw[m] * T[m] + w[m] * d[m];
      const double si = scale_[i];
      // Change of 1 / |V| when V changes by v.
      ds[i] = -si * si * si * dot(V, v, n);
      for (int32_t m = 0; m < n; ++m) {
        u[m] = ds[i] * V[m] + si * v[m];
        x[m] = ds[i] * (T[m] - V[m]) + si * (d[m] - v[m]);
      }
    }
  }
  la_matrix_multiply(dU.data(), s_.F, dFU.data(), h, n, n, -1, 0, -1, 1.0, 0.0);
  row_products(M1.data(), dU.data(), FU_.data(), h, n, true);
  row_products(M2.data(), dU.data(), U_.data(), h, n, true);
  if (master_) {
    for (int32_t i = 0; i < h; ++i)
      for (int32_t j = 0; j < i; ++j) {
        // The product rule gives dU_i . FU_j + dU_j . FU_i, which relies on F being symmetric. The
        // diagonals of dA and dS stay zero to match the cleared ones of A_ and S_.
        dA[qm_packed_index(i, j)] = M1[int64_t{i} * h + j] + M1[int64_t{j} * h + i];
        dS[qm_packed_index(i, j)] = M2[int64_t{i} * h + j] + M2[int64_t{j} * h + i];
      }
    for (int64_t e = 0; e < int64_t{h} * n; ++e) dg[e] = 2.0 * q.a * dFU[e];
  }
  // Two terms for each penalty: the changed matrix with the old rows, then the old matrix with the
  // changed rows.
  la_matrix_multiply(dA.data(), FU_.data(), dg.data(), h, h, n, 0, -1, -1, q.b, 1.0);
  la_matrix_multiply(A_.data(), dFU.data(), dg.data(), h, h, n, 0, -1, -1, q.b, 1.0);
  la_matrix_multiply(dS.data(), U_.data(), dg.data(), h, h, n, 0, -1, -1, q.c, 1.0);
  la_matrix_multiply(S_.data(), dU.data(), dg.data(), h, h, n, 0, -1, -1, q.c, 1.0);
  if (!master_) return;
  std::vector<double> dy(static_cast<size_t>(n));
  for (int32_t i = 0; i < h; ++i) {
    const QmDomainChange& c = change[i];
    const double si = scale_[i], dsi = ds[i];
    const int64_t o = int64_t{i} * n;
    const double *V = &V_[o], *X = &X_[o], *g = &g_[o], *y = &y_[o], *w = &wgt_[o], *T = &T_[o];
    const double *Dw = &Dw_[3 * o], *Dr = &Dr_[3 * o];
    const double *v = &dV[o], *x = &dX[o], *dgi = &dg[o], *d = &dT[o];
    const double p = dot(V, g, n), qq = dot(X, X, n);
    const double dp = dot(v, g, n) + dot(V, dgi, n), dq = 2.0 * dot(X, x, n);
    const double s2 = si * si, s3 = s2 * si;
    for (int32_t m = 0; m < n; ++m)
      dy[m] = dsi * g[m] + si * dgi[m] - dp * s3 * V[m] - 3.0 * p * s2 * dsi * V[m] - p * s3 * v[m] -
              q.e * dsi * X[m] - q.e * si * x[m] - q.e * dq * s2 * V[m] - 2.0 * q.e * qq * si * dsi * V[m] -
              q.e * qq * s2 * v[m];
    double* Oi = O + o;
    for (int32_t m = 0; m < n; ++m) Oi[m] = c.dw[m] * y[m] + w[m] * dy[m] + q.e * (dsi * X[m] + si * x[m]);
    for (int32_t k = 0; k < 3; ++k) {
      // Each centre term is (Dw . y) Dr: a is the change of its scalar factor and multiplies the
      // old Dr, while b is the old factor and multiplies the changed Dr.
      const double a = dot(&c.dDw[k * n], y, n) + dot(Dw + k * n, dy.data(), n), b = dot(Dw + k * n, y, n);
      for (int32_t m = 0; m < n; ++m) Oi[m] += a * Dr[k * n + m] + b * c.dDr[k * n + m];
    }
    if (s_.k) {
      // The chain rule through the pivot; G the gradient before it.
      const int32_t piv = s_.k[i];
      // Rebuilt from y, because evaluate() cleared the pivot entry of the gradient it returned.
      double Gp = w[piv] * y[piv] + q.e * si * X[piv];
      for (int32_t k = 0; k < 3; ++k) Gp += dot(Dw + k * n, y, n) * Dr[k * n + piv];
      const double t = t_[i], dt = d[piv], dGp = Oi[piv];
      // Derivative of G[m] - (Gp / t) T[m]; the bracket is the change of the quotient Gp / t. dGp
      // is read before the loop, which overwrites the pivot entry of Oi.
      for (int32_t m = 0; m < n; ++m) Oi[m] -= (Gp / t) * d[m] + (dGp / t - Gp * dt / (t * t)) * T[m];
      Oi[piv] = 0.0;
    }
  }
}

}  // namespace kelvane
