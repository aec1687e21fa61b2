// The integral listing and the basis-function centroids.
#include "generated/restricted_full_space/full_space_options.h"

#include <cmath>
#include <cstdio>

#include "generated/restricted_full_space/full_space_support.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "runtime/runtime.h"
#include "scf/localize.h"

namespace kelvane {

using full_space::multiply;
using full_space::pack_square;

namespace {

// Cutoff on the magnitude for printing only. A one-electron line appears if either the overlap or
// the core element exceeds it.
constexpr double kListed = 1e-10;
constexpr double kAngstromPerBohr = 0.529177249;

// Element (a, b) with b <= a sits at a(a+1)/2 + b, so (2, 1) is read from position 4 and written
// to both halves of the square.
void unpack(const double* packed, double* square, int64_t n) {
  for (int64_t a = 0; a < n; ++a)
    for (int64_t b = 0; b <= a; ++b) square[a * n + b] = square[b * n + a] = packed[a * (a + 1) / 2 + b];
}

}  // namespace

void oo_print_full_space_integrals(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn, int32_t N) {
  // Both one-electron records are read as full squares and the integrals as all N^4 elements,
  // unlike the packed records used by the centroid routine.
  const int64_t n = N, n2 = n * n;
  double* S = mem_take(2 * n2 + n2 * n2);
  double* H = S + n2;
  double* V = H + n2;
  rec_read(ci_Snn, 0, S, 8 * n2);
  rec_read(ci_Hnn, 0, H, 8 * n2);
  rec_read(ci_Vnnnn, 0, V, 8 * n2 * n2);
  std::puts("   i   j   S                H");
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j)
      if (std::fabs(S[i * n + j]) > kListed || std::fabs(H[i * n + j]) > kListed)
        std::printf(" %3d %3d %13.10lf %16.10lf\n", static_cast<int>(j + 1), static_cast<int>(i + 1), S[i * n + j],
                    H[i * n + j]);
  std::puts("   i   j   k   l      R");
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j)
      for (int64_t k = 0; k <= i; ++k)
        for (int64_t l = 0; l <= (k < i ? k : j); ++l) {
          // The loop bounds list one member of each eightfold symmetry class: for N = 2, 6 of the
          // 16 elements. Indices are printed from 1, fastest first.
          const double R = V[l + n * k + n2 * j + n2 * n * i];
          if (std::fabs(R) > kListed)
            std::printf(" %3d %3d %3d %3d %16.10lf\n", static_cast<int>(l + 1), static_cast<int>(k + 1),
                        static_cast<int>(j + 1), static_cast<int>(i + 1), R);
        }
  mem_release(S);
}

void oo_print_local_basis_centroids(const char* S, const char* dipoles, int32_t N) {
  const int64_t n = N, K = n * (n + 1) / 2, n2 = n * n;
  double* Sp = mem_take(4 * K + 3 * n2 + 4 * n);
  double* Q = Sp + K;  // x, y, z packed
  double* C = Q + 3 * K;
  double* U = C + n2;
  double* B = U + n2;
  double* e = B + n2;
  double* centroids = e + n;
  rec_read(S, 0, Sp, 8 * K);
  rec_read(dipoles, 0, Q, 8 * 3 * K);
  // C = S^(-1/2) from the eigenpairs of S; U and B serve as work squares.
  for (int64_t k = 0; k < K; ++k) B[k] = Sp[k];
  la_jacobi_eigen(B, U, e, N, 0);
  // The next product is U^T U, so each eigenvector row needs the factor e^(-1/4): an eigenvalue of
  // 16 scales its row by 0.5 and contributes with 0.25 = 16^(-1/2). The eigenvalues must be
  // positive.
  vec_scale_rows_power(U, e, N, N, 2);
  multiply(U, true, U, false, C, N, N, N, 1.0, 0.0);
  std::puts("C:");
  vec_print_matrix(C, N, N, 0);
  const char letters[3] = {'X', 'Y', 'Z'};
  for (int32_t t = 0; t < 3; ++t) {
    unpack(Q + t * K, B, n);
    // C is symmetric, so C Q C needs no transpose. The result replaces the packed input, and the
    // localisation after the loop needs all three components in this orthonormal basis.
    multiply(C, false, B, false, U, N, N, N, 1.0, 0.0);
    multiply(U, false, C, false, B, N, N, N, 1.0, 0.0);
    pack_square(B, Q + t * K, N);
    std::printf("%c:\n", letters[t]);
    vec_print_matrix(Q + t * K, N, 0, 0);
  }
  scf_localize_jacobi(Q, U, centroids, 1e-10, N);
  // The localised orbitals are expressed over the orthonormal functions; multiplying by C brings
  // them back to the original basis.
  multiply(C, false, U, false, B, N, N, N, 1.0, 0.0);
  std::puts("B:");
  vec_print_matrix(B, N, N, 0);
  std::puts("x:");
  vec_print_matrix(centroids, 3, N, 0);
  std::printf("\n Atomic Coordinates:\n");
  for (int64_t i = 0; i < n; ++i)
    std::printf("  %2d   %12.8lf %12.8lf %12.8lf\n", 0, centroids[3 * i] * kAngstromPerBohr,
                centroids[3 * i + 1] * kAngstromPerBohr, centroids[3 * i + 2] * kAngstromPerBohr);
  std::puts(" #");
  mem_release(Sp);
}

}  // namespace kelvane
