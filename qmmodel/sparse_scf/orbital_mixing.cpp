// The mixing forms of the domain functional (C = (I + K(q)) C0, domains
// recomputed or frozen and linearised), the pair terms for sweeps over
// orbital pairs, their finite-difference checks and the two tools that
// build and check the full Hessian of an orbital functional.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "linalg/diag.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "qmmodel/sparse_scf/central_check.h"
#include "qmmodel/sparse_scf/domain_core.h"
#include "qmmodel/sparse_scf/orbitals.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {
namespace {

// K of the parameters: K_ij = q_ij + q_ji and K_ji = q_ji - q_ij for i > j.
std::vector<double> change_matrix(const OrbitalMixingParameters* q, int32_t h) {
  // The extra element keeps the storage non-empty for h = 0, and the diagonal stays zero because
  // no q_ii enters K. For h = 2, q_10 = 0.1 alone gives K_10 = 0.1 and K_01 = -0.1, a rotation,
  // while q_01 = 0.1 alone gives 0.1 in both places. The gradient in mixing() and the entries of
  // qm_eval_pair_mixing_terms depend on this layout and must change with it.
  std::vector<double> K(static_cast<size_t>(h) * h + 1, 0.0);
  if (!q) return K;
  for (int32_t i = 0; i < h; ++i)
    for (int32_t j = 0; j < i; ++j) {
      K[int64_t{i} * h + j] = q[int64_t{i} * h + j] + q[int64_t{j} * h + i];
      K[int64_t{j} * h + i] = q[int64_t{j} * h + i] - q[int64_t{i} * h + j];
    }
  return K;
}

// The mixing evaluation shared by the four forms.
double mixing(double* gq, double* curvature, const OrbitalMixingParameters* q, const double* F, const double* C0, double* centres,
              const double* coordinates, const int32_t* off1, double r, double w, double c, double e, int32_t n,
              int32_t h, int32_t natoms, const QmFrozenDomains* frozen) {
  // Every node passes through here because the matrix products are shared, but the data live on
  // the master; elsewhere C and G shrink to one element.
  const bool master = qm_is_master();
  const int64_t hn = master ? int64_t{h} * n : 1;
  std::vector<double> K = qm_master_storage(int64_t{h} * h), C(hn, 0.0), G(hn, 0.0),
                      Z = qm_master_storage(int64_t{h} * h);
  if (master) {
    K = change_matrix(q, h);
    std::copy(C0, C0 + hn, C.begin());
  }
  // C already holds C0 and the last factor 1.0 adds the product to it, which leaves (I + K) C0.
  // Without the copy above only K C0 would remain.
  la_matrix_multiply(K.data(), C0, C.data(), h, h, n, -1, -1, -1, 1.0, 1.0);
  // Weight a = 0 drops the trace term, and b = 1 fixes the scale of the squared couplings that the
  // curvature formulas below rely on. The null pointer means no pivots, so every coefficient of C
  // is free.
  QmDomainEvaluation ev(QmDomainSetting{F, coordinates, off1, nullptr, r, w, QmDomainWeights{0.0, 1.0, c, e}, n, h,
                                        natoms});
  const double omega = ev.evaluate(C.data(), centres, G.data(), false, frozen);
  // Z_ij = G_i . C0_j is the derivative with respect to K_ij, because row i of C changes by dK_ij
  // times row j of C0.
  la_matrix_multiply(G.data(), C0, Z.data(), h, n, h, -1, 1, -1, 1.0, 0.0);
  if (!master) return omega;
  for (int32_t i = 0; i < h; ++i) {
    gq[int64_t{i} * h + i] = 0.0;
    for (int32_t j = 0; j < i; ++j) {
      // Chain rule through change_matrix: q_ij moves K_ij by +1 and K_ji by -1, while q_ji moves
      // both by +1. With Z_ij = 0.3 and Z_ji = 0.1 the rotation entry becomes 0.2 and the
      // symmetric entry 0.4.
      const double zij = Z[int64_t{i} * h + j], zji = Z[int64_t{j} * h + i];
      gq[int64_t{i} * h + j] = zij - zji;
      gq[int64_t{j} * h + i] = zij + zji;
    }
  }
  // An estimate from the diagonal elements a_i alone, read after evaluate() has set them. It
  // equals the second derivative for unmasked orthonormal orbitals with no off-diagonal couplings
  // and e = 0. For a = -0.5 and -0.3 with c = 8 the rotation gets 0.2^2 = 0.04 and the symmetric
  // mixing 0.64 + 32 = 32.64. Equal a_i give a rotation entry of zero, so a caller that divides by
  // it needs a floor.
  if (curvature) {
    const std::vector<double>& a = ev.a_diagonal();
    for (int32_t i = 0; i < h; ++i) {
      // The diagonal parameters have no effect and a zero gradient; with c > 0 this entry makes
      // gradient / curvature 0 there instead of 0 / 0.
      curvature[int64_t{i} * h + i] = 4.0 * c;
      for (int32_t j = 0; j < i; ++j) {
        curvature[int64_t{j} * h + i] = (a[i] + a[j]) * (a[i] + a[j]) + 4.0 * c;
        curvature[int64_t{i} * h + j] = (a[j] - a[i]) * (a[j] - a[i]);
      }
    }
  }
  return omega;
}

// The value and gradient of one functional at C, and its Hessian along N.
struct Functional {
  std::function<double(const double*, double*)> value;
  std::function<void(const double*, const double*, double*)> hessian;
};

// The lambdas capture the pointers by value, not the arrays behind them, so everything passed here
// must outlive the returned object. Both branches give the same signatures, which lets the two
// Hessian tools work without knowing which functional they examine.
Functional select(const double* F, double* centres, const double* coordinates, const int32_t* off1, const int32_t* k,
                  double x1, double x2, double x3, double x4, double x5, double r, double w, int32_t n, int32_t h,
                  int32_t natoms, int32_t mode) {
  Functional f;
  if (mode != 0) {
    f.value = [=](const double* C, double* G) {
      // Stays 0 on the other nodes, since the value is stored on the master only.
      double v = 0.0;
      qm_domain_orbital_functional(&v, G, nullptr, F, C, centres, coordinates, off1, k, r, w, x1, x2, x3, x5, n, h,
                                   natoms);
      return v;
    };
    // Each call evaluates the functional at C again before it multiplies, so C may change between
    // calls, but a full Hessian costs one evaluation per column.
    f.hessian = [=](const double* C, const double* N, double* O) {
      qm_domain_orbital_functional_hessian(O, F, C, N, centres, coordinates, off1, k, r, w, x1, x2, x3, x5, n, h,
                                           natoms);
    };
  } else {
    f.value = [=](const double* C, double* G) {
      double v = 0.0;
      qm_orbital_functional(&v, G, F, C, off1, k, x1, x2, x3, x4, n, h, natoms);
      return v;
    };
    f.hessian = [=](const double* C, const double* N, double* O) {
      qm_orbital_functional_hessian(O, F, C, N, off1, k, x1, x2, x3, x4, n, h, natoms);
    };
  }
  return f;
}

}  // namespace

void qm_eval_mixing_functional(double* omega, double* gq, const OrbitalMixingParameters* q, const double* F, const double* C0,
                               double* centres, const double* coordinates, const int32_t* off1, double r, double w,
                               double c, double e, int32_t n, int32_t natoms) {
  // n stands in for h too: this form mixes a complete set of n orbitals, so q and gq are n x n.
  const double v = mixing(gq, nullptr, q, F, C0, centres, coordinates, off1, r, w, c, e, n, n, natoms, nullptr);
  if (qm_is_master()) *omega = v;
}

void qm_eval_mixing_functional_with_curvature(double* omega, double* gq, double* curvature, const OrbitalMixingParameters* q,
                                              const double* F, const double* C0, double* centres,
                                              const double* coordinates, const int32_t* off1, double r, double w,
                                              double c, double e, int32_t n, int32_t natoms) {
  const double v = mixing(gq, curvature, q, F, C0, centres, coordinates, off1, r, w, c, e, n, n, natoms, nullptr);
  if (qm_is_master()) *omega = v;
}

void qm_eval_mixing_functional_linear(double* omega, double* gq, const OrbitalMixingParameters* q, const double* F, const double* C0,
                                      const double* weights, const double* Dw, const double* Dr, double c, double e,
                                      int32_t n, int32_t h) {
  qm_eval_mixing_functional_linear_with_curvature(omega, gq, nullptr, q, F, C0, weights, Dw, Dr, c, e, n, h);
}

void qm_eval_mixing_functional_linear_with_curvature(double* omega, double* gq, double* curvature, const OrbitalMixingParameters* q,
                                                     const double* F, const double* C0, const double* weights,
                                                     const double* Dw, const double* Dr, double c, double e,
                                                     int32_t n, int32_t h) {
  // C0 serves both as the orbitals to mix and as the reference point of the linearised domains, so
  // at q = 0 the displacement from the reference is zero.
  const QmFrozenDomains frozen{C0, weights, Dw, Dr};
  // The weights and their derivatives come through `frozen`, so no geometry is passed; the single
  // zero is a valid offset table for natoms = 0.
  const int32_t no_atoms[1] = {0};
  const double v = mixing(gq, curvature, q, F, C0, nullptr, nullptr, no_atoms, 0.0, 0.0, c, e, n, h, 0, &frozen);
  if (qm_is_master()) *omega = v;
}

void qm_apply_orbital_mixing(double* C, const OrbitalMixingParameters* q, int32_t n, int32_t h) {
  const std::vector<double> K = change_matrix(q, h);
  // The copy is required because C is overwritten while the product still reads the old rows. C
  // keeps its old content as the term to which K C0 is added. There is no master test here, so C
  // must be a full h x n array on the node that calls.
  const std::vector<double> C0(C, C + int64_t{h} * n);
  la_multiply_blocked(K.data(), C0.data(), C, h, h, n, -1, -1, -1, 1.0, 1.0);
}

void qm_eval_pair_mixing_terms(double* omega, double* first, double* second, const double* F, const double* C,
                               const double* weights, const double* Dw, const double* Dr, double c, int32_t n,
                               int32_t h) {
  *omega = 0.0;
  // The diagonal and the pairs skipped below are never written again and keep these zeros.
  std::fill(first, first + int64_t{h} * h, 0.0);
  std::fill(second, second + int64_t{h} * h, 0.0);
  std::vector<double> full(static_cast<size_t>(n) * n), P(n), Q(n), gamma(n), eta(n), Fe(n),
      FV(static_cast<size_t>(h) * n);
  // Unpacking the triangle once turns each product with F into dot products over contiguous rows.
  for (int32_t r = 0; r < n; ++r)
    for (int32_t s = 0; s < n; ++s) full[int64_t{r} * n + s] = F[qm_packed_index(r, s)];
  auto times_F = [&](const double* v, double* out) {
    for (int32_t r = 0; r < n; ++r) out[r] = vec_dot(&full[int64_t{r} * n], v, n);
  };
  // F times every masked orbital, once.
  for (int32_t i = 0; i < h; ++i) {
    for (int32_t m = 0; m < n; ++m) P[m] = C[int64_t{i} * n + m] * weights[int64_t{i} * n + m];
    times_F(P.data(), &FV[int64_t{i} * n]);
  }
  // The change of orbital i's masked vector when C_i moves along `along`.
  auto masked_change = [&](int32_t i, const double* along, std::vector<double>& out) {
    // The first term holds the mask fixed. The loop adds the response of the mask: `a` is the
    // shift of one of the three centre components, and the matching row of Dw turns it into a
    // change of the masked vector. Dw must already contain the orbital's coefficients, since none
    // are multiplied in here.
    const double *w = weights + int64_t{i} * n, *dw = Dw + 3 * int64_t{i} * n, *dr = Dr + 3 * int64_t{i} * n;
    for (int32_t m = 0; m < n; ++m) out[m] = w[m] * along[m];
    for (int32_t k = 0; k < 3; ++k) {
      const double a = vec_dot(dr + k * n, along, n);
      for (int32_t m = 0; m < n; ++m) out[m] += a * dw[k * n + m];
    }
  };
  for (int32_t l = 1; l < h; ++l)
    for (int32_t i = 0; i < l; ++i) {
      const double *Ci = C + int64_t{i} * n, *Cl = C + int64_t{l} * n;
      for (int32_t m = 0; m < n; ++m) {
        P[m] = Ci[m] * weights[int64_t{i} * n + m];
        Q[m] = Cl[m] * weights[int64_t{l} * n + m];
      }
      // gamma is the change of P when C_i moves along C_l, eta the change of Q when C_l moves
      // along C_i. The derivatives below cover this pair's own term only; what the same move does
      // to the terms of i or l with third orbitals is left out.
      masked_change(i, Cl, gamma);
      masked_change(l, Ci, eta);
      const double nP = vec_dot(P.data(), P.data(), n), nQ = vec_dot(Q.data(), Q.data(), n);
      if (!(nP > 0.0) || !(nQ > 0.0)) continue;  // an empty masked orbital has no pair term
      const double *FP = &FV[int64_t{i} * n], *FQ = &FV[int64_t{l} * n];
      times_F(eta.data(), Fe.data());
      const double sigma = vec_dot(P.data(), Q.data(), n), kappa = vec_dot(P.data(), FQ, n);
      // Dividing by the squared norms m0 replaces normalising P and Q, so both can be moved
      // linearly in theta and the norm change enters through m0.
      const double B = kappa * kappa + c * sigma * sigma, m0 = nP * nQ;
      *omega += 0.5 * B / m0;
      // P moves by a theta and Q by eta theta: a = -gamma (rotation, entry
      // (l, i)) or +gamma (symmetric mixing, entry (i, l)).
      for (const double sign : {-1.0, 1.0}) {
        const double aQ = sign * vec_dot(gamma.data(), Q.data(), n), Pb = vec_dot(P.data(), eta.data(), n);
        // The overlap (P + a theta).(Q + b theta) is a quadratic in theta, so its second
        // derivative is exactly 2 a.b; the coupling and the two norms follow the same pattern. In
        // ddnP the sign drops out because it is squared.
        const double ds = aQ + Pb, dds = 2.0 * sign * vec_dot(gamma.data(), eta.data(), n);
        const double dk = sign * vec_dot(gamma.data(), FQ, n) + vec_dot(eta.data(), FP, n);
        const double ddk = 2.0 * sign * vec_dot(gamma.data(), Fe.data(), n);
        const double dnP = 2.0 * sign * vec_dot(gamma.data(), P.data(), n), ddnP = 2.0 * vec_dot(gamma.data(), gamma.data(), n);
        const double dnQ = 2.0 * vec_dot(eta.data(), Q.data(), n), ddnQ = 2.0 * vec_dot(eta.data(), eta.data(), n);
        const double dB = 2.0 * (kappa * dk + c * sigma * ds);
        const double ddB = 2.0 * (dk * dk + kappa * ddk + c * (ds * ds + sigma * dds));
        const double dm = dnP * nQ + nP * dnQ, ddm = ddnP * nQ + 2.0 * dnP * dnQ + nP * ddnQ;
        // Product rule on B times u = 1 / m0. For P = (1,0), Q = (0,1), unit weights, zero Dw and
        // Dr, and F = diag(-0.5, -0.3), the rotation has dk = -0.2 and ds = 0, so ddB = 0.08 and
        // the second derivative is 0.04, the same as the curvature estimate in mixing().
        const double u = 1.0 / m0, du = -dm / (m0 * m0), ddu = -ddm / (m0 * m0) + 2.0 * dm * dm / (m0 * m0 * m0);
        const int64_t at = sign < 0.0 ? int64_t{l} * h + i : int64_t{i} * h + l;
        first[at] = 0.5 * (dB * u + B * du);
        second[at] = 0.5 * (ddB * u + 2.0 * dB * du + B * ddu);
      }
    }
}

double qm_check_mixing_gradient(const double* F, const double* C0, double* centres, const double* coordinates,
                                const int32_t* off1, double r, double w, double c, double e, int32_t n,
                                int32_t natoms) {
  const int64_t hh = qm_is_master() ? int64_t{n} * n : 1;
  std::vector<double> q(hh, 0.0), G(hh, 0.0), hc(hh, 0.0);
  double f0 = 0.0;
  qm_eval_mixing_functional_with_curvature(&f0, G.data(), hc.data(), q.data(), F, C0, centres, coordinates, off1, r, w,
                                           c, e, n, natoms);
  // The callback captures q by reference and so sees displacements made through q.data(); with a
  // captured copy the differences would vanish.
  return qm_check_central_differences(
      q.data(), G.data(), hc.data(), f0, n, n,
      [&](double* grad) {
        double f = 0.0;
        qm_eval_mixing_functional(&f, grad, q.data(), F, C0, centres, coordinates, off1, r, w, c, e, n, natoms);
        return f;
      },
      true);
}

double qm_check_mixing_gradient_linear(const double* F, const double* C0, const double* weights, const double* Dw,
                                       const double* Dr, double c, double e, int32_t n, int32_t h) {
  const int64_t hh = qm_is_master() ? int64_t{h} * h : 1;
  std::vector<double> q(hh, 0.0), G(hh, 0.0), hc(hh, 0.0);
  // Remains 0 away from the master, where the arrays have one element as well.
  double f0 = 0.0;
  qm_eval_mixing_functional_linear_with_curvature(&f0, G.data(), hc.data(), q.data(), F, C0, weights, Dw, Dr, c, e, n,
                                                  h);
  return qm_check_central_differences(
      q.data(), G.data(), hc.data(), f0, h, h,
      [&](double* grad) {
        double f = 0.0;
        qm_eval_mixing_functional_linear(&f, grad, q.data(), F, C0, weights, Dw, Dr, c, e, n, h);
        return f;
      },
      false);
}

void qm_analyze_orbital_hessian(const double* F, const double* C, double* centres, const double* coordinates,
                                const int32_t* off1, const int32_t* k, double x1, double x2, double x3, double x4,
                                double x5, double r, double w, int32_t n, int32_t h, int32_t natoms, int32_t mode) {
  const bool master = qm_is_master();
  const Functional f = select(F, centres, coordinates, off1, k, x1, x2, x3, x4, x5, r, w, n, h, natoms, mode);
  // The number of coefficients must fit 32 bits, and two dense N x N arrays are held on the
  // master: n = 50 and h = 20 give N = 1000 and 8 MB for each.
  const int32_t N = n * h;
  const int64_t size = master ? N : 1;
  std::vector<double> G(size, 0.0), dir(size, 0.0), O(size, 0.0), dense = qm_master_storage(int64_t{N} * N),
                      packed = qm_master_storage(int64_t{N} * (N + 1) / 2), T = qm_master_storage(int64_t{N} * N),
                      ev = qm_master_storage(N);
  const double value = f.value(C, G.data());
  if (master) {
    std::printf("f=%14.10lf\nG:\n", value);
    vec_print_matrix(G.data(), n, h, 0);
  }
  // Row m of `dense` is the Hessian applied to the unit vector of coefficient m. All nodes run the
  // loop because the product is shared; only the master sets the direction and keeps the result.
  for (int32_t m = 0; m < N; ++m) {
    if (master) {
      std::fill(dir.begin(), dir.end(), 0.0);
      dir[m] = 1.0;
    }
    f.hessian(C, dir.data(), O.data());
    if (master) std::copy(O.begin(), O.end(), dense.begin() + int64_t{m} * N);
  }
  if (master) {
    for (int32_t a = 0; a < N; ++a)
      for (int32_t b = 0; b <= a; ++b) packed[qm_packed_index(a, b)] = dense[int64_t{a} * N + b];
    // Measured on the dense array because the packed triangle has dropped the upper half. An exact
    // Hessian is symmetric, so this shows rounding or an inconsistency in the product.
    double asymmetry = 0.0;
    for (int32_t a = 0; a < N; ++a)
      for (int32_t b = 0; b < N; ++b)
        asymmetry = std::max(asymmetry, std::fabs(dense[int64_t{a} * N + b] - dense[int64_t{b} * N + a]));
    std::printf("asymm=%14.12lf\nH:\n", asymmetry);
    vec_print_matrix(packed.data(), N, 0, 0);
  }
  // Entered by all nodes, which is why the master block closes before it and the early return
  // follows it.
  la_diagonalize(packed.data(), T.data(), ev.data(), N);
  if (!master) return;
  for (int32_t m = 0; m < N; ++m) {
    // Each line pairs an eigenvalue with the gradient's component along its eigenvector, so a
    // negative curvature or a flat direction can be seen together with the remaining slope.
    std::printf("h=%12.8lf g=%12.8lf\n", ev[m], vec_dot(T.data() + int64_t{m} * N, G.data(), N));
    vec_print_matrix(T.data() + int64_t{m} * N, n, h, 0);
  }
  std::fflush(stdout);
}

double qm_check_orbital_hessian_columns(const double* F, const double* C, double* centres, const double* coordinates,
                                        const int32_t* off1, const int32_t* k, double x1, double x2, double x3,
                                        double x4, double x5, double r, double w, int32_t n, int32_t h,
                                        int32_t natoms, int32_t mode) {
  const bool master = qm_is_master();
  const Functional f = select(F, centres, coordinates, off1, k, x1, x2, x3, x4, x5, r, w, n, h, natoms, mode);
  const int64_t size = master ? int64_t{n} * h : 1;
  std::vector<double> Cw(size, 0.0), G(size, 0.0), Gp(size, 0.0), Gm(size, 0.0), dir(size, 0.0), Y(size, 0.0);
  // The displacements go into a copy, since C is const and the analytic column must be taken at
  // the undisplaced point.
  if (master) std::copy(C, C + size, Cw.begin());
  const double value = f.value(Cw.data(), G.data());
  if (master) {
    std::printf("f=%14.10lf\nG:\n", value);
    vec_print_matrix(G.data(), n, h, 0);
  }
  double first = 0.0, columns = 0.0;
  for (int32_t j = 0; j < h; ++j)
    for (int32_t mu = 0; mu < n; ++mu) {
      const int64_t x = int64_t{j} * n + mu;
      if (master) {
        std::fill(dir.begin(), dir.end(), 0.0);
        dir[x] = 1.0;
      }
      f.hessian(Cw.data(), dir.data(), Y.data());
      // The old value is saved and put back, because adding and subtracting 1e-4 would let
      // rounding errors build up over the columns.
      const double keep = master ? Cw[x] : 0.0;
      if (master) Cw[x] = keep + 1e-4;
      const double fp = f.value(Cw.data(), Gp.data());
      if (master) Cw[x] = keep - 1e-4;
      const double fm = f.value(Cw.data(), Gm.data());
      // The other nodes may leave only here, after both evaluations; an earlier exit would leave
      // the master alone in the shared products.
      if (!master) continue;
      Cw[x] = keep;
      const double ns = (fp - fm) / 2e-4;
      // 5000 is 1 / (2 * 1e-4), the central difference of two gradients. The whole column is
      // compared, while the line printed below shows only its diagonal element.
      for (int64_t m = 0; m < size; ++m) columns = std::max(columns, std::fabs(5000.0 * (Gp[m] - Gm[m]) - Y[m]));
      const double P = 5000.0 * (Gp[x] - Gm[x]);
      std::printf(" %3d %3d %12.8lf (%11.8lf) %12.8lf (%11.8lf)\n", mu + 1, j + 1, ns, ns - G[x], P, P - Y[x]);
      first = std::max(first, std::fabs(ns - G[x]));
    }
  if (master) {
    std::printf("max=%14.12lf\nmax=%14.12lf\n", first, columns);
    std::fflush(stdout);
  }
  // The value is 0 on the other nodes, which compare nothing.
  return columns;
}

}  // namespace kelvane
