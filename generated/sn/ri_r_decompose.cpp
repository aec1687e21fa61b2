// The option "DECOMP" of the fitted-integral test path: every fitted matrix
// (pq|m), m fixed, approximated by a combination of rank-one matrices v v^T
// drawn from one common vector set that grows with the leading eigenvectors
// of the residuals. Prints how well each matrix is reproduced.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/sn/ri_r.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kIterations = 32;

void print_line(const double* x, int32_t n) {
  if (n > 0) vec_print_matrix(x, 1, n, 0);
}

// The overlap of the M packed matrices, its eigenpairs ("vv:"), the
// combination f of the matrices with the leading eigenvector, and the
// eigenpairs of f ("f:", "C:"): fvec receives the eigenvectors of f as rows,
// fval their eigenvalues, both by descending magnitude.
void leading_combination(const double* R, int32_t M, int32_t N, double* O, double* U, double* u_values, double* f,
                         double* fvec, double* fval) {
  const int64_t P = int64_t{N} * (N + 1) / 2;
  if (M > 0 && P > 0) la_multiply_blocked(R, R, O, M, P, M, -1, 1, 0, 1.0, 0.0);
  la_eigen_symmetric(O, U, u_values, M);
  la_sort_eigenpairs(U, u_values, M, M, -2);
  std::puts("vv:");
  print_line(u_values, M);
  vec_fill(f, 0.0, P);
  for (int32_t m = 0; m < M; ++m) vec_axpy(f, R + m * P, U[m], P);
  la_eigen_symmetric(f, fvec, fval, N);
  la_sort_eigenpairs(fvec, fval, N, N, -2);
  std::puts("f:");
  print_line(fval, N);
  std::puts("C:");
  if (N > 0) vec_print_matrix(fvec, N, N, 0);
}

void unpack(const double* P, double* X, int32_t n) {
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c <= r; ++c) X[int64_t{r} * n + c] = X[int64_t{c} * n + r] = P[int64_t{r} * (r + 1) / 2 + c];
}

}  // namespace

void oo_ri_r_decompose(const char* rnnm, int32_t M, int32_t N, int32_t Lmax, double t) {
  const int64_t P = int64_t{N} * (N + 1) / 2, nn = int64_t{N} * N;
  // The vector set starts with N vectors and stops growing at Lmax; the
  // store holds whichever is larger, and at least M.
  const int32_t cap = std::max({N, M, Lmax});
  const int64_t capl = cap;
  tim_section("decomp", '0');
  tim_section("diag", '0');
  tim_section("decomp", '-');
  double* R = mem_take(int64_t{M} * P + int64_t{M} * (M + 1) / 2 + int64_t{M} * M + M + P + nn + N +
                       capl * N + capl * (cap + 1) / 2 + capl * cap + 3 * capl + 2 * nn + capl * N);
  double* O = R + int64_t{M} * P;
  double* U = O + int64_t{M} * (M + 1) / 2;
  double* uval = U + int64_t{M} * M;
  double* f = uval + M;
  double* fvec = f + P;
  double* fval = fvec + nn;
  double* Vs = fval + N;  // the vector set, rows of N
  double* G = Vs + capl * N;
  double* W = G + capl * (cap + 1) / 2;
  double* s = W + capl * cap;
  double* p = s + cap;
  double* c = p + cap;
  double* X = c + cap;  // one matrix, dense
  double* Y = X + nn;   // the vector set times X, then scaled rows
  if (int64_t{M} * P > 0) rec_read(rnnm, 0, R, 8 * int64_t{M} * P);
  leading_combination(R, M, N, O, U, uval, f, fvec, fval);
  int32_t L = N;
  vec_copy(Vs, fvec, nn);
  for (int32_t it = 0; it < kIterations; ++it) {
    std::printf("iter=%d L=%d\n", it, L);
    tim_section("diag", '-');
    // Gram matrix of the rank-one matrices: (v_k . v_l)^2.
    if (L > 0 && N > 0) la_multiply_blocked(Vs, Vs, G, L, N, L, -1, 1, 0, 1.0, 0.0);
    const int64_t gl = int64_t{L} * (L + 1) / 2;
    for (int64_t k = 0; k < gl; ++k) G[k] *= G[k];
    la_eigen_symmetric(G, W, s, L);
    la_sort_eigenpairs(W, s, L, L, -2);
    std::puts("q:");
    print_line(s, L);
    int32_t kept = 0;
    while (kept < L && s[kept] > t) ++kept;
    tim_section("diag", '+');
    if (int64_t{M} * P > 0) rec_read(rnnm, 0, R, 8 * int64_t{M} * P);
    for (int32_t m = 0; m < M; ++m) {
      double* Rm = R + m * P;
      unpack(Rm, X, N);
      // p_k = v_k^T R_m v_k; c = G+ p through the kept eigenpairs.
      if (L > 0 && N > 0) la_multiply_blocked(Vs, X, Y, L, N, N, -1, -1, -1, 1.0, 0.0);
      for (int32_t k = 0; k < L; ++k) p[k] = vec_dot(Y + int64_t{k} * N, Vs + int64_t{k} * N, N);
      vec_fill(c, 0.0, L);
      for (int32_t k = 0; k < kept; ++k) {
        const double* w = W + int64_t{k} * L;
        vec_axpy(c, w, vec_dot(w, p, L) / s[k], L);
      }
      // Residual R_m - sum_k c_k v_k v_k^T.
      for (int32_t k = 0; k < L; ++k)
        for (int32_t q = 0; q < N; ++q) Y[int64_t{k} * N + q] = c[k] * Vs[int64_t{k} * N + q];
      if (L > 0 && N > 0) la_multiply_blocked(Y, Vs, X, N, L, N, 1, -1, -1, -1.0, 1.0);
      double ff = 0.0;
      for (int32_t r = 0; r < N; ++r)
        for (int32_t q = 0; q <= r; ++q) {
          const double v = X[int64_t{r} * N + q];
          Rm[int64_t{r} * (r + 1) / 2 + q] = v;
          ff += v * v;
        }
      std::printf("ff=%22.15e\n", ff);
    }
    leading_combination(R, M, N, O, U, uval, f, fvec, fval);
    std::fflush(stdout);
    int32_t nf = 0;
    while (nf < N && std::fabs(fval[nf]) > t) ++nf;
    if (nf == 0 || L >= Lmax) break;
    const int32_t add = std::min(nf, Lmax - L);
    vec_copy(Vs + int64_t{L} * N, fvec, int64_t{add} * N);
    L += add;
  }
  mem_release(R);
  tim_section("decomp", '+');
  tim_section("decomp", 'r');
  tim_section("diag", 'r');
}

}  // namespace kelvane
