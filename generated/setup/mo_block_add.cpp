#include "generated/setup/mo_block_add.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {

void gk_mo_block_add(double* B, const double* V, int P0, int Q0, int R0, int S0, int NP, int NQ, int NR, int NS,
                     int BP, int BQ, int BR, int BS, int DP, int DQ, int DR, int /*DS*/, int g, int sign) {
  if (NP <= 0 || NQ <= 0 || NR <= 0 || NS <= 0) return;
  const int64_t G = g, G2 = G * G;
  // Tile edge of the exchange pass: within one (R, S) slab the exchanged
  // element lies g doubles apart from its neighbour, so the window is read in
  // square tiles that stay in the first-level cache.
  constexpr int kTile = 32;
  for (int64_t i = 0; i < NS; ++i)
    for (int64_t j = 0; j < NR; ++j) {
      const double* slab = V + G2 * ((R0 + j) + G * (S0 + i));
      double* dst = B + BP + int64_t{DP} * (BQ + int64_t{DQ} * ((BR + j) + int64_t{DR} * (BS + i)));
      if (sign >= 0)
        for (int64_t k = 0; k < NQ; ++k) {
          const double* v = slab + P0 + G * (Q0 + k);
          double* b = dst + int64_t{DP} * k;
          for (int64_t l = 0; l < NP; ++l) b[l] += v[l];
        }
      if (sign <= 0)
        for (int64_t k0 = 0; k0 < NQ; k0 += kTile)
          for (int64_t l0 = 0; l0 < NP; l0 += kTile) {
            const int64_t k1 = std::min<int64_t>(NQ, k0 + kTile), l1 = std::min<int64_t>(NP, l0 + kTile);
            for (int64_t k = k0; k < k1; ++k) {
              const double* v = slab + (Q0 + k) + G * P0;
              double* b = dst + int64_t{DP} * k;
              for (int64_t l = l0; l < l1; ++l) b[l] -= v[G * l];
            }
          }
    }
}

}  // namespace kelvane
