// Pair natural orbitals and orbital-specific virtual occupations of the
// closed-shell local MP2. The eigenproblems are small (Nv at a time) and go
// through the Jacobi solver, which also rotates given start rows; the
// transformations are dense products.
#include "generated/variant_kernels/lmp2_analysis.h"

#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kDigits = 8;

// Lower triangle of the dense symmetric n x n matrix A into P (packed).
void pack_lower(const double* A, double* P, int32_t n) {
  int64_t k = 0;
  for (int32_t r = 0; r < n; ++r)
    for (int32_t s = 0; s <= r; ++s) P[k++] = A[int64_t{r} * n + s];
}

}  // namespace

void gk_r_lmp2_pno_analysis(const double* Foo, const double* Fvv, const double* V, double* C,
                            double* w, int32_t* nv, int32_t No, int32_t Nv, double threshold) {
  if (No <= 0) return;
  if (Nv <= 0) {
    // No virtual space: nothing is kept and nothing is printed.
    for (int32_t i = 0; i < No; ++i) nv[i] = 0;
    return;
  }
  const int64_t n2 = int64_t{Nv} * Nv;
  double* U = mem_take(4 * n2 + Nv);
  double* e = U + n2;
  double* A = e + Nv;  // work matrix, also the packed eigenproblems
  double* B = A + n2;  // work matrix
  double* X = B + n2;  // amplitude block

  // Eigenbasis of Fvv.
  pack_lower(Fvv, A, Nv);
  la_jacobi_eigen(A, U, e, Nv, 0);

  for (int32_t i = 0; i < No; ++i) {
    const double* Vii = V + n2 * (int64_t{No} + 1) * i;
    double* Ci = C + n2 * i;
    double* wi = w + int64_t{Nv} * i;
    // M(r, s) = u_r . (V_ii u_s): B = V_ii U^T, X = U B.
    la_multiply_blocked(Vii, U, B, Nv, Nv, Nv, -1, 1, -1, 1.0, 0.0);
    la_multiply_blocked(U, B, X, Nv, Nv, Nv, -1, -1, -1, 1.0, 0.0);
    const double fii = 2.0 * Foo[int64_t{i} * (No + 1)];
    for (int32_t r = 0; r < Nv; ++r)
      for (int32_t s = 0; s < Nv; ++s) X[int64_t{r} * Nv + s] /= fii - e[r] - e[s];
    // Occupations: eigenvalues of X X, found as those of -X X so that the
    // ascending solver returns them largest first.
    la_multiply_blocked(X, X, A, Nv, Nv, Nv, -1, -1, 0, -1.0, 0.0);
    vec_copy(Ci, U, n2);
    la_jacobi_eigen(A, Ci, wi, Nv, Nv);
    vec_scale(wi, -1.0, Nv);
    int32_t kept = 0;
    while (kept < Nv && !(wi[kept] < threshold)) ++kept;
    nv[i] = kept;
    std::printf("w(%d):\n", i);
    vec_print_matrix(wi, 1, Nv, kDigits);
    std::printf("C(%d):\n", i);
    vec_print_matrix(Ci, Nv, Nv, kDigits);

    // Fvv over the pair natural orbitals, then diagonal inside each set.
    la_multiply_blocked(Fvv, Ci, B, Nv, Nv, Nv, -1, 1, -1, 1.0, 0.0);
    la_multiply_blocked(Ci, B, A, Nv, Nv, Nv, -1, -1, 0, 1.0, 0.0);
    la_jacobi_eigen(A, Ci, wi, kept, Nv);
    // The discarded block moves to the leading position of the packed
    // matrix; every element moves to a lower position, so the copy runs
    // forward in place.
    const int32_t rest = Nv - kept;
    int64_t k = 0;
    for (int32_t r = 0; r < rest; ++r) {
      const int64_t row = int64_t{r + kept} * (r + kept + 1) / 2 + kept;
      for (int32_t s = 0; s <= r; ++s) A[k++] = A[row + s];
    }
    la_jacobi_eigen(A, Ci + int64_t{kept} * Nv, wi + kept, rest, Nv);
    std::printf("nv=%d\n", kept);
    std::printf("e(%d):\n", i);
    vec_print_matrix(wi, 1, Nv, kDigits);
    std::printf("C(%d):\n", i);
    vec_print_matrix(Ci, Nv, Nv, kDigits);
  }
  mem_release(U);
}

void gk_r_lmp2_osv_occupations(const double* T, int32_t No, int32_t Nv) {
  if (No <= 0 || Nv <= 0) return;
  const int64_t n2 = int64_t{Nv} * Nv;
  double* D = mem_take(3 * n2 + Nv);
  double* Z = D + n2;  // T' of one pair, then the eigenvectors
  double* P = Z + n2;  // packed density
  double* e = P + n2;
  for (int32_t i = 0; i < No; ++i) {
    // D = sum_j T_ji T'_ji^T, symmetrised below; T_ji(a, c) at a + Nv c.
    vec_fill(D, 0.0, n2);
    for (int32_t j = 0; j < No; ++j) {
      const double* Tji = T + n2 * (int64_t{j} + int64_t{No} * i);
      for (int32_t c = 0; c < Nv; ++c)
        for (int32_t a = 0; a < Nv; ++a)
          Z[a + int64_t{Nv} * c] = 2.0 * Tji[a + int64_t{Nv} * c] - Tji[c + int64_t{Nv} * a];
      // D(a, b) += sum_c T(a, c) T'(b, c); D(a, b) at a + Nv b.
      la_multiply_blocked(Tji, Z, D, Nv, Nv, Nv, 1, -1, 1, 1.0, 1.0);
    }
    int64_t k = 0;
    for (int32_t a = 0; a < Nv; ++a)
      for (int32_t b = 0; b <= a; ++b)
        P[k++] = D[a + int64_t{Nv} * b] + D[b + int64_t{Nv} * a];
    la_jacobi_eigen(P, Z, e, Nv, 0);
    std::printf("o(%d):\n", i);
    vec_print_matrix(e, 1, Nv, kDigits);
  }
  mem_release(D);
}

}  // namespace kelvane
