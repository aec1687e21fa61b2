// Block movers, pattern split, owner matching and the exchange plan of the
// distributed block-sparse matrices; the exchange itself on one node (the
// library probe runs it on two and three).
#include "qmmodel/qm_movmm1/exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// Atoms with 2, 1 and 3 functions (rows = columns: a symmetric operand may
// be read in mode 0).
const std::vector<int32_t> kOffsetsExchange{0, 2, 3, 6};
constexpr int32_t kNExchange = 3, kFExchange = 6;

void ensure_pool_exchange() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 22, 0), true);
  (void)pool;
}

double element_exchange(int32_t r, int32_t c) { return std::sin(1.0 + 0.37 * r + 1.1 * c); }
double symmetric_exchange(int32_t r, int32_t c) { return element_exchange(r, c) + element_exchange(c, r); }

// A matrix over a pattern, its blocks filled from a dense function.
struct MatrixExchange {
  std::vector<int32_t> cols, starts;
  std::vector<double> storage;
  std::vector<double*> blocks;
  MatrixExchange(std::vector<int32_t> c, std::vector<int32_t> s, double (*f)(int32_t, int32_t), bool transposed = false)
      : cols(std::move(c)), starts(std::move(s)) {
    const int64_t size = qm_bsm_set_layout(nullptr, kOffsetsExchange.data(), kOffsetsExchange.data(), cols.data(), starts.data(), kNExchange, 0);
    storage.assign(std::max<int64_t>(size, 1), 0.0);
    blocks.assign(std::max<size_t>(cols.size(), 1), nullptr);
    blocks[0] = storage.data();
    qm_bsm_set_layout(blocks.data(), kOffsetsExchange.data(), kOffsetsExchange.data(), cols.data(), starts.data(), kNExchange, 0);
    if (!f) return;
    for (int32_t i = 0; i < kNExchange; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        const int32_t j = cols[k];
        double* b = blocks[k];
        for (int32_t r = kOffsetsExchange[i]; r < kOffsetsExchange[i + 1]; ++r)
          for (int32_t c = kOffsetsExchange[j]; c < kOffsetsExchange[j + 1]; ++c) *b++ = transposed ? f(c, r) : f(r, c);
      }
  }
  // The dense element of block entry k at (r, c) (global indices).
  double at(int32_t k, int32_t i, int32_t j, int32_t r, int32_t c) const {
    const int32_t w = kOffsetsExchange[j + 1] - kOffsetsExchange[j];
    return blocks[k][(r - kOffsetsExchange[i]) * w + (c - kOffsetsExchange[j])];
  }
  void expect_equals(double (*f)(int32_t, int32_t)) const {
    for (int32_t i = 0; i < kNExchange; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k)
        for (int32_t r = kOffsetsExchange[i]; r < kOffsetsExchange[i + 1]; ++r)
          for (int32_t c = kOffsetsExchange[cols[k]]; c < kOffsetsExchange[cols[k] + 1]; ++c)
            EXPECT_EQ(at(k, i, cols[k], r, c), f(r, c)) << i << "," << cols[k];
  }
};

const std::vector<int32_t> kFullCols{0, 1, 2, 0, 1, 2, 0, 1, 2}, kFullStarts{0, 3, 6, 9};
const std::vector<int32_t> kLowerCols{0, 0, 1, 0, 2}, kLowerStarts{0, 1, 3, 5};  // (1,1) present, (2,1) absent
const std::vector<int32_t> kWantCols{0, 2, 1, 0, 2}, kWantStarts{0, 2, 3, 5};     // (0,0) (0,2) (1,1) (2,0) (2,2)

void move_exchange(MatrixExchange& x, MatrixExchange& y, int32_t mode, int32_t direction) {
  ensure_pool_exchange();
  qm_bsm_move_blocks(x.blocks.data(), y.blocks.data(), kOffsetsExchange.data(), kOffsetsExchange.data(), x.cols.data(),
                     y.cols.data(), x.starts.data(), y.starts.data(), kNExchange, mode, direction);
}

TEST(BlockMover, EveryModeReadsAndWritesTheUsedMatrix) {
  // mode 1: a general matrix; mode -1: the stored transpose; mode 0: the
  // lower triangle of a symmetric matrix ((0,2) comes from (2,0) transposed).
  struct Case {
    int32_t mode;
    std::vector<int32_t> cols, starts;
    bool transposed;
    double (*f)(int32_t, int32_t);
  };
  const Case cases[] = {{1, kFullCols, kFullStarts, false, element_exchange},
                        {-1, kFullCols, kFullStarts, true, element_exchange},
                        {0, kLowerCols, kLowerStarts, false, symmetric_exchange}};
  for (const Case& c : cases) {
    MatrixExchange x(c.cols, c.starts, c.f, c.transposed), y(kWantCols, kWantStarts, nullptr);
    move_exchange(x, y, c.mode, 1);
    y.expect_equals(c.f);
    // back again into a cleared X: the wanted blocks return to their place
    MatrixExchange back(c.cols, c.starts, nullptr);
    move_exchange(back, y, c.mode, 0);
    MatrixExchange again(kWantCols, kWantStarts, nullptr);
    move_exchange(back, again, c.mode, 1);
    again.expect_equals(c.f);
  }
}

TEST(BlockMover, AMissingBlockStopsNamingTheCase) {
  // (1,2) is wanted; mode 1 looks in row 1, mode -1 and mode 0 in row 2.
  const std::vector<int32_t> want_cols{2}, want_starts{0, 0, 1, 1};
  const std::vector<int32_t> x_cols{0, 1, 0}, x_starts{0, 1, 2, 3};  // (0,0) (1,1) (2,0)
  for (int32_t mode : {1, -1}) {
    MatrixExchange x(x_cols, x_starts, element_exchange), y(want_cols, want_starts, nullptr);
    const std::string out = testing_support::fatal_output([&] { move_exchange(x, y, mode, 1); });
    EXPECT_NE(out.find(mode > 0 ? "0: i,j=2,1 f=qm_movmm1 l=31" : "0: i,j=2,1 f=qm_movmm1 l=60"), std::string::npos)
        << out;
  }
  const std::vector<int32_t> lower_want{1}, lower_starts{0, 0, 1, 1};  // (1,1) in mode 0, absent from X' rows
  const std::vector<int32_t> xl_cols{0, 0}, xl_starts{0, 1, 1, 2};
  MatrixExchange x(xl_cols, xl_starts, symmetric_exchange), y(lower_want, lower_starts, nullptr);
  EXPECT_NE(testing_support::fatal_output([&] { move_exchange(x, y, 0, 1); }).find("l=91"), std::string::npos);
  MatrixExchange y2(want_cols, want_starts, nullptr);
  EXPECT_NE(testing_support::fatal_output([&] { move_exchange(x, y2, 0, 1); }).find("l=111"), std::string::npos);
}

TEST(BlockExchange, SplitByOwnerAndMatchOwners) {
  // rows: 0: {0, 2}, 1: {1}, 2: {0, 1, 2}; owners 1, 0, -1, 1, 0, 1
  const std::vector<int32_t> cols{0, 2, 1, 0, 1, 2}, starts{0, 2, 3, 6}, owners{1, 0, -1, 1, 0, 1};
  std::vector<int32_t> grouped(6, -9), table(2 * 4), first(2);
  qm_split_pattern_by_owner(grouped.data(), table.data(), first.data(), cols.data(), owners.data(), starts.data(),
                            kNExchange, 2);
  EXPECT_EQ(first, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(std::vector<int32_t>(grouped.begin(), grouped.begin() + 5), (std::vector<int32_t>{2, 1, 0, 0, 2}));
  EXPECT_EQ(table, (std::vector<int32_t>{0, 1, 1, 2, 0, 1, 1, 3}));
  // local pattern rows 0: {0, 1}, 1: {}, 2: {2}; (0,1) is not global
  std::vector<int32_t> matched(3);
  const std::vector<int32_t> lc{0, 1, 2}, ls{0, 2, 2, 3};
  qm_match_block_owners(matched.data(), lc.data(), ls.data(), owners.data(), cols.data(), starts.data(), kNExchange);
  EXPECT_EQ(matched, (std::vector<int32_t>{1, -1, 1}));
}

TEST(BlockExchange, StagesOfDisjointPairsByFallingVolume) {
  std::vector<int32_t> one(1, 7);
  const std::vector<int64_t> v1{5};
  qm_plan_exchange_stages(one.data(), v1.data(), 1);
  EXPECT_EQ(one[0], -1);
  // four nodes, equal volume everywhere: three stages of two disjoint pairs
  std::vector<int64_t> v4(16, 3);
  std::vector<int32_t> s4(16);
  qm_plan_exchange_stages(s4.data(), v4.data(), 4);
  for (int32_t p = 0; p < 4; ++p) {
    EXPECT_EQ(s4[p * 4 + 3], -1);
    for (int32_t stage = 0; stage < 3; ++stage) {
      const int32_t q = s4[p * 4 + stage];
      ASSERT_GE(q, 0);
      EXPECT_EQ(s4[q * 4 + stage], p) << "stage " << stage;  // partners meet in the same stage
    }
  }
  // three nodes: only 0 -> 2 has volume (2 needs nothing from 0); the pair
  // is planned, the others not
  std::vector<int64_t> v3(9, 0);
  v3[0 * 3 + 2] = 8;
  std::vector<int32_t> s3(9);
  qm_plan_exchange_stages(s3.data(), v3.data(), 3);
  EXPECT_EQ(s3, (std::vector<int32_t>{2, -1, -1, -1, -1, -1, 0, -1, -1}));
  std::fill(v3.begin(), v3.end(), 0);
  qm_plan_exchange_stages(s3.data(), v3.data(), 3);
  for (int32_t x : s3) EXPECT_EQ(x, -1);
}

TEST(BlockExchange, FetchOnOneNodeFillsOwnedEntriesAndZeroesTheRest) {
  ensure_pool_exchange();
  MatrixExchange source(kLowerCols, kLowerStarts, symmetric_exchange);
  MatrixExchange target(kWantCols, kWantStarts, element_exchange);  // overwritten
  const std::vector<int32_t> owners{0, 0, -1, 0, 0};  // (1,1) has no owner
  qm_bsm_fetch_blocks(target.blocks.data(), source.blocks.data(), kOffsetsExchange.data(), kOffsetsExchange.data(),
                      target.cols.data(), source.cols.data(), owners.data(), target.starts.data(),
                      source.starts.data(), kNExchange, 0);
  for (int32_t k : {0, 1, 3, 4}) {
    const int32_t i = k < 2 ? 0 : 2, j = target.cols[k];
    for (int32_t r = kOffsetsExchange[i]; r < kOffsetsExchange[i + 1]; ++r)
      for (int32_t c = kOffsetsExchange[j]; c < kOffsetsExchange[j + 1]; ++c) EXPECT_EQ(target.at(k, i, j, r, c), symmetric_exchange(r, c));
  }
  EXPECT_EQ(target.blocks[2][0], 0.0);
}

}  // namespace
}  // namespace kelvane
