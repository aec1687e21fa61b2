// One-centre four-index angular tensors: value counts, block and tensor
// round trips, symmetric partners.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "nddo/four_l_tensors.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

// Checks the one-centre angular tensors by going from independent values to a dense tensor and
// back. The counting functions fix how many values a shell combination has, assembly expands that
// many random values, and decomposition must return them; the dense tensor is then tested for its
// index symmetries and its printed deviation is parsed. Tests that build tensors call this helper
// first; its function-local static runs mem_hook once per process, however many tests ask.
void ensure_pool_four_l_tensors() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

TEST(NddoFourL, OneCentreCounts) {
  struct Case {
    int32_t Lo, Lv, counts[6];
  } cases[] = {{0, 1, {1, 1, 2, 2, 3, 5}}, {1, 1, {5, 7, 6, 7, 7, 5}}, {2, 2, {17, 32, 24, 30, 32, 17}}};
  for (const Case& c : cases) {
    int32_t counts[6];
    nddo_one_centre_counts(counts, c.Lo, c.Lv);
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(counts[k], c.counts[k]) << c.Lo << " " << c.Lv << " list " << k;
  }
  // An odd sum of the four l values leaves no invariant combination, so 0 + 1 + 0 + 0 gives no
  // values.
  EXPECT_EQ(nddo_four_l_block_count(0, 1, 0, 0), 0);
  EXPECT_EQ(nddo_four_l_block_count(1, 1, 1, 1), 2);
  // For s and p shells with full symmetry, (ss|ss), (ss|pp) and (sp|sp) give one value each and
  // (pp|pp) the two counted above: 5 in all.
  EXPECT_EQ(nddo_four_l_tensor_count(1, 1, 1, 1, 0, 0, 0), 5);
}

TEST(NddoFourL, SingleSElementAndOddParity) {
  ensure_pool_four_l_tensors();
  double t = 0.7, u = 0.0;
  printed([&] { EXPECT_EQ(nddo_decompose_four_l_tensor(&u, &t, 0, 0, 0, 0, 0, 0, 0), 1); });
  double back = -1.0;
  EXPECT_EQ(nddo_assemble_four_l_tensor(&back, &u, 0, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_NEAR(back, 0.7, 1e-15);
  double block[3] = {1, 2, 3}, none[1];
  // The 1 x 3 x 1 x 1 block has no values, yet the call must still overwrite it with zeros.
  EXPECT_EQ(nddo_four_l_block(block, none, 0, 1, 0, 0), 0);
  EXPECT_EQ(block[0], 0.0);
  EXPECT_EQ(block[2], 0.0);
}

// Random values assembled into a tensor decompose to the same values, and
// the tensor carries the symmetry of its flags.
TEST(NddoFourL, RoundTripsOfEverySymmetry) {
  ensure_pool_four_l_tensors();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  struct Case {
    // A flag of 0 claims a symmetry, which needs matching limits: full1 = 0 needs l[0] = l[1], and
    // pairs = 0 needs both index pairs alike.
    int32_t l[4], full1, full3, pairs;
  } cases[] = {{{2, 2, 2, 2}, 0, 0, 0}, {{2, 1, 1, 1}, 1, 0, 1}, {{2, 2, 1, 1}, 0, 0, 1},
               {{2, 1, 2, 1}, 1, 1, 0}, {{2, 2, 2, 1}, 0, 1, 1}, {{1, 2, 3, 1}, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l[0] << c.l[1] << c.l[2] << c.l[3] << c.full1 << c.full3 << c.pairs);
    const int32_t n = nddo_four_l_tensor_count(c.l[0], c.l[1], c.l[2], c.l[3], c.full1, c.full3, c.pairs);
    std::vector<double> values(n), again(n);
    // Starting from values, not from a random tensor, guarantees that the tensor lies in the space
    // the decomposition can represent.
    for (double& v : values) v = dist(rng);
    const int32_t s[4] = {(c.l[0] + 1) * (c.l[0] + 1), (c.l[1] + 1) * (c.l[1] + 1), (c.l[2] + 1) * (c.l[2] + 1),
                          (c.l[3] + 1) * (c.l[3] + 1)};
    std::vector<double> T(static_cast<size_t>(s[0]) * s[1] * s[2] * s[3], 0.0);
    EXPECT_EQ(nddo_assemble_four_l_tensor(T.data(), values.data(), c.l[0], c.l[1], c.l[2], c.l[3], c.full1, c.full3,
                                          c.pairs),
              n);
    printed([&] {
      EXPECT_EQ(nddo_decompose_four_l_tensor(again.data(), T.data(), c.l[0], c.l[1], c.l[2], c.l[3], c.full1,
                                             c.full3, c.pairs),
                n);
    });
    for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(again[k], values[k], 1e-13) << k;
    // The first index runs fastest.
    auto at = [&](int32_t p, int32_t q, int32_t r, int32_t t) { return T[p + s[0] * (q + s[1] * (r + int64_t{s[2]} * t))]; };
    for (int32_t p = 0; p < s[0]; ++p)
      for (int32_t q = 0; q < s[1]; ++q)
        for (int32_t r = 0; r < s[2]; ++r)
          for (int32_t t = 0; t < s[3]; ++t) {
            if (!c.full1) {
              EXPECT_NEAR(at(p, q, r, t), at(q, p, r, t), 1e-15);
            }
            if (!c.full3) {
              EXPECT_NEAR(at(p, q, r, t), at(p, q, t, r), 1e-15);
            }
            if (!c.pairs) {
              EXPECT_NEAR(at(p, q, r, t), at(r, t, p, q), 1e-15);
            }
          }
    const std::string out = printed([&] {
      nddo_check_four_l_tensor(T.data(), c.l[0], c.l[1], c.l[2], c.l[3], c.full1, c.full3, c.pairs);
    });
    // The number starts five characters on, just after "rmax=".
    const size_t at_r = out.find("rmax=");
    ASSERT_NE(at_r, std::string::npos);
    EXPECT_LT(std::strtod(out.c_str() + at_r + 5, nullptr), 1e-13);
  }
}

}  // namespace
}  // namespace kelvane
