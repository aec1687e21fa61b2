// The multipole tree: level bounds, exact agreement for small sets, the
// error bound of the expansions for a large set, the order of far pairs and
// the translation of expansions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mm/mm0_parallel.h"
#include "mm/mm0_tree.h"

namespace kelvane {
namespace {

struct Charges {
  std::vector<double> q, x;
};

Charges random_charges(int32_t n, uint32_t seed, double box) {
  Charges c;
  uint32_t s = seed;
  auto next = [&]() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  };
  for (int32_t i = 0; i < n; ++i) {
    c.q.push_back(next() - 0.5);
    for (int k = 0; k < 3; ++k) c.x.push_back(box * next());
  }
  return c;
}

TEST(Mm0Tree, LeavesHoldBalancedCounts) {
  testing::internal::CaptureStdout();
  std::vector<int32_t> b(3 + 7);
  EXPECT_EQ(mm0_tree_level_bounds(nullptr, 128, 128), 1);
  EXPECT_EQ(mm0_tree_level_bounds(b.data(), 128, 129), 2);
  EXPECT_EQ(b[2], 0);
  EXPECT_EQ(b[3], 65);
  EXPECT_EQ(b[4], 129);
  EXPECT_EQ(mm0_tree_level_bounds(nullptr, 128, 256), 2);
  EXPECT_EQ(mm0_tree_level_bounds(b.data(), 128, 257), 3);
  const int32_t leaves[5] = {0, 65, 129, 193, 257};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b[5 + i], leaves[i]) << i;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("p = 2 :"), std::string::npos) << out;
}

TEST(Mm0Tree, SmallSetsAreSummedDirectly) {
  const Charges c = random_charges(100, 3, 10.0);
  std::vector<double> g(300), gd(300, 0.0);
  testing::internal::CaptureStdout();
  const double e = mm0_tree_coulomb_sum(g.data(), c.q.data(), c.x.data(), 100);
  testing::internal::GetCapturedStdout();
  double ed = 0.0;
  mm0_direct_coulomb_self(&ed, gd.data(), c.x.data(), c.q.data(), 100);
  EXPECT_EQ(e, ed);
  for (int k = 0; k < 300; ++k) EXPECT_EQ(g[k], gd[k]);
}

TEST(Mm0Tree, ExpansionsStayWithinTheirBound) {
  // Mixed-sign charges in eight clusters at the corners of a cube.
  const int32_t n = 3000;
  Charges c = random_charges(n, 11, 8.0);
  for (int32_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) c.x[3 * i + k] += 40.0 * ((i >> k) & 1);
  std::vector<double> g(3 * n), gd(3 * n, 0.0);
  testing::internal::CaptureStdout();
  const double e = mm0_tree_coulomb_sum(g.data(), c.q.data(), c.x.data(), n);
  const std::string out = testing::internal::GetCapturedStdout();
  double ed = 0.0, scale = 0.0;
  mm0_direct_coulomb_self(&ed, gd.data(), c.x.data(), c.q.data(), n);
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j)
      scale += std::fabs(c.q[i] * c.q[j]) / std::hypot(c.x[3 * i] - c.x[3 * j], c.x[3 * i + 1] - c.x[3 * j + 1],
                                                      c.x[3 * i + 2] - c.x[3 * j + 2]);
  EXPECT_LE(std::fabs(e - ed), 1e-5 * scale);
  double dg = 0.0, gn = 0.0;
  for (int32_t k = 0; k < 3 * n; ++k) dg += (g[k] - gd[k]) * (g[k] - gd[k]), gn += gd[k] * gd[k];
  EXPECT_LE(std::sqrt(dg), 1e-4 * std::sqrt(gn));
  // The expansions were used.
  EXPECT_EQ(out.find(" Nm=     0"), std::string::npos) << out;
}

TEST(Mm0Tree, FarPairsNeedOnlyOrderZero) {
  EXPECT_EQ(mm0_tree_pair_order(2097151.0, 1.0, 1.0, 1.0), 0);
  EXPECT_EQ(mm0_tree_pair_order(2097150.0, 1.0, 1.0, 1.0), 1);   // order 1 needs nA nB >= 1
  EXPECT_EQ(mm0_tree_pair_order(1000.0, 1.0, 2.0, 2.0), -1);       // order 2 needs nA nB >= 6.25
  EXPECT_EQ(mm0_tree_pair_order(1000.0, 1.0, 3.0, 3.0), 2);
  EXPECT_EQ(mm0_tree_pair_order(1.0, 1.0, 1e6, 1e6), -1);          // too close for order 16
  EXPECT_EQ(mm0_tree_pair_order(1.36, 1.0, 1e6, 1e6), 16);
}

TEST(Mm0Tree, TranslationThereAndBackRestoresMoments) {
  const Charges c = random_charges(20, 5, 2.0);
  const double centre[3] = {1.0, 1.0, 1.0}, h[3] = {0.3, -0.7, 0.45}, back[3] = {-0.3, 0.7, -0.45};
  std::vector<double> M(969), M0(969);
  mm0_moments_from_charges(M.data(), c.q.data(), c.x.data(), centre, 16, 20);
  M0 = M;
  mm0_translate_expansion(M.data(), h, 16, 1);
  // Moments about the moved centre equal those computed there directly.
  const double moved[3] = {centre[0] - h[0], centre[1] - h[1], centre[2] - h[2]};
  std::vector<double> direct(969);
  mm0_moments_from_charges(direct.data(), c.q.data(), c.x.data(), moved, 16, 20);
  for (int t = 0; t < 969; ++t) EXPECT_NEAR(M[t], direct[t], 1e-12 * (1.0 + std::fabs(direct[t]))) << t;
  mm0_translate_expansion(M.data(), back, 16, 1);
  for (int t = 0; t < 969; ++t) EXPECT_NEAR(M[t], M0[t], 1e-12 * (1.0 + std::fabs(M0[t]))) << t;
}

}  // namespace
}  // namespace kelvane
