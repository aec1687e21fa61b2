// The alpha/beta integral transformation of the UCI(n) method: the Fock
// matrices of the reference over the active alpha and beta orbitals and the
// alpha-alpha, beta-beta and beta-alpha Coulomb integrals, one first index at
// a time, with the frozen core folded into the one-electron operators.
#include <cstdio>

#include "correlation/incore/incore.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t p) { return p * (p + 1) / 2; }

// Packed element (P, Q) of a symmetric matrix over pairs, either order.
inline double sym(const double* R, int64_t P, int64_t Q) { return P >= Q ? R[tri(P) + Q] : R[tri(Q) + P]; }

}  // namespace

void icci_transform_alpha_beta(double* E, double* Ha, double* Hb, double* Raa, double* Rbb, double* Rab,
                               const double* Ca_active, const double* Cb_active, const double* H, const double* G,
                               int32_t Ncore, int32_t nact, int32_t noa, int32_t nob, int32_t N) {
  tim_section("Integral Transformation", '0');
  tim_section("Integral Transformation", '-');
  const int32_t n = N;
  const int64_t m = tri(n), nn = static_cast<int64_t>(n) * n, o = tri(nact);
  // One allocation serves every scratch array: U and V take n * m each, W and X nn each, the two
  // operators m each, and work the last 3 m. Releasing U at the end therefore frees them all.
  double* U = mem_take(2 * n * m + 2 * nn + 5 * m);
  double* V = U + n * m;
  double* W = V + n * m;
  double* X = W + nn;
  double* h[2] = {X + nn, X + nn + m};
  double* work = h[1] + m;
  vec_fill(Ha, 0.0, o);
  vec_fill(Hb, 0.0, o);
  vec_fill(Raa, 0.0, tri(o));
  vec_fill(Rbb, 0.0, tri(o));
  vec_fill(Rab, 0.0, o * o);

  // Stepping back Ncore rows reaches the first core orbital, so the active coefficients must
  // follow the core ones directly in the same array, n values per orbital.
  const double* Cfull[2] = {Ca_active - static_cast<int64_t>(Ncore) * n, Cb_active - static_cast<int64_t>(Ncore) * n};
  const double* C[2] = {Ca_active, Cb_active};
  icci_frozen_core(h[0], h[1], E, Cfull[0], Cfull[1], H, G, Ncore, n, work);
  double* Hs[2] = {Ha, Hb};
  for (int32_t s = 0; s < 2; ++s) {
    // Without active orbitals the loops below are empty too, and E stays as it is after
    // icci_frozen_core.
    if (nact > 0) {
      la_multiply_blocked(C[s], h[s], X, nact, n, n, -1, 0, -1, 1.0, 0.0);
      la_multiply_blocked(X, C[s], Hs[s], nact, n, nact, -1, 1, 0, 1.0, 0.0);
    }
    if (s == 0) {
      std::printf("H:\n");
      vec_print_matrix(Ha, nact, 0, 0);
    }
  }
  // Half of the one-electron energy has to be added here, while Ha and Hb still hold the bare
  // operators. The other half comes with the Fock diagonal at the end, giving half the sum of h +
  // F over the occupied orbitals.
  for (int32_t i = 0; i < noa; ++i) *E += 0.5 * Ha[tri(i) + i];
  for (int32_t i = 0; i < nob; ++i) *E += 0.5 * Hb[tri(i) + i];

  for (int32_t i = 0; i < nact; ++i) {
    for (int32_t s = 0; s < 2; ++s) {
      double* Rss = s == 0 ? Raa : Rbb;
      icci_transform_first_index(U, C[s] + static_cast<int64_t>(i) * n, G, n, 1);
      // Row j of V holds the integrals with i and j transformed and the second pair still in the
      // basis, for each j up to i.
      la_multiply_blocked(C[s], U, V, i + 1, n, static_cast<int32_t>(m), -1, -1, -1, 1.0, 0.0);
      for (int32_t j = 0; j <= i; ++j) {
        const int64_t P = tri(i) + j;
        // (ij|kl) over the orbitals of the same spin, k, l <= i.
        icci_transform_pair_matrix(W, V + j * m, C[s], C[s], n, i + 1, i + 1, X);
        for (int32_t k = 0; k <= i; ++k)
          for (int32_t l = 0; l <= k; ++l) {
            const int64_t Q = tri(k) + l;
            // R is stored as a triangle over pairs, so Q may not exceed P. For k < i this always
            // holds; for k = i the loop ends once l passes j.
            if (Q > P) break;
            Rss[tri(P) + Q] = W[static_cast<int64_t>(k) * (i + 1) + l];
          }
        if (s == 1) {
          // Beta pair (i, j) against every alpha pair.
          icci_transform_pair_matrix(W, V + j * m, C[0], C[0], n, nact, nact, X);
          // Rab is a full rectangle with the beta pair as row, so there is no cut at Q <= P. The
          // row reuses the V already formed for the beta-beta integrals.
          double* row = Rab + P * o;
          for (int32_t k = 0; k < nact; ++k)
            for (int32_t l = 0; l <= k; ++l) row[tri(k) + l] = W[static_cast<int64_t>(k) * nact + l];
        }
      }
    }
  }
  std::printf("R:\n");
  vec_print_matrix(Raa, static_cast<int32_t>(o), 0, 0);

  for (int32_t j = 0; j < nact; ++j)
    for (int32_t l = 0; l <= j; ++l) {
      const int64_t jl = tri(j) + l;
      double fa = 0.0, fb = 0.0;
      for (int32_t k = 0; k < noa; ++k) {
        const int64_t kk = tri(k) + k;
        const int64_t lk = l >= k ? tri(l) + k : tri(k) + l, jk = j >= k ? tri(j) + k : tri(k) + j;
        // Occupied orbitals of the same spin add Coulomb minus exchange, (jl|kk) - (lk|jk), and
        // those of the other spin Coulomb alone. In Rab the beta pair comes first, so jl is the
        // row for fb and kk is the row for fa below.
        fa += sym(Raa, jl, kk) - sym(Raa, lk, jk);
        fb += Rab[jl * o + kk];
      }
      for (int32_t k = 0; k < nob; ++k) {
        const int64_t kk = tri(k) + k;
        const int64_t lk = l >= k ? tri(l) + k : tri(k) + l, jk = j >= k ? tri(j) + k : tri(k) + j;
        fb += sym(Rbb, jl, kk) - sym(Rbb, lk, jk);
        fa += Rab[kk * o + jl];
      }
      // From here on Ha and Hb hold Fock matrices instead of one-electron operators.
      Ha[jl] += fa;
      Hb[jl] += fb;
    }
  // The Fock diagonal counts each electron pair twice, which the factor 0.5 corrects, so E is now
  // the energy of the reference.
  for (int32_t i = 0; i < noa; ++i) *E += 0.5 * Ha[tri(i) + i];
  for (int32_t i = 0; i < nob; ++i) *E += 0.5 * Hb[tri(i) + i];
  std::printf("E[0] = %16.10lf\n", *E);
  std::printf("Foo:\n");
  vec_print_matrix(Ha, nact, 0, 0);
  vec_print_matrix(Hb, nact, 0, 0);
  mem_release(U);
  tim_section("Integral Transformation", '+');
  tim_section("Integral Transformation", 'r');
}

}  // namespace kelvane
