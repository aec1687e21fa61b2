// Bond blocks: misfit derivatives, a block turned about the bond axis is at
// distance 0, classical scaling; DMTYPE tables, records and classes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fitting/bond_blocks.h"
#include "fitting/dmtype.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

std::vector<double> block(int32_t l1, int32_t l2, double seed) {
  const int32_t size = (l1 + 1) * (l1 + 1) * (l2 + 1) * (l2 + 1);
  std::vector<double> b(size);
  for (int32_t k = 0; k < size; ++k) b[k] = std::sin(seed * (k + 1) + 0.3 * k * k);
  return b;
}

TEST(BondBlocks, MisfitDerivativesAndTurnedBlocks) {
  mem_hook(nullptr, int64_t{1} << 22, 0);
  struct Case {
    int32_t l1, l2, mode;
  } cases[] = {{1, 1, 0}, {1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {2, 1, 0}, {0, 2, 1}, {3, 3, 3}, {0, 0, 0}};
  for (const Case& c : cases) {
    const std::vector<double> x = block(c.l1, c.l2, 0.7), y = block(c.l1, c.l2, 1.3);
    double f[3], fp[3], fm[3];
    const double t = 0.9, h = 1e-4;
    par_block_misfit_order(f, x.data(), y.data(), t, c.mode, c.l1, c.l2, 2);
    par_block_misfit_order(fp, x.data(), y.data(), t + h, c.mode, c.l1, c.l2, 1);
    par_block_misfit_order(fm, x.data(), y.data(), t - h, c.mode, c.l1, c.l2, 1);
    EXPECT_NEAR(f[1], (fp[0] - fm[0]) / (2 * h), 1e-6 * std::max(1.0, std::fabs(f[1]))) << c.l1 << c.l2 << c.mode;
    EXPECT_NEAR(f[2], (fp[1] - fm[1]) / (2 * h), 1e-6 * std::max(1.0, std::fabs(f[2]))) << c.l1 << c.l2 << c.mode;
    // The block turned about the axis (mode as given) is at distance 0.
    std::vector<double> turned(x.size());
    par_rotate_block_about_axis(turned.data(), x.data(), 2.2, c.mode, c.l1, c.l2, 0);
    if (c.mode & 2) continue;  // the transposed forms need l1 = l2 of a symmetric pair
    testing::internal::CaptureStdout();
    const double d = par_minimize_block_misfit(x.data(), turned.data(), c.mode, c.l1, c.l2);
    testing::internal::GetCapturedStdout();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1e-10) << c.l1 << c.l2 << c.mode;
  }
}

// A p function along the bond (components z, x, y) is the z function of the
// bond frame, in any direction: the blocks of equivalent bonds in different
// orientations then differ by a turn about the bond axis only.
TEST(BondBlocks, BondFrameTakesTheBondToZ) {
  const double directions[][3] = {{0, 0, 1}, {0.684, 0.684, -0.25}, {-0.3, 0.8, 0.52}, {1, 0, 0}, {0.1, -0.9, -0.4}};
  for (const auto& d : directions) {
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double p[4] = {0.35, d[2] / n, d[0] / n, d[1] / n};
    // l1 = 0, l2 = 1 (one row per function of the second atom) and the
    // transposed shape, then an outer product of two such p functions.
    double column[4], row[4], square[16];
    for (int k = 0; k < 4; ++k) column[k] = row[k] = p[k];
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) square[4 * i + j] = p[i] * p[j];
    par_rotate_block_to_bond_frame(column, d, 0, 1);
    par_rotate_block_to_bond_frame(row, d, 1, 0);
    par_rotate_block_to_bond_frame(square, d, 1, 1);
    const double want[4] = {0.35, 1.0, 0.0, 0.0};
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(column[k], want[k], 1e-12) << d[0] << " " << d[1] << " " << d[2] << " " << k;
      EXPECT_NEAR(row[k], want[k], 1e-12) << d[0] << " " << d[1] << " " << d[2] << " " << k;
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(square[4 * k + j], want[k] * want[j], 1e-12);
    }
  }
}

TEST(BondBlocks, ClassicalScaling) {
  mem_hook(nullptr, int64_t{1} << 22, 0);
  const double d[1] = {4.0};
  double gram[3], x[2];
  par_double_center(gram, d, 2);
  EXPECT_DOUBLE_EQ(gram[0], 1.0);
  EXPECT_DOUBLE_EQ(gram[1], -1.0);
  EXPECT_DOUBLE_EQ(gram[2], 1.0);
  testing::internal::CaptureStdout();
  par_embed_distances(x, d, 2, 1);
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(std::fabs(x[0]), 1.0, 1e-12);
  EXPECT_NEAR(x[0] + x[1], 0.0, 1e-12);
  // Fewer points than dimensions: the missing coordinates are zero.
  double y[6];
  testing::internal::CaptureStdout();
  par_embed_distances(y, d, 2, 3);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(y[2], 0.0);
  EXPECT_EQ(y[5], 0.0);
}

TEST(DmType, TablesRecordsAndClasses) {
  int32_t l[103], o[103];
  par_default_dm_tables(l, o);
  EXPECT_EQ(l[8], 1);
  EXPECT_EQ(o[8], 6);
  EXPECT_EQ(o[1], 1);
  EXPECT_EQ(o[36], 8);
  EXPECT_EQ(o[102], 16);
  EXPECT_EQ(l[58], 3);
  const int32_t z[3] = {8, 1, 1};
  int32_t offsets[4];
  EXPECT_EQ(par_atom_function_offsets(offsets, z, l, 3), 6);
  EXPECT_EQ(o[8] + o[1] + o[1], 8);
  // Density of 6 functions: couplings O-H1 0.25 (index 0.0625 + ...), H1-H2
  // exactly at the threshold.
  std::vector<double> d(21, 0.0);
  auto set = [&](int a, int b, double v) { d[a > b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a] = v; };
  for (int k = 0; k < 6; ++k) set(k, k, 1.0);
  set(4, 0, 0.25);
  set(5, 4, std::sqrt(0.05));
  const double xyz[9] = {0, 0, 0, 1.4, 0, 1, -1.4, 0, 1};
  DmBondRecord bonds[3];
  testing::internal::CaptureStdout();
  const int32_t nb = par_bond_records(bonds, d.data(), xyz, offsets, z, l, 0.05, 3, 0);
  DmAtomRecord atoms[3];
  par_atom_records(atoms, d.data(), offsets, z, l, 3, 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(nb, 1);
  EXPECT_EQ(bonds[0].first, 1);  // hydrogen first
  EXPECT_EQ(bonds[0].z1, 1);
  EXPECT_EQ(bonds[0].z2, 8);
  EXPECT_DOUBLE_EQ(bonds[0].vector[0], 1.4);
  EXPECT_DOUBLE_EQ(bonds[0].index, 0.0625);
  EXPECT_DOUBLE_EQ(atoms[0].population, 4.0);
  int32_t starts[3];
  EXPECT_EQ(par_atom_classes(starts, atoms, 3), 2);  // O, then the two H
  EXPECT_EQ(starts[1], 1);
  EXPECT_EQ(starts[2], 3);
}

}  // namespace
}  // namespace kelvane
