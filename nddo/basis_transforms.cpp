// Orbital and matrix transformations between the model functions and the
// orthonormal bases of the NDDO1 engine.
#include <cmath>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "nddo/orthonormal_basis.h"
#include "runtime/runtime.h"

namespace kelvane {

void nddo_orbitals_to_symmetric_basis(double* out, const double* in, const double* S, int32_t no, int32_t nv) {
  const int32_t N = no + nv;
  if (N < 1) return;
  const int64_t NN = int64_t{N} * N;
  double* work = mem_take<double>(3 * NN + N + int64_t{N} * (N + 1) / 2);
  double *rows = work, *V = work + NN, *half = V + NN, *e = half + NN, *packed = e + N;
  vec_copy(rows, in, NN);  // out may be in
  vec_copy(packed, S, int64_t{N} * (N + 1) / 2);
  la_eigen_symmetric(packed, V, e, N);
  // S^(1/2) = sum of |e_i|^(1/2) v_i v_i^T with the rows v_i scaled by |e_i|^(1/4).
  vec_scale_rows_power(V, e, N, N, -2);
  la_multiply_blocked(V, V, half, N, N, N, 1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(rows, half, out, N, N, N, -1, -1, -1, 1.0, 0.0);
  mem_release(work);
}

void nddo_transform_core_and_guess_density(double* H_out, double* P0, const double* S, const double* H,
                                           const double* occ, const double* C, int32_t n) {
  if (n < 1) return;
  const int64_t nn = int64_t{n} * n;
  double* work = mem_take<double>(2 * nn);
  double *X = work, *Y = work + nn;
  // H' = C H C^T.
  la_multiply_blocked(C, H, X, n, n, n, -1, 0, -1, 1.0, 0.0);
  la_multiply_blocked(X, C, H_out, n, n, n, -1, 1, 0, 1.0, 0.0);
  // P0 = 1/2 (S C^T)^T diag(occ) (S C^T).
  la_multiply_blocked(S, C, X, n, n, n, 0, 1, -1, 1.0, 0.0);
  vec_copy(Y, X, nn);
  vec_scale_rows(Y, nullptr, occ, n, n);
  la_multiply_blocked(X, Y, P0, n, n, n, 1, -1, 0, 0.5, 0.0);
  mem_release(work);
}

void nddo_basis_gradient_terms(double* Pao, const double* S, const double* H, double* G, const double* C,
                               const double* P, const double* B, const double* A, int32_t n) {
  if (n < 1) return;
  const int64_t nn = int64_t{n} * n;
  double* work = mem_take<double>(2 * nn);
  double *T = work, *W = work + nn;
  la_multiply_blocked(P, C, T, n, n, n, 0, -1, -1, 1.0, 0.0);  // T = P C; P is read completely here
  la_multiply_blocked(C, T, Pao, n, n, n, 1, -1, 0, 1.0, 0.0);  // Pao = C^T P C
  la_multiply_blocked(T, H, G, n, n, n, -1, 0, -1, 2.0, 0.0);  // G = 2 P C H
  la_multiply_blocked(A, C, T, n, n, n, 0, -1, -1, 1.0, 0.0);  // A C
  la_multiply_blocked(B, T, W, n, n, n, 0, -1, -1, 1.0, 0.0);  // B A C
  la_multiply_blocked(W, S, G, n, n, n, -1, 0, -1, 2.0, 1.0);  // G += 2 B A C S
  mem_release(work);
}

}  // namespace kelvane
