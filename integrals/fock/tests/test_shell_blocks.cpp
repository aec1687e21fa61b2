// Shell-blocked matrix layout: offsets, the round trips of the three
// layouts, sets and slabs left alone, empty shells.
#include <gtest/gtest.h>

#include <vector>

#include "integrals/fock/shell_blocks.h"

namespace kelvane {
namespace {

// Builds block offsets from lists of shell sizes and copies matrices between ordinary and
// shell-blocked storage in both directions. Layout sums the shell sizes into bounds and has
// jk_shell_pair_offsets fill sizes and offsets; the tests then pass bounds and offsets to
// jk_shell_block_copy, whose last argument is 1 on the way into blocks and 0 on the way out. The
// last entry of offsets holds the total length n^2. sizes and offsets start at -7, which no size
// or offset can be, so an entry left unwritten shows.
struct Layout {
  std::vector<int32_t> bounds, sizes, offsets;
  int32_t ns, n;
  explicit Layout(const std::vector<int32_t>& shell_sizes) : ns(static_cast<int32_t>(shell_sizes.size())) {
    bounds.assign(ns + 1, 0);
    for (int32_t s = 0; s < ns; ++s) bounds[s + 1] = bounds[s] + shell_sizes[s];
    n = bounds[ns];
    sizes.assign(ns + 1, -7);
    offsets.assign(static_cast<size_t>(ns) * ns + 1, -7);
    jk_shell_pair_offsets(offsets.data(), sizes.data(), bounds.data(), ns);
  }
};

// Lower triangle, row after row. The values are multiples of 0.25 when the scale is 1, so doubling
// them is exact and the tests can compare with EXPECT_EQ.
std::vector<double> packed_values(int32_t n, double diagonal_scale) {
  std::vector<double> P;
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c <= r; ++c) P.push_back(r == c ? diagonal_scale * (r + 1) : 0.25 * r - 0.5 * c + 1.0);
  return P;
}

TEST(ShellBlocks, OffsetsRowAfterRowAndTotal) {
  // The empty third shell keeps its row and column in the offset table but takes no space: 1 + 3 +
  // 0 + 5 = 9 functions, 81 elements.
  Layout a({1, 3, 0, 5});
  EXPECT_EQ(a.sizes[0], 1);
  EXPECT_EQ(a.sizes[2], 0);
  EXPECT_EQ(a.offsets[0 * 4 + 1], 1);       // after block (0, 0)
  EXPECT_EQ(a.offsets[1 * 4 + 0], 1 + 3 + 0 + 5);  // after row 0
  EXPECT_EQ(a.offsets[16], 81);             // n^2
  Layout empty({});
  EXPECT_EQ(empty.offsets[0], 0);
  Layout one({4});
  EXPECT_EQ(one.offsets[0], 0);
  EXPECT_EQ(one.offsets[1], 16);
}

TEST(ShellBlocks, PackedRoundTripsDoubleSymmetricAndFoldAntisymmetric) {
  Layout a({2, 0, 3, 1});
  const int32_t n = a.n, m = n * (n + 1) / 2;
  // symmetric: in and straight back comes back doubled, diagonal included
  const std::vector<double> P = packed_values(n, 1.0);
  std::vector<double> B(static_cast<size_t>(n) * n, 0.0), Q(m, -1.0);
  jk_shell_block_copy(const_cast<double*>(P.data()), B.data(), a.bounds.data(), a.offsets.data(), 0, 1, 0, 1, a.ns,
                      kShellBlockPacked, 1);
  // the blocked form holds every element in both mirror blocks
  const int64_t off23 = a.offsets[2 * 4 + 3], off32 = a.offsets[3 * 4 + 2];
  EXPECT_EQ(B[off23 + 1], B[off32 + 1]);  // (3, 5) and (5, 3): block (2,3) row 1, block (3,2) column 1
  jk_shell_block_copy(Q.data(), B.data(), a.bounds.data(), a.offsets.data(), 0, 1, 0, 1, a.ns, kShellBlockPacked, 0);
  for (int32_t k = 0; k < m; ++k) EXPECT_EQ(Q[k], 2 * P[k]);

  // antisymmetric: off-diagonal doubled, diagonal zero
  std::fill(B.begin(), B.end(), 0.0);
  jk_shell_block_copy(const_cast<double*>(P.data()), B.data(), a.bounds.data(), a.offsets.data(), 0, 1, 0, 1, a.ns,
                      kShellBlockAntisymmetric, 1);
  EXPECT_EQ(B[off23 + 1], -B[off32 + 1]);
  // Q still holds the symmetric result, so the zeros expected on the diagonal have to be written,
  // not just skipped.
  jk_shell_block_copy(Q.data(), B.data(), a.bounds.data(), a.offsets.data(), 0, 1, 0, 1, a.ns,
                      kShellBlockAntisymmetric, 0);
  for (int32_t r = 0, k = 0; r < n; ++r)
    for (int32_t c = 0; c <= r; ++c, ++k) EXPECT_EQ(Q[k], r == c ? 0.0 : 2 * P[k]);
}

TEST(ShellBlocks, SquareRoundTripAndOtherSetsAndSlabsUntouched) {
  Layout a({3, 1, 2});
  const int32_t n = a.n, S = 3, C = 4;
  std::vector<double> M(static_cast<size_t>(n) * n), back(M.size(), 0.0);
  for (size_t k = 0; k < M.size(); ++k) M[k] = 0.5 * static_cast<double>(k) - 3.0;
  std::vector<double> B(static_cast<size_t>(S) * C * n * n, 9.0);
  jk_shell_block_copy(M.data(), B.data(), a.bounds.data(), a.offsets.data(), 1, S, 2, C, a.ns, kShellBlockSquare, 1);
  int64_t written = 0;
  for (int32_t I = 0; I < a.ns; ++I)
    for (int32_t J = 0; J < a.ns; ++J)
      for (int32_t x = 0; x < a.sizes[I]; ++x)
        for (int32_t y = 0; y < a.sizes[J]; ++y) {
          // The set index runs fastest and the slabs lie one after another inside each shell-pair
          // block. For I = 1, J = 0, x = 0, y = 2 the block offset is 18, so the place is 3 * (4 *
          // 18 + 2 * 3 + 2) + 1 = 241.
          const int64_t at = S * (C * a.offsets[I * a.ns + J] + 2 * a.sizes[I] * a.sizes[J] + x * a.sizes[J] + y) + 1;
          EXPECT_EQ(B[at], M[(a.bounds[I] + x) * n + a.bounds[J] + y]);
          B[at] = 9.0;  // back to the fill value: only untouched places remain to check
          ++written;
        }
  EXPECT_EQ(written, int64_t{n} * n);
  for (double x : B) EXPECT_EQ(x, 9.0);  // every other set and slab kept its value
  // The loop above put the fill value back everywhere, so the blocks are filled again before being
  // read out. Unlike the packed layouts, the square one returns undoubled.
  jk_shell_block_copy(M.data(), B.data(), a.bounds.data(), a.offsets.data(), 1, S, 2, C, a.ns, kShellBlockSquare, 1);
  jk_shell_block_copy(back.data(), B.data(), a.bounds.data(), a.offsets.data(), 1, S, 2, C, a.ns, kShellBlockSquare,
                      0);
  EXPECT_EQ(back, M);
}

}  // namespace
}  // namespace kelvane
