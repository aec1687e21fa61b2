// The contraction buffer is kept for the run: a request that fits is served
// by the block already taken (its pages touched once, not again every
// iteration), a larger one by a block that holds the whole request.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "generated/term_kernels/gathered_product.h"

namespace kelvane {
namespace {

TEST(GatheredBuffer, KeepsItsBlockForRequestsThatFit) {
  // a million doubles: a block on huge pages; then requests up to its size
  // and the fit of a larger one
  constexpr int64_t kLarge = int64_t{1} << 20;
  double* const first = gk_gathered_buffer(kLarge);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0u);
  first[kLarge - 1] = 1.5;
  for (const int64_t n : {int64_t{1}, int64_t{4096}, kLarge - 1, kLarge}) EXPECT_EQ(gk_gathered_buffer(n), first) << n;
  const int64_t larger = 3 * kLarge + 7;
  double* const grown = gk_gathered_buffer(larger);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 64, 0u);
  for (int64_t q = 0; q < larger; q += 4096) grown[q] = static_cast<double>(q);
  grown[larger - 1] = -2.0;
  EXPECT_EQ(gk_gathered_buffer(kLarge), grown);
  EXPECT_EQ(grown[larger - 1], -2.0);
  EXPECT_EQ(grown[4096], 4096.0);
}

// The copy with an index moved to the front that the strided dots of the
// triples kernels read: every element at its moved position, for a middle,
// a first and a last index, and again for another array in the same slot
// (the slot's block is reused, its contents replaced).
TEST(GatheredBuffer, IndexFirstMovesTheMiddleIndexToTheFront) {
  const int64_t shapes[][3] = {{3, 4, 5}, {1, 6, 7}, {35, 2, 1}, {5, 3, 2}};
  for (const auto& shape : shapes) {
    const int64_t inner = shape[0], n = shape[1], outer = shape[2];
    std::vector<double> src(static_cast<size_t>(inner * n * outer));
    for (size_t q = 0; q < src.size(); ++q) src[q] = 0.5 + static_cast<double>(q * q % 1009);
    for (const int32_t slot : {0, kGkIndexFirstSlots - 1}) {
      const double* const dst = gk_index_first(slot, src.data(), inner, n, outer);
      ASSERT_NE(dst, nullptr);
      for (int64_t o = 0; o < outer; ++o)
        for (int64_t x = 0; x < n; ++x)
          for (int64_t i = 0; i < inner; ++i)
            ASSERT_EQ(dst[x + n * (i + inner * o)], src[i + inner * (x + n * o)])
                << inner << " " << n << " " << outer << " slot " << slot;
    }
  }
}

}  // namespace
}  // namespace kelvane
