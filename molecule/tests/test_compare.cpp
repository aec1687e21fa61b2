// Distinct structures of a list and classes of symmetry-equivalent points,
// both decided by the rigid matching of structures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "molecule/molecule.h"
#include "molecule/quaternion.h"
#include "molecule/tests/molecule_test_support.h"

namespace kelvane {
namespace {

using Coords = std::vector<double>;

// No symmetry; atoms 0/1 and 4/5/6 have equal types.
const Coords kShape = {0.00, 0.00, 0.00,  1.45, 0.10, -0.20, -0.55, 1.62, 0.31,
                       -0.40, -0.70, 1.38, -1.20, -0.95, -0.85, 2.30, 1.15, 0.70,
                       0.35, 2.65, -1.10};
const int32_t kTypes[7] = {6, 6, 7, 8, 1, 1, 1};

// Each point turned (x' = x R), shifted, then reordered: atom k of the
// result is atom order[k] of X; with mirror the x coordinates flip first.
Coords moved(const Coords& X, const double* q, const double* shift,
             const std::vector<int32_t>& order, bool mirror = false) {
  double R[9], qn[4], s = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (int k = 0; k < 4; ++k) qn[k] = q[k] / s;
  rig_quat_to_matrix(R, qn);
  Coords Y(X.size());
  for (size_t k = 0; k < order.size(); ++k) {
    double x[3] = {X[3 * order[k]], X[3 * order[k] + 1], X[3 * order[k] + 2]};
    if (mirror) x[0] = -x[0];
    for (int b = 0; b < 3; ++b) Y[3 * k + b] = x[0] * R[b] + x[1] * R[3 + b] + x[2] * R[6 + b] + shift[b];
  }
  return Y;
}

TEST(CompareStructures, DuplicatesUnderRigidMotionPermutationAndMirrorAreDropped) {
  molecule_test::ensure_runtime();
  const double q1[4] = {0.3, -0.8, 0.1, 0.5}, q2[4] = {-0.2, 0.4, 0.9, 0.1};
  const double s1[3] = {3.0, -2.0, 0.7}, s2[3] = {-1.0, 0.5, 4.0};
  const std::vector<int32_t> same = {0, 1, 2, 3, 4, 5, 6}, swapped = {1, 0, 2, 3, 6, 4, 5};
  Coords other = kShape;  // another conformer: one hydrogen moved
  other[3 * 6 + 2] += 0.5;
  Coords noisy = moved(other, q2, s1, swapped);
  noisy[4] += 1e-6;
  std::vector<Coords> set = {
      kShape,                                // 0 selected
      moved(kShape, q1, s1, swapped),        // copy of 0
      other,                                 // 2 selected
      moved(kShape, q2, s2, same, true),     // mirror image of 0
      noisy,                                 // copy of 2 within the tolerance
      moved(other, q1, s2, swapped, true),   // mirror image of 2
  };
  Coords all;
  for (const Coords& c : set) all.insert(all.end(), c.begin(), c.end());
  std::vector<int32_t> indices(set.size(), -1);
  int32_t count = mol_select_distinct_structures(all.data(), kTypes, indices.data(), 7,
                                                 static_cast<int32_t>(set.size()), 1e-4);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], 2);

  // Tolerance 0: the displaced copy differs and is kept as well.
  Coords three;
  for (int s : {0, 2, 4}) three.insert(three.end(), set[s].begin(), set[s].end());
  count = mol_select_distinct_structures(three.data(), kTypes, indices.data(), 7, 3, 0.0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(indices[2], 2);

  // Edge counts: nothing, and a single structure.
  EXPECT_EQ(mol_select_distinct_structures(all.data(), kTypes, indices.data(), 7, 0, 1e-4), 0);
  indices[0] = -1;
  EXPECT_EQ(mol_select_distinct_structures(all.data(), kTypes, indices.data(), 7, 1, 1e-4), 1);
  EXPECT_EQ(indices[0], 0);
}

TEST(CompareStructures, PointsRelatedBySymmetryShareAClass) {
  molecule_test::ensure_runtime();
  // Water in the xz plane (C2v: the planes x = 0 and y = 0, the z axis).
  const double water[9] = {0.0, 0.0, 0.22, 1.43, 0.0, -0.89, -1.43, 0.0, -0.89};
  const int32_t types[3] = {8, 1, 1};
  const double points[] = {
      0.5,  0.3,  1.0,   // 0: new class 0
      -0.5, 0.3,  1.0,   // reflection in x = 0
      0.5,  -0.3, 1.0,   // reflection in the molecular plane
      -0.5, -0.3, 1.0,   // C2 about z
      0.5,  0.3,  2.0,   // new class 1
      0.0,  0.0,  -3.0,  // new class 2
      -0.5, -0.3, 2.0,   // C2 image of class 1
      0.3,  0.5,  1.0,   // new class 3 (x and y exchanged is not a symmetry)
  };
  const int32_t count = 8;
  std::vector<int32_t> classes(count, -7);
  mol_classify_points(classes.data(), types, water, points, 3, count, 1e-5);
  const std::vector<int32_t> expect = {0, 0, 0, 0, 1, 2, 1, 3};
  EXPECT_EQ(classes, expect);

  // The pool is left as it was found.
  int64_t before = 0, after = 0;
  mem_hook(&before, 0, 'm');
  mol_classify_points(classes.data(), types, water, points, 3, count, 1e-5);
  mem_hook(&after, 0, 'm');
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace kelvane
