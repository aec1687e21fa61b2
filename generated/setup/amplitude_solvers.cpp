#include "generated/setup/amplitude_solvers.h"

#include <cmath>
#include <cstdio>

#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int kSolverSteps = 64;
constexpr double kSolverThreshold = 1e-24;

// The shared iteration; jacobi(p, r) sets p += r / D, apply(q, p) q += A p.
template <class Jacobi, class Apply>
void solve(double* X, const double* B, int64_t n, const char* what, Jacobi jacobi, Apply apply) {
  double* p = mem_take(3 * n);
  double* q = p + n;
  double* r = q + n;
  vec_fill(X, 0.0, n);
  vec_fill(p, 0.0, n);
  vec_copy(r, B, n);
  bool converged = false;
  double e = 0.0;
  for (int step = 0; step < kSolverSteps; ++step) {
    vec_fill(p, 0.0, n);
    jacobi(p, r);
    vec_fill(q, 0.0, n);
    apply(q, p);
    const double d = vec_dot(p, q, n);
    e = vec_dot(p, r, n);
    if (std::fabs(e) <= kSolverThreshold) {
      converged = true;
      break;
    }
    const double alpha = -e / d;
    vec_axpy(X, p, alpha, n);
    vec_axpy(r, q, alpha, n);
  }
  // The threshold lies at the rounding of the step measure (a residual
  // near 1e-12): a solve that ends above it has its amplitudes to that
  // rounding all the same, so it warns and goes on.
  if (!converged) {
    std::printf(" warning: the %s equations with the whole Fock blocks did not converge in %d steps"
                " (last step measure %.3e)\n",
                what, kSolverSteps, e);
    std::fflush(stdout);
  }
  mem_release(p);
}

// Packed copy of a symmetric n x n block (first index fastest), its
// eigenvectors as rows and eigenvalues ascending.
void eigen_block(const double* F, double* packed, double* U, double* e, int n) {
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = F[i + int64_t{n} * j];
  la_eigen_symmetric(packed, U, e, n);
}

}  // namespace

void gk_r_amp_t1_solve(double* X, const double* B, const double* Foo, const double* Fvv, int No, int Nv) {
  solve(
      X, B, int64_t{No} * Nv, "singles",
      [&](double* p, const double* r) { gk_r_amp_t1_update(p, r, Foo, Fvv, 0.0, No, Nv); },
      [&](double* q, const double* p) { gk_r_ci_r1_fock(q, p, Foo, Fvv, No, Nv); });
}

void gk_r_amp_t2_solve(double* T, const double* B, const double* Foo, const double* Fvv, int No, int Nv) {
  const int64_t n = int64_t{Nv} * Nv * No * No;
  solve(
      T, B, n, "doubles", [&](double* p, const double* r) { gk_r_amp_t2_update(p, r, Foo, Fvv, 0.0, No, Nv); },
      [&](double* q, const double* p) { gk_r_ci_r2_fock(q, p, Foo, Fvv, 1.0, No, Nv); });
}

void gk_r_amp_t2_divide_fock(double* out, const double* in, const double* Foo, const double* Fvv, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  double* po = mem_take(no * no);
  double* Uo = mem_take(no * no);
  double* eo = mem_take(no);
  double* pv = mem_take(nv * nv);
  double* Uv = mem_take(nv * nv);
  double* ev = mem_take(nv);
  if (no > 0) eigen_block(Foo, po, Uo, eo, No);
  if (nv > 0) eigen_block(Fvv, pv, Uv, ev, Nv);
  const int64_t n = nv * nv * no * no;
  vec_copy(out, in, n);
  gk_r_amp_t2_transform(out, Uo, Uv, No, Nv, 1);
  int64_t e = 0;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i) {
      const double eij = eo[i] + eo[j];
      for (int64_t b = 0; b < nv; ++b)
        for (int64_t a = 0; a < nv; ++a, ++e) out[e] /= eij - ev[a] - ev[b];
    }
  gk_r_amp_t2_transform(out, Uo, Uv, No, Nv, -1);
  mem_release(po);
}

void gk_r_amp_t2_transform(double* X, const double* Uo, const double* Uv, int No, int Nv, int dir) {
  const int64_t no = No, nv = Nv, vv = nv * nv;
  if (no == 0 || nv == 0) return;
  double* P = mem_take(vv);
  double* W = mem_take(vv);
  double* Q = mem_take(no * no);
  double* Z = mem_take(no * no);
  // P' = U P U^T (dir 1) or U^T P U (dir -1) of an m x m block stored first
  // index fastest; U rows are the vectors.
  auto rotate = [dir](double* M, double* work, const double* U, int m) {
    if (dir == 1) {
      la_multiply_blocked(M, U, work, m, m, m, 1, 1, 1, 1.0, 0.0);
      la_multiply_blocked(U, work, M, m, m, m, -1, 1, 1, 1.0, 0.0);
    } else {
      la_multiply_blocked(M, U, work, m, m, m, 1, -1, 1, 1.0, 0.0);
      la_multiply_blocked(U, work, M, m, m, m, 1, 1, 1, 1.0, 0.0);
    }
  };
  // Virtual pairs of every occupied pair i <= j; the partner block (j, i)
  // receives the transpose.
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i <= j; ++i) {
      double* Xij = X + vv * (i + no * j);
      double* Xji = X + vv * (j + no * i);
      vec_copy(P, Xij, vv);
      rotate(P, W, Uv, Nv);
      for (int64_t l = 0; l < nv; ++l)
        for (int64_t k = 0; k < nv; ++k) {
          if (i == j && k > l) continue;
          Xij[k + nv * l] = P[k + nv * l];
          Xji[l + nv * k] = P[k + nv * l];
        }
    }
  // Occupied pairs of every virtual pair a <= b; the partner (b, a) receives
  // the transpose.
  const int64_t so = vv, so2 = vv * no;
  for (int64_t b = 0; b < nv; ++b)
    for (int64_t a = 0; a <= b; ++a) {
      double* Xab = X + a + nv * b;
      double* Xba = X + b + nv * a;
      for (int64_t n = 0; n < no; ++n)
        for (int64_t m = 0; m < no; ++m) Q[m + no * n] = Xab[so * m + so2 * n];
      rotate(Q, Z, Uo, No);
      for (int64_t n = 0; n < no; ++n)
        for (int64_t m = 0; m < no; ++m) {
          if (a == b && m > n) continue;
          Xab[so * m + so2 * n] = Q[m + no * n];
          Xba[so * n + so2 * m] = Q[m + no * n];
        }
    }
  mem_release(P);
}

}  // namespace kelvane
