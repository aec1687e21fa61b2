// The longest-cost-first balance of the grid shells over the nodes.
#include <gtest/gtest.h>

#include <vector>

#include "dft/kohn_sham/grid_coulomb_exchange.h"

namespace kelvane {
namespace {

TEST(GridBalance, LongestCostFirstToTheLeastLoadedNode) {
  // costs 5, 3, 8, 3, 1 over two nodes: 8 -> 0, 5 -> 1, 3 (item 3, the
  // later of the equal costs goes first) -> 1, 3 (item 1) -> 0 (equal
  // loads: the lower node), 1 -> 1
  const std::vector<int32_t> cost = {5, 3, 8, 3, 1};
  std::vector<int32_t> owner(5, -1), load = {7, 7};
  scf_balance_by_cost(owner.data(), load.data(), cost.data(), 5, 2);
  EXPECT_EQ(owner, (std::vector<int32_t>{1, 0, 0, 1, 1}));
  EXPECT_EQ(load, (std::vector<int32_t>{11, 9}));
  // one node takes everything; no items leave the loads at zero
  std::vector<int32_t> one(1, 3);
  scf_balance_by_cost(owner.data(), one.data(), cost.data(), 5, 1);
  EXPECT_EQ(one[0], 20);
  scf_balance_by_cost(owner.data(), load.data(), cost.data(), 0, 2);
  EXPECT_EQ(load, (std::vector<int32_t>{0, 0}));
}

}  // namespace
}  // namespace kelvane
