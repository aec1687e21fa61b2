// The distance penalty on atom blocks: the penalty energy's gradient against
// central differences, the cut-off's ends and width 0.
#include "qmmodel/distance_penalty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qmmodel/qm_movmm1/block_sparse.h"

namespace kelvane {
namespace {

const std::vector<int32_t> kOffsets{0, 2, 3, 5};
constexpr int32_t kNDistancePenalty = 3;

// The lower triangle of three atoms with every block filled.
struct Lower {
  std::vector<int32_t> cols{0, 0, 1, 0, 1, 2}, starts{0, 1, 3, 6};
  std::vector<double> storage;
  std::vector<double*> blocks;
  explicit Lower(double seed) {
    const int64_t size = qm_bsm_set_layout(nullptr, kOffsets.data(), kOffsets.data(), cols.data(), starts.data(), kNDistancePenalty, 0);
    storage.resize(size);
    for (int64_t e = 0; e < size; ++e) storage[e] = std::sin(seed + 0.7 * e);
    blocks.assign(cols.size(), nullptr);
    blocks[0] = storage.data();
    qm_bsm_set_layout(blocks.data(), kOffsets.data(), kOffsets.data(), cols.data(), starts.data(), kNDistancePenalty, 0);
  }
  // The block of atoms (i, j) as a copy.
  std::vector<double> block(int32_t entry, int32_t i, int32_t j) const {
    const int64_t size = int64_t{kOffsets[i + 1] - kOffsets[i]} * (kOffsets[j + 1] - kOffsets[j]);
    return std::vector<double>(blocks[entry], blocks[entry] + size);
  }
};

// Radii 1.0, 1.3, 0.9 and width 1.5: atoms 0-1 at 2.0, 0-2 at 1.6, 1-2 at
// about 2.6 bohr, all inside their switching zones; the diagonal blocks
// only when 2 r < w (atom 2).
const double kRadii[3] = {1.0, 1.3, 0.9};
constexpr double kW = 1.5;

TEST(QmDistancePenalty, EnergyGradientEqualsCentralDifferences) {
  const double xyz0[9] = {0.0, 0.0, 0.0, 2.0, 0.1, -0.05, 0.3, 1.55, 0.2};
  Lower x(0.4);
  auto energy = [&](const double* xyz) {
    Lower y(1.1);
    double e = -1;
    qm_bsm_apply_distance_penalty(y.blocks.data(), x.blocks.data(), &e, xyz, kRadii, kOffsets.data(), x.cols.data(),
                                  x.starts.data(), kW, 0.8, kNDistancePenalty, 0);
    return e;
  };
  std::vector<double> g(9, 0.0);
  qm_bsm_add_distance_penalty_gradient(g.data(), x.blocks.data(), x.blocks.data(), xyz0, kRadii, kOffsets.data(),
                                       x.cols.data(), x.starts.data(), kW, 0.8, kNDistancePenalty, 0);
  const double h = 1e-5;
  double largest = 0;
  for (int32_t c = 0; c < 9; ++c) {
    double xyz[9];
    std::copy(xyz0, xyz0 + 9, xyz);
    xyz[c] += h;
    const double ep = energy(xyz);
    xyz[c] -= 2 * h;
    const double em = energy(xyz);
    EXPECT_NEAR(g[c], (ep - em) / (2 * h), 1e-7) << c;
    largest = std::max(largest, std::fabs(g[c]));
  }
  EXPECT_GT(largest, 1e-2);
  EXPECT_GT(energy(xyz0), 0.0);
}

TEST(QmDistancePenalty, EndsOfTheSwitchingZoneAndWidthZero) {
  // Atoms 0-1 exactly at r0 + r1 - w (nothing happens), atom 2 beyond r + r
  // of both (its blocks scaled to exactly zero).
  const double xyz[9] = {0.0, 0.0, 0.0, 0.8, 0.0, 0.0, 0.0, 0.0, 5.0};
  Lower y(0.2);
  Lower kept(0.2);
  qm_bsm_apply_distance_penalty(y.blocks.data(), nullptr, nullptr, xyz, kRadii, kOffsets.data(), y.cols.data(),
                                y.starts.data(), kW, 1.0, kNDistancePenalty, 1);
  EXPECT_EQ(y.block(1, 1, 0), kept.block(1, 1, 0));
  EXPECT_EQ(y.block(0, 0, 0), kept.block(0, 0, 0));  // 2 r0 > w: diagonal untouched
  EXPECT_EQ(y.block(3, 2, 0), std::vector<double>(4, 0.0));
  EXPECT_EQ(y.block(4, 2, 1), std::vector<double>(2, 0.0));
  // The diagonal block of atom 2 (2 r = 1.8 > w): untouched as well.
  EXPECT_EQ(y.block(5, 2, 2), kept.block(5, 2, 2));
  // Mode 0 without X: b u added to every element (u = 1 beyond the zone).
  Lower z(0.2);
  qm_bsm_apply_distance_penalty(z.blocks.data(), nullptr, nullptr, xyz, kRadii, kOffsets.data(), z.cols.data(),
                                z.starts.data(), kW, 0.25, kNDistancePenalty, 0);
  EXPECT_DOUBLE_EQ(z.blocks[3][0], kept.blocks[3][0] + 0.25);
  EXPECT_EQ(z.block(1, 1, 0), kept.block(1, 1, 0));
  // Width 0 changes nothing and leaves the gradient alone.
  Lower v(0.2);
  double e = 3;
  qm_bsm_apply_distance_penalty(v.blocks.data(), kept.blocks.data(), &e, xyz, kRadii, kOffsets.data(), v.cols.data(),
                                v.starts.data(), 0.0, 1.0, kNDistancePenalty, 0);
  EXPECT_EQ(v.storage, kept.storage);
  EXPECT_EQ(e, 0.0);
  std::vector<double> g(9, 0.0);
  qm_bsm_add_distance_penalty_gradient(g.data(), v.blocks.data(), v.blocks.data(), xyz, kRadii, kOffsets.data(),
                                       v.cols.data(), v.starts.data(), 0.0, 1.0, kNDistancePenalty, 0);
  EXPECT_EQ(g, std::vector<double>(9, 0.0));
}

}  // namespace
}  // namespace kelvane
