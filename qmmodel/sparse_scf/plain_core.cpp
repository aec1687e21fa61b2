// The plain orbital functional: value, gradient and Hessian-vector product.
#include "qmmodel/sparse_scf/plain_core.h"

#include <algorithm>
#include <cmath>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {

// Evaluates an energy over h orbital rows of length n and supplies its gradient and the product of
// its Hessian with a direction. evaluate() turns the rows of C into unit rows T, forms the
// products with F, and pulls the gradient in T back to C. It leaves its intermediates in the
// members; hessian() differentiates those same steps and so needs a preceding evaluate() at the
// wanted point. All nodes must make the same calls, because the matrix products are collective
// while the remaining work runs on the master.
QmPlainEvaluation::QmPlainEvaluation(const QmPlainSetting& s) : s_(s), master_(qm_is_master()) {
  // A packed triangle for h = 3 holds 6 elements. Other nodes keep one element, so data() still
  // points at storage.
  const int64_t hn = master_ ? int64_t{s.h} * s.n : 1, hp = master_ ? int64_t{s.h} * (s.h + 1) / 2 : 1;
  for (auto* v : {&C_, &T_, &FT_, &g_}) v->assign(static_cast<size_t>(hn), 0.0);
  A_.assign(static_cast<size_t>(hp), 0.0);
  S_.assign(static_cast<size_t>(hp), 0.0);
  norm_.assign(static_cast<size_t>(master_ ? s.h : 1), 0.0);
  t_.assign(norm_.size(), 0.0);
  pop_.assign(static_cast<size_t>(master_ ? int64_t{s.h} * s.natoms : 1), 0.0);
}

// Linear in T and FT for fixed A and S, which lets hessian() reuse it with dT and dFT. The
// diagonals of A and S must already be zero, since the pair terms cover i != j only.
void QmPlainEvaluation::raw_gradient(const double* T, const double* FT, const double* A, const double* S, double* g) {
  const int32_t n = s_.n, h = s_.h;
  if (master_)
    for (int64_t e = 0; e < int64_t{h} * n; ++e) g[e] = 2.0 * s_.wsum * FT[e];
  la_matrix_multiply(A, FT, g, h, h, n, 0, -1, -1, 2.0 * s_.wpair, 1.0);
  la_matrix_multiply(S, T, g, h, h, n, 0, -1, -1, 2.0 * s_.wovl, 1.0);
}

double QmPlainEvaluation::evaluate(const double* C, double* G) {
  const int32_t n = s_.n, h = s_.h;
  if (master_) {
    std::copy(C, C + int64_t{h} * n, C_.begin());
    for (int32_t i = 0; i < h; ++i) {
      double* T = &T_[int64_t{i} * n];
      const double* c = C + int64_t{i} * n;
      std::copy(c, c + n, T);
      if (s_.k) {
        // The pivot entry of C is ignored: it follows from unit length, so the other squares must
        // sum to less than 1. A single other entry of 0.6 gives t = 0.8.
        T[s_.k[i]] = 0.0;
        t_[i] = std::sqrt(1.0 - vec_dot(T, T, n));
        T[s_.k[i]] = t_[i];
      } else {
        norm_[i] = std::sqrt(vec_dot(c, c, n));
        // A zero row stays zero here and later receives a zero gradient and Hessian row.
        const double inv = norm_[i] > 0.0 ? 1.0 / norm_[i] : 0.0;
        for (int32_t m = 0; m < n; ++m) T[m] *= inv;
      }
      for (int32_t A = 0; A < s_.natoms; ++A) {
        const int32_t f0 = s_.off1[A];
        pop_[int64_t{i} * s_.natoms + A] = vec_dot(T + f0, T + f0, s_.off1[A + 1] - f0);
      }
    }
  }
  // FT must come first, as A = FT T' is built from it; A and S are stored packed.
  la_matrix_multiply(T_.data(), s_.F, FT_.data(), h, n, n, -1, 0, -1, 1.0, 0.0);
  la_matrix_multiply(T_.data(), FT_.data(), A_.data(), h, n, h, -1, 1, 0, 1.0, 0.0);
  la_matrix_multiply(T_.data(), T_.data(), S_.data(), h, n, h, -1, 1, 0, 1.0, 0.0);
  double energy = 0.0;
  if (master_) {
    for (int32_t i = 0; i < h; ++i) {
      energy += s_.wsum * A_[qm_packed_index(i, i)];
      // Cleared once the energy has taken it, so that the packed sum and both gradients see
      // distinct pairs only.
      A_[qm_packed_index(i, i)] = 0.0;
      S_[qm_packed_index(i, i)] = 0.0;
      for (int32_t A = 0; A < s_.natoms; ++A) {
        const double p = pop_[int64_t{i} * s_.natoms + A];
        energy -= s_.wloc * p * p;
      }
    }
    for (int64_t e = 0; e < int64_t{h} * (h + 1) / 2; ++e) energy += s_.wpair * A_[e] * A_[e] + s_.wovl * S_[e] * S_[e];
  }
  raw_gradient(T_.data(), FT_.data(), A_.data(), S_.data(), g_.data());
  // Other nodes leave with energy 0 and G untouched, having joined every product.
  if (!master_) return energy;
  for (int32_t i = 0; i < h; ++i) {
    double* g = &g_[int64_t{i} * n];
    const double* T = &T_[int64_t{i} * n];
    for (int32_t A = 0; A < s_.natoms; ++A) {
      const double p = pop_[int64_t{i} * s_.natoms + A];
      for (int32_t m = s_.off1[A]; m < s_.off1[A + 1]; ++m) g[m] -= 4.0 * s_.wloc * p * T[m];
    }
    double* Gi = G + int64_t{i} * n;
    if (s_.k) {
      const int32_t piv = s_.k[i];
      // Chain rule through the pivot: dt/dT[m] = -T[m]/t.
      for (int32_t m = 0; m < n; ++m) Gi[m] = g[m] - (g[piv] / t_[i]) * T[m];
      Gi[piv] = 0.0;
    } else {
      const double tg = vec_dot(T, g, n), inv = norm_[i] > 0.0 ? 1.0 / norm_[i] : 0.0;
      // Removes the part of g along T, which a change of row length cannot affect, then scales by
      // 1/|c|.
      for (int32_t m = 0; m < n; ++m) Gi[m] = (g[m] - tg * T[m]) * inv;
    }
  }
  return energy;
}

void QmPlainEvaluation::hessian(const double* N, double* O) {
  const int32_t n = s_.n, h = s_.h;
  const int64_t hn = master_ ? int64_t{h} * n : 1, hp = master_ ? int64_t{h} * (h + 1) / 2 : 1;
  std::vector<double> dT(hn, 0.0), dFT(hn, 0.0), dg(hn, 0.0), M1(master_ ? int64_t{h} * h : 1, 0.0),
      M2(master_ ? int64_t{h} * h : 1, 0.0), dA(hp, 0.0), dS(hp, 0.0);
  if (master_)
    for (int32_t i = 0; i < h; ++i) {
      const double *T = &T_[int64_t{i} * n], *Ni = N + int64_t{i} * n, *c = &C_[int64_t{i} * n];
      double* d = &dT[int64_t{i} * n];
      if (s_.k) {
        const int32_t piv = s_.k[i];
        std::copy(Ni, Ni + n, d);
        d[piv] = 0.0;
        // Keeps T.d = 0; the pivot was zeroed first so that it drops out of the dot product.
        d[piv] = -vec_dot(T, d, n) / t_[i];
      } else if (norm_[i] > 0.0) {
        const double cn = vec_dot(c, Ni, n), inv = 1.0 / norm_[i];
        // For c = (3, 4) and N = (1, 0) this gives d = (0.128, -0.096), orthogonal to T = (0.6,
        // 0.8).
        for (int32_t m = 0; m < n; ++m) d[m] = Ni[m] * inv - cn * c[m] * inv * inv * inv;
      }
    }
  la_matrix_multiply(dT.data(), s_.F, dFT.data(), h, n, n, -1, 0, -1, 1.0, 0.0);
  la_matrix_multiply(dT.data(), FT_.data(), M1.data(), h, n, h, -1, 1, -1, 1.0, 0.0);
  la_matrix_multiply(dT.data(), T_.data(), M2.data(), h, n, h, -1, 1, -1, 1.0, 0.0);
  if (master_)
    for (int32_t i = 0; i < h; ++i)
      for (int32_t j = 0; j < i; ++j) {
        // The two terms are dT_i F T_j and T_i F dT_j, relying on F being symmetric. The diagonal
        // stays zero, matching A_.
        dA[qm_packed_index(i, j)] = M1[int64_t{i} * h + j] + M1[int64_t{j} * h + i];
        dS[qm_packed_index(i, j)] = M2[int64_t{i} * h + j] + M2[int64_t{j} * h + i];
      }
  // dg = 2 wsum dFT + 2 wpair (dA' FT + A' dFT) + 2 wovl (dS' T + S' dT).
  raw_gradient(dT.data(), dFT.data(), A_.data(), S_.data(), dg.data());
  // These add to dg, so they must follow raw_gradient, which overwrites it.
  la_matrix_multiply(dA.data(), FT_.data(), dg.data(), h, h, n, 0, -1, -1, 2.0 * s_.wpair, 1.0);
  la_matrix_multiply(dS.data(), T_.data(), dg.data(), h, h, n, 0, -1, -1, 2.0 * s_.wovl, 1.0);
  if (!master_) return;
  for (int32_t i = 0; i < h; ++i) {
    const double *T = &T_[int64_t{i} * n], *d = &dT[int64_t{i} * n], *g = &g_[int64_t{i} * n];
    double* dgi = &dg[int64_t{i} * n];
    for (int32_t A = 0; A < s_.natoms; ++A) {
      const int32_t f0 = s_.off1[A], m1 = s_.off1[A + 1];
      const double p = pop_[int64_t{i} * s_.natoms + A], td = vec_dot(T + f0, d + f0, m1 - f0);
      // Product rule on p T, with dp = 2 td.
      for (int32_t m = f0; m < m1; ++m) dgi[m] -= 4.0 * s_.wloc * (p * d[m] + 2.0 * td * T[m]);
    }
    double* Oi = O + int64_t{i} * n;
    if (s_.k) {
      const int32_t piv = s_.k[i];
      const double t = t_[i], dt = d[piv];
      for (int32_t m = 0; m < n; ++m)
        Oi[m] = dgi[m] - (g[piv] / t) * d[m] - (dgi[piv] / t - g[piv] * dt / (t * t)) * T[m];
      Oi[piv] = 0.0;
    } else if (norm_[i] > 0.0) {
      const double *c = &C_[int64_t{i} * n], *Ni = N + int64_t{i} * n;
      const double inv = 1.0 / norm_[i], tg = vec_dot(T, g, n), dtg = vec_dot(d, g, n) + vec_dot(T, dgi, n);
      const double cn = vec_dot(c, Ni, n) * inv * inv * inv;
      // The last term comes from the change of 1/|c|, which is -(c.N)/|c|^3.
      for (int32_t m = 0; m < n; ++m)
        Oi[m] = (dgi[m] - tg * d[m] - dtg * T[m]) * inv - cn * (g[m] - tg * T[m]);
    } else {
      std::fill(Oi, Oi + n, 0.0);
    }
  }
}

}  // namespace kelvane
