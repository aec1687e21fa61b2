// Hand-out of the pair and triple work over the nodes: longest first to the
// least-loaded node, equal costs fall back to round-robin, and the loads of
// the shipped set's triples balance on two nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "nddo/integral_task.h"

namespace kelvane {
namespace {

TEST(NddoIntegralOwners, LongestFirstToTheLeastLoadedNode) {
  struct Case {
    std::vector<double> cost;
    int32_t nodes;
    std::vector<int32_t> owner;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, 2, {0, 1, 1, 0}},        // 4 -> 0, 3 -> 1, 2 -> 1, 1 -> 0
      {{1, 1, 1, 1, 1}, 3, {0, 1, 2, 0, 1}},  // equal costs: round-robin
      {{7, 3, 5}, 1, {0, 0, 0}},
      {{2, 1}, 4, {0, 1}},
      {{5, 5, 1, 9}, 2, {1, 1, 0, 0}},  // 9 -> 0, 5 -> 1, 5 -> 1, 1 -> 0
  };
  for (const Case& c : cases) {
    std::vector<int32_t> owner(c.cost.size(), -1);
    nddo_integral_owners(owner.data(), c.cost.data(), static_cast<int32_t>(c.cost.size()), c.nodes);
    EXPECT_EQ(owner, c.owner) << "nodes " << c.nodes << ", first cost " << c.cost[0];
  }
}

TEST(NddoIntegralOwners, TriplesOfFourElementsBalanceOnTwoNodes) {
  // Costs shaped like the triples of H, C, N, O: the third atom fastest,
  // H light and the three heavy atoms alike. Round-robin puts every H and
  // N third atom on one node (31 % above an even split); the hand-out by
  // cost must come within 1 %.
  const double heavy[4] = {1.0, 20.0, 22.0, 24.0};
  std::vector<double> cost;
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k < 4; ++k) cost.push_back(heavy[i] * heavy[j] * heavy[k]);
  std::vector<int32_t> owner(cost.size());
  nddo_integral_owners(owner.data(), cost.data(), static_cast<int32_t>(cost.size()), 2);
  double load[2] = {0.0, 0.0}, total = 0.0;
  for (size_t t = 0; t < cost.size(); ++t) load[owner[t]] += cost[t], total += cost[t];
  EXPECT_LT(std::max(load[0], load[1]), 1.01 * 0.5 * total);
}

}  // namespace
}  // namespace kelvane
