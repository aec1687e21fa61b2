// Cell neighbour lists against all pairs tested directly, and the edge cases
// of empty, single-atom, touching and zero-reach inputs.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "molecule/cell_lists.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace basis_test;

// The program's one pool (a pool of its own here would replace the one the
// other tests of the program have set up).
void ensure_pool() { ensure_runtime(); }

struct Lists {
  std::vector<int32_t> offsets, partners;
};

Lists build(const std::vector<double>& x, const std::vector<double>& r, int32_t self, bool parallel) {
  ensure_pool();
  const int32_t n = static_cast<int32_t>(r.size());
  Lists l;
  l.offsets.assign(n + 1, -7);
  auto f = parallel ? mm_build_pair_lists_parallel : mm_build_pair_lists;
  const int32_t m = f(nullptr, l.offsets.data(), x.data(), r.data(), n, self);
  l.partners.assign(m > 0 ? m : 1, -7);
  EXPECT_EQ(f(l.partners.data(), l.offsets.data(), x.data(), r.data(), n, self), m);
  l.partners.resize(m);
  return l;
}

TEST(CellLists, EveryPairCloserThanTheRadiiOnceInEachRow) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-6.0, 6.0), w(0.2, 1.6);
  const int32_t n = 300;
  std::vector<double> x(3 * n), r(n);
  for (double& v : x) v = u(rng);
  for (double& v : r) v = w(rng);
  for (int32_t self : {0, 1}) {
    // Direct list: rows ascending, self entries with the flag.
    std::vector<int32_t> offsets{0}, partners;
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = 0; j < n; ++j) {
        const double dx = x[3 * i] - x[3 * j], dy = x[3 * i + 1] - x[3 * j + 1], dz = x[3 * i + 2] - x[3 * j + 2];
        const double s = r[i] + r[j];
        if ((i == j && self) || (i != j && dz * dz + (dx * dx + dy * dy) < s * s)) partners.push_back(j);
      }
      offsets.push_back(static_cast<int32_t>(partners.size()));
    }
    for (bool parallel : {false, true}) {
      const Lists l = build(x, r, self, parallel);
      EXPECT_EQ(l.offsets, offsets) << self << parallel;
      EXPECT_EQ(l.partners, partners) << self << parallel;
    }
  }
}

TEST(CellLists, EdgeCases) {
  // No atoms.
  Lists l = build({}, {}, 1, false);
  EXPECT_EQ(l.offsets, std::vector<int32_t>{0});
  // One atom: only its self entry.
  l = build({1, 2, 3}, {1.0}, 1, false);
  EXPECT_EQ(l.partners, std::vector<int32_t>{0});
  // Exactly r_i + r_j apart: not paired; a hair closer: paired.
  l = build({0, 0, 0, 0, 0, 2.0}, {1.0, 1.0}, 0, false);
  EXPECT_TRUE(l.partners.empty());
  l = build({0, 0, 0, 0, 0, 1.999999}, {1.0, 1.0}, 0, true);
  EXPECT_EQ(l.partners, (std::vector<int32_t>{1, 0}));
  // Zero reach: self entries only.
  l = build({0, 0, 0, 0, 0, 0.5, 0, 0.5, 0}, {0, 0, 0}, 1, false);
  EXPECT_EQ(l.partners, (std::vector<int32_t>{0, 1, 2}));
}

TEST(CellLists, CellOrderIsZThenYThenX) {
  const int32_t a[3] = {5, 0, 1}, b[3] = {0, 1, 1}, c[3] = {0, 0, 2};
  EXPECT_EQ(mm_compare_cells(a, b), -1);
  EXPECT_EQ(mm_compare_cells(b, c), -1);
  EXPECT_EQ(mm_compare_cells(c, a), 1);
  EXPECT_EQ(mm_compare_cells(a, a), 0);
}

}  // namespace
}  // namespace kelvane
