// Inertial bisection of atoms into parts of balanced weight.
#include <gtest/gtest.h>

#include <vector>

#include "qmmodel/partition.h"

#include "linalg/special.h"

namespace kelvane {
namespace {

struct Result {
  std::vector<int32_t> part, order, start;
};

Result partition(const std::vector<int32_t>& w, const std::vector<double>& x, int32_t k) {
  const int32_t n = static_cast<int32_t>(w.size());
  Result r{std::vector<int32_t>(n), std::vector<int32_t>(n), std::vector<int32_t>(k + 1)};
  qm_partition_atoms_inertial(r.part.data(), r.order.data(), r.start.data(), w.data(), x.data(), n, k, 0, 0, 0);
  return r;
}

// Atoms along a line (x = 0, 1, 2, ...) in the given order of positions.
std::vector<double> line_partition(const std::vector<double>& at) {
  std::vector<double> x;
  for (double a : at) x.insert(x.end(), {a, 0.0, 0.0});
  return x;
}

TEST(InertialPartition, TableOfSmallCases) {
  // k = 1: all atoms, ascending.
  Result r = partition({1, 1, 1}, line_partition({2, 0, 1}), 1);
  EXPECT_EQ(r.order, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(r.start, (std::vector<int32_t>{0, 3}));
  // Two atoms of equal weight, or of weights 3 and 1: one atom per part.
  for (const std::vector<int32_t>& w : {std::vector<int32_t>{1, 1}, std::vector<int32_t>{3, 1}}) {
    r = partition(w, line_partition({0, 1}), 2);
    EXPECT_EQ(r.start, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_NE(r.part[0], r.part[1]);
  }
  // Weights 1, 2, 1 along the axis: both cuts are equally near; the later
  // one is taken (weights 3 and 1).
  r = partition({1, 2, 1}, line_partition({0, 1, 2}), 2);
  EXPECT_EQ(r.start, (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(r.part[1], r.part[r.order[0]]);
  // Four atoms of equal weight in four parts, with a part-number and
  // position offset.
  std::vector<int32_t> part(4), order{3, 1, 0, 2}, start(5);
  const std::vector<int32_t> w{1, 1, 1, 1};
  const std::vector<double> x = line_partition({0, 1, 2, 3});
  qm_partition_atoms_inertial(part.data(), order.data(), start.data(), w.data(), x.data(), 4, 4, 1, 10, 100);
  EXPECT_EQ(start, (std::vector<int32_t>{100, 101, 102, 103, 104}));
  std::vector<int32_t> seen(4, 0);
  for (int32_t a = 0; a < 4; ++a) {
    EXPECT_GE(part[a], 10);
    EXPECT_LT(part[a], 14);
    seen[part[a] - 10] += 1;
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST(InertialPartition, SortAlongTheLongestAxis) {
  // Points spread along (1, 1, 0): ordered by their position on that axis.
  const std::vector<double> x{3, 3.1, 0, 0, 0.1, 0, 1, 0.9, 0, 2, 2, 0.05};
  std::vector<int32_t> atoms{0, 1, 2, 3};
  qm_sort_atoms_along_axis(atoms.data(), x.data(), 4);
  EXPECT_TRUE(atoms == (std::vector<int32_t>{1, 2, 3, 0}) || atoms == (std::vector<int32_t>{0, 3, 2, 1}));
}

TEST(InertialPartition, AHeavyFirstAtomEndsTheBisection) {
  // One atom in three parts, and a heavy atom first along the axis: the
  // left share (1/3 of the weight) is below the first atom's weight, which
  // used to leave the run unchanged sweep after sweep.
  Result r = partition({5}, line_partition({0}), 3);
  EXPECT_EQ(r.start.front(), 0);
  EXPECT_EQ(r.start.back(), 1);
  r = partition({9, 1, 1}, line_partition({0, 1, 2}), 3);
  EXPECT_EQ(r.start, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(r.part, (std::vector<int32_t>{0, 1, 2}));
}

TEST(CentrePlacement, AnnealingFindsTwoClusters) {
  // Two clusters of three points about (0, 0, 0) and (10, 0, 0).
  const std::vector<double> points{0, 0, 0.5, 0, 0.5, 0, 0.5, 0, 0, 10, 0, 0.5, 10, 0.5, 0, 10.5, 0, 0};
  std::vector<double> centres{4, 0, 0, 6, 0, 0};
  std::vector<int32_t> assignment(6, -1);
  // One step only evaluates the given start.
  double sum = qm_anneal_centres(assignment.data(), centres.data(), points.data(), 6, 2, 1, 1, 0.5);
  EXPECT_EQ(centres, (std::vector<double>{4, 0, 0, 6, 0, 0}));
  EXPECT_EQ(assignment, (std::vector<int32_t>{0, 0, 0, 1, 1, 1}));
  EXPECT_GT(sum, 3 * 15.0);
  vec_random_uniform(1);
  sum = qm_anneal_centres(assignment.data(), centres.data(), points.data(), 6, 2, 4000, 0, 0.5);
  EXPECT_LT(sum, 6 * 0.2);
  EXPECT_EQ(assignment[0], assignment[1]);
  EXPECT_EQ(assignment[0], assignment[2]);
  EXPECT_NE(assignment[0], assignment[3]);
  EXPECT_EQ(assignment[3], assignment[5]);
  // One node: the single annealing run seeded with 1.
  std::vector<double> placed(6, 0.0);
  std::vector<int32_t> nodes_of(6, -1);
  qm_place_node_centres(nodes_of.data(), placed.data(), points.data(), 6, 2, 4000, 0, 0.5);
  EXPECT_EQ(placed, centres);
  EXPECT_EQ(nodes_of, assignment);
}

TEST(CentrePlacement, PartitionPrintsAsMoleculeGroup) {
  const std::vector<double> x{0, 0, 0, 1.5, 0, 0, 3, 0.25, 0};
  const std::vector<int32_t> z{8, 1, 1}, order{0, 2, 1}, start{0, 2, 3};
  testing::internal::CaptureStdout();
  qm_print_partition_molecule(x.data(), z.data(), order.data(), start.data(), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "$molecule\n unit=b\n cartesian\n  8   0.00000000   0.00000000   0.00000000\n"
            "  1   3.00000000   0.25000000   0.00000000\n/\n  1   1.50000000   0.00000000   0.00000000\n$end\n");
}

}  // namespace
}  // namespace kelvane
