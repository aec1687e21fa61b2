// Self-tests of the orbital-centroid domains: every analytic derivative
// against central differences, printed with its difference.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/print.h"
#include "qmmodel/sparse_scf/domain_change.h"
#include "qmmodel/sparse_scf/domains.h"

namespace kelvane {
namespace {

// Checks the analytic derivatives of the orbital domains numerically. Each test computes the
// analytic arrays once, moves one input at a time up and down by a small step, and subtracts the
// analytic value from the central difference (f+ - f-) / (2 step). The tests go from the centre
// residual and its population derivatives, through the centre search, to whole orbitals, whose
// analytic changes come from QmDomainChange. They share no state, print values with their
// differences, and return the largest difference they track without applying a tolerance.
void print_row(const char* label, int32_t index, const double* v, int32_t count) {
  std::printf(label, index);
  for (int32_t k = 0; k < count; ++k) std::printf(" %11.8lf", v[k]);
  std::printf("\n");
}

double max_abs(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

}  // namespace

// Moves one coefficient at a time and compares the changes of weight times coefficient (cc), of
// the weights (sc), of the weight-gradient arrays (cxc) and of the centre-derivative arrays (xcc)
// with what QmDomainChange predicts from the second-order arrays. Differences of the centre itself
// (oc) are printed but do not enter the result.
double qm_test_orbital_domains(const double* coefficients, const double* centre, const double* positions,
                               const int32_t* offsets, double r, double h, int32_t n) {
  const int32_t Nc = offsets[n];
  QmDomainFull full(Nc);
  double X[3] = {0.0, 0.0, 0.0};
  // The caller's centre is const, so the domain call works on this copy. Without a centre a null
  // pointer is passed on and the oc lines are left out.
  if (centre) std::copy(centre, centre + 3, X);
  std::vector<double> c(coefficients, coefficients + Nc);
  qm_compute_orbital_domains(full.arrays(), c.data(), centre ? X : nullptr, positions, offsets, r, h, n, 0);
  const size_t N = static_cast<size_t>(Nc);
  std::vector<double> wp(N), wm(N), gp(3 * N), gm(3 * N), xp(3 * N), xm(3 * N);
  double cc_max = 0.0, sc_max = 0.0, cxc_max = 0.0, xcc_max = 0.0;
  std::vector<double> num(N), diff(N), num3(3 * N), diff3(3 * N);
  for (int32_t nu = 0; nu < Nc; ++nu) {
    double Xp[3], Xm[3];
    // Both displaced runs start from the same X, so a difference between Xp and Xm does not come
    // from unequal starting points.
    std::copy(X, X + 3, Xp);
    std::copy(X, X + 3, Xm);
    // The displacement is taken from the caller's coefficient and not from c, so no rounding is
    // carried from one step to the next.
    c[nu] = coefficients[nu] + 1e-4;
    qm_compute_orbital_domains_first(wp.data(), gp.data(), xp.data(), c.data(), centre ? Xp : nullptr, positions,
                                     offsets, r, h, n);
    // Copied while c[nu] is still displaced, because the cc check must multiply wp by the
    // coefficients it was computed with.
    std::vector<double> cp(c);
    c[nu] = coefficients[nu] - 1e-4;
    qm_compute_orbital_domains_first(wm.data(), gm.data(), xm.data(), c.data(), centre ? Xm : nullptr, positions,
                                     offsets, r, h, n);
    std::vector<double> cm(c);
    c[nu] = coefficients[nu];
    if (centre) {
      double a[3], d[3];
      for (int32_t k = 0; k < 3; ++k) {
        a[k] = full.centre_derivative[k * N + nu];
        // The factor is 1 / (2 * 1e-4) = 5000: centres at 0.30002 and 0.29998 give 5000 * 0.00004
        // = 0.2.
        d[k] = 5000.0 * (Xp[k] - Xm[k]) - a[k];
      }
      std::printf("oc:%3d: %11.8lf %11.8lf %11.8lf ( %11.8lf %11.8lf %11.8lf)\n", nu + 1, a[0], a[1], a[2], d[0], d[1],
                  d[2]);
    }
    // The analytic changes along the unit direction at nu.
    std::vector<double> dT(N, 0.0);
    dT[nu] = 1.0;
    QmDomainChange change(full, c.data(), dT.data(), Nc);
    for (size_t mu = 0; mu < N; ++mu) {
      num[mu] = 5000.0 * (wp[mu] * cp[mu] - wm[mu] * cm[mu]);
      // Product rule for w * c: the second term contributes only at mu = nu, where dT is 1.
      diff[mu] = num[mu] - (change.dw[mu] * c[mu] + full.weights[mu] * dT[mu]);
    }
    print_row("cc:%3d:", nu + 1, num.data(), Nc);
    print_row("  :%3d:", nu + 1, diff.data(), Nc);
    cc_max = std::max(cc_max, max_abs(diff));
    for (size_t mu = 0; mu < N; ++mu) {
      num[mu] = 5000.0 * (wp[mu] - wm[mu]);
      diff[mu] = num[mu] - change.dw[mu];
    }
    print_row("sc:%3d:", nu + 1, num.data(), Nc);
    print_row("  :%3d:", nu + 1, diff.data(), Nc);
    sc_max = std::max(sc_max, max_abs(diff));
    for (size_t k = 0; k < 3 * N; ++k) {
      num3[k] = 5000.0 * (gp[k] - gm[k]);
      diff3[k] = num3[k] - change.dDw[k];
    }
    print_row("cxc:%3d:", nu + 1, num3.data(), 3 * Nc);
    print_row("   :%3d:", nu + 1, diff3.data(), 3 * Nc);
    cxc_max = std::max(cxc_max, max_abs(diff3));
    for (size_t k = 0; k < 3 * N; ++k) {
      num3[k] = 5000.0 * (xp[k] - xm[k]);
      diff3[k] = num3[k] - change.dDr[k];
    }
    print_row("xcc:%3d:", nu + 1, num3.data(), 3 * Nc);
    print_row("   :%3d:", nu + 1, diff3.data(), 3 * Nc);
    xcc_max = std::max(xcc_max, max_abs(diff3));
  }
  std::printf("ccmax=%5.0e\nscmax=%5.0e\ncxcmax=%5.0e\nxccmax=%5.0e\n", cc_max, sc_max, cxc_max, xcc_max);
  std::fflush(stdout);
  return std::max({cc_max, sc_max, cxc_max, xcc_max});
}

// Checks J against differences of F, then S against differences of J. J[3 * a + k] is the
// derivative of F[k] along axis a. The first loop keeps the displaced J of each axis, so the
// second loop needs no further evaluations.
double qm_test_domain_residual(const double* X, const double* positions, const double* populations, double r,
                               double h, int32_t n) {
  double F[3], J[9], S[18], largest = 0.0;
  qm_eval_domain_residual(F, J, S, X, positions, populations, r, h, n);
  const char axis[3] = {'x', 'y', 'z'};
  double Jp[3][9], Jm[3][9];
  for (int32_t a = 0; a < 3; ++a) {
    double x[3] = {X[0], X[1], X[2]}, Fp[3], Fm[3], d[3];
    x[a] = X[a] + 1e-4;
    qm_eval_domain_residual(Fp, Jp[a], nullptr, x, positions, populations, r, h, n);
    x[a] = X[a] - 1e-4;
    qm_eval_domain_residual(Fm, Jm[a], nullptr, x, positions, populations, r, h, n);
    for (int32_t k = 0; k < 3; ++k) {
      d[k] = 5000.0 * (Fp[k] - Fm[k]) - J[3 * a + k];
      largest = std::max(largest, std::fabs(d[k]));
    }
    std::printf("%c: %12.8lf %12.8lf %12.8lf (%12.8lf %12.8lf %12.8lf)\n", axis[a], J[3 * a], J[3 * a + 1],
                J[3 * a + 2], d[0], d[1], d[2]);
  }
  for (int32_t a = 0; a < 3; ++a)
    for (int32_t b = 0; b <= a; ++b) {
      // S holds three components for each axis pair with b <= a, in packed order: a = 2, b = 1
      // gives 3 * (3 + 1) = 12, so the zy entry is S[12] to S[14].
      const double* s = S + 3 * (a * (a + 1) / 2 + b);
      double d[3];
      for (int32_t k = 0; k < 3; ++k) {
        d[k] = 5000.0 * (Jp[a][3 * b + k] - Jm[a][3 * b + k]) - s[k];
        largest = std::max(largest, std::fabs(d[k]));
      }
      std::printf("%c%c: %12.8lf %12.8lf %12.8lf (%12.8lf %12.8lf %12.8lf)\n", axis[a], axis[b], s[0], s[1], s[2], d[0],
                  d[1], d[2]);
    }
  std::fflush(stdout);
  return largest;
}

// Moves one population at a time with the centre X held fixed, and compares the change of the
// residual with e and the change of its Jacobian with B. The arrays q and s are filled by the call
// but not compared here.
double qm_test_centre_weights_first(const double* X, const double* positions, const double* populations, double r,
                                    double h, int32_t n) {
  // One atom more than needed, so that no array is empty even with n = 0.
  const size_t m = static_cast<size_t>(n) + 1;
  std::vector<double> e(3 * m), q(3 * m), s(m), B(9 * m), p(populations, populations + n);
  qm_eval_centre_weights_first(e.data(), q.data(), s.data(), B.data(), X, positions, populations, r, h, n);
  double largest = 0.0;
  for (int32_t A = 0; A < n; ++A) {
    double Fp[3], Fm[3], Jp[9], Jm[9], d[3], dB[9];
    p[A] = populations[A] + 1e-4;
    qm_eval_domain_residual(Fp, Jp, nullptr, X, positions, p.data(), r, h, n);
    p[A] = populations[A] - 1e-4;
    qm_eval_domain_residual(Fm, Jm, nullptr, X, positions, p.data(), r, h, n);
    // Put back before the next atom, so that only one population is ever displaced.
    p[A] = populations[A];
    for (int32_t k = 0; k < 3; ++k) {
      d[k] = 5000.0 * (Fp[k] - Fm[k]) - e[3 * A + k];
      largest = std::max(largest, std::fabs(d[k]));
    }
    for (int32_t k = 0; k < 9; ++k) {
      dB[k] = 5000.0 * (Jp[k] - Jm[k]) - B[9 * A + k];
      largest = std::max(largest, std::fabs(dB[k]));
    }
    std::printf("p:%3d: %12.8lf %12.8lf %12.8lf (%12.8lf %12.8lf %12.8lf)\n", A + 1, e[3 * A], e[3 * A + 1],
                e[3 * A + 2], d[0], d[1], d[2]);
    std::printf("xp:\n");
    vec_print_matrix(&B[9 * A], 3, -3, 0);
    std::printf("d:\n");
    vec_print_matrix(dB, 3, -3, 0);
  }
  std::fflush(stdout);
  return largest;
}

// Finds the centre, then repeats the search with each population displaced. This checks the total
// response, in which the centre moves along, unlike the tests at fixed X. The returned maximum
// covers the weight differences; those of the centre and of its second derivatives are only
// printed.
double qm_test_domain_centre(const double* X0, const double* positions, const double* populations, double r, double h,
                             int32_t n) {
  const size_t m = static_cast<size_t>(n) + 1;
  std::vector<double> w(m), g(3 * m), H(6 * m), x(3 * m), y(3 * m), s(m), e(3 * m), C(9 * m), I(9 * m);
  double X[3] = {X0[0], X0[1], X0[2]};
  qm_find_domain_centre(w.data(), g.data(), H.data(), x.data(), y.data(), s.data(), e.data(), C.data(), I.data(), X,
                        positions, populations, r, h, n, 1);
  std::printf("w:     ");
  for (int32_t A = 0; A < n; ++A) std::printf(" %11.8lf", w[A]);
  std::printf("\n");
  std::vector<double> p(populations, populations + n), wp(m), wm(m), gp(3 * m), gm(3 * m), xp(3 * m), xm(3 * m),
      num(m), diff(m), second(3 * m), dsecond(3 * m);
  double largest = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    // Both searches start from the centre found above, already close to their solutions for so
    // small a change of one population.
    double Xp[3] = {X[0], X[1], X[2]}, Xm[3] = {X[0], X[1], X[2]}, d[3];
    p[i] = populations[i] + 1e-8;
    qm_find_domain_centre_first(wp.data(), gp.data(), xp.data(), Xp, positions, p.data(), r, h, n);
    p[i] = populations[i] - 1e-8;
    qm_find_domain_centre_first(wm.data(), gm.data(), xm.data(), Xm, positions, p.data(), r, h, n);
    p[i] = populations[i];
    // The step is 1e-8 here, hence the factor 1 / (2 * 1e-8) = 5e7.
    for (int32_t k = 0; k < 3; ++k) d[k] = 5e7 * (Xp[k] - Xm[k]) - x[3 * i + k];
    std::printf("xp:%3d: %11.8lf %11.8lf %11.8lf (%11.8lf %11.8lf %11.8lf)\n", i + 1, x[3 * i], x[3 * i + 1],
                x[3 * i + 2], d[0], d[1], d[2]);
    for (int32_t A = 0; A < n; ++A) {
      num[A] = 5e7 * (wp[A] - wm[A]);
      // Chain rule: a weight follows the population only through the centre, so its change is the
      // weight gradient times dX/dp_i.
      const double analytic = g[3 * A] * x[3 * i] + g[3 * A + 1] * x[3 * i + 1] + g[3 * A + 2] * x[3 * i + 2];
      diff[A] = num[A] - analytic;
      largest = std::max(largest, std::fabs(diff[A]));
    }
    std::printf("wp:%3d:", i + 1);
    for (int32_t A = 0; A < n; ++A) std::printf(" %11.8lf", num[A]);
    std::printf("\nd:     ");
    for (int32_t A = 0; A < n; ++A) std::printf(" %11.8lf", diff[A]);
    std::printf("\n");
    // d2X/dp_i dp_j (column j) against the change of x_j.
    for (int32_t j = 0; j < n; ++j) {
      double v[3];
      qm_domain_centre_second(v, &x[0], &y[0], &s[0], &e[0], &C[0], &I[0], i, j);
      for (int32_t k = 0; k < 3; ++k) {
        second[k * n + j] = v[k];
        // Population i was displaced, and xp and xm hold the centre derivative for atom j, so the
        // difference is the mixed second derivative. Storage is 3 rows of n: k = 1, j = 2 with n =
        // 4 is entry 6.
        dsecond[k * n + j] = 5e7 * (xp[3 * j + k] - xm[3 * j + k]) - v[k];
      }
    }
    std::printf("xpp:%3d:\n", i + 1);
    vec_print_matrix(second.data(), 3, -n, 0);
    std::printf("dxpp:\n");
    vec_print_matrix(dsecond.data(), 3, -n, 0);
  }
  std::printf("max=%7.1e\n", largest);
  std::fflush(stdout);
  return largest;
}

// Checks the second population derivative of the residual at fixed X. It is not an array of its
// own but is built from s and q, so the test differentiates e numerically and compares.
double qm_test_centre_weight_second(const double* X, const double* positions, const double* populations, double r,
                                    double h, int32_t n) {
  const size_t m = static_cast<size_t>(n) + 1;
  std::vector<double> e(3 * m), q(3 * m), s(m), ep(3 * m), em(3 * m), qq(3 * m), ss(m), p(populations, populations + n),
      a(3 * m), d(3 * m);
  qm_eval_centre_weights_first(e.data(), q.data(), s.data(), nullptr, X, positions, populations, r, h, n);
  double largest = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    p[i] = populations[i] + 1e-4;
    // The displaced q and s go to the scratch arrays qq and ss; writing them to q and s would
    // spoil the analytic values used below.
    qm_eval_centre_weights_first(ep.data(), qq.data(), ss.data(), nullptr, X, positions, p.data(), r, h, n);
    p[i] = populations[i] - 1e-4;
    qm_eval_centre_weights_first(em.data(), qq.data(), ss.data(), nullptr, X, positions, p.data(), r, h, n);
    p[i] = populations[i];
    for (int32_t j = 0; j < n; ++j)
      for (int32_t k = 0; k < 3; ++k) {
        // Symmetric in i and j, as a second derivative must be; for i = j it reduces to s[i] *
        // q[i].
        a[k * n + j] = 0.5 * (s[i] * q[3 * j + k] + s[j] * q[3 * i + k]);
        d[k * n + j] = 5000.0 * (ep[3 * j + k] - em[3 * j + k]) - a[k * n + j];
        largest = std::max(largest, std::fabs(d[k * n + j]));
      }
    std::printf("pp:%3d:\n", i + 1);
    vec_print_matrix(a.data(), 3, -n, 0);
    std::printf("d:\n");
    vec_print_matrix(d.data(), 3, -n, 0);
  }
  std::printf("max=%5.0e\n", largest);
  std::fflush(stdout);
  return largest;
}

}  // namespace kelvane
