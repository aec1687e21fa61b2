// The contraction buffer is kept for the run: a request that fits is served
// by the block already taken (its pages touched once, not again every
// iteration), a larger one by a block that holds the whole request.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
}  // namespace kelvane
