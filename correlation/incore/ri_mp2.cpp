// Closed-shell MP2 energy with fitted integrals, pair by pair: one product
// of Q_i = T_i Vinv with T_j per occupied pair, no four-index array.
#include <cstdio>

#include "correlation/incore/incore.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Turns packed three-index integrals into occupied-virtual ones and sums the closed-shell
// second-order energy from them. The energy routine transforms the whole active range into T,
// folds the inverse metric into Q once for each i, and then forms K_ab = (ia|jb) for each j up to
// i. T, Q and K are slices of one buffer released through T, so they share its lifetime. With no
// virtual orbitals the pairs are still printed, as zero.
void icci_transform_three_index_ov(double* T, const double* B, const double* C1, const double* C2, int32_t n,
                                   int32_t k1, int32_t k2, int32_t nfit) {
  // First index: X[i][y][P] = sum_x C1_ix (xy|P); then T[i][a][P] = sum_y C2_ay X[i][y][P].
  const int64_t block = static_cast<int64_t>(n) * nfit;
  if (k1 <= 0 || k2 <= 0) return;
  double* X = mem_take(k1 * block);
  icci_transform_three_index_occupied(X, B, C1, n, k1, nfit);
  for (int32_t i = 0; i < k1; ++i)
    la_multiply_blocked(C2, X + i * block, T + static_cast<int64_t>(i) * k2 * nfit, k2, n, nfit, -1, -1, -1, 1.0,
                        0.0);
  mem_release(X);
}

void icci_ri_mp2_energy(const double* B, const double* Vinv, const double* C, const double* e, double* E, int32_t n,
                        int32_t nocc, int32_t nfit, int32_t ncore) {
  tim_section("RI-MP2 Energy", '0');
  tim_section("RI-MP2 Energy", '-');
  // Only the occupied orbitals from ncore on are correlated; the pair
  // labels keep the orbital numbers.
  const int32_t nvirt = n - nocc, nact = nocc - ncore;
  const int64_t vf = static_cast<int64_t>(nvirt) * nfit;
  // The extra element keeps the request non-empty when there are no virtuals and the three slices
  // have length zero.
  double* T = mem_take(nact * vf + vf + static_cast<int64_t>(nvirt) * nvirt + 1);
  double* Q = T + nact * vf;
  double* K = Q + vf;
  icci_transform_three_index_ov(T, B, C + static_cast<int64_t>(ncore) * n, C + static_cast<int64_t>(nocc) * n, n,
                                nact, nvirt, nfit);
  const double* ev = e + nocc;
  double total = 0.0;
  for (int32_t i = 0; i < nact; ++i) {
    if (nvirt > 0) la_multiply_blocked(T + i * vf, Vinv, Q, nvirt, nfit, nfit, -1, 0, -1, 1.0, 0.0);
    for (int32_t j = 0; j <= i; ++j) {
      double eij = 0.0;
      if (nvirt > 0) {
        la_multiply_blocked(Q, T + j * vf, K, nvirt, nfit, nvirt, -1, 1, -1, 1.0, 0.0);
        const double eo = e[ncore + i] + e[ncore + j];
        for (int32_t a = 0; a < nvirt; ++a) {
          const double* ka = K + static_cast<int64_t>(a) * nvirt;
          for (int32_t b = 0; b < nvirt; ++b) {
            const double denominator = eo - ev[a] - ev[b];
            // The negated test also catches a NaN orbital energy, which a plain >= 0 comparison
            // would let into the sum.
            if (!(denominator < 0.0))
              run_fatal_stop_printf(
                  "\n RI-MP2: the pair denominator of occupied orbitals %d, %d and virtual orbitals %d, %d is %g, "
                  "not negative (no gap between occupied and virtual orbital energies)\n",
                  ncore + i, ncore + j, nocc + a, nocc + b, denominator);
            // The factors 4 and 2 count (i,j) and (j,i) together, since j never exceeds i. With
            // K_ab = K_ba = 0.1 and a denominator of -2 this adds 0.1 * (0.4 - 0.2) / -2 = -0.01.
            eij += ka[b] * (4.0 * ka[b] - 2.0 * K[static_cast<int64_t>(b) * nvirt + a]) / denominator;
          }
        }
      }
      // The diagonal pair occurs once in the full sum, so its doubled value is halved: -0.01
      // becomes -0.005.
      if (i == j) eij *= 0.5;
      total += eij;
      std::printf("E(%2d,%2d) = %10.7lf\n", ncore + j, ncore + i, eij);
    }
  }
  mem_release(T);
  *E = total;
  std::printf("E2 = %15.8lf\n", total);
  tim_section("RI-MP2 Energy", '+');
  tim_section("RI-MP2 Energy", 'r');
}

}  // namespace kelvane
