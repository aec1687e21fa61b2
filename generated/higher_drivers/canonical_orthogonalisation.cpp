// Canonical orthogonalisation of a subspace with a singular-overlap guard.
#include "generated/higher_drivers/canonical_orthogonalisation.h"

#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"

namespace kelvane {

int32_t gen_canonical_orthogonalise(const double* S, const double* H, double* V, double* e, int32_t n, double* work,
                                    double* overlap) {
  if (n < 1) return 0;
  const int64_t nn = int64_t{n} * n, packed = int64_t{n} * (n + 1) / 2;
  double* A = work;
  double* Q = work + nn;
  vec_copy(A, S, packed);
  la_jacobi_eigen(A, V, e, n, 0);
  if (overlap != nullptr) vec_copy(overlap, e, n);
  double largest = 0.0;
  for (int32_t k = 0; k < n; ++k) largest = e[k] > largest ? e[k] : largest;
  // Eigenvalues ascend: keep the tail above the threshold, moved to the top.
  int32_t first = 0;
  while (first < n && !(e[first] > kGenOverlapDropRatio * largest)) ++first;
  const int32_t r = n - first;
  if (r == 0) return 0;
  if (first > 0) {
    vec_copy(V, V + int64_t{first} * n, int64_t{r} * n);
    vec_copy(e, e + first, r);
  }
  vec_scale_rows_power(V, e, n, r, 1);
  // Q = H V^T (n x r), then A = V H V^T packed (r x r).
  la_multiply_blocked(H, V, Q, n, n, r, 0, 1, 1, 1.0, 0.0);
  la_multiply_blocked(V, Q, A, r, n, r, -1, 1, 0, 1.0, 0.0);
  la_jacobi_eigen(A, V, e, r, n);
  return r;
}

void gen_print_subspace_matrices(const double* S, const double* H, int32_t n) {
  std::puts("S:");
  vec_print_matrix(S, n, n, 0);
  std::puts("H:");
  vec_print_matrix(H, n, n, 0);
  std::fflush(stdout);
}

}  // namespace kelvane
