/*
 * Builds the offset table of a shell-blocked matrix and moves one set and slab between that form
 * and an ordinary matrix. The copy relies on the table built first, and both take the same shell
 * boundaries, which start at 0 and end at n. The square layout is copied element for element,
 * while the two packed layouts treat each pair I >= J as a lower block and its mirror.
 */
#include "integrals/fock/shell_blocks.h"

namespace kelvane {

void jk_shell_pair_offsets(int32_t* offsets, int32_t* sizes, const int32_t* bounds, int32_t nshells) {
  // Without shells only the closing entry exists; it is set to 0 and the sizes stay untouched.
  if (nshells <= 0) {
    offsets[0] = 0;
    return;
  }
  for (int32_t I = 0; I < nshells; ++I) sizes[I] = bounds[I + 1] - bounds[I];
  int32_t sum = 0;
  for (int32_t I = 0; I < nshells; ++I)
    for (int32_t J = 0; J < nshells; ++J) {
      // Sizes 1 and 3 give the offsets 0, 1, 4, 7 and the closing entry 16 = 4 x 4. The sum is an
      // int32, so n x n must fit one.
      offsets[static_cast<int64_t>(I) * nshells + J] = sum;
      sum += sizes[I] * sizes[J];
    }
  offsets[static_cast<int64_t>(nshells) * nshells] = sum;
}

void jk_shell_block_copy(double* matrix, double* blocked, const int32_t* bounds, const int32_t* offsets,
                         int32_t set, int32_t sets, int32_t slab, int32_t slabs, int32_t nshells, int32_t layout,
                         int32_t direction) {
  const int64_t S = sets;
  const int64_t n = nshells > 0 ? bounds[nshells] : 0;
  // first element of set `set`, slab `slab` of block (I, J)
  auto block = [&](int32_t I, int32_t J, int64_t nI, int64_t nJ) {
    return blocked + S * (slabs * static_cast<int64_t>(offsets[static_cast<int64_t>(I) * nshells + J]) +
                          slab * nI * nJ) +
           set;
  };
  if (layout == kShellBlockSquare) {
    for (int32_t I = 0; I < nshells; ++I) {
      const int64_t nI = bounds[I + 1] - bounds[I];
      for (int32_t J = 0; J < nshells; ++J) {
        const int64_t nJ = bounds[J + 1] - bounds[J];
        double* B = block(I, J, nI, nJ);
        for (int64_t x = 0; x < nI; ++x) {
          double* row = matrix + (bounds[I] + x) * n + bounds[J];
          double* b = B + S * x * nJ;
          if (direction != 0)
            for (int64_t y = 0; y < nJ; ++y) b[S * y] = row[y];
          else
            for (int64_t y = 0; y < nJ; ++y) row[y] = b[S * y];
        }
      }
    }
    return;
  }
  // Out of the packed form, the mirror block is filled with this sign, so a blocked antisymmetric
  // matrix holds both triangles.
  const double mirror_sign = layout == kShellBlockAntisymmetric ? -1.0 : 1.0;
  for (int32_t I = 0; I < nshells; ++I) {
    const int64_t nI = bounds[I + 1] - bounds[I];
    if (nI == 0) continue;
    for (int32_t J = 0; J <= I; ++J) {
      const int64_t nJ = bounds[J + 1] - bounds[J];
      if (nJ == 0) continue;
      double* lower = block(I, J, nI, nJ);
      double* upper = block(J, I, nJ, nI);
      // block (I, J) against the lower triangle
      for (int64_t x = 0; x < nI; ++x) {
        const int64_t r = bounds[I] + x;
        double* packed_row = matrix + r * (r + 1) / 2 + bounds[J];
        // A diagonal block has packed elements only up to y = x; its upper half is reached through
        // the mirror pass.
        const int64_t ymax = I == J ? x + 1 : nJ;
        for (int64_t y = 0; y < ymax; ++y) {
          if (direction != 0)
            lower[S * (x * nJ + y)] = packed_row[y];
          else
            packed_row[y] = lower[S * (x * nJ + y)];
        }
      }
      // the mirror block (J, I)
      for (int64_t x = 0; x < nI; ++x) {
        const int64_t r = bounds[I] + x;
        double* packed_row = matrix + r * (r + 1) / 2 + bounds[J];
        const int64_t ymax = I == J ? x + 1 : nJ;
        for (int64_t y = 0; y < ymax; ++y) {
          double* b = upper + S * (y * nI + x);
          if (direction != 0)
            *b = mirror_sign * packed_row[y];
          else
            packed_row[y] += mirror_sign * *b;
        }
      }
    }
  }
}

}  // namespace kelvane
