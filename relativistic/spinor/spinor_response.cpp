// The response stage of the Dirac-Coulomb MP2 gradient: the relaxed density
// correction from the Lagrangian "Yno" and the diagonal "po", the
// virtual-occupied block by preconditioned conjugate gradients, the
// energy-weighted density. The vectors stay in the master's memory; every
// two-electron product is a build over all nodes' lists ("Xnn" -> "Ynn").
#include <cmath>
#include <cstdio>
#include <vector>

#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_mp2.h"
#include "relativistic/spinor/spinor_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// Re and Im of sum conj(a_k) b_k.
void dot(const ComplexMatrix& a, const ComplexMatrix& b, double* re, double* im) {
  double r = 0, m = 0;
  for (size_t k = 0; k < a.re.size(); ++k) {
    r += a.re[k] * b.re[k] + a.im[k] * b.im[k];
    m += a.re[k] * b.im[k] - a.im[k] * b.re[k];
  }
  *re = r, *im = m;
}

void axpy(ComplexMatrix& y, const ComplexMatrix& x, double a) {
  for (size_t k = 0; k < y.re.size(); ++k) y.re[k] += a * x.re[k], y.im[k] += a * x.im[k];
}

// v(a, i) times (e_a - e_i)^power, power +1 or -1.
ComplexMatrix denominators(const ComplexMatrix& v, const std::vector<double>& e, int32_t nocc, int power) {
  ComplexMatrix w = v;
  for (int32_t a = 0; a < v.rows; ++a)
    for (int32_t i = 0; i < v.cols; ++i) {
      const double d = e[nocc + a] - e[i], f = power > 0 ? d : 1.0 / d;
      w.re[w.at(a, i)] *= f, w.im[w.at(a, i)] *= f;
    }
  return w;
}

// G of the basis-function matrix X (master) over every node's list.
ComplexMatrix two_electron(const ComplexMatrix& X, const char* list, int32_t n) {
  if (master()) dc_write_hermitian("Xnn", X);
  dc_build_two_electron_matrix("Ynn", "Xnn", list);
  return master() ? dc_read_hermitian("Ynn", n) : ComplexMatrix();
}

}  // namespace

void dc_mp2_response(const char* list, const char* D, const char* W, const char* spinors, const char* energies,
                     int32_t n, int32_t nocc, double threshold, int32_t cap) {
  const int32_t nv = n - nocc;
  ComplexMatrix C, Co, Cv, Doo, Woo, Z;
  std::vector<double> e;
  if (master()) {
    C = dc_read_spinors(spinors, n, 0, n);
    Co = dc_columns(C, 0, nocc);
    Cv = dc_columns(C, nocc, nv);
    e = dc_read(energies, 0, n);
    const std::vector<double> po = dc_read("po", 0, n);
    const std::vector<double> y = dc_read("Yno", 0, 2 * static_cast<int64_t>(n) * n);
    const ComplexMatrix L = cm_multiply(C, 'H', cm_from_spinor_set(y.data(), n, n), 'N');
    Doo = ComplexMatrix(n, n);
    Woo = ComplexMatrix(n, n);
    Z = ComplexMatrix(nv, nocc);
    for (int32_t q = 0; q < n; ++q)
      for (int32_t p = 0; p < n; ++p) {
        const bool op = p < nocc, oq = q < nocc;
        const double lr = L.re[L.at(p, q)], li = L.im[L.at(p, q)];    // L(p, q)
        const double mr = L.re[L.at(q, p)], mi = -L.im[L.at(q, p)];   // conj(L(q, p))
        if (op == oq) {
          if (p == q) {
            Doo.re[Doo.at(p, p)] = po[p];
          } else if (std::fabs(e[q] - e[p]) > 1e-10) {
            Doo.re[Doo.at(p, q)] = (lr - mr) / (2 * (e[q] - e[p]));
            Doo.im[Doo.at(p, q)] = (li - mi) / (2 * (e[q] - e[p]));
          }
          Woo.re[Woo.at(p, q)] = -0.25 * (lr + mr);
          Woo.im[Woo.at(p, q)] = -0.25 * (li + mi);
        } else if (op) {  // (i, a): -1/2 L(i, a); (a, i): its conjugate
          Woo.re[Woo.at(p, q)] = -0.5 * lr, Woo.im[Woo.at(p, q)] = -0.5 * li;
          Woo.re[Woo.at(q, p)] = -0.5 * lr, Woo.im[Woo.at(q, p)] = 0.5 * li;
        } else {  // (a, i): Z = 1/2 (conj(L(i, a)) - L(a, i))
          Z.re[Z.at(p - nocc, q)] = 0.5 * (mr - lr);
          Z.im[Z.at(p - nocc, q)] = 0.5 * (mi - li);
        }
      }
  }
  // Z -= C_v^H G[C Doo C^H] C_occ.
  {
    const ComplexMatrix X = master() ? cm_multiply(cm_multiply(C, 'N', Doo, 'N'), 'N', C, 'H') : ComplexMatrix();
    const ComplexMatrix G = two_electron(X, list, n);
    if (master()) axpy(Z, cm_multiply(Cv, 'H', cm_multiply(G, 'N', Co, 'N'), 'N'), -1.0);
  }
  // A Dvo = Z by preconditioned conjugate gradients.
  ComplexMatrix Dvo(nv, nocc), X0, X1, Y1;
  if (master()) X0 = denominators(Z, e, nocc, -1);
  for (int32_t it = 0; it < cap; ++it) {
    ComplexMatrix Xb;
    if (master()) {
      const ComplexMatrix T = cm_multiply(cm_multiply(Cv, 'N', X0, 'N'), 'N', Co, 'H');
      Xb = T;
      const ComplexMatrix Th = cm_adjoint(T);
      axpy(Xb, Th, 1.0);
    }
    const ComplexMatrix G = two_electron(Xb, list, n);
    int32_t done = 0;
    double s = 0;
    ComplexMatrix Y0;
    if (master()) {
      Y0 = cm_multiply(Cv, 'H', cm_multiply(G, 'N', Co, 'N'), 'N');
      axpy(Y0, denominators(X0, e, nocc, 1), 1.0);
      double si, ur, ui;
      dot(X0, Y0, &s, &si);
      dot(X0, Z, &ur, &ui);
      // alpha = Re(-u / s), s and u complex; a zero search direction (no
      // amplitudes, nothing to solve) takes no step.
      const double norm = s * s + si * si;
      const double alpha = norm > 0 ? -(ur * s + ui * si) / norm : 0.0;
      axpy(Z, Y0, alpha);
      axpy(Dvo, X0, -alpha);
      double g2, gi;
      dot(Z, Z, &g2, &gi);
      const double g = std::sqrt(g2);
      std::printf(" it=%2d: g=%12.10lf\n", it, g);
      std::fflush(stdout);
      done = g <= threshold ? 1 : 0;
      if (done == 0) {
        X1 = X0, Y1 = Y0;
        if (it + 1 < cap) {
          X0 = denominators(Z, e, nocc, -1);
          double br, bi;
          dot(X0, Y1, &br, &bi);
          const double beta = norm > 0 ? -(br * s + bi * si) / norm : 0.0;
          axpy(X0, X1, beta);
        }
      }
    }
    msg_transfer(&done, 1, 1, 0, 'b');
    if (done != 0) break;
  }
  // The virtual-occupied block of the correction, then D over the basis.
  ComplexMatrix Dn;
  if (master()) {
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t i = 0; i < nocc; ++i) {
        Doo.re[Doo.at(nocc + a, i)] = Dvo.re[Dvo.at(a, i)], Doo.im[Doo.at(nocc + a, i)] = Dvo.im[Dvo.at(a, i)];
        Doo.re[Doo.at(i, nocc + a)] = Dvo.re[Dvo.at(a, i)], Doo.im[Doo.at(i, nocc + a)] = -Dvo.im[Dvo.at(a, i)];
      }
    Dn = cm_multiply(cm_multiply(C, 'N', Doo, 'N'), 'N', C, 'H');
    dc_write_hermitian(D, Dn);
  }
  const ComplexMatrix G = two_electron(Dn, list, n);
  if (!master()) return;
  // W from the correction plus the occupied HF part.
  ComplexMatrix Dt = Doo;
  for (int32_t i = 0; i < nocc; ++i) Dt.re[Dt.at(i, i)] += 1.0;
  const ComplexMatrix Goo = cm_multiply(Co, 'H', cm_multiply(G, 'N', Co, 'N'), 'N');
  for (int32_t q = 0; q < n; ++q)
    for (int32_t p = 0; p < n; ++p) {
      const bool op = p < nocc, oq = q < nocc;
      double f;
      if (op && oq) {
        Woo.re[Woo.at(p, q)] -= Goo.re[Goo.at(p, q)];
        Woo.im[Woo.at(p, q)] -= Goo.im[Goo.at(p, q)];
        f = 0.5 * (e[p] + e[q]);
      } else if (op == oq) {
        f = 0.5 * (e[p] + e[q]);
      } else {
        f = e[op ? p : q];  // W(a, j) -= e_j D(a, j) and W(j, a) -= e_j D(j, a)
      }
      Woo.re[Woo.at(p, q)] -= f * Dt.re[Dt.at(p, q)];
      Woo.im[Woo.at(p, q)] -= f * Dt.im[Dt.at(p, q)];
    }
  dc_write_hermitian(W, cm_multiply(cm_multiply(C, 'N', Woo, 'N'), 'N', C, 'H'));
  dc_write_hermitian("Xnn", cm_multiply(Co, 'N', Co, 'H'));
}

}  // namespace kelvane
