// Rows of overlapping atom pairs against a direct search.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "qmmodel/overlap_pairs.h"

namespace kelvane {
namespace {

// Calls the builder twice: with a null column pointer it returns the total and cols is sized from
// it, then the second call fills cols and must return the same total. Row i is cols[starts[i]] up
// to cols[starts[i + 1]], ascending, and holds i itself because a zero distance always passes the
// test.
TEST(OverlapPairs, RowsMatchADirectSearch) {
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> u(0.0, 6.0), r(0.3, 1.5);
  const int n = 40;
  std::vector<double> x(3 * n), radii(n);
  for (double& v : x) v = u(rng);
  for (double& v : radii) v = r(rng);
  radii[3] = 0.0;  // a pair exactly at the sum of the radii overlaps
  // Atom 3 has zero radius and sits radii[0] away from atom 0 along x, so distance and radius sum
  // meet.
  x[9] = x[0] + radii[0], x[10] = x[1], x[11] = x[2];
  std::vector<int32_t> starts(n + 1);
  const int32_t total = qm_build_overlap_pairs(nullptr, starts.data(), x.data(), radii.data(), n);
  std::vector<int32_t> cols(total);
  EXPECT_EQ(qm_build_overlap_pairs(cols.data(), starts.data(), x.data(), radii.data(), n), total);
  EXPECT_EQ(starts[0], 0);
  EXPECT_EQ(starts[n], total);
  for (int i = 0; i < n; ++i) {
    std::vector<int32_t> expected;
    for (int j = 0; j < n; ++j) {
      const double dx = x[3 * i] - x[3 * j], dy = x[3 * i + 1] - x[3 * j + 1], dz = x[3 * i + 2] - x[3 * j + 2];
      const double s = radii[i] + radii[j];
      if (dx * dx + dy * dy + dz * dz <= s * s) expected.push_back(j);
    }
    EXPECT_EQ(std::vector<int32_t>(cols.begin() + starts[i], cols.begin() + starts[i + 1]), expected) << i;
  }
  EXPECT_NE(std::find(cols.begin() + starts[0], cols.begin() + starts[1], 3), cols.begin() + starts[1]);
}

}  // namespace
}  // namespace kelvane
