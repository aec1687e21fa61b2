/*
 * Thin dense-matrix layer over the linear algebra and kernel routines. Products go through
 * multiply, which settles empty shapes before the blocked routine is called, and add_row_density
 * is built on it. Diagonalisation first packs the lower triangle and then updates the orbital rows
 * in place.
 */
#include "generated/restricted_full_space/full_space_support.h"

#include <algorithm>
#include <cmath>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"

namespace kelvane::full_space {

void multiply(const double* A, bool ta, const double* B, bool tb, double* C, int32_t m, int32_t k, int32_t n,
              double alpha, double beta) {
  if (m <= 0 || n <= 0) return;
  if (k <= 0) {
    // An empty inner dimension makes the product zero, so only beta C remains; beta = 1 leaves C
    // untouched.
    if (beta != 1.0) vec_scale(C, beta, int64_t{m} * n);
    return;
  }
  la_multiply_blocked(A, B, C, m, k, n, ta ? 1 : -1, tb ? 1 : -1, -1, alpha, beta);
}

void add_row_density(double* D, const double* C, int32_t count, int32_t N, double beta) {
  multiply(C, true, C, false, D, N, count, N, 1.0, beta);
}

void pack_square(const double* A, double* packed, int32_t n) {
  int64_t at = 0;
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q <= p; ++q) packed[at++] = A[p * n + q];
}

void diagonalise_block(const double* A, double* packed, double* X, double* e, int32_t m, int32_t N) {
  if (m <= 0) return;
  pack_square(A, packed, m);
  la_jacobi_eigen(packed, X, e, m, N);
}

double dot(const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += a[k] * b[k];
  return s;
}

void open_shell_fock(double* Fa, double* Fb, const double* H, const double* Da, const double* Db, const double* V,
                     int32_t N) {
  const int64_t n2 = int64_t{N} * N;
  if (H != nullptr)
    std::copy(H, H + n2, Fa);
  else
    std::fill(Fa, Fa + n2, 0.0);
  oo_build_coulomb(Fa, Da, V, 1.0, N);
  oo_build_coulomb(Fa, Db, V, 1.0, N);
  // Fa holds the core and both Coulomb terms here, which the two spins share. Copying before the
  // exchange step saves a second Coulomb build and keeps each spin's exchange out of the other
  // matrix.
  std::copy(Fa, Fa + n2, Fb);
  oo_build_exchange(Fa, Da, V, 1.0, N);
  oo_build_exchange(Fb, Db, V, 1.0, N);
}

bool degenerate_pair(const double* A, int32_t na, const double* B, int32_t nb, int32_t* p, int32_t* q) {
  for (int32_t i = 0; i < na; ++i)
    for (int32_t j = 0; j < nb; ++j)
      if (std::fabs(A[int64_t{i} * na + i] - B[int64_t{j} * nb + j]) < 1e-12) {
        *p = i;
        *q = j;
        return true;
      }
  return false;
}

}  // namespace kelvane::full_space
