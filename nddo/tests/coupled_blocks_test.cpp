// Mixed coupled angular blocks: value counts, parity and zero values, and
// invariance under rotations (all rotations for the six-index block, those
// about the field axis for the multipole-field block).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "integrals/angular/frames.h"
#include "nddo/four_l_tensors.h"
#include "nddo/tests/angular_test_util.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace angular_test;

TEST(NddoCoupledBlocks, SixIndexBlockIsRotationInvariant) {
  ensure_pool();
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  double v[3] = {0.3, -0.7, 0.5}, frame[9];
  ang_axis_frame(frame, v, 0);
  struct Case {
    std::vector<int32_t> l;
    int32_t count;
  } cases[] = {{{1, 1, 1, 1, 1, 1}, 0}, {{2, 1, 1, 0, 2, 2}, 0}, {{1, 2, 0, 1, 1, 1}, 0}, {{0, 0, 0, 0, 0, 0}, 1}};
  for (Case& c : cases) {
    size_t size = 1;
    for (int32_t x : c.l) size *= 2 * x + 1;
    std::vector<double> values(64), block(size);
    for (double& x : values) x = u(rng);
    const int32_t n = nddo_six_l_coupled_block(block.data(), values.data(), c.l[0], c.l[1], c.l[2], c.l[3], c.l[4], c.l[5]);
    EXPECT_GT(n, 0);
    if (c.count) {
      EXPECT_EQ(n, c.count);
    }
    EXPECT_GT(max_abs(block), 1e-3);
    EXPECT_LT(max_diff(rotate(block, c.l, frame), block), 1e-13);
  }
  // (1,1|1,1|1,1): I, K, L in {0, 2} with the triangle rule: 5 values.
  std::vector<double> values(8, 1.0), block(729);
  EXPECT_EQ(nddo_six_l_coupled_block(block.data(), values.data(), 1, 1, 1, 1, 1, 1), 5);
  // Odd parity: nothing used, the block is zero.
  std::vector<double> odd(3, 5.0);
  EXPECT_EQ(nddo_six_l_coupled_block(odd.data(), values.data(), 0, 0, 0, 0, 0, 1), 0);
  EXPECT_EQ(max_abs(odd), 0.0);
  // A zero value adds nothing but is counted.
  std::vector<double> a(729), b(729), w = {0.5, 0.0, 0.25, -0.5, 0.125};
  EXPECT_EQ(nddo_six_l_coupled_block(a.data(), w.data(), 1, 1, 1, 1, 1, 1), 5);
  w[1] = 1e-300;
  nddo_six_l_coupled_block(b.data(), w.data(), 1, 1, 1, 1, 1, 1);
  EXPECT_LT(max_diff(a, b), 1e-15);
}

TEST(NddoCoupledBlocks, AxialFieldBlockTurnsWithTheAxis) {
  ensure_pool();
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const double c = std::cos(0.7), s = std::sin(0.7);
  const double about_z[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
  double v[3] = {0.3, -0.7, 0.5}, tilted[9];
  ang_axis_frame(tilted, v, 0);
  const std::vector<int32_t> l = {1, 2, 1, 1};
  std::vector<double> values(64), block(135);
  for (double& x : values) x = u(rng);
  const int32_t n = nddo_axial_field_four_l_block(block.data(), values.data(), 1, 2, 1, 1, 4);
  EXPECT_GT(n, 0);
  EXPECT_LT(max_diff(rotate(block, l, about_z), block), 1e-13);
  EXPECT_GT(max_diff(rotate(block, l, tilted), block), 1e-3);  // the field breaks full invariance
  // Rank limit 0 keeps R = 0 only, which needs J = I: a spherical block.
  const std::vector<int32_t> p = {1, 1, 1, 1};
  std::vector<double> spherical(81);
  EXPECT_EQ(nddo_axial_field_four_l_block(spherical.data(), values.data(), 1, 1, 1, 1, 0), 2);
  EXPECT_GT(max_abs(spherical), 1e-3);
  EXPECT_LT(max_diff(rotate(spherical, p, tilted), spherical), 1e-13);
  // s shells: one value per field rank R = 0.
  double one = 0.0, value = 2.0;
  EXPECT_EQ(nddo_axial_field_four_l_block(&one, &value, 0, 0, 0, 0, 3), 1);
  EXPECT_NE(one, 0.0);
}

}  // namespace
}  // namespace kelvane
