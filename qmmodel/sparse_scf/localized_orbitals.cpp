// The localized-orbital solver: one orbital per function, each confined to
// a domain around its own centre, by preconditioned non-linear conjugate
// gradients with a secant line search on the domain functional; and the
// finite-difference checks of that functional.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "qmmodel/sparse_scf/central_check.h"
#include "qmmodel/sparse_scf/domains.h"
#include "qmmodel/sparse_scf/orbitals.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {

double qm_secant_step(double xg, double slope, double largest) {
  if (std::fabs(slope) > 0.0) return -xg / std::fabs(slope);
  // No curvature along the line: the step limit on the largest element of
  // the change, downhill.
  return (xg > 0.0 ? -0.0625 : 0.0625) / largest;
}

double qm_check_domain_gradient(const double* F, double* C, double* centres, const double* coordinates,
                                const int32_t* off1, const int32_t* k, double r, double w, double a, double b,
                                double c, double e, int32_t n, int32_t h, int32_t natoms) {
  const int64_t size = qm_is_master() ? int64_t{n} * h : 1;
  std::vector<double> G(size, 0.0), hc(size, 0.0);
  double f0 = 0.0;
  qm_domain_orbital_functional(&f0, G.data(), hc.data(), F, C, centres, coordinates, off1, k, r, w, a, b, c, e, n, h,
                               natoms);
  return qm_check_central_differences(
      C, G.data(), hc.data(), f0, h, n,
      [&](double* grad) {
        double f = 0.0;
        qm_domain_orbital_functional(&f, grad, nullptr, F, C, centres, coordinates, off1, k, r, w, a, b, c, e, n, h,
                                     natoms);
        return f;
      },
      true);
}

double qm_check_domain_hessian(const double* F, double* C, double* centres, const double* coordinates,
                               const int32_t* off1, const int32_t* k, double r, double w, double a, double b,
                               double c, double e, int32_t n, int32_t h, int32_t natoms) {
  const bool master = qm_is_master();
  const int64_t size = master ? int64_t{n} * h : 1;
  std::vector<double> N(size, 0.0), Y(size, 0.0), Gp(size, 0.0), Gm(size, 0.0), E(size, 0.0);
  double f = 0.0, largest = 0.0;
  for (int32_t j = 0; j < h; ++j)
    for (int32_t mu = 0; mu < n; ++mu) {
      const int64_t x = int64_t{j} * n + mu;
      if (master) {
        std::fill(N.begin(), N.end(), 0.0);
        N[x] = 1.0;
      }
      qm_domain_orbital_functional_hessian(Y.data(), F, C, N.data(), centres, coordinates, off1, k, r, w, a, b, c, e,
                                           n, h, natoms);
      const double keep = master ? C[x] : 0.0;
      if (master) C[x] = keep + 1e-4;
      qm_domain_orbital_functional(&f, Gp.data(), nullptr, F, C, centres, coordinates, off1, k, r, w, a, b, c, e, n,
                                   h, natoms);
      if (master) C[x] = keep - 1e-4;
      qm_domain_orbital_functional(&f, Gm.data(), nullptr, F, C, centres, coordinates, off1, k, r, w, a, b, c, e, n,
                                   h, natoms);
      if (!master) continue;
      C[x] = keep;
      for (int64_t m = 0; m < size; ++m) E[m] = 5000.0 * (Gp[m] - Gm[m]) - Y[m];
      const double eps = vec_max_abs(E.data(), size);
      largest = std::max(largest, eps);
      std::printf("i,j=%3d,%3d: e=%10.8lf\nY:\n", mu + 1, j + 1, eps);
      vec_print_matrix(Y.data(), n, h, 0);
      std::printf("e:\n");
      vec_print_matrix(E.data(), n, h, 0);
    }
  if (master) {
    std::printf("max=%14.12lf\n", largest);
    std::fflush(stdout);
  }
  return largest;
}

void qm_solve_localized_orbitals(const double* F, const double* coordinates, const int32_t* off1, double r, double w,
                                 double p, int32_t natoms) {
  const bool master = qm_is_master();
  const int32_t n = off1[natoms];
  const int64_t nn = master ? int64_t{n} * n : 1;
  std::vector<double> C(nn, 0.0), centres(master ? 3 * int64_t{n} : 1, 0.0), weights(nn, 0.0), mask(nn, 0.0),
      G(nn, 0.0), Gprev(nn, 0.0), z(nn, 0.0), D(nn, 0.0), d(nn, 0.0), Ct(nn, 0.0), diag(nn, p + 1e-10),
      work(nn, 0.0);
  auto domains = [&](int32_t i, bool with_mask, int32_t initialise) {
    QmDomainArrays a;
    a.weights = &weights[int64_t{i} * n];
    a.mask = with_mask ? &mask[int64_t{i} * n] : nullptr;
    return qm_compute_orbital_domains(a, &C[int64_t{i} * n], &centres[3 * i], coordinates, off1, r, w, natoms,
                                      initialise);
  };
  if (master) {
    std::printf("\n r=%6.3lf,%5.3lf p=%5.3lf\n", r, w, p);
    for (int32_t i = 0; i < n; ++i) C[int64_t{i} * n + i] = 1.0;
    for (int32_t i = 0; i < n; ++i) {
      domains(i, false, 1);
      for (int32_t m = 0; m < n; ++m) C[int64_t{i} * n + m] *= weights[int64_t{i} * n + m];
    }
    for (int32_t i = 0; i < n; ++i) std::printf("%3d: %c\n", i + 1, domains(i, false, 0) == 0 ? '+' : '?');
    std::fflush(stdout);
  }
  auto evaluate = [&](const std::vector<double>& at, std::vector<double>& grad) {
    double omega = 0.0;
    qm_eval_domain_functional(&omega, grad.data(), F, at.data(), master ? centres.data() : nullptr, coordinates, off1,
                              nullptr, r, w, 0.0, 1.0, p, 0.5, n, n, natoms);
    return omega;
  };
  for (int32_t j = 0;; ++j) {
    if (master)
      for (int32_t i = 0; i < n; ++i) {
        if (domains(i, true, 0) != 0) std::printf("%3d:?\n", i + 1);
        for (int32_t m = 0; m < n; ++m) C[int64_t{i} * n + m] *= mask[int64_t{i} * n + m];
      }
    const double omega = evaluate(C, G);
    int32_t end = 0;
    double x = 0.0, xg = 0.0;
    if (master) {
      la_trust_region_step_blocks(z.data(), work.data(), G.data(), diag.data(), nullptr, nullptr, 0.0625,
                                  static_cast<int32_t>(nn), static_cast<int32_t>(nn), 1);
      if (j == 0) {
        d = z;
      } else {
        double delta = 0.0, zy = 0.0;
        for (int64_t m = 0; m < nn; ++m) {
          const double y = G[m] - Gprev[m];
          delta += D[m] * y;
          zy += z[m] * y;
        }
        if (delta <= 0.0) delta = vec_dot(Gprev.data(), Gprev.data(), nn);
        const double f = delta != 0.0 ? zy / delta : 0.0;
        for (int64_t m = 0; m < nn; ++m) d[m] = z[m] - f * D[m];
      }
      xg = vec_dot(d.data(), G.data(), nn);
      x = vec_max_abs(d.data(), nn);
      std::printf("It=%3d: F=%12.8lf xg=%11.8lf g=%10.8lf x=%10.8lf h0=%5.0e\n", j, omega, xg,
                  vec_max_abs(G.data(), nn), x, p);
      if (j >= 1) {
        const double gg = vec_dot(G.data(), G.data(), nn), pp = vec_dot(Gprev.data(), Gprev.data(), nn);
        const double cosine = gg > 0.0 && pp > 0.0 ? vec_dot(G.data(), Gprev.data(), nn) / std::sqrt(gg * pp) : 0.0;
        std::printf("gg=%11.8lf\n", cosine);
      }
      std::fflush(stdout);
      Gprev = G;
      D = d;
      end = x <= 1e-8 || j == 15 ? 1 : 0;
    }
    if (qm_broadcast_flag(end) != 0) break;
    // The secant line search along D.
    double t = 1.0, t1 = 0.0, xg1 = xg, t2 = 0.0, xg2 = 0.0;
    for (int32_t trial = 0; trial < 5; ++trial) {
      if (master)
        for (int64_t m = 0; m < nn; ++m) Ct[m] = C[m] + t * D[m];
      const double value = evaluate(Ct, G);
      int32_t stop = 0;
      if (master) {
        const double xt = vec_dot(D.data(), G.data(), nn);
        if (trial == 0 || std::fabs(t - t2) >= std::fabs(t - t1)) {
          t2 = t;
          xg2 = xt;
        } else {
          t1 = t;
          xg1 = xt;
        }
        double slope = t2 != t1 ? (xg2 - xg1) / (t2 - t1) : 0.0;
        if (!std::isfinite(slope)) slope = 0.0;
        const double dt = qm_secant_step(xt, slope, x);
        t += dt;
        stop = std::fabs(x * dt) <= 1e-8 ? 1 : 0;
        std::printf("it=%3d: F=%12.8lf xg=%11.8lf h=%11.8lf t=%10.8lf dt=%11.8lf%c\n", trial, value, xt, slope, t, dt,
                    stop ? '!' : ' ');
        std::fflush(stdout);
      }
      if (qm_broadcast_flag(stop) != 0) break;
    }
    if (master)
      for (int64_t m = 0; m < nn; ++m) {
        C[m] += t * D[m];
        D[m] *= t;
      }
  }
  // The masked orbitals, their Fock matrix and overlap.
  std::vector<double> V(nn, 0.0), FV(nn, 0.0), Fv = qm_master_storage(int64_t{n} * (n + 1) / 2),
                      Sv = qm_master_storage(int64_t{n} * (n + 1) / 2);
  if (master)
    for (int64_t m = 0; m < nn; ++m) V[m] = weights[m] * C[m];
  la_matrix_multiply(V.data(), F, FV.data(), n, n, n, -1, 0, -1, 1.0, 0.0);
  la_matrix_multiply(V.data(), FV.data(), Fv.data(), n, n, n, -1, 1, 0, 1.0, 0.0);
  la_matrix_multiply(V.data(), V.data(), Sv.data(), n, n, n, -1, 1, 0, 1.0, 0.0);
  std::vector<int32_t> k(static_cast<size_t>(n) + 1, 0);
  if (master) {
    std::printf("o:\n");
    vec_print_matrix(centres.data(), n, -3, 0);
    std::printf("C:\n");
    vec_print_matrix(V.data(), n, n, 0);
    std::printf("S:\n");
    vec_print_matrix(Sv.data(), n, 0, 0);
    std::printf("F:\n");
    vec_print_matrix(Fv.data(), n, 0, 0);
    for (int32_t i = 0; i < n; ++i) {
      double* c = &C[int64_t{i} * n];
      k[i] = static_cast<int32_t>(vec_index_max_abs(c, n));
      const double norm = std::sqrt(vec_dot(c, c, n));
      if (!(norm > 0.0)) {
        std::printf(" orbital %d has no coefficients left in its domain; it is not normalised\n", i + 1);
        continue;
      }
      vec_scale(c, (c[k[i]] < 0.0 ? -1.0 : 1.0) / norm, n);
    }
    std::printf("k:");
    vec_print_int_matrix(k.data(), 1, n);
    std::fflush(stdout);
  }
  qm_check_domain_gradient(F, C.data(), master ? centres.data() : nullptr, coordinates, off1, k.data(), r, w, 0.0, 1.0,
                           p, 0.5, n, n, natoms);
  qm_check_domain_hessian(F, C.data(), master ? centres.data() : nullptr, coordinates, off1, k.data(), r, w, 0.0, 1.0,
                          p, 0.5, n, n, natoms);
}

}  // namespace kelvane
