/*
 * Checks the shared Cartesian tables and then the builder functions on small local arrays. The
 * first test fetches the component triples, the inverse map and the Hermite offsets, compares low
 * orders with literal lists, and ties the three tables together for orders 0 to 22. The second
 * calls the triple generator first, because the map and offset builders take its output as input.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "integrals/primitives/cartesian_tables.h"

namespace kelvane {
namespace {

TEST(CartesianTables, OrderMapAndHermiteIndex) {
  const int32_t* map = nullptr;
  const int32_t* hidx = nullptr;
  // the accessor builds the tables on first use whatever it is asked for
  eri_cartesian_tables(nullptr, &map, &hidx);
  const int32_t* const* starts = nullptr;
  eri_cartesian_tables(&starts, nullptr, nullptr);
  ASSERT_NE(map, nullptr);
  ASSERT_NE(hidx, nullptr);

  const int expected3[10][3] = {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {2, 1, 0}, {2, 0, 1},
                                {1, 2, 0}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}, {1, 1, 1}};
  for (int k = 0; k < 10; ++k)
    for (int a = 0; a < 3; ++a) EXPECT_EQ(starts[3][3 * k + a], expected3[k][a]);
  const int expected4[15][3] = {{4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {3, 1, 0}, {3, 0, 1}, {1, 3, 0}, {0, 3, 1}, {1, 0, 3},
                                {0, 1, 3}, {2, 2, 0}, {2, 0, 2}, {0, 2, 2}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2}};
  for (int k = 0; k < 15; ++k)
    for (int a = 0; a < 3; ++a) EXPECT_EQ(starts[4][3 * k + a], expected4[k][a]);
  // last component of order 6 and of order 22
  EXPECT_EQ(starts[6][3 * 27], 2);
  EXPECT_EQ(starts[6][3 * 27 + 2], 2);
  const int32_t* last = starts[22] + 3 * 275;
  EXPECT_EQ(std::make_tuple(last[0], last[1], last[2]), std::make_tuple(7, 7, 8));

  for (int L = 0; L <= 22; ++L) {
    std::set<std::tuple<int, int, int>> seen;
    // Components of all lower orders come first: for L = 2 this is 2*3*4/6 = 4, after one of order
    // 0 and three of order 1.
    const int first = L * (L + 1) * (L + 2) / 6;
    for (int k = 0; k < (L + 1) * (L + 2) / 2; ++k) {
      const int32_t* t = starts[L] + 3 * k;
      EXPECT_EQ(t[0] + t[1] + t[2], L);
      seen.insert({t[0], t[1], t[2]});
      EXPECT_EQ(map[t[0] + 23 * t[1] + 529 * t[2]], first + k);
      EXPECT_EQ(hidx[first + k], t[0] + 41 * t[1] + 1681 * t[2]);
    }
    // Distinct triples with the right sum and the full count leave no component missing or
    // repeated.
    EXPECT_EQ(static_cast<int>(seen.size()), (L + 1) * (L + 2) / 2);
  }
  // The exponents 1 + 1 + 21 sum to 23, past the highest order, so the slot holds -1.
  EXPECT_EQ(map[1 + 23 * 1 + 529 * 21], -1);
  EXPECT_EQ(map[22 + 23 * 1], -1);
  EXPECT_EQ(map[22], 2024);
  EXPECT_EQ(map[529 * 22], 2026);
  EXPECT_EQ(hidx[2026], 36982);
}

TEST(CartesianTables, Builders) {
  int32_t out[6] = {9, 9, 9, 9, 9, 9};
  eri_generate_cartesian_triples(out, -1);
  for (int v : out) EXPECT_EQ(v, 9);
  eri_generate_cartesian_triples(out, 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 9);
  // general stride
  int32_t triples[3 * 10];
  // Writes orders 0 through 2 in sequence, 1 + 3 + 6 = 10 triples.
  eri_generate_cartesian_triples(triples, 2);
  int32_t map[27];
  eri_cartesian_index_map(map, triples, 3, 2);
  EXPECT_EQ(map[0], 0);
  EXPECT_EQ(map[2 + 3 * 0 + 9 * 0], 4);
  EXPECT_EQ(map[1 + 3 * 1], 7);
  EXPECT_EQ(map[2 + 3 * 2 + 9 * 2], -1);
  int32_t h[10];
  eri_hermite_index_list(h, triples, 5, 2);
  // The last triple is (0, 1, 1), so stride 5 gives 0 + 5*1 + 25*1 = 30.
  EXPECT_EQ(h[9], 5 + 25);
}

}  // namespace
}  // namespace kelvane
