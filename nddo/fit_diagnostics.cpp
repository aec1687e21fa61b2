// Basis-need diagnostics of three-centre data.
#include "nddo/fit_diagnostics.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/one_variable_fits.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

// Weighted least squares of np values in the nb basis rows B (point after
// point): coefficients c, projections q = B^T W v; returns the weighted
// squared error. N is scratch of tri(nb).
double fit_rows(double* c, double* q, double* N, const double* B, const double* w, const double* v, int32_t np,
                int32_t nb) {
  std::memset(N, 0, sizeof(double) * tri(nb));
  std::memset(q, 0, sizeof(double) * nb);
  for (int32_t i = 0; i < np; ++i) {
    const double* b = B + int64_t{i} * nb;
    vec_axpy(q, b, w[i] * v[i], nb);
    for (int32_t k = 0; k < nb; ++k) vec_axpy(N + tri(k), b, w[i] * b[k], k + 1);
  }
  nddo_normal_matrix_inverse(N, nb, false);
  la_multiply_blocked(N, q, c, nb, nb, 1, 0, -1, -1, 1.0, 0.0);
  double e = 0.0;
  for (int32_t i = 0; i < np; ++i) {
    const double d = v[i] - vec_dot(B + int64_t{i} * nb, c, nb);
    e += w[i] * d * d;
  }
  return e;
}

// Eigenpairs of a packed matrix, largest first (vectors as rows of V).
void descending_eigen(double* M, double* V, double* e, int32_t n) {
  la_jacobi_eigen(M, V, e, n, 0);
  for (int32_t a = 0, b = n - 1; a < b; ++a, --b) {
    std::swap(e[a], e[b]);
    for (int32_t k = 0; k < n; ++k) std::swap(V[int64_t{a} * n + k], V[int64_t{b} * n + k]);
  }
}

// Basis values of one variable at x: Legendre (kind 0), Laguerre functions of
// 4 a x (kind 1) or 2 a x (kind 2).
void basis_values(double* f, int32_t kind, double x, double a, int32_t L) {
  if (kind == 0)
    nddo_legendre_values(f, x, L - 1);
  else
    nddo_laguerre_functions(f, (kind == 1 ? 4.0 : 2.0) * a * x, 2, L - 1);
}

// One variable of the product grid: dims (Mt, Ms, Mr), the variable d, its
// points x and metric weights wx, L functions.
void analyse_variable(const double* values, const double* weights, const int32_t* dims, int32_t d, const double* x,
                      const double* wx, double a, int32_t L) {
  const int32_t n = dims[d];
  const int64_t stride = d == 0 ? 1 : d == 1 ? dims[0] : int64_t{dims[0]} * dims[1];
  double* B = mem_take<double>(int64_t{n} * L + 2 * int64_t{n} + 4 * tri(L) + 3 * int64_t{L} * L + 4 * L);
  double* v = B + int64_t{n} * L;
  double* w = v + n;
  double* N = w + n;
  double* M = N + tri(L);
  double* S = M + tri(L);
  double* X = S + tri(L);
  double* V = X + tri(L);
  double* Y = V + int64_t{L} * L;
  double* Z = Y + int64_t{L} * L;
  double* c = Z + int64_t{L} * L;
  double* q = c + L;
  double* e = q + L;
  double* h = e + L;
  for (int32_t i = 0; i < n; ++i) basis_values(B + int64_t{i} * L, d, x[i], a, L);
  std::memset(M, 0, sizeof(double) * tri(L));
  // Every line along the variable: the other two indices fixed.
  const int32_t o1 = d == 0 ? 1 : 0, o2 = d == 2 ? 1 : 2;
  const int64_t s1 = o1 == 0 ? 1 : dims[0], s2 = o2 == 1 ? dims[0] : int64_t{dims[0]} * dims[1];
  for (int32_t j = 0; j < dims[o2]; ++j)
    for (int32_t i = 0; i < dims[o1]; ++i) {
      const int64_t base = i * s1 + j * s2;
      for (int32_t p = 0; p < n; ++p) {
        v[p] = values[base + p * stride];
        w[p] = weights[base + p * stride];
      }
      fit_rows(c, q, N, B, w, v, n, L);
      const double cq = vec_dot(c, q, L);
      for (int32_t k = 0; k < L; ++k) vec_axpy(M + tri(k), c, cq * c[k], k + 1);
    }
  if (d == 1) {
    std::printf("Dss:\n");
    vec_print_matrix(M, L, 0, 0);
  }
  // The metric of the variable's own weights, S = V^T diag(e) V.
  std::memset(S, 0, sizeof(double) * tri(L));
  for (int32_t i = 0; i < n; ++i) {
    const double* b = B + int64_t{i} * L;
    for (int32_t k = 0; k < L; ++k) vec_axpy(S + tri(k), b, wx[i] * b[k], k + 1);
  }
  la_jacobi_eigen(S, V, e, L, 0);
  // X = diag(e)^1/2 V M V^T diag(e)^1/2 (S^1/2 M S^1/2 in the eigenbasis of S).
  la_multiply_blocked(V, M, Y, L, L, L, -1, 0, -1, 1.0, 0.0);  // Y = V M
  la_multiply_blocked(Y, V, Z, L, L, L, -1, 1, -1, 1.0, 0.0);  // Z = V M V^T
  for (int32_t k = 0; k < L; ++k) h[k] = std::sqrt(std::fabs(e[k]));
  for (int32_t k = 0; k < L; ++k)
    for (int32_t m = 0; m <= k; ++m) X[tri(k) + m] = h[k] * Z[int64_t{k} * L + m] * h[m];
  descending_eigen(X, Y, e, L);
  std::printf("o:");
  vec_print_matrix(e, 1, -L, 0);
  std::printf("B:\n");
  vec_print_matrix(Y, L, -L, 0);
  mem_release(B);
}

}  // namespace

void nddo_analyse_function3_data(const double* values, const double* weights, const double* t, const double* s,
                                 const double* r, const double* wt, const double* ws, const double* wr, double a,
                                 int32_t Mt, int32_t Ms, int32_t Mr, int32_t Lt, int32_t Ls, int32_t Lr) {
  const int32_t dims[3] = {Mt, Ms, Mr};
  analyse_variable(values, weights, dims, 0, t, wt, a, Lt);
  analyse_variable(values, weights, dims, 1, s, ws, a, Ls);
  analyse_variable(values, weights, dims, 2, r, wr, a, Lr);
  std::fflush(stdout);
}

void nddo_analyse_contracted_legendre_fit(double* error, const double* values, const double* weights,
                                          const double* u, const double* v, double a, int32_t Mu, int32_t slices,
                                          int32_t groups, int32_t Lu, int32_t Lmax) {
  const int32_t L = Lu;
  double* P = mem_take<double>(3 * int64_t{Mu} * L + 2 * tri(L) + int64_t{L} * L + 3 * int64_t{L});
  double* B = P + int64_t{Mu} * L;  // basis rows of one group
  double* N = B + int64_t{Mu} * L;
  double* M = N + tri(L);
  double* C = M + tri(L);
  double* R = C + int64_t{L} * L;  // contracted rows (Mu x n)
  double* c = R + int64_t{Mu} * L;
  double* q = c + L;
  double* e = q + L;
  for (int32_t i = 0; i < Mu; ++i) nddo_legendre_values(P + int64_t{i} * L, u[i], L - 1);
  const auto group_rows = [&](int32_t g) {
    for (int32_t i = 0; i < Mu; ++i) {
      const double damp = std::exp(-a * v[g] * u[i]);
      for (int32_t k = 0; k < L; ++k) B[int64_t{i} * L + k] = P[int64_t{i} * L + k] * damp;
    }
  };
  std::memset(M, 0, sizeof(double) * tri(L));
  double total = 0.0;
  for (int32_t g = 0; g < groups; ++g) {
    group_rows(g);
    for (int32_t sl = 0; sl < slices; ++sl) {
      const int64_t at = (int64_t{g} * slices + sl) * Mu;
      total += fit_rows(c, q, N, B, weights + at, values + at, Mu, L);
      const double wsum = vec_sum(weights + at, Mu);
      for (int32_t k = 0; k < L; ++k) vec_axpy(M + tri(k), c, wsum * c[k], k + 1);
    }
  }
  *error = total;
  if (Lmax > 0) {
    descending_eigen(M, C, e, L);
    std::printf("d:");
    vec_print_matrix(e, 1, -L, 0);
    std::printf("C:\n");
    vec_print_matrix(C, L, -L, 0);
    for (int32_t n = 1; n <= Lmax && n <= L; ++n) {
      double sum = 0.0;
      for (int32_t g = 0; g < groups; ++g) {
        group_rows(g);
        // Rows in the first n contracted functions: R = B C_n^T (Mu x n).
        la_multiply_blocked(B, C, R, Mu, L, n, -1, 1, -1, 1.0, 0.0);
        for (int32_t sl = 0; sl < slices; ++sl) {
          const int64_t at = (int64_t{g} * slices + sl) * Mu;
          sum += fit_rows(c, q, N, R, weights + at, values + at, Mu, n);
        }
      }
      std::printf(" L=%2d e=%14.12lf\n", n, sum);
    }
  }
  std::fflush(stdout);
  mem_release(P);
}

}  // namespace kelvane
