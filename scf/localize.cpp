// Foster-Boys localisation by Jacobi sweeps over orbital pairs.
#include "scf/localize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/localization.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

constexpr double kOrbitalThreshold = 1e-12;

// Needs i >= j. The diagonal elements sit at 0, 2, 5, 9 and so on.
inline int64_t tri(int64_t i, int64_t j) { return i * (i + 1) / 2 + j; }

}  // namespace

void scf_localize_jacobi(double* D, double* U, double* centroids, double threshold, int32_t n) {
  ten_localize_jacobi_multi(D, U, threshold, n, 3);
  const int64_t np = scf_packed_size(n);
  // The diagonals are centroids of the new orbitals only after the rotation above has worked on D
  // in place.
  if (centroids != nullptr)
    for (int32_t i = 0; i < n; ++i)
      for (int m = 0; m < 3; ++m) centroids[3 * i + m] = D[m * np + tri(i, i)];
}

void scf_localize_orbitals(const char* out, const char* rotation, const char* orbitals, const char* dipoles,
                           int32_t first, int32_t count, int32_t N) {
  tim_section("Localization", '-');
  const bool master = run_state.master != 0;
  const int32_t n = std::max<int32_t>(count, 0);
  const int64_t np = scf_packed_size(n), NP = scf_packed_size(N), nN = static_cast<int64_t>(n) * N,
                n2 = static_cast<int64_t>(n) * n, offset = static_cast<int64_t>(first) * N;

  // Dipole matrices over the orbitals, U and the centroids.
  double *D = nullptr, *U = nullptr, *centroids = nullptr;
  // Orbital-basis scratch: one packed matrix, the orbitals and M C.
  double *S = nullptr, *C = nullptr, *T = nullptr;
  if (master) {
    // One block carries D, U and the centroids, so releasing D frees all three. The other nodes
    // keep null pointers but still enter the products, which are collective.
    D = mem_take(3 * np + n2 + 3 * static_cast<int64_t>(n));
    U = D + 3 * np;
    centroids = U + n2;
    S = mem_take(NP + 2 * nN);
    C = S + NP;
    T = C + nN;
    scf_read_doubles(orbitals, offset, C, nN);
  }
  if (n > 0) {
    for (int m = 0; m < 3; ++m) {
      if (master) scf_read_doubles(dipoles, m * NP, S, NP);
      la_matrix_multiply(S, C, T, N, N, n, 0, 1, 1, 1.0, 0.0);
      // D stays null off the master, so the offset to component m is formed on the master alone.
      la_matrix_multiply(C, T, master ? D + m * np : nullptr, n, N, n, -1, 1, 0, 1.0, 0.0);
    }
  }
  if (master) {
    // C and T lie inside the block of S and go with it, hence the new block and the second read of
    // the orbitals below.
    mem_release(S);
    scf_localize_jacobi(D, U, centroids, kOrbitalThreshold, n);
    if (rotation != nullptr) scf_write_doubles(rotation, 0, U, n2);
    C = mem_take(2 * nN);
    T = C + nN;
    scf_read_doubles(orbitals, offset, C, nN);
  }
  // Rows of U are new orbitals over the old ones, so U C gives the new coefficients row by row.
  if (n > 0) la_matrix_multiply(U, C, T, n, n, N, -1, -1, -1, 1.0, 0.0);
  if (master) {
    scf_write_doubles(out, offset, T, nN);
    mem_release(C);
    mem_release(D);
  }
  tim_section("Localization", '+');
}

}  // namespace kelvane
