// Run-and-merge sorts: placement of equal keys, merge passes, work array use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "linalg/sort.h"

namespace kelvane {
namespace {

using Ints = std::vector<int32_t>;

// Bringing the smallest key to the front by an exchange sends index 0 to the back: {0, 1, 2}
// becomes {2, 1, 0}, so the two equal keys end up reversed.
TEST(Sorting, SelectionInsideARunIsNotStable) {
  const double keys[3] = {2, 2, 1};
  int32_t order[3], work[3];
  vec_argsort(keys, order, work, 3);
  EXPECT_EQ(Ints(order, order + 3), (Ints{2, 1, 0}));
}

TEST(Sorting, MergeTakesTheLeftRunFirst) {
  Ints keys(16);
  for (int i = 0; i < 16; ++i) keys[i] = 10 + (i * 7) % 16;
  // 7 and 16 share no factor, so the other keys are distinct and at least 10. The two zeros lie in
  // different halves, which leaves their order to a merge.
  keys[3] = keys[12] = 0;
  Ints order(16), work(16);
  vec_argsort_int(keys.data(), order.data(), work.data(), 16);
  EXPECT_EQ(order[0], 3);
  EXPECT_EQ(order[1], 12);
  for (int i = 1; i < 16; ++i) EXPECT_LE(keys[order[i - 1]], keys[order[i]]);
}

TEST(Sorting, WorkArrayUsedOnlyWithMergePasses) {
  Ints v = {5, 3, 8, 1, 9, 2, 7, 4}, work(9, -7);
  vec_sort_int(v.data(), work.data(), 8);
  EXPECT_EQ(v, (Ints{1, 2, 3, 4, 5, 7, 8, 9}));
  EXPECT_EQ(work, Ints(9, -7));
  Ints w = {5, 3, 8, 1, 9, 2, 7, 4, 0};
  vec_sort_int(w.data(), work.data(), 9);
  EXPECT_EQ(w, (Ints{0, 1, 2, 3, 4, 5, 7, 8, 9}));
  EXPECT_EQ(work, w);  // one pass, copied back whole
  vec_sort_int(w.data(), work.data(), 0);
}

TEST(Sorting, LongRandomArraysAreSorted) {
  std::mt19937 gen(5);
  for (int n : {17, 100, 1000}) {
    Ints v(n), work(n);
    std::vector<double> keys(n);
    for (int i = 0; i < n; ++i) {
      v[i] = static_cast<int32_t>(gen() % 50) - 25;
      keys[i] = v[i] * 0.5;
    }
    Ints order(n);
    vec_argsort(keys.data(), order.data(), work.data(), n);
    Ints sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Ties may come out in either order, so values are compared, not indices. This must run before
    // vec_sort_int reorders v, because order refers to the original positions.
    for (int i = 0; i < n; ++i) EXPECT_EQ(v[order[i]], sorted[i]);
    vec_sort_int(v.data(), work.data(), n);
    EXPECT_EQ(v, sorted);
  }
}

int32_t by_first_int(const void* a, const void* b) {
  return *static_cast<const int32_t*>(a) - *static_cast<const int32_t*>(b);
}
int32_t always_equal(const void*, const void*) { return 0; }

TEST(Sorting, RecordsUnderACallersComparison) {
  struct Rec { int32_t key; double payload; };
  std::vector<Rec> recs(20);
  // 13 and 20 share no factor, so the keys are a permutation of 0..19 (i = 1 gives 13, i = 2 gives
  // 6) and the sorted key at place i is i itself.
  for (int i = 0; i < 20; ++i) recs[i] = {(i * 13) % 20, i * 1.0};
  Ints order(20), work(20);
  vec_argsort_records(recs.data(), order.data(), work.data(), by_first_int, sizeof(Rec), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(recs[order[i]].key, i);
  vec_argsort_records(recs.data(), order.data(), work.data(), always_equal, sizeof(Rec), 20);
  // With every comparison a tie, the result must be the identity: neither the runs nor the merges
  // may move a record.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST(Sorting, DescendingExchangeSort) {
  const double x[4] = {1, 3, 2, 3};
  int32_t order[4];
  vec_argsort_descending(x, order, 4);
  EXPECT_EQ(Ints(order, order + 4), (Ints{1, 3, 2, 0}));
}

}  // namespace
}  // namespace kelvane
