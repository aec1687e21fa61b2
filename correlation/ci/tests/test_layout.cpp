// CI vector layout, binomial tables and the rank of sorted index sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "correlation/ci/layout.h"
#include "correlation/ci/tests/ci_test_support.h"

namespace kelvane {
namespace {

struct Layout {
  int32_t* block = nullptr;
  int32_t *nta = nullptr, *ntb = nullptr, *offsets = nullptr;
  int64_t nk = 0, mt = 0;
  Layout(int32_t na, int32_t nb, int32_t norb, int32_t k) {
    dci_setup_string_blocks(&block, &nta, &ntb, &offsets, &nk, &mt, na, nb, norb, k);
  }
  ~Layout() { mem_release(block); }
};

TEST(CiLayout, TwoByTwoInFourOrbitalsAtLevelTwo) {
  ci_test::ensure_runtime();
  Layout x(2, 2, 4, 2);
  EXPECT_EQ(x.nk, 27);
  EXPECT_EQ(x.mt, 16);
  const int strings[] = {1, 4, 1}, levels[] = {1, 8, 18};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(x.nta[k], strings[k]);
    EXPECT_EQ(x.ntb[k], strings[k]);
    EXPECT_EQ(x.block[k], levels[k]);
  }
  // Offsets of (0,0) (1,0) (0,1) (2,0) (1,1) (0,2) at ka + 3 kb.
  const int expected[][3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 5}, {2, 0, 9}, {1, 1, 10}, {0, 2, 26}};
  for (const auto& e : expected) EXPECT_EQ(x.offsets[e[0] + 3 * e[1]], e[2]);
  // The guard entries read as zero on both sides of every table, and the
  // offsets of blocks beyond the level are zeroed too.
  for (int d : {1, 2}) {
    EXPECT_EQ(x.nta[-d], 0);
    EXPECT_EQ(x.ntb[-d], 0);
    EXPECT_EQ(x.block[2 + d], 0);
    EXPECT_EQ(x.nta[2 + d], 0);
    EXPECT_EQ(x.ntb[2 + d], 0);
  }
  EXPECT_EQ(x.offsets[2 + 3 * 1], 0);
  EXPECT_EQ(x.offsets[2 + 3 * 2], 0);
}

TEST(CiLayout, EdgeLevelsAndEmptySpin) {
  ci_test::ensure_runtime();
  {
    Layout x(3, 2, 6, 0);
    EXPECT_EQ(x.nk, 1);
    EXPECT_EQ(x.mt, 1);
    EXPECT_EQ(x.offsets[0], 0);
  }
  {
    Layout x(3, 2, 6, -1);
    EXPECT_EQ(x.nk, 1);
    EXPECT_EQ(x.mt, 1);
    EXPECT_EQ(x.block[0], 1);
    EXPECT_EQ(x.nta[0], 1);
    EXPECT_EQ(x.ntb[0], 1);
  }
  {
    // Na = 0: only ka = 0 blocks; empty blocks start where the next begins.
    Layout x(0, 2, 4, 2);
    EXPECT_EQ(x.nta[1], 0);
    EXPECT_EQ(x.nta[2], 0);
    EXPECT_EQ(x.nk, 1 + 4 + 1);
    EXPECT_EQ(x.offsets[1 + 3 * 0], 1);
    EXPECT_EQ(x.offsets[0 + 3 * 1], 1);
    EXPECT_EQ(x.offsets[2 + 3 * 0], 5);
    EXPECT_EQ(x.offsets[1 + 3 * 1], 5);
    EXPECT_EQ(x.offsets[0 + 3 * 2], 5);
  }
}

TEST(CiLayout, SizesOnlyLeaveThePoolAsItWas) {
  ci_test::ensure_runtime();
  const int64_t before = ci_test::pool_free();
  int64_t nk = 0, mt = 0;
  dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &nk, &mt, 4, 3, 9, 3);
  EXPECT_EQ(ci_test::pool_free(), before);
  Layout x(4, 3, 9, 3);
  EXPECT_EQ(nk, x.nk);
  EXPECT_EQ(mt, x.mt);
  // The vector length is the sum over the levels; every block fits in MT.
  int64_t sum = 0;
  for (int l = 0; l <= 3; ++l) sum += x.block[l];
  EXPECT_EQ(sum, nk);
}

TEST(CiLayout, SpaceBeyondTheIndexRangeStopsWithAMessage) {
  ci_test::ensure_runtime();
  int64_t nk = 0;
  const std::string out = testing_support::fatal_output(
      [&] { dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &nk, nullptr, 20, 20, 60, 12); });
  EXPECT_NE(out.find("more than this program can address"), std::string::npos) << out;
}

TEST(CiBinomial, TableAndCoefficients) {
  std::vector<int32_t> t(15, -7);
  EXPECT_EQ(dci_build_binomial_table(t.data(), 5, 3), 10);
  EXPECT_EQ(t, (std::vector<int32_t>{0, 1, 2, 3, 4, 0, 0, 1, 3, 6, 0, 0, 0, 1, 4}));
  std::vector<int32_t> r(4, -7);
  EXPECT_EQ(dci_build_binomial_table(r.data(), 4, 0), 0);
  EXPECT_EQ(r, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(dci_binomial(5, 2), 10);
  EXPECT_EQ(dci_binomial(3, 5), 0);
  EXPECT_EQ(dci_binomial(4, -1), 0);
  EXPECT_EQ(dci_binomial(7, 0), 1);
  EXPECT_EQ(dci_binomial(40, 20), 137846528820);
  // Entries beyond the int32 range are clamped, the ones that fit stay exact.
  std::vector<int32_t> big(41 * 40);
  dci_build_binomial_table(big.data(), 41, 40);
  EXPECT_EQ(big[19 * 41 + 40], INT32_MAX);                 // C(40, 20)
  EXPECT_EQ(big[38 * 41 + 40], 40);                        // C(40, 39)
  EXPECT_EQ(big[15 * 41 + 33], int32_t(dci_binomial(33, 16)));
}

TEST(CiBinomial, RanksAreColexicographic) {
  // The ranks of the 2-sets of 0..3: {0,1} {0,2} {1,2} {0,3} {1,3} {2,3}.
  std::vector<int32_t> t(2 * 4);
  dci_build_binomial_table(t.data(), 4, 2);
  const int sets[][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(t[sets[k][0]] + t[4 + sets[k][1]], k);
}

}  // namespace
}  // namespace kelvane
